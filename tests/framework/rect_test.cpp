// CPoint, CSize and CRect: MFC's arithmetic and the Win32 rectangle rules.
#include <gtest/gtest.h>

#include "afx.h"

namespace {

::testing::AssertionResult RectIs(const CRect& r, int l, int t, int rr, int b) {
  // Compares edge by edge and, on failure, prints both rectangles, so the log shows which edge is
  // wrong.
  if (r.left == l && r.top == t && r.right == rr && r.bottom == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got {" << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                       << "} want {" << l << "," << t << "," << rr << "," << b << "}";
}

TEST(Geometry, PointAndSizeArithmetic) {
  CPoint p(10, 20);
  CSize d = p - CPoint(4, 5);  // a point minus a point is a size
  EXPECT_EQ(d, CSize(6, 15));
  EXPECT_EQ(p + CSize(1, 2), CPoint(11, 22));
  EXPECT_EQ(-p, CPoint(-10, -20));
  p += CSize(-10, -20);
  EXPECT_EQ(p, CPoint(0, 0));
  // The packed form of mouse coordinates holds signed 16-bit values.
  CPoint packed(static_cast<LPARAM>(MAKELONG(0xFFFE, 0x0010)));
  // The low word is x and the high word is y. 0xFFFE has its sign bit set and reads as -2, not
  // 65534; without sign extension, points left of or above the origin would go wrong.
  EXPECT_EQ(packed, CPoint(-2, 16));
  EXPECT_EQ(CSize(static_cast<DWORD>(0x8000FFFFu)), CSize(-1, -32768));
}

TEST(Geometry, RectQueriesAndEdges) {
  CRect r(10, 20, 30, 60);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));   // left and top inside
  EXPECT_FALSE(r.PtInRect(CPoint(30, 40)));  // right outside
  EXPECT_FALSE(r.PtInRect(CPoint(15, 60)));  // bottom outside
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  // A right edge below the left also counts as empty, whereas null means that all four edges are
  // 0.
  EXPECT_TRUE(CRect(5, 5, 4, 9).IsRectEmpty());
  EXPECT_FALSE(CRect(5, 5, 4, 9).IsRectNull());
  // TopLeft returns a reference into the rectangle. Assigning to it moves just the left and top
  // edges, so the size changes from 20 by 40 to 30 by 60.
  r.TopLeft() = CPoint(0, 0);
  EXPECT_TRUE(RectIs(r, 0, 0, 30, 60));
}

TEST(Geometry, InflateDeflateOffsetNormalize) {
  CRect r(10, 10, 20, 20);
  // Each step works on the result of the one before. Inflating by (2, 3) moves all four edges
  // outward: 10 - 2 = 8, 10 - 3 = 7, 20 + 2 = 22, 20 + 3 = 23.
  r.InflateRect(2, 3);
  EXPECT_TRUE(RectIs(r, 8, 7, 22, 23));
  // The four values apply to left, top, right and bottom in that order, each inward: 8 + 1, 7 + 2,
  // 22 - 3, 23 - 4.
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_TRUE(RectIs(r, 9, 9, 19, 19));
  r.OffsetRect(CPoint(-9, 1));
  EXPECT_TRUE(RectIs(r, 0, 10, 10, 20));
  // Moves the top left corner to the given place and keeps the 10 by 10 size, where OffsetRect
  // moves by a distance.
  r.MoveToXY(100, 200);
  EXPECT_TRUE(RectIs(r, 100, 200, 110, 210));
  CRect n(30, 40, 10, 20);
  n.NormalizeRect();
  EXPECT_TRUE(RectIs(n, 10, 20, 30, 40));
}

TEST(Geometry, IntersectUnionSubtractFollowWin32) {
  struct Case {
    CRect a, b;
    BOOL want_ok;
    CRect want;
  };
  const Case intersect[] = {
      {CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), TRUE, CRect(5, 5, 10, 10)},
      {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), FALSE, CRect()},  // touching edges do not overlap
      {CRect(0, 0, 0, 10), CRect(0, 0, 10, 10), FALSE, CRect()},
  };
  for (const Case& c : intersect) {
    // Starts with values other than 0, so the cases without overlap show that the result is really
    // cleared and not just left as it was.
    CRect r(1, 1, 1, 1);
    EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.want_ok);
    EXPECT_EQ(r, c.want);
  }
  // With both inputs empty the union fails and gives the zero rectangle, even though their edges
  // are not zero.
  const Case unite[] = {
      {CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), TRUE, CRect(0, 0, 30, 30)},
      {CRect(0, 0, 0, 0), CRect(5, 5, 6, 6), TRUE, CRect(5, 5, 6, 6)},  // empty ones are ignored
      {CRect(3, 3, 3, 3), CRect(1, 1, 1, 5), FALSE, CRect()},
  };
  for (const Case& c : unite) {
    CRect r;
    EXPECT_EQ(r.UnionRect(&c.a, &c.b), c.want_ok);
    EXPECT_EQ(r, c.want);
  }
  // The result has to be a single rectangle, so something is cut off only where b spans a
  // completely in one direction. In the second case b covers the full width from 6 down, which
  // leaves (0, 0, 10, 6). If b covers all of a, nothing is left and the call returns FALSE.
  const Case subtract[] = {
      {CRect(0, 0, 10, 10), CRect(0, 0, 4, 10), TRUE, CRect(4, 0, 10, 10)},   // covers the left side
      {CRect(0, 0, 10, 10), CRect(0, 6, 10, 12), TRUE, CRect(0, 0, 10, 6)},  // the bottom side
      {CRect(0, 0, 10, 10), CRect(2, 2, 4, 4), TRUE, CRect(0, 0, 10, 10)},    // a hole: unchanged
      {CRect(0, 0, 10, 10), CRect(-1, -1, 11, 11), FALSE, CRect()},
  };
  for (const Case& c : subtract) {
    CRect r;
    EXPECT_EQ(r.SubtractRect(&c.a, &c.b), c.want_ok);
    EXPECT_EQ(r, c.want);
  }
  CRect a(0, 0, 10, 10);
  // The operator intersects in place: left is max(0, 5), top max(0, -5), right min(10, 20) and
  // bottom min(10, 5).
  a &= CRect(5, -5, 20, 5);
  EXPECT_TRUE(RectIs(a, 5, 0, 10, 5));
  EXPECT_TRUE(RectIs(a | CRect(0, 0, 1, 1), 0, 0, 10, 5));
}

TEST(Geometry, MulDivRoundsLikeWin32) {
  // 1, 3, 5 and -3 halve to 0.5, 1.5, 2.5 and -1.5, and so become 1, 2, 3 and -2.
  EXPECT_TRUE(RectIs(CRect(1, 3, 5, -3).MulDiv(1, 2), 1, 2, 3, -2));  // halves round away from zero
  // A zero divisor gives -1 in each edge instead of a division fault.
  EXPECT_TRUE(RectIs(CRect(10, 0, 0, 0).MulDiv(3, 0), -1, -1, -1, -1));
  EXPECT_EQ(_AfxMulDiv(96, 120, 96), 120);
  // The doubled value does not fit in 32 signed bits, which is reported as -1 too, so a caller
  // cannot tell this error from a true result of -1.
  EXPECT_EQ(_AfxMulDiv(0x7FFFFFFF, 2, 1), -1);
}

}  // namespace
