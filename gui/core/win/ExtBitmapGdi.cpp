// CExtBitmap and GDI objects: images from HBITMAPs, HICONs and bitmap
// resources; HBITMAPs and HICONs made from images; window regions.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ExtBitmap.h"
#include "ExtGdiPlatform.h"
#include "ExtImageList.h"
#include "afx.h"

#include <commctrl.h>

using namespace ExtImageBlock;

namespace {

// Holds the screen DC for the length of a scope, so that early returns release it too. Get returns
// null when GetDC failed.
class ScreenDcScope {
 public:
  ScreenDcScope() : m_hDC(::GetDC(NULL)) {}
  ~ScreenDcScope() {
    if (m_hDC != NULL) ::ReleaseDC(NULL, m_hDC);
  }
  // Two copies would release the same DC twice.
  ScreenDcScope(const ScreenDcScope&) = delete;
  ScreenDcScope& operator=(const ScreenDcScope&) = delete;
  HDC Get() const { return m_hDC; }

 private:
  HDC m_hDC;
};

// Rectangles gathered into RGNDATA batches of at most 2000 and joined into
// one region: far cheaper than combining one region per rectangle.
class RegionBuilder {
 public:
  static constexpr DWORD kGrowBy = 200;
  static constexpr DWORD kBatch = 2000;

  ~RegionBuilder() {
    if (m_hResult != NULL) ::DeleteObject(m_hResult);
  }

  // Once a batch has failed every later call returns false and stores nothing, so a caller may go
  // on adding and learn of the failure from Finish.
  bool Add(const RECT& rc) {
    if (m_bFailed) return false;
    m_rects.push_back(rc);
    if (m_rects.size() >= kBatch) Flush();
    return !m_bFailed;
  }

  // The joined region (an empty one when nothing was added), or null after
  // a failure; the caller owns it.
  HRGN Finish() {
    Flush();
    // Whatever was joined before the failure stays in m_hResult for the destructor to delete.
    if (m_bFailed) return NULL;
    if (m_hResult == NULL) m_hResult = ::CreateRectRgn(0, 0, 0, 0);
    HRGN h = m_hResult;
    // Clearing the member hands the region over; otherwise the destructor would delete the
    // caller's handle.
    m_hResult = NULL;
    return h;
  }

