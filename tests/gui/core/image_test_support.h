// Images for the tests: a CExtBitmap that can be given a fresh block and
// whose pixels can be written directly.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "ExtBitmap.h"

namespace orvo::test {

class TestBitmap : public CExtBitmap {
 public:
  TestBitmap() = default;
  TestBitmap(LONG w, LONG h, unsigned bpp, const ExtImageMasks& masks) { Make(w, h, bpp, masks); }
  void Make(LONG w, LONG h, unsigned bpp, const ExtImageMasks& masks) {
    _TakeBlock(ExtImageBlock::Alloc(w, h, bpp, masks, false));
  }
  BITMAPINFOHEADER* Block() { return m_pImageBuffer; }
  BYTE* Row(LONG y) { return ExtImageBlock::RowFromTop(m_pImageBuffer, y); }
  // 32-bit pixel (x, y from the top) as blue, green, red, alpha.
  void Put32(LONG x, LONG y, BYTE b, BYTE g, BYTE r, BYTE a) {
    BYTE* p = Row(y) + 4 * x;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = a;
  }
  int changes = 0;
  void OnContentChanged() override { ++changes; }
};

}  // namespace orvo::test
