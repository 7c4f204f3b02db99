// CWnd: relations, geometry helpers, styles, descendants, dialog-init data,
// command-UI updates of child controls, bar layout, pre-translation and the
// modal loop.
#include "winstate.h"

#include "dlgtemplate.h"

namespace {

// The parent of a child window, the owner of a top-level one.
HWND ParentOwner(HWND hWnd) {
  // GetParent on its own is not enough: for a top-level window it reports an owner only when the
  // window has WS_POPUP, so an owned overlapped window would seem to stand alone.
  if (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hWnd);
  return ::GetWindow(hWnd, GW_OWNER);
}

// Changes one style word, GWL_STYLE or GWL_EXSTYLE, and tells whether it changed. Removal comes
// before addition, so a bit named in both masks ends up set: 0x5 with remove 0x4 and add 0x6 gives
// 0x7.
BOOL ModifyStyleAt(HWND hWnd, int nOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtr(hWnd, nOffset));
  DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  // An unchanged style ends here, so nFlags has no effect in that case.
  if (dwStyle == dwNewStyle) return FALSE;
  ::SetWindowLongPtr(hWnd, nOffset, static_cast<LONG_PTR>(static_cast<LONG>(dwNewStyle)));
  // Windows caches frame data, so a style that alters the border shows up after SetWindowPos with
  // SWP_FRAMECHANGED in nFlags. The fixed flags keep size, place, z-order and activation as they
  // are.
  if (nFlags != 0)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

}  // namespace

AUX_DATA afxData;

// The border values of 2 are overwritten at once by UpdateSysMetrics; bWin4 keeps its initial
// value.
AUX_DATA::AUX_DATA() : cxBorder2(2), cyBorder2(2), bWin4(TRUE) { UpdateSysMetrics(); }

// Stores the width of two borders, so a system border of 1 pixel gives 2. The values are a
// snapshot and need another call after the metrics change.
void AUX_DATA::UpdateSysMetrics() {
  cxBorder2 = ::GetSystemMetrics(SM_CXBORDER) * 2;
  cyBorder2 = ::GetSystemMetrics(SM_CYBORDER) * 2;
}

