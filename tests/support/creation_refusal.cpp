// CreationRefusal (creation_refusal.h): a creation hook of this thread that
// refuses the matching windows itself, or subclasses them over the
// framework's procedure so that their WM_CREATE answers -1.
#include "creation_refusal.h"

#include <windows.h>

namespace orvo::test {

namespace {

constexpr char kOldProcProp[] = "OrvoRefusal.OldProc";

// The one refusal that lives (its thread's hook).
CreationRefusal* g_pRefusal = nullptr;

}  // namespace

struct CreationRefusalAccess {
  static bool Matches(const CreationRefusal& r, HWND hWnd, const CREATESTRUCTA* pcs) {
    char szClass[128] = "";
    if (::GetClassNameA(hWnd, szClass, sizeof(szClass)) == 0) return false;
    if (::lstrcmpiA(szClass, r.className_.c_str()) != 0) return false;
    if (r.controlId_ < 0) return true;
    return (pcs->style & WS_CHILD) != 0 &&
           static_cast<int>(reinterpret_cast<INT_PTR>(pcs->hMenu)) == r.controlId_;
  }
  static CreationRefusal::Kind KindOf(const CreationRefusal& r) { return r.kind_; }
  static void Count(CreationRefusal& r) { ++r.refused_; }
  static HHOOK Hook(const CreationRefusal& r) { return static_cast<HHOOK>(r.hook_); }
};

namespace {

using RefusalAccess = CreationRefusalAccess;

LRESULT CALLBACK CreateAnswersMinusOne(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  WNDPROC pfnOld = reinterpret_cast<WNDPROC>(::GetPropA(hWnd, kOldProcProp));
  if (nMsg == WM_CREATE) {
    if (g_pRefusal != nullptr) RefusalAccess::Count(*g_pRefusal);
    return -1;
  }
  if (nMsg == WM_NCDESTROY) ::RemovePropA(hWnd, kOldProcProp);
  return pfnOld != nullptr ? ::CallWindowProcA(pfnOld, hWnd, nMsg, wParam, lParam)
                           : ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK RefusingCbtHook(int nCode, WPARAM wParam, LPARAM lParam) {
  CreationRefusal* pRefusal = g_pRefusal;
  const HHOOK hHook = pRefusal != nullptr ? RefusalAccess::Hook(*pRefusal) : nullptr;
  if (nCode != HCBT_CREATEWND || pRefusal == nullptr)
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
  const HWND hWnd = reinterpret_cast<HWND>(wParam);
  const auto* pCbt = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
  if (!RefusalAccess::Matches(*pRefusal, hWnd, pCbt->lpcs)) return ::CallNextHookEx(hHook, nCode, wParam, lParam);
  if (RefusalAccess::KindOf(*pRefusal) == CreationRefusal::kHookRefuses) {
    RefusalAccess::Count(*pRefusal);
    return 1;  // the hooks after this one (the framework's) never see it
  }
  // The framework's hook attaches the object and subclasses the window;
  // this procedure goes over the framework's.
  const LRESULT lResult = ::CallNextHookEx(hHook, nCode, wParam, lParam);
  const LONG_PTR old =
      ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CreateAnswersMinusOne));
  ::SetPropA(hWnd, kOldProcProp, reinterpret_cast<HANDLE>(old));
  return lResult;
}

}  // namespace

CreationRefusal::CreationRefusal(const char* className, Kind kind, int nControlId)
    : className_(className != nullptr ? className : ""), kind_(kind), controlId_(nControlId) {
  if (g_pRefusal != nullptr) return;
  HHOOK hHook = ::SetWindowsHookExA(WH_CBT, &RefusingCbtHook, nullptr, ::GetCurrentThreadId());
  if (hHook == nullptr) return;
  hook_ = hHook;
  g_pRefusal = this;
}

CreationRefusal::~CreationRefusal() {
  if (hook_ == nullptr) return;
  ::UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
  g_pRefusal = nullptr;
}

}  // namespace orvo::test
