/*
 * Mixes two colours by level for painting: as one solid colour computed per channel, or as a small
 * repeating pixel pattern described by a spec and evaluated pixel by pixel. It also computes the
 * entries of a colour-cube palette.
 */
#include "ExtPmBlend.h"

#include <cstdint>

#include "ExtMulDiv.h"

namespace ExtPmBlend {

namespace {

// Level 1 or less goes halfway; above that a light pair moves 3/5, then 4/5 towards the target, a
// shadow pair 2/5, then 1/5. From 100 to 200, light level 2 gives 160.
int BlendChannel(int base, int target, int nLevel, bool bLightPair) {
  const int diff = target - base;
  if (nLevel <= 1) return base + diff / 2;
  static const int kLight[] = {3, 4};
  static const int kShadow[] = {2, 1};
  const int fifths = (bLightPair ? kLight : kShadow)[nLevel >= 3 ? 1 : 0];
  return base + ExtMulDiv(diff, fifths, 5);
}

}  // namespace

COLORREF BlendLevel(COLORREF clrBase, COLORREF clrTarget, int nLevel, bool bLightPair) {
  return RGB(BlendChannel(GetRValue(clrBase), GetRValue(clrTarget), nLevel, bLightPair),
             BlendChannel(GetGValue(clrBase), GetGValue(clrTarget), nLevel, bLightPair),
             BlendChannel(GetBValue(clrBase), GetBValue(clrTarget), nLevel, bLightPair));
}

COLORREF PatternPixel(int x, int y, COLORREF clr0, COLORREF clr1, int xMask, int yMask, int xMask2, int yMask2,
                      COLORREF clrMasked) {
  if (clrMasked == COLORREF(-1)) clrMasked = clr0;
  // The second masks win over the checkerboard; zero masks switch them off.
  if ((x & xMask2) || (y & yMask2)) return clrMasked;
  if (y & yMask) return (x & xMask) ? clr0 : clr1;
  return (x & xMask) ? clr1 : clr0;
}

PatternSpec PatternForBrush(COLORREF clrBase, COLORREF clrTarget, COLORREF clrDark, int nLevel, bool bLightPair) {
  if (nLevel <= 1) return {clrBase, clrTarget, 1, 1, 0, 0, COLORREF(-1)};
  const COLORREF clrMasked = bLightPair ? clrTarget : clrBase;
  if (nLevel == 2) return {clrBase, clrTarget, 1, 1, 1, 1, clrMasked};
  if (bLightPair) return {clrBase, clrTarget, 1, 1, 2, 2, clrMasked};
  // Level 3 of a shadow pair: dark shadow and shadow in a checkerboard.
  return {clrDark, clrBase, 1, 1, 0, 0, COLORREF(-1)};
}

// Blue varies fastest, over 7 red, 6 green and 6 blue steps, so i must stay within 0-251; 251
// gives white.
void PaletteEntry(int i, BYTE& red, BYTE& green, BYTE& blue) {
  const int b = i % 6, g = (i / 6) % 6, r = i / 36;
  red = static_cast<BYTE>(r * 255 / 6);
  green = static_cast<BYTE>(g * 255 / 5);
  blue = static_cast<BYTE>(b * 255 / 5);
}

}  // namespace ExtPmBlend
