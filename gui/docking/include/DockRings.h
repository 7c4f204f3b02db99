// The rings of dock bars along a frame's sides: on each side a chain from
// the outer dock bar at the frame's edge (ring 0) inward, linked through
// each dock bar's outer and inner neighbour. The bookkeeping here (finding,
// adding, inserting and removing rings, numbering them) is written once
// over any dock bar type with those three members and a host that does the
// window work, so that the native tests run it on plain records.
//
// Classes in this file: RingHost. Functions (all templates): SideOrder,
// UnlinkFromRing, AddInnermostRing, FindRingDockBar, GetInnermostDockBar, GetRingDockBar,
// GetNextInnerRingNo, GetSideDockBar, InsertRing, RemoveEmptyRings.
//
// A dock bar type Bar has: unsigned m_nRingNo; Bar* m_pOuterNeighbour;
// Bar* m_pInnerNeighbour. Sides are numbered in the order every operation
// makes or walks them: top, bottom, left, right.
#ifndef ORVO_GUI_DOCKRINGS_H
#define ORVO_GUI_DOCKRINGS_H

#include <algorithm>
#include <array>
#include <vector>

namespace extdock {

enum RingSide : int { kRingTop = 0, kRingBottom = 1, kRingLeft = 2, kRingRight = 3 };
constexpr int kRingSides = 4;

// What the ring bookkeeping asks of the frame.
template <class Bar>
class RingHost {
 public:
  virtual ~RingHost() = default;
  // The frame's ring dock bars (not those nested in containers), in the
  // order of the frame's list of control bars.
  virtual std::vector<Bar*> DockBars() = 0;
  virtual int SideOf(Bar* bar) = 0;
  virtual bool IsEmpty(Bar* bar) = 0;  // no entry but nulls
  // Makes a dock bar for `side` numbered `ring`, styled after `model` and
  // with an edge taken from it (the window work); null when creation fails.
  // The bookkeeping links it afterwards.
  virtual Bar* CreateRingBar(int side, unsigned ring, Bar* model) = 0;
  // Places `bar` in z-order just after `after`.
  virtual void PlaceAfter(Bar* bar, Bar* after) = 0;
  // Unlinks it (UnlinkFromRing), takes it out of the frame and destroys it.
  virtual void DetachAndDestroy(Bar* bar) = 0;
  virtual void CollapseNestedContainers(Bar* bar) = 0;
  // Collects the containers whose nested dock bar has a window but no bar
  // and lets each one's dock bar collapse it; answers them.
  virtual std::vector<void*> CollapseEmptyContainers() = 0;
};

inline const std::array<int, kRingSides>& SideOrder() {
  static const std::array<int, kRingSides> order = {kRingTop, kRingBottom, kRingLeft, kRingRight};
  return order;
}

// Takes a dock bar out of its chain: its outer and inner neighbours are
// linked to each other.
template <class Bar>
void UnlinkFromRing(Bar* bar) {
  Bar* outer = bar->m_pOuterNeighbour;
  Bar* inner = bar->m_pInnerNeighbour;
  if (outer != nullptr && outer->m_pInnerNeighbour == bar) outer->m_pInnerNeighbour = inner;
  if (inner != nullptr && inner->m_pOuterNeighbour == bar) inner->m_pOuterNeighbour = outer;
  bar->m_pOuterNeighbour = bar->m_pInnerNeighbour = nullptr;
}

template <class Bar>
Bar* GetInnermostDockBar(Bar* bar) {
  // The chain is short; the bound only guards against a broken link.
  for (int n = 0; bar != nullptr && bar->m_pInnerNeighbour != nullptr && n < 4096; ++n) bar = bar->m_pInnerNeighbour;
  return bar;
}

// Adds a ring inside the innermost one; answers its number (0 when no dock
// bar could be made).
template <class Bar>
unsigned AddInnermostRing(RingHost<Bar>& host) {
  unsigned nHighest = 0;
  std::array<Bar*, kRingSides> innermost{};
  for (Bar* bar : host.DockBars()) {
    nHighest = std::max(nHighest, bar->m_nRingNo);
    if (bar->m_nRingNo >= nHighest) innermost[host.SideOf(bar)] = bar;
  }
  const unsigned nRing = nHighest + 1;
  bool bMade = false;
  for (int side : SideOrder()) {
    Bar* inside = GetInnermostDockBar(innermost[side]);
    Bar* bar = host.CreateRingBar(side, nRing, inside);
    if (bar == nullptr) continue;
    bMade = true;
    bar->m_nRingNo = nRing;
    bar->m_pOuterNeighbour = inside;
    bar->m_pInnerNeighbour = nullptr;
    if (inside != nullptr) {
      inside->m_pInnerNeighbour = bar;
      host.PlaceAfter(bar, inside);
    }
  }
  return bMade ? nRing : 0;
}

template <class Bar>
Bar* FindRingDockBarIn(RingHost<Bar>& host, unsigned nRing, int side) {
  for (Bar* bar : host.DockBars())
    if (bar->m_nRingNo == nRing && host.SideOf(bar) == side) return bar;
  return nullptr;
}

// The dock bar of ring nRing on `side`; with bCreate, rings are added until
// it exists (and no further: a ring that cannot be made ends the search).
template <class Bar>
Bar* FindRingDockBar(RingHost<Bar>& host, unsigned nRing, int side, bool bCreate) {
  Bar* bar = FindRingDockBarIn(host, nRing, side);
  while (bar == nullptr && bCreate) {
    unsigned nAdded = AddInnermostRing(host);
    if (nAdded == 0) return nullptr;
    bar = FindRingDockBarIn(host, nRing, side);
    if (bar == nullptr && nAdded >= nRing) return nullptr;
  }
  return bar;
}

// From `bar` along its chain to ring nRing, adding rings inward as needed.
template <class Bar>
Bar* GetRingDockBar(RingHost<Bar>& host, Bar* bar, unsigned nRing) {
  while (bar != nullptr && bar->m_nRingNo > nRing) bar = bar->m_pOuterNeighbour;
  while (bar != nullptr && bar->m_nRingNo < nRing) {
    if (bar->m_pInnerNeighbour == nullptr && AddInnermostRing(host) == 0) return nullptr;
    if (bar->m_pInnerNeighbour == nullptr) return nullptr;  // the new ring went elsewhere
    bar = bar->m_pInnerNeighbour;
  }
  return bar;
}

template <class Bar>
unsigned GetNextInnerRingNo(RingHost<Bar>& host, Bar* bar) {
  if (bar->m_pInnerNeighbour != nullptr) return bar->m_nRingNo + 1;
  return AddInnermostRing(host);
}

template <class Bar>
Bar* GetSideDockBar(RingHost<Bar>& host, Bar* bar, int side, bool bCreate) {
  if (host.SideOf(bar) == side) return bar;
  return FindRingDockBar(host, bar->m_nRingNo, side, bCreate);
}

// Opens an empty ring numbered nRing (at least 1: ring 0 stays the outer
// dock bars); the rings from nRing inward move in by one. Nothing when the
// four dock bars now at nRing are all empty (an empty ring is there
// already).
template <class Bar>
void InsertRing(RingHost<Bar>& host, unsigned nRing) {
  nRing = std::max(nRing, 1u);
  std::array<Bar*, kRingSides> found{};
  bool bAllEmpty = true;
  for (int side : SideOrder()) {
    found[side] = FindRingDockBar(host, nRing, side, true);
    if (found[side] != nullptr && !host.IsEmpty(found[side])) bAllEmpty = false;
  }
  if (bAllEmpty) return;
  for (int side : SideOrder()) {
    Bar* inner = found[side];
    if (inner == nullptr) continue;
    Bar* bar = host.CreateRingBar(side, nRing, inner);
    if (bar == nullptr) continue;
    Bar* outer = inner->m_pOuterNeighbour;
    bar->m_nRingNo = nRing;
    bar->m_pOuterNeighbour = outer;
    bar->m_pInnerNeighbour = inner;
    if (outer != nullptr) outer->m_pInnerNeighbour = bar;
    inner->m_pOuterNeighbour = bar;
    for (Bar* b = inner; b != nullptr; b = b->m_pInnerNeighbour) ++b->m_nRingNo;
    // Between its neighbours in z-order too: just after the outer one.
    if (outer != nullptr) host.PlaceAfter(bar, outer);
  }
}

// The frame's ring clean-up: rings from 1 inward whose four dock bars are
// all empty are destroyed and the rings inside them renumbered; every ring
// that stays collapses its empty nested containers. Emptied containers can
// empty the containers around them, so the clean-up runs again after
// containers were collected, but only while a pass collects a container no
// earlier pass did: a container that never goes (its dock bar is locked)
// ends the repetition instead of spinning on it. Answers the passes run.
template <class Bar>
int RemoveEmptyRings(RingHost<Bar>& host, const std::array<Bar*, kRingSides>& outerBars) {
  std::vector<void*> seen;  // sorted
  int nPasses = 0;
  for (;;) {
    ++nPasses;
    std::array<Bar*, kRingSides> ring{};
    for (int side : SideOrder()) ring[side] = outerBars[side] != nullptr ? outerBars[side]->m_pInnerNeighbour : nullptr;
    unsigned nRemoved = 0;
    for (int nGuard = 0; nGuard < 4096; ++nGuard) {
      bool bAny = false, bAllEmpty = true;
      for (int side : SideOrder()) {
        Bar* bar = ring[side];
        if (bar == nullptr) {
          bAllEmpty = false;
          continue;
        }
        bAny = true;
        bar->m_nRingNo -= nRemoved;
        if (!host.IsEmpty(bar)) bAllEmpty = false;
      }
      if (!bAny) break;
      std::array<Bar*, kRingSides> next{};
      for (int side : SideOrder()) next[side] = ring[side] != nullptr ? ring[side]->m_pInnerNeighbour : nullptr;
      if (bAllEmpty) {
        for (int side : SideOrder()) host.DetachAndDestroy(ring[side]);
        ++nRemoved;
      } else {
        for (int side : SideOrder())
          if (ring[side] != nullptr) host.CollapseNestedContainers(ring[side]);
      }
      ring = next;
    }
    std::vector<void*> collected = host.CollapseEmptyContainers();
    bool bNew = false;
    for (void* p : collected) {
      auto it = std::lower_bound(seen.begin(), seen.end(), p);
      if (it != seen.end() && *it == p) continue;
      seen.insert(it, p);
      bNew = true;
    }
    if (!bNew) break;
  }
  return nPasses;
}

}  // namespace extdock

#endif  // ORVO_GUI_DOCKRINGS_H
