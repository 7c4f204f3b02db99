// Pure colour arithmetic of the paint managers' brush tables (rounded with
// ExtMulDiv): the twelve blended brush colours, the pixels of the 16 x
// 16 dithered pattern bitmaps that replace them on 256-colour screens, and
// the entries of the 252-colour palette.
#ifndef ORVO_GUI_EXTPMBLEND_H
#define ORVO_GUI_EXTPMBLEND_H

#include "ExtGdiTypes.h"

namespace ExtPmBlend {

enum : int {
  kBrushCount = 12,
  kLevelCount = 3,
  kPairCount = 4,
  kPatternSize = 16,
  kPaletteSize = 252,
};

// The four colour pairs of the brush table, in storage order within a level.
enum Pair : int {
  kPairTableLight = 0,   // table face toward table highlight
  kPairSystemLight = 1,  // system face toward system highlight
  kPairTableShadow = 2,  // table shadow toward table face
  kPairSystemShadow = 3, // system shadow toward system face
};
inline int BrushIndex(int nLevel, int nPair) { return (nLevel - 1) * kPairCount + nPair; }
inline bool IsLightPair(int nPair) { return nPair == kPairTableLight || nPair == kPairSystemLight; }

// The solid colour of a level (1-3) between a base and a target: level 1
// halves the channel difference (truncated toward zero), levels 2 and 3 move
// 3/5 and 4/5 of it for the light pairs, 2/5 and 1/5 for the shadow pairs.
COLORREF BlendLevel(COLORREF clrBase, COLORREF clrTarget, int nLevel, bool bLightPair);

// The colour of pixel (x, y) of a 16 x 16 pattern bitmap. clr0 -1 stands for
// the face colour and clr1 -1 for the highlight colour, which the caller
// resolves; clrMasked -1 means clr0.
COLORREF PatternPixel(int x, int y, COLORREF clr0, COLORREF clr1, int xMask, int yMask, int xMask2, int yMask2,
                      COLORREF clrMasked);

// The pattern of one brush on a 256-colour screen: colours and masks.
struct PatternSpec {
  COLORREF clr0, clr1;
  int xMask, yMask, xMask2, yMask2;
  COLORREF clrMasked;
};
// clrDark is the dark shadow of the pair's source (table or system), used
// by level 3 of the shadow pairs.
PatternSpec PatternForBrush(COLORREF clrBase, COLORREF clrTarget, COLORREF clrDark, int nLevel, bool bLightPair);

// Entry i (0-251) of the wide palette: red outermost in 7 levels, green and
// blue in 6.
void PaletteEntry(int i, BYTE& red, BYTE& green, BYTE& blue);

}  // namespace ExtPmBlend

#endif  // ORVO_GUI_EXTPMBLEND_H
