/*
 * Gives dialogs a sizing gripper, a stored window placement, a themed system menu and themed
 * backgrounds, and keeps control bars inside a dialog supplied with keys and command updates. The
 * ExtWindowState functions hold no state of their own: the caller passes the dialog, its gripper
 * and its flag byte. Where a dialog may have its own paint or erase handler, the caller also
 * passes a function that forwards to the lower layers. CExtResizableDialog sits on top of these
 * layers, routes keys to the bars first and refreshes the bars when the thread is about to go
 * idle.
 */
#include "ExtResizableDialog.h"

#include <cctype>

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPlacementText.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"

namespace {

// Interval of the timer that ShowThemedSystemMenu starts once the menu is up.
constexpr UINT kSystemMenuPeriodMs = 20;

bool IsParentMaximized(HWND hGripper) {
  HWND hParent = ::GetParent(hGripper);
  return hParent != NULL && ::IsZoomed(hParent);
}

// Whether the thread goes idle after its current message. The thread's
// check remembers the last mouse move; asked here as well, it would see the
// same move again and call it no activity, and the thread's own loop would
// never go idle after a mouse move over the dialog: its memory is kept.
bool IsCurrentMessageIdle() {
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  const CPoint ptLast = pState->m_ptCursorLast;
  const UINT nMsgLast = pState->m_nMsgLast;
  const bool bIdle = AfxIsIdleMessage(&pState->m_msgCur) != FALSE;
  pState->m_ptCursorLast = ptLast;
  pState->m_nMsgLast = nMsgLast;
  return bIdle;
}

// The gripper's own answers to a hit test that size its dialog.
bool IsSizingHit(UINT nHit) { return nHit == HTBOTTOMRIGHT || nHit == HTBOTTOMLEFT; }

CString LowerClassName(HWND hWnd) {
  char szClass[256] = "";
  ::GetClassNameA(hWnd, szClass, sizeof(szClass));
  // The cast through unsigned char matters: tolower is undefined for negative values, which a
  // plain char above 127 would give. If the class name cannot be read, the buffer stays empty and
  // so does the result.
  for (char* p = szClass; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return szClass;
}

}  // namespace

bool ExtIsMenuTracking() { return IsMenuTracking(); }

// The gripper ------------------------------------------------------------------

CExtPaintManager* CExtWSGripper::GetGripperPaintManager() const { return CurrentPaintManager(); }

// Paints in a fixed order: background, then the grip unless the parent is maximised, then the end
// of the paint session.
void CExtWSGripper::PaintGripper(CDC& dc, const RECT& rcClient, CWnd* pGripper, bool bParentMaximized,
                                 CExtPaintManager* pPM) {
  const bool bInherited = pPM->IsBackgroundInherited(pGripper, 0);
  // The solid fill covers two cases: the background is not inherited, or the paint manager
  // declined to draw it.
  if (!bInherited || !pPM->PaintDockerBackground(true, dc, pGripper, 0))
    dc.FillSolidRect(&rcClient, pPM->GetColor(kExtClr3dFaceOut, pGripper, 0));
  const int nOldMode = dc.SetBkMode(TRANSPARENT);
  if (!bParentMaximized) pPM->PaintResizingGripper(dc, rcClient, pGripper, 0);
  dc.SetBkMode(nOldMode);
  pPM->OnPaintSessionComplete(pGripper);
}

LRESULT CExtWSGripper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      // A maximised dialog cannot be sized by its corner, so the gripper reports no hit there.
      if (IsParentMaximized(m_hWnd)) return HTNOWHERE;
      // In a mirrored dialog the trailing bottom corner is on the left of the screen, so the hit
      // code changes sides with the layout.
      return (::GetWindowLongA(::GetParent(m_hWnd), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0 ? HTBOTTOMLEFT
                                                                                          : HTBOTTOMRIGHT;
    case WM_MOUSEACTIVATE:
      // A press that starts a sizing drag must reach the gripper (which
      // hands it to the dialog); every other click is eaten.
      return IsSizingHit(LOWORD(lParam)) ? MA_NOACTIVATE : MA_NOACTIVATEANDEAT;
    case WM_NCLBUTTONDOWN:
      if (!IsSizingHit(static_cast<UINT>(wParam))) return 0;
      // The dialog sizes itself as if its own corner were pressed; the size
      // loop runs from its queue, not inside this handler.
      ::PostMessageA(::GetParent(m_hWnd), WM_NCLBUTTONDOWN, wParam, lParam);
      return 0;
    case WM_ERASEBKGND:
      // Nothing is erased here, as WM_PAINT fills the whole client area through the memory DC.
      // Erasing first would only add flicker.
      return 0;
    case WM_PAINT: {
      CPaintDC dcPaint(this);
      CRect rcClient;
      GetClientRect(&rcClient);
      // Declared after dcPaint, so it is destroyed first, while the DC it was built on is still
      // open.
      CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::kBuffer | CExtMemoryDC::kFillBackground);
      PaintGripper(dc, rcClient, this, IsParentMaximized(m_hWnd), GetGripperPaintManager());
      return 0;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The window-state layer ------------------------------------------------------------

void ExtWindowState::SetGripperVisible(CWnd* pDlg, CExtWSGripper& gripper, BYTE& nFlags, bool bShow) {
  // Nothing happens when the flag already has the wanted value, so the flag and the window's
  // visibility must change together.
  if (((nFlags & kGripperShown) != 0) == bShow) return;
  if (bShow)
    nFlags |= kGripperShown;
  else
    nFlags &= static_cast<BYTE>(~kGripperShown);
  // Before the gripper window exists only the flag is recorded. EnsureGripper reads it later and
  // shows the window if it is set.
  if (gripper.GetSafeHwnd() == NULL) return;
  gripper.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  // The dialog has to repaint the corner the gripper covered. The rectangle is taken in screen
  // coordinates and must be converted before invalidating.
  if (!bShow && pDlg->GetSafeHwnd() != NULL) {
    CRect rc;
    gripper.GetWindowRect(&rc);
    pDlg->ScreenToClient(&rc);
    pDlg->InvalidateRect(&rc, TRUE);
  }
}

// Can be called repeatedly: it does nothing once the gripper exists, or while the dialog has no
// window.
void ExtWindowState::EnsureGripper(CWnd* pDlg, CExtWSGripper& gripper, BYTE nFlags) {
  if (gripper.GetSafeHwnd() != NULL || pDlg->GetSafeHwnd() == NULL) return;
  CRect rcClient;
  pDlg->GetClientRect(&rcClient);
  // The gripper is as large as a small icon and sits in the bottom right corner. With 16-pixel
  // icons and a client area of 400 by 300 it covers (384, 284) to (400, 300).
  CRect rc(rcClient.right - ::GetSystemMetrics(SM_CXSMICON), rcClient.bottom - ::GetSystemMetrics(SM_CYSMICON),
           rcClient.right, rcClient.bottom);
  // Created without WS_VISIBLE, so the gripper stays hidden unless the flag asks for it below.
  if (!gripper.Create(AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW)), "", WS_CHILD, rc, pDlg,
                      static_cast<UINT>(-1)))
    return;
  // Raised to the top of the z-order so that a control reaching into the corner does not cover it.
  if ((nFlags & kGripperShown) != 0)
    gripper.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

void ExtWindowState::StorePlacement(CWnd* pDlg, LPCTSTR lpszSection, LPCTSTR lpszEntry) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr || pDlg->GetSafeHwnd() == NULL) return;
  WINDOWPLACEMENT wp;
  ZeroMemory(&wp, sizeof(wp));
  // The length must be filled in before GetWindowPlacement, which checks it.
  wp.length = sizeof(wp);
  if (!::GetWindowPlacement(pDlg->GetSafeHwnd(), &wp)) return;
  ExtPlacementValues v;
  // The normal position is the restored rectangle, even while the dialog is maximised or
  // minimised. The show command records that state separately.
  v.nLeft = wp.rcNormalPosition.left;
  v.nTop = wp.rcNormalPosition.top;
  v.nRight = wp.rcNormalPosition.right;
  v.nBottom = wp.rcNormalPosition.bottom;
  v.nShowCmd = static_cast<int>(wp.showCmd);
  v.nFlags = static_cast<int>(wp.flags);
  pApp->WriteProfileString(lpszSection, lpszEntry, ExtPlacementFormat(v));
}