// The count passed to the API includes the terminating null, hence nLen + 1 for a buffer of nLen
// characters. GetWindowTextLength may report more than the real text, so ReleaseBuffer sets the
// length again from the terminator.
void CWnd::GetWindowText(CString& rString) const {
  int nLen = ::GetWindowTextLength(m_hWnd);
  ::GetWindowText(m_hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
  rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so that a missing control leaves an empty string and a result of 0 rather than
  // the caller's old text.
  rString.Empty();
  HWND hWnd = ::GetDlgItem(m_hWnd, nID);
  if (hWnd == nullptr) return 0;
  int nLen = ::GetWindowTextLength(hWnd);
  ::GetWindowText(hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
  rString.ReleaseBuffer();
  return rString.GetLength();
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, (pMenu != nullptr ? pMenu->m_hMenu : nullptr)); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

// Converts the rectangle in place as two points, top-left and bottom-right. In a right-to-left
// window x runs the other way: if client 10 and 110 land on screen 490 and 390, the swap restores
// left 390 and right 490.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
  if (GetExStyle() & WS_EX_LAYOUTRTL) CRect::SwapLeftRight(lpRect);
}

// The inverse of ClientToScreen, with the same swap, because mirrored coordinates would otherwise
// leave left greater than right.
void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
  if (GetExStyle() & WS_EX_LAYOUTRTL) CRect::SwapLeftRight(lpRect);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleAt(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleAt(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
// The static forms take a bare handle, so they also work on a window that has no CWnd object.
BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleAt(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleAt(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// The flag goes into exactly one of the two masks, so a repeated call with the same value changes
// nothing.
void CWnd::DragAcceptFiles(BOOL bAccept) { ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0); }

// An owner set explicitly in m_hWndOwner takes precedence over the window's parent.
CWnd* CWnd::GetOwner() const { return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent(); }

// Climbs through parents and owners alike, so from a control in an owned dialog it passes the
// dialog and goes on to the dialog's owner. A window with neither yields itself.
CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((hWndT = ParentOwner(hWndParent)) != nullptr) hWndParent = hWndT;
  return FromHandle(hWndParent);
}

// Follows owner links alone. A child window has no owner in this sense, so for a child the result
// is the child itself.
CWnd* CWnd::GetTopLevelOwner() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndOwner = m_hWnd;
  HWND hWndT;
  while ((hWndT = ::GetWindow(hWndOwner, GW_OWNER)) != nullptr) hWndOwner = hWndT;
  return FromHandle(hWndOwner);
}

// Climbs while the window is a child and stops at the first one that is not, without crossing to
// that window's owner. For a control in an owned dialog this gives the dialog, where
// GetTopLevelParent would go further.
CWnd* CWnd::GetParentOwner() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((::GetWindowLongPtr(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != nullptr)
    hWndParent = hWndT;
  return FromHandle(hWndParent);
}

// The search starts at the parent, so a frame asking for its parent frame does not get itself.
CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  for (CWnd* pParent = GetParent(); pParent != nullptr; pParent = pParent->GetParent()) {
    if (pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(pParent);
  }
  return nullptr;
}

// Starts with the window itself if it is a frame, otherwise with its nearest frame, and then
// repeats GetParentFrame until there is no outer one. The result is null when no frame encloses
// the window.
CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  CFrameWnd* pFrame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                        : GetParentFrame();
  while (pFrame != nullptr) {
    CFrameWnd* pTemp = pFrame->GetParentFrame();
    if (pTemp == nullptr) break;
    pFrame = pTemp;
  }
  return pFrame;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, _AfxGetSafeHwnd(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, _AfxGetSafeHwnd(pWndCtl), bPrevious));
}

// Finds two rectangles, rcCenter to centre on and rcArea to stay inside, and then clamps the
// position. Both are in screen coordinates for a top-level window and in the parent's client
// coordinates for a child, as SetWindowPos expects.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD dwStyle = GetStyle();
  HWND hWndCenter = _AfxGetSafeHwnd(pAlternateOwner);
  // A window named by the caller is used as given; the WM_QUERYCENTERWND question goes just to the
  // default parent or owner.
  if (pAlternateOwner == nullptr) {
    hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndCenter != nullptr) {
      // The owner may name another window to centre on.
      HWND hWndTemp = reinterpret_cast<HWND>(::SendMessage(hWndCenter, WM_QUERYCENTERWND, 0, 0));
      if (hWndTemp != nullptr) hWndCenter = hWndTemp;
    }
  }
  CRect rcDlg;
  GetWindowRect(&rcDlg);
  CRect rcArea, rcCenter;
  if (!(dwStyle & WS_CHILD)) {
    // Not on a hidden or minimised window: on the monitor's work area then.
    if (hWndCenter != nullptr) {
      DWORD dwCenterStyle = static_cast<DWORD>(::GetWindowLongPtr(hWndCenter, GWL_STYLE));
      if (!(dwCenterStyle & WS_VISIBLE) || (dwCenterStyle & WS_MINIMIZE)) hWndCenter = nullptr;
    }
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (hWndCenter == nullptr) {
      // Without a main window the handle is null, and MONITOR_DEFAULTTOPRIMARY then selects the
      // primary monitor.
      HWND hWndDefault = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : nullptr;
      ::GetMonitorInfo(::MonitorFromWindow(hWndDefault, MONITOR_DEFAULTTOPRIMARY), &mi);
      rcCenter = mi.rcWork;
      rcArea = mi.rcWork;
    } else {
      ::GetWindowRect(hWndCenter, &rcCenter);
      ::GetMonitorInfo(::MonitorFromWindow(hWndCenter, MONITOR_DEFAULTTONEAREST), &mi);
      rcArea = mi.rcWork;
    }
  } else {
    // The window to centre on need not be the parent, so its client rectangle is mapped into the
    // parent's coordinates before the two are compared.
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    ::GetClientRect(hWndCenter, &rcCenter);
    ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<POINT*>(&rcCenter), 2);
  }
  // With a centre rectangle from 0 to 1000 and a width of 300, xLeft becomes 500 - 150 = 350.
  int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
  int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
  // The far edge is clamped before the near one, so a window larger than the area keeps its
  // top-left corner in view. With an area of 0 to 800 and a width of 1000, the first test gives
  // -200 and the second brings it back to 0.
  if (xLeft + rcDlg.Width() > rcArea.right) xLeft = rcArea.right - rcDlg.Width();
  if (xLeft < rcArea.left) xLeft = rcArea.left;
  if (yTop + rcDlg.Height() > rcArea.bottom) yTop = rcArea.bottom - rcDlg.Height();
  if (yTop < rcArea.top) yTop = rcArea.top;
  SetWindowPos(nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Grows a client rectangle in place to the window rectangle that the current styles need. An
// nAdjustType of 0 leaves the sunken client edge out of the sum, and a menu bar is not counted.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD dwExStyle = GetExStyle();
  if (nAdjustType == 0) dwExStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

void CWnd::WinHelp(DWORD_PTR, UINT) {}  // no help files in this framework

// Walks the children from the top of the z-order, giving a child the message before its own
// descendants. With bOnlyPerm, windows without a permanent object are skipped as receivers, yet
// bDeep still descends through them to reach objects further down.
void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm) {
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      CWnd* pWnd = FromHandlePermanent(hWndChild);
      // Calls the object directly instead of sending through the window's procedure.
      if (pWnd != nullptr) AfxCallWndProc(pWnd, pWnd->m_hWnd, message, wParam, lParam);
    } else {
      ::SendMessage(hWndChild, message, wParam, lParam);
    }
    if (bDeep && ::GetTopWindow(hWndChild) != nullptr)
      SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
  }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  // The system would put its own error title on a box with a null caption.
  if (lpszCaption == nullptr) lpszCaption = AfxGetAppName();
  return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

