// The outer dock bar (ring 0): toolbars and the menu bar in rows that are
// packed and compressed before they wrap onto a further line, without the
// entry list changing (OuterRowLayout.h). Widening the frame again therefore
// brings a wrapped toolbar back onto its row's first line.
#include <algorithm>
#include <climits>
#include <vector>

#include "DockBarLayout.h"
#include "DockEntryList.h"
#include "ExtDockBar.h"
#include "ExtDockBarBars.h"
#include "ExtPmHolder.h"
#include "OuterRowLayout.h"

using extdockwin::DockedLayoutMode;
using extdockwin::Lay;
using extdockwin::LibraryBar;
using extdockwin::Rect;
using extdockwin::TakesWholeRow;
using extdockwin::WindowRectIn;

// RecordOf casts the untyped pointer a bar hands out straight to this struct, so a change of its
// size must stop the build rather than let the row layout read past or misread the bar's fields.
static_assert(sizeof(extdock::RowPositionRecord) == 8 * sizeof(std::int32_t),
              "the row-position record is eight 32-bit fields");

// The four system notices share one pattern: the window's default handling runs first, then the
// notice is relayed to the managers with its original parameters.
BEGIN_MESSAGE_MAP(CExtDockOuterBar, CExtDockBar)
  ON_WM_TIMER()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_SETTINGCHANGE()
  ON_MESSAGE(WM_DISPLAYCHANGE, CExtDockOuterBar::OnDisplayChange)
  ON_MESSAGE(WM_THEMECHANGED, CExtDockOuterBar::OnThemeChanged)
END_MESSAGE_MAP()

// Dock bars of a frame go with their windows, like the framework's.
CExtDockOuterBar::CExtDockOuterBar() : CExtDockBar(0), m_nOuterFlags(0) { m_bAutoDelete = TRUE; }

CExtDockOuterBar::~CExtDockOuterBar() {}

// Messages ---------------------------------------------------------------------------------------------------

void CExtDockOuterBar::OnTimer(UINT_PTR nIDEvent) {
  // Runs the postponed frame layout once the frame can take it. The timer is stopped at the end,
  // so an early return means another try at the next tick.
  if (nIDEvent != kDeferredLayoutTimer) {
    CExtDockBar::OnTimer(nIDEvent);
    return;
  }
  CFrameWnd* pFrame = GetParentFrame();
  // Held back while the frame is hidden, its docking is locked or its own
  // layout runs; the timer then fires again.
  if (pFrame == nullptr || !pFrame->IsWindowVisible() || IsFrameDockingLocked(pFrame) ||
      pFrame->m_bInRecalcLayout || (m_nOuterFlags & kDeferredLayoutRunning))
    return;
  // The handle is copied because the layout can destroy this window, and with m_bAutoDelete the
  // object goes with it. After the call, members may be touched again if the copied handle still
  // names a window.
  const HWND hWnd = m_hWnd;
  // The layout may dispatch messages, including this timer's. The running flag makes such a nested
  // tick return at the test above instead of starting a second layout inside the first.
  m_nOuterFlags |= kDeferredLayoutRunning;
  pFrame->RecalcLayout(TRUE);
  if (!::IsWindow(hWnd)) return;
  m_nOuterFlags = static_cast<BYTE>(m_nOuterFlags & ~kDeferredLayoutRunning);
  KillTimer(kDeferredLayoutTimer);
  // Cleared last, after the timer is gone, so the pending flag covers the whole span in which the
  // timer exists.
  m_nOuterFlags = static_cast<BYTE>(m_nOuterFlags & ~kDeferredLayoutPending);
}

void CExtDockOuterBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // In help mode the double click is swallowed, so the base class does not act on it.
  if (IsFrameInHelpMode(this)) return;
  CExtDockBar::OnLButtonDblClk(nFlags, point);
}