void ExtWindowState::LoadPlacement(CWnd* pDlg, LPCTSTR lpszSection, LPCTSTR lpszEntry, bool bForceHide) {
  CWinApp* pApp = AfxGetApp();
  HWND hWnd = pDlg->GetSafeHwnd();
  if (pApp == nullptr || hWnd == NULL) return;
  const CString strText = pApp->GetProfileString(lpszSection, lpszEntry, nullptr);
  ExtPlacementValues v;
  // A missing or unreadable entry leaves the dialog where it is, but the full redraw at the end
  // still runs.
  if (!strText.IsEmpty() && ExtPlacementParse(strText, v)) {
    WINDOWPLACEMENT wp;
    ZeroMemory(&wp, sizeof(wp));
    wp.length = sizeof(wp);
    // The current placement is read first so that the fields not stored, the minimised and
    // maximised positions, keep their present values.
    if (::GetWindowPlacement(hWnd, &wp)) {
      wp.rcNormalPosition = RECT{v.nLeft, v.nTop, v.nRight, v.nBottom};
      // Forcing SW_HIDE places the dialog without showing it, whatever state was stored.
      wp.showCmd = bForceHide ? SW_HIDE : static_cast<UINT>(v.nShowCmd);
      wp.flags = static_cast<UINT>(v.nFlags);
      ::SetWindowPlacement(hWnd, &wp);
    }
  }
  ::RedrawWindow(hWnd, nullptr, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

// Returns true only when the themed menu was put up, so a caller can fall back on false. Dialogs
// without WS_POPUP are refused. A NULL pPoint places the menu under the caption.
bool ExtWindowState::ShowThemedSystemMenu(CWnd* pDlg, BYTE& nFlags, UINT nTimerId, const POINT* pPoint,
                                          bool bByKeyboard) {
  HWND hWnd = pDlg->GetSafeHwnd();
  if (hWnd == NULL || (pDlg->GetStyle() & WS_POPUP) == 0) return false;
  // A menu still being tracked is cancelled first, and only then is the open flag cleared, so the
  // flag starts from a known state for the new menu.
  if (IsMenuTracking()) CancelMenuTracking();
  nFlags &= static_cast<BYTE>(~kSystemMenuOpen);
  CMenu* pSysMenu = pDlg->GetSystemMenu(FALSE);
  if (pSysMenu == nullptr) return false;
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  // The system menu's items keep their own texts and grayed states, as the
  // system set them for the window's state. Through the command profile
  // instead, an entry the program added itself (the main window's "About",
  // answered as a system command) would be asked of the dialog's command
  // handlers, which know nothing of it, and be shown disabled.
  if (!pPopup->CreatePopupMenu(hWnd) || !pPopup->UpdateFromMenu(hWnd, pSysMenu, false, true, true)) {
    // Until TrackPopupMenu is called the popup still belongs to this function, so a failure here
    // must delete it.
    delete pPopup;
    return false;
  }
  const bool bRtl = (pDlg->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
  CPoint pt;
  if (pPoint != nullptr) {
    pt = *pPoint;
  } else {
    CRect rcWindow, rcClient;
    pDlg->GetWindowRect(&rcWindow);
    pDlg->GetClientRect(&rcClient);
    pDlg->ClientToScreen(&rcClient);
    // A maximised window gets no border allowance. Otherwise, with a window from 100 to 500 and a
    // 4-pixel frame, x is 104, or 496 in a right-to-left dialog.
    const int nBorder = ::IsZoomed(hWnd) ? 0 : ::GetSystemMetrics(SM_CXFRAME);
    pt.x = bRtl ? rcWindow.right - nBorder : rcWindow.left + nBorder;
    // The window's top cancels out, leaving the client area's top in screen coordinates. For a
    // window at 200 with its client area at 223, y is 200 + 23 = 223, just below the caption.
    pt.y = rcWindow.top + (rcClient.top - rcWindow.top);
  }
  UINT nTrackFlags = bRtl ? CExtPopupMenuWnd::kAlignLeftOf : CExtPopupMenuWnd::kAlignBelow;
  if (bByKeyboard) nTrackFlags |= CExtPopupMenuWnd::kSelectFirst;
  HWND hFocus = ::GetFocus();
  // The focus moves only when it lies outside the dialog, so a focused child control keeps it.
  if (hFocus != hWnd && !::IsChild(hWnd, hFocus)) pDlg->SetFocus();
  // Applied to a point given by the caller as well as to a computed one.
  if (bRtl) pt.x += pPopup->GetShadowSize();
  CRect rcExclude(pt, CSize(0, 0));
  // The track owns the menu from here on, shown or not.
  if (!pPopup->TrackPopupMenu(nTrackFlags, pt.x, pt.y, &rcExclude, pDlg)) return false;
  // The flag and the timer are set only after tracking has succeeded, so a failed attempt leaves
  // neither behind.
  nFlags |= kSystemMenuOpen;
  pDlg->SetTimer(nTimerId, kSystemMenuPeriodMs, nullptr);
  return true;
}

void ExtWindowState::OnWindowPosChanged(CWnd* pDlg, CExtWSGripper& gripper, const WINDOWPOS* pPos) {
  // A pure move or a z-order change needs no work here, since the gripper is a child placed
  // relative to the client area.
  if (pPos == nullptr || (pPos->flags & SWP_NOSIZE) != 0) return;
  if (gripper.GetSafeHwnd() != NULL) {
    CRect rcClient;
    pDlg->GetClientRect(&rcClient);
    gripper.SetWindowPos(nullptr, rcClient.right - ::GetSystemMetrics(SM_CXSMICON),
                         rcClient.bottom - ::GetSystemMetrics(SM_CYSMICON), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    gripper.Invalidate(TRUE);
    gripper.UpdateWindow();
  }
  HWND hWnd = pDlg->GetSafeHwnd();
  // Longer class names are cut to 15 characters, which still cannot equal the six-character dialog
  // class name compared below.
  char szClass[16] = "";
  ::GetClassNameA(hWnd, szClass, sizeof(szClass));
  // The forced redraw is limited to visible windows of the standard dialog class whose background
  // is inherited.
  if (!pDlg->IsWindowVisible() || !CurrentPaintManager()->IsBackgroundInherited(pDlg, 0) ||
      lstrcmpA(szClass, "#32770") != 0)
    return;
  ::RedrawWindow(hWnd, nullptr, NULL,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOCHILDREN | RDW_NOFRAME);
  // The redraw above leaves the children out, so each visible child is redrawn here, after the
  // dialog's own background is in place.
  for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    if ((::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE) != 0)
      ::RedrawWindow(hChild, nullptr, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME);
}

// Looks only in the map of the most-derived class. A handler that class merely inherits is not
// found and does not count as its own.
const AFX_MSGMAP_ENTRY* ExtWindowState::FindOwnEntry(CWnd* pWnd, UINT nMessage, UINT_PTR nSig) {
  // Through CCmdTarget, where the map is public; the most-derived map answers.
  const AFX_MSGMAP* pMap = static_cast<const CCmdTarget*>(pWnd)->GetMessageMap();
  if (pMap == nullptr || pMap->lpEntries == nullptr) return nullptr;
  const AFX_MSGMAP_ENTRY* pEntry = CCmdTarget::FindMessageEntry(pMap->lpEntries, nMessage, 0, 0);
  // An entry of another signature would be called with the wrong arguments.
  return pEntry != nullptr && pEntry->nSig == nSig ? pEntry : nullptr;
}

LRESULT ExtWindowState::OnPaint(CWnd* pDlg, LowerProc pfnLower, void* pArg) {
  const HWND hWnd = pDlg->m_hWnd;
  const bool bDialog = pDlg->IsKindOf(RUNTIME_CLASS(CDialog)) || LowerClassName(hWnd).Find('#') >= 0;
  // Without a parent window: neither the parent of a child nor the owner
  // of a popup (an owned dialog with a paint handler of its own paints
  // itself, as a page does).
  const bool bParentless = ::GetParent(hWnd) == NULL;
  const AFX_MSGMAP_ENTRY* pOwn = FindOwnEntry(pDlg, WM_PAINT, AfxSig_vv);
  // The background is painted for a parentless dialog, or when there is no own handler. An owned
  // dialog or a child page with its own handler skips this block, and its handler finds the update
  // region untouched.
  if ((bDialog && bParentless) || pOwn == nullptr) {
    // The background's paint session empties the region to repaint; the
    // own handler that follows gets it back (without another erase), or
    // its paint DC would clip away all it draws.
    CRgn rgnToPaint;
    // The region must be read before CPaintDC is constructed, because BeginPaint validates it. The
    // comparison with NULLREGION rejects both an error and an empty region.
    const bool bHandOn = pOwn != nullptr && rgnToPaint.CreateRectRgn(0, 0, 0, 0) &&
                         ::GetUpdateRgn(hWnd, static_cast<HRGN>(rgnToPaint.m_hObject), FALSE) > NULLREGION;
    {
      CPaintDC dc(pDlg);
      CExtPaintManager* pPM = CurrentPaintManager();
      if (pPM->IsBackgroundInherited(pDlg, 0)) {
        // Children that pass the filter are cut out of the DC before the background is drawn.
        ExcludeChildAreas(dc.m_hDC, hWnd, TransparentChildFilter);
        pPM->PaintDockerBackground(true, dc, pDlg, 0);
      }
      pPM->OnPaintSessionComplete(pDlg);
    }
    if (bHandOn) ::InvalidateRgn(hWnd, static_cast<HRGN>(rgnToPaint.m_hObject), FALSE);
  }
  // The own handler runs through the lower layers' message map.
  if (pOwn != nullptr) pfnLower(pArg, WM_PAINT, 0, 0);
  return 0;
}

LRESULT ExtWindowState::OnEraseBkgnd(CWnd* pDlg, HDC hDC, LowerProc pfnLower, void* pArg) {
  // A dialog with its own erase handler decides alone, and neither the shortcut nor the clipping
  // below is applied.
  if (FindOwnEntry(pDlg, WM_ERASEBKGND, AfxSig_bD) != nullptr)
    return pfnLower(pArg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
  // Answering 1 reports the erase as done: OnPaint draws the inherited background, so erasing here
  // would be painted over and flicker.
  if ((pDlg->GetStyle() & WS_CLIPCHILDREN) != 0 && CurrentPaintManager()->IsBackgroundInherited(pDlg, 0)) return 1;
  ExcludeChildAreas(hDC, pDlg->m_hWnd, TransparentChildFilter);
  return pfnLower(pArg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
}

// One brush is shared by the dialogs that ask and rebuilt when the colour differs from the last
// one. The function keeps ownership: callers must not delete the handle, nor hold on to it, since
// the next colour change destroys it.
HBRUSH ExtDialogFaceBrush(CWnd* pDlg) {
  static CBrush s_brush;
  static COLORREF s_clr = 0xFFFFFFFF;
  const COLORREF clr = CurrentPaintManager()->GetColor(kExtClr3dFaceOut, pDlg, 0);
  if (clr != s_clr || s_brush.m_hObject == NULL) {
    s_brush.DeleteObject();
    s_brush.CreateSolidBrush(clr);
    s_clr = clr;
  }
  return static_cast<HBRUSH>(s_brush.m_hObject);
}

// The four control messages listed first keep the default brush. Messages not named in the switch,
// such as WM_CTLCOLORDLG, fall through to the face brush.
LRESULT ExtWindowState::OnCtlColor(CWnd* pDlg, UINT message, WPARAM wParam, LPARAM lParam, LRESULT lDefault) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
      return lDefault;
    case WM_CTLCOLORSTATIC: {
      // Read-only and disabled edit controls send WM_CTLCOLORSTATIC too. Comparing the class name
      // leaves them, and other controls that are not real statics, with the default.
      if (LowerClassName(reinterpret_cast<HWND>(lParam)) != "static") return lDefault;
      ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      // In a child dialog with an inherited background the hollow brush leaves what is already
      // painted behind the text. Other statics get the face brush.
      if ((pDlg->GetStyle() & WS_CHILD) != 0 && CurrentPaintManager()->IsBackgroundInherited(pDlg, 0))
        return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
      break;
    }
  }
  return reinterpret_cast<LRESULT>(ExtDialogFaceBrush(pDlg));
}

bool ExtWindowState::IsAltSpace(const MSG* pMsg) {
  if (pMsg == nullptr) return false;
  if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN && pMsg->message != WM_SYSKEYUP) return false;
  // Bit 29 of lParam is the context code, set while Alt is held down. A space typed without Alt
  // therefore fails this test.
  return pMsg->wParam == VK_SPACE && (pMsg->lParam & (1 << 29)) != 0;
}

bool ExtWindowState::ShouldOpenByKeyboard(CWnd* pDlg) {
  HWND hWnd = pDlg->GetSafeHwnd();
  if ((pDlg->GetStyle() & WS_POPUP) == 0) return false;
  HWND hActive = ::GetActiveWindow();
  // The active window must be this dialog or another popup. With no active window, or a non-popup
  // one, the keyboard does not open the menu.
  if (hActive != hWnd && (hActive == NULL || (::GetWindowLongA(hActive, GWL_STYLE) & WS_POPUP) == 0)) return false;
  return (pDlg->GetStyle() & WS_SYSMENU) != 0 && ::GetSystemMenu(hWnd, FALSE) != NULL;
}

// Bars inside a dialog -----------------------------------------------------------------

bool PreTranslateChildBars(CWnd* pWnd, MSG* pMsg) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL) return false;
  for (HWND hChild = ::GetWindow(pWnd->m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    // Only children with a permanent C++ object are considered, and no temporary wrapper is
    // created for the rest. The first bar that takes the message ends the walk, so z-order decides
    // between bars.
    CWnd* pChild = CWnd::FromHandlePermanent(hChild);
    if (pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(CControlBar)) && pChild->PreTranslateMessage(pMsg))
      return true;
  }
  return false;
}

namespace {

ChildBarIdleUpdate g_pfnChildBarIdleUpdate = nullptr;

}  // namespace

// Installs one process-wide function that is asked about each bar before the ordinary update.
// Passing nullptr takes it out again.
void SetChildBarIdleUpdate(ChildBarIdleUpdate pfnUpdate) { g_pfnChildBarIdleUpdate = pfnUpdate; }

void UpdateChildBarsCmdUI(CWnd* pWnd, bool bDisableIfNoHandler) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL) return;
  for (HWND hChild = ::GetWindow(pWnd->m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    CWnd* pChild = CWnd::FromHandlePermanent(hChild);
    if (pChild == nullptr || !pChild->IsKindOf(RUNTIME_CLASS(CControlBar))) continue;
    // True from the installed function means the bar is done. On false, or with none installed,
    // the bar gets the framework's own idle update message.
    if (g_pfnChildBarIdleUpdate != nullptr && g_pfnChildBarIdleUpdate(pChild, bDisableIfNoHandler)) continue;
    pChild->SendMessage(WM_IDLEUPDATECMDUI, bDisableIfNoHandler ? TRUE : FALSE, 0);
  }
}

