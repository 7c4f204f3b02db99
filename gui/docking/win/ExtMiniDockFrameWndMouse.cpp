// The library's floating frame and the mouse: the hit test, caption
// presses (the bar's drag), the caption buttons, the double-click toggle,
// the caption's bars menu and the border-resize loop.
//
// Lifetime: a drag, a toggle, a menu and the resize loop may destroy the
// frame; the window handle is tested after each, never the object.
#include "ExtMiniDockFrameWnd.h"

#include <algorithm>

#include "ExtBarKinds.h"
#include "ExtControlBar.h"
#include "ExtPmMonitor.h"
#include "ExtPopupMenuWnd.h"
#include "ExtSeenMessage.h"
#include "FloatingFrameRules.h"

namespace {

// The toolbar option that keeps a floating toolbar's frame from resizing.
constexpr DWORD kToolbarNoFloatResize = 0x02;

bool IsKeyMessage(UINT n) { return n >= WM_KEYFIRST && n <= WM_KEYLAST; }

// A point of the screen in window coordinates of hWnd.
POINT WindowPoint(HWND hWnd, POINT ptScreen) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  return POINT{ptScreen.x - rc.left, ptScreen.y - rc.top};
}

// The bar drags through the framework's dock context: a toolbar without
// marker docking.
bool DragsByDockContext(CControlBar* pBar) {
  CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
  return pExt != nullptr && pExt->IsFixedMode() && !pExt->IsDockingWithMarkers() && pBar->m_pDockContext != nullptr;
}

}  // namespace

// Hit test ---------------------------------------------------------------------------------------------

LRESULT CExtMiniDockFrameWnd::OnNcHitTest(CPoint point) {
  if (CExtControlBar::GetDraggedBar() != nullptr) return HTNOWHERE;
  if (GetStyle() & MFS_MOVEFRAME) ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() & ~MFS_MOVEFRAME));
  RECT rcWnd;
  GetWindowRect(&rcWnd);
  int nCode = floatframe::HitTest(rcWnd, point, FrameMetrics());
  if (nCode == HTNOWHERE) return HTNOWHERE;
  CExtControlBar* pBar = GetExtBar();
  if (pBar == nullptr) return nCode;
  const int nButton = pBar->HitTestNcButtons(point);
  if (nButton == HTCLIENT) {
    pBar->ModifyNcStateFlags(CExtControlBar::kNcButtonHover, 0);
    if (pBar->IsFixedMode())
      nCode = floatframe::FixedModeHitCode(nCode, (pBar->BarToolbarOptions() & kToolbarNoFloatResize) != 0);
    SendMessage(WM_NCPAINT);
    return nCode;
  }
  pBar->ModifyNcStateFlags(0, CExtControlBar::kNcButtonHover);
  if (pBar->IsCaptionHoverTracked()) SetTimer(kTimerButtonHover, 20, nullptr);
  return nButton;
}

// Presses ------------------------------------------------------------------------------------------------

void CExtMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // The close button acts on its release.
  if (::PtInRect(&m_rcCloseButton, WindowPoint(m_hWnd, point))) return;
  CControlBar* pBar = GetBar();
  CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
  if (floatframe::IsSizingCode(static_cast<int>(nHitTest))) {
    if (pExt == nullptr) {
      CMiniDockFrameWnd::OnNcLButtonDown(nHitTest, point);
      return;
    }
    ::SetActiveWindow(m_hWnd);
    if (!::IsWindow(m_hWnd)) return;
    if (DragsByDockContext(pBar)) pBar->m_pDockContext->StartResize(static_cast<int>(nHitTest), point);
    else TrackFrameResize(nHitTest, point);
    return;
  }
  // The grow box and the minimise and maximise codes (a caption button
  // answers the last) act on nothing here.
  if (nHitTest == HTGROWBOX || nHitTest == HTMINBUTTON || nHitTest == HTMAXBUTTON) return;
  if (nHitTest != HTCAPTION || pExt == nullptr) {
    CMiniDockFrameWnd::OnNcLButtonDown(nHitTest, point);
    return;
  }
  TrackCaptionDrag(point);
}

