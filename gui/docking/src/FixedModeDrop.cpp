// The drag step's decisions for toolbars and the menu bar (FixedModeDrop.h).
#include "FixedModeDrop.h"

#include <cstdlib>

namespace extdock {

namespace {

bool Contains(const LayRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

LayRect Grown(LayRect r, int by) {
  r.left -= by;
  r.top -= by;
  r.right += by;
  r.bottom += by;
  return r;
}

// The frame area collapsed onto one side: where a hidden dock bar would
// start to grow.
LayRect CollapsedOnto(LayRect r, int nSide) {
  switch (nSide) {
    case kDropTop: r.bottom = r.top; break;
    case kDropBottom: r.top = r.bottom; break;
    case kDropLeft: r.right = r.left; break;
    default: r.left = r.right; break;
  }
  return r;
}

// Reaches kCatchInward into the frame and out to the frame area's edge.
LayRect WidenedToward(LayRect r, int nSide, const LayRect& area) {
  switch (nSide) {
    case kDropTop:
      r.bottom += kCatchInward;
      r.top = area.top;
      break;
    case kDropBottom:
      r.top -= kCatchInward;
      r.bottom = area.bottom;
      break;
    case kDropLeft:
      r.right += kCatchInward;
      r.left = area.left;
      break;
    default:
      r.left -= kCatchInward;
      r.right = area.right;
      break;
  }
  return r;
}

}  // namespace

int DropSideOf(unsigned nDockBarId) {
  for (int i = 0; i < kDropSides; ++i)
    if (kDropSideIds[static_cast<size_t>(i)] == nDockBarId) return i;
  return -1;
}

LayRect GrowFrameArea(const LayRect& frame, int cxBorder, int cyBorder) {
  LayRect r = frame;
  r.left -= 2 * cxBorder;
  r.right += 2 * cxBorder;
  r.top -= 2 * cyBorder;
  r.bottom += 2 * cyBorder;
  return r;
}

std::array<LayRect, kDropSides> SideCatchZones(const std::array<FixedDropSide, kDropSides>& sides,
                                               const LayRect& frameArea) {
  std::array<LayRect, kDropSides> zones;
  for (int i = 0; i < kDropSides; ++i) {
    const FixedDropSide& s = sides[static_cast<size_t>(i)];
    const LayRect start = s.exists && s.visible ? s.window : CollapsedOnto(frameArea, i);
    zones[static_cast<size_t>(i)] = WidenedToward(start, i, frameArea);
  }
  // The side zones run between the top and bottom zones, overlapping each
  // by the inward reach.
  for (int i : {kDropLeft, kDropRight}) {
    zones[static_cast<size_t>(i)].top = zones[kDropTop].bottom - kCatchInward;
    zones[static_cast<size_t>(i)].bottom = zones[kDropBottom].top + kCatchInward;
  }
  return zones;
}

FixedDropPlan PlanFixedModeDrop(const std::array<FixedDropSide, kDropSides>& sides, const LayRect& frameArea,
                                int nPresentSide, int x, int y, bool bCtrl) {
  FixedDropPlan plan;
  if (bCtrl || !Contains(frameArea, x, y)) {
    plan.floatAtPointer = true;
    return plan;
  }
  const std::array<LayRect, kDropSides> zones = SideCatchZones(sides, frameArea);
  std::array<bool, kDropSides> over{};
  for (int i = 0; i < kDropSides; ++i)
    over[static_cast<size_t>(i)] =
        sides[static_cast<size_t>(i)].exists && Contains(Grown(zones[static_cast<size_t>(i)], kCatchSlack), x, y);
  int present = nPresentSide >= 0 && nPresentSide < kDropSides ? nPresentSide : -1;
  if (present >= 0 && !over[static_cast<size_t>(present)]) present = -1;
  if (present >= 0) {
    plan.sides.push_back(present);
    plan.firstIsPresent = true;
  }
  // Visible dock bars before hidden ones, each group in side order.
  for (bool bVisible : {true, false})
    for (int i = 0; i < kDropSides; ++i)
      if (i != present && over[static_cast<size_t>(i)] && sides[static_cast<size_t>(i)].visible == bVisible)
        plan.sides.push_back(i);
  plan.floatAtPointer = plan.sides.empty();
  return plan;
}

RowBand MakeRowBand(const LayRect& rowUnion, int nSide) {
  const bool bHorz = nSide == kDropTop || nSide == kDropBottom;
  RowBand band;
  band.nearEdge = NearEdge(rowUnion, !bHorz) - 1;
  band.farEdge = FarEdge(rowUnion, !bHorz) + 1;
  if (nSide == kDropTop || nSide == kDropLeft) band.nearEdge += 2;
  else band.farEdge -= 2;
  return band;
}

BandPlace ClassifyInBand(const RowBand& band, int across) {
  if (across > band.nearEdge && across < band.farEdge) return BandPlace::kInside;
  return across > band.nearEdge ? BandPlace::kAfter : BandPlace::kBefore;
}

bool ShouldResetRecordForDrag(const RowPositionRecord& rec, bool bWholeRow, bool bHorzDock, const LaySize& client) {
  if (rec.nOrder == 0 || bWholeRow) return false;
  if (rec.dwFlags & RowPositionRecord::kNotYetDragged) return true;
  return bHorzDock && (rec.rcPreferred.Width() >= client.cx || rec.rcPreferred.Height() >= client.cy);
}

bool FitsInFullRow(const std::vector<int>& rowLengths, int barMinLength, int clientLength) {
  long long total = barMinLength;
  for (int n : rowLengths) total += n;
  return total < clientLength;
}

LayRect RowSwapRegion(const LayRect& neighbourUnion, const LayRect& ownUnion, int dockLength, bool bHorz) {
  LayRect r = neighbourUnion;
  (bHorz ? r.left : r.top) = 0;
  (bHorz ? r.right : r.bottom) = dockLength;
  // Rows follow each other toward larger coordinates, so toward the bar's
  // row from a row before it and away from it from a row after it are the
  // same direction.
  const int shift = std::abs(FarEdge(ownUnion, !bHorz) - FarEdge(neighbourUnion, !bHorz));
  MoveAlong(r, shift, !bHorz);
  return r;
}

void FloatCorner(int x, int y, int m, int* pLeft, int* pTop) {
  *pLeft = x - m;
  *pTop = y - m / 2;
}

}  // namespace extdock
