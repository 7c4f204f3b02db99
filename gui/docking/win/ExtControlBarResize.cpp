// CExtControlBar: row resizing (the splitter between two rows changes the
// thickness of the bar's row) and bar resizing (the splitter between two
// bars of a row moves length from one to the other). Both run a modal loop
// with the mouse captured by the bar, and draw a tracked outline (the
// library's bars) or apply the change at once (bars that ask for live
// resizing). The arithmetic is RowResizeRules.h's.
//
// Lifetime rule of the loop: it pumps the thread's other messages, and any
// of them may destroy the bar. The loop keeps the window handle and tests
// it after every message it lets through; once the window is gone it
// returns without touching the object.
#include <vector>

#include "ExtControlBar.h"
#include "ExtDockBar.h"
#include "ExtDockBarBars.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtSeenMessage.h"
#include "ExtTrackedArea.h"
#include "RowResizeRules.h"

using extdockwin::LibraryBar;

namespace {

extdock::DockSide SideOf(UINT nDockBarId) {
  switch (nDockBarId) {
    case AFX_IDW_DOCKBAR_BOTTOM: return extdock::DockSide::kBottom;
    case AFX_IDW_DOCKBAR_LEFT: return extdock::DockSide::kLeft;
    case AFX_IDW_DOCKBAR_RIGHT: return extdock::DockSide::kRight;
    default: return extdock::DockSide::kTop;
  }
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// What ends a resize at once: another button, a key, the application or
// the capture going away, a context menu. endButton is the non-client left
// button message that also ends it (its release for rows, its press for
// bars).
bool CancelsResize(UINT nMsg, UINT endButton) {
  switch (nMsg) {
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return true;
    default:
      return (nMsg >= WM_KEYFIRST && nMsg <= 0x108) || nMsg == endButton;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The loop shared by both resizes

namespace {

CExtControlBar::ResizeStartCanceller g_pfnResizeStartCanceller = nullptr;

// Before any resize the other tracking of the bar's frame ends: its tips,
// the tracked menu, and what the bars layer above tracks (a toolbar
// button shown open, a menu bar lit from the keyboard), which would else
// stay so through the drag and after it.
void CancelOtherTracking(CFrameWnd* pDockSite) {
  CWnd::CancelToolTips(FALSE);
  CancelMenuTracking();
  if (g_pfnResizeStartCanceller != nullptr) g_pfnResizeStartCanceller(pDockSite);
}

}  // namespace

void CExtControlBar::SetResizeStartCanceller(ResizeStartCanceller pfnCancel) { g_pfnResizeStartCanceller = pfnCancel; }

void CExtControlBar::RunResizeLoop(BYTE nTrackBit, UINT nEndButton) {
  const HWND hWnd = m_hWnd;
  const bool bRows = nTrackBit == kTrackRowResizing;
  for (;;) {
    if (!::IsWindow(hWnd)) return;
    if (!(m_nTrackFlags & nTrackBit)) return;
    // Sleeps only while nothing waits. Not WaitMessage: it wakes for new
    // messages only, and what waits as the loop begins (the press that
    // started it was taken after them) or came while the idle work peeked
    // would lie unanswered until the next input; an expired timer is not
    // even made again until its message is taken.
    ::MsgWaitForMultipleObjectsEx(0, NULL, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      if (!::IsWindow(hWnd)) return;
      if (!(m_nTrackFlags & nTrackBit)) return;
      // Quitting ends the resize; WM_QUIT stays queued, with its exit code,
      // for the application's own loop.
      if (msg.message == WM_QUIT || CancelsResize(msg.message, nEndButton)) {
        if (bRows) RowResizingStop(true);
        else BarResizingStop(true);
        return;
      }
      // Any other message is handed on: the one looked at, so that a key
      // or a button that came meanwhile is met by the test above.
      ExtPumpSeenMessage(msg);
    }
    if (!::IsWindow(hWnd) || !RunIdleDuringTracking()) return;
  }
}

bool CExtControlBar::RunIdleDuringTracking() {
  const HWND hWnd = m_hWnd;
  if (!IsIdleDuringTracking()) return ::IsWindow(hWnd) != FALSE;
  CWinThread* pThread = AfxGetThread();
  for (LONG nCount = 0; pThread != nullptr && ::IsWindow(hWnd); ++nCount)
    if (!pThread->OnIdle(nCount)) break;
  return ::IsWindow(hWnd) != FALSE;
}

// ---------------------------------------------------------------------------
// Row resizing

int CExtControlBar::CurrentRowThickness() const {
  return IsDockedHorizontally() ? m_sizes.horz.cy : m_sizes.vert.cx;
}

void CExtControlBar::RowResizingStart() {
  CancelOtherTracking(m_pDockSite);
  if (!CanResizeRows() || m_hWnd == NULL) return;
  m_nTrackFlags |= kTrackRowResizing;
  SetCapture();
  m_nTrackValue = CurrentRowThickness();
  if (!IsLiveRowResizing()) {
    POINT pt;
    ::GetCursorPos(&pt);
    m_nTrackPos = IsDockedHorizontally() ? pt.y : pt.x;
    DrawRowResizeTracker(false);
  }
  RunResizeLoop(kTrackRowResizing, WM_NCLBUTTONUP);
}

void CExtControlBar::RowResizingUpdate() {
  CFrameWnd* pFrame = m_pDockSite;
  if (pFrame == nullptr || pFrame->m_hWnd == NULL || m_pDockBar == nullptr) return;
  CRect rcFrame, rcWindow;
  pFrame->GetWindowRect(&rcFrame);
  GetWindowRect(&rcWindow);
  POINT pt;
  if (!::GetCursorPos(&pt)) return;
  const bool bHorz = IsDockedHorizontally();
  extdock::RowResizeInput in;
  in.side = SideOf(GetDockBarId());
  in.frameWidth = rcFrame.Width();
  in.frameHeight = rcFrame.Height();
  in.minExtentHorz = GetMinExtentHorz();
  in.minExtentVert = GetMinExtentVert();
  in.cursorX = pt.x - rcWindow.left;
  in.cursorY = pt.y - rcWindow.top;
  in.splitterThickness = bHorz ? Height(m_rcRowSplitter) : Width(m_rcRowSplitter);
  in.currentThickness = CurrentRowThickness();
  int nThickness = 0;
  if (!extdock::NewRowThickness(in, &nThickness)) return;
  if (IsLiveRowResizing()) {
    m_nTrackValue = nThickness;
    if (nThickness == in.currentThickness) return;
    RowBarArray arr;
    CollectRowResizableBars(true, arr);
    for (int i = 0; i < arr.GetSize(); ++i) {
      CExtControlBar* e = LibraryBar(arr[i]);
      if (bHorz) e->m_sizes.horz.cy = nThickness;
      else e->m_sizes.vert.cx = nThickness;
    }
    const HWND hWnd = m_hWnd;
    pFrame->RecalcLayout(TRUE);
    if (!::IsWindow(hWnd)) return;
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
    if (pDock != nullptr) pDock->RelayoutNestedBars();
    PassPaintMessages(true, true, true);
    return;
  }
  // The outline follows the thickness that would be applied (clamped), and
  // moves whenever that changes, also back to where it began.
  if (nThickness == m_nTrackValue) return;
  m_nTrackValue = nThickness;
  const int half = in.splitterThickness / 2;
  int along = 0;
  switch (in.side) {
    case extdock::DockSide::kTop: along = rcWindow.top + nThickness - half; break;
    case extdock::DockSide::kBottom: along = rcWindow.top + in.currentThickness + half - nThickness; break;
    case extdock::DockSide::kLeft: along = rcWindow.left + nThickness - half; break;
    case extdock::DockSide::kRight: along = rcWindow.left + in.currentThickness + half - nThickness; break;
  }
  DrawRowResizeTracker(true);
  m_nTrackPos = along;
  DrawRowResizeTracker(false);
}

void CExtControlBar::RowResizingStop(bool bCancel) {
  m_nTrackFlags &= static_cast<BYTE>(~kTrackRowResizing);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (IsLiveRowResizing()) return;
  DrawRowResizeTracker(true);
  CDockBar* pDock = m_pDockBar;
  const HWND hWndDock = pDock != nullptr ? pDock->m_hWnd : NULL;
  const UINT kRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME;
  if (bCancel) {
    if (hWndDock != NULL) ::RedrawWindow(hWndDock, NULL, NULL, kRedraw);
    return;
  }
  const bool bHorz = IsDockedHorizontally();
  const int nNew = m_nTrackValue;
  if (nNew != CurrentRowThickness()) {
    RowBarArray arr;
    CollectRowResizableBars(true, arr);
    int d = 0;
    for (int i = 0; i < arr.GetSize(); ++i) {
      CExtControlBar* e = LibraryBar(arr[i]);
      LONG& thickness = bHorz ? e->m_sizes.horz.cy : e->m_sizes.vert.cx;
      if (i == 0) d = thickness - nNew;
      thickness = nNew;
    }
    if (d != 0) {
      // The row on the other side of the splitter gives or takes the same,
      // so that both rows keep their room together.
      const UINT nId = GetDockBarId();
      const bool bNext = nId == AFX_IDW_DOCKBAR_TOP || nId == AFX_IDW_DOCKBAR_LEFT;
      CollectAdjacentRowBars(bNext, arr);
      for (int i = 0; i < arr.GetSize(); ++i) {
        CExtControlBar* e = LibraryBar(arr[i]);
        if (e == nullptr || e->IsFixedMode()) continue;
        (bHorz ? e->m_sizes.horz.cy : e->m_sizes.vert.cx) += d;
      }
    }
  }
  const HWND hWnd = m_hWnd;
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr) pFrame->RecalcLayout(TRUE);
  if (::IsWindow(hWnd) && hWndDock != NULL && ::IsWindow(hWndDock)) ::RedrawWindow(hWndDock, NULL, NULL, kRedraw);
}

void CExtControlBar::DrawRowResizeTracker(bool bErase) {
  CDockBar* pDock = m_pDockBar;
  if (pDock == nullptr || pDock->m_hWnd == NULL) return;
  CRect rcDock;
  pDock->GetWindowRect(&rcDock);
  const bool bHorz = IsDockedHorizontally();
  const int nThickness = bHorz ? Height(m_rcRowSplitter) : Width(m_rcRowSplitter);
  extdock::TrackerRect r = bHorz ? extdock::TrackerRectAt(true, rcDock.left, rcDock.right, m_nTrackPos, nThickness)
                                 : extdock::TrackerRectAt(false, rcDock.top, rcDock.bottom, m_nTrackPos, nThickness);
  CFrameWnd* pFrame = FindDockingFrame();
  ExtDrawOutlineOnWindow(this, pFrame != nullptr ? pFrame->m_hWnd : NULL, TrackedAreaRecord::kRowSplitter,
                         RECT{r.left, r.top, r.right, r.bottom}, bErase);
}

// ---------------------------------------------------------------------------
// Bar resizing

bool CExtControlBar::IsLeadingResize() const { return (m_nNcStateFlags & kNcLeadingResize) != 0; }

void CExtControlBar::BarResizingStart() {
  CancelOtherTracking(m_pDockSite);
  if (!CanResizeBars() || m_hWnd == NULL) return;
  m_nTrackFlags |= kTrackBarResizing;
  SetCapture();
  m_nTrackValue = 0;
  if (!IsLiveBarResizing()) {
    POINT pt;
    ::GetCursorPos(&pt);
    m_nTrackPos = IsDockedHorizontally() ? pt.x : pt.y;
    DrawBarResizeTracker(false);
  }
  RunResizeLoop(kTrackBarResizing, WM_NCLBUTTONDOWN);
}

void CExtControlBar::BarResizingUpdate() {
  CFrameWnd* pFrame = m_pDockSite;
  CDockBar* pDock = m_pDockBar;
  if (pFrame == nullptr || pDock == nullptr || pDock->m_hWnd == NULL) return;
  POINT pt;
  if (!::GetCursorPos(&pt)) return;
  CRect rcWindow, rcDock;
  GetWindowRect(&rcWindow);
  pDock->GetWindowRect(&rcDock);
  const bool bHorz = IsDockedHorizontally();
  const bool bTrailing = !IsLeadingResize();
  const int m = bHorz ? GetMinExtentHorz() : GetMinExtentVert();
  LONG& L = bHorz ? m_sizes.horz.cx : m_sizes.vert.cy;
  const RECT& rcSplitter = bTrailing ? m_rcTrailingSplitter : m_rcLeadingSplitter;
  const int s = bHorz ? Width(rcSplitter) : Height(rcSplitter);
  const int p = bHorz ? pt.x - rcWindow.left : pt.y - rcWindow.top;
  const int nNewLength = extdock::NewBarLength(bTrailing, p, s, L, m);
  const int nTrackValue = L - nNewLength;

  if (IsLiveBarResizing()) {
    m_nTrackValue = nTrackValue;
    if (nTrackValue == 0) return;
    RowBarArray arr;
    int nOwn = -1;
    CollectRowResizableBars(true, arr, nullptr, &nOwn);
    const int nNeighbour = bTrailing ? nOwn + 1 : nOwn - 1;
    L = nNewLength;
    if (nOwn >= 0 && nNeighbour >= 0 && nNeighbour < arr.GetSize()) {
      CExtControlBar* e = LibraryBar(arr[nNeighbour]);
      LONG& n = bHorz ? e->m_sizes.horz.cx : e->m_sizes.vert.cy;
      const int nMin = bHorz ? e->GetMinExtentHorz() : e->GetMinExtentVert();
      n += nTrackValue;
      if (n < nMin) {
        L += n - nMin;  // the neighbour's shortfall comes back to this bar
        n = nMin;
      }
    }
    const HWND hWnd = m_hWnd;
    pFrame->RecalcLayout(TRUE);
    if (!::IsWindow(hWnd)) return;
    CExtDockBar* pExtDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
    if (pExtDock != nullptr) pExtDock->RelayoutNestedBars();
    return;
  }

  // The outline stays where the row's bars still fit at their minimums.
  RowBarArray arr;
  int nOwn = -1;
  CollectRowBars(arr, nullptr, &nOwn);
  int nBefore = 0, nAfter = 0;
  for (int i = 0; i < arr.GetSize(); ++i) {
    CExtControlBar* e = LibraryBar(arr[i]);
    int nExtent;
    if (e != nullptr && !e->IsFixedMode()) {
      nExtent = bHorz ? e->GetMinExtentHorz() : e->GetMinExtentVert();
    } else {
      CRect rc;
      arr[i]->GetWindowRect(&rc);
      nExtent = bHorz ? rc.Width() : rc.Height();
    }
    if (i < nOwn) nBefore += nExtent;
    else if (i > nOwn) nAfter += nExtent;
  }
  extdock::OutlineBounds bounds = extdock::BarOutlineBounds(
      bTrailing, bHorz ? rcWindow.left : rcWindow.top, bHorz ? rcWindow.right : rcWindow.bottom, m,
      bHorz ? rcDock.left : rcDock.top, bHorz ? rcDock.right : rcDock.bottom, nBefore, nAfter);
  const int nPos = bounds.Clamp(bHorz ? pt.x : pt.y);
  if (nTrackValue == m_nTrackValue && nPos == m_nTrackPos) return;
  m_nTrackValue = nTrackValue;
  DrawBarResizeTracker(true);
  m_nTrackPos = nPos;
  DrawBarResizeTracker(false);
}

void CExtControlBar::BarResizingStop(bool bCancel) {
  m_nTrackFlags &= static_cast<BYTE>(~kTrackBarResizing);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (IsLiveBarResizing()) return;
  DrawBarResizeTracker(true);
  if (bCancel || m_nTrackValue == 0) return;
  const bool bHorz = IsDockedHorizontally();
  RowBarArray arr;
  int nOwn = -1;
  CollectRowResizableBars(true, arr, nullptr, &nOwn);
  const int nNeighbour = IsLeadingResize() ? nOwn - 1 : nOwn + 1;
  LONG& L = bHorz ? m_sizes.horz.cx : m_sizes.vert.cy;
  const int m = bHorz ? GetMinExtentHorz() : GetMinExtentVert();
  CExtControlBar* pNeighbour = nOwn >= 0 && nNeighbour >= 0 && nNeighbour < arr.GetSize() ? LibraryBar(arr[nNeighbour])
                                                                                           : nullptr;
  LONG nDummy = 0;
  LONG& n = pNeighbour == nullptr ? nDummy : (bHorz ? pNeighbour->m_sizes.horz.cx : pNeighbour->m_sizes.vert.cy);
  const int nMin = pNeighbour == nullptr ? 0 : (bHorz ? pNeighbour->GetMinExtentHorz() : pNeighbour->GetMinExtentVert());
  extdock::BarResizeCommit out = extdock::CommitBarResize(L, m, pNeighbour != nullptr, n, nMin, m_nTrackValue);
  L = out.length;
  n = out.neighbourLength;
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr) pFrame->RecalcLayout(TRUE);
}

void CExtControlBar::DrawBarResizeTracker(bool bErase) {
  if (m_hWnd == NULL) return;
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  const bool bHorz = IsDockedHorizontally();
  const RECT& rcSplitter = IsLeadingResize() ? m_rcLeadingSplitter : m_rcTrailingSplitter;
  const int nThickness = bHorz ? Width(rcSplitter) : Height(rcSplitter);
  extdock::TrackerRect r = bHorz
                               ? extdock::TrackerRectAt(false, rcWindow.top, rcWindow.bottom, m_nTrackPos, nThickness)
                               : extdock::TrackerRectAt(true, rcWindow.left, rcWindow.right, m_nTrackPos, nThickness);
  CFrameWnd* pFrame = FindDockingFrame();
  ExtDrawOutlineOnWindow(this, pFrame != nullptr ? pFrame->m_hWnd : NULL, TrackedAreaRecord::kBarSplitter,
                         RECT{r.left, r.top, r.right, r.bottom}, bErase);
}
