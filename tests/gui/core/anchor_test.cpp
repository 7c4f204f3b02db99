// The anchoring arithmetic: offsets from the first rectangle, places at
// later client sizes, MulDiv's rounding, and the limits on percentages and
// sizes.
#include <gtest/gtest.h>

#include "ExtAnchor.h"

namespace {

RECT Rect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

::testing::AssertionResult SameRect(const RECT& a, const RECT& b) {
  if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.left << "," << a.top << "," << a.right << "," << a.bottom
                                       << ") differs from (" << b.left << "," << b.top << "," << b.right << ","
                                       << b.bottom << ")";
}

TEST(Anchor, MulDivRoundsHalvesAwayFromZero) {
  struct {
    int a, b, c, result;
  } const cases[] = {
      {5, 50, 100, 3},   {-5, 50, 100, -3}, {101, 50, 100, 51}, {99, 50, 100, 50}, {3, 1, 2, 2},
      {7, 1, -2, -4},    {0, 50, 100, 0},   {5, 5, 0, -1},      {0x7FFFFFFF, 4, 1, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, ExtMulDiv(c.a, c.b, c.c)) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Anchor, PresetsFollowTheirEdges) {
  // A child at (10, 20)-(60, 40) in a 200 x 100 client, laid out at 300 x 160.
  const RECT rcChild = Rect(10, 20, 60, 40);
  struct {
    const char* what;
    SIZE tl, br;
    RECT placed;
  } const cases[] = {
      {"fixed", ExtAnchorPresets::kTopLeft, ExtAnchorPresets::kTopLeft, Rect(10, 20, 60, 40)},
      {"moves with the bottom-right corner", ExtAnchorPresets::kBottomRight, ExtAnchorPresets::kBottomRight,
       Rect(110, 80, 160, 100)},
      {"stretches", ExtAnchorPresets::kTopLeft, ExtAnchorPresets::kBottomRight, Rect(10, 20, 160, 100)},
      {"follows the right edge", ExtAnchorPresets::kTopRight, ExtAnchorPresets::kTopRight, Rect(110, 20, 160, 40)},
      {"bottom-right (-1,-1) copies the top-left", ExtAnchorPresets::kBottomLeft, SIZE{-1, -1},
       Rect(10, 80, 60, 100)},
  };
  for (const auto& c : cases) {
    RDI_t rdi;
    ASSERT_TRUE(ExtAnchorMake(rcChild, 200, 100, c.tl, c.br, rdi)) << c.what;
    EXPECT_TRUE(SameRect(c.placed, ExtAnchorPlace(rdi, 300, 160))) << c.what;
    // The first layout at the anchoring size keeps every child in place.
    EXPECT_TRUE(SameRect(rcChild, ExtAnchorPlace(rdi, 200, 100))) << c.what;
  }
}

TEST(Anchor, PercentagesAreHeldAndSizesNeverNegative) {
  RDI_t rdi;
  ASSERT_TRUE(ExtAnchorMake(Rect(10, 20, 60, 40), 200, 100, SIZE{-30, 250}, SIZE{400, -5}, rdi));
  EXPECT_EQ(0, rdi.nLeftPercent);
  EXPECT_EQ(100, rdi.nTopPercent);
  EXPECT_EQ(100, rdi.nRightPercent);
  EXPECT_EQ(0, rdi.nBottomPercent);
  // Top follows the bottom edge, bottom stays: growing the client by 60
  // would make the height -40; it is 0.
  const RECT placed = ExtAnchorPlace(rdi, 300, 160);
  EXPECT_TRUE(SameRect(Rect(10, 80, 160, 80), placed));
}

TEST(Anchor, TopLeftMinusOneFails) {
  RDI_t rdi;
  EXPECT_FALSE(ExtAnchorMake(Rect(0, 0, 1, 1), 10, 10, SIZE{-1, -1}, SIZE{0, 0}, rdi));
}

TEST(Anchor, FiftyPercentMovesAPixelAtAnOddWidth) {
  // Anchoring truncates 101 * 50 / 100 to 50; layout rounds it to 51.
  RDI_t rdi;
  ASSERT_TRUE(ExtAnchorMake(Rect(50, 0, 70, 10), 101, 50, SIZE{50, 0}, SIZE{50, 0}, rdi));
  EXPECT_TRUE(SameRect(Rect(51, 0, 71, 10), ExtAnchorPlace(rdi, 101, 50)));
}

}  // namespace

// The placement text of the resizable dialog.
#include "ExtPlacementText.h"

namespace {

TEST(PlacementText, OnlySixSaneNumbersAreTaken) {
  struct {
    const char* text;
    bool bOk;
  } const cases[] = {
      {"10,20,410,320,1,0", true},
      {"-100,-50,200,300,3,2", true},
      {" 10, 20, 410, 320, 2, 0", true},
      {"10,20,410,320,1", false},          // five numbers
      {"10,20,410,320,1,0,7", true},       // what follows the sixth is not read
      {"10,20,410,320,0,0", false},        // SW_HIDE
      {"10,20,410,320,5,0", false},        // SW_SHOW
      {"410,20,10,320,1,0", false},        // inverted
      {"10,20,10,320,1,0", false},         // empty
      {"10,20,99999,320,1,0", false},      // outside the coordinate range
      {"10,20,9999999999,320,1,0", false}, // too many digits
      {"10;20;410;320;1;0", false},
      {"", false},
  };
  for (const auto& c : cases) {
    ExtPlacementValues v;
    EXPECT_EQ(c.bOk, ExtPlacementParse(c.text, v)) << c.text;
  }
  ExtPlacementValues v;
  ASSERT_TRUE(ExtPlacementParse("-100,-50,200,300,3,2", v));
  EXPECT_STREQ("-100,-50,200,300,3,2", ExtPlacementFormat(v));
}

}  // namespace
