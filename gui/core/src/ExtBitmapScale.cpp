// CExtBitmap::Scale: separable two-pass resampling over the image block.
#include <cstring>
#include <vector>

#include "ExtBitmap.h"

using namespace ExtImageBlock;

namespace {

// Accumulator plus 0.5, truncated toward zero, kept to a byte.
inline BYTE ToChannel(double acc) {
  const double v = acc + 0.5;
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<BYTE>(v);
}

struct PassFormat {
  int channels;     // 3 or 4 bytes per pixel
  bool alphaWeighted;
};

// One output pixel from plain sums (every channel x weight) and alpha-weighted
// colour sums (channel x weight x alpha / 255). The weighted colour is
// divided back by the resulting alpha, so a pass leaves colours as they were
// instead of darkening them by alpha once per pass; where the weights leave
// no alpha at all the plain sums stand.
inline void StorePixel(BYTE* out, const double* plain, const double* weighted, const PassFormat& fmt) {
  if (fmt.alphaWeighted && plain[3] > 1e-9) {
    for (int c = 0; c < 3; ++c) out[c] = ToChannel(weighted[c] * 255.0 / plain[3]);
    out[3] = ToChannel(plain[3]);
    return;
  }
  for (int c = 0; c < fmt.channels; ++c) out[c] = ToChannel(plain[c]);
}

void HorizontalPass(const BITMAPINFOHEADER* pSrc, BITMAPINFOHEADER* pDst, const CExtBitmap::Filter& filter,
                    const PassFormat& fmt) {
  const unsigned srcW = static_cast<unsigned>(pSrc->biWidth);
  const unsigned dstW = static_cast<unsigned>(pDst->biWidth);
  const LONG h = pSrc->biHeight;
  if (srcW == dstW) {
    std::memcpy(Bits(pDst), Bits(pSrc), RowStride(pSrc) * static_cast<std::size_t>(h));
    return;
  }
  const ExtWeightsTable table(filter, srcW, dstW);
  const int ch = fmt.channels;
  for (LONG y = 0; y < h; ++y) {
    const BYTE* in = RowFromTop(pSrc, y);
    BYTE* out = RowFromTop(pDst, y);
    for (unsigned u = 0; u < dstW; ++u) {
      const ExtWeightsTable::Entry& e = table[u];
      double plain[4] = {0, 0, 0, 0};
      double weighted[3] = {0, 0, 0};
      for (int i = e.left; i <= e.right; ++i) {
        const double w = e.weights[static_cast<std::size_t>(i - e.left)];
        const BYTE* px = in + static_cast<std::size_t>(i) * ch;
        for (int c = 0; c < ch; ++c) plain[c] += px[c] * w;
        if (fmt.alphaWeighted) {
          const double aw = w * px[3] / 255.0;
          for (int c = 0; c < 3; ++c) weighted[c] += px[c] * aw;
        }
      }
      StorePixel(out + static_cast<std::size_t>(u) * ch, plain, weighted, fmt);
    }
  }
}

// Works row by row (all columns at once) so that the source is read along
// its rows rather than down its columns.
void VerticalPass(const BITMAPINFOHEADER* pSrc, BITMAPINFOHEADER* pDst, const CExtBitmap::Filter& filter,
                  const PassFormat& fmt) {
  const unsigned srcH = static_cast<unsigned>(pSrc->biHeight);
  const unsigned dstH = static_cast<unsigned>(pDst->biHeight);
  const LONG w = pSrc->biWidth;
  if (srcH == dstH) {
    std::memcpy(Bits(pDst), Bits(pSrc), RowStride(pSrc) * static_cast<std::size_t>(srcH));
    return;
  }
  const ExtWeightsTable table(filter, srcH, dstH);
  const int ch = fmt.channels;
  std::vector<double> plain(static_cast<std::size_t>(w) * 4);
  std::vector<double> weighted(static_cast<std::size_t>(w) * 3);
  for (unsigned v = 0; v < dstH; ++v) {
    const ExtWeightsTable::Entry& e = table[v];
    std::fill(plain.begin(), plain.end(), 0.0);
    std::fill(weighted.begin(), weighted.end(), 0.0);
    for (int i = e.left; i <= e.right; ++i) {
      const double wt = e.weights[static_cast<std::size_t>(i - e.left)];
      if (wt == 0.0) continue;
      const BYTE* in = RowFromTop(pSrc, i);
      for (LONG x = 0; x < w; ++x) {
        const BYTE* px = in + static_cast<std::size_t>(x) * ch;
        double* p = &plain[static_cast<std::size_t>(x) * 4];
        for (int c = 0; c < ch; ++c) p[c] += px[c] * wt;
        if (fmt.alphaWeighted) {
          const double aw = wt * px[3] / 255.0;
          double* q = &weighted[static_cast<std::size_t>(x) * 3];
          for (int c = 0; c < 3; ++c) q[c] += px[c] * aw;
        }
      }
    }
    BYTE* out = RowFromTop(pDst, static_cast<LONG>(v));
    for (LONG x = 0; x < w; ++x)
      StorePixel(out + static_cast<std::size_t>(x) * ch, &plain[static_cast<std::size_t>(x) * 4],
                 &weighted[static_cast<std::size_t>(x) * 3], fmt);
  }
}

}  // namespace

