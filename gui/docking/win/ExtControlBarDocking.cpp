// The control bar's slots of drag and dock, docking operations and
// floating frames. A drag runs the library's loop: a threshold phase, then
// a step at every pointer move. A toolbar or the menu bar moves live at
// every step (ExtFixedModeDrag.cpp); a resizable bar's step finds a drop
// target (ExtDropTarget.cpp) and shows it: an outline in the classic look,
// or in the marker look the bar floating at the pointer with the dock
// markers round it (ExtDynDockMarkerWnd.h). Floating, docking at a side
// and toggling use the frame's docking.
//
// Lifetime: a drag may float the bar into a new frame or destroy it with
// its frame; the window handle is tested after every call that may.
#include "DropSearch.h"
#include "ExtBarLayerState.h"
#include "ExtControlBar.h"
#include "ExtDraggingState.h"
#include "ExtDynDockMarkerWnd.h"
#include "ExtPmHolder.h"
#include "ExtSeenMessage.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

// Drag and dock ------------------------------------------------------------------------------------

void CExtControlBar::DragDockTrackingLoop(const POINT& ptScreen, const POINT& ptGrabOffset, int cxThreshold,
                                          int cyThreshold) {
  if (IsFrameDockingLocked(m_pDockSite) || !CanStartDragging()) return;
  RunDragLoop(ptScreen, ptGrabOffset, cxThreshold, cyThreshold);
}

namespace {

constexpr UINT_PTR kDragStepTimer = 0x1004;  // re-runs the step while the pointer rests (Ctrl may change)
constexpr UINT kDragStepMs = 50;

bool IsKeyboardMessage(UINT n) { return n >= WM_KEYFIRST && n <= WM_KEYLAST; }
bool IsMouseMessage(UINT n) { return n >= WM_MOUSEFIRST && n <= WM_MOUSEWHEEL; }

// Messages that end a drag wherever they are headed.
bool CancelsDrag(UINT n) {
  switch (n) {
    case WM_ACTIVATEAPP: case WM_CANCELMODE: case WM_CONTEXTMENU: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return true;
    default:
      return false;
  }
}

}  // namespace

