// The outer dock bar's row layout (OuterRowLayout.h).
#include "OuterRowLayout.h"

#include <algorithm>
#include <climits>

namespace extdock {

// Lays out the items of a dock row along one axis, with edge helpers that let the same code serve
// horizontal and vertical rows. LayoutRow has BuildRowOrder rank the items, then puts them down
// one by one at the running position in pPt. When an item reaches the end, FitRow slides or
// squeezes the current line, and if that fails CloseLayoutRow ends it and a new one starts. Items
// are then moved toward their preferred places. DecideLiveMove uses the resulting OuterRowState to
// choose what a drag does. A lower nOrder means a higher priority throughout.
int NearEdge(const LayRect& r, bool bHorz) { return bHorz ? r.left : r.top; }
int FarEdge(const LayRect& r, bool bHorz) { return bHorz ? r.right : r.bottom; }
int Length(const LayRect& r, bool bHorz) { return bHorz ? r.Width() : r.Height(); }
int Length(const LaySize& s, bool bHorz) { return bHorz ? s.cx : s.cy; }
bool IsEmptyRect(const LayRect& r) { return r.right <= r.left || r.bottom <= r.top; }

void MoveAlong(LayRect& r, int delta, bool bHorz) {
  if (bHorz) {
    r.left += delta;
    r.right += delta;
  } else {
    r.top += delta;
    r.bottom += delta;
  }
}

namespace {

void SetNear(LayRect& r, int v, bool bHorz) { (bHorz ? r.left : r.top) = v; }
void SetFar(LayRect& r, int v, bool bHorz) { (bHorz ? r.right : r.bottom) = v; }
int CrossNear(const LayRect& r, bool bHorz) { return NearEdge(r, !bHorz); }
int CrossSize(const LayRect& r, bool bHorz) { return Length(r, !bHorz); }
int PreferredLength(const RowPositionRecord& rec, bool bHorz) {
  return bHorz ? rec.nPreferredLengthHorz : rec.nPreferredLengthVert;
}
std::int32_t& PreferredLengthRef(RowPositionRecord& rec, bool bHorz) {
  return bHorz ? rec.nPreferredLengthHorz : rec.nPreferredLengthVert;
}
int MinLength(const OuterLayoutItem& it, bool bHorz) { return Length(it.sizeMin, bHorz); }

// An item's rectangle at (along, across) with its asked-for size.
LayRect PlaceAt(const LayRect& pt, const LaySize& size) {
  LayRect r;
  r.left = pt.left;
  r.top = pt.top;
  r.right = pt.left + size.cx;
  r.bottom = pt.top + size.cy;
  return r;
}

// Grows squeezed items back toward their preferred lengths, the highest
// priority first, each taking from the items of lower priority than its own,
// the lowest first (a higher priority is never squeezed for a lower one);
// none goes below its minimal length.
void GrowTowardPreferred(std::vector<LayRect>& rc, const std::vector<OuterLayoutItem>& items,
                         const std::vector<int>& order, int nFirst, int nLast, bool bHorz) {
  auto inLine = [&](int i) { return i >= nFirst && i <= nLast; };
  for (size_t rank = 0; rank < order.size(); ++rank) {
    const int grower = order[rank];
    // An item without a record has no preferred length and cannot grow. It can still give, and
    // since it stands last in the order it is asked first.
    if (!inLine(grower) || items[static_cast<size_t>(grower)].record == nullptr) continue;
    const size_t g = static_cast<size_t>(grower - nFirst);
    int want = PreferredLength(*items[static_cast<size_t>(grower)].record, bHorz) - Length(rc[g], bHorz);
    // The scan stops at rank + 1, so a grower never takes from itself or from a higher rank.
    // Example: lengths 60 and 40, minimums 30, the second item ranked first and preferring 50: it
    // takes 10 and the lengths become 50 and 50.
    for (size_t k = order.size(); k-- > rank + 1 && want > 0;) {
      const int donor = order[k];
      if (!inLine(donor)) continue;
      const size_t d = static_cast<size_t>(donor - nFirst);
      const int spare = Length(rc[d], bHorz) - MinLength(items[static_cast<size_t>(donor)], bHorz);
      const int give = std::min(std::max(spare, 0), want);
      SetFar(rc[d], FarEdge(rc[d], bHorz) - give, bHorz);
      // What one item loses the other gains, so the line keeps its total length. The edges may
      // overlap until the packing below.
      SetFar(rc[g], FarEdge(rc[g], bHorz) + give, bHorz);
      want -= give;
    }
  }
  // Packed again without gaps from the row start.
  int at = 0;
  for (LayRect& r : rc) {
    MoveAlong(r, at - NearEdge(r, bHorz), bHorz);
    at = FarEdge(r, bHorz);
  }
}

}  // namespace

// Fills the gaps in the records, then returns the item indices by rising nOrder, with items
// lacking a record at the end. The changes stay in the records after the call.
std::vector<int> BuildRowOrder(std::vector<OuterLayoutItem>& items) {
  const int n = static_cast<int>(items.size());
  // New numbers start above the item count and above each number already in use, so unranked
  // records line up behind ranked ones. Example: orders 0, 2, 0 become 4, 2, 5, and the result is
  // 1, 0, 2.
  int next = n + 1;
  for (const OuterLayoutItem& it : items)
    if (it.record != nullptr) next = std::max(next, it.record->nOrder + 1);
  for (OuterLayoutItem& it : items) {
    RowPositionRecord* rec = it.record;
    if (rec == nullptr) continue;
    if (rec->nOrder == 0) rec->nOrder = next++;
    if (IsEmptyRect(rec->rcPreferred)) rec->rcPreferred = it.rcCurrent;
    std::int32_t& horz = PreferredLengthRef(*rec, true);
    std::int32_t& vert = PreferredLengthRef(*rec, false);
    if (horz == 0) horz = it.rcCurrent.Width();
    if (vert == 0) vert = it.rcCurrent.Height();
    // A preferred length must not exceed the calculated size, or GrowTowardPreferred would stretch
    // the item beyond it.
    horz = std::min<std::int32_t>(horz, it.sizeCalc.cx);
    vert = std::min<std::int32_t>(vert, it.sizeCalc.cy);
  }
  std::vector<int> order;
  for (int i = 0; i < n; ++i)
    if (items[static_cast<size_t>(i)].record != nullptr) order.push_back(i);
  // Stable, so records with equal numbers keep their order in the row.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return items[static_cast<size_t>(a)].record->nOrder < items[static_cast<size_t>(b)].record->nOrder;
  });
  for (int i = 0; i < n; ++i)
    if (items[static_cast<size_t>(i)].record == nullptr) order.push_back(i);
  return order;
}

