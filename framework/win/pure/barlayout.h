// The arithmetic of control-bar layout, without any Windows call, so that
// the frame, the bars and their tests share it (and it runs under the
// sanitizers).
//
// Functions in this file: LayRectOf, LayRectText, BarLayoutMode,
// PlaceBarInParent, LeftOverRect, BarInsideRect, BarBorderLines,
// BarGripperRect, DelayShowFlags, BarVisibleWithDelay, ApplyDelayedShow.
//
// A WM_SIZEPARENT pass hands each bar the part of the parent's client area
// that is still free; an aligned, visible bar takes its height (top and
// bottom bars) or its width (left and right bars) off that side and grows the
// total size. What is left goes to the pane.
#ifndef ORVO_FRAMEWORK_WIN_BARLAYOUT_H
#define ORVO_FRAMEWORK_WIN_BARLAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

namespace orvo_afx {

// The bar styles the arithmetic reads (the CBRS_ and LM_ values).
namespace bar {
constexpr std::uint32_t kAlignLeft = 0x1000, kAlignTop = 0x2000, kAlignRight = 0x4000, kAlignBottom = 0x8000;
constexpr std::uint32_t kAlignAny = 0xF000;
constexpr std::uint32_t kOrientHorz = kAlignTop | kAlignBottom, kOrientVert = kAlignLeft | kAlignRight;
constexpr std::uint32_t kBorderLeft = 0x0100, kBorderTop = 0x0200, kBorderRight = 0x0400, kBorderBottom = 0x0800;
constexpr std::uint32_t kBorderAny = 0x0F00, kBorder3d = 0x0080;
constexpr std::uint32_t kSizeDynamic = 0x0004, kFloating = 0x0001, kGripper = 0x00400000;
constexpr std::uint32_t kVisible = 0x10000000;  // WS_VISIBLE of the bar's window
constexpr std::uint32_t kLmStretch = 0x01, kLmHorz = 0x02, kLmMruWidth = 0x04, kLmHorzDock = 0x08,
                        kLmVertDock = 0x10;
// The gripper of a docked bar: a border, the line, a border.
constexpr int kGripperBorder = 2, kGripperLine = 3;
constexpr int kGripperSpace = kGripperBorder + kGripperLine + kGripperBorder;
}  // namespace bar

struct LayRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const LayRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
// A rectangle from its four edges, and its text "(left,top,right,bottom)"
// for logs and failure messages.
constexpr LayRect LayRectOf(int l, int t, int r, int b) {
  LayRect x;
  x.left = l;
  x.top = t;
  x.right = r;
  x.bottom = b;
  return x;
}
std::string LayRectText(const LayRect& r);

struct LaySize {
  int cx = 0, cy = 0;
  bool operator==(const LaySize& o) const { return cx == o.cx && cy == o.cy; }
};

// The state a WM_SIZEPARENT pass carries from bar to bar.
struct SizeParentState {
  LayRect rect;       // still free
  LaySize sizeTotal;  // the bars' total so far
  bool bStretch = true;
};

// The CalcDynamicLayout mode a bar is asked with in a WM_SIZEPARENT pass.
std::uint32_t BarLayoutMode(std::uint32_t dwBarStyle, bool bStretch);

// One bar's turn: dwStyle is the bar's CBRS_ style with kVisible when its
// window is visible; requested its CalcDynamicLayout answer. Answers false
// (and changes nothing) for a hidden or unaligned bar; otherwise the bar's
// rectangle (the request cut to what is free) and the state with the bar's
// side taken off.
bool PlaceBarInParent(SizeParentState& state, std::uint32_t dwStyle, LaySize requested, LayRect* pBarRect);

// The pane's rectangle: what the bars left, less the frame's border space
// (reposExtra; left/top added, right/bottom subtracted).
LayRect LeftOverRect(const LayRect& free, const LayRect& border);

// The bar's rectangle inside its border lines and border gaps (and the
// gripper of a docked bar with CBRS_GRIPPER). Borders are given as the bar
// keeps them: left, top, right, bottom for a horizontal bar, turned by a
// quarter for a vertical one.
struct BarBorders {
  int cxLeft = 0, cxRight = 0, cyTop = 0, cyBottom = 0;
};
LayRect BarInsideRect(LayRect rect, std::uint32_t dwStyle, bool bHorz, const BarBorders& borders, int cxBorder2,
                      int cyBorder2);

// The border lines of a bar's window: for each side in CBRS_BORDER_, a
// shadow line on the outer edge and, with CBRS_BORDER_3D, a highlight line
// inside it. `inside` is the rectangle within the lines.
struct BorderLine {
  LayRect rect;
  bool highlight = false;
};
std::vector<BorderLine> BarBorderLines(const LayRect& rect, std::uint32_t dwStyle, int cxBorder2, int cyBorder2,
                                       LayRect* pInside);

// The gripper line of a docked bar (empty for a floating bar or without
// CBRS_GRIPPER): along the left edge of a horizontal bar, along the top of
// a vertical one, inside the border gaps.
LayRect BarGripperRect(const LayRect& rect, std::uint32_t dwStyle, bool bHorz, const BarBorders& borders);

// Status-bar panes: the right edges of the parts. Each pane is its text
// width plus the pane border (kStatusPaneBorder); the panes with stretch
// share what is left of the inside width, the first ones taking the larger
// shares. borders are the control's {horizontal edge, vertical edge, gap
// between parts}.
constexpr int kStatusPaneBorder = 6;
struct StatusPane {
  int cxText = 0;
  bool stretch = false;
};
std::vector<int> StatusPaneRights(const std::vector<StatusPane>& panes, int insideWidth, const int borders[3]);

// The status bar's height: a text line of the font (without its internal
// leading) and the control's vertical edges, plus the bar's own top and
// bottom insets.
int StatusBarHeight(int tmHeight, int tmInternalLeading, int cyEdge, int cyBorder, int insets);

// Delayed show and hide (CControlBar::m_nStateFlags).
constexpr std::uint32_t kDelayHide = 1, kDelayShow = 2;

// The state flags after DelayShow(bShow): a pending change only when the
// window is not in that state already; an earlier pending change is dropped.
std::uint32_t DelayShowFlags(std::uint32_t stateFlags, bool bShow, bool windowVisible);

// Whether the bar counts as visible, pending changes included.
bool BarVisibleWithDelay(std::uint32_t stateFlags, bool windowVisible);

// A layout pass meeting a pending change: the bar takes part as if already
// shown or hidden. Only a pass that moves windows (not a query) carries the
// change out (change +1 show, -1 hide) and clears the flags; a pending
// change the window already matches is simply cleared.
struct DelayedShowStep {
  bool visible = false;
  std::uint32_t stateFlags = 0;
  int change = 0;
};
DelayedShowStep ApplyDelayedShow(std::uint32_t stateFlags, bool windowVisible, bool moving);

}  // namespace orvo_afx

#endif  // ORVO_FRAMEWORK_WIN_BARLAYOUT_H
