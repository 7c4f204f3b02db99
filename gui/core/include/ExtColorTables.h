// The colour tables of the colour popup menu: 40 colours in grid order and
// the 16 of the short table, each with the string resource of its name and
// the English name used when no resource has one.
//
// Names are looked up at their first use, never while the process starts:
// no resource module is known that early.
//
// Classes and functions in this file: ExtColorTableEntry, ExtColorTable40,
// ExtColorTable16, ExtColorTableName.
#ifndef ORVO_GUI_EXTCOLORTABLES_H
#define ORVO_GUI_EXTCOLORTABLES_H

#include "ExtGdiTypes.h"
#include "afx.h"

struct ExtColorTableEntry {
  UINT nNameId;
  COLORREF clr;
  const char* pszDefaultName;
};

constexpr int kExtColorTable40Size = 40;
constexpr int kExtColorTable16Size = 16;
const ExtColorTableEntry* ExtColorTable40();
const ExtColorTableEntry* ExtColorTable16();

// The name in the user's language when the resources have it, else the
// English one.
CString ExtColorTableName(const ExtColorTableEntry& entry);

#endif  // ORVO_GUI_EXTCOLORTABLES_H