void CExtDockOuterBar::OnSysColorChange() {
  // Default passes on the message being handled with its own parameters, so the window procedure
  // has dealt with the change before the managers hear of it.
  Default();
  RelaySystemNoticeToManagers(this, GetBridgePaintManager(), WM_SYSCOLORCHANGE, 0, 0);
}

void CExtDockOuterBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
  Default();
  RelaySystemNoticeToManagers(this, GetBridgePaintManager(), WM_SETTINGCHANGE, uFlags,
                              reinterpret_cast<LPARAM>(lpszSection));
}

LRESULT CExtDockOuterBar::OnDisplayChange(WPARAM wParam, LPARAM lParam) {
  // The result of the default handling is kept and returned; the relay has no say in it.
  const LRESULT lResult = Default();
  RelaySystemNoticeToManagers(this, GetBridgePaintManager(), WM_DISPLAYCHANGE, wParam, lParam);
  return lResult;
}

LRESULT CExtDockOuterBar::OnThemeChanged(WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = Default();
  RelaySystemNoticeToManagers(this, GetBridgePaintManager(), WM_THEMECHANGED, wParam, lParam);
  return lResult;
}

namespace {

extdock::RowPositionRecord* RecordOf(CControlBar* pBar) {
  // Null for a bar that is not one of the library's: such bars have no stored place or length, and
  // callers must test for it.
  CExtControlBar* p = LibraryBar(pBar);
  return p == nullptr ? nullptr : static_cast<extdock::RowPositionRecord*>(p->GetRowPositionRecord());
}

// One visible bar of a row as the row layout sees it.
extdock::OuterLayoutItem FillLayoutItem(CControlBar* pBar, HWND hWndDock, const extdock::OuterRowInput& in) {
  extdock::OuterLayoutItem item;
  item.pBar = pBar;
  item.record = RecordOf(pBar);
  // The length -1 asks the bar for the size belonging to the mode alone, with no length suggested
  // by the row.
  const CSize calc = pBar->CalcDynamicLayout(-1, DockedLayoutMode(pBar->m_dwStyle));
  item.sizeCalc = {calc.cx, calc.cy};
  // A bar that takes the whole row gets the available length along the row and keeps its own
  // thickness: with 800 available, a 300 by 24 menu bar in a horizontal row counts as 800 by 24.
  if (TakesWholeRow(pBar)) (in.bHorz ? item.sizeCalc.cx : item.sizeCalc.cy) = extdock::Length(in.available, in.bHorz);
  const CRect window = WindowRectIn(pBar->m_hWnd, hWndDock);
  CRect client;
  pBar->GetClientRect(&client);
  // The smallest size starts as the window's borders, and a library bar adds its own minimum
  // below. A 200 by 30 window with a 196 by 26 client area and a minimum of 50 by 20 gives 54 by
  // 24.
  item.sizeMin = {window.Width() - client.Width(), window.Height() - client.Height()};
  item.rcCurrent = Lay(window);
  // Starts equal to the current place, so a bar the layout does not move compares equal later and
  // its window is left alone.
  item.rcPlaced = item.rcCurrent;
  CExtControlBar* pLibrary = LibraryBar(pBar);
  if (pLibrary != nullptr) {
    const CSize minimal = pLibrary->GetMinSize();
    item.sizeMin.cx += minimal.cx;
    item.sizeMin.cy += minimal.cy;
    item.fitsByCompressing = pLibrary->IsFixedMode();
    item.matchesRowThickness = pLibrary->MatchesRowThickness();
  }
  return item;
}

}  // namespace

