// The control bar's window: the messages it handles before its message map
// (WindowProc), the message map's handlers, keyboard pre-translation, the
// idle update, the layout answers and the position, visibility and focus
// follow-ups.
//
// Lifetime: hiding the bar, showing menus, pumping messages and giving the
// focus may destroy the bar; handlers keep the window handle and test it
// after such calls.
#include <algorithm>

#include "BarNcRules.h"
#include "ExtBarKinds.h"
#include "ExtBarLayerState.h"
#include "ExtBarNcAreaButton.h"
#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "ExtDockBarBars.h"
#include "ExtMiniDockFrameWnd.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "afxocc.h"

// Messages get here through the base WindowProc, after HandleOwnMessage has let them pass.
// WM_SIZE, for example, first sets a flag there and then reaches OnSize, while one that is
// answered there, such as a WM_ERASEBKGND with nothing to erase, does not arrive.
BEGIN_MESSAGE_MAP(CExtControlBar, CControlBar)
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_WM_CANCELMODE()
  ON_WM_CAPTURECHANGED()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_RBUTTONUP()
  ON_WM_NCRBUTTONUP()
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_SETFOCUS()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_SETTEXT, CExtControlBar::OnSetText)
  ON_MESSAGE(WM_SIZEPARENT, CExtControlBar::OnSizeParent)
  ON_MESSAGE(WM_HELPHITTEST, CExtControlBar::OnHelpHitTest)
  ON_WM_SYSCOLORCHANGE()
  ON_WM_SETTINGCHANGE()
  ON_MESSAGE(WM_DISPLAYCHANGE, CExtControlBar::OnDisplayChange)
  ON_MESSAGE(WM_THEMECHANGED, CExtControlBar::OnThemeChanged)
END_MESSAGE_MAP()

namespace {

// Timer id that HandleOwnMessage answers with an immediate redraw of the bar, its frame and its
// children; other timers go on to the base class.
enum : UINT_PTR { kTimerRedraw = 0x1005 };
// Changes neither place, size nor z-order: SWP_FRAMECHANGED alone makes Windows send
// WM_NCCALCSIZE, so the non-client area is measured again.
enum : UINT { kSwpFrameChange = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER };

// The range runs from 0x100 to 0x108, which takes in the key, character and system key messages
// but not WM_UNICHAR at 0x109.
bool IsKeyMessage(UINT nMsg) { return nMsg >= WM_KEYFIRST && nMsg <= 0x108; }

// True for the container itself and for descendants at any depth; NULL, as GetFocus returns when
// no window of the thread has the focus, gives false.
bool IsInsideWindow(HWND hWndContainer, HWND hWnd) {
  return hWnd != NULL && (hWnd == hWndContainer || ::IsChild(hWndContainer, hWnd));
}

}  // namespace

// WindowProc ---------------------------------------------------------------------------------------

LRESULT CExtControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // The object may be gone when HandleOwnMessage returns true, so nothing but the local result is
  // used after it.
  LRESULT lResult = 0;
  if (HandleOwnMessage(nMsg, wParam, lParam, lResult)) return lResult;
  return CControlBar::WindowProc(nMsg, wParam, lParam);
}