// Tries to bring items nFirst to nLast within nMaxLength, first by closing gaps and then by
// squeezing toward the minimal lengths. It works on copies in rc, so a false answer leaves the
// items' rectangles untouched. An empty or invalid range counts as fitting.
bool FitRow(std::vector<OuterLayoutItem>& items, const std::vector<int>& order, int nFirst, int nLast,
            int nMaxLength, bool bHorz, bool* pbCanReposition, bool* pbCompressed) {
  if (nFirst < 0 || nLast >= static_cast<int>(items.size()) || nFirst > nLast) return true;
  std::vector<LayRect> rc;
  for (int i = nFirst; i <= nLast; ++i) rc.push_back(items[static_cast<size_t>(i)].rcPlaced);
  const size_t count = rc.size();

  // Adds the room before the first item, between the items and after the last one. The last part
  // is negative when the line runs over the end, so the sum equals nMaxLength minus the total
  // length.
  int freeSpace = NearEdge(rc[0], bHorz);
  int total = 0;
  for (size_t i = 0; i < count; ++i) {
    total += Length(rc[i], bHorz);
    if (i + 1 < count) freeSpace += NearEdge(rc[i + 1], bHorz) - FarEdge(rc[i], bHorz);
  }
  freeSpace += nMaxLength - FarEdge(rc[count - 1], bHorz);
  const int excess = total - nMaxLength;

  bool fits = false;
  bool squeezed = false;
  if (freeSpace > 0) {
    int limit = nMaxLength;
    // Walks from the end and moves back only items that cross the limit, so gaps nearer the start
    // survive when they are not needed.
    for (size_t k = count; k-- > 0;) {
      if (FarEdge(rc[k], bHorz) > limit) MoveAlong(rc[k], limit - FarEdge(rc[k], bHorz), bHorz);
      limit = NearEdge(rc[k], bHorz);
    }
    fits = NearEdge(rc[0], bHorz) >= 0;
  }
  if (!fits) {
    const int shortfall = freeSpace > 0 ? excess - freeSpace : excess;
    if (shortfall < 0) return false;
    int missing = shortfall;
    int limit = nMaxLength;
    // Packs the line against the end and shrinks each item from its near edge, the last item
    // first. Example: 0-60 and 60-110 in a length of 100 with minimums of 30: the second becomes
    // 60-100 and the first stays at 0-60.
    for (size_t k = count; k-- > 0;) {
      MoveAlong(rc[k], limit - FarEdge(rc[k], bHorz), bHorz);
      const int spare = Length(rc[k], bHorz) - MinLength(items[static_cast<size_t>(nFirst) + k], bHorz);
      const int give = std::min(std::max(spare, 0), missing);
      SetNear(rc[k], NearEdge(rc[k], bHorz) + give, bHorz);
      missing -= give;
      limit = NearEdge(rc[k], bHorz);
    }
    // Even the minimal lengths are too long together. Clearing the flag makes LayoutRow skip its
    // moves toward the preferred places.
    if (missing > 0 || NearEdge(rc[0], bHorz) < 0) {
      if (pbCanReposition != nullptr) *pbCanReposition = false;
      return false;
    }
    squeezed = true;
    // The squeeze above took from the last items regardless of priority; this shares the loss out
    // again by rank. With a single item there is nobody to take from.
    if (NearEdge(rc[0], bHorz) == 0 && count > 1) {
      GrowTowardPreferred(rc, items, order, nFirst, nLast, bHorz);
      if (pbCompressed != nullptr && (nFirst == 0 || nLast + 1 == static_cast<int>(items.size())))
        *pbCompressed = true;
    }
  }
  for (size_t k = 0; k < count; ++k) {
    items[static_cast<size_t>(nFirst) + k].rcPlaced = rc[k];
    // A line that was squeezed and still leaves the row on either end
    // counts as compressed too: the live move must not hope for room there.
    if (squeezed && pbCompressed != nullptr && (NearEdge(rc[k], bHorz) < 0 || FarEdge(rc[k], bHorz) > nMaxLength))
      *pbCompressed = true;
  }
  return true;
}