// Lays out one row and adds it to the running size and start point, which the caller hands from
// row to row. The two optional outputs are written only when the row has a visible bar.
void CExtDockOuterBar::LayoutEntryRow(const std::vector<CControlBar*>& rowBars, const extdock::OuterRowInput& in,
                                      orvo_afx::LaySize* pSize, orvo_afx::LayRect* pPt, AFX_SIZEPARENTPARAMS* pLayout,
                                      int* pnLines, bool* pbCompressed) {
  std::vector<extdock::OuterLayoutItem> items;
  for (CControlBar* pBar : rowBars) {
    if (pBar->m_hWnd == NULL) continue;
    if (!pBar->IsVisible()) {
      // A hidden bar takes no room, but a show or hide still waiting on it has to go through here,
      // since the row layout will not see it.
      pBar->RecalcDelayShow(pLayout);
      continue;
    }
    items.push_back(FillLayoutItem(pBar, m_hWnd, in));
  }
  if (items.empty()) return;
  const extdock::OuterRowState state = extdock::LayoutRow(items, in, pSize, pPt);
  if (pnLines != nullptr) *pnLines = state.lines;
  if (pbCompressed != nullptr) *pbCompressed = state.compressed;
  // A query needs the size alone. The windows and the remembered dock positions must stay as they
  // are.
  if (m_bLayoutQuery) return;
  for (const extdock::OuterLayoutItem& item : items) {
    if (item.rcPlaced == item.rcCurrent) continue;
    CControlBar* pBar = static_cast<CControlBar*>(item.pBar);
    CRect rect = Rect(item.rcPlaced);
    // The dock context remembers the place for a later return to this dock bar; a floating dock
    // bar's coordinates would be of no use for that.
    if (!m_bFloating && pBar->m_pDockContext != nullptr) pBar->m_pDockContext->m_rectMRUDockPos = rect;
    AfxRepositionWindow(pLayout, pBar->m_hWnd, &rect);
  }
}

// Splits the entry list into rows and lays them out one after another, summing the size. Both the
// measuring query and the real layout come through here, and m_bLayoutQuery decides whether
// windows move.
CSize CExtDockOuterBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  const CSize base = CControlBar::CalcFixedLayout(bStretch, bHorz);
  const CSize available = LayoutAvailableSize();
  extdock::OuterRowInput in;
  in.bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  in.bFloating = m_bFloating != FALSE;
  in.available = {available.cx, available.cy};

  orvo_afx::LaySize size{base.cx, base.cy};
  orvo_afx::LayRect pt;
  AFX_SIZEPARENTPARAMS layout = {};
  // Without a query the moves are batched so the bars change place together. In a query hDWP stays
  // NULL and no batch is opened.
  if (!m_bLayoutQuery) layout.hDWP = ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
  std::vector<CControlBar*> rowBars;
  const int count = static_cast<int>(m_arrBars.GetSize());
  for (int i = 0; i < count; ++i) {
    void* p = m_arrBars.GetAt(i);
    if (extdock::IsBarEntry(p)) rowBars.push_back(static_cast<CControlBar*>(p));
    // A null ends a row, and the last entry ends one even without a null. For null, A, B, null, C
    // the first null finds nothing collected, the second lays out A and B, and C is laid out as
    // the last entry.
    if ((p == nullptr || i == count - 1) && !rowBars.empty()) {
      LayoutEntryRow(rowBars, in, &size, &pt, &layout, nullptr, nullptr);
      rowBars.clear();
    }
  }
  // Read back from the struct because each deferred move may replace the handle, and a failed one
  // leaves NULL, which must not be ended.
  if (layout.hDWP != NULL) ::EndDeferWindowPos(layout.hDWP);
  // Nested bars are laid out after the batch has ended, when the windows around them have their
  // new sizes.
  if (!m_bLayoutQuery) RelayoutNestedBars();
  extdock::AddBackRowOverlap(size, bStretch != FALSE, bHorz != FALSE);
  return CSize(size.cx, size.cy);
}

