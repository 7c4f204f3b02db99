// The drop shadow's join rules and band darkening.
#include "PopupShadowGeometry.h"

#include <cmath>
#include <cstddef>

#include "ExtMulDiv.h"
#include "ExtWndChecks.h"

namespace popupshadow {

namespace {

using extchk::IsEmptyRc;

// Darkens the pixels along the right and bottom of a window body to form its drop shadow, leaving
// out or extending parts where the body joins another rectangle. ComputeJoinRules turns the two
// rectangles into flags and offsets, which RenderShadow applies to each one-pixel line outwards
// from the body, drawing straight bands and then rounded corners through this class. Pixels are
// darkened in place, so bands and corners must not cover the same pixel, or it would be darkened
// twice. The caller owns the pixel memory; only the descriptor is copied here.
class Darkener {
 public:
  Darkener(const ShadowImage& image, long nTint) : m_image(image), m_nTint(nTint) {}

  // Darkens (x, y), y counted from the image's top row; outside pixels are skipped.
  void At(int x, int y, int p) const {
    if (x < 0 || y < 0 || x >= m_image.nWidth || y >= m_image.nHeight) return;
    const int row = m_image.bBottomUp ? m_image.nHeight - 1 - y : y;
    std::uint32_t& px = m_image.pBits[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_image.nWidth) +
                                      static_cast<std::size_t>(x)];
    px = DarkenPixel(px, p, m_nTint);
  }

 private:
  ShadowImage m_image;
  long m_nTint;
};

void PaintBands(const Darkener& dk, int w, int h, int s, int d, int p, const JoinRules& j) {
  // Normally the band starts at 2 * s + 1, just past the corner. The short form starts s earlier,
  // and without the ramp the start becomes d + nOffset + 1, a slanted edge that moves one pixel
  // per line.
  const int xFrom = 2 * s - (j.bShortBottomLeft ? s : 0) - (j.bNoBottomLeftRamp ? 2 * s - d : 0) + j.nOffset + 1;
  const int xTo = w + (j.bLongBottom ? s : 0);
  for (int x = xFrom; x < xTo; ++x) dk.At(x, h + d, p);
  const int yFrom = 2 * s - (j.bShortTopRight ? s : 0) - (j.bNoTopRight ? 2 * s - d : 0) + 1;
  const int yTo = h + (j.bLongRight ? s : 0);
  for (int y = yFrom; y < yTo; ++y) {
    if (j.bGap && y >= j.nGapStart && y < d - s + j.nGapEnd) continue;
    dk.At(w + d, y, p);
  }
}

void PaintCorners(const Darkener& dk, int w, int h, const ShadowLook& look, int d, const JoinRules& j) {
  const int s = look.nSize;
  for (int e = 0; e < s; ++e) {
    const int r2 = d * d + e * e;
    // Pixels beyond radius s are skipped, which rounds the corner.
    if (r2 > s * s) continue;
    const int dist = static_cast<int>(std::lround(std::sqrt(static_cast<double>(r2))));
    // With s = 4 and levels 60 to 100, d = 1 and e = 2 give a distance of 2 and so 60 + 2 * 40 / 4
    // = 80.
    const int q = look.nDarkest + dist * (look.nLightest - look.nDarkest) / s;
    // A lengthened band already runs through this corner, so drawing it too would darken those
    // pixels again.
    if (!j.bLongRight && !j.bLongBottom) dk.At(w + d, h + e, q);
    if (!j.bNoBottomLeftRamp && !j.bShortBottomLeft) dk.At(2 * s - d, h + e, q);
    if (!j.bNoTopRight && !j.bShortTopRight) dk.At(w + d, 2 * s - e, q);
  }
}

}  // namespace

JoinRules ComputeJoinRules(const RECT& a, const RECT& b, int nWidth, int nSize, int nWindowTop) {
  JoinRules j;
  // With either rectangle empty the default rules describe a window that is not joined.
  if (IsEmptyRc(a) || IsEmptyRc(b)) return j;
  if (a.right == b.right) {
    if (a.top >= b.top)
      j.bShortTopRight = true;
    else
      j.bLongRight = true;
    return j;
  }
  if (a.left == b.left) {
    // The one-pixel tolerance accepts rectangles that overlap, touch or lie one pixel apart. Here
    // b lies above a and is at least as wide.
    if (b.bottom >= a.top - 1 && b.top < a.top && b.right >= a.right) {
      j.bNoTopRight = true;
      return j;
    }
    if (a.bottom >= b.top - 1 && a.top < b.top && a.right >= b.right) {
      // Starts the bottom shadow beyond b: with a from 0 to 200, b from 0 to 50 and nWidth = 200
      // the offset is 50.
      j.nOffset = nWidth - a.right + b.right;
      j.bNoBottomLeftRamp = true;
      return j;
    }
  }
  if (a.bottom != b.bottom) {
    // Sideways joins are recognised by bodies that share exactly one pixel column.
    if (a.right == b.left + 1) {
      j.bGap = true;
      // Converts b's bottom from the rectangles' coordinates into rows of the image.
      j.nGapStart = b.bottom - a.top + nWindowTop;
      j.nGapEnd = j.nGapStart + nSize;
    } else if (a.left == b.right - 1) {
      j.bNoBottomLeftRamp = true;
    }
  } else if (a.left >= b.left) {
    j.bShortBottomLeft = true;
  } else {
    j.bLongBottom = true;
  }
  return j;
}

// p is the percentage of brightness kept, so 200 at 60 becomes 120. The top byte passes through
// unchanged, and a tint of -1 means plain darkening.
std::uint32_t DarkenPixel(std::uint32_t px, int p, long nTint) {
  std::uint32_t out = px & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const int shift = 8 * i;  // blue, green, red in the pixel
    const int c = static_cast<int>((px >> shift) & 0xFF);
    int f = p;
    if (nTint != -1) {
      // A COLORREF keeps red in its low byte: the pixel's blue is its third.
      const int t = static_cast<int>((static_cast<unsigned long>(nTint) >> (16 - shift)) & 0xFF);
      // A tint channel of 0 leaves p as it is, while 255 raises the factor to 100 and so keeps
      // that channel's full brightness.
      f = ExtMulDiv(100 - p, t, 255) + p;
      if (f > 100) f = 100;
    }
    out |= static_cast<std::uint32_t>(c * f / 100) << shift;
  }
  return out;
}

void RenderShadow(const ShadowImage& image, int w, int h, const ShadowLook& look, const JoinRules& rules) {
  const int s = look.nSize;
  if (image.pBits == nullptr || s <= 0 || w <= 0 || h <= 0) return;
  const Darkener dk(image, look.nTint);
  for (int d = 0; d < s; ++d) {
    // Fades outwards: s = 4 with levels 60 to 100 gives 60, 70, 80 and 90, so the lightest level
    // itself is not reached by the bands.
    const int p = look.nDarkest + d * (look.nLightest - look.nDarkest) / s;
    PaintBands(dk, w, h, s, d, p, rules);
    PaintCorners(dk, w, h, look, d, rules);
  }
}

}  // namespace popupshadow
