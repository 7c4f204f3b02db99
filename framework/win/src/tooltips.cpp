// The framework's tool tips: one shared tool-tip control per thread, fed by
// PreTranslateMessage of windows that called EnableToolTips. Each mouse
// message asks the window under the pointer for its tool (OnToolHitTest);
// when the tool changes, the old one is removed and the new one added.
#include "winstate.h"

namespace {

// The visible child (not a group box) under a client point; disabled windows
// count too, unlike WindowFromPoint.
HWND ChildFromPoint(HWND hWnd, POINT pt) {
  ::ClientToScreen(hWnd, &pt);
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (static_cast<WORD>(::GetDlgCtrlID(hWndChild)) == 0xFFFF) continue;
    if (!(::GetWindowLongPtr(hWndChild, GWL_STYLE) & WS_VISIBLE)) continue;
    char szClass[16] = "";
    ::GetClassName(hWndChild, szClass, sizeof szClass);
    if (lstrcmpiA(szClass, "Button") == 0 &&
        (::GetWindowLongPtr(hWndChild, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
      continue;
    RECT rect;
    ::GetWindowRect(hWndChild, &rect);
    if (::PtInRect(&rect, pt)) return hWndChild;
  }
  return nullptr;
}

void RemoveLastTool(_AFX_THREAD_STATE* pState) {
  if (pState->m_pLastInfo != nullptr && pState->m_pToolTip != nullptr && pState->m_pToolTip->m_hWnd != nullptr)
    pState->m_pToolTip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(pState->m_pLastInfo));
  delete pState->m_pLastInfo;
  pState->m_pLastInfo = nullptr;
  pState->m_pLastHit = nullptr;
  pState->m_nLastHit = -1;
}

}  // namespace

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  HWND hWndChild = ChildFromPoint(m_hWnd, point);
  if (hWndChild == nullptr) return -1;
  INT_PTR nHit = ::GetDlgCtrlID(hWndChild);
  if (pTI != nullptr) {
    pTI->hwnd = m_hWnd;
    pTI->uId = reinterpret_cast<UINT_PTR>(hWndChild);
    pTI->uFlags |= TTF_IDISHWND;
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    // Tips of child windows are centred under them, except on buttons.
    if (!(::SendMessage(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) pTI->uFlags |= TTF_NOTBUTTON | TTF_CENTERTIP;
  }
  return nHit;
}

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  BOOL bOld = (m_nFlags & WF_TOOLTIPS) != 0;
  if (bEnable) {
    m_nFlags |= WF_TOOLTIPS;
    AfxGetThreadState()->m_bToolTipsEnabled = TRUE;
  } else {
    m_nFlags &= ~WF_TOOLTIPS;
    CancelToolTips();
  }
  return bOld;
}

BOOL CWnd::EnableTrackingToolTips(BOOL bEnable) {
  BOOL bOld = (m_nFlags & WF_TRACKINGTOOLTIPS) != 0;
  if (bEnable) m_nFlags |= WF_TRACKINGTOOLTIPS; else m_nFlags &= ~WF_TRACKINGTOOLTIPS;
  return bOld;
}

void PASCAL CWnd::CancelToolTips(BOOL bKeys) {
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  CToolTipCtrl* pToolTip = pState->m_pToolTip;
  if (pToolTip != nullptr && pToolTip->m_hWnd != nullptr) pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
  if (bKeys && pState->m_pLastHit != nullptr) RemoveLastTool(pState);
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
  UINT message = pMsg->message;
  if (!(m_nFlags & WF_TOOLTIPS)) return;
  bool bMouse = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
                message == WM_RBUTTONUP || message == WM_MBUTTONUP;
  bool bCancel = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                 message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (bCancel) {
    CancelToolTips(TRUE);
    return;
  }
  if (!bMouse) return;

  // The shared control belongs to the top window of this one.
  CWnd* pOwner = GetParentOwner();
  CToolTipCtrl* pToolTip = pState->m_pToolTip;
  if (pToolTip != nullptr && (pToolTip->m_hWnd == nullptr || pToolTip->GetOwner() != pOwner)) {
    RemoveLastTool(pState);
    pToolTip->DestroyWindow();
    delete pToolTip;
    pState->m_pToolTip = pToolTip = nullptr;
  }
  if (pToolTip == nullptr) {
    pToolTip = new CToolTipCtrl;
    if (!pToolTip->Create(pOwner, TTS_ALWAYSTIP)) {
      delete pToolTip;
      return;
    }
    pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
    pState->m_pToolTip = pToolTip;
  }

  CPoint point = pMsg->pt;
  ::ScreenToClient(m_hWnd, &point);
  TOOLINFO ti = {};
  ti.cbSize = sizeof ti;
  INT_PTR nHit = OnToolHitTest(point, &ti);
  // A hit test may hand over a text of its own, allocated with malloc: the
  // tip control keeps a copy once the tool is added, and the text is freed
  // here either way.
  const bool bOwnText = ti.lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(ti.lpszText);
  if (pState->m_pLastHit != this || pState->m_nLastHit != nHit) {
    RemoveLastTool(pState);
    if (nHit != -1) {
      pToolTip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
      pState->m_pLastInfo = new TOOLINFO(ti);
      pState->m_pLastInfo->lpszText = LPSTR_TEXTCALLBACK;
      pState->m_pLastHit = this;
      pState->m_nLastHit = nHit;
      pToolTip->SendMessage(TTM_ACTIVATE, TRUE);
    } else {
      pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
    }
  }
  if (bOwnText) ::free(ti.lpszText);
  if (nHit != -1) {
    // The control needs the message as if it went to the tool's window.
    MSG msg = *pMsg;
    msg.hwnd = m_hWnd;
    CPoint ptClient = pMsg->pt;
    ::ScreenToClient(m_hWnd, &ptClient);
    msg.lParam = MAKELPARAM(ptClient.x, ptClient.y);
    pToolTip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
}