// ---------------------------------------------------------------------------
// Dialog-init data: {id, message, length, data} records from the resource
// compiler, mostly strings for list and combo boxes.

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName) {
  // A missing name or resource is no failure: the pointer stays null with size 0, and the sized
  // overload still sends the initial update. A resource that is found but can't be loaded or
  // locked returns FALSE before anything is sent.
  const void* lpResource = nullptr;
  DWORD dwSize = 0;
  if (lpszResourceName != nullptr) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCE(240));
    HRSRC hDlgInit = ::FindResource(hInst, lpszResourceName, MAKEINTRESOURCE(240));
    if (hDlgInit != nullptr) {
      HGLOBAL hResource = ::LoadResource(hInst, hDlgInit);
      if (hResource == nullptr) return FALSE;
      lpResource = ::LockResource(hResource);
      dwSize = ::SizeofResource(hInst, hDlgInit);
      if (lpResource == nullptr) return FALSE;
    }
  }
  return ExecuteDlgInit(lpResource, dwSize);
}

BOOL CWnd::ExecuteDlgInit(LPVOID lpResource) {
  // Data in memory carries no length: the records end at their terminator.
  return ExecuteDlgInit(lpResource, lpResource != nullptr ? 0x7FFFFFFFu : 0u);
}

// Parses the data first and then sends what the parser has put in the vector. If parsing fails,
// those records are still sent, but the result stays FALSE and WM_INITIALUPDATE is held back.
BOOL CWnd::ExecuteDlgInit(LPCVOID lpResource, DWORD dwSize) {
  std::vector<orvo_afx::DlgInitRecord> records;
  BOOL bSuccess = TRUE;
  if (lpResource != nullptr) {
    bSuccess = orvo_afx::ParseDlgInit(static_cast<const std::uint8_t*>(lpResource), dwSize, records) ? TRUE : FALSE;
  }
  for (const orvo_afx::DlgInitRecord& rec : records) {
    UINT nMsg = orvo_afx::DlgInitWindowsMessage(rec.message);
    // A record whose message has no Windows counterpart is passed over without counting as an
    // error.
    if (nMsg == 0) continue;
    LRESULT lResult;
    if (nMsg == orvo_afx::kDlgInitComboExItem) {
      // An extended combo box takes an item structure, not a bare string. Index -1 appends at the
      // end, which keeps the order of the records, and the A form of the message matches the
      // narrow text.
      COMBOBOXEXITEM item = {};
      item.mask = CBEIF_TEXT;
      item.iItem = -1;
      item.pszText = const_cast<LPSTR>(rec.data.c_str());
      lResult = ::SendDlgItemMessage(m_hWnd, rec.control_id, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    } else {
      lResult = ::SendDlgItemMessage(m_hWnd, rec.control_id, nMsg, 0, reinterpret_cast<LPARAM>(rec.data.c_str()));
    }
    // List and combo boxes report a failed insertion as -1; the remaining records are then
    // dropped.
    if (lResult == -1) {
      bSuccess = FALSE;
      break;
    }
  }
  // Goes to direct children alone, including those without a window object.
  if (bSuccess) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, FALSE, FALSE);
  return bSuccess;
}