void CExtDockOuterBar::BringToFrontOfRowOrder(CExtControlBar* pBar) {
  if (pBar == nullptr || RecordOf(pBar) == nullptr) return;
  CExtControlBar::RowBarArray row;
  pBar->CollectRowBars(row);
  std::vector<extdock::RowPositionRecord*> records;
  // The index of the bar among the records, or -1 when the row does not contain it. Bars without a
  // record keep a null entry, so indexes match the row's.
  int front = -1;
  for (INT_PTR i = 0; i < row.GetSize(); ++i) {
    if (row[i] == pBar) front = static_cast<int>(records.size());
    records.push_back(RecordOf(row[i]));
  }
  extdock::BringToFrontOfRowOrder(records, front, static_cast<int>(m_arrBars.GetSize()));
}

// Live moves -----------------------------------------------------------------------------------------------

extdock::OuterRowInput CExtDockOuterBar::LiveInput() const {
  extdock::OuterRowInput in;
  in.bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  in.bFloating = m_bFloating != FALSE;
  CRect rect = m_rectLayout;
  // The layout rectangle can be empty during a drag; the client area then gives the length the row
  // may use.
  if (rect.IsRectEmpty()) GetClientRect(&rect);
  in.available = {rect.Width(), rect.Height()};
  return in;
}

// Collects the whole row of the bar from the entry list, in list order. The result is empty when
// the bar is not in this dock bar, and hidden bars are left out, the given one included.
std::vector<extdock::OuterLayoutItem> CExtDockOuterBar::RowItems(CControlBar* pBar, const extdock::OuterRowInput& in) {
  std::vector<extdock::OuterLayoutItem> items;
  const int index = FindBar(pBar);
  if (index < 0) return items;
  int first = index;
  while (first > 0 && m_arrBars[first - 1] != nullptr) --first;
  for (int i = first; i < m_arrBars.GetSize() && m_arrBars[i] != nullptr; ++i) {
    // Entries that are not bars stay in the list without ending the row, so they are stepped over.
    if (!extdock::IsBarEntry(m_arrBars[i])) continue;
    CControlBar* p = static_cast<CControlBar*>(m_arrBars[i]);
    if (p->m_hWnd != NULL && p->IsVisible()) items.push_back(FillLayoutItem(p, m_hWnd, in));
  }
  return items;
}

namespace {

int ItemOf(const std::vector<extdock::OuterLayoutItem>& items, CControlBar* pBar) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].pBar == pBar) return static_cast<int>(i);
  // Happens when the bar is hidden or not in the list.
  return -1;
}

// The row's lines start where its first line lies now.
orvo_afx::LayRect RowStart(const std::vector<extdock::OuterLayoutItem>& items, bool bHorz) {
  orvo_afx::LayRect pt;
  int cross = INT_MAX;
  // The smallest edge across the row belongs to its first line: bars at tops 26 and 52 in a
  // wrapped row give 26. A negative edge is raised to 0, and so is an empty row's.
  for (const extdock::OuterLayoutItem& it : items) cross = std::min(cross, extdock::NearEdge(it.rcCurrent, !bHorz));
  (bHorz ? pt.top : pt.left) = cross == INT_MAX ? 0 : std::max(cross, 0);
  return pt;
}

}  // namespace

