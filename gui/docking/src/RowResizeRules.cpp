// The arithmetic of the splitter drags (see RowResizeRules.h).
#include "RowResizeRules.h"

#include <algorithm>

namespace extdock {

// Turns splitter positions into thicknesses, lengths and limits, using only the values passed in.
// NewRowThickness sizes a whole row, and its upper limit wins over its lower one. The bar
// functions trade length between neighbours and bound the drag, and the last two share length out
// over a list.
bool NewRowThickness(const RowResizeInput& in, int* pThickness) {
  const int maxHorz = in.frameHeight - in.minExtentVert;
  const int maxVert = in.frameWidth - in.minExtentHorz;
  if (maxHorz <= 0 || maxVert <= 0) return false;
  const int half = in.splitterThickness / 2;
  int thickness = 0;
  switch (in.side) {
    case DockSide::kTop: thickness = in.cursorY + half; break;
    case DockSide::kBottom: thickness = in.currentThickness - in.cursorY + half; break;
    case DockSide::kLeft: thickness = in.cursorX + half; break;
    case DockSide::kRight: thickness = in.currentThickness - in.cursorX + half; break;
  }
  const bool bHorz = IsHorizontalSide(in.side);
  thickness = std::max(thickness, 2 * (bHorz ? in.minExtentVert : in.minExtentHorz));
  thickness = std::min(thickness, bHorz ? maxHorz : maxVert);
  *pThickness = thickness;
  return true;
}

// The leading edge shortens the bar as p grows, the trailing edge lengthens it. Example: L 100, s
// 4, p 10 gives 92 leading and 12 trailing, if m allows.
int NewBarLength(bool bTrailing, int p, int s, int L, int m) {
  int length = bTrailing ? s / 2 + p : L + s / 2 - p;
  return std::max(length, m);
}

// A positive trackValue moves length from the bar to its neighbour. Example: 100 and 50, neighbour
// minimum 40, trackValue -30 gives 110 and 40.
BarResizeCommit CommitBarResize(int length, int minLength, bool bHasNeighbour, int neighbourLength,
                                int neighbourMin, int trackValue) {
  BarResizeCommit out{length, neighbourLength};
  if (!bHasNeighbour || trackValue == 0) return out;
  out.neighbourLength += trackValue;
  if (out.neighbourLength < neighbourMin) {
    out.length -= neighbourMin - out.neighbourLength;  // the bar gives back what the neighbour cannot
    out.neighbourLength = neighbourMin;
  }
  out.length = std::max(out.length - trackValue, minLength);
  return out;
}

// If the bounds cross, lower wins.
int OutlineBounds::Clamp(int v) const { return std::max(lower, std::min(v, upper)); }

OutlineBounds BarOutlineBounds(bool bTrailing, int barStart, int barEnd, int minLength, int dockStart,
                               int dockEnd, int extentsBefore, int extentsAfter) {
  if (bTrailing) return {barStart + minLength, dockEnd - extentsAfter};
  // The leading edge may go back as far as the bars before it can shrink.
  return {dockStart + extentsBefore, barEnd - minLength};
}

TrackerRect TrackerRectAt(bool bAxisVertical, int spanLow, int spanHigh, int trackPos, int thickness) {
  // The far side adds the full thickness, so odd values lose no pixel: 5 at 50 spans 48 to 53.
  const int low = trackPos - thickness / 2;
  if (bAxisVertical) return {spanLow, low, spanHigh, low + thickness};
  return {low, spanLow, low + thickness, spanHigh};
}

// Returns the amount that could not be taken. Example: lengths 10 and 10, minimums 5 and 9, amount
// 4 gives 7 and 9 and returns 0.
int ShrinkRoundRobin(std::vector<int>& lengths, const std::vector<int>& minimums, const std::vector<bool>& skip,
                     int amount) {
  const size_t n = std::min({lengths.size(), minimums.size(), skip.size()});
  while (amount > 0) {
    bool bGave = false;
    for (size_t i = 0; i < n && amount > 0; ++i) {
      if (skip[i] || lengths[i] <= minimums[i]) continue;
      --lengths[i];
      --amount;
      bGave = true;
    }
    if (!bGave) break;  // every bar at its minimum
  }
  return amount;
}

// The sum of the lengths stays the same, and an invalid nThis changes nothing.
void ExpandToFreedLength(std::vector<int>& lengths, const std::vector<int>& minimums, int nThis) {
  const int n = static_cast<int>(std::min(lengths.size(), minimums.size()));
  if (nThis < 0 || nThis >= n) return;
  for (int i = 0; i < n; ++i) {
    if (i == nThis) continue;
    lengths[nThis] += lengths[i] - minimums[i];
    lengths[i] = minimums[i];
  }
}

}  // namespace extdock
