// Drawing contexts.
#include "winstate.h"

using orvo_afx::ThreadData;

// Wraps a Win32 device context in an object and forwards drawing, state and text calls to GDI. Two
// handles are kept: output and state changes go to m_hDC, while many queries and the coordinate
// conversions read m_hAttribDC, so measuring can follow one device while drawing goes to another.
// Attach points both at the same handle and enters the object in the thread's handle map; Detach
// undoes this. The base destructor deletes a DC that is still attached, whereas the window-bound
// classes obtain theirs in the constructor and give it back in their own destructor.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE) {}
// Deletes a DC that is still attached. Derived classes whose DC must be released rather than
// deleted have to detach in their own destructor, which runs before this one and leaves m_hDC null
// here.
CDC::~CDC() {
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

// The map belongs to the calling thread, so a handle attached on another thread is not found as
// that thread's object.
CDC* PASCAL CDC::FromHandle(HDC hDC) { return ThreadData().dcs.FromHandle(hDC); }
void PASCAL CDC::DeleteTempMap() { ThreadData().dcs.DeleteTemp(); }

// Refuses a null handle, which is how a failed create or get call in the callers turns into FALSE,
// and refuses to replace a DC already held. The old map entry for the handle is removed before
// this object is registered, and both handles then name the same DC.
BOOL CDC::Attach(HDC hDC) {
  if (hDC == nullptr || m_hDC != nullptr) return FALSE;
  ThreadData().dcs.RemoveHandle(hDC);
  ThreadData().dcs.SetPermanent(hDC, this);
  m_hDC = hDC;
  SetAttribDC(m_hDC);
  return TRUE;
}

// Gives the handle back to the caller, who must delete or release it. The local copy is needed
// because ReleaseOutputDC clears m_hDC before the return. With nothing attached the map is left
// alone and null is returned.
HDC CDC::Detach() {
  HDC hDC = m_hDC;
  if (hDC != nullptr) ThreadData().dcs.RemovePermanent(hDC, this);
  ReleaseAttribDC();
  ReleaseOutputDC();
  return hDC;
}

// Redirects the queries alone; m_hDC and the handle map keep their values. After this,
// GetTextExtent measures on the new DC while TextOut still draws on the old one.
void CDC::SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
// Changes where output goes without touching the handle map or m_hAttribDC, unlike Attach.
void CDC::SetOutputDC(HDC hDC) { m_hDC = hDC; }
void CDC::ReleaseAttribDC() { m_hAttribDC = nullptr; }
void CDC::ReleaseOutputDC() { m_hDC = nullptr; }

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

// lpInitData is taken as a DEVMODE without a check; null asks for the device's default settings. A
// failed creation gives a null handle, which Attach turns into FALSE.
BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODE*>(lpInitData)));
}
// A new memory DC starts with a one by one pixel monochrome bitmap, so a bitmap of the wanted size
// has to be selected before drawing to it.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(_AfxGetSafeHdc(pDC))); }
// The object is detached before the Win32 call, so it is empty afterwards even if deletion fails,
// and the destructor will not delete the same handle again.
BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  return ::DeleteDC(Detach());
}
// Returns the level of the saved state, or 0 on failure. Pass that number to RestoreDC, or -1 for
// the most recent save.
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

// Returns the object that was selected before. Callers should keep it and select it back before
// they delete their own object, since a GDI object must not be deleted while it is selected.
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
// The pen, brush, font and bitmap overloads end here. The replaced handle is turned into an object
// through the map, so the caller gets a wrapper to restore later and not a new object to own.
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, _AfxGetSafeHandle(pObject)));
}
// The cast to CGdiObject* picks the general overload; without it the call would resolve to this
// same method and recurse without end. The cast back is unchecked and rests on GDI returning the
// replaced object of the same kind.
CPen* CDC::SelectObject(CPen* pPen) { return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pPen))); }
CBrush* CDC::SelectObject(CBrush* pBrush) { return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(pBrush))); }
CFont* CDC::SelectObject(CFont* pFont) { return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(pFont))); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(pBitmap)));
}
// For a region GDI returns a complexity code such as SIMPLEREGION instead of the previous object,
// so the result becomes an int and is not looked up in the map. The step through INT_PTR is needed
// because a pointer cannot be cast straight to a narrower int in 64-bit builds. GDI selects a
// copy, so the caller keeps its region.
int CDC::SelectObject(CRgn* pRgn) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(m_hDC, _AfxGetSafeHandle(pRgn))));
}
// Stock objects belong to the system, so the one selected here needs no deletion.
CGdiObject* CDC::SelectStockObject(int nIndex) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex))); }
// Selecting does not yet map the colours; RealizePalette has to follow for the palette to take
// effect.
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  return CPalette::FromHandle(::SelectPalette(m_hDC, static_cast<HPALETTE>(_AfxGetSafeHandle(pPalette)), bForceBackground));
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
// The current-object getters ask m_hDC, the handle SelectObject works on, and not the attribute
// DC.
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