// Returning true means the message is fully answered and lResult holds the reply. Returning false
// means that at most some state was prepared and the base class still has to handle the message.
bool CExtControlBar::HandleOwnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  switch (nMsg) {
    case WM_CREATE:
      // Climbs to the nearest parent that is a frame, passing over windows without a permanent
      // object. A bar created in a floating mini frame goes on to that frame's own parent frame,
      // and docking is enabled there.
      if (!IsFixedMode() && !IsDialogHosted()) {
        CFrameWnd* pFrame = nullptr;
        for (HWND h = ::GetParent(m_hWnd); h != NULL && pFrame == nullptr; h = ::GetParent(h))
          pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(h));
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)) && pFrame->GetParentFrame() != nullptr)
          pFrame = pFrame->GetParentFrame();
        if (pFrame != nullptr) FrameEnableDocking(pFrame, CBRS_ALIGN_ANY, true);
      }
      return false;
    case WM_DESTROY:
      m_nBarFlags |= kBarIdleBlocked;
      return false;
    case WM_NCDESTROY:
      m_nBarFlags |= kBarIdleBlocked;
      // The member is cleared before the delete because the base class frees a docking context
      // too; finding null, it does not free this one again.
      if (m_pDockContext != nullptr) {
        CDockContext* pContext = m_pDockContext;
        m_pDockContext = nullptr;
        delete pContext;
        m_pDockBar = nullptr;
      }
      RemoveAllCaptionButtons();
      // The dragged bar is shared by the bars. Left pointing here it would dangle, and it would
      // keep the others out of OnUpdateCmdUI and AfterPositionChange, which do nothing while a bar
      // is being dragged.
      if (GetDraggedBar() == this) SetDraggedBar(nullptr);
      return false;  // the base may delete the object: nothing follows it
    case WM_CLOSE:
      // A bar is never closed by a message; it is hidden or destroyed.
      m_nBarFlags |= kBarIdleBlocked;
      lResult = 0;
      return true;
    case WM_SIZE:
    case WM_SHOWWINDOW:
      m_nBarFlags |= kBarNcLayoutPending;
      return false;
    case WM_ERASEBKGND:
      // The answer 1 tells Windows that the background is done, so nothing is painted and the bar
      // does not flicker. With the flag set, the base class erases after ExcludeChildAreas has
      // worked on the device context.
      if ((m_nBarFlags & kBarEraseAroundChildren) == 0) {
        lResult = 1;
        return true;
      }
      ExcludeChildAreas(reinterpret_cast<HDC>(wParam), m_hWnd);
      return false;
    case WM_WINDOWPOSCHANGING:
      m_nBarFlags |= kBarNcLayoutPending;
      // Has the non-client area measured again on each position change, even a plain move, for
      // which Windows would not otherwise send WM_NCCALCSIZE.
      if (m_pDockBar != nullptr || IsDialogHosted()) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_FRAMECHANGED;
      return false;
    case WM_WINDOWPOSCHANGED: {
      CExtPopupMenuTipWnd* pTip = GetTipWindow();
      if (pTip != nullptr) pTip->Hide();
      if (m_pDockBar == nullptr && !IsDialogHosted()) return false;
      const UINT nFlags = reinterpret_cast<WINDOWPOS*>(lParam)->flags;
      const HWND hWnd = m_hWnd;
      // The base class is called from here, and not by returning false, because the follow-up work
      // needs the bar in its new position. Each step may destroy the bar, so the saved handle is
      // tested before members are used again.
      lResult = CControlBar::WindowProc(nMsg, wParam, lParam);
      if (!::IsWindow(hWnd)) return true;
      if (!IsFixedMode()) AfterPositionChange();
      if (!::IsWindow(hWnd)) return true;
      m_nBarFlags |= kBarNcLayoutPending;
      ::PostMessage(hWnd, WM_NCPAINT, 0, 0);
      // A change that already carried SWP_FRAMECHANGED needs no second one. This also ends the
      // recursion: ApplyFrameChange sets that flag, so the WM_WINDOWPOSCHANGED it causes does not
      // call it again.
      if ((nFlags & SWP_FRAMECHANGED) == 0) ApplyFrameChange();
      return true;
    }
    case WM_NCMOUSEMOVE:
      OnNcMouseMoveTip();
      return false;
    case WM_TIMER:
      if (wParam != kTimerRedraw) return false;
      RedrawWindow(nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
      lResult = 0;
      return true;
    case WM_PRINT:
    case WM_PRINTCLIENT:
      lResult = OnPrint(reinterpret_cast<HDC>(wParam), lParam);
      return true;
    default:
      return false;
  }
}

// The tip of the caption button under the cursor, shown in the library's
// tip window; with CBRS_FLYBY the button's prompt also goes to the status
// line, as the framework's fly-by tips do.
void CExtControlBar::OnNcMouseMoveTip() {
  CExtPopupMenuTipWnd* pTip = GetTipWindow();
  POINT pt;
  if (pTip == nullptr || !::GetCursorPos(&pt)) return;
  CExtBarNcAreaButton* pButton = nullptr;
  HitTestNcButtons(pt, &pButton);
  if (pButton == nullptr) return;
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  const RECT rcScreen = pButton->ScreenRect();
  // The button expects the point in the coordinates of its GetRect. With a screen left of 520 and
  // a GetRect left of 180 their origin is at 340, so a cursor at 525 becomes 185, five pixels
  // inside the button.
  const INT_PTR nHit = pButton->OnToolHitTest(POINT{pt.x - (rcScreen.left - pButton->GetRect().left),
                                                    pt.y - (rcScreen.top - pButton->GetRect().top)},
                                              &ti);
  // LPSTR_TEXTCALLBACK is a marker and not an address, so it must be ruled out before the text is
  // read here and before it is freed below.
  if (nHit > 0 && ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK && ti.lpszText[0] != '\0') {
    ShowCaptionButtonTip(pTip, rcScreen, ti.lpszText);
    if (m_dwStyle & CBRS_FLYBY) SetBarStatusMessage(this, static_cast<UINT>(nHit));
  }
  // As with the framework's tool hit tests, the text is allocated for the caller, who has to free
  // it; that happens after the tip window has been given it.
  if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK) ::free(ti.lpszText);
}

// Null when tips are off for this bar or for the whole library, so callers have to test the
// result.
CExtPopupMenuTipWnd* CExtControlBar::GetTipWindow() const {
  if (m_bTipsDisabled || !ExtBarLayer().bTipsOn) return nullptr;
  return ExtMenuTrackingState().GetTipWnd();
}

void CExtControlBar::ShowCaptionButtonTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR lpszText) {
  if (pTipWnd == nullptr) return;
  const bool bBelowBar = IsFixedMode() && IsFixedModeForLayout() && m_pDockSite != nullptr &&
                         GetDockBarId() == AFX_IDW_DOCKBAR_BOTTOM;
  pTipWnd->SetText(lpszText);
  pTipWnd->SetTipStyle(bBelowBar ? 6 : 4);
  pTipWnd->Show(m_hWnd, rcScreen);
}

// Keyboard --------------------------------------------------------------------------------------------

