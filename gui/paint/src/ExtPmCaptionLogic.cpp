/*
 * Computes where a caption's gripper and text go, as plain rectangles and points, and draws
 * nothing. The gripper functions each serve one style and share the convention that bVertical
 * makes the gripper run from top to bottom. Text width comes from a callback, so no device context
 * is needed.
 */
#include "ExtPmCaptionLogic.h"

#include <cstdlib>

namespace ExtPmCaption {

namespace {
enum : int { kStripThickness = 3, kDotPitch = 4, kDotCover = 3, kBandThickness = 3 };
}

// The two strips touch: at offsets 4 and 7 with a thickness of 3 they cover 4 to 7 and 7 to 10.
std::vector<RECT> ClassicGripperStrips(const RECT& rc, bool bVertical) {
  std::vector<RECT> strips;
  for (int nOffset : {4, 7}) {
    if (bVertical)
      strips.push_back(RECT{rc.left + nOffset, rc.top + 1, rc.left + nOffset + kStripThickness, rc.bottom});
    else
      strips.push_back(RECT{rc.left + 1, rc.top + nOffset, rc.right, rc.top + nOffset + kStripThickness});
  }
  return strips;
}

RECT XpGripperBand(const RECT& rc, bool bVertical) {
  if (bVertical) return RECT{rc.left + 6, rc.top + 2, rc.left + 6 + kBandThickness, rc.bottom - 2};
  return RECT{rc.left + 3, rc.top + 6, rc.right - 1, rc.top + 6 + kBandThickness};
}

std::vector<POINT> DottedGripperDots(const RECT& rc, bool bVertical) {
  std::vector<POINT> dots;
  const int nLength = bVertical ? rc.bottom - rc.top : rc.right - rc.left;
  const int nAcross = bVertical ? rc.right - rc.left : rc.bottom - rc.top;
  // Without room for a single dot in either direction the list stays empty.
  if (nLength < kDotCover || nAcross < kDotCover) return dots;
  // The last dot needs only its 3 pixels, not a whole pitch.
  const int nCount = (nLength - kDotCover) / kDotPitch + 1;
  const int nUsed = (nCount - 1) * kDotPitch + kDotCover;
  // Spare pixels are split between the ends. A length of 22 holds 5 dots using 19 pixels, so they
  // start at 1, 5, 9, 13 and 17.
  const int nStart = (nLength - nUsed) / 2;
  const int nMiddle = (nAcross - kDotCover) / 2;
  for (int i = 0; i < nCount; ++i) {
    const int nAlong = nStart + i * kDotPitch;
    if (bVertical)
      dots.push_back(POINT{rc.left + nMiddle, rc.top + nAlong});
    else
      dots.push_back(POINT{rc.left + nAlong, rc.top + nMiddle});
  }
  return dots;
}

// Cuts from the end and measures again after each cut, adding no ellipsis. If nothing fits, the
// result is empty.
std::string ShortenToFit(const std::string& strText, int nWidth,
                         const std::function<int(const std::string&)>& measure) {
  std::string str = strText;
  while (!str.empty() && measure(str) > nWidth) str.pop_back();
  return str;
}

POINT VerticalTextOrigin(const RECT& rcText, int nFontHeight) {
  const int nWidth = rcText.right - rcText.left;
  // Font heights may be negative, hence the absolute value.
  return POINT{rcText.left + (nWidth - std::abs(nFontHeight)) / 2 + 1, rcText.bottom};
}

}  // namespace ExtPmCaption
