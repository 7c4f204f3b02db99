// The place of a control bar in its dock bar's rows, as the bar code reads
// it from the dock bar's entries (BarRowRules.h decides on it).
//
// Classes in this file: CExtControlBar::RowPlace.
#ifndef ORVO_GUI_EXTBARROWPLACE_H
#define ORVO_GUI_EXTBARROWPLACE_H

#include <vector>

#include "BarRowRules.h"
#include "ExtControlBar.h"

struct CExtControlBar::RowPlace {
  std::vector<barrows::Entry> entries;
  std::vector<CControlBar*> bars;  // the bar of each entry, or null
  int nIndex = -1;
  barrows::RowFacts facts;
};

#endif  // ORVO_GUI_EXTBARROWPLACE_H
