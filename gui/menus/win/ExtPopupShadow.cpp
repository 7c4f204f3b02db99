/*
 * Draws a pop-up's drop shadow as an L of two strips, right of and below the window rectangle, and
 * prints windows into bitmaps. Paint is the entry: it saves the plain background once, replays
 * kept strips when it can, and otherwise renders into a memory image with Render32 or
 * RenderStipple. Both renderers lay down the background, add the captured window if there is one,
 * darken, and pass the image to FinishRender, which copies it out and may keep the strips. The
 * saved background, kept strips and clip region last from one Paint to the next, until Reset.
 */
#include "ExtPopupShadow.h"

#include "ExtDcKeeper.h"
#include "ExtPaintManager.h"
#include "ExtPaletteSelection.h"
#include "ExtPmMonitor.h"
#include "ExtSelectedBitmapDC.h"
#include "ExtWndChecks.h"
#include "PopupShadowGeometry.h"

namespace {

// Raster operation: the pattern ANDed with the destination.
constexpr DWORD kRopPatAnd = 0x00A000C9;
// The stipple rows from the top: a 0 bit blackens, one pixel in four, staggered.
constexpr WORD kStippleRows[8] = {0x55, 0xFF, 0xAA, 0xFF, 0x55, 0xFF, 0xAA, 0xFF};
// The stipple is at most this deep whatever the shadow's size.
constexpr int kStippleMaxDepth = 4;
// What the shadow prints of a captured window.
constexpr DWORD kCaptureFlags = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN;

using extchk::IsEmptyRc;

// A bitmap holding a copy of the DC's area (x, y, cx, cy); null on failure.
HBITMAP CopyArea(HDC hDC, int x, int y, int cx, int cy) {
  if (cx <= 0 || cy <= 0)
    return NULL;
  // Made from hDC and not from a memory DC, because a new memory DC holds a monochrome bitmap and
  // a bitmap compatible with it would lose the colours.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, cx, cy);
  if (hBitmap == NULL)
    return NULL;
  CExtSelectedBitmapDC dcCopy(hDC, hBitmap);
  if (!dcCopy.IsValid() || !::BitBlt(dcCopy.Get(), 0, 0, cx, cy, hDC, x, y, SRCCOPY)) {
    ::DeleteObject(hBitmap);
    return NULL;
  }
  return hBitmap;
}

// Draws the bitmap at its own full size. A null handle gives false, so callers may pass a strip
// that was never made.
bool DrawBitmap(HDC hDC, int x, int y, HBITMAP hBitmap) {
  BITMAP bm;
  if (hBitmap == NULL || ::GetObject(hBitmap, sizeof(bm), &bm) == 0)
    return false;
  CExtSelectedBitmapDC dcSrc(hDC, hBitmap);
  return dcSrc.IsValid() && ::BitBlt(hDC, x, y, bm.bmWidth, bm.bmHeight, dcSrc.Get(), 0, 0, SRCCOPY) != FALSE;
}

// The look's shadow colour when it has one, else -1.
long ShadowTint(CExtPaintManager* pPM) {
  COLORREF clrBase = 0, clrShadow = 0;
  if (pPM == nullptr || !pPM->GetThemedToolbarColors(&clrBase, &clrShadow))
    return -1;
  // A COLORREF has a zero high byte, so a real colour cannot be mistaken for -1.
  return static_cast<long>(clrShadow);
}

}  // namespace

