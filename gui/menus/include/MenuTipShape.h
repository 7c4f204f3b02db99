// The shape of the menu tip window, without windows: the balloon (a round
// rectangle with a triangular tail, flipped to stay on the work area) or the
// plain rectangle, its window size and its placement flags.
#pragma once

#include "afxwintypes.h"

namespace menutip {

constexpr int kBalloonPadX = 12, kBalloonPadY = 10;  // also the corner ellipse
constexpr int kTailWidth = 25, kTailHeight = 25;
constexpr int kRectPadX = 3, kRectPadY = 2;
constexpr int kIconGap = 5;

enum Flip : int { kFlipHorizontal = 1, kFlipVertical = 2 };

struct TipShape {
  bool bValid = false;  // false: no region and no size (style 0 or nothing to show)
  bool bBalloon = false;
  SIZE size{};          // the window size
  RECT rcBody{};        // the balloon's round rectangle, or the whole rectangle
  POINT tail[3]{};      // the balloon's tail triangle
  int nFlags = 0;       // Flip bits
};

// `text` is the measured text size, `icon` the icon size (0 by 0 for none),
// `anchor` the tip's anchor point and `area` the work area.
TipShape ComputeTipShape(int nStyle, SIZE text, SIZE icon, POINT anchor, const RECT& area, int nShadowSize);

}  // namespace menutip