// Reads the attribute DC, while the matching setter writes to m_hDC. If the two handles differ, a
// value just set is not necessarily the one returned here.
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
// Like the other setters below, this hands back the previous value so that the caller can restore
// it.
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
COLORREF CDC::GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hAttribDC, crColor); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
CPoint CDC::GetViewportOrg() const {
  POINT pt;
  ::GetViewportOrgEx(m_hAttribDC, &pt);
  return pt;
}
// Returns the previous origin, or (0, 0) if the call fails, because pt is zeroed first.
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT pt = {0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &pt);
  return pt;
}
// Moves relative to the present origin and returns the old one: from (10, 20), an offset of (5,
// -5) sets (15, 15) and returns (10, 20).
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  POINT pt = {0, 0};
  ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &pt);
  return pt;
}
CPoint CDC::GetWindowOrg() const {
  POINT pt;
  ::GetWindowOrgEx(m_hAttribDC, &pt);
  return pt;
}
// Sets the logical point that falls on the viewport origin. In MM_TEXT with a viewport origin of
// (0, 0), a window origin of (100, 0) puts logical x 100 at device x 0.
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT pt = {0, 0};
  ::SetWindowOrgEx(m_hDC, x, y, &pt);
  return pt;
}
// Converts the points in place using the mapping mode and origins of the attribute DC.
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
// A RECT is laid out as two POINTs, left/top and right/bottom, hence the cast and the count of 2.
// In MM_TEXT with viewport origin (10, 20), the rectangle {10, 20, 110, 70} becomes {0, 0, 100,
// 50}.
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
// Unlike the viewport and window origins, the brush origin is read from the output DC.
CPoint CDC::GetBrushOrg() const {
  POINT pt;
  ::GetBrushOrgEx(m_hDC, &pt);
  return pt;
}
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT pt = {0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &pt);
  return pt;
}
DWORD CDC::GetLayout() const { return ::GetLayout(m_hDC); }
DWORD CDC::SetLayout(DWORD dwLayout) { return ::SetLayout(m_hDC, dwLayout); }

// The box is in logical units and the result is a region code: NULLREGION means nothing can be
// drawn, ERROR means the call failed.
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
// A null region handle removes the clip region. Otherwise GDI copies the region, so the caller may
// change or delete it afterwards. Its coordinates are device units, not logical ones.
int CDC::SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(_AfxGetSafeHandle(pRgn))); }
// nMode says how the region combines with the present clip, for instance RGN_AND to narrow it or
// RGN_DIFF to cut a hole. A null region handle is valid only with RGN_COPY.
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  return ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(_AfxGetSafeHandle(pRgn)), nMode);
}
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
int CDC::ExcludeUpdateRgn(CWnd* pWnd) { return ::ExcludeUpdateRgn(m_hDC, _AfxGetSafeHwnd(pWnd)); }
// This can only narrow the present clip. To widen it again, restore a saved DC state or select
// another clip region.
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
int CDC::OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
// pRgn must already hold a valid region, since GDI copies into it. The result is 1 if a clip
// region was copied, 0 if the DC has none and -1 on error, so 0 leaves pRgn unchanged.
int CDC::GetClipRgn(CRgn* pRgn) { return ::GetClipRgn(m_hDC, static_cast<HRGN>(_AfxGetSafeHandle(pRgn))); }

CPoint CDC::GetCurrentPosition() const {
  POINT pt;
  ::GetCurrentPositionEx(m_hAttribDC, &pt);
  return pt;
}
// Sets the start for the next LineTo and returns the old position, or (0, 0) on failure.
CPoint CDC::MoveTo(int x, int y) {
  POINT pt = {0, 0};
  ::MoveToEx(m_hDC, x, y, &pt);
  return pt;
}
// Draws from the current position up to but not including (x, y), then makes that point the
// current position, so successive calls join up.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
// Outlined with the current pen and filled with the current brush; the right and bottom edges lie
// outside the figure in the default graphics mode.
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
// x3 and y3 are the width and height of the ellipse that rounds the corners, not a third point;
// the other overload takes them from pt.x and pt.y.
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
BOOL CDC::RoundRect(LPCRECT r, POINT pt) { return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, pt.x, pt.y); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
// Fills up to but not including the right and bottom edges, so adjoining rectangles that share an
// edge do not overlap.
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(_AfxGetSafeHandle(pBrush))); }
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(_AfxGetSafeHandle(pBrush))); }
// Inverting the same rectangle twice restores the original pixels.
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
  return ::FillRgn(m_hDC, static_cast<HRGN>(_AfxGetSafeHandle(pRgn)), static_cast<HBRUSH>(_AfxGetSafeHandle(pBrush)));
}
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
  return ::FrameRgn(m_hDC, static_cast<HRGN>(_AfxGetSafeHandle(pRgn)), static_cast<HBRUSH>(_AfxGetSafeHandle(pBrush)),
                    nWidth, nHeight);
}
BOOL CDC::PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, static_cast<HRGN>(_AfxGetSafeHandle(pRgn))); }
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
// Drawn with XOR, so a second call with the same rectangle erases it. Each call that shows the
// frame needs its counterpart.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
// Gives CLR_INVALID when the point is outside the clip region.
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  // An opaque empty text run paints the rectangle without a brush; it
  // leaves clr as the background colour, which callers may rely on.
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