// Darkens an L whose bottom arm owns the corner. With w=100, h=60, nSize=6 the depth t is 4: the
// bottom arm covers x 4 to 104, y 60 to 64, and the right arm x 100 to 104, y 4 to 60. Both start
// t pixels in, which makes the shadow look offset. False means that nothing was drawn.
bool StippleShadowStrips(HDC hImageDC, int w, int h, int nSize) {
  CBitmap bmpPattern;
  CBrush brush;
  if (!bmpPattern.CreateBitmap(8, 8, 1, 1, kStippleRows) || !brush.CreatePatternBrush(&bmpPattern))
    return false;
  const int t = nSize < kStippleMaxDepth ? nSize : kStippleMaxDepth;
  // A monochrome pattern takes the text colour for its 0 bits and the
  // background colour for its 1 bits.
  const HGDIOBJ hOldBrush = ::SelectObject(hImageDC, brush.GetSafeHandle());
  const COLORREF clrOldText = ::SetTextColor(hImageDC, RGB(0, 0, 0));
  const COLORREF clrOldBk = ::SetBkColor(hImageDC, RGB(255, 255, 255));
  ::PatBlt(hImageDC, t, h, w, t, kRopPatAnd);
  ::PatBlt(hImageDC, w, t, t, h - t, kRopPatAnd);
  ::SetBkColor(hImageDC, clrOldBk);
  ::SetTextColor(hImageDC, clrOldText);
  ::SelectObject(hImageDC, hOldBrush);
  return true;
}

// The caller owns the bitmap, and the bits live exactly as long as it does. At 32 bits a pixel the
// rows need no padding, so a row is cx pixels long in memory. On failure the result is null.
HBITMAP CreateBottomUpDib32(HDC hDC, int cx, int cy, void** ppBits) {
  *ppBits = nullptr;
  if (cx <= 0 || cy <= 0)
    return NULL;
  BITMAPINFO bmi;
  ZeroMemory(&bmi, sizeof(bmi));
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = cy;  // positive: the first stored row is the bottom one
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  return ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, ppBits, NULL, 0);
}

// Has the window draw itself into a new DIB by sending it nMessage with the DC and dwFlags, the
// way WM_PRINT passes them. The bitmap has the size of the whole window if the frame is asked for,
// else of the client area. The caller must delete it.
HBITMAP CaptureWindowToDib(HWND hWnd, UINT nMessage, DWORD dwFlags) {
  if (hWnd == NULL || !::IsWindow(hWnd))
    return NULL;
  RECT rc;
  if ((dwFlags & PRF_NONCLIENT) != 0) {
    ::GetWindowRect(hWnd, &rc);
  } else {
    ::GetClientRect(hWnd, &rc);
  }
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  void* pBits = nullptr;
  HBITMAP hBitmap = CreateBottomUpDib32(NULL, cx, cy, &pBits);
  if (hBitmap == NULL)
    return NULL;
  {
    // The scope ends the DC before the bitmap is handed on: a bitmap can be selected into only one
    // DC at a time, and DrawBitmap selects it again.
    CExtSelectedBitmapDC dcImage(NULL, hBitmap);
    if (!dcImage.IsValid()) {
      ::DeleteObject(hBitmap);
      return NULL;
    }
    ::SendMessage(hWnd, nMessage, reinterpret_cast<WPARAM>(dcImage.Get()), static_cast<LPARAM>(dwFlags));
  }
  ::GdiFlush();
  return hBitmap;
}

namespace {

// Where the DC's origin lies on the screen for this window: its top-left
// with the frame printed, else its client origin.
POINT PrintOrigin(HWND hWnd, bool bNonClient) {
  POINT pt{0, 0};
  if (bNonClient) {
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    pt = POINT{rc.left, rc.top};
  } else {
    ::ClientToScreen(hWnd, &pt);
  }
  return pt;
}

}  // namespace

// Sends the message to each visible child with the viewport origin moved to that child's corner,
// so the child draws from its own (0, 0). With the parent at (100, 100) and a child at (110, 130)
// the origin moves by (10, 30). The moves add up in the recursion, and each is undone from ptOld
// before the next sibling.
void PrintWindowChildren(HWND hWnd, UINT nMessage, HDC hDC, DWORD dwFlags, bool bRecurse) {
  if (hWnd == NULL || hDC == NULL)
    return;
  const bool bNonClient = (dwFlags & PRF_NONCLIENT) != 0;
  const POINT ptParent = PrintOrigin(hWnd, bNonClient);
  for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    // Tests the child's own style bit and not IsWindowVisible, which also asks the ancestors, so
    // children print even while the parent is hidden. A hidden child is skipped with all its
    // descendants.
    if ((::GetWindowLongPtr(hChild, GWL_STYLE) & WS_VISIBLE) == 0)
      continue;
    const POINT ptChild = PrintOrigin(hChild, bNonClient);
    POINT ptOld;
    ::OffsetViewportOrgEx(hDC, ptChild.x - ptParent.x, ptChild.y - ptParent.y, &ptOld);
    ::SendMessage(hChild, nMessage, reinterpret_cast<WPARAM>(hDC), static_cast<LPARAM>(dwFlags));
    if (bRecurse)
      PrintWindowChildren(hChild, nMessage, hDC, dwFlags, true);
    ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, NULL);
  }
}

