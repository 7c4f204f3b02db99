// The GDI side of CExtCmdIcon: icons and bitmaps in, painting out.
#include "ExtCmdIcon.h"

#include <algorithm>

#include "ExtColor.h"

// A null handle empties the icon. With bKeep false the call takes the handle over, so the caller
// must not use it afterwards, whatever the outcome.
void CExtCmdIcon::AssignFromHICON(HICON hIcon, bool bKeep) {
  if (hIcon == NULL) {
    Empty();
    return;
  }
  // Loaded aside first: an icon that cannot be read leaves this one as it was.
  CExtBitmap image;
  const bool bLoaded = image.AssignFromHICON(hIcon) && !image.IsEmpty();
  // This comes before the bLoaded test on purpose: a handle that was given away is destroyed even
  // when its image could not be read, or it would leak.
  if (!bKeep)
    ::DestroyIcon(hIcon);
  if (!bLoaded)
    return;
  Empty();
  m_bmpNormal.AssignFromOther(image);
  OnContentChanged();
}

// Follows the same ownership rule as AssignFromHICON, with DeleteObject for the bitmap. A clrKey
// of COLORREF(-1) means no key, and the pixels are then taken as they were read.
void CExtCmdIcon::AssignFromHBITMAP(HBITMAP hBitmap, COLORREF clrKey, const RECT* pRectSrc,
                                    bool bKeep) {
  if (hBitmap == NULL) {
    Empty();
    return;
  }
  CExtBitmap image;
  bool bLoaded = image.FromBitmap(hBitmap, pRectSrc) && !image.IsEmpty();
  if (!bKeep)
    ::DeleteObject(hBitmap);
  if (!bLoaded)
    return;
  // The key needs an alpha channel: a bitmap of any depth is made 32 bits
  // first, so that a 24-bit, 16-bit or palette bitmap loses its key too.
  if (clrKey != COLORREF(-1) && image.ConvertTo32Bit(false))
    image.SetAlphaForColorRange(clrKey, 0, 0);
  Empty();
  m_bmpNormal.AssignFromOther(image);
  OnContentChanged();
}

// Makes a blank picture of the given size by filling a section with a single colour and then
// keying out that same colour. A size below 1 or a failed GDI call returns false before the icon
// is touched.
bool CExtCmdIcon::CreateTransparent(CExtPaintManager*, COLORREF clr, int cx, int cy) {
  if (cx < 1 || cy < 1)
    return false;
  // COLORREF(-1) would tell AssignFromHBITMAP that there is no key and leave the fill visible, so
  // a real colour takes its place.
  if (clr == COLORREF(-1))
    clr = RGB(255, 0, 255);
  HDC hDC = ::CreateCompatibleDC(NULL);
  if (hDC == NULL)
    return false;
  BITMAPINFO bmi;
  ZeroMemory(&bmi, sizeof bmi);
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pBits = NULL;
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
  // The section is not selected into the DC yet, so it can be deleted at once.
  if (hBitmap == NULL || pBits == NULL) {
    if (hBitmap != NULL)
      ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return false;
  }
  // The section is deselected before the DC goes and before it is handed on.
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  // An opaque ExtTextOut without text paints the whole rectangle in the background colour, so no
  // brush has to be made and freed.
  const RECT rc = {0, 0, cx, cy};
  ::SetBkColor(hDC, clr);
  ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  // The false hands the bitmap over: AssignFromHBITMAP deletes it, and deleting it here as well
  // would free it twice.
  AssignFromHBITMAP(hBitmap, clr, NULL, false);
  return !IsEmpty();
}

namespace {

// Both painters are shared by all icons. They stay null until SetMarkPainters is called, and
// CreateMark returns false while the one it needs is null.
CExtCmdIcon::MarkPainterFn g_pfnCheckMark = nullptr;
CExtCmdIcon::MarkPainterFn g_pfnRadioDot = nullptr;

}  // namespace

