// Where a dragged resizable bar goes for a pointer position, over a table
// of positions in one frame: the frame-edge bands, the strips along the
// central area with their rings, docking beside another bar, staying, Ctrl
// and the floating outline, and the marker look where only markers dock.
#include "DropSearch.h"
#include "lay_rect_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace extdock;

using docktest::R;
using docktest::Str;

// A frame at (100, 50)-(900, 650). The outer dock bars leave the inner area
// (104, 110)-(896, 620); a bar docked in ring 1 at the left (the dragged
// one, 150 wide), one at the right (Tasks, 150 wide) and one at the bottom
// (50 high) leave the central area (254, 110)-(746, 570).
const LayRect kInner = R(104, 110, 896, 620);
const LayRect kCentral = R(254, 110, 746, 570);
const LayRect kTasks = R(746, 110, 896, 570);
const LayRect kRightDockBar = R(746, 110, 896, 570);

DropSearchInput Frame() {
  DropSearchInput in;
  in.dockStyle = 0xF000;  // any side
  in.minSize = {40, 30};
  in.dockedHorzSize = {300, 120};
  in.dockedVertSize = {150, 400};
  in.ownRing = 1;
  in.innerArea = kInner;
  in.frameWindow = R(100, 50, 900, 650);
  in.centralArea = kCentral;
  for (DropSide& s : in.sides) s.innermostRing = 1;
  in.floatSize = {200, 300};
  in.floatGrab = {10, 8};
  in.siteOrigin = {100, 50};
  return in;
}

// Tasks under the pointer: the first bar other than the dragged one.
void OverTasks(DropSearchInput& in) {
  in.beside.present = true;
  in.beside.rect = kTasks;
  in.beside.dockBarRect = kRightDockBar;
  in.beside.side = 3;
  in.beside.minSize = {40, 30};
  in.single = in.beside;
}

// The dragged bar itself under the pointer.
void OverItself(DropSearchInput& in) {
  in.single.present = true;
  in.single.isDraggedBar = true;
}

struct Case {
  const char* what;
  int x, y;
  std::function<void(DropSearchInput&)> setup;
  int kind;
  unsigned ring;
  LayRect rect;
};

std::string Describe(const DropSearchResult& r) {
  return "kind " + std::to_string(r.kind) + " ring " + std::to_string(r.ring) + " rect " + Str(r.rect);
}

void RunTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    DropSearchInput in = Frame();
    in.x = c.x;
    in.y = c.y;
    if (c.setup) c.setup(in);
    const DropSearchResult r = SearchDropTarget(in);
    DropSearchResult expected;
    expected.kind = c.kind;
    expected.ring = c.ring;
    expected.rect = c.rect;
    EXPECT_EQ(Describe(expected), Describe(r)) << c.what << " at (" << c.x << "," << c.y << ")";
  }
}

// Kind 0's outline: the pointer less the grab offset, shifted by the dock
// site's corner.
LayRect Float(int x, int y) { return R(x - 10 + 100, y - 8 + 50, x - 10 + 100 + 200, y - 8 + 50 + 300); }

