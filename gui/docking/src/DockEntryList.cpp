// The entry list of a dock bar (see DockEntryList.h).
#include "DockEntryList.h"

#include <algorithm>

namespace extdock {
namespace {

int Size(const CPtrArray& arr) { return static_cast<int>(arr.GetSize()); }
void* At(const CPtrArray& arr, int i) { return arr.GetAt(i); }
// An index outside the list counts as not null, so callers may probe nPos - 1 and nPos + 1 without
// a bounds check of their own.
bool IsNullAt(const CPtrArray& arr, int i) { return i >= 0 && i < Size(arr) && At(arr, i) == nullptr; }
void InsertAt(CPtrArray& arr, int i, void* p) { arr.InsertAt(i, p); }

// The list always starts with its null (a list built by hand may not).
void EnsureLeadingNull(CPtrArray& arr) {
  if (Size(arr) == 0 || At(arr, 0) != nullptr) InsertAt(arr, 0, nullptr);
}

// The index of the null ending the row that holds nPos, or -1 when the row
// runs to the list's end.
int RowEndNull(const CPtrArray& arr, int nPos) {
  for (int i = nPos; i < Size(arr); ++i)
    if (At(arr, i) == nullptr) return i;
  return -1;
}

// The index of the null before the row that holds nPos (0 when none).
int RowStartNull(const CPtrArray& arr, int nPos) {
  // The scan begins before nPos and stops short of index 0, so a null at nPos itself counts as the
  // end of its row, not as the start of the next one.
  for (int i = std::min(nPos, Size(arr)) - 1; i > 0; --i)
    if (At(arr, i) == nullptr) return i;
  return 0;
}

}  // namespace

RowSpan RowAround(const CPtrArray& arr, int nPos) {
  RowSpan span;
  if (nPos <= 0 || nPos >= Size(arr) || At(arr, nPos) == nullptr) return span;
  span.first = RowStartNull(arr, nPos) + 1;
  int end = RowEndNull(arr, nPos);
  // In {null, A, B, null, C}, position 2 gives first 1 and last 2. Position 4 finds no ending
  // null, so the list's size, 5, stands in for it and last is 4.
  span.last = (end < 0 ? Size(arr) : end) - 1;
  return span;
}

void InsertRowBreak(CPtrArray& arr, int index) { InsertAt(arr, std::clamp(index, 1, Size(arr)), nullptr); }

void RemoveEntryCollapsing(CPtrArray& arr, int nPos) {
  if (nPos <= 0 || nPos >= Size(arr)) return;  // entry 0 is the list's own null
  arr.RemoveAt(nPos);
  // The follower of the removed entry now sits at nPos. Nulls on both sides mean the row has
  // emptied, and one of them goes: {null, A, null, B, null} without A becomes {null, B, null}.
  if (IsNullAt(arr, nPos - 1) && IsNullAt(arr, nPos)) arr.RemoveAt(nPos);
}

int FindBarOrPlaceholder(const CPtrArray& arr, const void* pBar, unsigned nBarId, int nSkipPos) {
  int nPos = orvo_afx::DockRowsFind(arr, pBar, nSkipPos);
  if (nPos < 0 && nBarId != 0) nPos = orvo_afx::DockRowsFind(arr, DockPlaceholder(nBarId), nSkipPos);
  return nPos;
}

bool RemoveBarEntry(CPtrArray& arr, const void* pBar, unsigned nBarId, int nSkipPos, int nPlaceholderMode) {
  int nPos = FindBarOrPlaceholder(arr, pBar, nBarId, nSkipPos);
  if (nPos <= 0) return false;
  if (nPlaceholderMode != 1 || nBarId == 0) {
    RemoveEntryCollapsing(arr, nPos);
    return true;
  }
  void* pHolder = DockPlaceholder(nBarId);
  arr.SetAt(nPos, pHolder);
  // One place per id: the place just left wins over an older one.
  int nOlder = orvo_afx::DockRowsFind(arr, pHolder, nPos);
  if (nOlder > 0) RemoveEntryCollapsing(arr, nOlder);
  return true;
}

int MoveToOwnRow(CPtrArray& arr, int nPos) {
  if (nPos <= 0 || nPos >= Size(arr)) return nPos;
  // The null behind goes in first because it leaves nPos valid; the one in front then pushes the
  // bar up by one. Position 2 of {null, A, B, C, null} becomes position 3.
  if (!IsNullAt(arr, nPos + 1)) InsertAt(arr, nPos + 1, nullptr);
  if (!IsNullAt(arr, nPos - 1)) InsertAt(arr, nPos++, nullptr);
  return nPos;
}

void MoveRowNextToRow(CPtrArray& arr, int nBar, int nOther) {
  if (nBar <= 0 || nOther <= 0 || nBar >= Size(arr) || nOther >= Size(arr)) return;
  if (!IsBarEntry(At(arr, nBar)) || !IsBarEntry(At(arr, nOther))) return;
  RowSpan row = RowAround(arr, nBar);
  if (nOther >= row.first && nOther <= row.last) return;
  const bool bDown = nBar < nOther;
  // Taking the row out shifts the indexes, so the target is remembered by its pointer and looked
  // up again afterwards.
  void* pOther = At(arr, nOther);
  std::vector<void*> moved;
  for (int i = row.first; i <= row.last; ++i) moved.push_back(At(arr, i));
  // The row goes with the null that ends it (when it has one).
  int nTake = row.last - row.first + 1 + (IsNullAt(arr, row.last + 1) ? 1 : 0);
  arr.RemoveAt(row.first, nTake);
  int nTarget = orvo_afx::DockRowsFind(arr, pOther);
  int nInsert;
  if (!bDown) {
    nInsert = std::max(RowStartNull(arr, nTarget) + 1, 1);
  } else {
    int nEnd = RowEndNull(arr, nTarget);
    if (nEnd < 0) {
      arr.Add(nullptr);
      nEnd = Size(arr) - 1;
    }
    // Moving A down to C in {null, A, null, B, null, C, null}: the removal leaves C at 3 and its
    // null at 4, so A goes in at 5, followed by a null.
    nInsert = nEnd + 1;
  }
  for (void* p : moved) InsertAt(arr, nInsert++, p);
  InsertAt(arr, nInsert, nullptr);
}

bool IsOnlyBarInRow(const CPtrArray& arr, const void* pBar, const std::function<bool(void*)>& counts) {
  int nCount = 0;
  bool bMet = false;
  for (int i = 0; i < Size(arr); ++i) {
    void* p = At(arr, i);
    if (p == nullptr) {
      // A null met before pBar closes a row of no interest and the count restarts; one met after
      // it closes pBar's own row and ends the search.
      if (bMet) break;
      nCount = 0;
      continue;
    }
    if (p == pBar) bMet = true;
    if (IsBarEntry(p) && counts(p)) ++nCount;
    if (bMet && nCount > 1) return false;
  }
  return bMet && nCount == 1;
}

int InsertAsRow(CPtrArray& arr, int nRef, void* pBar, bool bBefore) {
  EnsureLeadingNull(arr);
  nRef = std::clamp(nRef, 0, Size(arr) - 1);
  int nBoundary;
  if (bBefore) {
    // A null passed as nRef belongs to the row it ends, so the new row goes before that row; nRef
    // 0 means ahead of the first row.
    nBoundary = nRef == 0 ? 0 : RowStartNull(arr, nRef);
  } else {
    nBoundary = RowEndNull(arr, std::max(nRef, 1));
    if (nBoundary < 0) {
      arr.Add(nullptr);  // a last row without its null gets one first
      nBoundary = Size(arr) - 1;
    }
  }
  // The null goes in first and the bar at the same index pushes it back. With nRef 1 in {null, A,
  // null}, bBefore gives {null, bar, null, A, null} and returns 1; otherwise the bar follows A's
  // null and 3 is returned.
  InsertAt(arr, nBoundary + 1, nullptr);
  InsertAt(arr, nBoundary + 1, pBar);
  return nBoundary + 1;
}

int InsertAsEdgeRow(CPtrArray& arr, void* pBar, bool bFirst) {
  EnsureLeadingNull(arr);
  if (bFirst) {
    InsertAt(arr, 1, pBar);
    if (!IsNullAt(arr, 2)) InsertAt(arr, 2, nullptr);
    return 1;
  }
  if (At(arr, Size(arr) - 1) != nullptr) arr.Add(nullptr);
  int nPos = static_cast<int>(arr.Add(pBar));
  arr.Add(nullptr);
  return nPos;
}

int BreakAroundWholeRowBars(CPtrArray& arr, int nPos, const std::function<bool(void*)>& wholeRow) {
  if (nPos <= 0 || nPos >= Size(arr)) return nPos;
  void* pPrev = At(arr, nPos - 1);
  // The front neighbour comes first because its break moves the bar; nPos follows, so the next
  // neighbour is looked up from the new position.
  if (IsBarEntry(pPrev) && wholeRow(pPrev)) InsertAt(arr, nPos++, nullptr);
  if (nPos + 1 < Size(arr)) {
    void* pNext = At(arr, nPos + 1);
    if (IsBarEntry(pNext) && wholeRow(pNext)) InsertAt(arr, nPos + 1, nullptr);
  }
  return nPos;
}

bool IsEmptyEntryList(const CPtrArray& arr) {
  for (int i = 0; i < Size(arr); ++i)
    if (At(arr, i) != nullptr) return false;
  return true;
}

std::vector<void*> TakeForRelease(CPtrArray& arr) {
  std::vector<void*> bars;
  // Walking backwards keeps RemoveAt from shifting entries still to be visited. The first and last
  // entries stay, bars come out last to first, and other entries are dropped without being
  // returned.
  for (int i = Size(arr) - 2; i >= 1; --i) {
    if (IsBarEntry(At(arr, i))) bars.push_back(At(arr, i));
    arr.RemoveAt(i);
  }
  return bars;
}

}  // namespace extdock
