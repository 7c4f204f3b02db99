// CExtBitmap: the GUI library's device-independent image, one image block
// (ExtImageBlock.h) that GDI takes as it is. It loads BMP streams (files,
// resources, serialised profiles, memory buffers), converts to 32 bits with
// alpha, resamples, applies the pixel effects of disabled and tinted icons
// and builds colour-key regions. The GDI side (HBITMAP and HICON import,
// drawing, alpha blending, cached blending) is in the Windows build only.
//
// ORVO_EXT_GDI (set by the build in the Windows configurations) adds the
// GDI operations.
//
// Classes in this file: CExtBitmap (its resampling filter CExtBitmap::Filter
// is in ExtBitmapFilter.h; CExtBitmapCache, Windows only, in
// ExtBitmapCache.h).
#ifndef ORVO_GUI_EXTBITMAP_H
#define ORVO_GUI_EXTBITMAP_H

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "ExtGdiTypes.h"
#include "ExtImageBlock.h"
#include "afxarchive.h"
#include "atltypes.h"

class CExtBitmap {
 public:
  class Filter;

  // Attributes ------------------------------------------------------------
  CExtBitmap();
  CExtBitmap(const CExtBitmap& other);
  CExtBitmap& operator=(const CExtBitmap& other);
  virtual ~CExtBitmap();

#ifdef ORVO_EXT_GDI
  virtual bool AssignFromHICON(HICON hIcon);
#endif
  virtual bool AssignFromOther(const CExtBitmap& other, bool bEnableThrowException = false);
  virtual void Empty();
  virtual bool IsEmpty() const;
  virtual void Serialize(CArchive& ar);
  // Resamples with a separable two-pass filter. Colour channels of images
  // with alpha are weighted by alpha so that transparent pixels do not bleed
  // their colour into the opaque ones.
  virtual bool Scale(int nWidth, int nHeight, const Filter& filter, bool bAlphaWeighted = true);
#ifdef ORVO_EXT_GDI
  virtual bool CreateBitmapOnFreeKeyColor(HBITMAP* pBitmap, COLORREF* pClrKey, HDC hDC = NULL,
                                          std::vector<COLORREF>* pColors = NULL) const;
  virtual HICON CreateHICON(bool bReplaceSysColors = true, COLORREF clrTransparent = COLORREF(-1)) const;
#endif
  virtual void PremultiplyAlpha(bool bPremultiply);
#ifdef ORVO_EXT_GDI
  virtual int Draw(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                   int nSrcWidth, int nSrcHeight, DWORD dwRop = SRCCOPY) const;
  virtual int DrawTopDown(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                          int nSrcWidth, int nSrcHeight, DWORD dwRop = SRCCOPY) const;
  virtual bool DrawNineGrid(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                            int nDstExtraTop, int nSrcExtraTop, bool bDrawMiddlePart = true,
                            bool bSmootherAsPossible = true, DWORD dwRop = SRCCOPY) const;
  virtual bool DrawNineGridByMethod(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                                    int nMethod, bool bDrawMiddlePart = true, bool bSmootherAsPossible = true,
                                    DWORD dwRop = SRCCOPY) const;
  virtual int AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                         int nSrcWidth, int nSrcHeight, BYTE nSCA = 0xFF) const;
  virtual bool AlphaBlendNineGrid(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                                  int nMethod, bool bDrawMiddlePart = true, bool bSmootherAsPossible = true,
                                  BYTE nSCA = 0xFF) const;
#endif
  virtual void OnLoaded();
  virtual void OnContentChanged();

  CSize GetSize() const;
  WORD GetBitsPerPixel() const;
  DWORD GetAlphaMask() const;
  const BITMAPINFOHEADER* GetImageBlock() const { return m_pImageBuffer; }

  // Operations --------------------------------------------------------------
  bool ConvertTo32Bit(bool bEnableThrowException = false);
  bool GetPixel(int x, int y, RGBQUAD& pixel) const;
  COLORREF GetPixelColor(int x, int y, BYTE* pAlpha = NULL) const;
  bool SetPixel(int x, int y, const RGBQUAD& pixel, bool bSetRed = true, bool bSetGreen = true,
                bool bSetBlue = true, bool bSetAlpha = true);
  bool ExtractRect(const CExtBitmap& source, const RECT& rcSource);
  bool CreateRotatedStrip(const CExtBitmap& source, int nAngle, int nFrameCount, int nFrameWidth,
                          int nFrameHeight, bool bSourceHorizontal, bool bResultHorizontal);
  bool Scale(int nWidth, int nHeight);

  // A new block made by resampling pSource, or null. The caller owns it.
  static BITMAPINFOHEADER* ResampleBlock(const BITMAPINFOHEADER* pSource, int nWidth, int nHeight,
                                         const Filter& filter, bool bAlphaWeighted);

  // BMP streams (file header optional on reading).
  bool LoadBmpFromBuffer(const BYTE* pBuffer, UINT nSize, bool bMake32 = false, bool bEnableThrowException = false,
                         bool bNoFileHeader = false);
  bool LoadBmpFromArchive(CArchive& ar, bool bMake32, bool bEnableThrowException, bool bNoFileHeader);
  bool SaveBmpToArchive(CArchive& ar, bool bEnableThrowException, bool bUseRLE) const;
  // The stream core: a new block or null; archive and memory exceptions
  // pass on only with bEnableThrowException.
  static BITMAPINFOHEADER* LoadBmpFromArchive(CArchive& ar, bool bEnableThrowException, bool bNoFileHeader);
  static bool SaveBmpToArchive(const BITMAPINFOHEADER* pBlock, CArchive& ar, bool bEnableThrowException,
                               bool bUseRLE);