// The shadow ---------------------------------------------------------------------

void PopupShadow::Reset() {
  // Call this before the shadow moves or changes size: Paint reuses the clip region and the
  // bitmaps without comparing them with the new rectangle.
  m_bmpRight.DeleteObject();
  m_bmpBottom.DeleteObject();
  m_bmpSavedRight.DeleteObject();
  m_bmpSavedBottom.DeleteObject();
  ::SetRectEmpty(&m_rcWnd);
  m_rgnClip.DeleteObject();
  m_dwFlags &= ~(kKeepStrips | kTint);
}

// Makes the next Paint render afresh. The saved background stays, so the new shadow is not laid
// over the old one.
void PopupShadow::DropKeptStrips() {
  m_bmpRight.DeleteObject();
  m_bmpBottom.DeleteObject();
}

// Lets the background be taken ahead of Paint. The first save wins: once there is one, later calls
// do nothing until Reset.
void PopupShadow::SaveBackgroundFrom(CDC& dcSource, const RECT& rcWnd, int nSize) {
  if (!HasSavedBackground() && nSize > 0 && !IsEmptyRc(rcWnd) && dcSource.GetSafeHdc() != NULL)
    SaveBackground(dcSource.GetSafeHdc(), rcWnd, nSize);
}

// Both strips contain the s by s corner. For a window (10, 20, 110, 80) and s=4 the right one is 4
// by 64 from (110, 20), the bottom one 104 by 4 from (10, 80). It is both or neither. Attach needs
// empty members, so callers check HasSavedBackground first.
void PopupShadow::SaveBackground(HDC hDC, const RECT& rcWnd, int s) {
  const int w = rcWnd.right - rcWnd.left, h = rcWnd.bottom - rcWnd.top;
  HBITMAP hRight = CopyArea(hDC, rcWnd.right, rcWnd.top, s, h + s);
  HBITMAP hBottom = CopyArea(hDC, rcWnd.left, rcWnd.bottom, w + s, s);
  if (hRight == NULL || hBottom == NULL) {
    if (hRight != NULL)
      ::DeleteObject(hRight);
    if (hBottom != NULL)
      ::DeleteObject(hBottom);
    return;
  }
  m_bmpSavedRight.Attach(hRight);
  m_bmpSavedBottom.Attach(hBottom);
}

bool PopupShadow::BlitKeptStrips(CDC& dc, int /*w*/, int h, int /*s*/) {
  const HDC hDC = dc.GetSafeHdc();
  // Both strips are tried even if the first fails; the shared corner holds the same pixels in
  // each.
  const bool bRight = DrawBitmap(hDC, m_rcWnd.right, m_rcWnd.top, static_cast<HBITMAP>(m_bmpRight.GetSafeHandle()));
  const bool bBottom =
      DrawBitmap(hDC, m_rcWnd.left, m_rcWnd.top + h, static_cast<HBITMAP>(m_bmpBottom.GetSafeHandle()));
  return bRight && bBottom;
}

// Reads the finished strips back from the DC, so it must run after the shadow has been drawn
// there. The old strips are dropped only once both copies exist, so a failure leaves them usable.
bool PopupShadow::KeepStrips(CDC& dc, int w, int h, int s) {
  const HDC hDC = dc.GetSafeHdc();
  HBITMAP hRight = CopyArea(hDC, m_rcWnd.right, m_rcWnd.top, s, h + s);
  HBITMAP hBottom = CopyArea(hDC, m_rcWnd.left, m_rcWnd.bottom, w + s, s);
  if (hRight == NULL || hBottom == NULL) {
    if (hRight != NULL)
      ::DeleteObject(hRight);
    if (hBottom != NULL)
      ::DeleteObject(hBottom);
    return false;
  }
  DropKeptStrips();
  m_bmpRight.Attach(hRight);
  m_bmpBottom.Attach(hBottom);
  return true;
}