BOOL CExtControlBar::PreTranslateMessage(MSG* pMsg) {
  // Calls CWnd's version directly and passes over CControlBar's; the help mode test, the walk
  // through the frames and the dialog keys follow below in the bar's own order.
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  const HWND hWndFocus = ::GetFocus();
  if ((m_nFlags & WF_OLECTLCONTAINER) != 0 && IsKeyMessage(pMsg->message) && IsInsideWindow(m_hWnd, hWndFocus)) {
    // OLE controls inside the bar translate their own accelerators first.
    for (HWND h = hWndFocus; h != NULL && h != m_hWnd; h = ::GetParent(h)) {
      CWnd* pWnd = CWnd::FromHandlePermanent(h);
      // Walks from the focus window up to, but not including, the bar, and asks just those windows
      // that host an OLE control.
      if (pWnd == nullptr || pWnd->m_pCtrlSite == nullptr) continue;
      if (pWnd->PreTranslateMessage(pMsg) || pWnd->m_pCtrlSite->TranslateAccelerator(pMsg)) return TRUE;
    }
  }
  CWnd* pOwner = GetOwner();
  // The owner is preferred to the parent because a floating bar's parent frame is its mini frame.
  CFrameWnd* pFrame = pOwner != nullptr ? DYNAMIC_DOWNCAST(CFrameWnd, pOwner) : nullptr;
  if (pFrame == nullptr) pFrame = GetParentFrame();
  if (pFrame != nullptr) {
    CFrameWnd* pTop = pFrame->GetTopLevelFrame();
    // In help mode the message is left to normal dispatch, so that no accelerator or dialog key
    // takes it.
    if (pTop != nullptr && pTop->m_bHelpMode) return FALSE;
  }
  if (!IsDialogHosted()) {
    // Each frame on the way up gets its chance at accelerators before the child window sees the
    // key.
    for (CFrameWnd* p = pFrame; p != nullptr && p->m_hWnd != NULL; p = p->GetParentFrame())
      if (p->PreTranslateMessage(pMsg)) return TRUE;
    const HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
    // Keys for the first child or anything inside it are dispatched at once and reported as
    // handled. If they went on to IsDialogMessage, it could take Tab, Enter or the arrows away
    // from an edit control, for example.
    if (IsKeyMessage(pMsg->message) && hChild != NULL && IsInsideWindow(hChild, pMsg->hwnd)) {
      ::TranslateMessage(pMsg);
      ::DispatchMessage(pMsg);
      return TRUE;
    }
  }
  // The framework's input pre-translation: a window's own dialog keys.
  const bool bInput = IsKeyMessage(pMsg->message) || (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
  return bInput ? IsDialogMessage(pMsg) : FALSE;
}

// Idle update -----------------------------------------------------------------------------------------

void CExtControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {
  // While the bar is tracking or any bar is dragged, the hover and focus state is left alone.
  if (IsDialogHosted() || (m_nTrackFlags & kTrackAny) != 0 || GetDraggedBar() != nullptr) return;
  if (m_hWnd == NULL || !IsWindowVisible()) return;
  POINT pt;
  if (!::GetCursorPos(&pt)) return;
  const BYTE nOld = m_nNcStateFlags;
  const HWND hWnd = m_hWnd;
  if (HitTestNcButtons(pt) != HTCLIENT) m_nNcStateFlags |= kNcButtonHover;
  else m_nNcStateFlags = static_cast<BYTE>(m_nNcStateFlags & ~kNcButtonHover);
  if (!::IsWindow(hWnd)) return;
  if (IsInsideWindow(m_hWnd, ::GetFocus())) m_nNcStateFlags |= kNcFocusInside;
  else m_nNcStateFlags = static_cast<BYTE>(m_nNcStateFlags & ~kNcFocusInside);
  // The exclusive or leaves the bits that changed, so idle passes with the same hover and focus
  // state paint nothing. If hover was set and is still set but focus is new, the focus bit remains
  // and the bar and its parent are repainted.
  if (((nOld ^ m_nNcStateFlags) & (kNcFocusInside | kNcButtonHover)) == 0) return;
  ::SendMessage(hWnd, WM_NCPAINT, 0, 0);
  const HWND hParent = ::GetParent(hWnd);
  if (hParent != NULL) ::SendMessage(hParent, WM_NCPAINT, 0, 0);
}

void CExtControlBar::OnFrameIdleCheck() {
  if ((m_nBarFlags & kBarFrameLayout) == 0 || IsDialogHosted() || m_hWnd == NULL) return;
  CFrameWnd* pFrame = GetParentFrame();
  // A frame in the middle of its layout is left alone, which avoids starting a second layout
  // inside the first.
  if (pFrame == nullptr || pFrame->m_hWnd == NULL || pFrame->m_bInRecalcLayout) return;
  if (::IsIconic(GetTopLevelAncestor(pFrame->m_hWnd))) return;
  if (IsFixedMode() && BarIsFloating() && !IsFrameDockingLocked(pFrame) && pFrame->IsWindowVisible()) {
    pFrame->RecalcLayout(TRUE);
    return;
  }
  // Asks for the layout at the frame's next idle update, so several requests made before then cost
  // one layout. Only a visible floating fixed bar is laid out at once, above.
  pFrame->m_nIdleFlags |= CFrameWnd::idleNotify | CFrameWnd::idleLayout;
}

void CExtControlBar::ApplyFrameChange() {
  if (m_hWnd != NULL && IsVisible()) SetWindowPos(nullptr, 0, 0, 0, 0, kSwpFrameChange);
}

// Layout -------------------------------------------------------------------------------------------------

CSize CExtControlBar::CalcFixedLayout(BOOL, BOOL bHorz) {
  // Unlike CalcDynamicLayout with a negative length, this does not share out the row and so moves
  // no other bar.
  SyncNcLayoutWithDockBar();
  return GetBarSizeForState(bHorz != FALSE);
}

CSize CExtControlBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  SyncNcLayoutWithDockBar();
  // A floating bar takes this branch even when the mode names a docked side.
  if ((nMode & (LM_HORZDOCK | LM_VERTDOCK)) == 0 || BarIsFloating()) {
    if (nLength > 0) {
      // LM_LENGTHY says that nLength is a height: 300 is stored as the floating height with it and
      // as the floating width without it.
      if (nMode & LM_LENGTHY) m_sizes.floating.cy = nLength;
      else m_sizes.floating.cx = nLength;
    }
    if (nMode & (LM_MRUWIDTH | LM_COMMIT)) return CSize(m_sizes.floating.cx, m_sizes.floating.cy);
    return GetBarSizeForState((nMode & LM_HORZ) != 0);
  }
  // Docked with a negative length the row's length is shared out among its
  // resizable bars first; the answer is the stored size either way.
  const bool bHorz = (nMode & LM_HORZDOCK) != 0;
  if (nLength < 0 && !IsFixedMode()) return DistributeRowLength(bHorz);
  return GetBarSizeForState(bHorz);
}