BITMAPINFOHEADER* CExtBitmap::ResampleBlock(const BITMAPINFOHEADER* pSource, int nWidth, int nHeight,
                                            const Filter& filter, bool bAlphaWeighted) {
  if (pSource == nullptr || nWidth < 1 || nHeight < 1) return nullptr;
  if (pSource->biBitCount < 16) return nullptr;
  // Packed 5-5-5 and 5-6-5 words cannot be filtered as numbers (the channels
  // would bleed into each other): work on a 32-bit copy instead.
  CExtBitmap converted;
  if (pSource->biBitCount == 16) {
    BITMAPINFOHEADER* pCopy = Clone(pSource, false);
    if (pCopy == nullptr) return nullptr;
    converted._TakeBlock(pCopy);
    if (!converted.ConvertTo32Bit(false)) return nullptr;
    pSource = converted.m_pImageBuffer;
  }
  const LONG srcW = pSource->biWidth;
  const LONG srcH = pSource->biHeight;
  const ExtImageMasks masks = GetMasks(pSource);
  PassFormat fmt;
  fmt.channels = pSource->biBitCount / 8;
  fmt.alphaWeighted = bAlphaWeighted && pSource->biBitCount == 32 && masks.alpha != 0;

  BITMAPINFOHEADER* pDst = Alloc(nWidth, nHeight, pSource->biBitCount, masks, false);
  if (pDst == nullptr) return nullptr;
  pDst->biXPelsPerMeter = pSource->biXPelsPerMeter;
  pDst->biYPelsPerMeter = pSource->biYPelsPerMeter;
  const bool bVerticalFirst = static_cast<unsigned long long>(srcH) * static_cast<unsigned long long>(nWidth) >
                              static_cast<unsigned long long>(srcW) * static_cast<unsigned long long>(nHeight);
  BITMAPINFOHEADER* pMid = bVerticalFirst ? Alloc(srcW, nHeight, pSource->biBitCount, masks, false)
                                          : Alloc(nWidth, srcH, pSource->biBitCount, masks, false);
  if (pMid == nullptr) {
    Free(pDst);
    return nullptr;
  }
  if (bVerticalFirst) {
    VerticalPass(pSource, pMid, filter, fmt);
    HorizontalPass(pMid, pDst, filter, fmt);
  } else {
    HorizontalPass(pSource, pMid, filter, fmt);
    VerticalPass(pMid, pDst, filter, fmt);
  }
  Free(pMid);
  return pDst;
}

bool CExtBitmap::Scale(int nWidth, int nHeight, const Filter& filter, bool bAlphaWeighted) {
  if (IsEmpty() || nWidth < 1 || nHeight < 1 || m_pImageBuffer->biBitCount < 16) return false;
  if (m_pImageBuffer->biWidth == nWidth && m_pImageBuffer->biHeight == nHeight) return true;
  BITMAPINFOHEADER* pNew = ResampleBlock(m_pImageBuffer, nWidth, nHeight, filter, bAlphaWeighted);
  if (pNew == nullptr) return false;
  _TakeBlock(pNew);
  OnContentChanged();
  return true;
}

bool CExtBitmap::Scale(int nWidth, int nHeight) { return Scale(nWidth, nHeight, Filter(Filter::box)); }