// Stretches the items that ask for it to the thickest among themselves. Other items neither change
// nor count toward that thickness, and fewer than two matching items leave nothing to do.
void EqualizeRowThickness(std::vector<OuterLayoutItem>& items, int nFirst, int nLast, bool bHorz) {
  int matching = 0, thickest = 0;
  for (int i = nFirst; i <= nLast; ++i) {
    const OuterLayoutItem& it = items[static_cast<size_t>(i)];
    if (!it.matchesRowThickness) continue;
    ++matching;
    thickest = std::max(thickest, CrossSize(it.rcPlaced, bHorz));
  }
  if (matching < 2) return;
  for (int i = nFirst; i <= nLast; ++i) {
    OuterLayoutItem& it = items[static_cast<size_t>(i)];
    if (it.matchesRowThickness) SetFar(it.rcPlaced, CrossNear(it.rcPlaced, bHorz) + thickest, !bHorz);
  }
}

// Ends a line: moves the position across by its thickness, widens the total size and resets the
// position along to 0. A thickness of 0 means nothing was placed, so a repeated call changes
// nothing.
void CloseLayoutRow(int* pnThickness, LaySize* pSize, LayRect* pPt, bool bHorz) {
  if (*pnThickness == 0) return;
  if (bHorz) {
    pPt->top += *pnThickness;
    pSize->cx = std::max(pSize->cx, pPt->left);
    // One is taken off the size but not off the position, so it does not add up over the lines.
    // Example: two lines of 20 give 19, then 39.
    pSize->cy = std::max(pSize->cy, pPt->top) - 1;
    pPt->left = 0;
  } else {
    pPt->left += *pnThickness;
    pSize->cy = std::max(pSize->cy, pPt->top);
    pSize->cx = std::max(pSize->cx, pPt->left) - 1;
    pPt->top = 0;
  }
  *pnThickness = 0;
}