// Moves a bar along its row by a drag step in four stages: shift its preferred place, lay the row
// out to see the effect, change the record or the entry order as DecideLiveMove says, then lay out
// again and move the windows.
void CExtDockOuterBar::MoveBarInRow(CControlBar* pBar, int nDelta, bool* pbCompressed) {
  if (pbCompressed != nullptr) *pbCompressed = false;
  if (nDelta == 0 || pBar == nullptr || pBar->m_hWnd == NULL) return;
  const extdock::OuterRowInput in = LiveInput();
  const bool bHorz = in.bHorz;
  const int length = extdock::Length(in.available, bHorz);
  extdock::RowPositionRecord* rec = RecordOf(pBar);
  // Copied before the shift below, so a drag that turns out to resize the bar can put the old
  // place back.
  const extdock::RowPositionRecord before = rec != nullptr ? *rec : extdock::RowPositionRecord();
  if (rec != nullptr) {
    // A bar without a preferred place yet starts from where its window lies.
    if (extdock::IsEmptyRect(rec->rcPreferred)) rec->rcPreferred = Lay(WindowRectIn(pBar->m_hWnd, m_hWnd));
    const int along = extdock::Length(rec->rcPreferred, bHorz);
    int nearEdge = std::max(0, extdock::NearEdge(rec->rcPreferred, bHorz) + nDelta);
    // Keeps the far end inside the row: a bar 80 long at 100, dragged by 40 in a row of 200, stops
    // at 120. If the bar is longer than the row the limit is negative, and the outer max gives 0.
    nearEdge = std::max(0, std::min(nearEdge, length - along));
    extdock::MoveAlong(rec->rcPreferred, nearEdge - extdock::NearEdge(rec->rcPreferred, bHorz), bHorz);
  }
  // A first pass that moves nothing tells how the row lies.
  std::vector<extdock::OuterLayoutItem> items = RowItems(pBar, in);
  orvo_afx::LaySize size;
  orvo_afx::LayRect pt = RowStart(items, bHorz);
  const extdock::OuterRowState first = extdock::LayoutRow(items, in, &size, &pt);
  if (m_bLayoutQuery) return;
  const int bar = ItemOf(items, pBar);
  const extdock::LiveMoveDecision d = extdock::DecideLiveMove(items, bar, nDelta, first, length, bHorz);
  CExtControlBar* pLibrary = LibraryBar(pBar);
  if (d.bringToFront && pLibrary != nullptr) BringToFrontOfRowOrder(pLibrary);
  if (d.kind == extdock::LiveMoveDecision::Kind::kResize && rec != nullptr) {
    rec->rcPreferred = before.rcPreferred;  // the length changes, not the place
    (bHorz ? rec->nPreferredLengthHorz : rec->nPreferredLengthVert) = d.newLength;
  } else if (d.kind == extdock::LiveMoveDecision::Kind::kSwapTest && rec != nullptr) {
    // Takes the place the first pass really gave, so the preferred place does not run ahead of the
    // bar when its neighbours hold it back.
    rec->rcPreferred = items[static_cast<size_t>(bar)].rcPlaced;
    if (d.swapWith >= 0) {
      // swapWith indexes the visible items, not the entry list, which also holds nulls and other
      // entries; both positions are therefore looked up again. Both bars are in one row, so the
      // exchange leaves the row breaks alone.
      const int a = FindBar(pBar), b = FindBar(static_cast<CControlBar*>(items[static_cast<size_t>(d.swapWith)].pBar));
      if (a >= 0 && b >= 0) {
        void* p = m_arrBars[a];
        m_arrBars[a] = m_arrBars[b];
        m_arrBars[b] = p;
      }
    }
  }
  if (pbCompressed != nullptr) *pbCompressed = d.reportCompressed;

  // Gathered anew, because the entry order, the preferred place or the length may have changed
  // since the first pass.
  items = RowItems(pBar, in);
  size = {};
  pt = RowStart(items, bHorz);
  AFX_SIZEPARENTPARAMS layout = {};
  layout.hDWP = ::BeginDeferWindowPos(static_cast<int>(items.size()));
  extdock::LayoutRow(items, in, &size, &pt);
  for (const extdock::OuterLayoutItem& item : items) {
    if (item.rcPlaced == item.rcCurrent) continue;
    CControlBar* p = static_cast<CControlBar*>(item.pBar);
    CRect rect = Rect(item.rcPlaced);
    if (!m_bFloating && p->m_pDockContext != nullptr) p->m_pDockContext->m_rectMRUDockPos = rect;
    AfxRepositionWindow(&layout, p->m_hWnd, &rect);
  }
  if (layout.hDWP != NULL) ::EndDeferWindowPos(layout.hDWP);
  // All library bars of the row are repainted at once, moved or not, so the picture keeps up with
  // the pointer.
  for (const extdock::OuterLayoutItem& item : items) {
    CControlBar* p = static_cast<CControlBar*>(item.pBar);
    if (LibraryBar(p) != nullptr && ::IsWindow(p->m_hWnd))
      ::RedrawWindow(p->m_hWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME);
  }
}

