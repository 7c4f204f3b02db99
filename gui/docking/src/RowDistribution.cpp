// How a row shares its length (see RowDistribution.h).
#include "RowDistribution.h"

#include <algorithm>
#include <cstdlib>

#include "DockEntryList.h"

namespace extdock {
namespace {

struct RowBar {
  int index = 0;
  void* bar = nullptr;
  RowBarInfo info;
};

// The visible bars of the row holding pThis, and whether pThis is the
// first resizable one among them. Answers false when pThis is not listed.
bool ReadRow(const CPtrArray& arr, const void* pThis, const RowBarQuery& query, std::vector<RowBar>* row,
             bool* pFirstResizable) {
  std::vector<RowBar> bars;
  bool bMet = false, bResizableBefore = false;
  for (int i = 0; i < static_cast<int>(arr.GetSize()); ++i) {
    void* p = arr.GetAt(i);
    if (p == nullptr) {
      if (bMet) break;
      bars.clear();
      bResizableBefore = false;
      continue;
    }
    if (!IsBarEntry(p)) continue;
    RowBarInfo info = query(p);
    if (p == pThis) {
      bMet = true;
      *pFirstResizable = !bResizableBefore;
    }
    if (!info.visible) continue;
    if (!bMet && info.kind == RowBarKind::kResizable) bResizableBefore = true;
    bars.push_back({i, p, info});
  }
  *row = bars;
  return bMet;
}

bool IsResizable(const RowBar& b) { return b.info.kind == RowBarKind::kResizable; }

// The pixel-by-pixel walk: delta is handed out one pixel per bar and round
// until it is spent or every bar is at its minimum. The bound of twice the
// pixels to hand out keeps the walk finite whatever the bars' state.
void WalkDelta(std::vector<RowBar*>& resizable, int delta, int nAtMinimum) {
  const int step = delta >= 1 ? 1 : -1;
  const int nMaxRounds = 2 * std::abs(delta);
  const int nBars = static_cast<int>(resizable.size());
  for (int nRound = 0; delta != 0 && nAtMinimum < nBars && nRound < nMaxRounds; ++nRound) {
    for (RowBar* b : resizable) {
      if (delta == 0 || nAtMinimum >= nBars) break;
      if (b->info.length == b->info.minLength) continue;  // a bar at its minimum neither shrinks nor grows
      b->info.length += step;
      delta -= step;
      if (b->info.length == b->info.minLength) ++nAtMinimum;
    }
  }
}

}  // namespace

int AvailableRowLength(int layoutExtent, bool layoutEmpty, int clientExtent) {
  if (layoutExtent != 0 && !layoutEmpty) return layoutExtent;
  return clientExtent < 1 ? 3 : clientExtent;
}

RowDistribution DistributeRow(CPtrArray& arr, const void* pThis, int available, int borders2,
                              const RowBarQuery& query) {
  RowDistribution result;
  std::vector<RowBar> row;
  bool bFirst = false;
  if (!ReadRow(arr, pThis, query, &row, &bFirst) || !bFirst) return result;
  auto itThis = std::find_if(row.begin(), row.end(), [pThis](const RowBar& b) { return b.bar == pThis; });
  if (itThis == row.end()) return result;  // hidden: the layout never asks a hidden bar
  const int nThis = static_cast<int>(itThis - row.begin());

  int nThickness = 0;
  for (const RowBar& b : row)
    if (IsResizable(b)) nThickness = std::max(nThickness, b.info.thickness);

  if (row.size() == 1) {
    row[0].info.length = std::max(row[0].info.minLength, available);
  } else {
    // The row fits while its fixed bars and its resizable bars at their
    // minimums do; the room for the resizable bars is what the others leave
    // of the available length.
    int used = borders2, nResizableSum = 0, nRoom = available;
    int nOverflow = -1;
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      RowBar& b = row[i];
      if (IsResizable(b)) b.info.length = std::max(b.info.length, b.info.minLength);
      const int need = IsResizable(b) ? b.info.minLength : b.info.length;
      if (used + need > available) {
        nOverflow = i;
        break;
      }
      used += need;
      if (IsResizable(b)) nResizableSum += b.info.length;
      else nRoom -= b.info.length;
    }
    if (nOverflow >= 0 && nOverflow < nThis) {
      // The bars before this one fill the row: this one starts the next.
      InsertRowBreak(arr, row[nOverflow].index + 1);
      result.outcome = RowDistribution::Outcome::kRowBroken;
      return result;
    }
    if (nOverflow == nThis) {
      // Only the fixed bars before it fit: it takes what they leave (never
      // less than its minimum) and the bars after it start the next row.
      RowBar& b = row[nThis];
      b.info.length = std::max(b.info.minLength, available - used);
      if (nThis + 1 < static_cast<int>(row.size())) InsertRowBreak(arr, b.index + 1);
      row.resize(nThis + 1);
    } else {
      if (nOverflow > nThis) {
        InsertRowBreak(arr, row[nOverflow].index);
        row.resize(nOverflow);
      }
      std::vector<RowBar*> resizable;
      for (RowBar& b : row)
        if (IsResizable(b)) resizable.push_back(&b);
      int nAtMinimum = 0;
      for (RowBar* b : resizable)
        if (b->info.length == b->info.minLength) ++nAtMinimum;
      const int delta = nRoom - nResizableSum;
      if (nAtMinimum < static_cast<int>(resizable.size())) {
        WalkDelta(resizable, delta, nAtMinimum);
      } else if (!resizable.empty()) {
        // Every bar at its minimum: the last one takes the whole surplus.
        RowBar* last = resizable.back();
        last->info.length = std::max(last->info.minLength, last->info.length + delta);
      }
    }
  }

  // Every resizable bar of the row gets the row's thickness; the bars
  // follow each other from the row's start.
  int offset = 0;
  for (RowBar& b : row) {
    if (IsResizable(b)) result.sizes.push_back({b.bar, b.info.length, nThickness});
    result.placements.push_back({b.bar, offset});
    offset += b.info.length;
  }
  result.outcome = RowDistribution::Outcome::kDistributed;
  return result;
}

}  // namespace extdock
