// The menu bar's keyboard access: the facts for the key rules
// (MenuBarKeyRules.h), carrying their answers out, mnemonics in this bar
// and in the sibling toolbars, and the thread message hook that feeds the
// bars the messages of their hosts.
//
// Why a thread hook: focus is usually on a child control of the host (an
// edit of the dialog, a view of the frame), so the keys go to that control,
// and no loop of this program offers them to the bar (the program's own
// loop pre-translates nothing, and a framework loop walks only the focus
// window's parents). WH_GETMESSAGE sees every message the thread takes from
// its queue, in any loop, before TranslateMessage; a message the bar
// consumes becomes WM_NULL there, so that no WM_SYSCHAR or default menu
// handling follows. The host's own messages (and the SC_KEYMENU that the
// default handling of an Alt or F10 release sends to the top-level window)
// come through the bar's hook sink on the host instead.
#include "ExtMenuControlBar.h"

#include <algorithm>
#include <vector>

#include "BarsMenuRules.h"
#include "ExtBarButton.h"
#include "ExtControlBar.h"
#include "ExtPopupMenuWnd.h"
#include "ExtWndChecks.h"
#include "MenuTrackingState.h"

using menubarkeys::KeyAction;
using menubarkeys::KeyFacts;
using menubarkeys::KeyStep;
using menubarkeys::MnemonicAction;
using menubarkeys::MnemonicHit;

namespace {

using extchk::IsLive;

bool IsKeyDown(int nVirtKey) { return ::GetKeyState(nVirtKey) < 0; }

// The messages the bars take from the thread's queue: keys and mouse
// buttons (mouse moves and timers pass untouched).
bool IsFedMessage(UINT nMessage) {
  return (nMessage >= WM_KEYDOWN && nMessage <= WM_SYSKEYUP && nMessage != WM_CHAR && nMessage != WM_DEADCHAR &&
          nMessage != WM_SYSCHAR && nMessage != WM_SYSDEADCHAR) ||
         (nMessage >= WM_LBUTTONDOWN && nMessage <= WM_MOUSEWHEEL);
}

// The bars of the thread that take part (GUI thread only).
std::vector<CExtMenuControlBar*>& FedBars() {
  static std::vector<CExtMenuControlBar*> s_bars;
  return s_bars;
}

HHOOK g_hMenuBarKeyHook = NULL;

}  // namespace

// The hook and its list of bars.
class ExtMenuBarKeyFeed {
 public:
  static LRESULT CALLBACK GetMessageProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && wParam == PM_REMOVE && lParam != 0) {
      try {
        Feed(*reinterpret_cast<MSG*>(lParam));
      } catch (...) {
        // Nothing unwinds through the system's frames.
      }
    }
    return ::CallNextHookEx(g_hMenuBarKeyHook, nCode, wParam, lParam);
  }

  static void Feed(MSG& msg) {
    if (msg.hwnd == NULL || !IsFedMessage(msg.message)) return;
    // A snapshot: a bar's key handling may destroy bars.
    const std::vector<CExtMenuControlBar*> bars = FedBars();
    for (CExtMenuControlBar* pBar : bars) {
      if (std::find(FedBars().begin(), FedBars().end(), pBar) == FedBars().end()) continue;
      if (!IsLive(pBar->m_hWnd) || !pBar->IsInHostTree(msg.hwnd)) continue;
      // The hooked host windows' messages reach the bar through its sink.
      if (pBar->IsHookedHostWindow(msg.hwnd)) continue;
      if (pBar->MenuBarTranslateKeyboard(&msg)) {
        msg.message = WM_NULL;
        return;
      }
    }
  }
};

void ExtMenuBarKeyFeedAdd(CExtMenuControlBar* pBar) {
  std::vector<CExtMenuControlBar*>& bars = FedBars();
  if (std::find(bars.begin(), bars.end(), pBar) != bars.end()) return;
  bars.push_back(pBar);
  if (g_hMenuBarKeyHook == NULL)
    g_hMenuBarKeyHook =
        ::SetWindowsHookExA(WH_GETMESSAGE, ExtMenuBarKeyFeed::GetMessageProc, NULL, ::GetCurrentThreadId());
}

