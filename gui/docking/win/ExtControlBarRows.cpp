// CExtControlBar: the bar's row in its dock bar. Which bars share it, how
// its length is shared among the resizable ones when the frame lays it out
// (RowDistribution.h), the length a bar gives back or takes when it is
// shown again or gets the focus, and moving bars and rows between rows.
#include <vector>

#include "DockEntryList.h"
#include "ExtBarKinds.h"
#include "ExtControlBar.h"
#include "ExtDockBar.h"
#include "ExtDockBarBars.h"
#include "RowDistribution.h"
#include "RowResizeRules.h"

using extdockwin::LibraryBar;

namespace {

bool IsResizable(CControlBar* p) { return extdockwin::IsResizableLibraryBar(p); }

// CBRS_ORIENT_HORZ holds both the top and the bottom alignment bit, so either one makes the dock
// bar horizontal and its rows are measured by width.
bool IsHorizontalDockBar(const CDockBar* pDock) { return (pDock->m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

// The visible bars of the entries [first, last] of a dock bar.
void ReadRow(CDockBar* pDock, extdock::RowSpan span, const CControlBar* pOwn, bool bResizableOnly,
             CExtControlBar::RowBarArray& arr, RECT* prcUnion, int* pnOwnIndex, bool* pbHaveResizable,
             bool* pbRowFull) {
  // The array is emptied first, so a caller may pass one it has used before. The four outputs are
  // optional, and each is written only if its pointer is not null.
  arr.RemoveAll();
  CRect rcUnion(0, 0, 0, 0);
  // nLengths adds up the visible bars, even those that bResizableOnly keeps out of arr. nOwn is a
  // position in arr, not in the dock bar's entries, and stays -1 when pOwn is null, hidden or
  // filtered out.
  int nOwn = -1, nLengths = 0;
  bool bHaveResizable = false, bWholeRow = false;
  const bool bHorz = IsHorizontalDockBar(pDock);
  for (int i = span.first; i <= span.last; ++i) {
    CControlBar* p = pDock->GetDockedControlBar(i);
    // The nulls between rows and the framework's placeholders for bars docked elsewhere both come
    // back as null here and are passed over like hidden bars.
    if (p == nullptr || p->m_hWnd == NULL || !p->IsVisible()) continue;
    CRect rc;
    p->GetWindowRect(&rc);
    nLengths += bHorz ? rc.Width() : rc.Height();
    CExtControlBar* e = LibraryBar(p);
    // This stands before the filter, so a bar that takes the whole row marks it as full even when
    // it is not returned.
    if (e != nullptr && e->OccupiesWholeRow()) bWholeRow = true;
    const bool bResizable = IsResizable(p);
    if (bResizableOnly && !bResizable) continue;  // its length still counts for a full row
    if (bResizable) bHaveResizable = true;
    if (rcUnion.IsRectEmpty()) rcUnion = rc;
    else rcUnion.UnionRect(&rcUnion, &rc);
    if (p == pOwn) nOwn = static_cast<int>(arr.GetSize());
    arr.Add(p);
  }
  CRect rcDock;
  pDock->GetWindowRect(&rcDock);
  if (prcUnion != nullptr) *prcUnion = rcUnion;
  if (pnOwnIndex != nullptr) *pnOwnIndex = nOwn;
  if (pbHaveResizable != nullptr) *pbHaveResizable = bHaveResizable;
  // One pixel of slack is allowed: in a dock bar 800 wide, bars of 500 and 299 add up to 799 and
  // fill the row, while 500 and 298 do not.
  if (pbRowFull != nullptr) *pbRowFull = bWholeRow || nLengths >= (bHorz ? rcDock.Width() : rcDock.Height()) - 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// The bars of the row

void CExtControlBar::CollectRowBars(RowBarArray& arr, RECT* prcUnion, int* pnOwnIndex, bool* pbHaveResizable,
                                    bool* pbRowFull) const {
  CollectRowResizableBars(false, arr, prcUnion, pnOwnIndex, pbHaveResizable, pbRowFull);
}

void CExtControlBar::CollectRowResizableBars(bool bResizableOnly, RowBarArray& arr, RECT* prcUnion,
                                             int* pnOwnIndex, bool* pbHaveResizable, bool* pbRowFull) const {
  arr.RemoveAll();
  extdock::RowSpan span;
  CDockBar* pDock = m_pDockBar;
  if (pDock != nullptr) span = extdock::RowAround(pDock->m_arrBars, pDock->FindBar(const_cast<CExtControlBar*>(this)));
  if (pDock == nullptr || span.Empty()) {
    // The outputs get neutral values here as well, so a caller can read them without first asking
    // whether the bar is docked.
    if (prcUnion != nullptr) *prcUnion = RECT{0, 0, 0, 0};
    if (pnOwnIndex != nullptr) *pnOwnIndex = -1;
    if (pbHaveResizable != nullptr) *pbHaveResizable = false;
    if (pbRowFull != nullptr) *pbRowFull = false;
    return;
  }
  ReadRow(pDock, span, this, bResizableOnly, arr, prcUnion, pnOwnIndex, pbHaveResizable, pbRowFull);
}

void CExtControlBar::CollectAdjacentRowBars(bool bNext, RowBarArray& arr, RECT* prcUnion, int* pnOwnIndex,
                                            bool* pbHaveResizable, bool* pbRowFull) const {
  arr.RemoveAll();
  if (prcUnion != nullptr) *prcUnion = RECT{0, 0, 0, 0};
  if (pnOwnIndex != nullptr) *pnOwnIndex = -1;
  if (pbHaveResizable != nullptr) *pbHaveResizable = false;
  if (pbRowFull != nullptr) *pbRowFull = false;
  CDockBar* pDock = m_pDockBar;
  if (pDock == nullptr) return;
  const CPtrArray& entries = pDock->m_arrBars;
  extdock::RowSpan own = extdock::RowAround(entries, pDock->FindBar(const_cast<CExtControlBar*>(this)));
  if (own.Empty()) return;
  // The row after the null that ends this one, or before the null that
  // starts it.
  const int nProbe = bNext ? own.last + 2 : own.first - 2;
  // With the entries null, A, B, null, C, the row of A spans 1 to 2: the next row is probed at 4,
  // which is C, and the previous one at -1. A probe beyond the array has to give an empty span,
  // which leaves the neutral values set above.
  extdock::RowSpan span = extdock::RowAround(entries, nProbe);
  if (span.Empty()) return;
  // This bar is not part of the other row, so no own bar is looked for and *pnOwnIndex keeps the
  // -1 set above.
  ReadRow(pDock, span, nullptr, false, arr, prcUnion, nullptr, pbHaveResizable, pbRowFull);
}

// With both flags false any visible bar counts as company; with both true bFixedOnly wins, because
// it is tested first.
bool CExtControlBar::IsOnlyBarInRow(bool bFixedOnly, bool bResizableOnly) const {
  if (m_pDockBar == nullptr) return false;
  auto counts = [bFixedOnly, bResizableOnly](void* p) {
    CControlBar* pBar = static_cast<CControlBar*>(p);
    if (pBar->m_hWnd == NULL || !pBar->IsVisible()) return false;
    if (bFixedOnly) return !IsResizable(pBar);
    if (bResizableOnly) return IsResizable(pBar);
    return true;
  };
  return extdock::IsOnlyBarInRow(m_pDockBar->m_arrBars, this, counts);
}

// ---------------------------------------------------------------------------
// Sharing the row's length

CSize CExtControlBar::DistributeRowLength(bool bHorz) {
  CDockBar* pDock = m_pDockBar;
  // During a layout query, or without a dock bar window, the stored size is the whole answer: no
  // length is shared out and no window moves.
  if (pDock == nullptr || pDock->m_hWnd == NULL || pDock->m_bLayoutQuery) return GetBarSizeForState(bHorz);
  CRect rcClient;
  pDock->GetClientRect(&rcClient);
  const CRect& rcLayout = pDock->m_rectLayout;
  const int nAvailable = extdock::AvailableRowLength(bHorz ? rcLayout.Width() : rcLayout.Height(),
                                                     rcLayout.IsRectEmpty() != FALSE,
                                                     bHorz ? rcClient.Width() : rcClient.Height());
  const int nBorders2 = 2 * ::GetSystemMetrics(bHorz ? SM_CYBORDER : SM_CXBORDER);
  // Describes a bar along and across the row, so that the sharing needs no orientation. A stored
  // size of 200 by 80 is length 200 and thickness 80 in a horizontal row, but length 80 and
  // thickness 200 in a vertical one.
  auto query = [bHorz](void* p) {
    CControlBar* pBar = static_cast<CControlBar*>(p);
    extdock::RowBarInfo info;
    if (pBar->m_hWnd == NULL) return info;
    info.visible = pBar->IsVisible() != FALSE;
    CExtControlBar* e = LibraryBar(pBar);
    if (e != nullptr && !e->IsFixedMode()) {
      info.kind = extdock::RowBarKind::kResizable;
      const SIZE size = bHorz ? e->GetSizeHorzDocked() : e->GetSizeVertDocked();
      info.length = bHorz ? size.cx : size.cy;
      info.thickness = bHorz ? size.cy : size.cx;
      info.minLength = bHorz ? e->GetMinExtentHorz() : e->GetMinExtentVert();
    } else {
      info.kind = e != nullptr ? extdock::RowBarKind::kFixed : extdock::RowBarKind::kOther;
      // Bars that cannot be resized take part with the length their window has now, since they
      // have no docked length to share.
      CRect rc;
      pBar->GetWindowRect(&rc);
      info.length = bHorz ? rc.Width() : rc.Height();
    }
    return info;
  };
  extdock::RowDistribution result = extdock::DistributeRow(pDock->m_arrBars, this, nAvailable, nBorders2, query);
  // Any other outcome leaves the stored sizes and the windows of the row as they were.
  if (result.outcome != extdock::RowDistribution::Outcome::kDistributed) return GetBarSizeForState(bHorz);

  for (const extdock::RowBarSize& s : result.sizes) {
    // The cast is unchecked: it relies on the result listing sizes just for bars that the query
    // reported as kResizable.
    CExtControlBar* e = static_cast<CExtControlBar*>(static_cast<CControlBar*>(s.bar));
    if (bHorz) e->SetSizeHorzDocked(SIZE{s.length, s.thickness});
    else e->SetSizeVertDocked(SIZE{s.thickness, s.length});
  }
  // The row's bars follow each other from its start, each keeping its place
  // across the row.
  HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(result.placements.size()));
  for (const extdock::RowPlacement& place : result.placements) {
    CControlBar* pBar = static_cast<CControlBar*>(place.bar);
    CRect rc;
    pBar->GetWindowRect(&rc);
    // DeferWindowPos places a child window in its parent's client coordinates, so the screen
    // rectangle is converted before it is compared or moved.
    pDock->ScreenToClient(&rc);
    CRect rcNew = rc;
    // Resizable bars take the size stored by the loop above, which therefore has to run first; the
    // others keep the size of their window.
    if (IsResizable(pBar)) {
      const SIZE size = bHorz ? LibraryBar(pBar)->GetSizeHorzDocked() : LibraryBar(pBar)->GetSizeVertDocked();
      rcNew.right = rcNew.left + size.cx;
      rcNew.bottom = rcNew.top + size.cy;
    }
    // A bar whose left edge is at 150 and whose offset is 200 moves right by 50, and its top
    // stays.
    if (bHorz) rcNew.OffsetRect(place.offset - rcNew.left, 0);
    else rcNew.OffsetRect(0, place.offset - rcNew.top);
    // A failed DeferWindowPos returns NULL and the batch must then be given up: the remaining bars
    // are skipped and EndDeferWindowPos is not called. The new lengths stay stored all the same.
    if (rcNew == rc || hDWP == NULL) continue;
    hDWP = ::DeferWindowPos(hDWP, pBar->m_hWnd, NULL, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
  if (hDWP != NULL) ::EndDeferWindowPos(hDWP);
  return GetBarSizeForState(bHorz);
}

// ---------------------------------------------------------------------------
// Lengths given back and taken

void CExtControlBar::RestoreRowLength() {
  // Works in two calls, both made by AfterPositionChange: the one that finds the bar hidden
  // records its length, and the one that finds it visible again takes that length from its
  // neighbours.
  if (IsFixedMode() || ExtIsNestedContainer(this)) return;
  CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
  if (pDock == nullptr || ExtIsNestedDockBar(pDock)) return;  // only in a frame's side dock bars
  const bool bHorz = IsDockedHorizontally();
  if (!IsVisible()) {
    m_nHiddenLength = bHorz ? m_sizes.horz.cx : m_sizes.vert.cy;
    return;
  }
  if (m_nHiddenLength == 0) return;
  const int nAmount = m_nHiddenLength;
  // Cleared before any work, so that one hiding is paid back at most once, even if the bar turns
  // out to be alone in its row.
  m_nHiddenLength = 0;
  RowBarArray arr;
  CollectRowResizableBars(true, arr);
  if (arr.GetSize() <= 1) return;
  // The others make room for it, one pixel each in turn.
  std::vector<int> lengths, minimums;
  std::vector<bool> skip;
  for (int i = 0; i < arr.GetSize(); ++i) {
    CExtControlBar* e = LibraryBar(arr[i]);
    lengths.push_back(bHorz ? e->m_sizes.horz.cx : e->m_sizes.vert.cy);
    minimums.push_back(bHorz ? e->GetMinExtentHorz() : e->GetMinExtentVert());
    // The bar being shown keeps its own stored length; only its neighbours shrink. Two neighbours
    // of 100 that must free 30 end at 85 each if their minimums allow it.
    skip.push_back(e == this || e->IsFixedMode() || !e->IsVisible());
  }
  extdock::ShrinkRoundRobin(lengths, minimums, skip, nAmount);
  for (int i = 0; i < arr.GetSize(); ++i) {
    CExtControlBar* e = LibraryBar(arr[i]);
    (bHorz ? e->m_sizes.horz.cx : e->m_sizes.vert.cy) = lengths[static_cast<size_t>(i)];
  }
}

void CExtControlBar::ExpandOnFocus() {
  if (m_pDockBar == nullptr || m_pDockBar->m_bFloating || IsOnlyBarInRow(false, false)) return;
  RowBarArray arr;
  int nOwn = -1;
  CollectRowResizableBars(true, arr, nullptr, &nOwn);
  // nOwn is negative when this bar is not itself among the visible resizable bars, for instance
  // because it is fixed.
  if (arr.GetSize() <= 1 || nOwn < 0) return;
  const bool bHorz = IsDockedHorizontally();
  std::vector<int> lengths, minimums;
  for (int i = 0; i < arr.GetSize(); ++i) {
    CExtControlBar* e = LibraryBar(arr[i]);
    lengths.push_back(bHorz ? e->m_sizes.horz.cx : e->m_sizes.vert.cy);
    minimums.push_back(bHorz ? e->GetMinExtentHorz() : e->GetMinExtentVert());
  }
  // lengths and minimums were filled in the order of arr, so nOwn points to this bar in them as
  // well.
  extdock::ExpandToFreedLength(lengths, minimums, nOwn);
  for (int i = 0; i < arr.GetSize(); ++i) {
    CExtControlBar* e = LibraryBar(arr[i]);
    (bHorz ? e->m_sizes.horz.cx : e->m_sizes.vert.cy) = lengths[static_cast<size_t>(i)];
  }
  CFrameWnd* pFrame = GetParentFrame();
  // So far only stored sizes have changed; this layout brings them to the windows.
  if (pFrame != nullptr) pFrame->RecalcLayout(TRUE);
}

// ---------------------------------------------------------------------------
// Moving bars and rows

void CExtControlBar::MoveToOwnRow() {
  CFrameWnd* pFrame = FindDockingFrame();
  CDockBar* pDock = m_pDockBar;
  if (pFrame == nullptr || pDock == nullptr) return;
  // Pending changes are laid out first. That may dock the bar elsewhere, hence the check that
  // follows it.
  pFrame->RecalcLayout(TRUE);
  if (m_pDockBar != pDock) return;
  const int nPos = pDock->FindBar(this);
  // Entry 0 of a framework dock bar is the null that opens the first row, so a docked bar stands
  // at 1 or later, and -1 means it was not found.
  if (nPos <= 0) return;
  extdock::MoveToOwnRow(pDock->m_arrBars, nPos);
  // The next distribution gives it the whole row.
  if (BarIsDockedVertically()) m_sizes.vert.cy = 32767;
  else m_sizes.horz.cx = 32767;
  // The entries and the wanted length have changed, but the windows stay where they are until this
  // second layout.
  pFrame->RecalcLayout(TRUE);
}

// Both bars must be in the same dock bar. Only the entries are reordered and the old areas marked
// for painting; the windows move with the frame's next layout, which is left to the caller.
void CExtControlBar::MoveRowNextToRow(CControlBar* pOtherBar) {
  CDockBar* pDock = m_pDockBar;
  if (pDock == nullptr || pOtherBar == nullptr || pOtherBar->m_pDockBar != pDock) return;
  pDock->InvalidateRect(NULL, TRUE);
  InvalidateRect(NULL, TRUE);
  pOtherBar->InvalidateRect(NULL, TRUE);
  extdock::MoveRowNextToRow(pDock->m_arrBars, pDock->FindBar(this), pDock->FindBar(pOtherBar));
}
