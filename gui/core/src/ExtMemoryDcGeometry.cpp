/*
 * Stateless helpers that decide whether to draw through a buffer, size it and swap a rectangle's
 * horizontal edges.
 */
#include "ExtMemoryDcGeometry.h"

namespace ExtMemoryDcGeometry {

bool WantsBuffer(DWORD dwFlags, bool bTargetPrinting) {
  return (dwFlags & kBuffer) != 0 && !bTargetPrinting;
}

bool BufferSize(const RECT& rcDevice, SIZE* pSize) {
  pSize->cx = pSize->cy = 0;
  // Widened first, as the difference of two LONG values can overflow 32 bits.
  const long long cx = static_cast<long long>(rcDevice.right) - rcDevice.left;
  const long long cy = static_cast<long long>(rcDevice.bottom) - rcDevice.top;
  if (cx <= 0 || cy <= 0)
    return false;
  // Testing each side first keeps the product from overflowing 64 bits. On failure the size stays
  // 0 by 0.
  if (cx > kMaxBufferPixels || cy > kMaxBufferPixels || cx * cy > kMaxBufferPixels)
    return false;
  pSize->cx = static_cast<LONG>(cx);
  pSize->cy = static_cast<LONG>(cy);
  return true;
}

void SwapLeftRight(RECT* pRect) {
  const LONG nLeft = pRect->left;
  pRect->left = pRect->right;
  pRect->right = nLeft;
}

}  // namespace ExtMemoryDcGeometry