void ExtMenuBarKeyFeedRemove(CExtMenuControlBar* pBar) {
  std::vector<CExtMenuControlBar*>& bars = FedBars();
  bars.erase(std::remove(bars.begin(), bars.end(), pBar), bars.end());
  if (bars.empty() && g_hMenuBarKeyHook != NULL) {
    ::UnhookWindowsHookEx(g_hMenuBarKeyHook);
    g_hMenuBarKeyHook = NULL;
  }
}

// The rules' facts ------------------------------------------------------------------

bool CExtMenuControlBar::IsActivationAllowed() const {
  const HWND hFrame = IsDialogHosted() ? m_hWndHooked : DockingFrameWindow();
  if (hFrame == NULL) return false;
  const HWND hForeground = ::GetForegroundWindow();
  if (hFrame == hForeground || (::GetWindowLongA(hFrame, GWL_STYLE) & WS_CHILD) == 0) return true;
  if (hForeground == NULL) return false;
  if (::GetParent(hFrame) == hForeground) return true;
  const HWND hTop = GetTopLevelAncestor(hFrame);
  for (HWND h = ::GetParent(hForeground); h != NULL; h = ::GetParent(h))
    if (h == hFrame || h == hTop) return true;
  return false;
}

KeyFacts CExtMenuControlBar::GatherKeyFacts(const MSG& msg) const {
  KeyFacts f;
  f.nMessage = msg.message;
  f.wParam = msg.wParam;
  f.lParam = msg.lParam;
  f.bBarWindow = IsLive(m_hWnd);
  f.bInFrame = !IsDialogHosted();
  f.bHasDockSite = m_pDockSite != nullptr;
  const HWND hFrame = DockingFrameWindow();
  f.bFrameUsable = hFrame != NULL && ::IsWindowEnabled(hFrame);
  f.bMdiHost = IsMdiHost();
  f.bOleInPlaceActive = f.bMdiHost && IsOleInPlaceActive();
  f.bPrintPreview = IsInPrintPreview();
  f.bComboDropped = IsFocusComboDropped();
  f.bCtrl = IsKeyDown(VK_CONTROL);
  f.bShift = IsKeyDown(VK_SHIFT);
  f.bAltNow = ::GetAsyncKeyState(VK_MENU) < 0;
  f.bNumLock = (::GetKeyState(VK_NUMLOCK) & 1) != 0;
  f.bKeyboardMode = IsKeyboardMode();
  f.bToolbarMenuTracked = g_bExtMenuBarTracking;
  f.bPopupTracked = IsMenuTracking();
  f.nButtons = GetButtonsCount();
  f.bActivationAllowed = IsActivationAllowed();
  const HWND hActive = ::GetActiveWindow();
  f.bActivePopupElsewhere =
      hActive != NULL && hActive != hFrame && (::GetWindowLongA(hActive, GWL_STYLE) & WS_POPUP) != 0;
  if (f.bMdiHost) {
    f.bHasActiveMdiChild = GetActiveMdiChild(nullptr) != NULL;
    f.bFirstIsDocButton = IsMdiDocButton(0);
  }
  f.nKeyboardIndex = m_nKeyboardIndex;
  if (const CExtBarButton* pSelected = ToolbarGetButton(m_nKeyboardIndex)) {
    f.bSelectedCanTrack = pSelected->IsAbleToTrackMenu();
    f.bSelectedIsCommand = !pSelected->IsSeparator() && IsValidCommandId(pSelected->GetCmdID(false));
  }
  return f;
}

// The rules' answers ------------------------------------------------------------------

bool CExtMenuControlBar::MenuBarTranslateKeyboard(const MSG* pMsg) {
  if (pMsg == nullptr || !IsLive(m_hWnd)) return false;
  const KeyFacts facts = GatherKeyFacts(*pMsg);
  const KeyStep step = menubarkeys::DecideKey(facts, KeyBytes());
  return CarryOutKeyStep(*pMsg, facts, step);
}