TEST(DropSearch, ClassicLookTable) {
  RunTable({
      // The left frame edge: the band starts 12 outside the inner area and
      // is 16 deep, so 3 pixels inside still docks at the edge and 4 do not.
      {"3 inside the left inner edge", 107, 300, OverItself, 11, 1, R(104, 110, 254, 620)},
      {"4 inside: over itself, it stays", 108, 300, OverItself, 13, 0, R(0, 0, 0, 0)},
      {"4 inside, nothing under the pointer", 108, 300, nullptr, 0, 0, Float(108, 300)},
      {"12 outside the inner edge", 92, 300, nullptr, 11, 1, R(104, 110, 254, 620)},
      {"13 outside the inner edge", 91, 300, nullptr, 0, 0, Float(91, 300)},
      {"the top edge band", 500, 113, nullptr, 9, 1, R(104, 110, 896, 230)},
      {"the bottom edge band", 500, 616, nullptr, 10, 1, R(104, 500, 896, 620)},
      {"above the bottom band", 500, 615, nullptr, 0, 0, Float(500, 615)},
      {"the right edge band", 893, 300, nullptr, 12, 1, R(746, 110, 896, 620)},
      // The central area's strips, 12 deep, a new ring inside the innermost.
      {"the central area's top strip", 500, 121, nullptr, 5, 2, R(254, 110, 746, 230)},
      {"the central area's left strip", 265, 300, nullptr, 7, 2, R(254, 110, 404, 570)},
      {"the central area's right strip", 734, 300, nullptr, 8, 2, R(596, 110, 746, 570)},
      {"the central area's bottom strip", 500, 558, nullptr, 6, 2, R(254, 450, 746, 570)},
      {"the central area's middle", 500, 300, nullptr, 0, 0, Float(500, 300)},
      // An outline no deeper than three quarters of the area.
      {"a deep bar at the top strip", 500, 121, [](DropSearchInput& in) { in.dockedHorzSize.cy = 400; }, 5, 2,
       R(254, 110, 746, 455)},
      // A deep ring well inside the bar's own, with nothing across: reused.
      {"ring reused", 500, 121,
       [](DropSearchInput& in) {
         in.sides[0].innermostRing = 4;
         in.sides[0].perpendicularRingsEmpty = true;
       },
       5, 4, R(254, 110, 746, 230)},
      {"ring not reused while the sides hold bars", 500, 121,
       [](DropSearchInput& in) { in.sides[0].innermostRing = 4; }, 5, 5, R(254, 110, 746, 230)},
      {"ring 3 is not well inside ring 1", 500, 121,
       [](DropSearchInput& in) {
         in.sides[0].innermostRing = 3;
         in.sides[0].perpendicularRingsEmpty = true;
       },
       5, 4, R(254, 110, 746, 230)},
      // Beside another bar: its 32-pixel strips, widened to its dock bar.
      {"above Tasks", 800, 141, OverTasks, 1, 0, R(746, 110, 896, 340)},
      {"below Tasks", 800, 538, OverTasks, 2, 0, R(746, 340, 896, 570)},
      {"left of Tasks", 777, 300, OverTasks, 3, 0, R(746, 110, 821, 570)},
      {"right of Tasks", 865, 300, OverTasks, 4, 0, R(821, 110, 896, 570)},
      {"Tasks' middle", 800, 300, OverTasks, 0, 0, Float(800, 300)},
      // Tasks refuses: no docking anywhere for this step.
      {"Tasks refuses", 800, 141,
       [](DropSearchInput& in) {
         OverTasks(in);
         in.beside.acceptsEachOther = false;
       },
       0, 0, Float(800, 141)},
      // A target narrower than the bar's minimal width offers no strips.
      {"Tasks too narrow", 800, 141,
       [](DropSearchInput& in) {
         OverTasks(in);
         in.minSize.cx = 151;
         in.single.present = false;
       },
       0, 0, Float(800, 141)},
      // The halves must hold the bars' minimal sizes: side strips need half
      // the width.
      {"half of Tasks too narrow", 777, 300,
       [](DropSearchInput& in) {
         OverTasks(in);
         in.minSize.cx = 76;
         in.single.present = false;
       },
       0, 0, Float(777, 300)},
      // The bar may not dock at the left: 3 inside is no edge.
      {"no left side in the dock style", 107, 300,
       [](DropSearchInput& in) {
         OverItself(in);
         in.dockStyle = 0xE000;
       },
       13, 0, R(0, 0, 0, 0)},
      // Ctrl floats everywhere.
      {"Ctrl at the left edge", 107, 300, [](DropSearchInput& in) { in.ctrl = true; }, 0, 0, Float(107, 300)},
      {"Ctrl above Tasks", 800, 141,
       [](DropSearchInput& in) {
         OverTasks(in);
         in.ctrl = true;
       },
       0, 0, Float(800, 141)},
      // A floating bar over its own floating frame does not dock.
      {"over its own floating frame", 107, 300,
       [](DropSearchInput& in) {
         in.floating = true;
         in.pointerInOwnFrame = true;
       },
       0, 0, Float(107, 300)},
      // The only bar under the pointer is tried by its own rectangle when
      // the beside search did not run.
      {"single bar only", 800, 141,
       [](DropSearchInput& in) {
         OverTasks(in);
         in.beside.present = false;
       },
       1, 0, R(746, 110, 896, 340)},
      {"single bar with large minimal sizes", 800, 141,
       [](DropSearchInput& in) {
         OverTasks(in);
         in.beside.present = false;
         in.single.minSize.cy = 65;
       },
       0, 0, Float(800, 141)},
  });
}

