// The status bar's border lines and the place of a skinned separator
// between two panes: pure arithmetic, run under the sanitizers.
//
// Functions in this file: ExtPmStatus::BorderLines, SeparatorRect.
#ifndef ORVO_GUI_EXTPMSTATUSLOGIC_H
#define ORVO_GUI_EXTPMSTATUSLOGIC_H

#include <vector>

#include "ExtGdiTypes.h"

namespace ExtPmStatus {

// Control-bar style bits of the bar's borders.
enum : DWORD {
  kBorder3d = 0x0080,
  kBorderLeft = 0x0100,
  kBorderTop = 0x0200,
  kBorderRight = 0x0400,
  kBorderBottom = 0x0800,
  kBorderAny = kBorderLeft | kBorderTop | kBorderRight | kBorderBottom,
};

struct Line {
  RECT rc;
  int nPass;  // 0: the first colour, 1: the second (3D) colour
};

// The one-pixel border lines of a bar rectangle by its style bits; the
// top and bottom bits shorten the side lines by cyBorder2.
std::vector<Line> BorderLines(DWORD dwStyle, const RECT& rcBar, int cyBorder2);

// Where a separator image nBitmapWidth wide goes in the room between two
// panes, over the bar's client height: centred when the room's width differs.
RECT SeparatorRect(const RECT& rcBefore, const RECT& rcAfter, int nClientHeight, int nBitmapWidth);

}  // namespace ExtPmStatus

#endif  // ORVO_GUI_EXTPMSTATUSLOGIC_H
