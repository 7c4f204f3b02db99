// Control-bar layout arithmetic (see barlayout.h).
#include "barlayout.h"

#include <algorithm>

namespace orvo_afx {

std::string LayRectText(const LayRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

std::uint32_t BarLayoutMode(std::uint32_t dwBarStyle, bool bStretch) {
  std::uint32_t mode = bStretch ? bar::kLmStretch : 0;
  // Tested before orientation, so a dynamic bar that floats is asked for its most recently used
  // width even when its style also holds a left or right alignment.
  if ((dwBarStyle & bar::kSizeDynamic) && (dwBarStyle & bar::kFloating))
    mode |= bar::kLmHorz | bar::kLmMruWidth;
  else if (dwBarStyle & bar::kOrientHorz)
    mode |= bar::kLmHorz | bar::kLmHorzDock;
  else
    mode |= bar::kLmVertDock;
  return mode;
}

bool PlaceBarInParent(SizeParentState& state, std::uint32_t dwStyle, LaySize requested, LayRect* pBarRect) {
  if (!(dwStyle & bar::kVisible) || !(dwStyle & bar::kAlignAny)) return false;
  // Starts as the whole free area. Top and left bars keep its origin, bottom and right bars move
  // one edge below, and the size is applied at the end.
  LayRect barRect = state.rect;
  // Never more than what is free.
  LaySize size = {std::min(requested.cx, state.rect.Width()), std::min(requested.cy, state.rect.Height())};
  if (dwStyle & bar::kOrientHorz) {
    // Thickness adds up along the stacking direction, while across it the widest bar so far
    // counts. The cut size goes in, not the requested one.
    state.sizeTotal.cy += size.cy;
    state.sizeTotal.cx = std::max(state.sizeTotal.cx, size.cx);
    if (dwStyle & bar::kAlignTop) {
      state.rect.top += size.cy;
    } else {
      // With a free area of (0,0,200,100), a bottom bar 30 high gets top 70, and the free area
      // then ends at 70, so the next bar cannot overlap it.
      barRect.top = barRect.bottom - size.cy;
      state.rect.bottom -= size.cy;
    }
  } else {
    state.sizeTotal.cx += size.cx;
    state.sizeTotal.cy = std::max(state.sizeTotal.cy, size.cy);
    if (dwStyle & bar::kAlignLeft) {
      state.rect.left += size.cx;
    } else {
      barRect.left = barRect.right - size.cx;
      state.rect.right -= size.cx;
    }
  }
  barRect.right = barRect.left + size.cx;
  barRect.bottom = barRect.top + size.cy;
  if (pBarRect != nullptr) *pBarRect = barRect;
  return true;
}

LayRect LeftOverRect(const LayRect& free, const LayRect& border) {
  return {free.left + border.left, free.top + border.top, free.right - border.right, free.bottom - border.bottom};
}

LayRect BarInsideRect(LayRect rect, std::uint32_t dwStyle, bool bHorz, const BarBorders& borders, int cxBorder2,
                      int cyBorder2) {
  if (dwStyle & bar::kBorderLeft) rect.left += cxBorder2;
  if (dwStyle & bar::kBorderTop) rect.top += cyBorder2;
  if (dwStyle & bar::kBorderRight) rect.right -= cxBorder2;
  if (dwStyle & bar::kBorderBottom) rect.bottom -= cyBorder2;
  // True when the gripper bit is set and the floating bit is clear; one comparison over both bits
  // tests the two conditions. BarGripperRect uses the same test, so space is reserved exactly when
  // a line is returned.
  bool bGripper = (dwStyle & (bar::kGripper | bar::kFloating)) == bar::kGripper;
  if (bHorz) {
    rect.left += borders.cxLeft;
    rect.top += borders.cyTop;
    rect.right -= borders.cxRight;
    rect.bottom -= borders.cyBottom;
    // Reserves 2 + 3 + 2 = 7 units on top of the left gap: with cxLeft 4 and no border line, the
    // contents start 11 units in.
    if (bGripper) rect.left += bar::kGripperSpace;
  } else {
    // The borders turn with the bar: its left gap is at the top.
    rect.left += borders.cyTop;
    rect.top += borders.cxLeft;
    rect.right -= borders.cyBottom;
    rect.bottom -= borders.cxRight;
    if (bGripper) rect.top += bar::kGripperSpace;
  }
  return rect;
}

std::vector<BorderLine> BarBorderLines(const LayRect& rect, std::uint32_t dwStyle, int cxBorder2, int cyBorder2,
                                       LayRect* pInside) {
  std::vector<BorderLine> lines;
  const bool b3d = (dwStyle & bar::kBorder3d) != 0;
  // The border arguments cover a pair of lines, shadow and highlight, so each line gets half. An
  // odd value rounds down.
  const int cx = cxBorder2 / 2, cy = cyBorder2 / 2;  // one line
  auto add = [&](int l, int t, int r, int b, bool highlight) {
    // Drops lines without area, such as those of a border argument of 0 or 1, whose half is 0.
    if (r > l && b > t) lines.push_back({{l, t, r, b}, highlight});
  };
  // Shadow lines on the outer edges; top and bottom lines span the width,
  // the side lines run between them.
  if (dwStyle & bar::kBorderTop) add(rect.left, rect.top, rect.right, rect.top + cy, false);
  if (dwStyle & bar::kBorderBottom) add(rect.left, rect.bottom - cy, rect.right, rect.bottom, false);
  // Side lines take the full height and so overlap the top and bottom lines at the corners. Both
  // carry the same highlight flag, so the overlap does not mix the two kinds.
  if (dwStyle & bar::kBorderLeft) add(rect.left, rect.top, rect.left + cx, rect.bottom, false);
  if (dwStyle & bar::kBorderRight) add(rect.right - cx, rect.top, rect.right, rect.bottom, false);
  if (b3d) {
    // Highlight lines just inside the shadow lines.
    LayRect in = rect;
    // Moves in past the sides that have a shadow line; at a side without one, the highlights of
    // its neighbours run to the outer edge. With a top border and cyBorder2 of 2, the shadow fills
    // row 0 and the highlight row 1.
    if (dwStyle & bar::kBorderLeft) in.left += cx;
    if (dwStyle & bar::kBorderTop) in.top += cy;
    if (dwStyle & bar::kBorderRight) in.right -= cx;
    if (dwStyle & bar::kBorderBottom) in.bottom -= cy;
    if (dwStyle & bar::kBorderTop) add(in.left, in.top, in.right, in.top + cy, true);
    if (dwStyle & bar::kBorderBottom) add(in.left, in.bottom - cy, in.right, in.bottom, true);
    if (dwStyle & bar::kBorderLeft) add(in.left, in.top, in.left + cx, in.bottom, true);
    if (dwStyle & bar::kBorderRight) add(in.right - cx, in.top, in.right, in.bottom, true);
  }
  // Takes off the full border width with or without the 3D style, matching BarInsideRect, so the
  // contents do not shift when that style changes.
  if (pInside != nullptr) {
    LayRect inside = rect;
    if (dwStyle & bar::kBorderLeft) inside.left += cxBorder2;
    if (dwStyle & bar::kBorderTop) inside.top += cyBorder2;
    if (dwStyle & bar::kBorderRight) inside.right -= cxBorder2;
    if (dwStyle & bar::kBorderBottom) inside.bottom -= cyBorder2;
    *pInside = inside;
  }
  return lines;
}

LayRect BarGripperRect(const LayRect& rect, std::uint32_t dwStyle, bool bHorz, const BarBorders& borders) {
  if ((dwStyle & (bar::kGripper | bar::kFloating)) != bar::kGripper) return LayRect();
  if (bHorz) {
    int left = rect.left + bar::kGripperBorder;
    return {left, rect.top + borders.cyTop, left + bar::kGripperLine, rect.bottom - borders.cyBottom};
  }
  int top = rect.top + bar::kGripperBorder;
  return {rect.left + borders.cyTop, top, rect.right - borders.cyBottom, top + bar::kGripperLine};
}

std::vector<int> StatusPaneRights(const std::vector<StatusPane>& panes, int insideWidth, const int borders[3]) {
  // Each pane below subtracts a gap after itself, but the last pane needs none, so one gap is
  // added in advance. For an inside width of 200, a gap of 2 and text widths 50 and 40, 202 - 58 -
  // 48 leaves 96 to share.
  int cxExtra = insideWidth + borders[2];
  int nStretch = 0;
  for (const StatusPane& pane : panes) {
    if (pane.stretch) ++nStretch;
    cxExtra -= pane.cxText + kStatusPaneBorder + borders[2];
  }
  std::vector<int> rights;
  rights.reserve(panes.size());
  int right = borders[0];
  for (const StatusPane& pane : panes) {
    right += pane.cxText + kStatusPaneBorder;
    // Panes that need more than the inside width keep their text widths and run past it; nothing
    // is shrunk. nStretch cannot be 0 here, because this pane was counted and has not yet been
    // taken off.
    if (pane.stretch && cxExtra > 0) {
      // Dividing what remains by the panes still waiting hands out every unit despite rounding: 97
      // over two panes gives 48, then 49.
      int share = cxExtra / nStretch;
      right += share;
      cxExtra -= share;
      --nStretch;
    }
    rights.push_back(right);
    right += borders[2];
  }
  return rights;
}

int StatusBarHeight(int tmHeight, int tmInternalLeading, int cyEdge, int cyBorder, int insets) {
  return tmHeight - tmInternalLeading - 1 + 2 * cyEdge + 2 * cyBorder + insets;
}

std::uint32_t DelayShowFlags(std::uint32_t stateFlags, bool bShow, bool windowVisible) {
  // Both bits go first, so at most one is pending afterwards and other state bits survive. Hiding
  // a visible bar and then showing it again before a layout pass leaves nothing pending.
  stateFlags &= ~(kDelayHide | kDelayShow);
  if (bShow && !windowVisible) stateFlags |= kDelayShow;
  if (!bShow && windowVisible) stateFlags |= kDelayHide;
  return stateFlags;
}

bool BarVisibleWithDelay(std::uint32_t stateFlags, bool windowVisible) {
  if (stateFlags & kDelayHide) return false;
  return (stateFlags & kDelayShow) != 0 || windowVisible;
}

DelayedShowStep ApplyDelayedShow(std::uint32_t stateFlags, bool windowVisible, bool moving) {
  DelayedShowStep step;
  step.visible = windowVisible;
  step.stateFlags = stateFlags;
  if (!(stateFlags & (kDelayHide | kDelayShow))) return step;
  int wanted = (stateFlags & kDelayHide) ? -1 : +1;
  // The window may have been shown or hidden by other means since the request; then there is
  // nothing to carry out, and the flags are cleared even in a query.
  bool matches = (wanted > 0) == windowVisible;
  if (matches) {
    step.stateFlags &= ~(kDelayHide | kDelayShow);
    return step;
  }
  step.visible = wanted > 0;
  // A query leaves the flags set, so the later moving pass still finds the change. For a hidden
  // window with kDelayShow, a query gives visible with change 0, and the moving pass gives change
  // +1 with both flags cleared. The caller has to store stateFlags back for this to take effect.
  if (moving) {
    step.stateFlags &= ~(kDelayHide | kDelayShow);
    step.change = wanted;
  }
  return step;
}

}  // namespace orvo_afx
