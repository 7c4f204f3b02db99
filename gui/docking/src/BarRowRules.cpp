/*
 * Answers where a bar stands in a dock bar's flat entry list, in which row ends separate the rows.
 * Analyse first finds the limits of the bar's row, then scans both ways from them for neighbours,
 * and last looks at the rows before and after. Hidden bars stay in the list but do not count as
 * neighbours.
 */
#include "BarRowRules.h"

#include <cstddef>

namespace barrows {

namespace {

int Count(const std::vector<Entry>& entries) { return static_cast<int>(entries.size()); }

}  // namespace

int FindRowStart(const std::vector<Entry>& entries, int nIndex) {
  int i = nIndex;
  while (i > 0 && entries[static_cast<std::size_t>(i - 1)].eKind != Entry::kRowEnd) --i;
  // Entry 0 is not taken as part of a row, so the start is at least 1.
  return i < 1 ? 1 : i;
}

int FindRowEnd(const std::vector<Entry>& entries, int nIndex) {
  int i = nIndex;
  while (i + 1 < Count(entries) && entries[static_cast<std::size_t>(i + 1)].eKind != Entry::kRowEnd) ++i;
  return i;
}

RowFacts Analyse(const std::vector<Entry>& entries, int nIndex) {
  RowFacts f;
  if (nIndex < 0 || nIndex >= Count(entries) || entries[static_cast<std::size_t>(nIndex)].eKind != Entry::kBar) return f;
  f.bFound = true;
  f.nRowStart = FindRowStart(entries, nIndex);
  f.nRowEnd = FindRowEnd(entries, nIndex);
  for (int i = f.nRowStart; i < nIndex; ++i) {
    const Entry& e = entries[static_cast<std::size_t>(i)];
    if (!e.IsVisibleBar()) continue;
    f.bFirst = false;
    if (e.IsVisibleResizable()) {
      f.bFirstResizable = false;
      // Later hits overwrite earlier ones, so the nearest resizable bar wins; the loop below runs
      // backwards for the same reason.
      f.nPrevResizable = i;
    } else {
      f.bForeignBefore = true;
    }
  }
  for (int i = f.nRowEnd; i > nIndex; --i) {
    const Entry& e = entries[static_cast<std::size_t>(i)];
    if (!e.IsVisibleBar()) continue;
    f.bLast = false;
    if (e.IsVisibleResizable()) {
      f.bLastResizable = false;
      f.nNextResizable = i;
    }
  }
  // Looks at the adjoining entry only: a hidden bar in between makes this false although
  // nPrevResizable is set.
  f.bPrevIsResizable = nIndex > f.nRowStart && entries[static_cast<std::size_t>(nIndex - 1)].IsVisibleResizable();
  for (int i = 0; i < f.nRowStart; ++i) {
    const Entry& e = entries[static_cast<std::size_t>(i)];
    if (e.IsVisibleBar()) f.bRowsBefore = true;
    if (e.IsVisibleBar() && !e.bResizable) f.bForeignEarlier = true;
  }
  if (f.bForeignBefore) f.bForeignEarlier = true;
  for (int i = f.nRowEnd + 1; i < Count(entries); ++i)
    if (entries[static_cast<std::size_t>(i)].IsVisibleBar()) f.bRowsAfter = true;
  // Rows counted as the runs of entries between row ends that hold anything.
  int nRow = -1;
  bool bInRow = false;
  // Adjacent row ends add no row: in end, A, end, end, B, end, bar B at index 4 gets row index 1.
  for (int i = 1; i <= nIndex; ++i) {
    const bool bEnd = entries[static_cast<std::size_t>(i)].eKind == Entry::kRowEnd;
    if (!bEnd && !bInRow) ++nRow;
    bInRow = !bEnd;
  }
  f.nRowIndex = nRow;
  return f;
}

}  // namespace barrows