void CExtMenuControlBar::SendCancelModeToFocus() {
  if (IsMenuTracking()) return;
  const HWND hFocus = ::GetFocus();
  if (hFocus != NULL) ::SendMessageA(hFocus, WM_CANCELMODE, 0, 0);
}

bool CExtMenuControlBar::CarryOutKeyStep(const MSG& msg, const KeyFacts& facts, KeyStep step) {
  const HWND hSelf = m_hWnd;
  switch (step.eAction) {
    case KeyAction::kNone:
      break;
    case KeyAction::kPostRebuild:
      PostMenuRebuild();
      break;
    case KeyAction::kActivate:
      SendCancelModeToFocus();
      if (IsLive(hSelf)) TrackButtonMenu(0);
      break;
    case KeyAction::kLeaveKeyboardMode:
      LeaveKeyboardMode(true);
      break;
    case KeyAction::kFrameSystemMenu:
      LeaveKeyboardMode(true);
      TrackFrameSystemMenu(nullptr, true);
      break;
    case KeyAction::kMdiDocumentMenu:
      LeaveKeyboardMode(true);
      SendCancelModeToFocus();
      if (IsLive(hSelf)) CExtToolControlBar::TrackButtonMenu(0);
      break;
    case KeyAction::kMdiChildSystemMenu:
      LeaveKeyboardMode(true);
      TrackMdiChildSystemMenu(nullptr, true);
      break;
    case KeyAction::kNeedCharacter:
      return TranslateMnemonic(msg, facts);
    case KeyAction::kMovePrev:
    case KeyAction::kMoveNext:
      MoveKeyboardIndex(step.eAction == KeyAction::kMoveNext);
      break;
    case KeyAction::kOpenSelected:
      OpenKeyboardSelection();
      break;
    case KeyAction::kClickSelected:
      if (CExtBarButton* pButton = ToolbarGetButton(m_nKeyboardIndex)) {
        const CRect rc = pButton->GetRect();
        pButton->OnClick(rc.CenterPoint(), false);
      }
      break;
    case KeyAction::kRepaintHighlight:
      UpdateKeyboardHighlight(true);
      break;
  }
  return step.bConsumed;
}

void CExtMenuControlBar::MoveKeyboardIndex(bool bNext) {
  const int nCount = GetButtonsCount();
  if (nCount <= 0) return;
  int nFrom = m_nKeyboardIndex;
  if (nFrom < 0 || nFrom >= nCount) nFrom = bNext ? nCount - 1 : 0;
  const int nTo = FindNextVisibleButton(nFrom, bNext, false);
  if (nTo < 0) return;
  m_nKeyboardIndex = nTo;
  UpdateKeyboardHighlight(true);
}

void CExtMenuControlBar::OpenKeyboardSelection() {
  const int nIndex = m_nKeyboardIndex;
  const HWND hSelf = m_hWnd;
  SendCancelModeToFocus();
  if (!IsLive(hSelf)) return;
  m_nTrackState &= static_cast<BYTE>(~menubar::kTrackKeyboardMode);
  UpdateKeyboardHighlight(false);
  ExtToolbarGlobals::g_bOpenedFromKeyboard = true;
  CExtToolControlBar::TrackButtonMenu(nIndex, true, false,
                                      (GetMenuBarFlags() & menubar::kFlagKeyboardNoAnimation) != 0);
}

// Mnemonics ----------------------------------------------------------------------------

namespace {

// The character of the key with the current keyboard state, as the menu
// sees it, upper-cased; 0 when the key gives none. Flag 0x4 keeps the
// keyboard state (a pending dead key) as it is where the system knows it.
char KeyCharacter(const MSG& msg) {
  BYTE state[256];
  if (!::GetKeyboardState(state)) return 0;
  const UINT nVirtKey = static_cast<UINT>(msg.wParam & 0xFF);
  const UINT nScan = ::MapVirtualKeyA(nVirtKey, 0);
  WORD chars[2] = {0, 0};
  const int n = ::ToAsciiEx(nVirtKey, nScan, state, chars, 1 | 4, ::GetKeyboardLayout(0));
  if (n != 1) return 0;
  char sz[2] = {static_cast<char>(chars[0] & 0xFF), 0};
  ::CharUpperA(sz);
  return sz[0];
}

}  // namespace