#ifdef ORVO_EXT_GDI
  // A bitmap resource (a BMP stream without file header). With no module,
  // the resource finder below says which module holds the id and type.
  bool LoadBmpResource(LPCTSTR sResourceID, LPCTSTR sResourceType = RT_BITMAP, HINSTANCE hInst = NULL,
                       bool bMake32 = false, bool bEnableThrowException = false);
  // Which module holds a resource of a type and name, and the resource
  // found there (null when none does). The resource manager, which sits
  // above the image core, hands its look-up in when its holder is built;
  // without one the program's resource handle answers.
  using ResourceFinderFn = HINSTANCE (*)(LPCTSTR sResourceType, LPCTSTR sResourceID, HRSRC* pResOut);
  static void SetResourceFinder(ResourceFinderFn pfnFinder);
  bool FromBitmap(HBITMAP hBitmap, const RECT* pRectBitmapSrc = NULL, bool bEnableThrowException = false,
                  bool bNoAdjustAlpha = false);
  HBITMAP CreateHBITMAP(HDC hDC = NULL, COLORREF clrFillBk = COLORREF(-1), void** ppBits = NULL) const;
#endif

  // Pixel effects. A rectangle is clipped to the image; null means all of it.
  bool AdjustHls(COLORREF clrTransparent, COLORREF clrTolerance, double fHueChange, double fLightnessChange,
                 double fSaturationChange, const RECT* pRect = NULL);
  bool AdjustAlpha(double fAlphaChange, const RECT* pRect = NULL);
  void MakeMonochrome(COLORREF clrMono = COLORREF(-1), const RECT* pRect = NULL);
  void SetAlphaForColorRange(COLORREF clrTransparent, COLORREF clrTolerance, BYTE nAlpha,
                             const RECT* pRect = NULL);
  void FillBlackWithAlpha(const RECT& rc, BYTE nAlpha, COLORREF clrA = COLORREF(-1),
                          COLORREF clrB = COLORREF(-1));
  // Every distinct colour with its count; also the colours in the order
  // met. Returns the depth (0 when empty).
  WORD CountColors(std::map<COLORREF, UINT>* pMap, std::vector<COLORREF>* pList = NULL) const;

  // The horizontal runs of pixels outside the colour-key range, row by row
  // from the picture's top, each as a rectangle (run start, y, run end,
  // y + 1). The key range compares the key's low byte with each pixel's
  // first byte (blue), as the regions of skinned windows always did.
  bool ScanColorKeyRuns(COLORREF clrTransparent, COLORREF clrTolerance,
                        const std::function<void(const RECT&)>& onRun) const;
#ifdef ORVO_EXT_GDI
  HRGN CreateColorKeyRegion(COLORREF clrTransparent, COLORREF clrTolerance = RGB(0, 0, 0)) const;
  HRGN CreateSkinFrameRegion(const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, BYTE nAlphaMin,
                             BYTE nAlphaMax) const;

  // Drawing wrappers.
  int DrawWhole(HDC hDC, int x, int y, int cx, int cy, DWORD dwRop = SRCCOPY) const;
  int DrawRects(HDC hDC, const RECT& rcDst, const RECT& rcSrc, DWORD dwRop = SRCCOPY) const;
  int AlphaBlendRects(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nSCA = 0xFF) const;
  int AlphaBlendToRect(HDC hDC, const RECT& rcDst, BYTE nSCA = 0xFF) const;
  int AlphaBlendWhole(HDC hDC, int x, int y, int cx, int cy, BYTE nSCA = 0xFF) const;
  bool DrawNineGridWhole(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nDstExtraTop = 0,
                         int nSrcExtraTop = 0, bool bDrawMiddlePart = true, bool bSmootherAsPossible = true,
                         DWORD dwRop = SRCCOPY) const;
  bool DrawNineGridByMethodWhole(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nMethod,
                                 bool bDrawMiddlePart = true, bool bSmootherAsPossible = true,
                                 DWORD dwRop = SRCCOPY) const;
  bool AlphaBlendNineGridWhole(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nMethod,
                               bool bDrawMiddlePart = true, bool bSmootherAsPossible = true,
                               BYTE nSCA = 0xFF) const;

  // The blend by hand that systems without msimg32's AlphaBlend take.
  int AlphaBlendByHand(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                       int nSrcWidth, int nSrcHeight, BYTE nSCA) const;
#endif

 protected:
  // Replaces the block (freeing the old one) without notifications.
  void _TakeBlock(BITMAPINFOHEADER* pBlock);
  // SetPixel without the content notice (effects notify once at the end).
  bool _StorePixel(int x, int y, const RGBQUAD& pixel, bool bSetRed, bool bSetGreen, bool bSetBlue,
                   bool bSetAlpha);
  // The rectangle clipped to the image; false when it ends up empty.
  bool _ClipRect(const RECT* pRect, RECT& rcOut) const;
#ifdef ORVO_EXT_GDI
  // A top-down 32-bit DIB section of a premultiplied copy, or null.
  HBITMAP _CreatePremultipliedSection(HDC hDC) const;
#endif

  BITMAPINFOHEADER* m_pImageBuffer;
};

#include "ExtBitmapFilter.h"

#endif  // ORVO_GUI_EXTBITMAP_H
