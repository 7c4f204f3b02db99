// The text in which a resizable dialog keeps its placement in the
// application profile: "%d,%d,%d,%d,%d,%d" with the normal position's left,
// top, right and bottom, the show command and the placement flags.
//
// The text comes from the profile, which anyone can edit: it is taken only
// with all six numbers, a show command of normal (1), minimized (2) or
// maximized (3), and a rectangle that is not empty or inverted and lies
// within the coordinate range windows have (-32768..32767).
//
// Functions in this file: ExtPlacementFormat, ExtPlacementParse.
#ifndef ORVO_GUI_EXTPLACEMENTTEXT_H
#define ORVO_GUI_EXTPLACEMENTTEXT_H

#include "afx.h"

struct ExtPlacementValues {
  int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
  int nShowCmd = 0;
  int nFlags = 0;
};

CString ExtPlacementFormat(const ExtPlacementValues& values);
bool ExtPlacementParse(LPCTSTR lpszText, ExtPlacementValues& values);

#endif  // ORVO_GUI_EXTPLACEMENTTEXT_H
