// The thread hooks of menu tracking: the tracked menu gets the thread's
// mouse and keys without capturing the mouse or taking the focus. What each
// event does is the menu's (OnMouseMove, OnMouseInput, OnKeyboardInput);
// here is only the routing and whether the event goes on to its window.
#include <ctime>

#include "ExtPopupMenuWnd.h"
#include "ExtWndChecks.h"
#include "MenuHookRules.h"
#include "MenuKeyFilter.h"
#include "MenuTrackingState.h"

CExtPopupMenuTearOffListener* g_pExtMenuTearOffListener = nullptr;
bool g_bExtMenuBarTracking = false;
bool g_bExtMenuEatClosingClick = true;

namespace {

menukeys::MenuKeyFilter g_keyFilter;

// The release of a press that closed the menu from outside is eaten; the
// menu's hooks go with the menu, so this is a mouse hook of its own. It
// goes at that release, at any other press, and after its time bound (a
// thread timer removes it even when no mouse event comes).
class ClosingClickEater {
 public:
  void Arm(UINT nDown, POINT pt) {
    Disarm();
    m_armed.nDown = nDown;
    m_armed.x = pt.x;
    m_armed.y = pt.y;
    m_dwArmed = ::GetTickCount();
    m_hHook = ::SetWindowsHookExA(WH_MOUSE, HookProc, NULL, ::GetCurrentThreadId());
    if (m_hHook != NULL) m_nTimer = ::SetTimer(NULL, 0, menuhooks::kClosingClickMs + 100, OnTimeout);
  }
  void Disarm() {
    if (m_nTimer != 0) ::KillTimer(NULL, m_nTimer);
    m_nTimer = 0;
    if (m_hHook != NULL) ::UnhookWindowsHookEx(m_hHook);
    m_hHook = NULL;
  }

 private:
  static LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam);
  static void CALLBACK OnTimeout(HWND, UINT, UINT_PTR, DWORD);

  HHOOK m_hHook = NULL;
  UINT_PTR m_nTimer = 0;
  menuhooks::ClosingClick m_armed;
  DWORD m_dwArmed = 0;
};
ClosingClickEater g_closingClick;

LRESULT CALLBACK ClosingClickEater::HookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  ClosingClickEater& self = g_closingClick;
  const HHOOK hHook = self.m_hHook;
  if (menuhooks::IsEvent(nCode) && lParam != 0) {
    const POINT pt = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt;
    const unsigned long nElapsed = ::GetTickCount() - self.m_dwArmed;
    switch (menuhooks::DecideClosingClick(self.m_armed, static_cast<UINT>(wParam), pt.x, pt.y, nElapsed)) {
      case menuhooks::kClosingEat:
        self.Disarm();
        return 1;
      case menuhooks::kClosingEnd:
        self.Disarm();
        break;
      case menuhooks::kClosingPassOn:
        break;
    }
  }
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

void CALLBACK ClosingClickEater::OnTimeout(HWND, UINT, UINT_PTR, DWORD) { g_closingClick.Disarm(); }

using extchk::ClockMs;

bool IsLive(const CExtPopupMenuWnd* pMenu) {
  return pMenu != nullptr && pMenu->GetSafeHwnd() != NULL && ::IsWindow(pMenu->GetSafeHwnd());
}

CPoint ToClient(const CExtPopupMenuWnd* pMenu, POINT pt) {
  ::ScreenToClient(pMenu->GetSafeHwnd(), &pt);
  return CPoint(pt);
}

// True when a level of the open chain, or the tip window of one, has the
// point.
bool ChainClaims(CExtPopupMenuWnd* pFirst, POINT ptScreen) {
  const HWND hUnder = ::WindowFromPoint(ptScreen);
  for (CExtPopupMenuWnd* p = pFirst; IsLive(p); p = p->GetOpenChild()) {
    if (p->IsPointInMenu(ToClient(p, ptScreen))) return true;
    const HWND hTip = p->GetItemTip().GetSafeHwnd();
    if (hTip != NULL && hTip == hUnder) return true;
  }
  return false;
}

// The decision for a mouse event while a menu is tracked: true eats.
bool RouteMouse(UINT nMessage, const MOUSEHOOKSTRUCT& info) {
  MenuTrackingState& state = ExtMenuTrackingState();
  if (g_pExtMenuTearOffListener != nullptr) {
    bool bEaten = false;
    switch (menuhooks::ClassifyMouse(nMessage)) {
      case menuhooks::kMouseMove:
        bEaten = g_pExtMenuTearOffListener->OnMouseMove(nMessage, info.pt.x, info.pt.y);
        break;
      case menuhooks::kMouseButton:
        bEaten = g_pExtMenuTearOffListener->OnMouseButton(nMessage, info.pt.x, info.pt.y);
        break;
      case menuhooks::kMouseWheel:
        bEaten = g_pExtMenuTearOffListener->OnMouseWheel(nMessage, &info);
        break;
      default:
        break;
    }
    if (bEaten) return true;
  }
  CExtPopupMenuWnd* pTracked = state.GetTrackedMenu();
  if (pTracked == nullptr || state.IsClosing()) return false;
  if (!IsLive(pTracked)) return true;
  // The deepest open level has the first say; it hands on to its parents.
  CExtPopupMenuWnd* pFirst = pTracked;
  for (CExtPopupMenuWnd* p = pTracked->GetOpenChild(); IsLive(p); p = p->GetOpenChild()) pFirst = p;
  const HWND hFirst = pFirst->GetSafeHwnd();
  bool bPassOn = false;
  switch (menuhooks::ClassifyMouse(nMessage)) {
    case menuhooks::kMouseMove:
      return pFirst->OnMouseMove(nMessage, ToClient(pFirst, info.pt), bPassOn);
    case menuhooks::kMouseWheel:
      if (pFirst->OnMouseWheel(nMessage, &info, bPassOn)) return true;
      return !bPassOn;
    case menuhooks::kMouseButton:
      break;
    default:
      return false;
  }
  if (pFirst->OnMouseInput(nMessage, ToClient(pFirst, info.pt), bPassOn)) return true;
  // The button operation may have ended the tracking: the menu object may
  // be gone with its window.
  if (!::IsWindow(hFirst)) return true;
  if (bPassOn) return false;
  if (ChainClaims(pTracked, info.pt)) return true;
  // A click outside every open level closes the menu; the press still
  // reaches the window under the cursor, its release does not.
  const RECT& rcOpener = pTracked->GetExcludeRect();
  const bool bOnOpeningButton = pTracked->IsExcludeRectGiven() && ::PtInRect(&rcOpener, info.pt);
  state.Close(menuhooks::OutsideClickEndsBarTracking(g_bExtMenuBarTracking, menuhooks::IsClientButtonDown(nMessage),
                                                     bOnOpeningButton));
  if (menuhooks::IsClientButtonDown(nMessage)) {
    if (g_bExtMenuEatClosingClick) g_closingClick.Arm(nMessage, info.pt);
    return false;
  }
  return g_bExtMenuEatClosingClick;
}

