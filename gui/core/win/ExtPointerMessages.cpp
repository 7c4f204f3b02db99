#include "ExtRegisteredMessages.h"

namespace {

// One send in progress on this thread; the records form a stack on the
// senders' own stacks.
struct PointerSend {
  UINT nMessage;
  WPARAM wParam;
  LPARAM lParam;
  const PointerSend* pOuter;
};

thread_local const PointerSend* t_pInnermostSend = nullptr;

}  // namespace

LRESULT ExtSendPointerMessage(HWND hWnd, ExtMsg nIndex, WPARAM wParam, LPARAM lParam) {
  const UINT nMessage = ExtMsgId(nIndex);
  if (nMessage == 0 || hWnd == NULL || ::GetWindowThreadProcessId(hWnd, NULL) != ::GetCurrentThreadId())
    return 0;
  const PointerSend send = {nMessage, wParam, lParam, t_pInnermostSend};
  t_pInnermostSend = &send;
  const LRESULT lResult = ::SendMessageA(hWnd, nMessage, wParam, lParam);
  t_pInnermostSend = send.pOuter;
  return lResult;
}

bool ExtIsOwnPointerMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // A message sent by another thread or process: its pointers are not ours.
  if (::InSendMessageEx(NULL) != ISMEX_NOSEND)
    return false;
  // Same-thread sends and posted messages both look unsent; only the one
  // this thread is sending right now has its parameters on record.
  for (const PointerSend* p = t_pInnermostSend; p != nullptr; p = p->pOuter)
    if (p->nMessage == nMessage && p->wParam == wParam && p->lParam == lParam)
      return true;
  return false;
}
