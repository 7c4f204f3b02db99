// CPoint, CSize and CRect: the Windows POINT/SIZE/RECT with MFC's
// arithmetic. The rectangle operations follow the Win32 functions of the
// same names (IntersectRect, UnionRect, SubtractRect, MulDiv), implemented
// here so that layout code gives the same results in the native build.
//
// Classes in this file: CSize, CPoint, CRect.
#ifndef ORVO_ATLTYPES_H
#define ORVO_ATLTYPES_H

#include "afxwintypes.h"

// Adds constructors, tests and arithmetic to the plain coordinate structs without adding data, so
// the objects keep the layout of their bases. Most operators reduce to a few primitives: Offset
// and OffsetRect move, InflateRect and DeflateRect shift the edges apart or together, and the
// binary forms on rectangles change a copy. The operand type picks the meaning: a point or size
// moves a rectangle, a rectangle pointer resizes it by four margins. Coordinates are 32-bit and
// sums are not checked for overflow.
class CSize;
class CPoint;
class CRect;

// Win32 MulDiv: 64-bit product, rounded half away from zero; -1 when the
// divisor is 0 or the result does not fit in 32 bits.
int _AfxMulDiv(int nNumber, int nNumerator, int nDenominator);

class CSize : public tagSIZE {
 public:
  CSize() { cx = cy = 0; }
  CSize(int initCX, int initCY) { cx = initCX; cy = initCY; }
  CSize(SIZE initSize) { cx = initSize.cx; cy = initSize.cy; }
  // Conversion from the other struct is explicit here and in CPoint, so overloads taking POINT or
  // SIZE stay distinct and a mix-up does not compile silently.
  explicit CSize(POINT initPt) { cx = initPt.x; cy = initPt.y; }
  // Low word = cx, high word = cy, each a signed 16-bit value.
  explicit CSize(DWORD dwSize) {
    // The cast to short restores the sign: 0xFFFE0003 gives cx = 3 and cy = -2, where the bare
    // HIWORD would give 65534.
    cx = static_cast<short>(LOWORD(dwSize));
    cy = static_cast<short>(HIWORD(dwSize));
  }

  bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const { return !(*this == size); }
  void operator+=(SIZE size) { cx += size.cx; cy += size.cy; }
  void operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; }
  void SetSize(int CX, int CY) { cx = CX; cy = CY; }

  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
  CPoint operator+(POINT point) const;
  CPoint operator-(POINT point) const;
  CRect operator+(const RECT* lpRect) const;
  CRect operator-(const RECT* lpRect) const;
};

class CPoint : public tagPOINT {
 public:
  CPoint() { x = y = 0; }
  CPoint(int initX, int initY) { x = initX; y = initY; }
  CPoint(POINT initPt) { x = initPt.x; y = initPt.y; }
  explicit CPoint(SIZE initSize) { x = initSize.cx; y = initSize.cy; }
  // The packed form of mouse messages: signed 16-bit x and y.
  explicit CPoint(LPARAM dwPoint) {
    // Only the low 32 bits of the parameter are used. 0x000AFFFB unpacks to x = -5, y = 10;
    // negative values are normal, for instance on a monitor left of the primary one.
    x = static_cast<short>(LOWORD(dwPoint));
    y = static_cast<short>(HIWORD(dwPoint));
  }

  void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) { x = X; y = Y; }

  bool operator==(POINT point) const { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const { return !(*this == point); }
  void operator+=(SIZE size) { Offset(size); }
  void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) { Offset(point); }
  void operator-=(POINT point) { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  // The difference of two points is a size.
  CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
  CRect operator+(const RECT* lpRect) const;
  CRect operator-(const RECT* lpRect) const;
};

