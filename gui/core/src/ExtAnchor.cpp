/*
 * Records where a child's edges sit in a parent of one size and works out where they belong at
 * another. ExtAnchorMake splits each edge into a percentage of the parent's size and a fixed pixel
 * offset, and ExtAnchorPlace adds the two up again for the new size.
 */
#include "ExtAnchor.h"

#include <algorithm>
#include <cstdint>

const SIZE ExtAnchorPresets::kTopLeft = {0, 0};
const SIZE ExtAnchorPresets::kTopRight = {100, 0};
const SIZE ExtAnchorPresets::kBottomLeft = {0, 100};
const SIZE ExtAnchorPresets::kBottomRight = {100, 100};
const SIZE ExtAnchorPresets::kBottomRight2 = {100, 100};

namespace {

int ClampPercent(LONG n) { return static_cast<int>(std::min<LONG>(std::max<LONG>(n, 0), 100)); }

// Truncating a * percent / 100 in 32 bits, as anchoring computes it.
int Share(int n, int nPercent) { return static_cast<int>(static_cast<std::int64_t>(n) * nPercent / 100); }

}  // namespace

bool ExtAnchorMake(const RECT& rcChild, int cx, int cy, SIZE sizeTopLeft, SIZE sizeBottomRight, RDI_t& rdi) {
  if (sizeTopLeft.cx == -1 && sizeTopLeft.cy == -1) return false;
  // Without a second anchor both corners follow the first, so the child moves but keeps its size.
  if (sizeBottomRight.cx == -1 && sizeBottomRight.cy == -1) sizeBottomRight = sizeTopLeft;
  rdi.nLeftPercent = ClampPercent(sizeTopLeft.cx);
  rdi.nTopPercent = ClampPercent(sizeTopLeft.cy);
  rdi.nRightPercent = ClampPercent(sizeBottomRight.cx);
  rdi.nBottomPercent = ClampPercent(sizeBottomRight.cy);
  rdi.nLeftOffset = rcChild.left - Share(cx, rdi.nLeftPercent);
  rdi.nTopOffset = rcChild.top - Share(cy, rdi.nTopPercent);
  rdi.nRightOffset = rcChild.right - Share(cx, rdi.nRightPercent);
  rdi.nBottomOffset = rcChild.bottom - Share(cy, rdi.nBottomPercent);
  return true;
}

RECT ExtAnchorPlace(const RDI_t& rdi, int cx, int cy) {
  RECT rc;
  rc.left = ExtMulDiv(cx, rdi.nLeftPercent, 100) + rdi.nLeftOffset;
  rc.top = ExtMulDiv(cy, rdi.nTopPercent, 100) + rdi.nTopOffset;
  // A right edge at 190 in a width of 200, anchored at 100 percent, has offset -10 and lands on
  // 290 when the width is 300. In a parent too small for the child, right stops at left instead of
  // crossing it.
  rc.right = std::max<LONG>(ExtMulDiv(cx, rdi.nRightPercent, 100) + rdi.nRightOffset, rc.left);
  rc.bottom = std::max<LONG>(ExtMulDiv(cy, rdi.nBottomPercent, 100) + rdi.nBottomOffset, rc.top);
  return rc;
}
