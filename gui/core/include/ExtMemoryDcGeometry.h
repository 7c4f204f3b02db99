// The arithmetic of the off-screen drawing context, apart from GDI so that
// it runs under the sanitizers: which mode a preparation takes and how big
// its buffer is.
//
// Classes in this file: ExtMemoryDcGeometry.
#ifndef ORVO_GUI_EXTMEMORYDCGEOMETRY_H
#define ORVO_GUI_EXTMEMORYDCGEOMETRY_H

#include "atltypes.h"

namespace ExtMemoryDcGeometry {

// The preparation flags of CExtMemoryDC.
enum : DWORD {
  kBuffer = 0x01,           // buffer, unless the target is a printing DC
  kFillBackground = 0x02,   // fill the buffer with the target's background colour
  kMonochrome = 0x04,       // 1 plane, 1 bit
  kDibSection = 0x08,       // 32-bit bottom-up DIB section, bits kept
  kNoTargetState = 0x10,    // keep the memory DC's own layout, mapping mode and origin
  kCopyTarget = 0x20,       // start from the target's content instead of the fill
};

// Largest buffer made, in pixels (a 32-bit pixel each): 64 M pixels is
// 256 MB, far beyond any screen; a clip box larger than that is a mapping
// accident, not something to allocate.
constexpr long long kMaxBufferPixels = 64LL * 1024 * 1024;

// Whether a preparation with these flags buffers at all.
bool WantsBuffer(DWORD dwFlags, bool bTargetPrinting);

// The buffer size for a rectangle in device units: false, and *pSize
// empty, when the rectangle is empty or inverted or its area is too big
// (computed in 64 bits, so a clip box near the limits of int does not wrap).
bool BufferSize(const RECT& rcDevice, SIZE* pSize);

// Swaps left and right: a right-to-left DC's logical rectangle has its
// left edge on the right.
void SwapLeftRight(RECT* pRect);

}  // namespace ExtMemoryDcGeometry

#endif  // ORVO_GUI_EXTMEMORYDCGEOMETRY_H
