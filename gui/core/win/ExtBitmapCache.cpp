/*
 * Spares repeated alpha blends the cost of premultiplying the picture by keeping the premultiplied
 * section between calls. AlphaBlend builds it on first need and reuses it; emptying, assigning or
 * changing the content deletes it, so the next blend starts from the current pixels.
 */
#include "ExtBitmapCache.h"

#include "ExtGdiPlatform.h"

CExtBitmapCache::CExtBitmapCache() : m_hBitmapCache(NULL) {}

// Copies the picture but not the cached handle, as each object deletes its own section.
CExtBitmapCache::CExtBitmapCache(const CExtBitmapCache& other) : CExtBitmap(), m_hBitmapCache(NULL) {
  AssignFromOther(other, false);
}

CExtBitmapCache& CExtBitmapCache::operator=(const CExtBitmapCache& other) {
  if (this != &other) AssignFromOther(other, false);
  return *this;
}

CExtBitmapCache::~CExtBitmapCache() {
  _ReleaseCache();
  CExtBitmap::Empty();
}

void CExtBitmapCache::_ReleaseCache() const {
  if (m_hBitmapCache == NULL) return;
  ::DeleteObject(m_hBitmapCache);
  m_hBitmapCache = NULL;
}

bool CExtBitmapCache::AssignFromOther(const CExtBitmap& other, bool bEnableThrowException) {
  // Without this test Empty would destroy the source before it is copied.
  if (this == &other) return !IsEmpty();
  Empty();
  return CExtBitmap::AssignFromOther(other, bEnableThrowException);
}

void CExtBitmapCache::Empty() {
  _ReleaseCache();
  CExtBitmap::Empty();
}

void CExtBitmapCache::OnContentChanged() {
  _ReleaseCache();
  CExtBitmap::OnContentChanged();
}

int CExtBitmapCache::AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                                int nSrcWidth, int nSrcHeight, BYTE nSCA) const {
  if (IsEmpty() || hDC == NULL) return -1;
  ExtGdiPlatform::AlphaBlendProc pAlphaBlend = ExtGdiPlatform::GetAlphaBlend();
  // Only a 32-bit picture with an alpha mask is cached; otherwise the base class draws.
  if (m_hBitmapCache == NULL && pAlphaBlend != NULL && GetBitsPerPixel() == 32 && GetAlphaMask() != 0)
    m_hBitmapCache = _CreatePremultipliedSection(hDC);
  if (pAlphaBlend == NULL || m_hBitmapCache == NULL)
    return CExtBitmap::AlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight,
                                  nSCA);
  HDC hMemDC = ::CreateCompatibleDC(hDC);
  if (hMemDC == NULL) return -1;
  HGDIOBJ hOld = ::SelectObject(hMemDC, m_hBitmapCache);
  // AC_SRC_ALPHA expects colours already multiplied by alpha, as the cached section holds them.
  BLENDFUNCTION bf = {AC_SRC_OVER, 0, nSCA, AC_SRC_ALPHA};
  const BOOL bOk =
      pAlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, hMemDC, nSrcX, nSrcY, nSrcWidth, nSrcHeight, bf);
  ::SelectObject(hMemDC, hOld);
  ::DeleteDC(hMemDC);
  return bOk ? 0 : -1;
}
