// The rows of a dock bar (CDockBar::m_arrBars) as data, without any Windows
// call, so that the dock bar and its tests share the rules.
//
// Functions in this file: IsDockPlaceholder, DockPlaceholder, DockRowsFind,
// DockRowsInsert, DockRowsRemoveAt, DockRowsRemovePlaceholder,
// DockRowsBarCount, DockRowsDump.
//
// Layout of the array: entry 0 is null; a null ends a row, so a dock bar
// with no bars is {null} and one bar in one row is {null, bar, null}. An
// entry below 0x10000 is not a bar but the control id of a bar that was
// docked there and floated away (a placeholder): docking it again by id
// puts it back in its old place.
#ifndef ORVO_FRAMEWORK_WIN_DOCKROWS_H
#define ORVO_FRAMEWORK_WIN_DOCKROWS_H

#include <cstdint>
#include <functional>
#include <string>

#include "afxcoll.h"
#include "barlayout.h"

namespace orvo_afx {

inline bool IsDockPlaceholder(const void* p) {
  return p != nullptr && reinterpret_cast<std::uintptr_t>(p) < 0x10000;
}
inline void* DockPlaceholder(unsigned nID) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(nID)); }

// The index of p at or after position 0, skipping nPosExclude; -1 if absent.
int DockRowsFind(const CPtrArray& arr, const void* p, int nPosExclude = -1);

// Where a dragged bar lands. visibleRect answers the client rectangle of a
// docked bar that is visible (false for hidden bars and placeholders). Rows
// are walked in order while their thicknesses add up (each row overlapping
// the one before by cyBorder2; a vertical row counts one pixel less than its
// bars' width); the bar goes into the first row that reaches past the drop
// centre (ptMidAcross: y for a horizontal dock bar, x for a vertical one),
// after the last bar whose leading edge lies before the drop rectangle's.
// Past every row it starts a new row at the end; before the first one a new
// first row. Answers the bar's index.
int DockRowsInsert(CPtrArray& arr, void* pBar, const LayRect& rect, int ptMidAcross, bool bHorz, int cyBorder2,
                   const std::function<bool(void*, LayRect*)>& visibleRect);

// Takes the entry at nPos out. With a placeholder id (non-zero) the entry
// becomes that id, unless the id already holds a place elsewhere; a row left
// empty is dropped. Without one, bRemovePlaceholder also drops an older
// placeholder of the same bar (nBarId).
void DockRowsRemoveAt(CPtrArray& arr, int nPos, unsigned nPlaceholderId, bool bRemovePlaceholder, unsigned nBarId);

// Drops the placeholder of id nID, and its row when that leaves it empty.
void DockRowsRemovePlaceholder(CPtrArray& arr, unsigned nID);

// Bars (not placeholders) in the array.
int DockRowsBarCount(const CPtrArray& arr);

// The rows as text: "[A B] [#5 C]" (placeholders as #id), for tests and
// traces.
std::string DockRowsDump(const CPtrArray& arr, const std::function<std::string(void*)>& name);

}  // namespace orvo_afx

#endif  // ORVO_FRAMEWORK_WIN_DOCKROWS_H
