// Rectangle operations with the results of the Win32 functions.
#include "atltypes.h"

#include <algorithm>
#include <cstdint>

// Multiplies in 64 bits so the product cannot overflow. The -1 returned for a zero denominator or
// an out-of-range result looks the same as a true result of -1.
int _AfxMulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(nNumber) * nNumerator;
  std::int64_t den = nDenominator;
  // Moving the sign to the product lets the rounding look at one sign only: 5 * 1 / -2 becomes (-5
  // - 1) / 2 = -3.
  if (den < 0) {
    product = -product;
    den = -den;
  }
  // Round half away from zero.
  std::int64_t result = product >= 0 ? (product + den / 2) / den : (product - den / 2) / den;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}

void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
  // Both inputs are copied first, so either may be this rectangle itself.
  RECT a = *lpRect1;
  RECT b = *lpRect2;
  // Right and bottom edges are exclusive: a rectangle ending at 10 and one starting at 10 do not
  // intersect.
  if (a.left >= a.right || a.top >= a.bottom || b.left >= b.right || b.top >= b.bottom ||
      a.left >= b.right || b.left >= a.right || a.top >= b.bottom || b.top >= a.bottom) {
    SetRectEmpty();
    return FALSE;
  }
  SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom));
  return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
  RECT a = *lpRect1;
  RECT b = *lpRect2;
  bool emptyA = a.left >= a.right || a.top >= a.bottom;
  bool emptyB = b.left >= b.right || b.top >= b.bottom;
  // An empty input is left out of the union, so its coordinates cannot stretch the result.
  if (emptyA && emptyB) {
    SetRectEmpty();
    return FALSE;
  }
  if (emptyA) {
    CopyRect(&b);
  } else if (emptyB) {
    CopyRect(&a);
  } else {
    SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
  }
  return TRUE;
}

// The result is src1 less src2 only where src2 covers a whole side of src1
// (a rectangle is what remains); otherwise src1 itself.
BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) {
  CRect src1(lpRectSrc1);
  CRect src2(lpRectSrc2);
  if (src1.IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  CopyRect(&src1);
  CRect tmp;
  if (tmp.IntersectRect(&src1, &src2)) {
    // At this point this rectangle still equals src1, so an equal overlap means src2 covers it
    // all.
    if (tmp.EqualRect(this)) {
      SetRectEmpty();
      return FALSE;
    }
    // The overlap spans the full height, so a side can be cut off: (0,0,10,10) less (6,0,20,10)
    // overlaps in (6,0,10,10), and right becomes 6. A strip through the middle touches neither
    // side and changes nothing.
    if (tmp.top == top && tmp.bottom == bottom) {
      if (tmp.left == left) left = tmp.right;
      else if (tmp.right == right) right = tmp.left;
    } else if (tmp.left == left && tmp.right == right) {
      if (tmp.top == top) top = tmp.bottom;
      else if (tmp.bottom == bottom) bottom = tmp.top;
    }
  }
  return TRUE;
}
