// The skinned frame's geometry with the Office 2007 R1 metrics (borders 3,
// 4, 3, 2 and a 26-pixel caption): hit-test rectangles of normal, zoomed
// and fixed-size windows, and the caption layout by style and icon.
#include <gtest/gtest.h>

#include <string>

#include "ExtPmNcFrameGeometry.h"

using namespace ExtPmNcFrame;
using ExtNcFrame::kWsBorder;

namespace {

// The borders stand in the order left, top, right, bottom, and the caption height comes on top of
// the upper border: in a normal window the caption runs from 4 to 4 + 26 = 30.
const Metrics kR1{{3, 4, 3, 2}, 26};
const DWORD kCaption = kWsCaption | kWsSysMenu;
const DWORD kAllBoxes = kCaption | kWsMinimizeBox | kWsMaximizeBox | kWsThickFrame;

std::string Text(const CRect& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// One question to HitRect about a 200 x 100 window at the origin, with the answer as
// "left,top,right,bottom". The answer "0,0,0,0" stands for no such area.
struct HitCase {
  const char* name;
  // The numeric values of the Windows HT codes: 1 client, 2 caption, 3 system menu, 10 to 17 the
  // borders and corners from HTLEFT to HTBOTTOMRIGHT.
  UINT nCode;
  DWORD dwStyle;
  bool bZoomed, bResizeH, bResizeV;
  // -1 stands for no icon. A width of 16 gives a system menu area from 3 to 3 + 16 + 2 = 21;
  // without an icon the area keeps its height but has no width.
  int nIconWidth;
  const char* expected;
};

// Borders exist only in the directions the window can be resized in. The caption row starts inside
// them at 3,4, but takes the full width from the top, 0,0 to 200,30, when the window is zoomed or
// cannot be resized. WS_CAPTION contains the WS_BORDER bit, so a framed window that had this bit
// taken off must still count as having a caption.
const HitCase kHitCases[] = {
    {"caption, resizable", 2, kAllBoxes, false, true, true, -1, "3,4,197,30"},
    {"caption, fixed size", 2, kAllBoxes, false, false, false, -1, "0,0,200,30"},
    {"caption, zoomed spans the width from the top", 2, kAllBoxes, true, true, true, -1, "0,0,200,30"},
    {"caption without WS_CAPTION", 2, kWsSysMenu, false, true, true, -1, "0,0,0,0"},
    {"caption of a framed window, WS_BORDER taken off", 2, kAllBoxes & ~kWsBorder, false, true, true, -1,
     "3,4,197,30"},
    {"system menu with a 16-pixel icon", 3, kAllBoxes, false, true, true, 16, "3,4,21,30"},
    {"system menu without icon", 3, kAllBoxes, false, true, true, -1, "3,4,3,30"},
    {"system menu without WS_SYSMENU", 3, kWsCaption, false, true, true, 16, "0,0,0,0"},
    {"left", 10, kAllBoxes, false, true, true, -1, "0,4,3,98"},
    {"right", 11, kAllBoxes, false, true, true, -1, "197,4,200,98"},
    {"top", 12, kAllBoxes, false, true, true, -1, "3,0,197,4"},
    {"top-left", 13, kAllBoxes, false, true, true, -1, "0,0,3,4"},
    {"top-right", 14, kAllBoxes, false, true, true, -1, "197,0,200,4"},
    {"bottom", 15, kAllBoxes, false, true, true, -1, "3,98,197,100"},
    {"bottom-left", 16, kAllBoxes, false, true, true, -1, "0,98,3,100"},
    {"bottom-right", 17, kAllBoxes, false, true, true, -1, "197,98,200,100"},
    {"left of a window not resizable across", 10, kAllBoxes, false, false, true, -1, "0,0,0,0"},
    {"top of a window resizable across only", 12, kAllBoxes, false, true, false, -1, "0,0,0,0"},
    {"corner needs both directions", 13, kAllBoxes, false, true, false, -1, "0,0,0,0"},
    {"zoomed: no left edge", 10, kAllBoxes, true, true, true, -1, "0,0,0,0"},
    {"zoomed: no corner", 17, kAllBoxes, true, true, true, -1, "0,0,0,0"},
    {"client code gives nothing", 1, kAllBoxes, false, true, true, -1, "0,0,0,0"},
};

TEST(NcFrameGeometryTest, HitRectangles) {
  for (const HitCase& c : kHitCases) {
    const WindowFacts wnd{CRect(0, 0, 200, 100), c.dwStyle, c.bZoomed};
    EXPECT_EQ(Text(HitRect(c.nCode, wnd, kR1, c.bResizeH, c.bResizeV, c.nIconWidth)), c.expected) << c.name;
  }
}

TEST(NcFrameGeometryTest, ScreenCoordinatesMoveEveryRectangle) {
  const WindowFacts wnd{CRect(100, 50, 300, 150), kAllBoxes, false};
  // The caption rectangle 3,4,197,30 of the table moved by the window's origin (100, 50).
  EXPECT_EQ(Text(HitRect(2, wnd, kR1, true, true, -1)), "103,54,297,80");
  EXPECT_EQ(Text(HitRect(17, wnd, kR1, true, true, -1)), "297,148,300,150");
}

struct LayoutCase {
  const char* name;
  DWORD dwStyle;
  bool bZoomed;
  bool bIcon;
  // Used only with bIcon set. An icon of size 0 x 0 is a case of its own: it is passed on, but
  // must be laid out like no icon at all.
  SIZE sizeIcon;
  const char* icon;
  const char* text;
  const char* minimize;
  const char* maximize;
  const char* close;
};

// Traced for the first case: close ends one pixel inside the right border, at 197 - 1 = 196, and
// the other buttons follow leftwards in steps of 24. The icon is centred in the caption, 4 + (26 -
// 16) / 2 = 9. The text keeps 4 pixels from the icon, 19 + 4 = 23, and from the leftmost button,
// 124 - 4 = 120. Zoomed, the caption is 0 to 30, so the icon moves to (30 - 16) / 2 = 7.
const LayoutCase kLayoutCases[] = {
    // Buttons h - 2 = 24 wide, from the caption's top (4) to 4 + 23.
    {"all buttons and an icon", kAllBoxes, false, true, {16, 16}, "3,9,19,25", "23,4,120,30", "124,4,148,27",
     "148,4,172,27", "172,4,196,27"},
    {"close only", kCaption, false, false, {0, 0}, "0,0,0,0", "7,4,168,30", "0,0,0,0", "0,0,0,0", "172,4,196,27"},
    {"minimize without maximize takes the next place", kCaption | kWsMinimizeBox, false, false, {0, 0}, "0,0,0,0",
     "7,4,144,30", "148,4,172,27", "0,0,0,0", "172,4,196,27"},
    {"zoomed: buttons at the right border, icon after the left one", kAllBoxes, true, true, {16, 16}, "3,7,19,23",
     "23,0,121,30", "125,0,149,23", "149,0,173,23", "173,0,197,23"},
    {"zoomed without icon", kCaption, true, false, {0, 0}, "0,0,0,0", "7,0,169,30", "0,0,0,0", "0,0,0,0",
     "173,0,197,23"},
    {"icon of no size", kCaption, false, true, {0, 0}, "0,0,0,0", "7,4,168,30", "0,0,0,0", "0,0,0,0",
     "172,4,196,27"},
    {"no system menu: no buttons", kWsCaption, false, true, {16, 16}, "0,0,0,0", "7,4,193,30", "0,0,0,0",
     "0,0,0,0", "0,0,0,0"},
    {"framed window, WS_BORDER taken off", kAllBoxes & ~kWsBorder, false, false, {0, 0}, "0,0,0,0", "7,4,120,30",
     "124,4,148,27", "148,4,172,27", "172,4,196,27"},
    {"no caption: nothing", kWsSysMenu | kWsMinimizeBox, false, true, {16, 16}, "0,0,0,0", "0,0,0,0", "0,0,0,0",
     "0,0,0,0", "0,0,0,0"},
};

TEST(NcFrameGeometryTest, CaptionLayout) {
  for (const LayoutCase& c : kLayoutCases) {
    const WindowFacts wnd{CRect(0, 0, 200, 100), c.dwStyle, c.bZoomed};
    // No icon is a null pointer, not a zero size, so both paths are taken by the table.
    const CaptionLayout l = LayoutCaption(wnd, kR1, c.bIcon ? &c.sizeIcon : nullptr);
    EXPECT_EQ(Text(l.icon), c.icon) << c.name;
    EXPECT_EQ(Text(l.text), c.text) << c.name;
    EXPECT_EQ(Text(l.minimize), c.minimize) << c.name;
    EXPECT_EQ(Text(l.maximizeRestore), c.maximize) << c.name;
    EXPECT_EQ(Text(l.close), c.close) << c.name;
    // No case yields a help button.
    EXPECT_EQ(Text(l.help), "0,0,0,0") << c.name;
  }
}

TEST(NcFrameGeometryTest, GlyphCellsByState) {
  // In field order the cells for disabled, normal, inactive, hover and pressed. Only the normal
  // state looks at the activation: state 1 gives cell 0 when active and 4 when not. An unknown
  // state such as 7 is treated like the normal one.
  const GlyphIndexes impl{3, 0, 4, 1, 2};
  const struct {
    int nState;
    bool bActive;
    int nCell;
  } cases[] = {{0, true, 3}, {1, true, 0}, {1, false, 4}, {2, false, 1}, {3, true, 2}, {7, false, 4}};
  for (const auto& c : cases) EXPECT_EQ(GlyphCell(c.nState, c.bActive, impl), c.nCell) << c.nState << c.bActive;
}

TEST(NcFrameGeometryTest, GlyphCellsStayInsideTheirStrip) {
  // Strips of four 21 x 21 cells (84 high): the inactive index 4 of the
  // common part would read below the strip; it takes the last cell.
  const SIZE cell{21, 21};
  // The index is clamped to the whole cells the strip holds. A strip 50 high holds 50 / 21 = 2 of
  // them, so index 2 becomes 1 and gives 21 to 42; index -1 becomes 0. A strip 20 high holds none,
  // and the call fails.
  const struct {
    int nCell, nStripHeight;
    bool bOk;
    LONG top, bottom;
  } cases[] = {
      {0, 84, true, 0, 21},  {3, 84, true, 63, 84},  {4, 84, true, 63, 84}, {99, 84, true, 63, 84},
      {-1, 84, true, 0, 21}, {2, 50, true, 21, 42},  {0, 20, false, 0, 0},  {0, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    // Left without a value on purpose of the comparison below: the zeros expected after a failure
    // must have been written by the call itself.
    RECT rc;
    EXPECT_EQ(ExtPmNcFrame::GlyphCellRect(c.nCell, cell, c.nStripHeight, rc), c.bOk) << c.nCell << "/" << c.nStripHeight;
    EXPECT_EQ(rc.top, c.top) << c.nCell << "/" << c.nStripHeight;
    EXPECT_EQ(rc.bottom, c.bottom) << c.nCell << "/" << c.nStripHeight;
    EXPECT_LE(rc.bottom, c.nStripHeight);
  }
  RECT rc;
  // A cell without height has to be refused, because the number of cells in the strip is the strip
  // height divided by it.
  EXPECT_FALSE(ExtPmNcFrame::GlyphCellRect(0, SIZE{21, 0}, 84, rc));
}

}  // namespace