// The resizable dialog ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtResizableDialog, CExtResDlg)

BEGIN_MESSAGE_MAP(CExtResizableDialog, CExtResDlg)
END_MESSAGE_MAP()

CExtResizableDialog::CExtResizableDialog() { m_nWsFlags |= ExtWindowState::kGripperShown; }

CExtResizableDialog::CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CExtWA<CExtWS<CExtADLG<CExtResDlg>, 301>>(nIDTemplate, pParentWnd) {
  m_nWsFlags |= ExtWindowState::kGripperShown;
}

CExtResizableDialog::CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : CExtWA<CExtWS<CExtADLG<CExtResDlg>, 301>>(lpszTemplateName, pParentWnd) {
  m_nWsFlags |= ExtWindowState::kGripperShown;
}

void CExtResizableDialog::PreSubclassWindow() {
  CExtWA<CExtWS<CExtADLG<CExtResDlg>, 301>>::PreSubclassWindow();
  // Idle updates start only once a window is being attached. WindowProc turns them off again on
  // WM_DESTROY, before the base handles that message.
  m_nRdFlags |= kIdleUpdates;
  EnableToolTips(TRUE);
}

LRESULT CExtResizableDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) m_nRdFlags &= static_cast<BYTE>(~kIdleUpdates);
  bool bIdle = false;
  // Asked before the base call, as a handler may run a message loop of its own and replace the
  // thread's current message.
  if ((m_nRdFlags & kIdleUpdates) != 0) bIdle = IsCurrentMessageIdle();
  const HWND hWnd = m_hWnd;
  const LRESULT lResult = CExtWA<CExtWS<CExtADLG<CExtResDlg>, 301>>::WindowProc(message, wParam, lParam);
  if (bIdle && (m_nRdFlags & kIdleUpdates) != 0 && (m_nRdFlags & kIdleUpdateRunning) == 0 && hWnd != NULL &&
      ::IsWindow(hWnd) && m_hWnd == hWnd) {
    // Updating the bars sends messages that can lead back into this procedure. The flag keeps a
    // second update from starting inside the first.
    m_nRdFlags |= kIdleUpdateRunning;
    UpdateChildBarsCmdUI(this, true);
    m_nRdFlags &= static_cast<BYTE>(~kIdleUpdateRunning);
  }
  return lResult;
}

