// CExtBitmapCache: an image that keeps a premultiplied 32-bit DIB section
// for repeated alpha blending (skins and dock markers blend the same image
// on every paint), dropped whenever the pixels change.
#ifndef ORVO_GUI_EXTBITMAPCACHE_H
#define ORVO_GUI_EXTBITMAPCACHE_H

#ifndef ORVO_EXT_GDI
#error "CExtBitmapCache is part of the GDI side of the image library"
#endif

#include "ExtBitmap.h"

class CExtBitmapCache : public CExtBitmap {
 public:
  CExtBitmapCache();
  CExtBitmapCache(const CExtBitmapCache& other);
  CExtBitmapCache& operator=(const CExtBitmapCache& other);
  ~CExtBitmapCache() override;

  bool AssignFromOther(const CExtBitmap& other, bool bEnableThrowException = false) override;
  void Empty() override;
  int AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                 int nSrcWidth, int nSrcHeight, BYTE nSCA = 0xFF) const override;
  void OnContentChanged() override;

  bool HasCachedBitmap() const { return m_hBitmapCache != NULL; }

 protected:
  void _ReleaseCache() const;

  // Built at the first blend that can use it; mutable because blending is a
  // const operation of the image.
  mutable HBITMAP m_hBitmapCache;
};

#endif  // ORVO_GUI_EXTBITMAPCACHE_H
