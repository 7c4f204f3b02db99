/*
 * Computes the geometry and colours of gradients without painting them. Bands cuts a rectangle
 * into strips and asks BandColor for each shade, while the two other functions divide a rectangle
 * into a first and second part or a gradient and a solid part.
 */
#include "ExtPmGradient.h"

#include <algorithm>

#include "ExtMulDiv.h"
#include "ExtPmBlend.h"

namespace ExtPmGradient {

COLORREF BandColor(COLORREF clrA, COLORREF clrB, int i, int nSteps) {
  // nSteps must not be zero. From 0 to 255 in 4 steps, i = 3 gives 255 * 3 / 4 = 191, so the last
  // band stops short of clrB.
  auto ch = [&](int a, int b) { return (a * (nSteps - i) + b * i) / nSteps; };
  return RGB(ch(GetRValue(clrA), GetRValue(clrB)), ch(GetGValue(clrA), GetGValue(clrB)),
             ch(GetBValue(clrA), GetBValue(clrB)));
}

void Bands(const RECT& rc, COLORREF clrA, COLORREF clrB, bool bVertical, int nSteps, int nBitsPerPixel,
           std::vector<Band>& out) {
  out.clear();
  const int nExtent = bVertical ? rc.bottom - rc.top : rc.right - rc.left;
  const int nOther = bVertical ? rc.right - rc.left : rc.bottom - rc.top;
  if (nExtent <= 0 || nOther <= 0 || nSteps <= 0) return;
  nSteps = std::min(nSteps, nExtent);
  // On a palette display, bands that would be too thin are replaced by fewer, wider ones. An
  // extent below the minimum gives 0 steps and thus no bands.
  if (nBitsPerPixel < 9 && nExtent / nSteps < kMinBandOnPalette) nSteps = nExtent / kMinBandOnPalette;
  if (nSteps <= 0) return;
  out.reserve(static_cast<size_t>(nSteps));
  for (int i = 0; i < nSteps; ++i) {
    // Band i spans [MulDiv(i), MulDiv(i + 1)) of the extent from the A side,
    // so the last band ends exactly at the far edge.
    const int nFrom = ExtMulDiv(i, nExtent, nSteps);
    const int nTo = ExtMulDiv(i + 1, nExtent, nSteps);
    if (nTo <= nFrom) continue;
    Band band;
    band.clr = BandColor(clrA, clrB, i, nSteps);
    // A vertical gradient starts with clrA at the bottom: with a height of 8 and 4 steps, band 0
    // covers rows 6 to 8. A horizontal one starts at the left.
    if (bVertical)
      band.rc = {rc.left, rc.bottom - nTo, rc.right, rc.bottom - nFrom};
    else
      band.rc = {rc.left + nFrom, rc.top, rc.left + nTo, rc.bottom};
    out.push_back(band);
  }
}

void SplitThreeColor(const RECT& rc, bool bVertical, int nSplitNum, int nSplitDen, RECT& rcFirst, RECT& rcSecond) {
  rcFirst = rcSecond = rc;
  const int nExtent = bVertical ? rc.bottom - rc.top : rc.right - rc.left;
  // A zero denominator puts the split at 0, so the first part is empty and the second is the whole
  // rectangle.
  const int nSplit = (nSplitDen != 0) ? ExtMulDiv(nExtent, nSplitNum, nSplitDen) : 0;
  if (bVertical) {
    rcFirst.bottom = rcSecond.top = rc.top + nSplit;
  } else {
    rcFirst.right = rcSecond.left = rc.left + nSplit;
  }
}

void DockerParts(const RECT& rc, bool bRightToLeft, RECT& rcGradient, RECT& rcSolid) {
  rcGradient = rcSolid = rc;
  const int nWidth = rc.right - rc.left;
  if (nWidth <= kDockerGradientWidth) {
    // A narrow rectangle is gradient throughout, and the solid part gets zero width.
    rcSolid.right = rcSolid.left;
    return;
  }
  if (bRightToLeft) {
    rcGradient.left = rc.right - kDockerGradientWidth;
    rcSolid.right = rcGradient.left;
  } else {
    rcGradient.right = rc.left + kDockerGradientWidth;
    rcSolid.left = rcGradient.right;
  }
}

}  // namespace ExtPmGradient
