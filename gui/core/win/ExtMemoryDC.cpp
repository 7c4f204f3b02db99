#include "ExtMemoryDC.h"

#include "ExtDcKeeper.h"

namespace geometry = ExtMemoryDcGeometry;

namespace {

HDC AttribOf(const CDC* pDC) { return pDC->m_hAttribDC != NULL ? pDC->m_hAttribDC : pDC->m_hDC; }

// Mirrored (right-to-left) DCs do not agree between systems on where a
// filled rectangle lands relative to what LPtoDP says of it: measured once
// on a small mirrored DIB, this is how many device pixels to the right the
// filled pixels are.
int MirroredFillShift() {
  static const int shift = [] {
    int result = 0;
    HDC hDC = ::CreateCompatibleDC(NULL);
    BITMAPINFO bmi;
    ZeroMemory(&bmi, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 8;
    bmi.bmiHeader.biHeight = -1;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = NULL;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (hDC != NULL && hBitmap != NULL && pBits != NULL) {
      HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
      ::SetLayout(hDC, LAYOUT_RTL);
      RECT rc = {2, 0, 5, 1};
      ::SetBkColor(hDC, RGB(255, 255, 255));
      ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
      ::GdiFlush();
      ::LPtoDP(hDC, reinterpret_cast<POINT*>(&rc), 2);
      const LONG nLpLeft = rc.left < rc.right ? rc.left : rc.right;
      const DWORD* pPixels = static_cast<const DWORD*>(pBits);
      for (int x = 0; x < 8; ++x)
        if ((pPixels[x] & 0xFFFFFF) != 0) {
          result = x - nLpLeft;
          break;
        }
      ::SelectObject(hDC, hOld);
    }
    if (hBitmap != NULL)
      ::DeleteObject(hBitmap);
    if (hDC != NULL)
      ::DeleteDC(hDC);
    return result;
  }();
  return shift;
}

// The device pixels a logical rectangle covers when drawn: filled, and by
// points on its first and last rows and columns. Mirrored DCs may put the
// two one pixel apart (Wine does), so the buffer covers both.
CRect DrawnDeviceRect(HDC hDC, const CRect& rcLogical, CRect* pFillOnly = NULL) {
  CRect rcFill = rcLogical;
  ::LPtoDP(hDC, reinterpret_cast<POINT*>(&rcFill), 2);
  rcFill.NormalizeRect();
  const DWORD dwLayout = ::GetLayout(hDC);
  if (dwLayout == GDI_ERROR || (dwLayout & LAYOUT_RTL) == 0 || rcLogical.IsRectEmpty())
  {
    if (pFillOnly != NULL)
      *pFillOnly = rcFill;
    return rcFill;
  }
  rcFill.OffsetRect(MirroredFillShift(), 0);
  if (pFillOnly != NULL)
    *pFillOnly = rcFill;
  POINT pts[2] = {{rcLogical.left, rcLogical.top}, {rcLogical.right - 1, rcLogical.bottom - 1}};
  ::LPtoDP(hDC, pts, 2);
  CRect rcPoints(pts[0], pts[1]);
  rcPoints.NormalizeRect();
  rcPoints.right += 1;
  rcPoints.bottom += 1;
  CRect rcBoth;
  rcBoth.UnionRect(&rcFill, &rcPoints);
  return rcBoth;
}

// BitBlt between device pixels, whatever layout, mapping mode and origins
// the two DCs have (their states come back afterwards).
void BlitDevicePixels(HDC hDst, int xDst, int yDst, int cx, int cy, HDC hSrc, int xSrc, int ySrc) {
  ExtDcKeeper keepDst(hDst);
  ExtDcKeeper keepSrc(hSrc);
  for (HDC h : {hDst, hSrc}) {
    ::SetLayout(h, 0);
    ::SetMapMode(h, MM_TEXT);
    ::SetViewportOrgEx(h, 0, 0, NULL);
    ::SetWindowOrgEx(h, 0, 0, NULL);
  }
  ::BitBlt(hDst, xDst, yDst, cx, cy, hSrc, xSrc, ySrc, SRCCOPY);
}

}  // namespace

CExtMemoryDC::CExtMemoryDC(CDC* pTarget, const RECT* pRect, DWORD dwFlags) {
  if (pTarget != NULL)
    PrepareBuffer(pTarget, pRect, dwFlags);
}

CExtMemoryDC::~CExtMemoryDC() {
  Flush(true);
}

bool CExtMemoryDC::PrepareBuffer(CDC* pTarget, const RECT* pRect, DWORD dwFlags) {
  Flush(true);
  if (pTarget == NULL || pTarget->GetSafeHdc() == NULL)
    return false;
  m_pTarget = pTarget;
  if (pRect != NULL)
    m_rect = *pRect;
  else
    pTarget->GetClipBox(&m_rect);
  m_rect.NormalizeRect();
  m_bBuffering =
      geometry::WantsBuffer(dwFlags, pTarget->IsPrinting() != FALSE) && CreateBuffer(dwFlags);
  if (!m_bBuffering)
    BorrowTarget();
  FillInitial(dwFlags);
  return m_bBuffering;
}

bool CExtMemoryDC::CreateBuffer(DWORD dwFlags) {
  HDC hTarget = m_pTarget->m_hDC;
  HDC hMem = ::CreateCompatibleDC(hTarget);
  if (hMem == NULL)
    return false;
  DWORD dwLayout = 0;
  if ((dwFlags & geometry::kNoTargetState) == 0) {
    dwLayout = ::GetLayout(hTarget);
    if (dwLayout == GDI_ERROR)
      dwLayout = 0;
    ::SetLayout(hMem, dwLayout);
    CRect rcFillOnly;
    m_rcDevice = DrawnDeviceRect(AttribOf(m_pTarget), m_rect, &rcFillOnly);
    // Pixels that a fill of the rectangle does not reach start as the
    // target's, as they would when drawn directly.
    m_bEdgesFromTarget = rcFillOnly != m_rcDevice;
  } else {
    m_rcDevice = m_rect;
    m_bEdgesFromTarget = false;
  }
  SIZE size;
  HBITMAP hBitmap = NULL;
  HGDIOBJ hOld = NULL;
  if (geometry::BufferSize(m_rcDevice, &size)) {
    hBitmap = CreateBufferBitmap(dwFlags, size);
    if (hBitmap != NULL)
      hOld = ::SelectObject(hMem, hBitmap);
  }
  if (hOld == NULL) {
    // No buffer: the caller draws straight into the target instead.
    if (hBitmap != NULL)
      ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    m_pDibBits = NULL;
    return false;
  }
  Attach(hMem);
  m_hBitmap = hBitmap;
  m_hOldBitmap = hOld;
  AdoptTargetState(dwFlags, dwLayout);
  return true;
}

HBITMAP CExtMemoryDC::CreateBufferBitmap(DWORD dwFlags, SIZE size) {
  if ((dwFlags & geometry::kMonochrome) != 0)
    return ::CreateBitmap(size.cx, size.cy, 1, 1, NULL);
  if ((dwFlags & geometry::kDibSection) != 0) {
    BITMAPINFO bmi;
    ZeroMemory(&bmi, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = size.cx;
    bmi.bmiHeader.biHeight = size.cy;  // bottom-up
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = NULL;
    HBITMAP hBitmap = ::CreateDIBSection(m_pTarget->m_hDC, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (hBitmap != NULL && pBits == NULL) {
      ::DeleteObject(hBitmap);
      return NULL;
    }
    m_pDibBits = static_cast<RGBQUAD*>(pBits);
    return hBitmap;
  }
  return ::CreateCompatibleBitmap(m_pTarget->m_hDC, size.cx, size.cy);
}

void CExtMemoryDC::AdoptTargetState(DWORD dwFlags, DWORD dwLayout) {
  if ((dwFlags & geometry::kNoTargetState) != 0)
    return;  // the painter draws in buffer pixels
  ::SetMapMode(m_hDC, ::GetMapMode(AttribOf(m_pTarget)));
  // The target's logical coordinates: the rectangle's top-left is the
  // buffer's first pixel. A mirrored buffer counts from its right edge, so
  // its origin is moved until the rectangle's pixels start at pixel 0.
  CPoint ptOrigin = m_rect.TopLeft();
  ::SetWindowOrgEx(m_hDC, ptOrigin.x, ptOrigin.y, NULL);
  if ((dwLayout & LAYOUT_RTL) != 0) {
    const CRect rcDrawn = DrawnDeviceRect(m_hDC, m_rect);
    ptOrigin.x -= rcDrawn.left;
    ::SetWindowOrgEx(m_hDC, ptOrigin.x, ptOrigin.y, NULL);
    if (DrawnDeviceRect(m_hDC, m_rect).left != 0) {
      ptOrigin.x += 2 * rcDrawn.left;
      ::SetWindowOrgEx(m_hDC, ptOrigin.x, ptOrigin.y, NULL);
    }
  }
}

void CExtMemoryDC::BorrowTarget() {
  // The target's handles are only borrowed: they are released again before
  // CDC's destructor could delete them.
  SetOutputDC(m_pTarget->m_hDC);
  SetAttribDC(m_pTarget->m_hAttribDC);
  m_bPrinting = m_pTarget->m_bPrinting;
}

void CExtMemoryDC::FillInitial(DWORD dwFlags) {
  const bool bCopy = (dwFlags & geometry::kCopyTarget) != 0;
  if (m_bBuffering && (bCopy || m_bEdgesFromTarget))
    BlitDevicePixels(m_hDC, 0, 0, m_rcDevice.Width(), m_rcDevice.Height(), m_pTarget->m_hDC,
                     m_rcDevice.left, m_rcDevice.top);
  if (bCopy)
    return;
  if ((dwFlags & geometry::kFillBackground) != 0) {
    CRect rcFill = m_rect;
    if (m_bBuffering && (dwFlags & geometry::kNoTargetState) != 0)
      rcFill = CRect(CPoint(0, 0), m_rcDevice.Size());
    FillSolidRect(&rcFill, ::GetBkColor(AttribOf(m_pTarget)));
  }
}

void CExtMemoryDC::Flush(bool bCopyBack) {
  if (m_pTarget == NULL)
    return;
  if (m_bBuffering) {
    if (bCopyBack)
      BlitDevicePixels(m_pTarget->m_hDC, m_rcDevice.left, m_rcDevice.top, m_rcDevice.Width(),
                       m_rcDevice.Height(), m_hDC, 0, 0);
    FreeBuffer();
  } else {
    ReleaseOutputDC();
    ReleaseAttribDC();
    m_bPrinting = FALSE;
  }
  m_pTarget = NULL;
  m_rect.SetRectEmpty();
  m_rcDevice.SetRectEmpty();
  m_bBuffering = false;
  m_pDibBits = NULL;
}

void CExtMemoryDC::FreeBuffer() {
  ::SelectObject(m_hDC, m_hOldBitmap);
  m_hOldBitmap = NULL;
  ::DeleteDC(Detach());
  ::DeleteObject(m_hBitmap);
  m_hBitmap = NULL;
}
