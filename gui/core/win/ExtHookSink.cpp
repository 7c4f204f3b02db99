#include "ExtHookSink.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace {
// Chain records made and not yet freed.
std::atomic<std::size_t> g_nChainsAlive{0};
}  // namespace

std::size_t ExtHookChainsAlive() { return g_nChainsAlive.load(); }

// One hooked window: its sinks in order, its previous procedure, and what
// a dispatch in progress needs so that the sinks may change under it.
struct CExtHookSink::HookChains_t {
  enum : BYTE { kEatNcDestroy = 0x01 };  // the saved procedure never gets WM_NCDESTROY

  HookChains_t() { ++g_nChainsAlive; }
  ~HookChains_t() { --g_nChainsAlive; }
  HookChains_t(const HookChains_t&) = delete;
  HookChains_t& operator=(const HookChains_t&) = delete;

  BYTE m_nFlags = 0;
  HookSinkArray_t m_sinks;   // not owned, except the auto-delete ones
  HWND m_hWnd = NULL;
  WNDPROC m_pfnPrevProc = NULL;
  int m_nDepth = 0;                  // dispatches of this window in progress
  bool m_bUnhooked = false;          // WM_NCDESTROY passed; freed at depth 0
  HookSinkArray_t m_deleteLater;     // auto-delete sinks removed during a dispatch

  bool Holds(const CExtHookSink* pSink) const {
    return std::find(m_sinks.begin(), m_sinks.end(), pSink) != m_sinks.end();
  }
  void Erase(const CExtHookSink* pSink) {
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), pSink), m_sinks.end());
  }
  // Deletes an auto-delete sink now, or once the outermost dispatch ends.
  void DeleteSink(CExtHookSink* pSink) {
    if (m_nDepth > 0)
      m_deleteLater.push_back(pSink);
    else
      delete pSink;
  }
  void DeleteLater() {
    HookSinkArray_t sinks;
    sinks.swap(m_deleteLater);
    for (CExtHookSink* pSink : sinks)
      delete pSink;
  }
  // The saved procedure goes back only while the window's procedure is
  // still ours: a foreign subclass put on top of us keeps its own, and
  // writing ours away would cut it off.
  void RestoreProc() {
    if (::IsWindow(m_hWnd) &&
        ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ExtHookWindowProc))
      ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPrevProc));
  }
  LRESULT Dispatch(UINT nMessage, WPARAM wParam, LPARAM lParam);
  LRESULT DispatchNcDestroy(WPARAM wParam, LPARAM lParam);
};

namespace {

typedef CExtHookSink::HookChains_t Chain;

// The library-wide map from hooked window to its chain. GUI thread only
// (windows of other threads are refused), so it takes no lock.
class HookChainRegistry {
 public:
  ~HookChainRegistry() {
    // Windows still hooked at exit get their procedures back before the
    // chains go, so that a late message never reaches a freed chain.
    for (auto& kv : m_chains) {
      Chain* pChain = kv.second;
      pChain->RestoreProc();
      for (CExtHookSink* pSink : pChain->m_sinks)
        if (pSink->IsAutoDelete())
          pChain->m_deleteLater.push_back(pSink);
      pChain->m_sinks.clear();
    }
    std::unordered_map<HWND, Chain*> chains;
    chains.swap(m_chains);
    for (auto& kv : chains) {
      // A chain whose dispatch is still running (exit called from a
      // handler) is left to that dispatch.
      if (kv.second->m_nDepth > 0) {
        kv.second->m_bUnhooked = true;
        continue;
      }
      kv.second->DeleteLater();
      delete kv.second;
    }
  }
  Chain* Find(HWND hWnd) const {
    auto it = m_chains.find(hWnd);
    return it == m_chains.end() ? NULL : it->second;
  }
  void Add(Chain* pChain) { m_chains[pChain->m_hWnd] = pChain; }
  void Remove(const Chain* pChain) {
    auto it = m_chains.find(pChain->m_hWnd);
    if (it != m_chains.end() && it->second == pChain)
      m_chains.erase(it);
  }
  std::vector<HWND> WindowsHolding(const CExtHookSink* pSink) const {
    std::vector<HWND> windows;
    for (const auto& kv : m_chains)
      if (kv.second->Holds(pSink))
        windows.push_back(kv.first);
    return windows;
  }

 private:
  std::unordered_map<HWND, Chain*> m_chains;
};

HookChainRegistry* g_pRegistry = NULL;
bool g_bRegistryGone = false;

struct RegistryOwner {
  ~RegistryOwner() {
    delete g_pRegistry;
    g_pRegistry = NULL;
    g_bRegistryGone = true;
  }
};

// Null once the registry was destroyed at exit.
HookChainRegistry* Registry() {
  if (g_pRegistry == NULL && !g_bRegistryGone) {
    static RegistryOwner owner;
    g_pRegistry = new HookChainRegistry();
  }
  return g_pRegistry;
}

}  // namespace