void CExtCmdIcon::SetMarkPainters(MarkPainterFn pfnCheckMark, MarkPainterFn pfnRadioDot) {
  g_pfnCheckMark = pfnCheckMark;
  g_pfnRadioDot = pfnRadioDot;
}

bool CExtCmdIcon::CreateCheckMark(CExtPaintManager* pPM, COLORREF clrGlyph, COLORREF clrKey, int cx, int cy) {
  return CreateMark(g_pfnCheckMark, pPM, clrGlyph, clrKey, cx, cy);
}

bool CExtCmdIcon::CreateRadioDot(CExtPaintManager* pPM, COLORREF clrGlyph, COLORREF clrKey, int cx, int cy) {
  return CreateMark(g_pfnRadioDot, pPM, clrGlyph, clrKey, cx, cy);
}

// Paints the mark over a section filled with the key colour, then lets AssignFromHBITMAP turn the
// key transparent, so that only the glyph remains. A key passed in by the caller must differ from
// the glyph colour, as only the default is chosen to do so.
bool CExtCmdIcon::CreateMark(MarkPainterFn pfnPaint, CExtPaintManager* pPM, COLORREF clrGlyph, COLORREF clrKey,
                             int cx, int cy) {
  if (cx < 1 || cy < 1 || pfnPaint == nullptr)
    return false;
  // Resolved before the key, because the default key is chosen by comparing it with the final
  // glyph colour.
  if (clrGlyph == COLORREF(-1))
    clrGlyph = LookOf(pPM).clrGlyph;
  // The key must differ from the glyph, or the glyph would vanish with it.
  if (clrKey == COLORREF(-1))
    clrKey = clrGlyph == RGB(255, 0, 255) ? RGB(128, 255, 128) : RGB(255, 0, 255);
  HDC hDC = ::CreateCompatibleDC(NULL);
  if (hDC == NULL)
    return false;
  BITMAPINFO bmi;
  ZeroMemory(&bmi, sizeof bmi);
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pBits = NULL;
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
  if (hBitmap == NULL || pBits == NULL) {
    if (hBitmap != NULL)
      ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return false;
  }
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  const RECT rc = {0, 0, cx, cy};
  ::SetBkColor(hDC, clrKey);
  ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
  // The painter gets an origin three pixels left of and above the centre: a 16 by 16 icon gives 5,
  // 5. Below 6 pixels the origin turns negative, as 4 / 2 - 3 is -1.
  pfnPaint(hDC, cx / 2 - 3, cy / 2 - 3, clrGlyph);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  AssignFromHBITMAP(hBitmap, clrKey, NULL, false);
  return !IsEmpty();
}

HICON CExtCmdIcon::CreateHICON(bool bReplaceSysColors, COLORREF clrTransparent) const {
  return IsEmpty() ? NULL : m_bmpNormal.CreateHICON(bReplaceSysColors, clrTransparent);
}

bool CExtCmdIcon::CreateBitmapOnFreeKeyColor(HBITMAP* pBitmap, COLORREF* pClrKey, HDC hDC,
                                             std::vector<COLORREF>* pColors) const {
  return !IsEmpty() && m_bmpNormal.CreateBitmapOnFreeKeyColor(pBitmap, pClrKey, hDC, pColors);
}

namespace {

// Negative sizes are the image's own; the blend never reads outside it.
bool DrawSize(const CExtBitmap& image, int& cx, int& cy) {
  // On a 16 by 16 image, a request of -1 by 40 comes out as 16 by 16. A size that is still not
  // positive afterwards returns false, and the caller draws nothing.
  const CSize size = image.GetSize();
  if (cx < 0)
    cx = size.cx;
  if (cy < 0)
    cy = size.cy;
  cx = std::min<int>(cx, size.cx);
  cy = std::min<int>(cy, size.cy);
  return cx > 0 && cy > 0;
}

}  // namespace

