#include "ExtSeenMessage.h"

#include "afxwin.h"

bool ExtPumpSeenMessage(const MSG& seen) {
  MSG msg;
  if (seen.message == WM_QUIT) {
    if (::PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) ::PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  // The filter names the window and the message: a message of that number
  // queued since the look comes behind the one looked at. WM_NULL, which
  // no filter singles out (0 to 0 is every message), is only ever posted:
  // nothing came before it since the look.
  if (!::PeekMessage(&msg, seen.hwnd, seen.message, seen.message, PM_REMOVE)) return true;
  // As the thread's pump keeps it: the current message of the thread.
  *AfxGetCurrentMessage() = msg;
  if (CWinThread* pThread = AfxGetThread()) pThread->m_msgCur = msg;
  if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return true;
}