// Moving to the adjacent row ---------------------------------------------------------------------------

bool CExtDockBar::MoveBarToAdjacentRow(CControlBar* pBar, const CArray<CControlBar*, CControlBar*>& rowBars,
                                       int nDelta) {
  // Moves a bar into the row given by rowBars. The fit is worked out before the entry list is
  // touched, so a refusal there leaves everything as it was.
  if (pBar == nullptr || pBar->m_hWnd == NULL || rowBars.GetSize() == 0) return false;
  const bool bHorz = IsHorizontalSide();
  CRect client;
  GetClientRect(&client);
  CRect window = WindowRectIn(pBar->m_hWnd, m_hWnd);
  CExtControlBar* pLibrary = LibraryBar(pBar);
  // A library bar is tried at its minimum size, since it can be made shorter to fit; another bar
  // needs its present length.
  const int barLength = pLibrary != nullptr ? extdock::Length(orvo_afx::LaySize{pLibrary->GetMinSize().cx,
                                                                                 pLibrary->GetMinSize().cy},
                                                              bHorz)
                                            : extdock::Length(Lay(window), bHorz);
  // The stretch each bar of the target row covers along the row, in the order of rowBars, because
  // insertBefore is an index into that array.
  std::vector<extdock::AlongSpan> spans;
  for (INT_PTR i = 0; i < rowBars.GetSize(); ++i) {
    const orvo_afx::LayRect r = Lay(WindowRectIn(rowBars[i]->m_hWnd, m_hWnd));
    spans.push_back({extdock::NearEdge(r, bHorz), extdock::FarEdge(r, bHorz)});
  }
  const extdock::AdjacentRowPlace place = extdock::PlaceInAdjacentRow(
      extdock::NearEdge(Lay(window), bHorz), barLength, nDelta, spans, extdock::Length(Lay(client), bHorz));
  if (!place.fits) return false;
  const int from = FindBar(pBar);
  if (from < 0) return false;
  // Taken out before the target position is looked up, since removal shifts the entries behind it.
  // Moving A in null, A, B, null, C, null leaves C at 3, not 4, and a place after C is then 4.
  extdock::RemoveEntryCollapsing(m_arrBars, from);
  int at;
  if (place.insertBefore >= 0) {
    at = FindBar(rowBars[place.insertBefore]);
  } else {
    at = FindBar(rowBars[rowBars.GetSize() - 1]);
    if (at >= 0) ++at;  // just before the null that ends the target row
  }
  if (at < 0) return false;
  m_arrBars.InsertAt(at, pBar);
  // Onto the target row's line, moved along by the drag.
  const orvo_afx::LayRect target = Lay(WindowRectIn(rowBars[0]->m_hWnd, m_hWnd));
  orvo_afx::LayRect moved = Lay(window);
  // Two separate shifts, one along the row and one across it. A bar at left 100, top 0 with a new
  // near edge of 130 and a target row at top 26 moves by 30 and then by 26.
  extdock::MoveAlong(moved, place.nearEdge - extdock::NearEdge(moved, bHorz), bHorz);
  const int crossDelta = extdock::NearEdge(target, !bHorz) - extdock::NearEdge(moved, !bHorz);
  extdock::MoveAlong(moved, crossDelta, !bHorz);
  // The size is unchanged, so a bar already in place needs no call.
  if (!(moved == Lay(window)))
    pBar->SetWindowPos(nullptr, moved.left, moved.top, moved.Width(), moved.Height(),
                       SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOSENDCHANGING);
  return true;
}
