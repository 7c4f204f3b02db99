// The user-interface form of CWinThread: the message loop with idle
// processing. What needs windows comes from the window layer's hooks.
#include "afxthread.h"

#include <atomic>

namespace {

// Kick of the modal loop's idle step; never dispatched.
const UINT kKickIdle = 0x036A;
// The caret-blink system timer.
const UINT kSysTimer = 0x0118;

// Shared by the threads that run a message loop; null until the window layer installs its table.
// The release store and acquire load make the table's contents visible along with the pointer. The
// table is not copied, so it must outlive its use.
std::atomic<const AFX_THREAD_UI_HOOKS*> g_pHooks{nullptr};

const AFX_THREAD_UI_HOOKS* Hooks() { return g_pHooks.load(std::memory_order_acquire); }

}  // namespace

void AFXAPI _AfxSetThreadUiHooks(const AFX_THREAD_UI_HOOKS* pHooks) {
  g_pHooks.store(pHooks, std::memory_order_release);
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::InitInstance() { return FALSE; }  // worker threads have none

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

BOOL CWinThread::ProcessMessageFilter(int, LPMSG) { return FALSE; }

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  MSG msg;
  for (;;) {
    // OnIdle gets 0, 1, 2 and so on while the queue is empty. Once it answers FALSE, the loop
    // falls through to PumpMessage, which blocks until a message comes.
    while (bIdle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PumpMessage() {
  const AFX_THREAD_UI_HOOKS* pHooks = Hooks();
  MSG* pMsg = pHooks != nullptr ? pHooks->pfnCurrentMessage() : &m_msgCur;
  if (!::GetMessage(pMsg, nullptr, 0, 0)) {
    m_msgCur = *pMsg;  // ExitInstance answers the quit code
    return FALSE;
  }
  // Copied before dispatch, because Run tests m_msgCur afterwards and the hook's message storage
  // may be reused by a nested loop.
  m_msgCur = *pMsg;
  if (pMsg->message != kKickIdle && !PreTranslateMessage(pMsg)) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  const AFX_THREAD_UI_HOOKS* pHooks = Hooks();
  return pHooks != nullptr && pHooks->pfnPreTranslateMessage(this, pMsg);
}

BOOL CWinThread::OnIdle(LONG lCount) {
  const AFX_THREAD_UI_HOOKS* pHooks = Hooks();
  // Without hooks the answer is FALSE, so Run makes one idle call and then waits.
  return pHooks != nullptr && pHooks->pfnOnIdle(this, lCount);
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  const AFX_THREAD_UI_HOOKS* pHooks = Hooks();
  if (pHooks != nullptr) return pHooks->pfnIsIdleMessage(pMsg);
  // Otherwise each caret blink would start a new round of idle work.
  return pMsg->message != WM_PAINT && pMsg->message != kSysTimer;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
  const AFX_THREAD_UI_HOOKS* pHooks = Hooks();
  if (pHooks != nullptr) return pHooks->pfnProcessWndProcException(e, pMsg);
  // An answer of -1 to WM_CREATE makes the window's creation fail; other messages get 0.
  return pMsg != nullptr && pMsg->message == WM_CREATE ? -1 : 0;
}