void CExtControlBar::DelayShow(BOOL bShow) { CControlBar::DelayShow(bShow); }

void CExtControlBar::AdjustChildToClient(int cx, int cy, bool bRepaint) {
  if ((m_nTrackFlags & kTrackFitChild) == 0 || m_hWnd == NULL) return;
  const HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
  if (hChild == NULL) return;
  RECT rc{0, 0, cx, cy};
  // A negative width or height stands for the present client area.
  if (cx < 0 || cy < 0) GetClientRect(&rc);
  // Negative amounts shrink the rectangle, which leaves a margin as thick as a window frame around
  // the child of a floating bar.
  if (BarIsFloating()) ::InflateRect(&rc, -::GetSystemMetrics(SM_CXFRAME), -::GetSystemMetrics(SM_CYFRAME));
  RECT rcChild;
  ::GetWindowRect(hChild, &rcChild);
  ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&rcChild), 2);
  // The child's rectangle was mapped to the bar's client coordinates for this comparison; a child
  // that already fits is not moved or repainted.
  if (::EqualRect(&rc, &rcChild)) return;
  ::MoveWindow(hChild, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, bRepaint ? TRUE : FALSE);
}

LRESULT CExtControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  // Without this flag the bar takes no space from the frame, and 0 ends the message for it.
  if ((m_nBarFlags & kBarFrameLayout) == 0) return 0;
  AFX_SIZEPARENTPARAMS* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // Applies a show or hide that was delayed, so the visibility tested next is the one the bar is
  // about to have, not the one its window still shows.
  const DWORD dwStyle = RecalcDelayShow(pLayout);
  if ((dwStyle & WS_VISIBLE) == 0 || (dwStyle & CBRS_ALIGN_ANY) == 0) return 0;
  const DWORD dwMode = barnc::SizeParentMode(m_dwStyle, pLayout->bStretch != FALSE, (m_dwStyle & CBRS_FLOATING) != 0);
  // The length of -1 is what makes CalcDynamicLayout share out the row of a docked resizable bar.
  CSize size = CalcDynamicLayout(-1, dwMode);
  RECT& rcFree = pLayout->rect;
  size.cx = std::min<LONG>(size.cx, rcFree.right - rcFree.left);
  size.cy = std::min<LONG>(size.cy, rcFree.bottom - rcFree.top);
  DWORD dwAlign = dwStyle & CBRS_ALIGN_ANY;
  const HWND hParent = ::GetParent(m_hWnd);
  // A mirrored parent counts x from the right, so left and right change places. The else keeps a
  // side that has just been swapped from being swapped back.
  if (m_pDockBar != nullptr && hParent != NULL && (::GetWindowLongPtr(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) {
    if (dwAlign & CBRS_ALIGN_LEFT) dwAlign = (dwAlign & ~CBRS_ALIGN_LEFT) | CBRS_ALIGN_RIGHT;
    else if (dwAlign & CBRS_ALIGN_RIGHT) dwAlign = (dwAlign & ~CBRS_ALIGN_RIGHT) | CBRS_ALIGN_LEFT;
  }
  RECT rc = rcFree;
  if (dwAlign & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
    // Bars stacked from the top or bottom add their heights, while the width needed is that of the
    // widest. In a free area from 0 to 600, a top bar 40 high gets 0 to 40 and leaves 40 to 600
    // for the bars after it.
    pLayout->sizeTotal.cy += size.cy;
    pLayout->sizeTotal.cx = std::max(pLayout->sizeTotal.cx, size.cx);
    if (dwAlign & CBRS_ALIGN_TOP) {
      rc.bottom = rc.top + size.cy;
      rcFree.top += size.cy;
    } else {
      rc.top = rc.bottom - size.cy;
      rcFree.bottom -= size.cy;
    }
  } else {
    pLayout->sizeTotal.cx += size.cx;
    pLayout->sizeTotal.cy = std::max(pLayout->sizeTotal.cy, size.cy);
    if (dwAlign & CBRS_ALIGN_LEFT) {
      rc.right = rc.left + size.cx;
      rcFree.left += size.cx;
    } else {
      rc.left = rc.right - size.cx;
      rcFree.right -= size.cx;
    }
  }
  // A null hDWP means that the caller is only measuring: the free area and the totals are updated,
  // but the window stays.
  if (pLayout->hDWP != NULL) AfxRepositionWindow(pLayout, m_hWnd, &rc);
  return 0;
}

LRESULT CExtControlBar::OnHelpHitTest(WPARAM wParam, LPARAM lParam) {
  // Cancelling goes through OnCancelMode, which stops a resize or drag of this bar before the hit
  // test.
  if (::GetCapture() == m_hWnd) SendMessage(WM_CANCELMODE);
  // The casts to short keep negative coordinates negative. Of the results, -3 gives 0, -2 gives -1
  // and -1 asks the base class; the others are command ids, so 100 becomes HID_BASE_COMMAND + 100.
  const int nHit = HitTestForHelp(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  switch (nHit) {
    case -3: return 0;
    case -2: return -1;
    case -1: return CControlBar::OnHelpHitTest(wParam, lParam);
    default: return HID_BASE_COMMAND + static_cast<LRESULT>(nHit);
  }
}

// Position, visibility and focus ------------------------------------------------------------------------

void CExtControlBar::AfterPositionChange() {
  // The recorded length is set aside and put back only after the tests below. A position change
  // that returns at one of them therefore leaves no length for RestoreRowLength to give back.
  const int nHidden = m_nHiddenLength;
  m_nHiddenLength = 0;
  if (m_pDockBar == nullptr && !IsDialogHosted()) return;
  if (GetDraggedBar() != nullptr || IsFixedMode() || m_pDockSite == nullptr || m_pDockBar == nullptr) return;
  if (IsInPrintPreview() || (m_nTrackFlags & kTrackLayoutFrozen) != 0) return;
  // Holds until the function ends. Showing bars and laying out frames below change positions
  // again; while the layout is frozen, such a nested call returns at the test above and OnSize
  // puts off fitting the child.
  extdockwin::LayoutFreeze freeze{this};
  const HWND hWnd = m_hWnd;
  m_nHiddenLength = nHidden;
  RestoreRowLength();
  CFrameWnd* pSite = m_pDockSite;
  if (ExtIsNestedDockBar(m_pDockBar)) {
    // The container of a nested dock bar shows while one of its bars does.
    CControlBar* pContainer = DYNAMIC_DOWNCAST(CControlBar, m_pDockBar->GetParent());
    if (pContainer != nullptr) {
      const bool bVisible = IsVisible() != FALSE, bContainerVisible = pContainer->IsVisible() != FALSE;
      if (bVisible && !bContainerVisible) pSite->ShowControlBar(pContainer, TRUE, TRUE);
      else if (!bVisible && m_pDockBar->GetDockedVisibleCount() == 0 && bContainerVisible)
        pSite->ShowControlBar(pContainer, FALSE, TRUE);
    }
  }
  if (ExtIsNestedContainer(this) && !IsVisible()) {
    // A hidden container hides the containers nested in it.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
      CDockBar* pNested = DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(hChild));
      for (int i = 0; pNested != nullptr && i < pNested->m_arrBars.GetSize(); ++i) {
        CControlBar* pBar = pNested->GetDockedControlBar(i);
        // The last argument delays the hiding to the frame's next layout, so windows do not change
        // state while the children are being walked.
        if (pBar != nullptr && ExtIsNestedContainer(pBar)) pSite->ShowControlBar(pBar, FALSE, TRUE);
      }
    }
  }
  // The calls above may have destroyed the bar, so the handle is tested before the object is asked
  // for its frame.
  CFrameWnd* pFrame = ::IsWindow(hWnd) ? GetParentFrame() : nullptr;
  if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) pFrame->RecalcLayout(TRUE);
}