namespace {

// Moves item i by up to `delta` along, pushing its neighbours on that side;
// nothing passes 0 or the available length.
void PushTowardPreferred(std::vector<OuterLayoutItem>& items, size_t i, int delta, int length, bool bHorz) {
  const size_t n = items.size();
  if (delta > 0) {
    // Room counts the gaps beyond the item as usable, since its neighbours can be pushed together
    // up to the end. Example: length 200, item 0-50, next 60-100: room is 110, and a move by 20
    // pushes the next one to 70-110.
    int room = length - FarEdge(items[i].rcPlaced, bHorz);
    for (size_t j = i + 1; j < n; ++j) room -= Length(items[j].rcPlaced, bHorz);
    delta = std::min(delta, std::max(room, 0));
    MoveAlong(items[i].rcPlaced, delta, bHorz);
    for (size_t j = i + 1; j < n; ++j) {
      const int overlap = FarEdge(items[j - 1].rcPlaced, bHorz) - NearEdge(items[j].rcPlaced, bHorz);
      if (overlap > 0) MoveAlong(items[j].rcPlaced, overlap, bHorz);
    }
  } else if (delta < 0) {
    int room = NearEdge(items[i].rcPlaced, bHorz);
    for (size_t j = 0; j < i; ++j) room -= Length(items[j].rcPlaced, bHorz);
    delta = std::max(delta, -std::max(room, 0));
    MoveAlong(items[i].rcPlaced, delta, bHorz);
    // Goes outward from the moved item, so each neighbour is checked against one that already has
    // its new place.
    for (size_t j = i; j-- > 0;) {
      const int overlap = FarEdge(items[j].rcPlaced, bHorz) - NearEdge(items[j + 1].rcPlaced, bHorz);
      if (overlap > 0) MoveAlong(items[j].rcPlaced, -overlap, bHorz);
    }
  }
}

// Moves an item only within the gap beside it and displaces nobody. The first item does not move
// back here, nor the last one forward.
void ShiftBetweenNeighbours(std::vector<OuterLayoutItem>& items, size_t i, int delta, bool bHorz) {
  LayRect& r = items[i].rcPlaced;
  if (delta < 0) {
    if (i == 0) return;
    const int gap = NearEdge(r, bHorz) - FarEdge(items[i - 1].rcPlaced, bHorz);
    delta = std::max(delta, -std::max(gap, 0));
  } else if (delta > 0) {
    if (i + 1 == items.size()) return;
    const int gap = NearEdge(items[i + 1].rcPlaced, bHorz) - FarEdge(r, bHorz);
    delta = std::min(delta, std::max(gap, 0));
  }
  MoveAlong(r, delta, bHorz);
}

bool WantsPreferredPlace(const OuterLayoutItem& it) {
  return it.record != nullptr && it.record->nOrder != 0 && !IsEmptyRect(it.record->rcPreferred) &&
         !(it.record->rcPreferred == it.rcPlaced);
}

// Reads the record without a test, so WantsPreferredPlace must have answered true first.
int PreferredDelta(const OuterLayoutItem& it, bool bHorz) {
  return NearEdge(it.record->rcPreferred, bHorz) - NearEdge(it.rcPlaced, bHorz);
}

}  // namespace

