/*
 * Builds small menu and tree pictures in code, without loading resources. The arrow and chevron
 * glyphs are made on first use, kept in function-local statics and handed out by reference, so
 * callers share them. The tree box is composed pixel by pixel and written out as a complete 24-bit
 * BMP in memory. The badge weight and the gutter id choice are plain functions of their arguments.
 */
#include "ExtPmMenuArt.h"

#include <cstdlib>
#include <cstring>

namespace {

// Rows of the arrow: heights 11, 9, 7, 5, 3, 1 in columns 6-11, centred on
// row 8.
ExtPmGlyph MakeArrow(bool bSplit) {
  std::vector<UINT> cells(12 * 16, 0);
  // Column 6 + c runs from row 8 - (5 - c) to row 8 + (5 - c): c = 0 fills rows 3 to 13, c = 5
  // only row 8.
  for (int c = 0; c < 6; ++c)
    for (int y = 8 - (5 - c); y <= 8 + (5 - c); ++y) cells[static_cast<size_t>(y * 12 + 6 + c)] = 1;
  if (bSplit)
    for (int y = 0; y < 16; ++y) cells[static_cast<size_t>(y * 12)] = 1;
  ExtPmGlyph view(12, 16, 2, cells.data());
  ExtPmGlyph glyph;
  glyph.Assign(view);
  return glyph;
}

const char* const kChevron[] = {"##..##..", ".##..##.", "..##..##", ".##..##.", "##..##.."};

// Tree boxes -------------------------------------------------------------------------------------

struct Rgb {
  unsigned char r, g, b;
};
const Rgb kWhite{255, 255, 255}, kFrame{128, 128, 128}, kBar{0, 0, 0},
    kShadow{96, 96, 96};

void PutLe(std::vector<unsigned char>& out, unsigned value, int nBytes) {
  for (int i = 0; i < nBytes; ++i) out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

// The tests run from the outside in: cut corners, then frame, then sign. With n = 9, mid is 4 and
// the bar covers x = 2 to 6; a collapsed box adds the upright stroke that turns the minus into a
// plus.
Rgb TreeBoxPixel(int x, int y, int n, bool bExpanded, bool bLarge) {
  const int last = n - 1, mid = n / 2;
  const bool bEdge = x == 0 || y == 0 || x == last || y == last;
  // The large boxes' corners are cut: their loader makes them transparent.
  // The small boxes are plain square frames.
  if (bLarge && (x == 0 || x == last) && (y == 0 || y == last)) return kWhite;
  if (bEdge) return (bLarge && !bExpanded && (x == last || y == last)) ? kShadow : kFrame;
  const bool bBar = y == mid && std::abs(x - mid) <= 2;
  const bool bCross = !bExpanded && x == mid && std::abs(y - mid) <= 2;
  return (bBar || bCross) ? kBar : kWhite;
}

}  // namespace

const ExtPmGlyph& ExtPmMenuArrowGlyph(bool bSplit) {
  static const ExtPmGlyph arrow = MakeArrow(false), split = MakeArrow(true);
  return bSplit ? split : arrow;
}

const ExtPmGlyph& ExtPmChevronGlyph(bool bTurned) {
  static const ExtPmGlyph chevron = ExtPmGlyph::FromPicture(kChevron, 5);
  static const ExtPmGlyph turned(chevron, 90);
  return bTurned ? turned : chevron;
}

int ExtPmExpandBadgeWeight(int x, int y) {
  if (x < 0 || y < 0 || x > 15 || y > 15) return 255;
  // A rounded square of 14 x 14 with a soft edge: full inside, a quarter
  // strength on the rim, nothing outside.
  const int dx = x < 8 ? 7 - x : x - 8, dy = y < 8 ? 7 - y : y - 8;  // 0 at the centre
  if (dx > 6 || dy > 6) return 255;
  // With dx and dy at most 6, only dx = dy = 6 gets past 11, so exactly one pixel is cut from each
  // corner.
  if (dx + dy > 11) return 255;
  if (dx == 6 || dy == 6 || dx + dy == 11) return 64;
  return 0;
}

std::vector<unsigned char> ExtPmTreeBoxBmp(bool bExpanded, bool bLarge) {
  const int n = bLarge ? 11 : 9;
  // BMP rows are padded to a multiple of 4 bytes: n = 9 gives 27 rounded up to 28, n = 11 gives 33
  // rounded up to 36.
  const int nStride = (n * 3 + 3) & ~3;
  const unsigned nPixels = static_cast<unsigned>(nStride * n);
  std::vector<unsigned char> out;
  out.push_back('B');
  out.push_back('M');
  // The pixels start after a 14-byte file header and a 40-byte info header. The order and widths
  // of these writes are the file format, so none may move.
  PutLe(out, 54 + nPixels, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<unsigned>(n), 4);
  // A positive height marks the rows as stored bottom-up, which the pixel loop must match.
  PutLe(out, static_cast<unsigned>(n), 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, nPixels, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int row = n - 1; row >= 0; --row) {  // bottom-up
    for (int x = 0; x < n; ++x) {
      const Rgb p = TreeBoxPixel(x, row, n, bExpanded, bLarge);
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
    }
    for (int pad = n * 3; pad < nStride; ++pad) out.push_back(0);
  }
  return out;
}

bool ExtPmMenuGutterIds(const int* pLookIds, bool bRarelyUsed, int (&ids)[3]) {
  // Positions of first, middle and last in the declaration order.
  static const int kNormal[3] = {0, 2, 1}, kRare[3] = {3, 5, 4};
  const int* pRoles = bRarelyUsed ? kRare : kNormal;
  // Stops at the first negative id, leaving later entries of ids unwritten, so read ids only after
  // a true result. A non-null pLookIds needs six entries.
  for (int i = 0; i < 3; ++i) {
    ids[i] = pLookIds != nullptr ? pLookIds[pRoles[i]] : -1;
    if (ids[i] < 0) return false;
  }
  return true;
}
