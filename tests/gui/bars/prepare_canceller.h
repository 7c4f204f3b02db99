// A receiver that refuses every popup menu of this thread: while a
// PrepareCanceller lives, each "CExtPopupMenuWnd::g_nMsgPrepareMenu" sent
// on the thread is answered with the cancel bit (a thread hook sets it in
// the request before the receiver's window procedure sees it), so the
// menu's track fails, and the menu is watched for deletes
// (delete_watch.h): a failed hand-over shows whether the menu was deleted
// once. The test program lists tests/support/delete_watch.cpp among its
// sources.
//
// Classes in this file: bartest::PrepareCanceller.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "delete_watch.h"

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
    orvo::test::deletewatch::Forget();
  }
  PrepareCanceller(const PrepareCanceller&) = delete;
  PrepareCanceller& operator=(const PrepareCanceller&) = delete;

  bool Hooked() const { return m_hHook != NULL; }
  // The menus refused so far, in order.
  const std::vector<const void*>& Refused() const { return m_refused; }
  // "menus refused: deletes of each" ("1: 1" when one menu was refused
  // and deleted once).
  std::string Describe() const {
    std::string s = std::to_string(m_refused.size()) + ":";
    for (const void* p : m_refused) s += " " + std::to_string(orvo::test::deletewatch::Deletes(p));
    return s;
  }

 private:
  static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && s_pThis != nullptr && ExtIsMessage(p->message, kExtMsgPrepareMenu) && p->wParam != 0) {
      auto* pRequest = reinterpret_cast<CExtPopupMenuWnd::MenuPrepareRequest*>(p->wParam);
      pRequest->nFlags |= CExtPopupMenuWnd::MenuPrepareRequest::kCancel;
      const void* pMenu = reinterpret_cast<const void*>(p->lParam);
      std::vector<const void*>& refused = s_pThis->m_refused;
      if (orvo::test::deletewatch::Watch(pMenu) && std::find(refused.begin(), refused.end(), pMenu) == refused.end())
        refused.push_back(pMenu);
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
  }
  static inline PrepareCanceller* s_pThis = nullptr;
  HHOOK m_hHook = NULL;
  std::vector<const void*> m_refused;
};

}  // namespace bartest