bool PopupShadow::Paint(CExtPaintManager* pPM, CDC& dc, const RECT& rcWnd, const RECT& rcJoinA, const RECT& rcJoinB,
                        int nSize, int nDarkest, int nLightest, bool bKeep, bool bTint, bool bOffScreen,
                        CWnd* pWndHost, CWnd* pWndCaptured, const RECT* pRcCaptured) {
  // Nothing to draw counts as success, and the state from the last call is left alone.
  if (nSize <= 0 || IsEmptyRc(rcWnd)) return true;
  const HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL)
    return false;
  if (pWndCaptured != nullptr &&
      (pWndCaptured->GetSafeHwnd() == NULL || !::IsWindow(pWndCaptured->GetSafeHwnd()) ||
       (::GetWindowLongPtr(pWndCaptured->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) == 0)) {
    // A captured window that is gone or hidden is ignored and the plain shadow is drawn. The host
    // goes too, as it serves only to place the capture.
    pWndCaptured = nullptr;
    pWndHost = nullptr;
  }
  m_rcWnd = rcWnd;
  m_rcJoinA = rcJoinA;
  m_rcJoinB = rcJoinB;
  m_nSize = nSize;
  m_nDarkest = nDarkest;
  m_nLightest = nLightest;
  m_dwFlags = (bKeep ? DWORD{kKeepStrips} : DWORD{0}) | (bTint ? DWORD{kTint} : DWORD{0});
  const int w = rcWnd.right - rcWnd.left, h = rcWnd.bottom - rcWnd.top, s = nSize;

  // Must come before any drawing, or the shadow itself would be saved as background and darkened
  // again by the next render.
  if (!HasSavedBackground())
    SaveBackground(hDC, rcWnd, s);
  // With both joins given, drawing is limited to the L of the right and bottom strips. The region
  // is in device units and is built once, then reused until Reset.
  if (m_rgnClip.GetSafeHandle() == NULL && !IsEmptyRc(rcJoinA) && !IsEmptyRc(rcJoinB)) {
    CRgn rgnBottom;
    if (m_rgnClip.CreateRectRgn(rcWnd.right, rcWnd.top, rcWnd.right + s, rcWnd.bottom + s) &&
        rgnBottom.CreateRectRgn(rcWnd.left, rcWnd.bottom, rcWnd.right + s, rcWnd.bottom + s))
      m_rgnClip.CombineRgn(&m_rgnClip, &rgnBottom, RGN_OR);
  }
  // Without bKeep an off-screen pass would leave no result, so that case draws on the DC as usual.
  if (bOffScreen && bKeep)
    return PaintOffScreen(pPM, dc, rcJoinA, rcJoinB, nSize, nDarkest, nLightest, bTint);

  ExtDcKeeper state(hDC);  // the caller's clip comes back on every path
  if (m_rgnClip.GetSafeHandle() != NULL)
    ::ExtSelectClipRgn(hDC, static_cast<HRGN>(m_rgnClip.GetSafeHandle()), RGN_AND);
  // Kept strips do not show what a captured window looks like now, so with a capture and a saved
  // background the shadow is rendered again.
  if (HasKeptStrips() && !(pWndCaptured != nullptr && HasSavedBackground()))
    return BlitKeptStrips(dc, w, h, s);

  RECT rcCaptured{};
  if (pWndCaptured != nullptr) {
    if (pRcCaptured != nullptr && !IsEmptyRc(*pRcCaptured))
      rcCaptured = *pRcCaptured;
    else
      ::GetWindowRect(pWndCaptured->GetSafeHwnd(), &rcCaptured);
    // The image's origin on the screen is the window rectangle's, seen
    // from the host window.
    if (pWndHost != nullptr && pWndHost->GetSafeHwnd() != NULL) {
      // The difference between pt and rcWnd's corner is the host's client origin on the screen.
      // With rcWnd.left 10 and that origin at 300, pt.x is 310, and a captured window at screen x
      // 315 becomes 15. DrawCapture then puts it at 15 - 10 = 5 in the image.
      POINT pt{rcWnd.left, rcWnd.top};
      ::ClientToScreen(pWndHost->GetSafeHwnd(), &pt);
      ::OffsetRect(&rcCaptured, -(pt.x - rcWnd.left), -(pt.y - rcWnd.top));
    }
  }
  // Up to 8 bits a pixel the screen has too few colours for a smooth fade, so a stipple stands in;
  // darkness, tint and joins play no part there.
  if (ScreenBitsPerPixel() < 9)
    return RenderStipple(pPM, dc, w, h, s, pWndCaptured, rcCaptured);
  return Render32(pPM, dc, w, h, s, nDarkest, nLightest, bTint, pWndCaptured, rcCaptured, rcJoinA, rcJoinB);
}