void CExtMiniDockFrameWnd::TrackCaptionDrag(POINT point) {
  CControlBar* pBar = GetBar();
  CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
  if (pExt == nullptr) return;
  const HWND hWnd = m_hWnd;
  ::SetActiveWindow(hWnd);
  if (!::IsWindow(hWnd)) return;
  if (!pExt->IsCaptionHoverTracked()) BringWindowToTop();
  // A frame made to hold several bars (CBRS_FLOAT_MULTI) starts no one
  // bar's drag.
  if (m_wndDockBar.m_dwStyle & CBRS_FLOAT_MULTI) return;
  if (DragsByDockContext(pBar)) {
    // The framework's drag may float the bar into a new frame, which throws
    // when no frame can be made: the bar stays where it is.
    try {
      pBar->m_pDockContext->StartDrag(point);
    } catch (CException* e) {
      e->Delete();
    }
    return;
  }
  RECT rcWnd;
  GetWindowRect(&rcWnd);
  const POINT ptGrab = floatframe::CaptionGrabOffset(point, rcWnd, pExt->GetCaptionRect());
  pExt->DragDockTrackingLoop(point, ptGrab, 1, 1);
}

void CExtMiniDockFrameWnd::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  if (m_nResizeMode != 0) {
    EndFrameResize();
    return;
  }
  if (CExtControlBar::GetDraggedBar() != nullptr) return;
  CExtControlBar* pBar = GetExtBar();
  if (pBar != nullptr && (pBar->GetNcStateFlags() & CExtControlBar::kNcButtonHover) != 0) {
    const POINT pt = WindowPoint(m_hWnd, point);
    for (int i = 0; i < pBar->GetCaptionButtonCount(); ++i) {
      CExtBarNcAreaButton* pButton = pBar->GetCaptionButton(i);
      if (pButton != nullptr && pButton->IsVisible() && pButton->OnClick(pt)) return;
    }
  }
  CMiniDockFrameWnd::OnNcLButtonUp(nHitTest, point);
}

void CExtMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  // A double click on the close button is two clicks on it, no toggle.
  if (nHitTest == HTCAPTION && ::PtInRect(&m_rcCloseButton, WindowPoint(m_hWnd, point))) return;
  CExtControlBar* pBar = GetExtBar();
  if (pBar == nullptr) {
    CMiniDockFrameWnd::OnNcLButtonDblClk(nHitTest, point);
    return;
  }
  if (pBar->CanToggleFloat()) pBar->ToggleFloating();
}

void CExtMiniDockFrameWnd::OnNcRButtonDown(UINT nHitTest, CPoint point) {
  if (m_nResizeMode != 0) {
    EndFrameResize();
    return;
  }
  CExtControlBar* pBar = GetExtBar();
  if (nHitTest != HTCAPTION || pBar == nullptr) {
    CMiniDockFrameWnd::OnNcRButtonDown(nHitTest, point);
    return;
  }
  if (IsFrameInHelpMode(this)) return;
  TrackCaptionMenu(pBar);
}

void CExtMiniDockFrameWnd::TrackCaptionMenu(CExtControlBar* pBar) {
  CFrameWnd* pSite = pBar->FindDockingFrame();
  if (pSite == nullptr) return;
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  if (!pPopup->CreatePopupMenu(pSite->m_hWnd)) {
    delete pPopup;
    return;
  }
  const HWND hWnd = m_hWnd;
  if (!BuildBarsPopupMenu(pSite, pPopup, 5, pBar, WM_NCRBUTTONDOWN, 0) || pPopup->ItemGetCount() == 0 ||
      !::IsWindow(hWnd)) {
    delete pPopup;
    return;
  }
  POINT pt{0, 0};
  ::GetCursorPos(&pt);
  // The tracking owns the menu from here, and destroys it when it fails.
  pPopup->TrackPopupMenu(CExtPopupMenuWnd::kCustomDraw, pt.x, pt.y);
}

void CExtMiniDockFrameWnd::OnClose() {
  // The framework's floating-frame close: its bars hidden through the dock
  // site, the frame with them.
  CMiniDockFrameWnd::OnClose();
}

// The resize loop ------------------------------------------------------------------------------------------

