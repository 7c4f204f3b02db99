/*
 * Works out status bar geometry as plain rectangles, leaving the drawing to the caller.
 * BorderLines lists one-pixel border strips, each tagged with its pass, and SeparatorRect centres
 * a separator between two panes.
 */
#include "ExtPmStatusLogic.h"

namespace ExtPmStatus {

std::vector<Line> BorderLines(DWORD dwStyle, const RECT& rc, int cyBorder2) {
  std::vector<Line> lines;
  if ((dwStyle & kBorderAny) == 0) return lines;
  const bool b3d = (dwStyle & kBorder3d) != 0;
  // The upright lines are shortened by cyBorder2 wherever a top or bottom border is present.
  int nTop = rc.top, nBottom = rc.bottom;
  if (dwStyle & kBorderTop) nTop += cyBorder2;
  if (dwStyle & kBorderBottom) nBottom -= cyBorder2;
  // The first pass stops one short of the far edges when a 3D pass follows.
  const int nFarRight = rc.right - (b3d ? 2 : 1), nFarBottom = rc.bottom - (b3d ? 2 : 1);
  auto add = [&lines](LONG l, LONG t, LONG r, LONG b, int nPass) {
    // Strips without area are dropped, so a tiny rc may yield fewer lines than the style has
    // borders.
    if (r > l && b > t) lines.push_back(Line{RECT{l, t, r, b}, nPass});
  };
  if (dwStyle & kBorderLeft) add(rc.left, nTop, rc.left + 1, nBottom, 0);
  if (dwStyle & kBorderTop) add(rc.left, rc.top, rc.right, rc.top + 1, 0);
  if (dwStyle & kBorderRight) add(nFarRight, nTop, nFarRight + 1, nBottom, 0);
  if (dwStyle & kBorderBottom) add(rc.left, nFarBottom, rc.right, nFarBottom + 1, 0);
  if (!b3d) return lines;
  if (dwStyle & kBorderLeft) add(rc.left + 1, nTop, rc.left + 2, nBottom, 1);
  if (dwStyle & kBorderTop) add(rc.left, rc.top + 1, rc.right, rc.top + 2, 1);
  if (dwStyle & kBorderRight) add(rc.right - 1, nTop, rc.right, nBottom, 1);
  if (dwStyle & kBorderBottom) add(rc.left, rc.bottom - 1, rc.right, rc.bottom, 1);
  return lines;
}

RECT SeparatorRect(const RECT& rcBefore, const RECT& rcAfter, int nClientHeight, int nBitmapWidth) {
  RECT rc{rcBefore.right, 0, rcAfter.left, nClientHeight};
  const int nRoom = rc.right - rc.left;
  if (nRoom != nBitmapWidth) {
    // Panes ending at 100 and starting at 110 with a bitmap 4 wide give 103 to 107. When the
    // bitmap is wider than the gap the shift is negative and the separator overlaps both panes.
    rc.left += (nRoom - nBitmapWidth) / 2;
    rc.right = rc.left + nBitmapWidth;
  }
  return rc;
}

}  // namespace ExtPmStatus