void CExtControlBar::RunDragLoop(const POINT& ptScreen, const POINT& ptGrabOffset, int cxThreshold,
                                      int cyThreshold) {
  const HWND hWnd = m_hWnd;
  MSG msg;
  while (::PeekMessage(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  ::SetCapture(hWnd);
  m_nTrackFlags |= kTrackDragPending;
  UpdateCursor(ptScreen);
  if (cxThreshold > 0 && cyThreshold > 0 && !WaitForDragThreshold(cxThreshold, cyThreshold)) {
    if (!::IsWindow(hWnd)) return;
    if (::GetCapture() == hWnd) ::ReleaseCapture();
    m_nTrackFlags = static_cast<BYTE>(m_nTrackFlags & ~kTrackDragPending);
    return;
  }
  if (!::IsWindow(hWnd)) return;
  UpdateCursor(ptScreen);
  m_nTrackFlags = static_cast<BYTE>(m_nTrackFlags & ~kTrackDragPending);
  InternalDraggingState_t& current = InternalDraggingState_t::Current();
  InternalDraggingState_t& candidate = InternalDraggingState_t::Candidate();
  current.m_pBar = this;
  candidate.m_pBar = this;
  candidate.SetEmpty(false);
  SetDraggedBar(this);
  ShowDragStatusText();
  m_nTrackFlags |= kTrackDragging;
  // The bar is held where it was taken: half the gripper's smaller side
  // unless the press tells, for the layout the bar has now.
  int m = std::min(m_rcCaption.right - m_rcCaption.left, m_rcCaption.bottom - m_rcCaption.top);
  if (m <= 2) m = ::GetSystemMetrics(SM_CYSMCAPTION);
  for (GrabLayout n : {kGrabFloating, kGrabHorzDocked, kGrabVertDocked}) SetGrabOffset(n, POINT{m / 2, m / 2});
  if (ptGrabOffset.x != 0 || ptGrabOffset.y != 0)
    SetGrabOffset(BarIsFloating() ? kGrabFloating : (IsDockedHorizontally() ? kGrabHorzDocked : kGrabVertDocked),
                  ptGrabOffset);
  SetLastDragPoint(POINT{-1, -1});
  OnDragMove(ptScreen, ::GetKeyState(VK_CONTROL) < 0);
  if (!::IsWindow(hWnd)) return;
  if (!IsFixedMode() && IsDockingWithMarkers()) {
    // The marker look floats the bar at once; the markers are made hidden
    // and show from the next step on.
    if (candidate.m_nKind == 0) ApplyDropTarget(candidate, false);
    if (!::IsWindow(hWnd)) return;
    ExtDockMarkers::BuildOuter(m_pDockSite, false);
    ExtDockMarkers::BuildInner(m_pDockSite, false);
    if (!::IsWindow(hWnd)) return;
  }
  ::SetTimer(hWnd, kDragStepTimer, kDragStepMs, NULL);
  PumpDragMessages();
  if (::IsWindow(hWnd)) ::KillTimer(hWnd, kDragStepTimer);
}

bool CExtControlBar::WaitForDragThreshold(int cxThreshold, int cyThreshold) {
  const HWND hWnd = m_hWnd;
  POINT ptStart{0, 0};
  ::GetCursorPos(&ptStart);
  while (::IsWindow(hWnd)) {
    MSG msg;
    if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      ::WaitMessage();
      continue;
    }
    if (::GetCapture() != hWnd) return false;
    if (msg.message == WM_LBUTTONUP && msg.hwnd == hWnd) {
      // A click: the bar's content (its first child with a window object of
      // the framework, else the bar) takes the focus.
      const HWND hChild = ::GetWindow(hWnd, GW_CHILD);
      const HWND hFocus = hChild != NULL && CWnd::FromHandlePermanent(hChild) != nullptr ? hChild : hWnd;
      if (QueryFocusChangingEnabledForBar(hFocus) && ::IsWindow(hFocus)) ::SetFocus(hFocus);
      return false;
    }
    if (msg.message == WM_CONTEXTMENU || msg.message == WM_ACTIVATEAPP || msg.message == WM_CANCELMODE) return false;
    if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWnd) {
      POINT pt{0, 0};
      ::GetCursorPos(&pt);
      if (std::abs(pt.x - ptStart.x) >= cxThreshold || std::abs(pt.y - ptStart.y) >= cyThreshold) return true;
      ::PeekMessage(&msg, NULL, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
      continue;
    }
    if (IsKeyboardMessage(msg.message) || IsMouseMessage(msg.message)) {
      if (msg.message != WM_KEYDOWN || msg.wParam != VK_CONTROL) return false;
      ::PeekMessage(&msg, NULL, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
      continue;
    }
    // A WM_QUIT put back would be met again at once: the phase ends.
    if (!ExtPumpSeenMessage(msg)) return false;
    // After each message it pumped the phase offers the thread its idle
    // work; the loop then sleeps only while nothing waits.
    if (!RunIdleDuringTracking()) return false;
  }
  return false;
}

void CExtControlBar::PumpDragMessages() {
  const HWND hWnd = m_hWnd;
  while (::IsWindow(hWnd) && (m_nTrackFlags & kTrackDragging)) {
    MSG msg;
    if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      // The queue is empty: the thread's idle work, if asked for, then a
      // sleep unless that work queued something.
      if (!RunIdleDuringTracking() || (m_nTrackFlags & kTrackDragging) == 0) break;
      if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) ::WaitMessage();
      continue;
    }
    const bool bStepRunning = ExtBarLayer().bDragStepRunning;
    if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == kDragStepTimer) {
      ::PeekMessage(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE);
      POINT pt{0, 0};
      ::GetCursorPos(&pt);
      ::ScreenToClient(hWnd, &pt);
      ::PostMessage(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      MSG last = msg;
      while (::PeekMessage(&msg, NULL, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) last = msg;
      POINT pt{GET_X_LPARAM(last.lParam), GET_Y_LPARAM(last.lParam)};
      if (last.hwnd != hWnd && ::IsWindow(last.hwnd)) ::MapWindowPoints(last.hwnd, hWnd, &pt, 1);
      if (OnMouseMoveTracking(static_cast<UINT>(last.wParam), CPoint(pt))) continue;
      ::DispatchMessage(&last);
      continue;
    }
    if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_CONTROL && !bStepRunning) {
      // Ctrl changes where the bar goes although the pointer rests: the
      // next step must not be skipped as a repeat.
      POINT pt{0, 0};
      ::GetCursorPos(&pt);
      POINT last = GetLastDragPoint();
      if (last.x == pt.x && last.y == pt.y) SetLastDragPoint(POINT{last.x - 1, last.y});
      ::ScreenToClient(hWnd, &pt);
      ::PostMessage(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
      // The key itself is taken off the queue: an unfiltered pump would take
      // the move just posted (posted messages come before input) and meet
      // the key again, for ever.
      MSG key;
      if (::PeekMessage(&key, msg.hwnd, msg.message, msg.message, PM_REMOVE)) {
        ::TranslateMessage(&key);
        ::DispatchMessage(&key);
      }
      continue;
    }
    bool bCancel = false;
    if (IsKeyboardMessage(msg.message)) bCancel = !bStepRunning;
    else if (CancelsDrag(msg.message)) bCancel = true;
    else if (msg.message != WM_LBUTTONUP)
      bCancel = ::GetCapture() != hWnd || ::GetKeyState(VK_LBUTTON) >= 0 || ::GetKeyState(VK_RBUTTON) < 0 ||
                ::GetKeyState(VK_MBUTTON) < 0;
    // A quit, put back for the application's own loop, cancels the drag:
    // nothing is left tracking once the loop is gone.
    if (bCancel || !ExtPumpSeenMessage(msg)) {
      EndDragTracking(true);
      break;
    }
  }
}

void CExtControlBar::EndDragTracking(bool bCancel) {
  ExtDockMarkers::DestroyAll();
  if ((m_nTrackFlags & kTrackDragging) == 0) return;
  const HWND hWnd = m_hWnd;
  m_nTrackFlags = static_cast<BYTE>(m_nTrackFlags & ~kTrackDragging);
  SetLastDragPoint(POINT{-1, -1});
  InternalDraggingState_t& current = InternalDraggingState_t::Current();
  InternalDraggingState_t& candidate = InternalDraggingState_t::Candidate();
  // The library's own answer: the tracking mode, not a bar's override.
  const bool bMarkerMode = CExtControlBar::IsDockingWithMarkers();
  // In the marker look the bar already floats where it was let go.
  if (bMarkerMode) bCancel = false;
  if (!candidate.IsEmpty()) {
    candidate.DrawOutline(true);
    ShowIdleStatusText();
    // A toolbar or the menu bar is where the drag left it already.
    const bool bSkip = IsDockingWithMarkers() && !bMarkerMode && (current.IsEmpty() || current == candidate);
    if (!bCancel && !bSkip && ::IsWindow(hWnd)) ApplyDropTarget(candidate, true);
  }
  if (GetDraggedBar() == this) SetDraggedBar(nullptr);
  for (InternalDraggingState_t* p : {&current, &candidate}) {
    p->SetTarget(nullptr);
    p->SetEmpty(true);
  }
  if (!::IsWindow(hWnd)) return;
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  if (!bMarkerMode && BarIsFloating())
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  if (bCancel && m_pDockSite != nullptr) m_pDockSite->DelayRecalcLayout();
}

void CExtControlBar::OnDragMove(const POINT& ptScreen, bool bCtrl) {
  ExtBarLayerState& layer = ExtBarLayer();
  const POINT last = GetLastDragPoint();
  if (layer.bDragStepRunning || (last.x == ptScreen.x && last.y == ptScreen.y)) return;
  const HWND hWnd = m_hWnd;
  SetLastDragPoint(ptScreen);
  layer.bDragStepRunning = true;
  InternalDraggingState_t& current = InternalDraggingState_t::Current();
  InternalDraggingState_t& candidate = InternalDraggingState_t::Candidate();
  candidate.m_pBar = this;
  candidate.CalcDropTarget(ptScreen.x, ptScreen.y, bCtrl);
  if (IsFixedModeForLayout()) {
    PassPaintMessages(true, true, true);
    current = candidate;
    // The bar holds the capture, so no WM_SETCURSOR comes: the step shows
    // what it did to the row itself.
    if (::IsWindow(hWnd)) UpdateCursor(ptScreen);
  } else if (::IsWindow(hWnd)) {
    StepShowTarget(bCtrl);
  }
  if (::IsWindow(hWnd)) {
    // The markers' hover tests and fades go on while the step runs.
    MSG msg;
    while (::PeekMessage(&msg, NULL, WM_TIMER, WM_TIMER, PM_REMOVE)) ::DispatchMessage(&msg);
  }
  if (::IsWindow(hWnd) && ::GetCapture() != hWnd) ::SetCapture(hWnd);
  layer.bDragStepRunning = false;
}

void CExtControlBar::StepShowTarget(bool bCtrl) {
  const HWND hWnd = m_hWnd;
  InternalDraggingState_t& current = InternalDraggingState_t::Current();
  InternalDraggingState_t& candidate = InternalDraggingState_t::Candidate();
  const bool bMarkers = !IsFixedMode() && IsDockingWithMarkers();
  if (candidate == current) {
    if (bCtrl) {
      ExtDockMarkers::Show(ExtDockMarkers::Outer(), false, false);
      ExtDockMarkers::Show(ExtDockMarkers::Inner(), false, false);
    } else if (bMarkers) {
      ExtDockMarkers::BuildInner(m_pDockSite, false);
      ExtDockMarkers::Show(ExtDockMarkers::Outer(), true, false);
      ExtDockMarkers::Show(ExtDockMarkers::Inner(), true, true);
      // Still over the marker whose highlight could not come up when the
      // pointer reached it (its window not yet shown or not yet found
      // there): the highlight follows now.
      if (current.m_nKind >= extdock::kDropMarkerOuterTop && !ExtDockMarkers::HighlightShown()) {
        const InternalDraggingState_t applied = current;
        ApplyDropTarget(applied, false);
        if (!::IsWindow(hWnd)) return;
      }
    }
    PassPaintMessages(true, true, true);
    return;
  }
  if (!current.IsEmpty()) {
    PassPaintMessages(true, true, true);
    current.DrawOutline(true);
    PassPaintMessages(true, true, true);
  }
  if (!candidate.IsEmpty()) {
    PassPaintMessages(true, true, true);
    candidate.DrawOutline(false);
    PassPaintMessages(true, true, true);
  }
  if (bMarkers) {
    if (!bCtrl) {
      ExtDockMarkers::BuildInner(m_pDockSite, false);
      ExtDockMarkers::Show(ExtDockMarkers::Outer(), true, false);
      ExtDockMarkers::Show(ExtDockMarkers::Inner(), true, true);
    }
    if (!current.IsEmpty() && current != candidate) {
      const InternalDraggingState_t applied = candidate;
      const bool bWasDocked = !BarIsFloating();
      ApplyDropTarget(applied, false);
      if (!::IsWindow(hWnd)) return;
      // The outer markers were made round the area the bar's dock bar left
      // while the bar was docked; floated out of it the bar leaves more:
      // they are made again round the area as it is now.
      if (bWasDocked && BarIsFloating()) {
        ExtDockMarkers::Destroy(ExtDockMarkers::Outer(), false);
        ExtDockMarkers::BuildOuter(m_pDockSite, !bCtrl);
        if (!::IsWindow(hWnd)) return;
      }
    }
  }
  current = candidate;
}



// Docking operations (the others are ExtControlBarDockOps.cpp) ------------------------------------

bool CExtControlBar::FloatAtStoredPosition(DWORD dwStyle) { return FloatBar(GetFloatingPos(), dwStyle); }

bool CExtControlBar::FloatBar(POINT ptScreen, DWORD dwAlign) {
  if (m_pDockSite == nullptr || m_hWnd == NULL) return false;
  if (MoveLoneFloatingFrame(ptScreen)) return true;
  return FloatIntoNewFrame(ptScreen, dwAlign);
}

// Floating frames --------------------------------------------------------------------------------------

CFrameWnd* CExtControlBar::CreateFloatingFrame(DWORD dwStyle) {
  return m_pDockSite != nullptr ? m_pDockSite->CreateFloatingFrame(dwStyle) : nullptr;
}

// What a drag remembers ------------------------------------------------------------------------------------

POINT CExtControlBar::GetGrabOffset(GrabLayout nLayout) const {
  const int i = 2 * static_cast<int>(nLayout);
  return POINT{m_nDockMemory[i], m_nDockMemory[i + 1]};
}

void CExtControlBar::SetGrabOffset(GrabLayout nLayout, POINT pt) {
  const int i = 2 * static_cast<int>(nLayout);
  m_nDockMemory[i] = pt.x;
  m_nDockMemory[i + 1] = pt.y;
}

POINT CExtControlBar::GetFloatingPos() const { return POINT{m_nDockMemory[6], m_nDockMemory[7]}; }

void CExtControlBar::SetFloatingPos(POINT pt) {
  m_nDockMemory[6] = pt.x;
  m_nDockMemory[7] = pt.y;
}

POINT CExtControlBar::GetLastDragPoint() const { return POINT{m_nDockIndexes[0], m_nDockIndexes[1]}; }

void CExtControlBar::SetLastDragPoint(POINT pt) {
  m_nDockIndexes[0] = pt.x;
  m_nDockIndexes[1] = pt.y;
}
