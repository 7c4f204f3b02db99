// The floating frame's rules (FloatingFrameRules.h).
#include "FloatingFrameRules.h"

#include <algorithm>

namespace floatframe {

namespace {

bool Inside(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

RECT Offset(RECT rc, int dx, int dy) {
  rc.left += dx;
  rc.right += dx;
  rc.top += dy;
  rc.bottom += dy;
  return rc;
}

// The edge code of a point, before the corners.
int EdgeCode(const RECT& w, POINT pt, const Metrics& m) {
  // The order settles overlaps: top and bottom take the full width, corners included, and left and
  // right take what remains. The caption comes last, so its ends inside the side frames report as
  // left or right.
  if (Inside(RECT{w.left, w.top, w.right, w.top + m.cyFrame}, pt)) return kHtTop;
  if (Inside(RECT{w.left, w.bottom - m.cyFrame, w.right, w.bottom}, pt)) return kHtBottom;
  if (Inside(RECT{w.left, w.top, w.left + m.cxFrame, w.bottom}, pt)) return kHtLeft;
  if (Inside(RECT{w.right - m.cxFrame, w.top, w.right, w.bottom}, pt)) return kHtRight;
  if (Inside(RECT{w.left, w.top + m.cyFrame, w.right, w.top + m.cyFrame + m.cySmCaption}, pt)) return kHtCaption;
  return kHtClient;
}

// The corner an edge code becomes near the frame's corners.
struct CornerZone {
  int nEdge;
  int nCorner;
  // A plain function pointer is enough because the table's lambdas capture nothing; a capturing
  // lambda would not convert.
  RECT (*zone)(const RECT& w, const Metrics& m);
};
// A zone applies only to points that already have its edge code. With cxFrame and cyFrame 4,
// cySmCaption 16 and the window at (0, 0), point (2, 10) is a left edge inside the first zone and
// becomes top left, while (2, 20) stays left.
const CornerZone kCornerZones[] = {
    {kHtLeft, kHtTopLeft, [](const RECT& w, const Metrics& m) { return RECT{w.left, w.top, w.left + m.cxFrame, w.top + m.cySmCaption}; }},
    {kHtLeft, kHtBottomLeft, [](const RECT& w, const Metrics& m) { return RECT{w.left, w.bottom - m.cySmCaption, w.left + m.cxFrame, w.bottom}; }},
    {kHtRight, kHtTopRight, [](const RECT& w, const Metrics& m) { return RECT{w.right - m.cxFrame, w.top, w.right, w.top + m.cySmCaption}; }},
    {kHtRight, kHtBottomRight, [](const RECT& w, const Metrics& m) { return RECT{w.right - m.cxFrame, w.bottom - m.cySmCaption, w.right, w.bottom}; }},
    {kHtTop, kHtTopLeft, [](const RECT& w, const Metrics& m) { return RECT{w.left, w.top, w.left + m.cySmCaption, w.top + m.cyFrame}; }},
    {kHtTop, kHtTopRight, [](const RECT& w, const Metrics& m) { return RECT{w.right - m.cyFrame, w.top, w.right, w.top + m.cyFrame}; }},
    {kHtBottom, kHtBottomLeft, [](const RECT& w, const Metrics& m) { return RECT{w.left, w.bottom - m.cyFrame, w.left + m.cySmCaption, w.bottom}; }},
    {kHtBottom, kHtBottomRight, [](const RECT& w, const Metrics& m) { return RECT{w.right - m.cyFrame, w.bottom - m.cyFrame, w.right, w.bottom}; }},
};

// The four tests include the corners, so a corner code answers to two of them and ResizeRect moves
// both sides.
bool DragsLeft(int nCode) { return nCode == kHtLeft || nCode == kHtTopLeft || nCode == kHtBottomLeft; }
bool DragsRight(int nCode) { return nCode == kHtRight || nCode == kHtTopRight || nCode == kHtBottomRight; }
bool DragsTop(int nCode) { return nCode == kHtTop || nCode == kHtTopLeft || nCode == kHtTopRight; }
bool DragsBottom(int nCode) { return nCode == kHtBottom || nCode == kHtBottomLeft || nCode == kHtBottomRight; }

}  // namespace

RECT CloseButtonRect(const Metrics& m, const RECT& rcCaption) {
  // A caption with right 200, top 4 and bottom 20 and a cxSmSize of 16 gives a button from (184,
  // 6) to (197, 18).
  return RECT{rcCaption.right - m.cxSmSize, rcCaption.top + 2, rcCaption.right - 3, rcCaption.bottom - 2};
}

int HitTest(const RECT& rcWindow, POINT pt, const Metrics& m) {
  if (!Inside(rcWindow, pt)) return kHtNowhere;
  const int nEdge = EdgeCode(rcWindow, pt, m);
  for (const CornerZone& z : kCornerZones)
    if (z.nEdge == nEdge && Inside(z.zone(rcWindow, m), pt)) return z.nCorner;
  return nEdge;
}

// This relies on the sizing codes being consecutive, with kHtLeft the lowest and kHtBottomRight
// the highest.
bool IsSizingCode(int nCode) { return nCode >= kHtLeft && nCode <= kHtBottomRight; }

int FixedModeHitCode(int nCode, bool bResizeForbidden) {
  if (!IsSizingCode(nCode)) return nCode;
  // With resizing forbidden, the whole border answers as caption. Otherwise corners turn into top
  // or bottom, so a fixed mode drag changes one dimension at a time.
  if (bResizeForbidden) return kHtCaption;
  if (nCode == kHtTopLeft || nCode == kHtTopRight) return kHtTop;
  if (nCode == kHtBottomLeft || nCode == kHtBottomRight) return kHtBottom;
  return nCode;
}

bool SizeFitsWorkArea(int cx, int cy, const RECT& rcWindow, const RECT& rcWork) {
  const int cxWork = Width(rcWork), cyWork = Height(rcWork);
  if (cxWork >= 1 && cx > cxWork) return false;
  if (cyWork >= 1 && cy > cyWork) return false;
  // A work area without width or height cannot judge the position, so just the size tests above
  // count. Note that cx and cy are the size asked about, while the position comes from rcWindow.
  if (cxWork < 1 || cyWork < 1) return true;
  return rcWindow.left >= rcWork.left && rcWindow.top >= rcWork.top && rcWindow.right <= rcWork.right &&
         rcWindow.bottom <= rcWork.bottom;
}

MonitorFit FitToWorkArea(const RECT& rcWindow, const RECT& rcWork) {
  MonitorFit fit;
  fit.rcShrunk = rcWindow;
  const int cxWork = Width(rcWork), cyWork = Height(rcWork);
  if (cxWork < 1 || cyWork < 1) {
    fit.rcMoved = rcWindow;
    return fit;
  }
  if (Width(rcWindow) > cxWork || Height(rcWindow) > cyWork) {
    fit.bShrink = true;
    fit.rcShrunk.right = rcWindow.left + std::min(Width(rcWindow), cxWork);
    fit.rcShrunk.bottom = rcWindow.top + std::min(Height(rcWindow), cyWork);
  }
  // The move is worked out from the shrunk size, so shrinking has to come first.
  RECT rc = fit.rcShrunk;
  int dx = 0, dy = 0;
  // Only a window wholly outside is moved; one partly visible stays. In a work area from 0 to
  // 1000, a window from 1200 to 1500 gets dx -500 and lands at 700 to 1000.
  if (rc.right <= rcWork.left) dx = rcWork.left - rc.left;
  else if (rc.left >= rcWork.right) dx = rcWork.right - rc.right;
  if (rc.bottom <= rcWork.top) dy = rcWork.top - rc.top;
  else if (rc.top >= rcWork.bottom) dy = rcWork.bottom - rc.bottom;
  fit.bMove = dx != 0 || dy != 0;
  fit.rcMoved = Offset(rc, dx, dy);
  return fit;
}

int TopAfterMove(const RECT& rcWindow, const RECT& rcWork, int cySmCaption) {
  if (Width(rcWork) < 1 || Height(rcWork) < 1) return rcWindow.top;
  if (rcWindow.bottom < rcWork.top) return rcWork.top;
  // Keeps the caption's height above the bottom: with a work area from 0 to 1000 and a caption of
  // 16, a top of 990 becomes 984. The max favours the top edge when the area is lower than the
  // caption.
  if (rcWindow.top + cySmCaption > rcWork.bottom) return std::max(rcWork.bottom - cySmCaption, rcWork.top);
  return rcWindow.top;
}

POINT CaptionGrabShift(const RECT& rcBarCaption) {
  // The shorter side is the caption's thickness whichever way it runs: both 120 by 16 and 16 by
  // 120 give a shift of (16, 8).
  const int s = std::min(Width(rcBarCaption), Height(rcBarCaption));
  return POINT{s, s / 2};
}

POINT CaptionGrabOffset(POINT ptScreen, const RECT& rcWindow, const RECT& rcBarCaption) {
  const POINT shift = CaptionGrabShift(rcBarCaption);
  return POINT{ptScreen.x - rcWindow.left - shift.x, ptScreen.y - rcWindow.top - shift.y};
}

RECT ResizeRect(const ResizeIn& in) {
  RECT rc = in.rcWindow;
  int nCode = in.nCode;
  POINT pt = in.pt;
  if (in.bFixedMode) {
    nCode = FixedModeHitCode(nCode, false);
    if (nCode == kHtLeft) {
      nCode = kHtRight;
      // The left drag is mirrored onto the right edge. For a window from 100 to 300 and a pointer
      // at 80, pt.x becomes 320: the width grows by 20 and the left edge stays.
      pt.x = rc.right + (rc.left - pt.x);
    } else if (nCode == kHtTop) {
      nCode = kHtBottom;
      pt.y = rc.bottom + (rc.top - pt.y);
    }
  }
  // Each dragged side stops at the opposite one, so the rectangle cannot turn inside out before
  // the minimum is applied.
  if (DragsLeft(nCode)) rc.left = std::min<LONG>(pt.x, rc.right);
  if (DragsRight(nCode)) rc.right = std::max<LONG>(pt.x, rc.left);
  if (DragsTop(nCode)) rc.top = std::min<LONG>(pt.y, rc.bottom);
  if (DragsBottom(nCode)) rc.bottom = std::max<LONG>(pt.y, rc.top);
  // The minimum grows the right and bottom sides even in a left or top drag; the lines below then
  // shift the frame back. With a start right of 300 and cxMin 50, a left edge dragged to 280 gives
  // 280 to 330, then 250 to 300.
  if (Width(rc) < in.cxMin) rc.right = rc.left + in.cxMin;
  if (Height(rc) < in.cyMin) rc.bottom = rc.top + in.cyMin;
  // A mirrored drag has become a right (bottom) one: nothing to move back.
  if (DragsLeft(nCode) && rc.right > in.rcStart.right) rc = Offset(rc, in.rcStart.right - rc.right, 0);
  if (DragsTop(nCode) && rc.bottom > in.rcStart.bottom) rc = Offset(rc, 0, in.rcStart.bottom - rc.bottom);
  return rc;
}

void LimitResizableSize(int& cx, int& cy, int cxDefault, int cyDefault, const RECT& rcWork) {
  cx = std::max(cx, cxDefault);
  cy = std::max(cy, cyDefault);
  // The work area is applied after the default and so wins over it: a default of 300 in a work
  // area 250 wide gives 250. An empty dimension sets no limit.
  if (Width(rcWork) >= 1) cx = std::min(cx, static_cast<int>(Width(rcWork)));
  if (Height(rcWork) >= 1) cy = std::min(cy, static_cast<int>(Height(rcWork)));
}

}  // namespace floatframe
