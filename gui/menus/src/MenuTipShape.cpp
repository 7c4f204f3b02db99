// The menu tip's balloon and rectangle shapes.
#include "MenuTipShape.h"

namespace menutip {

namespace {

bool HasIcon(SIZE icon) { return icon.cx > 0 && icon.cy > 0; }

void AddIcon(SIZE& sz, SIZE icon) {
  sz.cx += icon.cx + kIconGap;
  if (sz.cy < icon.cy) sz.cy = icon.cy;
}

void BuildBalloon(TipShape& t, SIZE sz, POINT anchor, const RECT& area) {
  const int w = sz.cx, h = sz.cy;
  // The tail hangs below the body near its right edge, or near its left edge
  // when the balloon would reach left of the area.
  const bool bLeft = anchor.x - w < area.left;
  const bool bUp = anchor.y - h - 20 < area.top;
  const int xEdge = bLeft ? kBalloonPadX : w - kBalloonPadX;
  const int xBase = bLeft ? kBalloonPadX + kTailWidth : w - kBalloonPadX - kTailWidth;
  t.nFlags = (bLeft ? kFlipHorizontal : 0) | (bUp ? kFlipVertical : 0);
  t.size = SIZE{w, h + kTailHeight};
  if (!bUp) {
    t.rcBody = RECT{0, 0, w, h};
    t.tail[0] = POINT{xEdge, h - kBalloonPadY};
    t.tail[1] = POINT{xEdge, h - kBalloonPadY + kTailHeight};
    t.tail[2] = POINT{xBase, h - kBalloonPadY};
  } else {
    // Mirrored top to bottom: the tail points up, the body lies below it.
    const int base = kTailHeight + kBalloonPadY;
    t.rcBody = RECT{0, kTailHeight, w, h + kTailHeight};
    t.tail[0] = POINT{xEdge, base};
    t.tail[1] = POINT{xEdge, base - kTailHeight};
    t.tail[2] = POINT{xBase, base};
  }
}

}  // namespace

TipShape ComputeTipShape(int nStyle, SIZE text, SIZE icon, POINT anchor, const RECT& area, int nShadowSize) {
  TipShape t;
  if (nStyle < 1 || nStyle > 6) return t;
  t.bValid = true;
  if (nStyle <= 2) {
    SIZE sz{text.cx + 2 * kBalloonPadX, text.cy + 2 * kBalloonPadY};
    if (nStyle == 1 && HasIcon(icon)) AddIcon(sz, icon);
    t.bBalloon = true;
    BuildBalloon(t, sz, anchor, area);
    return t;
  }
  SIZE sz{text.cx + 2 * kRectPadX, text.cy + 2 * kRectPadY};
  if ((nStyle == 3 || nStyle == 5) && HasIcon(icon)) AddIcon(sz, icon);
  sz.cx += nShadowSize;
  sz.cy += nShadowSize;
  t.size = sz;
  t.rcBody = RECT{0, 0, sz.cx, sz.cy};
  t.nFlags = (anchor.x + sz.cx > area.right ? kFlipHorizontal : 0) | (anchor.y + sz.cy > area.bottom ? kFlipVertical : 0);
  return t;
}

}  // namespace menutip