TEST(DropSearch, MarkerLookTable) {
  auto Markers = [](DropSearchInput& in) {
    in.markerLook = true;
    in.floating = true;
  };
  RunTable({
      {"an outer marker", 500, 300,
       [&](DropSearchInput& in) {
         Markers(in);
         in.markerKind = 15;
       },
       15, 0, R(0, 0, 0, 0)},
      {"a marker over a bar", 500, 300,
       [&](DropSearchInput& in) {
         Markers(in);
         in.markerKind = 24;
       },
       24, 0, R(0, 0, 0, 0)},
      {"a marker whose bar refuses", 107, 300,
       [&](DropSearchInput& in) {
         Markers(in);
         in.markerKind = 24;
         in.markerUsable = false;
       },
       0, 0, Float(107, 300)},
      // Without markers nothing docks: not at the edges, not beside bars.
      {"the left edge band", 107, 300, Markers, 0, 0, Float(107, 300)},
      {"the central area's top strip", 500, 121, Markers, 0, 0, Float(500, 121)},
      {"above Tasks", 800, 141,
       [&](DropSearchInput& in) {
         Markers(in);
         OverTasks(in);
       },
       0, 0, Float(800, 141)},
      {"Ctrl over a marker", 500, 300,
       [&](DropSearchInput& in) {
         Markers(in);
         in.markerKind = 15;
         in.ctrl = true;
       },
       0, 0, Float(500, 300)},
      // A docked bar (the drag has not floated it) stays while the pointer
      // is over its own side dock bar, and ignores markers.
      {"docked, over its own dock bar", 200, 300,
       [](DropSearchInput& in) {
         in.markerLook = true;
         in.markerKind = 15;
         in.pointerInOwnDockBar = true;
       },
       13, 0, R(0, 0, 0, 0)},
      {"docked, over itself only", 200, 300,
       [](DropSearchInput& in) {
         in.markerLook = true;
         OverItself(in);
       },
       0, 0, Float(200, 300)},
  });
}

TEST(DropSearch, SecondOrientationFollowsTheTargetsDockBar) {
  DropSearchInput in = Frame();
  OverTasks(in);
  in.x = 800;
  in.y = 141;
  EXPECT_TRUE(SearchDropTarget(in).secondOrientation) << "a strip hit sets it";
  // Tasks too small for any strip: the right frame edge's band decides.
  in.beside.minSize = {100, 300};
  in.single.present = false;
  in.y = 300;
  in.x = 893;
  in.beside.inLibraryDockBar = false;
  DropSearchResult r = SearchDropTarget(in);
  EXPECT_EQ(12, r.kind);
  EXPECT_TRUE(r.secondOrientation) << "target outside the library's dock bars";
  in.beside.inLibraryDockBar = true;
  r = SearchDropTarget(in);
  EXPECT_EQ(12, r.kind);
  EXPECT_FALSE(r.secondOrientation);
  EXPECT_EQ(DropSearchResult::kNone, r.target);
}

TEST(DropSearch, MarkerKinds) {
  struct {
    int direction;
    bool window, bar;
    int kind;
  } cases[] = {
      {0, false, false, 14}, {3, false, false, 17}, {0, true, false, 18}, {2, true, false, 20},
      {1, true, true, 23},   {3, true, true, 25},   {4, true, true, 0},   {-1, false, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.kind, DropKindOfMarker(c.direction, c.window, c.bar))
        << "direction " << c.direction << " window " << c.window << " bar " << c.bar;
}

// The highlight of a lit marker: half a bar it docks beside, the dragged
// bar's docked depth at a side, never thinner than 30.
TEST(DropSearch, HighlightRectangles) {
  const LayRect base = R(100, 100, 500, 400);
  const LaySize depth{150, 120};  // docked width at the left/right, height at the top/bottom
  struct {
    int direction;
    bool bar;
    LaySize depth;
    bool ok;
    LayRect rect;
  } cases[] = {
      {0, false, depth, true, R(100, 100, 500, 220)},
      {1, false, depth, true, R(100, 280, 500, 400)},
      {2, false, depth, true, R(100, 100, 250, 400)},
      {3, false, depth, true, R(350, 100, 500, 400)},
      {0, true, depth, true, R(100, 100, 500, 250)},
      {3, true, depth, true, R(300, 100, 500, 400)},
      {0, false, LaySize{0, 10}, true, R(100, 100, 500, 130)},
      {2, false, LaySize{0, 10}, true, R(100, 100, 130, 400)},
      {4, false, depth, false, R(0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    LayRect r;
    EXPECT_EQ(c.ok, DockHighlightRect(c.direction, base, c.bar, c.depth, &r)) << c.direction;
    if (c.ok) {
      EXPECT_EQ(Str(c.rect), Str(r)) << "direction " << c.direction << " bar " << c.bar;
    }
  }
}

}  // namespace