// ---------------------------------------------------------------------------
// Command-UI update of the child controls (bars and dialogs at idle time).

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // Offers each child to three places in turn: the control's own reflected handler, this window's
  // maps, and finally pTarget through DoUpdate. The first handler that answers ends the turn for
  // that child.
  CCmdUI state;
  CWnd wndTemp;  // not entered in any map
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    wndTemp.m_hWnd = hWndChild;
    state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
    state.m_pOther = &wndTemp;
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    // The control's own update handler (reflected) wins.
    if (pWnd != nullptr &&
        pWnd->CWnd::OnCmdMsg(0, MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
      continue;
    // The explicit CWnd:: keeps the search to this window's maps and bypasses a derived class's
    // own command routing.
    if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
    BOOL bDisableTemp = bDisableIfNoHndler;
    if (bDisableTemp) {
      if ((wndTemp.SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) == 0) {
        bDisableTemp = FALSE;  // only buttons are disabled for want of a handler
      } else {
        // The low four bits of the style hold the button type. Automatic check boxes and radio
        // buttons change state by themselves and a group box is just a frame, so a missing command
        // handler is no reason to grey them.
        UINT nStyle = static_cast<UINT>(wndTemp.GetStyle() & 0x0F);
        if (nStyle == BS_AUTOCHECKBOX || nStyle == BS_AUTO3STATE || nStyle == BS_GROUPBOX ||
            nStyle == BS_AUTORADIOBUTTON)
          bDisableTemp = FALSE;
      }
    }
    state.DoUpdate(pTarget, bDisableTemp);
  }
  // Detached before wndTemp goes out of scope, because it does not own the last child it pointed
  // at.
  wndTemp.m_hWnd = nullptr;
}