// Renders the shadow on a throwaway copy of the DC just to fill the kept strips; the caller's DC
// is only read. A later Paint can then blit them.
bool PopupShadow::PaintOffScreen(CExtPaintManager* pPM, CDC& dc, const RECT& rcJoinA, const RECT& rcJoinB, int nSize,
                                 int nDarkest, int nLightest, bool bTint) {
  const HDC hDC = dc.GetSafeHdc();
  // The copy starts at (0, 0), so the window's coordinates hold on it unchanged. With right 110,
  // size 4 and a join 20 wide, cx is 134.
  const int cx = m_rcWnd.right + nSize + (rcJoinB.right - rcJoinB.left);
  const int cy = m_rcWnd.bottom + nSize + (rcJoinB.bottom - rcJoinB.top);
  HBITMAP hCopy = CopyArea(hDC, 0, 0, cx, cy);
  if (hCopy == NULL)
    return false;
  bool bDone = false;
  {
    CExtSelectedBitmapDC dcCopy(hDC, hCopy);
    if (dcCopy.IsValid()) {
      const RECT rcWnd = m_rcWnd;
      // Off-screen is false here, which ends the recursion after one level. Keep is true, so
      // FinishRender stores the strips in this object, where they outlive the copy. No capture is
      // passed on.
      bDone = Paint(pPM, *CDC::FromHandle(dcCopy.Get()), rcWnd, rcJoinA, rcJoinB, nSize, nDarkest, nLightest, true,
                    bTint, false, nullptr, nullptr, nullptr);
    }
  }
  ::DeleteObject(hCopy);
  return bDone;
}

// Having no window to capture is success; false means that a capture was wanted and failed, and
// the callers then give up the render.
bool PopupShadow::DrawCapture(CDC& dcImage, CWnd* pWndCaptured, const RECT& rcCaptured) const {
  if (pWndCaptured == nullptr)
    return true;
  const HBITMAP hCapture = CaptureWindowToDib(pWndCaptured->GetSafeHwnd(), WM_PRINT, kCaptureFlags);
  if (hCapture == NULL)
    return false;
  const bool bDrawn =
      DrawBitmap(dcImage.GetSafeHdc(), rcCaptured.left - m_rcWnd.left, rcCaptured.top - m_rcWnd.top, hCapture);
  ::DeleteObject(hCapture);
  return bDrawn;
}

// Excludes the window's rectangle from the clip, so that copying the whole image touches just the
// strips and not the pop-up. Paint's ExtDcKeeper undoes the clip changes.
bool PopupShadow::FinishRender(CDC& dc, CDC& dcImage, int w, int h, int s) {
  const HDC hDC = dc.GetSafeHdc();
  ::ExcludeClipRect(hDC, m_rcWnd.left, m_rcWnd.top, m_rcWnd.right, m_rcWnd.bottom);
  if (m_rgnClip.GetSafeHandle() != NULL)
    ::ExtSelectClipRgn(hDC, static_cast<HRGN>(m_rgnClip.GetSafeHandle()), RGN_AND);
  if (!::BitBlt(hDC, m_rcWnd.left, m_rcWnd.top, w + s, h + s, dcImage.GetSafeHdc(), 0, 0, SRCCOPY))
    return false;
  // The result of keeping becomes the result of the call, so false can also mean that the shadow
  // was drawn but not kept.
  if ((m_dwFlags & kKeepStrips) != 0)
    return KeepStrips(dc, w, h, s);
  return true;
}

