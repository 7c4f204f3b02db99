// Placing a popup menu on its monitor without windows: bare points at the
// four corners open up or left and stay on screen, a drop-down sits below its
// button or above it when there is no room, sub-menus flip to the other side
// of their item, and a menu taller than the screen scrolls.
#include <gtest/gtest.h>

#include <vector>

#include "PopupPlacement.h"

using namespace popupplace;

namespace {

std::vector<LONG> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

struct Case {
  const char* name;
  RECT area;
  SIZE size;
  POINT pt;
  bool bRect;
  RECT rect;
  int nAlign;
  bool bSub, bJoin;
  RECT want;
  bool bScroll;
  int nSide;
};

PlacementRequest Request(const Case& c) {
  PlacementRequest q;
  q.rcArea = c.area;
  q.size = c.size;
  q.ptAnchor = c.pt;
  q.bHasExclude = c.bRect;
  q.rcExclude = c.bRect ? c.rect : RECT{c.pt.x - 3, c.pt.y - 3, c.pt.x + 3, c.pt.y + 3};
  q.bSubPopup = c.bSub;
  q.bJoined = c.bJoin;
  q.nAlign = c.nAlign;
  q.ptOrigin = AlignPoint(c.nAlign, c.pt, q.rcExclude, c.size);
  return q;
}

TEST(PopupPlacement, Table) {
  const RECT screen{0, 0, 1024, 768};
  const SIZE menu{200, 300};
  const Case cases[] = {
      {"top-left corner", screen, menu, {0, 0}, false, {}, 0, false, false, {0, 0, 200, 300}, false, 0},
      {"top-right corner opens left", screen, menu, {1020, 5}, false, {}, 0, false, false, {820, 5, 1020, 305}, false, 0},
      {"bottom-left corner opens up", screen, menu, {5, 760}, false, {}, 0, false, false, {5, 460, 205, 760}, false, 0},
      {"bottom-right corner opens up and left", screen, menu, {1020, 760}, false, {}, 0, false, false,
       {820, 460, 1020, 760}, false, 0},
      {"second monitor's corner", {1024, 0, 2048, 768}, menu, {2040, 760}, false, {}, 0, false, false,
       {1840, 460, 2040, 760}, false, 0},
      {"below a button, left edges level", screen, menu, {-1, -1}, true, {100, 50, 180, 72}, kBelow, false, true,
       {100, 72, 300, 372}, false, kSideBelow},
      {"no room below a button: above it", screen, menu, {-1, -1}, true, {100, 700, 180, 722}, kBelow, false, true,
       {100, 400, 300, 700}, false, kSideAbove},
      {"below a button at the right edge", screen, menu, {-1, -1}, true, {900, 50, 1000, 72}, kBelow, false, true,
       {824, 72, 1024, 372}, false, kSideBelow},
      {"above a button", screen, menu, {-1, -1}, true, {100, 500, 180, 522}, kAbove, false, true,
       {100, 200, 300, 500}, false, kSideAbove},
      {"sub-menu flips left of its item", screen, menu, {-1, -1}, true, {900, 200, 1000, 220}, kRightOf, true, false,
       {700, 200, 900, 500}, false, 0},
      {"sub-menu flips right of its item", screen, menu, {-1, -1}, true, {10, 200, 110, 220}, kLeftOf, true, false,
       {110, 200, 310, 500}, false, 0},
      {"sub-menu low on the screen moves up", screen, menu, {-1, -1}, true, {300, 700, 400, 720}, kRightOf, true, false,
       {400, 468, 600, 768}, false, 0},
      {"centred on the point", screen, menu, {500, 100}, false, {}, kCentredH, false, false, {400, 100, 600, 400}, false, 0},
      {"taller than the screen scrolls", screen, {200, 1000}, {100, 100}, false, {}, 0, false, false,
       {100, 0, 300, 768}, true, 0},
      // Too tall for either side of its button: beside it, scrolling, still joined.
      {"tall drop-down scrolls beside its button", screen, {200, 1000}, {-1, -1}, true, {100, 50, 180, 72}, kBelow,
       false, true, {180, 0, 380, 768}, true, kSideRight},
  };
  for (const Case& c : cases) {
    const Placement got = PlaceMenu(Request(c));
    EXPECT_EQ(Edges(got.rcWindow), Edges(c.want)) << c.name;
    EXPECT_EQ(got.bScroll, c.bScroll) << c.name;
    EXPECT_EQ(got.nSide, c.nSide) << c.name;
    EXPECT_EQ(got.bJoined, c.nSide != 0) << c.name;
  }
}

// A joined menu's window covers its button too: the content moves onto the
// button's edge (one shared line) and the window is the union of both with
// their 4-pixel shadows.
TEST(PopupPlacement, JoinedWindowCoversTheButton) {
  const RECT button{100, 50, 160, 72};
  struct {
    const char* name;
    RECT menu;  // the placed menu window, content plus shadow
    int nSide;
    RECT content, window;
  } const cases[] = {
      {"below", {100, 72, 304, 172}, kSideBelow, {100, 71, 300, 167}, {100, 50, 304, 171}},
      {"above", {100, -50, 304, 50}, kSideAbove, {100, -45, 300, 51}, {100, -45, 304, 76}},
      {"left", {-44, 50, 100, 150}, kSideLeft, {-39, 50, 101, 146}, {-39, 50, 164, 150}},
      {"right", {160, 50, 304, 150}, kSideRight, {159, 50, 299, 146}, {100, 50, 303, 150}},
  };
  for (const auto& c : cases) {
    const JoinedWindow got = JoinWithExclude(c.menu, 4, button, c.nSide);
    EXPECT_EQ(Edges(got.rcContent), Edges(c.content)) << c.name;
    EXPECT_EQ(Edges(got.rcWindow), Edges(c.window)) << c.name;
    EXPECT_EQ(Edges(got.rcParts[1]), Edges(RECT{100, 50, 164, 76})) << c.name;
  }
}

// Right to left, a sub-menu of a drop-down (below or above its bar) opens
// left of its item; everything else keeps its alignment.
TEST(PopupPlacement, LevelAlignmentInRightToLeftLayouts) {
  struct {
    int nAlign;
    bool bRtl, bSub;
    int nTopAlign, nWant;
  } const cases[] = {
      {kAtPoint, true, true, kBelow, kLeftOf},   {kRightOf, true, true, kAbove, kLeftOf},
      {kAtPoint, false, true, kBelow, kAtPoint}, {kAtPoint, true, false, kBelow, kAtPoint},
      {kBelow, true, false, kBelow, kBelow},     {kAtPoint, true, true, kAtPoint, kAtPoint},
      {kRightOf, true, true, kRightOf, kRightOf}, {kAtPoint, true, true, kCentredV, kAtPoint},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LevelAlignment(c.nAlign, c.bRtl, c.bSub, c.nTopAlign), c.nWant)
        << c.nAlign << " rtl " << c.bRtl << " sub " << c.bSub << " top " << c.nTopAlign;
}

// Wherever the point lies, a menu that fits the area ends up inside it.
TEST(PopupPlacement, AlwaysInsideTheArea) {
  const RECT area{-1280, 0, 0, 1024};
  for (int x = -1300; x <= 20; x += 37) {
    for (int y = -20; y <= 1044; y += 41) {
      for (int align : {0, 2, 5}) {
        Case c{"", area, {150, 400}, {x, y}, false, {}, align, false, false, {}, false, 0};
        const RECT r = PlaceMenu(Request(c)).rcWindow;
        ASSERT_TRUE(r.left >= area.left && r.right <= area.right && r.top >= area.top && r.bottom <= area.bottom)
            << "point " << x << "," << y << " align " << align << " gave " << r.left << "," << r.top;
        ASSERT_EQ(r.right - r.left, 150);
        ASSERT_EQ(r.bottom - r.top, 400);
      }
    }
  }
}

}  // namespace
