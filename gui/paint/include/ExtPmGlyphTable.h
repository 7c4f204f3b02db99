// The library's built-in glyphs, by index: the drop-down arrow (0), the
// caption-button symbols (1 close, 3 the options arrow, 6 minimize,
// 7 restore, 8 maximize, 9 context help, 16 the close of light captions,
// 21 the classic close) and
// the arrows derived from them. An index without a glyph gives an empty
// glyph, which paints nothing.
#ifndef ORVO_GUI_EXTPMGLYPHTABLE_H
#define ORVO_GUI_EXTPMGLYPHTABLE_H

#include "ExtPmGlyph.h"

enum : int {
  kExtGlyphDropDown = 0,
  kExtGlyphClose = 1,
  kExtGlyphOptions = 3,
  kExtGlyphMinimize = 6,
  kExtGlyphRestore = 7,
  kExtGlyphMaximize = 8,
  kExtGlyphContextHelp = 9,
  kExtGlyphCloseLight = 16,
  kExtGlyphCloseClassic = 21,
  kExtGlyphTableSize = 24,
};

const ExtPmGlyph& ExtPmBuiltinGlyph(int nIndex);
// The drop-down arrow of a vertical button (pointing right).
const ExtPmGlyph& ExtPmDropDownArrowVertical();
// The glyph of a window system command (SC_CLOSE and the like); null for
// any other command.
const ExtPmGlyph* ExtPmSysCmdGlyph(UINT nSysCmdId);

#endif  // ORVO_GUI_EXTPMGLYPHTABLE_H