bool PopupShadow::Render32(CExtPaintManager* pPM, CDC& dc, int w, int h, int s, int nDarkest, int nLightest,
                           bool bTint, CWnd* pWndCaptured, const RECT& rcCaptured, const RECT& rcJoinA,
                           const RECT& rcJoinB) {
  const HDC hDC = dc.GetSafeHdc();
  void* pBits = nullptr;
  const HBITMAP hImage = CreateBottomUpDib32(hDC, w + s, h + s, &pBits);
  if (hImage == NULL)
    return false;
  bool bDone = false;
  {
    CExtSelectedBitmapDC dcImage(hDC, hImage);
    // The image's (0, 0) is the window's top-left corner. The saved strips therefore go to (w, 0)
    // and (0, h) below, over whatever the DC shows there now.
    if (dcImage.IsValid() && ::BitBlt(dcImage.Get(), 0, 0, w + s, h + s, hDC, m_rcWnd.left, m_rcWnd.top, SRCCOPY)) {
      // The shadow darkens the background as it was before the pop-up showed.
      if (HasSavedBackground()) {
        DrawBitmap(dcImage.Get(), w, 0, static_cast<HBITMAP>(m_bmpSavedRight.GetSafeHandle()));
        DrawBitmap(dcImage.Get(), 0, h, static_cast<HBITMAP>(m_bmpSavedBottom.GetSafeHandle()));
      }
      CDC* pImageDC = CDC::FromHandle(dcImage.Get());
      if (DrawCapture(*pImageDC, pWndCaptured, rcCaptured)) {
        ::GdiFlush();
        popupshadow::ShadowImage image;
        // GDI batches its drawing, so the flush above must come before the pixels are touched
        // directly. The pointer is valid until hImage is deleted.
        image.pBits = static_cast<std::uint32_t*>(pBits);
        image.nWidth = w + s;
        image.nHeight = h + s;
        image.bBottomUp = true;
        popupshadow::ShadowLook look;
        look.nSize = s;
        look.nDarkest = nDarkest;
        look.nLightest = nLightest;
        look.nTint = bTint ? ShadowTint(pPM) : -1;
        const popupshadow::JoinRules rules = popupshadow::ComputeJoinRules(rcJoinA, rcJoinB, w, s, m_rcWnd.top);
        popupshadow::RenderShadow(image, w, h, look, rules);
        bDone = FinishRender(dc, *pImageDC, w, h, s);
      }
    }
  }
  ::DeleteObject(hImage);
  return bDone;
}

bool PopupShadow::RenderStipple(CExtPaintManager* pPM, CDC& dc, int w, int h, int s, CWnd* pWndCaptured,
                                const RECT& rcCaptured) {
  const HDC hDC = dc.GetSafeHdc();
  const HBITMAP hImage = ::CreateCompatibleBitmap(hDC, w + s, h + s);
  if (hImage == NULL)
    return false;
  bool bDone = false;
  {
    CExtSelectedBitmapDC dcImage(hDC, hImage);
    if (dcImage.IsValid()) {
      // Declared after dcImage, so it is destroyed first, while the DC it was given still exists.
      CExtPaletteSelection palette(pPM, dcImage.Get());
      ::BitBlt(dcImage.Get(), 0, 0, w + s, h + s, hDC, m_rcWnd.left, m_rcWnd.top, SRCCOPY);
      if (HasSavedBackground()) {
        DrawBitmap(dcImage.Get(), w, 0, static_cast<HBITMAP>(m_bmpSavedRight.GetSafeHandle()));
        DrawBitmap(dcImage.Get(), 0, h, static_cast<HBITMAP>(m_bmpSavedBottom.GetSafeHandle()));
      }
      CDC* pImageDC = CDC::FromHandle(dcImage.Get());
      if (DrawCapture(*pImageDC, pWndCaptured, rcCaptured) && StippleShadowStrips(dcImage.Get(), w, h, s))
        bDone = FinishRender(dc, *pImageDC, w, h, s);
    }
  }
  ::DeleteObject(hImage);
  return bDone;
}