// Fills rcPlaced of each item and updates the records on the way. pPt is both the starting point
// and the running position, and pSizeFixed grows as lines are closed.
OuterRowState LayoutRow(std::vector<OuterLayoutItem>& items, const OuterRowInput& in, LaySize* pSizeFixed,
                        LayRect* pPt) {
  OuterRowState state;
  const bool bHorz = in.bHorz;
  const int length = Length(in.available, bHorz);
  const std::vector<int> order = BuildRowOrder(items);
  bool canReposition = true;
  int thickness = 0;
  int lineFirst = 0;
  bool lastOpenedLine = false;
  const int n = static_cast<int>(items.size());
  for (int i = 0; i < n; ++i) {
    OuterLayoutItem& it = items[static_cast<size_t>(i)];
    lastOpenedLine = false;
    it.rcPlaced = PlaceAt(*pPt, it.sizeCalc);
    // A docked item keeps the gap it already has in front of it, but is never put before the
    // running position. A floating row is packed instead.
    if (!in.bFloating && NearEdge(it.rcCurrent, bHorz) > NearEdge(it.rcPlaced, bHorz))
      MoveAlong(it.rcPlaced, NearEdge(it.rcCurrent, bHorz) - NearEdge(it.rcPlaced, bHorz), bHorz);
    // FitRow can change the rectangles of the whole line, so it runs only once the item reaches
    // the end and allows compressing.
    if (FarEdge(it.rcPlaced, bHorz) >= length && it.fitsByCompressing &&
        !FitRow(items, order, lineFirst, i, length, bHorz, &canReposition, &state.compressed)) {
      ++state.lines;
      state.compressed = true;
      thickness = std::max(thickness, CrossSize(it.rcPlaced, bHorz));
      EqualizeRowThickness(items, lineFirst, i, bHorz);
      CloseLayoutRow(&thickness, pSizeFixed, pPt, bHorz);
      // The position now points at the start of the new line, so the place from the failed attempt
      // is replaced.
      it.rcPlaced = PlaceAt(*pPt, it.sizeCalc);
      lineFirst = i;
      lastOpenedLine = true;
    }
    (bHorz ? pPt->left : pPt->top) = FarEdge(it.rcPlaced, bHorz);
    thickness = std::max(thickness, CrossSize(it.rcPlaced, bHorz));
  }
  if (n > 0 && !lastOpenedLine) EqualizeRowThickness(items, lineFirst, n - 1, bHorz);
  if (canReposition) {
    // Goes from the lowest priority to the highest, so where wishes collide the more important
    // item moves last and wins.
    for (auto k = order.rbegin(); k != order.rend(); ++k) {
      const size_t i = static_cast<size_t>(*k);
      if (WantsPreferredPlace(items[i])) PushTowardPreferred(items, i, PreferredDelta(items[i], bHorz), length, bHorz);
    }
    // The pushing may have driven items off their places. This pass brings them closer again,
    // using only gaps that are free now.
    for (auto k = order.rbegin(); k != order.rend(); ++k) {
      const size_t i = static_cast<size_t>(*k);
      if (WantsPreferredPlace(items[i])) ShiftBetweenNeighbours(items, i, PreferredDelta(items[i], bHorz), bHorz);
    }
  }
  for (OuterLayoutItem& it : items) {
    // The minimal length is applied after the cut and wins over the row end. Example: near edge
    // 90, minimum 30, length 100: the far edge is cut to 100, then set to 120.
    if (FarEdge(it.rcPlaced, bHorz) > length) SetFar(it.rcPlaced, length, bHorz);
    const int minimal = NearEdge(it.rcPlaced, bHorz) + MinLength(it, bHorz);
    if (FarEdge(it.rcPlaced, bHorz) < minimal) SetFar(it.rcPlaced, minimal, bHorz);
  }
  CloseLayoutRow(&thickness, pSizeFixed, pPt, bHorz);
  return state;
}