void ExtHookChainRegistryStartUp() { Registry(); }

namespace {

Chain* FindChain(HWND hWnd) {
  HookChainRegistry* pRegistry = Registry();
  return pRegistry != NULL ? pRegistry->Find(hWnd) : NULL;
}

// Keeps a chain alive across a dispatch: at the end of the outermost one
// the sinks removed meanwhile are deleted, and an unhooked chain with them.
class DispatchScope {
 public:
  explicit DispatchScope(Chain* pChain) : m_pChain(pChain) { ++m_pChain->m_nDepth; }
  ~DispatchScope() {
    if (--m_pChain->m_nDepth > 0)
      return;
    m_pChain->DeleteLater();
    if (m_pChain->m_bUnhooked)
      delete m_pChain;
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  Chain* m_pChain;
};

// The thread's record of the message being handled, saved around every
// hooked message so that nested messages see their own values.
class LastSentMessageScope {
 public:
  LastSentMessageScope(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
      : m_pState(AfxGetThreadState()), m_saved(m_pState->m_lastSentMsg) {
    m_pState->m_lastSentMsg.hwnd = hWnd;
    m_pState->m_lastSentMsg.message = nMessage;
    m_pState->m_lastSentMsg.wParam = wParam;
    m_pState->m_lastSentMsg.lParam = lParam;
  }
  ~LastSentMessageScope() { m_pState->m_lastSentMsg = m_saved; }
  LastSentMessageScope(const LastSentMessageScope&) = delete;
  LastSentMessageScope& operator=(const LastSentMessageScope&) = delete;

 private:
  _AFX_THREAD_STATE* m_pState;
  MSG m_saved;
};

}  // namespace

LRESULT CExtHookSink::HookChains_t::Dispatch(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_NCDESTROY)
    return DispatchNcDestroy(wParam, lParam);
  const HookSinkArray_t snapshot = m_sinks;
  for (CExtHookSink* pSink : snapshot) {
    if (!Holds(pSink))
      continue;  // left (and maybe deleted) during this dispatch
    LRESULT lResult = 0;
    if (pSink->HandleHookedMessage(lResult, m_hWnd, nMessage, wParam, lParam))
      return lResult;
    if (m_bUnhooked)
      return lResult;  // a handler destroyed the window
  }
  return ::CallWindowProcA(m_pfnPrevProc, m_hWnd, nMessage, wParam, lParam);
}

LRESULT CExtHookSink::HookChains_t::DispatchNcDestroy(WPARAM wParam, LPARAM lParam) {
  bool bEat = (m_nFlags & kEatNcDestroy) != 0;
  const HookSinkArray_t snapshot = m_sinks;
  for (CExtHookSink* pSink : snapshot) {
    if (!Holds(pSink))
      continue;
    if ((pSink->GetHookFlags() & CExtHookSink::kEatNcDestroy) != 0)
      bEat = true;
    pSink->OnWindowNcDestroy();
  }
  const WNDPROC pfnPrev = m_pfnPrevProc;
  // Unhook: auto-delete sinks go when the outermost dispatch ends (the one
  // running now at the latest), the window gets its procedure back and the
  // registry forgets the chain; the record itself is freed with them.
  for (CExtHookSink* pSink : m_sinks)
    if (pSink->IsAutoDelete())
      m_deleteLater.push_back(pSink);
  m_sinks.clear();
  RestoreProc();
  if (HookChainRegistry* pRegistry = Registry())
    pRegistry->Remove(this);
  m_bUnhooked = true;
  if (bEat)
    return 0;
  return ::CallWindowProcA(pfnPrev, m_hWnd, WM_NCDESTROY, wParam, lParam);
}

LRESULT CALLBACK ExtHookWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  LastSentMessageScope lastSent(hWnd, nMessage, wParam, lParam);
  Chain* pChain = FindChain(hWnd);
  if (pChain == NULL)
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
  DispatchScope scope(pChain);
  try {
    return pChain->Dispatch(nMessage, wParam, lParam);
  } catch (CException* e) {
    // A sink's failure must not unwind into the system's frames.
    e->Delete();
  } catch (...) {
  }
  return 0;
}

// ---------------------------------------------------------------------------

CExtHookSink::CExtHookSink(bool bEnableTypedHandlers)
    : m_nHookFlags(bEnableTypedHandlers ? kTypedHandlers : 0) {}

CExtHookSink::~CExtHookSink() {
  HookChainRegistry* pRegistry = Registry();
  if (pRegistry == NULL)
    return;
  for (HWND hWnd : pRegistry->WindowsHolding(this))
    pRegistry->Find(hWnd)->Erase(this);
}

bool CExtHookSink::IsAutoDelete() { return false; }

LRESULT CExtHookSink::CallPreviousProcParams(WPARAM wParam, LPARAM lParam) {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return CallPreviousProcMsg(msg.message, wParam, lParam);
}