BOOL CExtResizableDialog::PreTranslateMessage(MSG* pMsg) {
  // The range runs from 0x100 to 0x108, that is, the key-down, key-up and character messages with
  // their system variants.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYFIRST + 8) {
    const DWORD dwStyle = GetStyle();
    // A visible child dialog placed in a control bar offers its keys to that bar first. Tab is
    // held back so that it can still move between the dialog's controls.
    if ((dwStyle & WS_CHILD) != 0 && (dwStyle & WS_VISIBLE) != 0 && pMsg->wParam != VK_TAB) {
      CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
      if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CControlBar)) && pParent->PreTranslateMessage(pMsg))
        return TRUE;
    }
    if (PreTranslateChildBars(this, pMsg)) return TRUE;
  }
  return CExtWA<CExtWS<CExtADLG<CExtResDlg>, 301>>::PreTranslateMessage(pMsg);
}

void CExtResizableDialog::OnOK() {
  // Enter in a child dialog must not close it: the base handler would end the dialog and make it
  // vanish from its parent.
  if ((GetStyle() & WS_CHILD) != 0) return;
  CExtResDlg::OnOK();
}

void CExtResizableDialog::OnCancel() {
  // The same holds for Esc in a child dialog.
  if ((GetStyle() & WS_CHILD) != 0) return;
  CExtResDlg::OnCancel();
}