// For a resizable bar, bToggle decides what happens if it is already visible: true hides it, false
// brings it forward and gives it the focus. A fixed bar is switched either way.
void CExtControlBar::ToggleVisibility(bool bToggle) {
  CFrameWnd* pFrame = FindDockingFrame();
  if (IsFixedMode()) {
    if (pFrame != nullptr) pFrame->ShowControlBar(this, !IsVisible(), FALSE);
    return;
  }
  if (bToggle && IsVisible()) {
    ShowBar(false, false);
    return;
  }
  const HWND hWnd = m_hWnd;
  if (!IsVisible()) {
    ShowBar(true, false);
    if (!::IsWindow(hWnd)) return;
    CFrameWnd* pMini = GetParentFrame();
    if (ExtIsLibraryMiniFrame(pMini)) {
      AfterPositionChange();
      if (::IsWindow(hWnd) && ::IsWindow(pMini->m_hWnd)) pMini->RecalcLayout(TRUE);
    }
  }
  if (!::IsWindow(hWnd)) return;
  CFrameWnd* pParentFrame = GetParentFrame();
  if (pParentFrame != nullptr && pParentFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) pParentFrame->BringWindowToTop();
  // The query may run code that destroys the bar, so the window is tested again before it gets the
  // focus.
  if (QueryFocusChangingEnabledForBar(hWnd) && ::IsWindow(hWnd)) ::SetFocus(hWnd);
}