// Gives the record at `front` number 1 and renumbers the others from 2 in their existing sequence.
// Example: orders 3, 0, 1 with front 2 and entryCount 3 become 2, 3, 1. Null records are skipped,
// and an invalid front changes nothing.
void BringToFrontOfRowOrder(std::vector<RowPositionRecord*>& rowRecords, int front, int entryCount) {
  if (front < 0 || front >= static_cast<int>(rowRecords.size()) || rowRecords[static_cast<size_t>(front)] == nullptr)
    return;
  int fresh = 4 * entryCount;
  std::vector<RowPositionRecord*> others;
  for (size_t i = 0; i < rowRecords.size(); ++i) {
    RowPositionRecord* rec = rowRecords[i];
    if (rec == nullptr || static_cast<int>(i) == front) continue;
    if (rec->nOrder == 0) rec->nOrder = fresh++;
    ++rec->nOrder;
    others.push_back(rec);
  }
  std::stable_sort(others.begin(), others.end(),
                   [](const RowPositionRecord* a, const RowPositionRecord* b) { return a->nOrder < b->nOrder; });
  rowRecords[static_cast<size_t>(front)]->nOrder = 1;
  int next = 2;
  for (RowPositionRecord* rec : others) rec->nOrder = next++;
}

}  // namespace extdock