void CExtMiniDockFrameWnd::TrackFrameResize(UINT nHitTest, POINT ptScreen) {
  CancelMenuTracking();
  CControlBar* pBar = GetBar();
  if (pBar == nullptr || m_nResizeMode != 0) return;
  if (DragsByDockContext(pBar)) {
    pBar->m_pDockContext->StartResize(static_cast<int>(nHitTest), ptScreen);
    return;
  }
  const HWND hWnd = m_hWnd;
  CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
  m_nResizeMode = nHitTest;
  // While its border is dragged the frame does not snap to its bar's size:
  // the resize chooses the size.
  if (pExt != nullptr && !pExt->IsFixedMode())
    ::SetWindowLong(hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() & ~FWS_SNAPTOBARS));
  BringWindowToTop();
  SetCapture();
  GetWindowRect(&m_rcResizeStart);
  m_ptLastResize = POINT{-1, -1};
  RunResizeLoop();
  if (::IsWindow(hWnd) && m_nResizeMode != 0) EndFrameResize();
}

void CExtMiniDockFrameWnd::RunResizeLoop() {
  const HWND hWnd = m_hWnd;
  for (;;) {
    // The window may go while a foreign message runs: each turn looks first.
    if (!::IsWindow(hWnd) || m_nResizeMode == 0) return;
    // Sleeps only while nothing waits (not WaitMessage, which would sleep
    // on what waited as the press that began the resize was taken).
    ::MsgWaitForMultipleObjectsEx(0, NULL, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      if (!::IsWindow(hWnd) || m_nResizeMode == 0) return;
      if (msg.message == WM_ACTIVATEAPP || msg.message == WM_COMMAND || IsKeyMessage(msg.message)) {
        // Escape and every other key end the resize where it is; the key is
        // the resize's.
        if (IsKeyMessage(msg.message)) ::PeekMessage(&msg, NULL, msg.message, msg.message, PM_REMOVE);
        EndFrameResize();
        return;
      }
      if (msg.message == WM_MOUSEMOVE) {
        while (::PeekMessage(&msg, NULL, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
        }
        POINT pt;
        if (::GetCursorPos(&pt)) ResizeStep(pt);
        continue;
      }
      if (::GetCapture() != hWnd) {
        EndFrameResize();
        return;
      }
      // Handed on: the message looked at, so that a key that came meanwhile
      // is met by the test above. A quit is put back, with its exit code,
      // for the thread's own loop.
      if (!ExtPumpSeenMessage(msg)) {
        if (::IsWindow(hWnd)) EndFrameResize();
        return;
      }
    }
  }
}

void CExtMiniDockFrameWnd::EndFrameResize() {
  m_ptLastResize = POINT{-1, -1};
  if (m_nResizeMode == 0) return;
  m_nResizeMode = 0;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CExtControlBar* pExt = GetExtBar();
  if (pExt != nullptr && !pExt->IsFixedMode() && m_hWnd != NULL)
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() | FWS_SNAPTOBARS));
}

void CExtMiniDockFrameWnd::OnMouseCaptureLost() { EndFrameResize(); }

void CExtMiniDockFrameWnd::ResizeStep(POINT ptScreen) {
  if (m_bInResizeStep || (ptScreen.x == m_ptLastResize.x && ptScreen.y == m_ptLastResize.y)) return;
  CControlBar* pBar = GetBar();
  CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
  if (pBar == nullptr || m_nResizeMode == 0) return;
  m_ptLastResize = ptScreen;
  m_bInResizeStep = true;
  const HWND hWnd = m_hWnd;
  RECT rcWnd, rcClient;
  GetWindowRect(&rcWnd);
  GetClientRect(&rcClient);
  const SIZE overhead{(rcWnd.right - rcWnd.left) - rcClient.right, (rcWnd.bottom - rcWnd.top) - rcClient.bottom};
  floatframe::ResizeIn in;
  in.rcWindow = rcWnd;
  in.rcStart = m_rcResizeStart;
  in.nCode = static_cast<int>(m_nResizeMode);
  in.pt = ptScreen;
  in.cxMin = static_cast<int>(overhead.cx);
  in.cyMin = static_cast<int>(overhead.cy);
  if (pExt != nullptr) {
    in.cxMin = std::max(in.cxMin, pExt->GetMinExtentHorz());
    in.cyMin = std::max(in.cyMin, pExt->GetMinExtentVert());
  }
  in.bFixedMode = pExt != nullptr && pExt->IsFixedMode();
  const RECT rcNew = floatframe::ResizeRect(in);
  if (in.bFixedMode) ResizeFixedModeStep(pBar, rcNew, overhead);
  else ResizeResizableStep(rcNew, overhead);
  if (::IsWindow(hWnd)) m_bInResizeStep = false;
}