void CExtControlBar::ActivateBar() {
  if (m_hWnd == NULL || !::IsWindow(m_hWnd)) return;
  CWnd* pTarget = IsDialogHosted() ? GetParent() : FindDockingFrame();
  // With neither a dialog parent nor a docking frame to activate, the bar takes the focus itself.
  if (pTarget == nullptr) {
    if (QueryFocusChangingEnabledForBar(m_hWnd)) ::SetFocus(m_hWnd);
    return;
  }
  CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, pTarget);
  CMDIFrameWnd* pMdiFrame = pChild != nullptr ? DYNAMIC_DOWNCAST(CMDIFrameWnd, pChild->GetParentFrame()) : nullptr;
  // An MDI child is activated through its MDI frame, which also moves the focus, so the SetFocus
  // at the end is not reached.
  if (pMdiFrame != nullptr) {
    if (pMdiFrame->MDIGetActive() != pChild) pChild->MDIActivate();
    return;
  }
  const HWND hWndFocus = ::GetFocus();
  // Nothing is done when a window already has the focus and the active window belongs to the same
  // tree as the bar; moving the focus would take it from a control in use.
  if (hWndFocus != NULL && AreWindowsInOneTree(m_hWnd, ::GetActiveWindow(), true, true, true)) return;
  if (QueryFocusChangingEnabledForBar(pTarget->m_hWnd)) ::SetFocus(pTarget->m_hWnd);
}

// Passes true, as OnCancelMode does, where a button release passes false: the resize was
// interrupted, not finished by the user. A drag is not ended here, unlike in OnCancelMode.
void CExtControlBar::OnMouseCaptureLost() {
  if (IsRowResizing()) RowResizingStop(true);
  if (IsBarResizing()) BarResizingStop(true);
}

// Message map handlers ---------------------------------------------------------------------------------------

void CExtControlBar::OnCancelMode() {
  if (IsRowResizing()) RowResizingStop(true);
  if (IsBarResizing()) BarResizingStop(true);
  if (m_nTrackFlags & kTrackDragging) EndDragTracking(true);
  CancelMenuTracking();
  CWnd::CancelToolTips();
  // No mouse message may follow to clear the hover mark, so it is removed here and the caption is
  // painted again without it.
  if (m_nNcStateFlags & kNcButtonHover) {
    m_nNcStateFlags = static_cast<BYTE>(m_nNcStateFlags & ~kNcButtonHover);
    PostMessage(WM_NCPAINT);
  }
  Default();
}

void CExtControlBar::OnCaptureChanged(CWnd*) {
  OnMouseCaptureLost();
  Default();
}

// Returns true when a resize or drag has used the move; otherwise OnMouseMove hands it to Default.
// The drag needs screen coordinates, and the sign bit of GetKeyState tells whether Ctrl is held
// down.
bool CExtControlBar::OnMouseMoveTracking(UINT, CPoint point) {
  if (IsRowResizing()) {
    RowResizingUpdate();
    return true;
  }
  if (IsBarResizing()) {
    BarResizingUpdate();
    return true;
  }
  if (m_nTrackFlags & kTrackDragging) {
    ClientToScreen(&point);
    OnDragMove(point, ::GetKeyState(VK_CONTROL) < 0);
    return true;
  }
  return false;
}

void CExtControlBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (!OnMouseMoveTracking(nFlags, point)) Default();
}

void CExtControlBar::OnLButtonDown(UINT, CPoint point) {
  if (m_pDockBar == nullptr || IsMenuTracking()) {
    Default();
    return;
  }
  ClientToScreen(&point);
  // Fixed bars use the framework's own drag unless docking markers are on; the other bars go on to
  // the library's tracking below.
  if (IsFixedMode() && !IsDockingWithMarkers()) {
    // A floating frame that cannot be made ends the framework's drag with
    // the bar in its place.
    try {
      if (m_pDockContext != nullptr) m_pDockContext->StartDrag(point);
    } catch (CException* e) {
      e->Delete();
    }
    return;
  }
  // A floating bar is dragged by its floating frame, as from the frame's
  // caption: the frame comes forward and holds the bar where it was taken.
  if (BarIsFloating()) {
    if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame())) {
      pMini->TrackCaptionDrag(point);
      return;
    }
  }
  const HWND hWnd = m_hWnd;
  // The focus moves before the drag begins, and the bar may be destroyed by it, so the handle is
  // tested before the loop starts.
  if (!IsFixedMode() && QueryFocusChangingEnabledForBar(hWnd) && ::IsWindow(hWnd)) ::SetFocus(hWnd);
  if (!::IsWindow(hWnd)) return;
  RECT rcWnd;
  GetWindowRect(&rcWnd);
  // The second point is where the bar was taken, relative to its window: a press at 130, 60 on a
  // window at 100, 50 gives 30, 10.
  DragDockTrackingLoop(point, POINT{point.x - rcWnd.left, point.y - rcWnd.top}, 1, 1);
}