class CRect : public tagRECT {
 public:
  CRect() { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  CRect(const RECT& srcRect) { CopyRect(&srcRect); }
  CRect(LPCRECT lpSrcRect) { CopyRect(lpSrcRect); }
  // The size is added to the corner, so (10,20) with size (30,40) gives the edges 10, 20, 40, 60.
  // A negative size gives an inverted rectangle.
  CRect(POINT point, SIZE size) {
    left = point.x; top = point.y; right = point.x + size.cx; bottom = point.y + size.cy;
  }
  // The corners are stored as given, not sorted; call NormalizeRect when they may come in any
  // order, as from a mouse drag.
  CRect(POINT topLeft, POINT bottomRight) {
    left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
  }

  // Attributes
  int Width() const { return right - left; }
  // Negative when the edges are inverted, as is Width; neither takes the absolute value.
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // Views left and top in place as a CPoint, which works because tagRECT stores them next to each
  // other in x, y order and CPoint adds no fields. Writing through the reference changes the
  // rectangle: TopLeft().Offset(5, 0) moves just the left edge and narrows it by 5.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  // Division truncates toward zero: edges 0 and 5 give 2, but -5 and 0 give -2, so the rounding
  // direction changes across the origin.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  void SwapLeftRight() { SwapLeftRight(this); }
  static void SwapLeftRight(LPRECT lpRect) {
    LONG temp = lpRect->left;
    lpRect->left = lpRect->right;
    lpRect->right = temp;
  }

  // Lets a CRect be passed where Win32 expects a rectangle pointer. It also means that a CRect on
  // the right of + or - is taken as four margins, not as an offset.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // Empty = no area (right <= left or bottom <= top); null = all zero.
  BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
  // Stricter than empty: {5,5,5,5} has no area but is not null.
  BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  // Left and top edges inside, right and bottom edges outside.
  BOOL PtInRect(POINT point) const {
    // Rectangles that share an edge never both claim a point on it: {0,0,10,10} holds (9,9) but
    // not (10,10). An empty or inverted rectangle holds no point.
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  // Operations
  void SetRect(int x1, int y1, int x2, int y2) { left = x1; top = y1; right = x2; bottom = y2; }
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { left = top = right = bottom = 0; }
  // The source is read at once, so the pointer must be valid; the constructors and the assignment
  // from a RECT all come through here.
  void CopyRect(LPCRECT lpSrcRect) {
    left = lpSrcRect->left; top = lpSrcRect->top; right = lpSrcRect->right; bottom = lpSrcRect->bottom;
  }
  BOOL EqualRect(LPCRECT lpRect) const {
    return left == lpRect->left && top == lpRect->top && right == lpRect->right && bottom == lpRect->bottom;
  }

  // Both opposite edges move, so the width grows by 2x and the height by 2y: {10,10,20,20}
  // inflated by (3,2) becomes {7,8,23,22}.
  void InflateRect(int x, int y) { left -= x; top -= y; right += x; bottom += y; }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  // The fields of lpRect are distances for each side, not coordinates.
  void InflateRect(LPCRECT lpRect) {
    left -= lpRect->left; top -= lpRect->top; right += lpRect->right; bottom += lpRect->bottom;
  }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  // Nothing stops at zero: a width of 10 deflated by 6 becomes -2, which IsRectEmpty reports as
  // empty.
  void DeflateRect(int x, int y) { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT lpRect) {
    left += lpRect->left; top += lpRect->top; right -= lpRect->right; bottom -= lpRect->bottom;
  }
  void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }

  void OffsetRect(int x, int y) { left += x; top += y; right += x; bottom += y; }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  // bottom must be set first, because Height() still needs the old top. With top 10, bottom 30 and
  // y = 50 this gives 50 and 70; in the other order Height() would be -20 and bottom would stay at
  // 30.
  void MoveToY(int y) { bottom = Height() + y; top = y; }
  void MoveToX(int x) { right = Width() + x; left = x; }
  void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
  void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
  // Swaps edges so that left <= right and top <= bottom.
  void NormalizeRect();

  // As the Win32 functions: FALSE and an empty result when nothing is left.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2);
  // As in Win32, a source rectangle without area is ignored, so it does not stretch the union
  // toward its position.
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2);
  // As in Win32, the cut is made only when the second rectangle spans the first completely in one
  // direction, since the result must be one rectangle. {0,0,10,10} less {6,0,10,10} leaves
  // {0,0,6,10}; less {5,5,10,10} it stays whole.
  BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2);

  // Operators
  CRect& operator=(const RECT& srcRect) { CopyRect(&srcRect); return *this; }
  // Compares edges, not areas: two empty rectangles at different positions are unequal.
  bool operator==(const RECT& rect) const { return EqualRect(&rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !EqualRect(&rect); }
  void operator+=(POINT point) { OffsetRect(point); }
  void operator+=(SIZE size) { OffsetRect(size); }
  void operator+=(LPCRECT lpRect) { InflateRect(lpRect); }
  void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT lpRect) { DeflateRect(lpRect); }
  // The object is both destination and first source here and in |=, so IntersectRect and UnionRect
  // must read their inputs before storing a result.
  void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
  void operator|=(const RECT& rect) { UnionRect(this, &rect); }

  CRect operator+(POINT pt) const { CRect r(*this); r.OffsetRect(pt); return r; }
  CRect operator-(POINT pt) const { CRect r(*this); r.OffsetRect(-pt.x, -pt.y); return r; }
  CRect operator+(SIZE size) const { CRect r(*this); r.OffsetRect(size); return r; }
  CRect operator-(SIZE size) const { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
  CRect operator+(LPCRECT lpRect) const { CRect r(*this); r.InflateRect(lpRect); return r; }
  CRect operator-(LPCRECT lpRect) const { CRect r(*this); r.DeflateRect(lpRect); return r; }
  CRect operator&(const RECT& rect2) const { CRect r; r.IntersectRect(this, &rect2); return r; }
  CRect operator|(const RECT& rect2) const { CRect r; r.UnionRect(this, &rect2); return r; }
  // Each edge is rounded on its own, so the width can differ from the scaled width: edges 1 and 2
  // times 1/2 both round to 1, leaving width 0. A zero divisor sets all four edges to -1.
  CRect MulDiv(int nMultiplier, int nDivisor) const {
    return CRect(_AfxMulDiv(left, nMultiplier, nDivisor), _AfxMulDiv(top, nMultiplier, nDivisor),
                 _AfxMulDiv(right, nMultiplier, nDivisor), _AfxMulDiv(bottom, nMultiplier, nDivisor));
  }
};

// These bodies stand after CRect because they need the complete types that were only
// forward-declared inside the earlier classes.
inline CPoint CSize::operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
inline CPoint CSize::operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
inline CRect CSize::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }
// Despite the operand order, this is the rectangle moved by minus the size, not a size less a
// rectangle; the source rectangle is copied and stays unchanged.
inline CRect CSize::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }
inline CRect CPoint::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }
inline CRect CPoint::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }

#endif  // ORVO_ATLTYPES_H