void CExtMiniDockFrameWnd::ResizeResizableStep(const RECT& rcNew, SIZE overhead) {
  CExtControlBar* pExt = GetExtBar();
  int cx = rcNew.right - rcNew.left, cy = rcNew.bottom - rcNew.top;
  MonitorParamsInit parms;
  GetMonitorParmsForWindow(parms, this);
  const CSize sizeDefault = pExt != nullptr ? pExt->GetDefaultSize() : CSize(80, 60);
  floatframe::LimitResizableSize(cx, cy, sizeDefault.cx, sizeDefault.cy, parms.m_rcWorkArea);
  if (pExt != nullptr) pExt->SetSizeFloating(SIZE{cx - overhead.cx, cy - overhead.cy});
  const HWND hWnd = m_hWnd;
  SetWindowPos(nullptr, rcNew.left, rcNew.top, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!::IsWindow(hWnd)) return;
  RecalcLayout(TRUE);
  if (!::IsWindow(hWnd)) return;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  SetTimer(kTimerLayout, 1, nullptr);
}

void CExtMiniDockFrameWnd::ResizeFixedModeStep(CControlBar* pBar, const RECT& rcNew, SIZE overhead) {
  CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
  const int nCode = floatframe::FixedModeHitCode(static_cast<int>(m_nResizeMode), false);
  const bool bHorzDrag = nCode == HTLEFT || nCode == HTRIGHT;
  const int nLength = bHorzDrag ? (rcNew.right - rcNew.left) - overhead.cx
                                : (rcNew.bottom - rcNew.top) - overhead.cy - ::GetSystemMetrics(SM_CYFRAME);
  const DWORD nMode = bHorzDrag ? (LM_COMMIT | LM_HORZ) : (LM_COMMIT | LM_LENGTHY | LM_HORZ);
  const HWND hWnd = m_hWnd;
  // The floating size before this step: a bar's layout may keep the size
  // it computes as its floating size itself (a toolbar does).
  const SIZE sizeOld = pExt != nullptr ? pExt->GetSizeFloating() : SIZE{0, 0};
  const CSize size = pBar->CalcDynamicLayout(nLength, nMode);
  if (!::IsWindow(hWnd)) return;
  if (pExt != nullptr) {
    if (sizeOld.cx == size.cx && sizeOld.cy == size.cy) return;
    pExt->SetSizeFloating(size);
  }
  RECT rcWnd;
  GetWindowRect(&rcWnd);
  const int cx = size.cx + overhead.cx, cy = size.cy + overhead.cy;
  // A mirrored left (top) drag keeps the right (bottom) edge where it was
  // when the resize began.
  int x = rcWnd.left, y = rcWnd.top;
  if (m_nResizeMode == HTLEFT) x = m_rcResizeStart.right - cx;
  if (nCode == HTTOP && (m_nResizeMode == HTTOP || m_nResizeMode == HTTOPLEFT || m_nResizeMode == HTTOPRIGHT))
    y = m_rcResizeStart.bottom - cy;
  if (pExt != nullptr) pExt->SetFloatingPos(POINT{x, y});
  SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!::IsWindow(hWnd)) return;
  SendMessage(WM_NCPAINT);
  RecalcLayout(TRUE);
  if (::IsWindow(pBar->m_hWnd)) pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CExtMiniDockFrameWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nResizeMode == 0) {
    CMiniDockFrameWnd::OnMouseMove(nFlags, point);
    return;
  }
  ClientToScreen(&point);
  ResizeStep(point);
}

void CExtMiniDockFrameWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_nResizeMode != 0) {
    EndFrameResize();
    return;
  }
  const MSG* pMsg = GetCurrentMessage();
  if (pMsg != nullptr && pMsg->message == WM_RBUTTONDOWN) CMiniDockFrameWnd::OnRButtonDown(nFlags, point);
  else CMiniDockFrameWnd::OnLButtonUp(nFlags, point);
}

void CExtMiniDockFrameWnd::OnCaptureChanged(CWnd* pWnd) {
  if (m_nResizeMode != 0 && (pWnd == nullptr || pWnd->m_hWnd != m_hWnd)) EndFrameResize();
  CMiniDockFrameWnd::OnCaptureChanged(pWnd);
}

void CExtMiniDockFrameWnd::OnCancelMode() {
  CancelMenuTracking();
  CMiniDockFrameWnd::OnCancelMode();
  EndFrameResize();
}