void CExtControlBar::OnLButtonUp(UINT, CPoint) {
  if (IsRowResizing()) RowResizingStop(false);
  else if (IsBarResizing()) BarResizingStop(false);
  else if (m_nTrackFlags & kTrackDragging) EndDragTracking(false);
  else Default();
}

void CExtControlBar::OnLButtonDblClk(UINT, CPoint) {
  if (m_pDockBar != nullptr && CanToggleFloat()) ToggleFloating();
  else Default();
}

void CExtControlBar::OnNcLButtonDblClk(UINT nHitTest, CPoint) {
  if (nHitTest == HTCAPTION && m_pDockBar != nullptr && CanToggleFloat()) ToggleFloating();
  else Default();
}

void CExtControlBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (IsFixedMode() || BarIsFloating()) return;
  const HWND hWnd = m_hWnd;
  // At its minimum length the bar is not given the focus, because OnSetFocus would then call
  // ExpandOnFocus and change the row under the press. Presses with the left and bottom border
  // codes leave the focus alone too.
  if (nHitTest != HTLEFT && nHitTest != HTBOTTOM && !IsAtMinimumLength()) {
    CExtBarNcAreaButton* pButton = nullptr;
    HitTestNcButtons(point, &pButton);
    if (pButton == nullptr && QueryFocusChangingEnabledForBar(hWnd) && ::IsWindow(hWnd)) ::SetFocus(hWnd);
    if (!::IsWindow(hWnd)) return;
  }
  RECT rcWnd, rcClient;
  GetWindowRect(&rcWnd);
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  // When the client area fills the window there is no border and hence no splitter to press.
  if (::EqualRect(&rcWnd, &rcClient)) return;
  // Where the hit test shows the arrow (a bar before this one that cannot
  // give length, the row's last resizable bar) a press resizes nothing.
  if (SplitterHitCode(point) == HTNOWHERE) return;
  const POINT pt{point.x - rcWnd.left, point.y - rcWnd.top};
  // The splitter rectangles are relative to the window's corner, like pt. Where they overlap, the
  // row splitter comes before the trailing one and that before the leading one.
  if (::PtInRect(&m_rcRowSplitter, pt)) {
    RowResizingStart();
  } else if (::PtInRect(&m_rcTrailingSplitter, pt)) {
    m_nNcStateFlags = static_cast<BYTE>(m_nNcStateFlags & ~kNcLeadingResize);
    if (CanDragTrailingSplitter()) BarResizingStart();
  } else if (::PtInRect(&m_rcLeadingSplitter, pt)) {
    if (CanDragLeadingSplitter()) {
      // Both splitters start the same kind of resize, and this flag tells them apart, so it is set
      // or cleared before BarResizingStart.
      m_nNcStateFlags |= kNcLeadingResize;
      BarResizingStart();
    }
  }
}

void CExtControlBar::OnNcLButtonUp(UINT, CPoint point) {
  if (m_nNcStateFlags & kNcButtonHover) {
    const HWND hWnd = m_hWnd;
    HWND hWndRef = m_hWnd;
    // The buttons of a floating bar are hit relative to its frame window, those of a docked bar
    // relative to the bar.
    if (BarIsFloating() && GetParentFrame() != nullptr) hWndRef = GetParentFrame()->m_hWnd;
    RECT rcRef;
    ::GetWindowRect(hWndRef, &rcRef);
    const POINT pt{point.x - rcRef.left, point.y - rcRef.top};
    for (int i = 0; i < m_arrCaptionButtons.GetSize(); ++i) {
      CExtBarNcAreaButton* pButton = m_arrCaptionButtons[i];
      // A click may take the bar away (its menu offered to the frame):
      // nothing of it is read after that.
      if (pButton != nullptr && pButton->IsVisible() && (pButton->OnClick(pt) || !::IsWindow(hWnd))) return;
    }
    return;
  }
  if (IsRowResizing()) RowResizingStop(false);
  else if (IsBarResizing()) BarResizingStop(false);
  else if ((m_nTrackFlags & kTrackDragging) == 0) Default();
}

void CExtControlBar::OnRButtonUp(UINT, CPoint point) {
  if (IsDialogHosted() || FindDockingFrame() == nullptr || IsFrameInHelpMode(this)) {
    Default();
    return;
  }
  RECT rcClient;
  GetClientRect(&rcClient);
  // Inside the client area of a resizable bar that is not a panel bar, the click belongs to the
  // content, so no bars menu opens.
  if (!IsFixedMode() && !ExtIsPanelBar(this) && ::PtInRect(&rcClient, point)) return;
  TrackBarsContextMenu(1, false);
}

void CExtControlBar::OnNcRButtonUp(UINT, CPoint) {
  if (IsDialogHosted() || FindDockingFrame() == nullptr || IsFrameInHelpMode(this)) {
    Default();
    return;
  }
  TrackBarsContextMenu(2, true);
}

