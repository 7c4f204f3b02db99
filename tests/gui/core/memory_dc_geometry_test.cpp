// The memory DC's buffer arithmetic: which preparations buffer, and the
// buffer size of a rectangle, empty and huge ones included.
#include <gtest/gtest.h>

#include "ExtMemoryDcGeometry.h"

namespace geometry = ExtMemoryDcGeometry;

namespace {

// Checks, on plain RECT values and without a drawing context, how large an off-screen buffer
// becomes, when one is wanted and how left and right are swapped. The size cases are table rows
// run through one loop, so another limit takes only another row.
struct SizeCase {
  const char* name;
  RECT rc;
  bool ok;
  LONG cx, cy;
};

const SizeCase kSizes[] = {
    {"plain", {10, 20, 110, 70}, true, 100, 50},
    {"one pixel", {-1, -1, 0, 0}, true, 1, 1},
    {"empty width", {5, 5, 5, 50}, false, 0, 0},
    {"empty height", {5, 5, 50, 5}, false, 0, 0},
    {"inverted", {50, 5, 10, 40}, false, 0, 0},
    {"width overflows int", {-2000000000, 0, 2000000000, 10}, false, 0, 0},
    {"area overflows 32 bits", {0, 0, 70000, 70000}, false, 0, 0},
    {"whole int range", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false, 0, 0},
    {"screen-sized", {0, 0, 7680, 4320}, true, 7680, 4320},
    {"at the limit", {0, 0, 8192, 8192}, true, 8192, 8192},
    {"one row past the limit", {0, 0, 8192, 8193}, false, 0, 0},
};

TEST(MemoryDcGeometry, BufferSize) {
  for (const SizeCase& c : kSizes) {
    // Starting from -7 shows that a refused rectangle sets the size to 0 x 0 and does not just
    // leave it untouched.
    SIZE size = {-7, -7};
    EXPECT_EQ(c.ok, geometry::BufferSize(c.rc, &size)) << c.name;
    EXPECT_EQ(c.cx, size.cx) << c.name;
    EXPECT_EQ(c.cy, size.cy) << c.name;
  }
}

TEST(MemoryDcGeometry, OnlyAskedAndNonPrintingPreparationsBuffer) {
  EXPECT_TRUE(geometry::WantsBuffer(geometry::kBuffer, false));
  EXPECT_FALSE(geometry::WantsBuffer(geometry::kBuffer, true));
  // The other flags only describe a buffer; without kBuffer they do not ask for one.
  EXPECT_FALSE(geometry::WantsBuffer(geometry::kFillBackground | geometry::kDibSection, false));
}

TEST(MemoryDcGeometry, SwapLeftRight) {
  RECT rc = {3, 4, 30, 40};
  geometry::SwapLeftRight(&rc);
  EXPECT_EQ(30, rc.left);
  EXPECT_EQ(3, rc.right);
  EXPECT_EQ(4, rc.top);
}

}  // namespace
