// The rows of a dock bar (see dockrows.h).
#include "dockrows.h"

#include <algorithm>

namespace orvo_afx {
namespace {

void* At(const CPtrArray& arr, int i) { return arr.GetAt(i); }

// After an entry at nPos was taken out: a row that is empty now (a null
// before and a null at nPos) loses its terminating null.
void DropEmptyRowAt(CPtrArray& arr, int nPos) {
  if (nPos >= 1 && nPos < arr.GetSize() && At(arr, nPos - 1) == nullptr && At(arr, nPos) == nullptr)
    arr.RemoveAt(nPos);
}

}  // namespace

int DockRowsFind(const CPtrArray& arr, const void* p, int nPosExclude) {
  for (int i = 0; i < arr.GetSize(); ++i)
    if (i != nPosExclude && At(arr, i) == p) return i;
  return -1;
}

int DockRowsInsert(CPtrArray& arr, void* pBar, const LayRect& rect, int ptMidAcross, bool bHorz, int cyBorder2,
                   const std::function<bool(void*, LayRect*)>& visibleRect) {
  if (arr.GetSize() == 0) arr.Add(nullptr);
  int nInsertAfter = 0;
  int nRowThickness = 0;
  int nReach = 0;
  for (int nPos = 0; nPos < arr.GetSize(); ++nPos) {
    void* p = At(arr, nPos);
    LayRect barRect;
    if (p != nullptr) {
      if (IsDockPlaceholder(p) || !visibleRect(p, &barRect)) continue;
      nRowThickness = std::max(nRowThickness, bHorz ? barRect.Height() : barRect.Width() - 1);
      if (bHorz ? rect.left > barRect.left : rect.top > barRect.top) nInsertAfter = nPos;
      continue;
    }
    // The end of a row (or the leading null).
    nReach += nRowThickness - cyBorder2;
    nRowThickness = 0;
    if (ptMidAcross < nReach) {
      if (nPos == 0) arr.InsertAt(nInsertAfter + 1, static_cast<void*>(nullptr));  // a new first row
      arr.InsertAt(nInsertAfter + 1, pBar);
      return nInsertAfter + 1;
    }
    nInsertAfter = nPos;
  }
  // A new row at the end.
  arr.InsertAt(nInsertAfter + 1, static_cast<void*>(nullptr));
  arr.InsertAt(nInsertAfter + 1, pBar);
  return nInsertAfter + 1;
}

void DockRowsRemoveAt(CPtrArray& arr, int nPos, unsigned nPlaceholderId, bool bRemovePlaceholder, unsigned nBarId) {
  if (nPos <= 0 || nPos >= arr.GetSize()) return;  // entry 0 is never a bar
  if (nPlaceholderId != 0) {
    void* pHolder = DockPlaceholder(nPlaceholderId);
    arr.SetAt(nPos, pHolder);
    // One place per id: an older placeholder keeps it.
    if (DockRowsFind(arr, pHolder, nPos) > 0) {
      arr.RemoveAt(nPos);
      DropEmptyRowAt(arr, nPos);
    }
    return;
  }
  arr.RemoveAt(nPos);
  DropEmptyRowAt(arr, nPos);
  if (bRemovePlaceholder && nBarId != 0) DockRowsRemovePlaceholder(arr, nBarId);
}

void DockRowsRemovePlaceholder(CPtrArray& arr, unsigned nID) {
  if (nID == 0) return;
  int nPos = DockRowsFind(arr, DockPlaceholder(nID));
  if (nPos <= 0) return;
  arr.RemoveAt(nPos);
  DropEmptyRowAt(arr, nPos);
}

int DockRowsBarCount(const CPtrArray& arr) {
  int n = 0;
  for (int i = 0; i < arr.GetSize(); ++i)
    if (At(arr, i) != nullptr && !IsDockPlaceholder(At(arr, i))) ++n;
  return n;
}

std::string DockRowsDump(const CPtrArray& arr, const std::function<std::string(void*)>& name) {
  std::string out;
  bool open = false;
  for (int i = 1; i < arr.GetSize(); ++i) {
    void* p = At(arr, i);
    if (p == nullptr) {
      if (open) out += "]";
      else out += (out.empty() ? "" : " ") + std::string("[]");  // an empty row (malformed)
      open = false;
      continue;
    }
    out += open ? " " : (out.empty() ? "[" : " [");
    open = true;
    out += IsDockPlaceholder(p) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(p)) : name(p);
  }
  if (open) out += "]...";  // a row without its terminating null
  if (arr.GetSize() == 0 || At(arr, 0) != nullptr) out = "!" + out;  // entry 0 must be null
  return out;
}

}  // namespace orvo_afx
