/*
 * Builds the fixed glyphs from text pictures and hands them out by index or by system command. One
 * shared table is filled on first use, and callers receive references or pointers into it. The
 * drop-down arrows are not drawn as pictures but turned from a single triangle.
 */
#include "ExtPmGlyphTable.h"

#include <cstring>
#include <vector>

namespace {

// Glyphs drawn as text: '#' is ink (colour index 1), anything else clear.
struct GlyphPicture {
  int nIndex;
  // Unlisted rows are null, and the table constructor counts up to the first null or to 10.
  const char* rows[10];
};

const GlyphPicture kPictures[] = {
    {kExtGlyphClose, {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"}},
    // A bar caption's Options button: the arrow of the menu it opens.
    {kExtGlyphOptions, {"#######", ".#####.", "..###..", "...#..."}},
    {kExtGlyphMinimize, {"........", "........", "........", "........", "........", "######..", "######.."}},
    {kExtGlyphRestore,
     {"..######", "..######", "..#....#", "######.#", "######.#", "#....###", "#....#..", "#....#..",
      "######.."}},
    {kExtGlyphMaximize,
     {"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########"}},
    {kExtGlyphContextHelp,
     {"..####..", ".##..##.", ".....##.", "....##..", "...##...", "...##...", "........", "...##...",
      "...##..."}},
    {kExtGlyphCloseLight, {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"}},
    {kExtGlyphCloseClassic, {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"}},
};

// The upward triangle (widths 1, 3, 5) that the drop-down arrow turns over.
const char* const kUpTriangle[] = {"..#..", ".###.", "#####"};

struct Table {
  // Slots that no picture or arrow fills stay empty glyphs.
  ExtPmGlyph glyphs[kExtGlyphTableSize];
  ExtPmGlyph dropDownVertical;

  Table() {
    const ExtPmGlyph up = ExtPmGlyph::FromPicture(kUpTriangle, 3);
    // The half turn gives a down arrow of widths 5, 3, 1. The 270 degree turn below starts from
    // that result and gives an arrow 3 wide and 5 high pointing right, so this line must come
    // first.
    glyphs[kExtGlyphDropDown] = ExtPmGlyph(up, 180);
    dropDownVertical = ExtPmGlyph(glyphs[kExtGlyphDropDown], 270);
    for (const GlyphPicture& p : kPictures) {
      int nRows = 0;
      while (nRows < 10 && p.rows[nRows] != nullptr) ++nRows;
      glyphs[p.nIndex] = ExtPmGlyph::FromPicture(p.rows, nRows);
    }
  }
};

const Table& TheTable() {
  // A function-local static is constructed once, at the first call, and lasts until the program
  // ends, so the references handed out stay valid.
  static const Table table;
  return table;
}

}  // namespace

const ExtPmGlyph& ExtPmBuiltinGlyph(int nIndex) {
  static const ExtPmGlyph empty;
  // A bad index yields a shared empty glyph, so callers get a valid reference either way.
  if (nIndex < 0 || nIndex >= kExtGlyphTableSize) return empty;
  return TheTable().glyphs[nIndex];
}

const ExtPmGlyph& ExtPmDropDownArrowVertical() { return TheTable().dropDownVertical; }

const ExtPmGlyph* ExtPmSysCmdGlyph(UINT nSysCmdId) {
  // The match is exact. Windows uses the low four bits of a WM_SYSCOMMAND id itself, so a raw
  // value such as 0xF061 returns null unless masked with 0xFFF0 first.
  switch (nSysCmdId) {
    case 0xF060:  // SC_CLOSE
      return &ExtPmBuiltinGlyph(kExtGlyphClose);
    case 0xF020:  // SC_MINIMIZE
      return &ExtPmBuiltinGlyph(kExtGlyphMinimize);
    case 0xF120:  // SC_RESTORE
      return &ExtPmBuiltinGlyph(kExtGlyphRestore);
    case 0xF030:  // SC_MAXIMIZE
      return &ExtPmBuiltinGlyph(kExtGlyphMaximize);
    case 0xF180:  // SC_CONTEXTHELP
      return &ExtPmBuiltinGlyph(kExtGlyphContextHelp);
    default:
      return nullptr;
  }
}