LRESULT CExtHookSink::CallPreviousProcMsg(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  const HWND hWnd = AfxGetThreadState()->m_lastSentMsg.hwnd;
  Chain* pChain = FindChain(hWnd);
  if (pChain == NULL || pChain->m_pfnPrevProc == NULL)
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
  return ::CallWindowProcA(pChain->m_pfnPrevProc, hWnd, nMessage, wParam, lParam);
}

LRESULT CExtHookSink::CallPreviousProc() {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return CallPreviousProcMsg(msg.message, msg.wParam, msg.lParam);
}

bool CExtHookSink::HandleHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                       WPARAM& wParam, LPARAM& lParam) {
  if ((m_nHookFlags & kTypedHandlers) == 0)
    return false;
  switch (nMessage) {
    case WM_COMMAND:
      return HandleCommand(lResult, hWndHooked, HIWORD(wParam), LOWORD(wParam),
                           reinterpret_cast<HWND>(lParam));
    case WM_NOTIFY:
      return HandleNotify(lResult, hWndHooked, wParam, reinterpret_cast<NMHDR*>(lParam));
    case WM_PAINT:
      return HandlePaint(lResult, hWndHooked, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND:
      return HandleEraseBackground(lResult, hWndHooked, reinterpret_cast<HDC>(wParam));
    case WM_PRINT:
      return HandlePrint(lResult, hWndHooked, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT:
      return HandleNcPaint(lResult, hWndHooked, reinterpret_cast<HRGN>(wParam));
    default:
      return false;
  }
}

bool CExtHookSink::HandleCommand(LRESULT&, HWND, UINT, UINT, HWND) { return false; }
bool CExtHookSink::HandleNotify(LRESULT&, HWND, WPARAM, NMHDR*) { return false; }
bool CExtHookSink::HandlePaint(LRESULT&, HWND, HDC) { return false; }
bool CExtHookSink::HandleEraseBackground(LRESULT&, HWND, HDC) { return false; }
bool CExtHookSink::HandlePrint(LRESULT&, HWND, HDC) { return false; }
bool CExtHookSink::HandleNcPaint(LRESULT&, HWND, HRGN) { return false; }
void CExtHookSink::OnWindowNcDestroy() {}
void CExtHookSink::OnSinkAttached(HWND) {}
void CExtHookSink::OnSinkDetached(HWND) {}

namespace {

// Subclasses the window and enters its new chain; null when the window
// cannot be subclassed.
Chain* HookWindow(HookChainRegistry* pRegistry, HWND hWnd) {
  Chain* pChain = new Chain();
  pChain->m_hWnd = hWnd;
  pChain->m_pfnPrevProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
  if (pChain->m_pfnPrevProc == NULL) {
    delete pChain;
    return NULL;
  }
  pRegistry->Add(pChain);
  ::SetLastError(0);
  if (::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ExtHookWindowProc)) == 0 &&
      ::GetLastError() != 0) {
    pRegistry->Remove(pChain);
    delete pChain;
    return NULL;
  }
  return pChain;
}

}  // namespace

bool CExtHookSink::AttachToWindow(HWND hWnd, bool bRemove, bool bAddToHead) {
  HookChainRegistry* pRegistry = Registry();
  if (hWnd == NULL || pRegistry == NULL)
    return false;
  if (bRemove) {
    Chain* pChain = pRegistry->Find(hWnd);
    if (pChain == NULL || !pChain->Holds(this))
      return true;
    OnSinkDetached(hWnd);
    pChain->Erase(this);
    if (IsAutoDelete())
      pChain->DeleteSink(this);
    return true;
  }
  if (!::IsWindow(hWnd))
    return false;
  // Subclassing a window of another thread would run its messages on that
  // thread against a registry this thread owns.
  if (::GetWindowThreadProcessId(hWnd, NULL) != ::GetCurrentThreadId())
    return false;
  Chain* pChain = pRegistry->Find(hWnd);
  if (pChain == NULL && (pChain = HookWindow(pRegistry, hWnd)) == NULL)
    return false;
  if (pChain->Holds(this))
    return true;
  if (bAddToHead)
    pChain->m_sinks.insert(pChain->m_sinks.begin(), this);
  else
    pChain->m_sinks.push_back(this);
  OnSinkAttached(hWnd);
  return true;
}

void CExtHookSink::DetachFromAllWindows() {
  HookChainRegistry* pRegistry = Registry();
  if (pRegistry == NULL)
    return;
  const bool bAutoDelete = IsAutoDelete();
  for (HWND hWnd : pRegistry->WindowsHolding(this)) {
    AttachToWindow(hWnd, true);
    if (bAutoDelete)
      return;  // the sink went with its first chain
  }
}

bool CExtHookSink::IsHookedWindow(HWND hWnd) const {
  Chain* pChain = FindChain(hWnd);
  return pChain != NULL && pChain->Holds(this);
}
