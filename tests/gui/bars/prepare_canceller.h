// A receiver that refuses every popup menu of this thread: while a
// PrepareCanceller lives, each "CExtPopupMenuWnd::g_nMsgPrepareMenu" sent
// on the thread is answered with the cancel bit (a thread hook sets it in
// the request before the receiver's window procedure sees it), so the
// menu's track fails; the canceller's deletion watch (deletion_watch.h)
// then shows whether each refused menu was deleted once. The test program
// lists tests/support/deletion_watch.cpp among its sources.
//
// Classes in this file: bartest::PrepareCanceller.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "deletion_watch.h"

namespace bartest {

class PrepareCanceller {
 public:
  PrepareCanceller() {
    s_pThis = this;
    m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, Proc, NULL, ::GetCurrentThreadId());
  }
  ~PrepareCanceller() {
    if (m_hHook != NULL) ::UnhookWindowsHookEx(m_hHook);
    s_pThis = nullptr;
  }
  PrepareCanceller(const PrepareCanceller&) = delete;
  PrepareCanceller& operator=(const PrepareCanceller&) = delete;

  // The hook is set and the deletes are watched.
  bool Hooked() const { return m_hHook != NULL && m_watch.Active(); }
  // The menus refused so far, in order.
  const std::vector<const void*>& Refused() const { return m_refused; }
  // "menus refused: deletes of each" ("1: 1" when one menu was refused
  // and deleted once).
  std::string Describe() const {
    std::string s = std::to_string(m_refused.size()) + ":";
    for (const void* p : m_refused) s += " " + std::to_string(m_watch.Deletes(p));
    return s;
  }
  // What the watch saw: the second deletes and the blocks it could not keep.
  std::string Watched() const { return m_watch.Describe(); }

 private:
  static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && s_pThis != nullptr && ExtIsMessage(p->message, kExtMsgPrepareMenu) && p->wParam != 0) {
      auto* pRequest = reinterpret_cast<CExtPopupMenuWnd::MenuPrepareRequest*>(p->wParam);
      pRequest->nFlags |= CExtPopupMenuWnd::MenuPrepareRequest::kCancel;
      const void* pMenu = reinterpret_cast<const void*>(p->lParam);
      std::vector<const void*>& refused = s_pThis->m_refused;
      if (std::find(refused.begin(), refused.end(), pMenu) == refused.end()) refused.push_back(pMenu);
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
  }
  static inline PrepareCanceller* s_pThis = nullptr;
  // Made before the hook: every refused menu's deletes are seen.
  orvo::test::DeletionWatch m_watch;
  HHOOK m_hHook = NULL;
  std::vector<const void*> m_refused;
};

}  // namespace bartest