// A negative size asks for the image's own, while zero draws nothing. Source and destination sizes
// are equal, so a larger request is neither stretched nor centred.
void CExtCmdIcon::Paint(CExtPaintManager* pPM, HDC hDC, int x, int y, int cx, int cy, int nState) {
  if (hDC == NULL || IsEmpty() || cx == 0 || cy == 0)
    return;
  // The size is measured on the image of this state, which need not be the normal one.
  const CExtBitmap& image = GetStateImage(nState, pPM);
  if (image.IsEmpty() || !DrawSize(image, cx, cy))
    return;
  image.AlphaBlend(hDC, x, y, cx, cy, 0, 0, cx, cy, 0xFF);
}

void CExtCmdIcon::PaintEmbossed(CExtPaintManager*, HDC hDC, COLORREF clr, int x, int y, int cx,
                                int cy) {
  if (hDC == NULL || IsEmpty() || cx == 0 || cy == 0 || !DrawSize(m_bmpNormal, cx, cy))
    return;
  clr = ::GetNearestColor(hDC, clr);
  CExtBitmap a(m_bmpNormal);
  if (!a.ConvertTo32Bit(false))
    return;
  a.AdjustHls(COLORREF(-1), 0, 0.0, -0.75, 0.0);
  a.AdjustHls(COLORREF(-1), 0, 0.0, 0.75, 0.0);
  a.MakeMonochrome(clr);
  // Copied after the recolouring, so both layers have the same shape and only this one gets the
  // further adjustment.
  CExtBitmap b(a);
  b.AdjustHls(COLORREF(-1), 0, 0.0, 0.75, 0.0);
  // The shifted layer goes first. The main one then covers it where they overlap and leaves it
  // showing along the right and bottom edges.
  b.AlphaBlend(hDC, x + 1, y + 1, cx, cy, 0, 0, cx, cy, 0xFF);
  a.AlphaBlend(hDC, x, y, cx, cy, 0, 0, cx, cy, 0xFF);
}

namespace {

// The colour rebuilt from its hue, lightness and saturation, as effect
// tints are.
COLORREF ThroughHls(COLORREF clr) {
  double h = 0, s = 0, l = 0;
  RgbToHls(clr, h, s, l);
  return HlsToRgb(h, l, s);
}

}  // namespace

void CExtCmdIcon::PaintSilhouette(CExtPaintManager*, HDC hDC, COLORREF clr, int x, int y, int cx,
                                  int cy) {
  PaintEffect(hDC, x, y, cx, cy, [clr](CExtBitmap& copy) {
    copy.AdjustHls(COLORREF(-1), 0, 0.0, -1.0, -1.0);
    copy.MakeMonochrome(ThroughHls(clr));
    // This must follow the recolouring, since it shifts the tinted result; PaintTinted leaves this
    // step out.
    copy.AdjustHls(COLORREF(-1), 0, 0.0, 0.5, 0.0);
  });
}

void CExtCmdIcon::PaintTinted(CExtPaintManager*, HDC hDC, COLORREF clr, int x, int y, int cx,
                              int cy) {
  PaintEffect(hDC, x, y, cx, cy, [clr](CExtBitmap& copy) { copy.MakeMonochrome(ThroughHls(clr)); });
}

// The common frame of the silhouette and tint painters. The effect runs on a 32-bit copy, so
// m_bmpNormal keeps its pixels, and it is not called when there is nothing to draw.
void CExtCmdIcon::PaintEffect(HDC hDC, int x, int y, int cx, int cy,
                              const std::function<void(CExtBitmap&)>& effect) const {
  if (hDC == NULL || IsEmpty() || cx == 0 || cy == 0 || !DrawSize(m_bmpNormal, cx, cy))
    return;
  CExtBitmap copy(m_bmpNormal);
  if (!copy.ConvertTo32Bit(false))
    return;
  effect(copy);
  copy.AlphaBlend(hDC, x, y, cx, cy, 0, 0, cx, cy, 0xFF);
}