// With x = 10 and cx = -1 the rectangle runs from 9 to 10, one pixel wide and just left of x. This
// lets a caller name the far edge and draw inwards.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // A negative extent reaches back from x (or y), as Draw3dRect uses it.
  RECT r = {cx < 0 ? x + cx : x, cy < 0 ? y + cy : y, cx < 0 ? x : x + cx, cy < 0 ? y : y + cy};
  FillSolidRect(&r, clr);
}

// Converts edges to position and size: {10, 10, 30, 20} becomes x 10, y 10, width 20, height 10.
void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

// For a frame at (0, 0) of 10 by 5, the top line covers columns 0 to 8 and the left line rows 0 to
// 3. The right line then takes all of column 9 and the bottom line all of row 4, so the top right
// and bottom left corners get clrBottomRight. That colour also remains as the DC's background
// colour.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // Top and left lines first (the top one full width less one pixel), then
  // the right and bottom lines, so the corners belong as MFC draws them.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  // The extent of -1 reaches back from the exclusive edge x + cx, which keeps the line inside the
  // frame.
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
// The source handle is passed even for raster operations that use no source, such as BLACKNESS,
// where it may be null. Source coordinates are in the logical units of the source DC.
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, _AfxGetSafeHdc(pSrcDC), xSrc, ySrc, dwRop);
}
// If source and destination extents have different signs, the image is mirrored along that axis.
// The scaling method comes from SetStretchBltMode on this DC.
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, _AfxGetSafeHdc(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}
// The mask must be a monochrome bitmap. Where its bit is 1 the foreground operation in dwRop
// applies, where it is 0 the background one; MAKEROP4 packs the two into one value.
BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop) {
  return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, _AfxGetSafeHdc(pSrcDC), xSrc, ySrc,
                   static_cast<HBITMAP>(maskBitmap.m_hObject), xMask, yMask, dwRop);
}
// Source pixels of colour clrTransparent are skipped, leaving the destination as it was.
BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
  return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, _AfxGetSafeHdc(pSrcDC), xSrc, ySrc, nSrcWidth,
                          nSrcHeight, clrTransparent);
}
// If blend asks for per-pixel alpha with AC_SRC_ALPHA, the source colours must already be
// multiplied by their alpha. The source rectangle has to lie within the source surface or the call
// fails.
BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
  return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, _AfxGetSafeHdc(pSrcDC), xSrc, ySrc, nSrcWidth,
                      nSrcHeight, blend);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths) {
  return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
// With DT_CALCRECT in nFormat nothing is drawn and lpRect is resized to fit the text instead. A
// count of -1 means the string ends at its null.
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText(static_cast<LPCTSTR>(str), str.GetLength(), lpRect, nFormat);
}
// Measures with the font selected in the attribute DC; GetOutputTextExtent does the same on the
// output DC. A failed call yields a size of (0, 0).
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &size);
  return size;
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
CSize CDC::GetOutputTextExtent(const CString& str) const {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32(m_hDC, str, str.GetLength(), &size);
  return size;
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hAttribDC, lpMetrics); }
int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const { return ::GetTextFace(m_hDC, nCount, lpszFacename); }
int CDC::GetTextFace(CString& rString) const {
  // The count of 256 includes the terminating null, so at most 255 characters of the name arrive.
  // ReleaseBuffer must follow before rString is used, because it sets the length from that null.
  int nResult = ::GetTextFace(m_hDC, 256, rString.GetBuffer(256));
  rString.ReleaseBuffer();
  return nResult;
}
// With a null lpfnOutput, GDI draws through TextOut and takes lpData as a pointer to the string;
// otherwise lpData is passed to the callback unchanged.
BOOL CDC::GrayString(CBrush* pBrush, BOOL(CALLBACK* lpfnOutput)(HDC, LPARAM, int), LPARAM lpData, int nCount, int x,
                     int y, int nWidth, int nHeight) {
  return ::GrayString(m_hDC, static_cast<HBRUSH>(_AfxGetSafeHandle(pBrush)), lpfnOutput, lpData, nCount, x, y, nWidth,
                      nHeight);
}

// Meant for a WM_PAINT handler, as BeginPaint validates the update region. pWnd must not be null.
// If no DC is obtained the exception leaves the constructor, so the destructor and its EndPaint do
// not run.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) {
  if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}
// EndPaint takes the DC from m_ps and releases it. Detach must still follow, or the base
// destructor would try to delete that DC.
CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  Detach();
}

// A null window handle makes GetDC return the DC of the whole screen; the same null is kept for
// ReleaseDC.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(_AfxGetSafeHwnd(pWnd)) {
  if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}
// Detach empties the object and supplies the handle in one step, so the base destructor has
// nothing to delete. Release has to happen on the thread that got the DC.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

// This DC covers the whole window with caption and borders, so (0, 0) is the window's corner and
// not that of the client area.
CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(_AfxGetSafeHwnd(pWnd)) {
  if (!Attach(::GetWindowDC(m_hWnd))) AfxThrowResourceException();
}
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