namespace extdock {

namespace {

// A gap before some item between `from` and `to` (inclusive), or room
// after the last one when `toEnd`.
bool HasGap(const std::vector<OuterLayoutItem>& items, size_t from, size_t to, bool toEnd, int length, bool bHorz) {
  for (size_t i = from; i <= to; ++i) {
    const int before = i == 0 ? 0 : FarEdge(items[i - 1].rcPlaced, bHorz);
    if (NearEdge(items[i].rcPlaced, bHorz) > before) return true;
  }
  return toEnd && FarEdge(items.back().rcPlaced, bHorz) < length;
}

// Returns the index of the neighbour to change places with, or -1. A neighbour without a record is
// never a partner.
int SwapPartner(const std::vector<OuterLayoutItem>& items, size_t i, int delta, bool bHorz) {
  const LayRect& r = items[i].rcPlaced;
  if (delta < 0 && i > 0 && items[i - 1].record != nullptr) {
    const OuterLayoutItem& prev = items[i - 1];
    // Swaps when the bar has come to the neighbour's preferred start, or when the move takes it
    // within one pixel of the neighbour's near edge. Example: neighbour at 100, bar at 150, delta
    // -50: 100 <= 101, so they swap.
    if (NearEdge(r, bHorz) <= NearEdge(prev.record->rcPreferred, bHorz) ||
        NearEdge(r, bHorz) + delta <= NearEdge(prev.rcPlaced, bHorz) + 1)
      return static_cast<int>(i) - 1;
  }
  if (delta > 0 && i + 1 < items.size() && items[i + 1].record != nullptr) {
    const OuterLayoutItem& next = items[i + 1];
    if (NearEdge(next.rcPlaced, bHorz) - Length(r, bHorz) > NearEdge(next.record->rcPreferred, bHorz) ||
        FarEdge(r, bHorz) + delta >= FarEdge(next.rcPlaced, bHorz) - 1)
      return static_cast<int>(i) + 1;
  }
  return -1;
}

}  // namespace

// Chooses between resizing, following the drag, doing nothing and testing for a swap. It only
// reports the choice; items and records stay unchanged.
LiveMoveDecision DecideLiveMove(const std::vector<OuterLayoutItem>& items, int bar, int delta, const OuterRowState& first,
                                int length, bool bHorz) {
  LiveMoveDecision d;
  if (delta == 0 || bar < 0 || bar >= static_cast<int>(items.size())) return d;
  const size_t i = static_cast<size_t>(bar);
  const OuterLayoutItem& it = items[i];
  if (items.size() < 2 || it.record == nullptr) return d;
  const bool single = first.lines == 1;
  if (first.compressed && single && i != 0) {
    const int now = bHorz ? it.record->nPreferredLengthHorz : it.record->nPreferredLengthVert;
    const int longest = Length(it.sizeCalc, bHorz), shortest = Length(it.sizeMin, bHorz);
    // Dragging back lengthens the bar and dragging forward shortens it, within its calculated and
    // minimal sizes. Example: now 80, longest 85, delta -10 gives 85.
    const int wanted = delta < 0 ? std::min(now - delta, longest) : std::max(now - delta, shortest);
    // A bar already at its limit cannot be resized further and goes on to the swap test below.
    if (wanted != now) {
      d.kind = LiveMoveDecision::Kind::kResize;
      d.bringToFront = true;
      d.newLength = wanted;
      d.reportCompressed = true;
      return d;
    }
  } else if (!first.compressed && single &&
             (delta < 0 ? HasGap(items, 0, i, false, length, bHorz)
                        : HasGap(items, i + 1 < items.size() ? i + 1 : i, items.size() - 1, true, length, bHorz))) {
    d.kind = LiveMoveDecision::Kind::kFollow;
    d.reportCompressed = first.compressed;
    return d;
  } else if (!first.compressed && !single) {
    d.kind = LiveMoveDecision::Kind::kNothing;
    d.reportCompressed = first.compressed;
    return d;
  }
  d.kind = LiveMoveDecision::Kind::kSwapTest;
  d.bringToFront = !(first.compressed && single && i == 0);
  d.swapWith = SwapPartner(items, i, delta, bHorz);
  return d;
}

// Finds where a dragged bar lands among the spans of another row. The scan stops at the first
// match, so the spans must be in ascending order. An insertBefore of -1 with fits set means behind
// the last bar.
AdjacentRowPlace PlaceInAdjacentRow(int barNear, int barLength, int delta, const std::vector<AlongSpan>& targetRow,
                                    int clientLength) {
  AdjacentRowPlace place;
  int used = 0;
  for (const AlongSpan& s : targetRow) used += s.farEdge - s.nearEdge;
  if (barLength > clientLength - used) return place;
  place.fits = true;
  int nearEdge = std::max(barNear + delta, 0);
  const int farEdge = nearEdge + barLength;
  const int n = static_cast<int>(targetRow.size());
  place.insertBefore = -1;
  for (int k = 0; k < n; ++k) {
    const AlongSpan& s = targetRow[static_cast<size_t>(k)];
    const bool overlaps = nearEdge < s.farEdge && farEdge > s.nearEdge;
    if (overlaps) {
      // Over the bar's first half it goes in front, past its middle after it.
      place.insertBefore = (s.nearEdge + s.farEdge) / 2 >= nearEdge ? k : (k + 1 < n ? k + 1 : -1);
      break;
    }
    if (s.nearEdge >= farEdge) {  // in a gap: in front of the next bar along
      place.insertBefore = k;
      break;
    }
  }
  // Keeps the bar from starting behind its successor, then from overlapping its predecessor, which
  // has the last word. Example: spans 0-50 and 100-160, a bar of 40 wanted at 45: it goes before
  // the second span and starts at 50.
  if (place.insertBefore >= 0) nearEdge = std::min(nearEdge, targetRow[static_cast<size_t>(place.insertBefore)].nearEdge);
  const int after = place.insertBefore < 0 ? n - 1 : place.insertBefore - 1;
  if (after >= 0) nearEdge = std::max(nearEdge, targetRow[static_cast<size_t>(after)].farEdge);
  place.nearEdge = nearEdge;
  return place;
}

}  // namespace extdock