// ---------------------------------------------------------------------------
// Bar layout: each bar in the id range cuts its side off the free rectangle
// (WM_SIZEPARENT); the left-over pane gets the rest; one DeferWindowPos batch.

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
  // The layout structure travels from bar to bar, and what one bar takes from its rectangle is
  // gone for the next. The z-order of the children therefore decides which bar gets the longer
  // side.
  AFX_SIZEPARENTPARAMS layout = {};
  HWND hWndLeftOver = nullptr;
  layout.bStretch = bStretch;
  if (lpRectClient != nullptr) layout.rect = *lpRectClient; else ::GetClientRect(m_hWnd, &layout.rect);
  // A query opens no batch and leaves hDWP null. The 8 is just a starting capacity, which the
  // system enlarges when more windows are deferred.
  layout.hDWP = nFlags != reposQuery ? ::BeginDeferWindowPos(8) : nullptr;
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    UINT nIDC = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    // Tested before the range, so a pane whose id lies between nIDFirst and nIDLast is not also
    // treated as a bar.
    if (nIDC == nIDLeftOver)
      hWndLeftOver = hWndChild;
    else if (nIDC >= nIDFirst && nIDC <= nIDLast && pWnd != nullptr)
      ::SendMessage(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (nFlags == reposQuery) {
    // A stretched query returns the space left after the bars; otherwise the answer is the total
    // size of the bars, placed at the origin.
    if (lpRectParam != nullptr) {
      if (bStretch) {
        *lpRectParam = layout.rect;
      } else {
        lpRectParam->left = lpRectParam->top = 0;
        lpRectParam->right = layout.sizeTotal.cx;
        lpRectParam->bottom = layout.sizeTotal.cy;
      }
    }
    return;
  }
  if (nIDLeftOver != 0 && hWndLeftOver != nullptr) {
    CWnd* pLeftOver = FromHandle(hWndLeftOver);
    // With reposExtra the caller's rectangle holds four margins, not a position: margins of 2 turn
    // 0,0,800,600 into 2,2,798,598.
    if (nFlags == reposExtra && lpRectParam != nullptr) {
      layout.rect.left += lpRectParam->left;
      layout.rect.top += lpRectParam->top;
      layout.rect.right -= lpRectParam->right;
      layout.rect.bottom -= lpRectParam->bottom;
    }
    // Enlarges the rectangle by the pane's own borders, so that its client area fills the
    // remaining space.
    pLeftOver->CalcWindowRect(&layout.rect);
    AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
  }
  // The handle is tested again because a failed deferral yields null, and a batch lost that way
  // must not be ended.
  if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

// ---------------------------------------------------------------------------
// Pre-translation (framework-pumped loops only) and the modal loop.

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  if (AfxGetThreadState()->m_bToolTipsEnabled) FilterToolTipMessage(pMsg);
  return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  // Works upwards from the window the message is for, and the first object to return TRUE consumes
  // it. The stop test comes after the call, so hWndStop itself still gets its turn. A message
  // without a window returns FALSE at once.
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

// Lets just keyboard and mouse messages through, because the system's IsDialogMessage dispatches
// what it accepts and the caller must not then do so again.
BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
  if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
      (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
    return FALSE;
  return IsDialogMessage(lpMsg);
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) {
  // Tried first, since the dialog manager would otherwise take the key for navigation or a
  // mnemonic.
  if (orvo_afx::OleTranslateAccelerator(this, lpMsg)) return TRUE;
  return ::IsDialogMessage(m_hWnd, lpMsg);
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

// The result is stored before the flag is cleared, so it is ready when the loop notices. A second
// call replaces the result but posts no further wake-up.
void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);  // wake the loop if it waits in GetMessage
  }
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  // Showing is put off just for a window that is still hidden, so that it appears after its
  // pending set-up messages.
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  // Set before the first message is handled, so that a handler can already end the loop.
  m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
  MSG* pMsg = AfxGetCurrentMessage();
  for (;;) {
    // Idle: show the window when the queue first runs dry, tell the owner
    // (WM_ENTERIDLE) and kick the dialog's own idle work while it asks for more.
    while (bIdle && !::PeekMessage(pMsg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      // The count is 0 on the first pass of an idle stretch, so the parent hears of it once and
      // not on each further pass.
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
        ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
      // A nonzero answer asks for another pass with a higher count; zero, or MLF_NOKICKIDLE, ends
      // the idle phase.
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++)) bIdle = FALSE;
      // The messages sent above may have called EndModalLoop, and waiting for input would then
      // hold up the exit.
      if (!ContinueModal()) goto ExitModal;
    }
    // When idle work ends with an empty queue, the pump inside this loop is where the thread
    // waits.
    do {
      if (!ContinueModal()) goto ExitModal;
      if (!AfxPumpMessage()) {
        AfxPostQuitMessage(0);  // the caller's loop must see WM_QUIT too
        return -1;
      }
      // A caret blink or Alt key shows a dialog that never went idle.
      if (bShowIdle && (pMsg->message == 0x118 || pMsg->message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!ContinueModal()) goto ExitModal;
      // Starts a new idle stretch, again from count 0. Messages that don't qualify leave the idle
      // state alone, so they set off no fresh round of updates.
      if (AfxIsIdleMessage(pMsg)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessage(pMsg, nullptr, 0, 0, PM_NOREMOVE));
  }
ExitModal:
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}