 private:
  void Flush() {
    if (m_bFailed || m_rects.empty()) return;
    const DWORD count = static_cast<DWORD>(m_rects.size());
    // Rounds up to a multiple of 200: 450 rectangles give (450 + 199) / 200 = 3 steps, so room for
    // 600.
    const DWORD capacity = (count + kGrowBy - 1) / kGrowBy * kGrowBy;
    std::vector<BYTE> buffer(sizeof(RGNDATAHEADER) + sizeof(RECT) * capacity);
    RGNDATA* pData = reinterpret_cast<RGNDATA*>(buffer.data());
    pData->rdh.dwSize = sizeof(RGNDATAHEADER);
    pData->rdh.iType = RDH_RECTANGLES;
    // nCount tells GDI how many rectangles are real; the rounded-up rest of the buffer stays zero
    // and is not counted.
    pData->rdh.nCount = count;
    pData->rdh.nRgnSize = sizeof(RECT) * capacity;
    RECT bounds = {0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
    for (const RECT& rc : m_rects) {
      bounds.left = std::min(bounds.left, rc.left);
      bounds.top = std::min(bounds.top, rc.top);
      bounds.right = std::max(bounds.right, rc.right);
      bounds.bottom = std::max(bounds.bottom, rc.bottom);
    }
    pData->rdh.rcBound = bounds;
    std::memcpy(pData->Buffer, m_rects.data(), sizeof(RECT) * count);
    m_rects.clear();
    HRGN hPart = ::ExtCreateRegion(NULL, static_cast<DWORD>(buffer.size()), pData);
    if (hPart == NULL) {
      m_bFailed = true;
      return;
    }
    // The first batch becomes the result itself; later ones are merged into it and then deleted,
    // whether or not the merge worked.
    if (m_hResult == NULL) {
      m_hResult = hPart;
      return;
    }
    if (::CombineRgn(m_hResult, m_hResult, hPart, RGN_OR) == ERROR) m_bFailed = true;
    ::DeleteObject(hPart);
  }

  std::vector<RECT> m_rects;
  HRGN m_hResult = NULL;
  bool m_bFailed = false;
};

}  // namespace

// Replaces the picture with the pixels of a GDI bitmap, or of a rectangle in it. The whole bitmap
// keeps its normalized depth, whereas a partial one is first loaded whole and turned into 32 bits,
// then cut. The caller's bitmap is only read and stays the caller's.
bool CExtBitmap::FromBitmap(HBITMAP hBitmap, const RECT* pRectBitmapSrc, bool bEnableThrowException,
                            bool bNoAdjustAlpha) {
  // The old picture goes first, so the early failures below leave the object empty.
  Empty();
  if (hBitmap == NULL) return false;
  BITMAP bm;
  if (::GetObject(hBitmap, sizeof bm, &bm) == 0) return false;
  // A rectangle that covers the bitmap exactly is treated as none, which saves the second copy and
  // the conversion to 32 bits.
  const bool bWhole = pRectBitmapSrc == NULL ||
                      (pRectBitmapSrc->left == 0 && pRectBitmapSrc->top == 0 &&
                       pRectBitmapSrc->right == bm.bmWidth && pRectBitmapSrc->bottom == bm.bmHeight);
  if (!bWhole) {
    const RECT& rc = *pRectBitmapSrc;
    // The rectangle must hold at least one pixel and lie fully inside the bitmap; it is refused,
    // not clipped.
    if (rc.left < 0 || rc.top < 0 || rc.right > bm.bmWidth || rc.bottom > bm.bmHeight || rc.left >= rc.right ||
        rc.top >= rc.bottom)
      return false;
    CExtBitmap whole;
    if (!whole.FromBitmap(hBitmap, NULL, bEnableThrowException, bNoAdjustAlpha) ||
        !whole.ConvertTo32Bit(bEnableThrowException))
      return false;
    if (!ExtractRect(whole, rc)) return false;
    return true;
  }
  const WORD depth = NormalizeDepth(static_cast<unsigned>(bm.bmBitsPixel) * bm.bmPlanes);
  // GetDIBits delivers 16-bit BI_RGB pixels as 5-5-5 whatever the source bitmap used, so the block
  // is given those masks.
  const ExtImageMasks masks =
      depth == 32 ? kMasks32Alpha : (depth == 24 ? kMasksRgb : (depth == 16 ? kMasks555 : kMasksNone));
  // Until _TakeBlock receives it the block belongs to this function, so the failure path below has
  // to free it.
  BITMAPINFOHEADER* pBlock = Alloc(bm.bmWidth, bm.bmHeight, depth, masks, bEnableThrowException);
  if (pBlock == NULL) return false;
  ScreenDcScope screen;
  const int lines = ::GetDIBits(screen.Get(), hBitmap, 0, static_cast<UINT>(bm.bmHeight), Bits(pBlock),
                                reinterpret_cast<BITMAPINFO*>(pBlock), DIB_RGB_COLORS);
  // GetDIBits may fill in the header's sizes; the block keeps its own form.
  pBlock->biSize = sizeof(BITMAPINFOHEADER);
  pBlock->biCompression = BI_RGB;
  pBlock->biSizeImage = 0;
  pBlock->biClrUsed = pBlock->biClrImportant = PaletteEntries(depth);
  if (lines == 0) {
    Free(pBlock);
    return false;
  }
  // GDI gives the fourth byte of ordinary 32-bit bitmaps no meaning, and it is often 0, which
  // would make the picture invisible when blended. Callers that know the alpha is real pass
  // bNoAdjustAlpha to keep it.
  if (depth == 32 && !bNoAdjustAlpha) {
    BYTE* p = Bits(pBlock);
    const std::size_t n = RowStride(pBlock) / 4 * static_cast<std::size_t>(bm.bmHeight);
    for (std::size_t i = 0; i < n; ++i) p[4 * i + 3] = 255;
  }
  _TakeBlock(pBlock);
  OnContentChanged();
  return true;
}

// Renders the picture into a new 32-bit section, over clrFillBk if one is given. The caller owns
// the bitmap. The pointer returned through ppBits leads into the bitmap's own memory, so it is
// valid only while the bitmap exists; on failure it is null.
HBITMAP CExtBitmap::CreateHBITMAP(HDC hDC, COLORREF clrFillBk, void** ppBits) const {
  if (ppBits != NULL) *ppBits = NULL;
  if (IsEmpty()) return NULL;
  const CSize size = GetSize();
  ScreenDcScope screen;
  HDC hRefDC = hDC != NULL ? hDC : screen.Get();
  void* pBits = NULL;
  HBITMAP hBitmap = ExtGdiPlatform::CreateSection32(hRefDC, size.cx, size.cy, &pBits);
  if (hBitmap == NULL || pBits == NULL) {
    if (hBitmap != NULL) ::DeleteObject(hBitmap);
    return NULL;
  }
  // COLORREF(-1) means no fill. The section stores blue, green, red, while a COLORREF has red in
  // its lowest byte, hence the swapped order.
  if (clrFillBk != COLORREF(-1)) {
    BYTE* p = static_cast<BYTE*>(pBits);
    for (long i = 0; i < static_cast<long>(size.cx) * size.cy; ++i, p += 4) {
      p[0] = GetBValue(clrFillBk);
      p[1] = GetGValue(clrFillBk);
      p[2] = GetRValue(clrFillBk);
      p[3] = 0;
    }
  }
  HDC hMemDC = ::CreateCompatibleDC(hRefDC);
  if (hMemDC == NULL) {
    ::DeleteObject(hBitmap);
    return NULL;
  }
  HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
  // Blending lets the fill show through: half-transparent pixels become a mixture with clrFillBk,
  // and fully transparent ones keep it.
  const int nResult = AlphaBlend(hMemDC, 0, 0, size.cx, size.cy, 0, 0, size.cx, size.cy, 255);
  ::SelectObject(hMemDC, hOld);
  ::DeleteDC(hMemDC);
  ::GdiFlush();
  // AlphaBlend may return a positive line count for a picture without alpha, so only a negative
  // value is a failure.
  if (nResult < 0) {
    ::DeleteObject(hBitmap);
    return NULL;
  }
  if (ppBits != NULL) *ppBits = pBits;
  return hBitmap;
}

// Finds a colour the picture does not use and renders the picture over it, so that the colour can
// serve as transparency key. Returns false when the picture is empty, no colour is free or the
// bitmap cannot be made; the output arguments are then left untouched.
bool CExtBitmap::CreateBitmapOnFreeKeyColor(HBITMAP* pBitmap, COLORREF* pClrKey, HDC hDC,
                                            std::vector<COLORREF>* pColors) const {
  if (IsEmpty()) return false;
  std::map<COLORREF, UINT> used;
  std::vector<COLORREF> list;
  CountColors(&used, &list);
  COLORREF clrKey = COLORREF(-1);
  // Magenta, green and light grey are tried first, in this order.
  for (COLORREF candidate : {RGB(255, 0, 255), RGB(0, 255, 0), RGB(192, 192, 192)})
    if (used.find(candidate) == used.end()) {
      clrKey = candidate;
      break;
    }
  // Then every value from 1 up is tried, beginning with RGB(1, 0, 0), until one is free; black,
  // value 0, is never chosen.
  for (COLORREF c = 1; clrKey == COLORREF(-1) && c <= 0xFFFFFF; ++c)
    if (used.find(c) == used.end()) clrKey = c;
  if (clrKey == COLORREF(-1)) return false;
  HBITMAP hBitmap = CreateHBITMAP(hDC, clrKey, NULL);
  if (hBitmap == NULL) return false;
  // A caller that wants only the key or the colours may pass null, and the bitmap is then deleted
  // here.
  if (pBitmap != NULL)
    *pBitmap = hBitmap;
  else
    ::DeleteObject(hBitmap);
  if (pClrKey != NULL) *pClrKey = clrKey;
  if (pColors != NULL) {
    pColors->clear();
    // The key comes first in the list, followed by the picture's own colours.
    pColors->push_back(clrKey);
    pColors->insert(pColors->end(), list.begin(), list.end());
  }
  return true;
}

// Renders the picture over a key colour, optionally adapts three greys to the system colours, and
// makes an icon in which pixels of the key colour are transparent. Null means failure; the caller
// destroys the icon.
HICON CExtBitmap::CreateHICON(bool bReplaceSysColors, COLORREF clrTransparent) const {
  if (IsEmpty()) return NULL;
  // Magenta is the default key. Any picture pixel that has exactly the key's colour turns
  // transparent as well.
  const COLORREF clrKey = clrTransparent == COLORREF(-1) ? RGB(255, 0, 255) : clrTransparent;
  const CSize size = GetSize();
  void* pvBits = NULL;
  HBITMAP hColor = CreateHBITMAP(NULL, clrKey, &pvBits);
  if (hColor == NULL) return NULL;
  BYTE* pBits = static_cast<BYTE*>(pvBits);
  const std::size_t n = static_cast<std::size_t>(size.cx) * size.cy;
  auto colorAt = [&](std::size_t i) { return RGB(pBits[4 * i + 2], pBits[4 * i + 1], pBits[4 * i]); };
  if (bReplaceSysColors) {
    const struct {
      COLORREF grey;
      int sysColor;
    } remap[] = {{RGB(128, 128, 128), COLOR_BTNSHADOW}, {RGB(192, 192, 192), COLOR_BTNFACE},
                 {RGB(223, 223, 223), COLOR_3DLIGHT}};
    for (std::size_t i = 0; i < n; ++i) {
      const COLORREF c = colorAt(i);
      // Key pixels are skipped because recolouring them would make them opaque.
      if (c == clrKey) continue;
      for (const auto& r : remap) {
        const COLORREF sys = ::GetSysColor(r.sysColor);
        // c was read before the inner loop, so a replaced colour is not matched again: with a
        // button face of 240, a grey of 192 becomes 240 and stays so.
        if (c != r.grey || sys == r.grey) continue;
        pBits[4 * i] = GetBValue(sys);
        pBits[4 * i + 1] = GetGValue(sys);
        pBits[4 * i + 2] = GetRValue(sys);
        break;
      }
    }
  }
  // The key's pixels are the transparent ones; they carry no alpha.
  for (std::size_t i = 0; i < n; ++i) pBits[4 * i + 3] = colorAt(i) == clrKey ? 0 : 255;
  ::GdiFlush();
  HICON hIcon = NULL;
  // Systems before Windows 2000 get a mask built by hand; later ones leave the masking to an image
  // list.
  if (ExtGdiPlatform::IsWin9x() || !ExtGdiPlatform::IsWin2000OrLater()) {
    // A monochrome mask (rows of whole 16-bit words): 1 where transparent;
    // the colour of those pixels must be black for the screen XOR.
    const int maskStride = (size.cx + 15) / 16 * 2;
    // A width of 17 needs (17 + 15) / 16 = 2 words, so 4 bytes a row.
    std::vector<BYTE> mask(static_cast<std::size_t>(maskStride) * size.cy, 0);
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * size.cx + x;
        if (colorAt(i) != clrKey) continue;
        // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with bit 0x80 >> 2 = 0x20.
        mask[static_cast<std::size_t>(y) * maskStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        pBits[4 * i] = pBits[4 * i + 1] = pBits[4 * i + 2] = 0;
      }
    HBITMAP hMask = ::CreateBitmap(size.cx, size.cy, 1, 1, mask.data());
    if (hMask != NULL) {
      // TRUE asks for an icon and not a cursor. CreateIconIndirect copies both bitmaps, so they
      // can be deleted afterwards.
      ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
      hIcon = ::CreateIconIndirect(&ii);
      ::DeleteObject(hMask);
    }
  } else {
    HIMAGELIST hList = ::ImageList_Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (hList != NULL) {
      // The list derives its mask from the key colour. The icon taken from it is independent and
      // outlives the list.
      if (::ImageList_AddMasked(hList, hColor, clrKey) >= 0) hIcon = ::ImageList_GetIcon(hList, 0, ILD_NORMAL);
      ::ImageList_Destroy(hList);
    }
  }
  ::DeleteObject(hColor);
  return hIcon;
}

CExtImageList::~CExtImageList() { DeleteImageList(); }

// Loads an icon in two attempts: first through a 32-bit image list, which keeps real alpha, and,
// if no alpha turns up, from the icon's colour bitmap and mask. A null icon just empties the
// picture and counts as success.
bool CExtBitmap::AssignFromHICON(HICON hIcon) {
  Empty();
  if (hIcon == NULL) return true;
  ICONINFO ii;
  ZeroMemory(&ii, sizeof ii);
  // GetIconInfo creates copies of the icon's bitmaps, so every path after this must reach the two
  // deletions at the end.
  if (!::GetIconInfo(hIcon, &ii)) return false;
  BITMAP bm;
  ZeroMemory(&bm, sizeof bm);
  ::GetObject(ii.hbmColor != NULL ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
  CSize size(bm.bmWidth, bm.bmHeight);
  // Icons centre their hot spot, so twice the hot spot is the icon's size;
  // kept to 8 bits that doubling wraps for hot spots of 128 and more, and
  // such icons (and icons without a hot spot) take their bitmap's size.
  const DWORD cx2 = ii.xHotspot * 2, cy2 = ii.yHotspot * 2;
  // A hot spot of 16 gives a size of 32; one of 128 would give 256, over 0xFF, and the bitmap's
  // size stands.
  if (cx2 != 0 && cy2 != 0 && cx2 <= 0xFF && cy2 <= 0xFF) size = CSize(cx2, cy2);

  bool bDone = false;
  {
    // A 32-bit image list draws the icon with its alpha, when it has one.
    CExtImageList list;
    if (list.Create(size.cx, size.cy, ILC_COLOR32, 1, 1) && list.Add(hIcon) >= 0) {
      IMAGEINFO info;
      ZeroMemory(&info, sizeof info);
      // The list's bitmap can hold more than one image, so only rcImage is taken. The last
      // argument keeps the stored alpha, which the loop below examines.
      if (list.GetImageInfo(0, &info) && FromBitmap(info.hbmImage, &info.rcImage, false, true) &&
          ConvertTo32Bit(false)) {
        const BYTE* p = Bits(m_pImageBuffer);
        const std::size_t n = RowStride(m_pImageBuffer) / 4 * static_cast<std::size_t>(size.cy);
        // One pixel with alpha is enough. If all are 0 the icon has none, and the picture is
        // emptied for the second attempt.
        for (std::size_t i = 0; i < n && !bDone; ++i) bDone = p[4 * i + 3] != 0;
        if (!bDone) Empty();
      }
    }
  }
  if (!bDone) {
    bool bOk = false;
    if (ii.hbmColor != NULL) {
      // Here alpha is set to 255 throughout for a 32-bit colour bitmap; the mask then decides
      // which pixels remain opaque.
      bOk = FromBitmap(ii.hbmColor, NULL, false, false) && ConvertTo32Bit(false);
      if (bOk && ii.hbmMask != NULL) {
        CExtBitmap mask;
        const CSize colorSize = GetSize();
        const RECT rcMask = {0, 0, colorSize.cx, colorSize.cy};
        if (mask.FromBitmap(ii.hbmMask, &rcMask, false, false) && mask.ConvertTo32Bit(false)) {
          for (int y = 0; y < colorSize.cy; ++y)
            for (int x = 0; x < colorSize.cx; ++x) {
              RGBQUAD q;
              GetPixel(x, y, q);
              // In an icon mask black marks the opaque pixels and white the transparent ones.
              q.rgbReserved = mask.GetPixelColor(x, y) == RGB(0, 0, 0) ? 255 : 0;
              _StorePixel(x, y, q, true, true, true, true);
            }
        } else {
          bOk = false;
        }
      }
    } else if (ii.hbmMask != NULL) {
      // An icon without a colour bitmap is shown by its mask bitmap. Limiting the height matters
      // because FromBitmap refuses a rectangle that reaches past the bitmap.
      const RECT rc = {0, 0, size.cx, std::min<LONG>(size.cy, bm.bmHeight)};
      bOk = FromBitmap(ii.hbmMask, &rc, false, false) && ConvertTo32Bit(false);
    }
    if (!bOk) Empty();
  }
  if (ii.hbmColor != NULL) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask != NULL) ::DeleteObject(ii.hbmMask);
  OnContentChanged();
  return !IsEmpty();
}

namespace {

// One finder serves all bitmaps. While it is null, LoadBmpResource uses MFC's resource handle.
CExtBitmap::ResourceFinderFn g_pfnResourceFinder = nullptr;

}  // namespace

void CExtBitmap::SetResourceFinder(ResourceFinderFn pfnFinder) { g_pfnResourceFinder = pfnFinder; }

// Loads a bitmap resource from hInst, or, when that is null, from the module the finder or MFC
// names. A module passed by the caller bypasses the finder.
bool CExtBitmap::LoadBmpResource(LPCTSTR sResourceID, LPCTSTR sResourceType, HINSTANCE hInst, bool bMake32,
                                 bool bEnableThrowException) {
  Empty();
  HRSRC hRes = NULL;
  if (hInst == NULL) {
    const ResourceFinderFn pfnFinder = g_pfnResourceFinder;
    if (pfnFinder != nullptr) {
      // The resource found is the one to load: with the custom-language
      // switch on it is the one of the manager's language.
      hInst = pfnFinder(sResourceType, sResourceID, &hRes);
      if (hInst == NULL) return false;
    } else {
      hInst = AfxGetResourceHandle();
    }
  }
  // Reached with hRes still null when there was no finder, or when it named a module without a
  // resource.
  if (hRes == NULL) hRes = ::FindResourceA(hInst, sResourceID, sResourceType);
  if (hRes == NULL) return false;
  HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
  if (hGlobal == NULL) return false;
  // The locked data is part of the loaded module, so there is nothing to release after reading it.
  const BYTE* pData = static_cast<const BYTE*>(::LockResource(hGlobal));
  const DWORD nSize = ::SizeofResource(hInst, hRes);
  if (pData == NULL || nSize == 0) return false;
  return LoadBmpFromBuffer(pData, nSize, bMake32, bEnableThrowException, true);
}

// Collects the rectangles that ScanColorKeyRuns reports for the key colour and tolerance into one
// region, which the caller owns. Null means an empty picture or a failure.
HRGN CExtBitmap::CreateColorKeyRegion(COLORREF clrTransparent, COLORREF clrTolerance) const {
  if (IsEmpty()) return NULL;
  RegionBuilder builder;
  bool bOk = true;
  // Add stands before bOk so that it runs for each rectangle, and one failure keeps bOk false to
  // the end.
  ScanColorKeyRuns(clrTransparent, clrTolerance, [&](const RECT& rc) { bOk = builder.Add(rc) && bOk; });
  HRGN hRgn = builder.Finish();
  return bOk ? hRgn : (hRgn != NULL ? (::DeleteObject(hRgn), HRGN(NULL)) : HRGN(NULL));
}

// Builds the outline of a skinned window: rcDst minus those corner pixels whose alpha lies between
// the two limits. Corners are mapped pixel for pixel, without stretching. Null is also the result
// when no corner pixel qualifies, so it does not by itself mean a failure. The caller owns the
// region.
HRGN CExtBitmap::CreateSkinFrameRegion(const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, BYTE nAlphaMin,
                                       BYTE nAlphaMax) const {
  if (IsEmpty()) return NULL;
  struct Corner {
    LONG srcX, srcY, dstX, dstY, cx, cy;
  };
  // Right and bottom corners are measured back from the far edge: with a source right of 100 and a
  // right padding of 8, the corner starts at x = 92.
  const Corner corners[4] = {
      {rcSrc.left, rcSrc.top, rcDst.left, rcDst.top, rcPadding.left, rcPadding.top},
      {rcSrc.right - rcPadding.right, rcSrc.top, rcDst.right - rcPadding.right, rcDst.top, rcPadding.right,
       rcPadding.top},
      {rcSrc.left, rcSrc.bottom - rcPadding.bottom, rcDst.left, rcDst.bottom - rcPadding.bottom, rcPadding.left,
       rcPadding.bottom},
      {rcSrc.right - rcPadding.right, rcSrc.bottom - rcPadding.bottom, rcDst.right - rcPadding.right,
       rcDst.bottom - rcPadding.bottom, rcPadding.right, rcPadding.bottom},
  };
  HRGN hResult = NULL;
  for (const Corner& c : corners) {
    RegionBuilder builder;
    bool bAny = false;
    for (LONG y = 0; y < c.cy; ++y)
      for (LONG x = 0; x < c.cx; ++x) {
        RGBQUAD q;
        if (!GetPixel(c.srcX + x, c.srcY + y, q)) continue;
        // Both limits are inclusive, so 0 and 0 select just the fully transparent pixels.
        if (q.rgbReserved < nAlphaMin || q.rgbReserved > nAlphaMax) continue;
        const RECT rc = {c.dstX + x, c.dstY + y, c.dstX + x + 1, c.dstY + y + 1};
        builder.Add(rc);
        bAny = true;
      }
    if (!bAny) continue;
    HRGN hCorner = builder.Finish();
    if (hCorner == NULL) continue;
    // The full rectangle is created with the first corner that has something to cut; later corners
    // are taken out of the same region.
    if (hResult == NULL) hResult = ::CreateRectRgnIndirect(&rcDst);
    if (hResult != NULL) ::CombineRgn(hResult, hResult, hCorner, RGN_DIFF);
    ::DeleteObject(hCorner);
  }
  return hResult;
}
