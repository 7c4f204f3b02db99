// The drop shadow of a pop-up without windows: how the shadow joins a
// neighbouring rectangle's shadow (a menu joined to its owner button), and the
// darkening of the right and bottom bands and the rounded corners in a 32-bit
// image of (w + s) by (h + s) pixels whose top-left part is the pop-up.
#pragma once

#include <cstdint>

#include "afxwintypes.h"

namespace popupshadow {

// How the shadow meets the shadow of the joined rectangle.
struct JoinRules {
  bool bNoTopRight = false;
  bool bNoBottomLeftRamp = false;
  bool bGap = false;
  bool bShortBottomLeft = false;
  bool bLongBottom = false;
  bool bShortTopRight = false;
  bool bLongRight = false;
  int nOffset = 0;    // moves the start of the bottom band
  int nGapStart = 0;  // rows of the right band left out, from .. to the end minus (s - depth)
  int nGapEnd = 0;
};

// The rules for the first join rectangle `a` and the second `b`; none when
// either is empty. `nWidth` is the pop-up's width, `nSize` the shadow size.
JoinRules ComputeJoinRules(const RECT& a, const RECT& b, int nWidth, int nSize, int nWindowTop);

// A 32-bit image; rows are stored bottom-up when `bBottomUp` is set.
struct ShadowImage {
  std::uint32_t* pBits = nullptr;
  int nWidth = 0;
  int nHeight = 0;
  bool bBottomUp = true;
};

struct ShadowLook {
  int nSize = 4;
  int nDarkest = 75;    // percent brightness next to the pop-up
  int nLightest = 100;  // percent brightness at the outer edge
  long nTint = -1;      // a COLORREF tint, -1 for none
};

// One pixel darkened to brightness `p` percent, tinted when `nTint` is not -1.
std::uint32_t DarkenPixel(std::uint32_t px, int p, long nTint);

// Darkens the shadow of a w by h pop-up in `image`. Every pixel is clipped
// to the image, so a pop-up smaller than its shadow paints what fits.
void RenderShadow(const ShadowImage& image, int w, int h, const ShadowLook& look, const JoinRules& rules);

}  // namespace popupshadow
