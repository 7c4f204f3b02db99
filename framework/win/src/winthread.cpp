// The window layer's part of a user-interface thread (see afxthread.h):
// pre-translation through the window tree, the idle update of the main
// window, the temporary-map clean-up, the idle-message filter and the report
// of exceptions stopped at a window procedure.
#include "winstate.h"

namespace orvo_afx {
namespace {

MSG* CurrentMessage() { return AfxGetCurrentMessage(); }

BOOL PreTranslate(CWinThread* pThread, MSG* pMsg) {
  CWnd* pMainWnd = pThread->GetMainWnd();
  if (CWnd::WalkPreTranslateTree(_AfxGetSafeHwnd(pMainWnd), pMsg)) return TRUE;
  // A modeless window outside the main window's tree: the main window gets
  // the last chance (its accelerators).
  if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMsg->hwnd != nullptr) {
    CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
    if (pWnd->GetTopLevelParent() != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL OnIdle(CWinThread* pThread, LONG lCount) {
  if (lCount <= 0) {
    // Command-UI update of the main window and its descendants.
    CWnd* pMainWnd = pThread->m_pMainWnd;
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible()) {
      AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
  } else if (lCount == 1) {
    // Temporary objects made by FromHandle live until here.
    if (AfxGetThreadState()->m_nTempMapLock == 0) {
      AfxLockTempMaps();
      AfxUnlockTempMaps(TRUE);
    }
  }
  return lCount < 1;
}

LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) {
  // The message fails the way Windows expects a failure of it.
  if (pMsg != nullptr && pMsg->message == WM_CREATE) return -1;
  if (pMsg != nullptr && pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, nullptr);
  if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION);
  return 0;
}

const AFX_THREAD_UI_HOOKS kHooks = {&CurrentMessage, &PreTranslate, &OnIdle, &IsIdleMessageOfThread,
                                    &ProcessWndProcException};

}  // namespace

BOOL IsIdleMessageOfThread(MSG* pMsg) {
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // A mouse move to where the pointer already was is not activity.
    if (pState->m_ptCursorLast == CPoint(pMsg->pt) && pMsg->message == pState->m_nMsgLast) return FALSE;
    pState->m_ptCursorLast = pMsg->pt;
    pState->m_nMsgLast = pMsg->message;
    return TRUE;
  }
  // WM_PAINT and the caret-blink system timer (0x118) neither.
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

void RegisterThreadUiHooks() { _AfxSetThreadUiHooks(&kHooks); }

}  // namespace orvo_afx