bool IsInplaceEditFocus() {
  const HWND hFocus = ::GetFocus();
  if (hFocus == NULL || (::GetWindowLongA(hFocus, GWL_STYLE) & WS_CHILD) == 0) return false;
  CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(hFocus));
  return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd));
}

// The decision for a key: true eats.
bool RouteKey(UINT nVirtKey, LPARAM lKeyData) {
  MenuTrackingState& state = ExtMenuTrackingState();
  const UINT nRepeat = LOWORD(lKeyData), nFlags = HIWORD(lKeyData);
  if (g_pExtMenuTearOffListener != nullptr && g_pExtMenuTearOffListener->OnKey(nVirtKey, nRepeat, nFlags))
    return true;
  CExtPopupMenuWnd* pFirst = state.GetTrackedMenu();
  menuhooks::KeyFacts facts;
  facts.bMenuLive = pFirst != nullptr && !state.IsClosing() && IsLive(pFirst);
  facts.bKeyUp = lKeyData < 0 || (static_cast<DWORD>(lKeyData) & 0x80000000u) != 0;
  facts.bBarTracking = g_bExtMenuBarTracking;
  facts.bModifierOrAlt = IsModifierOrAltKey(lKeyData);
  if (facts.bMenuLive && !facts.bKeyUp) facts.bAdmitted = g_keyFilter.Admit(ClockMs(), IsInplaceEditFocus());
  switch (menuhooks::DecideKey(facts)) {
    case menuhooks::kKeyPassOn:
      return false;
    case menuhooks::kKeyEat:
      return true;
    case menuhooks::kKeyCancel:
      CancelMenuTracking();
      return false;
    case menuhooks::kKeyHandle:
      break;
  }
  bool bPassOn = false;
  if (pFirst->OnKeyboardInput(nVirtKey, nRepeat, nFlags, bPassOn)) return true;
  return !bPassOn;
}

}  // namespace

bool IsModifierOrAltKey(LPARAM lKeyData) {
  if ((static_cast<DWORD>(lKeyData) & (1u << 29)) != 0) return true;
  static const int kModifiers[] = {VK_MENU,    VK_RMENU,    VK_LMENU, VK_CONTROL, VK_RCONTROL,
                                   VK_LCONTROL, VK_SHIFT, VK_RSHIFT, VK_LSHIFT};
  for (int nKey : kModifiers)
    if (::GetKeyState(nKey) < 0) return true;
  return false;
}

LRESULT CALLBACK MenuHookProcMouse(int nCode, WPARAM wParam, LPARAM lParam) {
  MenuTrackingState& state = ExtMenuTrackingState();
  const HHOOK hHook = state.m_hMouseHook;
  if (menuhooks::IsEvent(nCode) && lParam != 0 &&
      RouteMouse(static_cast<UINT>(wParam), *reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)))
    return 1;
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK MenuHookProcKeyboard(int nCode, WPARAM wParam, LPARAM lParam) {
  MenuTrackingState& state = ExtMenuTrackingState();
  const HHOOK hHook = state.m_hKeyboardHook;
  if (menuhooks::IsEvent(nCode) && RouteKey(static_cast<UINT>(wParam), lParam)) return 1;
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

void MenuHookForgetClosingClick() { g_closingClick.Disarm(); }

void MenuHookInstall(MenuTrackingState& state, bool bInstall) {
  if (bInstall) {
    const DWORD dwThread = ::GetCurrentThreadId();
    if (state.m_hMouseHook == NULL) state.m_hMouseHook = ::SetWindowsHookExA(WH_MOUSE, MenuHookProcMouse, NULL, dwThread);
    if (state.m_hKeyboardHook == NULL)
      state.m_hKeyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, MenuHookProcKeyboard, NULL, dwThread);
    return;
  }
  if (state.m_hMouseHook != NULL) ::UnhookWindowsHookEx(state.m_hMouseHook);
  if (state.m_hKeyboardHook != NULL) ::UnhookWindowsHookEx(state.m_hKeyboardHook);
  state.m_hMouseHook = NULL;
  state.m_hKeyboardHook = NULL;
}
