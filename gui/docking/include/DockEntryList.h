// The entry list of a dock bar (CDockBar::m_arrBars) as the library's dock
// bars change it: rows made, merged, split and collapsed, bars taken out
// with or without a placeholder, a bar put in a row of its own. No Windows
// call here, so that the dock bars, the bars' row helpers and their tests
// share the rules.
//
// Functions in this file: IsBarEntry, RowAround, InsertRowBreak,
// RemoveEntryCollapsing, FindBarOrPlaceholder, RemoveBarEntry,
// MoveToOwnRow, MoveRowNextToRow, IsOnlyBarInRow, InsertAsRow,
// InsertAsEdgeRow, BreakAroundWholeRowBars,
// IsEmptyEntryList, TakeForRelease.
//
// The list: entry 0 is null; a null ends a row; an entry below 0x10000 is
// the control id of a hidden or floated-away bar (a placeholder). Every
// test of "is this a placeholder" goes through orvo_afx::IsDockPlaceholder
// (a pointer is never below 0x10000 on Windows, and an id never above
// 0xFFFF), so a placeholder is never taken for a bar anywhere.
#ifndef ORVO_GUI_DOCKENTRYLIST_H
#define ORVO_GUI_DOCKENTRYLIST_H

#include <functional>
#include <vector>

#include "afxcoll.h"
#include "dockrows.h"

namespace extdock {

using orvo_afx::DockPlaceholder;
using orvo_afx::IsDockPlaceholder;

// A real bar: neither a row end nor a placeholder.
inline bool IsBarEntry(const void* p) { return p != nullptr && !IsDockPlaceholder(p); }

// The row around index nPos: the first and last index between the null
// before it and the null after it (or the list's end). first > last when
// nPos is itself a null entry or out of range.
struct RowSpan {
  int first = 1, last = 0;
  bool Empty() const { return first > last; }
};
RowSpan RowAround(const CPtrArray& arr, int nPos);

// One null entry at index (clamped into [1, size]).
void InsertRowBreak(CPtrArray& arr, int index);

// Takes entry nPos out; when both the entry before it and the one now at
// nPos are null (the row is empty now), one of the nulls goes too. Nothing
// for index 0 or an index out of range.
void RemoveEntryCollapsing(CPtrArray& arr, int nPos);

// The index of the bar, else of its placeholder (nBarId, when not 0),
// skipping nSkipPos; -1 when neither is there.
int FindBarOrPlaceholder(const CPtrArray& arr, const void* pBar, unsigned nBarId, int nSkipPos = -1);

// The entry part of the dock bar's removal. nPlaceholderMode 1 leaves the
// bar's id in its place (an older placeholder of the same id goes, with its
// row when emptied); any other mode removes the entry and collapses an
// emptied row. Answers whether an entry was found.
bool RemoveBarEntry(CPtrArray& arr, const void* pBar, unsigned nBarId, int nSkipPos, int nPlaceholderMode);

// Puts the bar at nPos in a row of its own: a null after it when the next
// entry is not one (or there is none), a null before it when the previous
// entry is not one. A bar that takes a whole row and lands between two bars
// of a row so splits the row around itself. Answers the bar's new index.
int MoveToOwnRow(CPtrArray& arr, int nPos);

// Moves the row holding the bar at nBar next to the row holding the bar at
// nOther: a bar standing before the other moves down (its row goes right
// after the other's row), one standing after it moves up (its row goes
// right before the other's). The moved row keeps its order and is followed
// by one null. Nothing when both stand in one row or an index is not a bar.
void MoveRowNextToRow(CPtrArray& arr, int nBar, int nOther);

// Counts the entries of the bar's row for which counts() holds (the caller
// decides which kinds count, and visibility); walking from the start, a null
// before the bar restarts the count and the first null after it ends the
// walk. True when exactly one counted; false at once when the count passes
// one after the bar was met, and for an empty list.
bool IsOnlyBarInRow(const CPtrArray& arr, const void* pBar, const std::function<bool(void*)>& counts);

// Inserts pBar and a null as a row of its own just before (bBefore) or just
// after the row holding the entry at nRef. Answers pBar's index.
int InsertAsRow(CPtrArray& arr, int nRef, void* pBar, bool bBefore);

// Inserts pBar as the first row (bFirst: at index 1, followed by a null
// unless one follows already) or as the last row (after the list's closing
// null, with a closing null of its own). Answers pBar's index.
int InsertAsEdgeRow(CPtrArray& arr, void* pBar, bool bFirst);

// A bar just inserted at nPos between bars of a row: a null before it when
// the entry before is a whole-row bar, a null after it when the entry after
// is one. Answers the bar's new index.
int BreakAroundWholeRowBars(CPtrArray& arr, int nPos, const std::function<bool(void*)>& wholeRow);

// True when every entry is null (a placeholder counts as not empty).
bool IsEmptyEntryList(const CPtrArray& arr);

// Empties the list for a release: the entries from the second-to-last down
// to index 1 are taken out (entry 0 and the closing null stay). Answers the
// bars among them in that order.
std::vector<void*> TakeForRelease(CPtrArray& arr);

}  // namespace extdock

#endif  // ORVO_GUI_DOCKENTRYLIST_H
