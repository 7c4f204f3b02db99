// The small pictures of menus and bars, made by code: the sub-menu arrows,
// the chevrons of expand buttons and rows, the 16 x 16 badge weights of the
// Office 2003 expand row and the four built-in tree-box images (24-bit BMP
// files of 306 and 450 bytes). Pure, so the pictures are tested natively.
//
// Functions in this file: ExtPmMenuArrowGlyph, ExtPmChevronGlyph,
// ExtPmExpandBadgeWeight, ExtPmTreeBoxBmp, ExtPmMenuGutterIds.
#ifndef ORVO_GUI_EXTPMMENUART_H
#define ORVO_GUI_EXTPMMENUART_H

#include <vector>

#include "ExtPmGlyph.h"

// The 12 x 16 sub-menu arrow: a right-pointing triangle from column 6 to
// its tip at column 11, row 8; with bSplit a full-height line in column 0.
const ExtPmGlyph& ExtPmMenuArrowGlyph(bool bSplit);
// The 8 x 5 chevron (two arrowheads pointing right), or turned by 90
// degrees (5 x 8, pointing down).
const ExtPmGlyph& ExtPmChevronGlyph(bool bTurned);
// The weight of badge pixel (x, y) of 16 x 16: 255 leaves the pixel alone,
// w < 255 moves the base colour towards the highlight by w / 255.
int ExtPmExpandBadgeWeight(int x, int y);
// The bytes of a tree-box BMP file: 9 x 9 (306 bytes) or 11 x 11 (450
// bytes), the minus box (expanded) or the plus box. The small boxes are
// square frames; the large boxes' corners are cut, made transparent by
// their loader.
std::vector<unsigned char> ExtPmTreeBoxBmp(bool bExpanded, bool bLarge);

// The three gutter gradient ids of the menu rows by role (first, middle,
// last), taken from the look's six toolbar ids, whose declaration order
// (GradientLight, GradientDark, GradientMid, RarelyUsedLight,
// RarelyUsedDark, RarelyUsedMid) is not the gradient's. False when
// one of them is not set.
bool ExtPmMenuGutterIds(const int* pLookIds, bool bRarelyUsed, int (&ids)[3]);

#endif  // ORVO_GUI_EXTPMMENUART_H