bool CExtMenuControlBar::TranslateMnemonic(const MSG& msg, const KeyFacts& facts) {
  const char ch = KeyCharacter(msg);
  CExtToolControlBar* pFoundBar = nullptr;
  int nFound = -1;
  if (ch != 0) {
    nFound = FindButtonByMnemonic(static_cast<UINT>(static_cast<BYTE>(ch)));
    if (nFound >= 0) {
      pFoundBar = this;
    } else {
      pFoundBar = FindSiblingToolbarWithMnemonic(ch, nFound);
    }
  }
  MnemonicHit hit = MnemonicHit::kNone;
  if (pFoundBar != nullptr) {
    const CExtBarButton* pButton = pFoundBar->ToolbarGetButton(nFound);
    hit = pButton != nullptr && pButton->IsAbleToTrackMenu() ? MnemonicHit::kMenuButton : MnemonicHit::kCommandButton;
  }
  const menubarkeys::MnemonicStep step = menubarkeys::DecideMnemonic(facts, KeyBytes(), ch, hit);
  if (step.eAction != MnemonicAction::kNone) OpenMnemonicOf(pFoundBar, nFound, step.eAction);
  return step.bConsumed;
}

CExtToolControlBar* CExtMenuControlBar::FindSiblingToolbarWithMnemonic(char ch, int& nIndex) {
  const UINT nChar = static_cast<UINT>(static_cast<BYTE>(ch));
  CWnd* pParent = GetParent();
  if (m_pDockSite == nullptr && (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))) {
    if (pParent == nullptr) return nullptr;
    for (HWND h = ::GetWindow(pParent->m_hWnd, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
      if (h == m_hWnd || !::IsWindowVisible(h)) continue;
      CWnd* pWnd = CWnd::FromHandlePermanent(h);
      if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CExtToolControlBar))) continue;
      CExtToolControlBar* pBar = static_cast<CExtToolControlBar*>(pWnd);
      nIndex = pBar->FindButtonByMnemonic(nChar);
      if (nIndex >= 0) return pBar;
    }
    return nullptr;
  }
  // Every bar of the frame (a mask without kind and visibility bits would
  // collect none); as outside a frame, only toolbars the user sees.
  CArray<CExtControlBar*, CExtControlBar*> bars;
  CollectFrameBars(true, bars, barsmenu::kCollectEverything);
  for (INT_PTR i = 0; i < bars.GetSize(); ++i) {
    CExtControlBar* pBar = bars[i];
    if (pBar == nullptr || !IsLive(pBar->m_hWnd) || !pBar->IsKindOf(RUNTIME_CLASS(CExtToolControlBar)) ||
        !::IsWindowVisible(pBar->m_hWnd))
      continue;
    CExtToolControlBar* pToolbar = static_cast<CExtToolControlBar*>(pBar);
    nIndex = pToolbar->FindButtonByMnemonic(nChar);
    if (nIndex >= 0) return pToolbar;
  }
  return nullptr;
}

void CExtMenuControlBar::OpenMnemonicOf(CExtToolControlBar* pBar, int nIndex, MnemonicAction eAction) {
  if (pBar == nullptr) return;
  const HWND hBar = pBar->m_hWnd;
  const HWND hSelf = m_hWnd;
  SendCancelModeToFocus();
  if (!IsLive(hSelf) || !IsLive(hBar)) return;
  LeaveKeyboardMode(true);
  if (eAction == MnemonicAction::kOpenMenu) {
    ExtToolbarGlobals::g_bOpenedFromKeyboard = true;
    pBar->CExtToolControlBar::TrackButtonMenu(nIndex, true, false,
                                              (GetMenuBarFlags() & menubar::kFlagKeyboardNoAnimation) != 0);
    return;
  }
  if (CExtBarButton* pButton = pBar->ToolbarGetButton(nIndex)) pButton->OnDeliverCommand();
}
