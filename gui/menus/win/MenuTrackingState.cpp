#include "MenuTrackingState.h"

#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtStaticSlot.h"

namespace {

ExtStaticSlot<MenuTrackingState> g_menuTrackingState;
// What the docking layer installs: the status line's prompt and its help mode.
ExtMenuPromptFn g_pfnPrompt = nullptr;
ExtMenuHelpModeFn g_pfnHelpMode = nullptr;

// The framework's idle prompt on a status line.
const UINT kIdlePromptId = 0xE001;
const UINT kWmSetMessageString = 0x0362;

// What the menu window's end leaves waiting (sent and posted messages,
// timers, painting) is dispatched; input stays queued for the loop that
// owns it. A close runs inside the thread hooks too (a click outside the
// menu): the event being decided there is still at the head of the queue,
// and a pump that took input would deliver it now, a second time (a press
// then comes as a double-click) and before the hook has let it go on.
void PumpAllButInput() {
  const UINT kAllButInput = PM_REMOVE | PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE | PM_QS_PAINT;
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, kAllButInput)) {
    if (msg.message == WM_QUIT) {
      // The loop that owns the thread must still see it.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

// Whether pLevel is pMenu or one of the levels below it.
bool LevelIsIn(const CExtPopupMenuWnd* pMenu, const CExtPopupMenuWnd* pLevel) {
  if (pMenu == pLevel) return true;
  for (int i = 0; i < pMenu->ItemGetCount(); ++i)
    if (const CExtPopupMenuWnd* pChild = pMenu->ItemGetPopup(i))
      if (LevelIsIn(pChild, pLevel)) return true;
  return false;
}

}  // namespace

void SetExtMenuPromptFn(ExtMenuPromptFn pfnPrompt) { g_pfnPrompt = pfnPrompt; }

void SetExtMenuHelpModeFn(ExtMenuHelpModeFn pfnHelpMode) { g_pfnHelpMode = pfnHelpMode; }

bool ExtMenuIsFrameInHelpMode(HWND hWnd) { return g_pfnHelpMode != nullptr && g_pfnHelpMode(hWnd); }

void ExtMenuShowPrompt(HWND hWnd, UINT nPromptId) {
  if (hWnd == NULL || !::IsWindow(hWnd)) return;
  if (g_pfnPrompt != nullptr) {
    g_pfnPrompt(hWnd, nPromptId);
    return;
  }
  CWnd* pWnd = CWnd::FromHandle(hWnd);
  CWnd* pFrame = pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? pWnd : pWnd->GetParentFrame();
  ::SendMessageA(pFrame != nullptr ? pFrame->m_hWnd : hWnd, kWmSetMessageString, nPromptId, 0);
}

MenuTrackingState::~MenuTrackingState() {
  // At the program's exit the bars are gone already.
  Close(false);
  MenuHookForgetClosingClick();
  if (m_pTipWnd != nullptr) {
    m_pTipWnd->Hide();
    delete m_pTipWnd;
    m_pTipWnd = nullptr;
  }
}

void MenuTrackingState::SetTrackedMenu(CExtPopupMenuWnd* pMenu) {
  if (m_pTracked == pMenu) return;
  if (m_pTracked != nullptr) Close(false);
  m_pTracked = pMenu;
  ++m_nTrackSerial;
  MenuHookInstall(*this, pMenu != nullptr);
}

bool MenuTrackingState::HoldsLevel(const CExtPopupMenuWnd* pLevel) const {
  return m_pTracked != nullptr && pLevel != nullptr && LevelIsIn(m_pTracked, pLevel);
}

void MenuTrackingState::ForgetMenu(const CExtPopupMenuWnd* pMenu) {
  if (m_pFocus == pMenu) m_pFocus = nullptr;
  if (m_pInputLock == pMenu) m_pInputLock = nullptr;
  if (m_pTracked != pMenu || IsClosing()) return;
  m_pTracked = nullptr;
  m_pnResult = nullptr;
  MenuHookInstall(*this, false);
}

void MenuTrackingState::Close(bool bEndBarTracking) {
  if (IsClosing()) return;
  CExtPopupMenuWnd* pMenu = m_pTracked;
  const bool bHadMenu = pMenu != nullptr;
  if (m_pTipWnd != nullptr) m_pTipWnd->Hide();
  m_nFlags |= kClosing;
  m_pFocus = nullptr;
  m_pInputLock = nullptr;
  m_pnResult = nullptr;
  // The hooks go first: the pump below dispatches what the menu left
  // posted, the chosen command among it, and a command that opens a modal
  // box (a question, a dialog) runs that box's loop from inside the pump.
  // Hooks left in place would eat every key typed into the box.
  MenuHookInstall(*this, false);
  bool bPump = false;
  if (pMenu != nullptr) {
    // Items and sub-menus go first, so nothing of them is painted or asked
    // while the window goes.
    pMenu->UpdateFromMenu(NULL, nullptr);
    const HWND hWnd = pMenu->GetSafeHwnd();
    if (hWnd != NULL && ::IsWindow(hWnd)) {
      const HWND hReceiver = pMenu->GetCmdReceiver();
      ExtMenuShowPrompt(hReceiver != NULL ? hReceiver : ::GetParent(hWnd), kIdlePromptId);
      if (::IsWindow(hWnd)) pMenu->DestroyWindow();
      // At the program's exit the thread's window map is already gone and
      // the window's last messages no longer reach the object: it hears of
      // its end here instead (a second call does nothing).
      if (!::IsWindow(hWnd)) pMenu->PostNcDestroy();
      bPump = true;
    }
    m_pTracked = nullptr;
  }
  // A bar's drop-down that closes ends the bars' tracking: no button stays
  // shown open, and hovering one no longer opens its menu. (Still closing:
  // nothing is posted to the menu that has just gone.) Not for a menu that
  // the bar's next one replaces, nor for the press on the opening button,
  // which the bar itself takes as the end of its menu.
  if (bEndBarTracking && bHadMenu && g_bExtMenuBarTracking) CancelBarTrackingAll();
  m_nFlags &= static_cast<BYTE>(~kClosing);
  // Nothing of the closed menu is tracked any more: what the pump runs may
  // open and track a menu of its own.
  if (bPump) PumpAllButInput();
  delete pMenu;
}

CExtPopupMenuTipWnd* MenuTrackingState::GetTipWnd() {
  if (m_pTipWnd == nullptr) m_pTipWnd = new (std::nothrow) CExtPopupMenuTipWnd();
  return m_pTipWnd;
}

// Bars ----------------------------------------------------------------------------------------------------

namespace {
ExtBarTrackingCanceller g_pfnBarTrackingCanceller = nullptr;
}  // namespace

void SetBarTrackingCanceller(ExtBarTrackingCanceller pfnCancel) { g_pfnBarTrackingCanceller = pfnCancel; }

void CancelBarTrackingAll() {
  g_bExtMenuBarTracking = false;
  if (g_pfnBarTrackingCanceller != nullptr) g_pfnBarTrackingCanceller();
  MenuTrackingState& state = ExtMenuTrackingState();
  CExtPopupMenuWnd* pTracked = state.GetTrackedMenu();
  if (pTracked != nullptr && !state.IsClosing() && pTracked->GetSafeHwnd() != NULL)
    ::PostMessageA(pTracked->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
  CWnd::CancelToolTips();
}

MenuTrackingState& ExtMenuTrackingState() { return g_menuTrackingState.m_object; }

void ExtMenuTrackingStateBuild() { g_menuTrackingState.Build(); }

void ExtMenuTrackingStateDestroy() { g_menuTrackingState.Destroy(); }