void CExtControlBar::OnContextMenu(CWnd*, CPoint point) {
  RECT rcClient;
  GetClientRect(&rcClient);
  // The point of WM_CONTEXTMENU is in screen coordinates, unlike the one OnRButtonUp gets, so the
  // client rectangle is converted to match. Returning without Default keeps the message from
  // passing to the parent window.
  ClientToScreen(&rcClient);
  if (::PtInRect(&rcClient, point)) return;
  if (IsDialogHosted() || FindDockingFrame() == nullptr || IsFrameInHelpMode(this)) {
    Default();
    return;
  }
  TrackBarsContextMenu(1, false);
}

void CExtControlBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  if (m_nTrackFlags & kTrackLayoutFrozen) {
    // The move that froze the layout fits the child once it is done, to
    // the size the bar has then.
    m_nTrackFlags |= kTrackFitPending;
    return;
  }
  AdjustChildToClient(cx, cy, true);
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
    // In a mini frame the caption buttons depend on the frame's size, so they are placed again
    // before the frame paints its caption.
    LayoutCaptionButtons();
    pFrame->SendMessage(WM_NCPAINT);
  }
}

void CExtControlBar::OnShowWindow(BOOL bShow, UINT nStatus) {
  CControlBar::OnShowWindow(bShow, nStatus);
  CExtPopupMenuTipWnd* pTip = GetTipWindow();
  if (pTip != nullptr) pTip->Hide();
  // A status of 0 means that the bar itself was shown or hidden. Other values come from its
  // parent, for example when the frame is minimized, and must not make the bar record or take back
  // row length.
  if (nStatus == 0) AfterPositionChange();
}

void CExtControlBar::OnSetFocus(CWnd* pOldWnd) {
  CControlBar::OnSetFocus(pOldWnd);
  // At its minimum length a bar that gets the focus takes the room of the
  // other bars of its row (any bar: the row's resizable bars decide).
  const HWND hWnd = m_hWnd;
  if (IsAtMinimumLength()) ExpandOnFocus();
  // The layout in ExpandOnFocus may destroy the bar, hence the test. A fixed bar keeps the focus;
  // any other passes it on to its first child.
  if (!::IsWindow(hWnd) || IsFixedMode()) return;
  const HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
  if (hChild != NULL && QueryFocusChangingEnabledForBar(hChild) && ::IsWindow(hChild)) ::SetFocus(hChild);
}

BOOL CExtControlBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // The caption is client area to Windows; the bar chooses its cursor.
  if (nHitTest == HTCLIENT || (m_nTrackFlags & kTrackAny) != 0) {
    POINT pt;
    if (::GetCursorPos(&pt)) {
      const HCURSOR hBefore = ::GetCursor();
      UpdateCursor(pt);
      // A changed cursor shows that UpdateCursor made a choice, and TRUE stops the base class from
      // replacing it. If it is the same over the client area, the base class decides; outside it,
      // which happens here only while tracking, the message always ends.
      if (::GetCursor() != hBefore || nHitTest != HTCLIENT) return TRUE;
    }
  }
  return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CExtControlBar::OnSetText(WPARAM, LPARAM) {
  m_nBarFlags |= kBarNcLayoutPending;
  // The default handling stores the new text, so it has to come before GetWindowText reads the
  // text back for the floating frame.
  const LRESULT lResult = Default();
  if (!IsFixedMode() && !ExtIsNestedContainer(this) && IsVisible()) ApplyFrameChange();
  CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, GetParentFrame());
  if (pMini != nullptr && BarIsFloating()) {
    CString strText;
    GetWindowText(strText);
    pMini->m_wndDockBar.SetWindowText(strText);
    pMini->SetWindowText(strText);
    pMini->DelayRecalcLayout();
    pMini->SendMessage(WM_NCPAINT);
  }
  bool bShown = false;
  // The bar repaints its border only when its gripper is actually shown.
  if (HasGripper(nullptr, &bShown) && bShown) SendMessage(WM_NCPAINT);
  return lResult;
}

// The managers are told first, so that the bar's own refresh and the layout request that follows
// work with the new system settings.
void CExtControlBar::RelaySystemNotice(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  RelaySystemNoticeToManagers(this, PaintManager(), nMsg, wParam, lParam);
  OnPaintManagerChanged(false);
  OnFrameIdleCheck();
}

void CExtControlBar::OnSysColorChange() {
  Default();
  RelaySystemNotice(WM_SYSCOLORCHANGE, 0, 0);
}

void CExtControlBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
  Default();
  RelaySystemNotice(WM_SETTINGCHANGE, uFlags, reinterpret_cast<LPARAM>(lpszSection));
}

LRESULT CExtControlBar::OnDisplayChange(WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = Default();
  RelaySystemNotice(WM_DISPLAYCHANGE, wParam, lParam);
  return lResult;
}

LRESULT CExtControlBar::OnThemeChanged(WPARAM wParam, LPARAM lParam) {
  // The message's default handling comes first and its result is the reply; the relay that follows
  // does not change it.
  const LRESULT lResult = Default();
  RelaySystemNotice(WM_THEMECHANGED, wParam, lParam);
  return lResult;
}
