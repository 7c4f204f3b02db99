// Keys of a tracked popup menu. The thread's keyboard hook hands every
// key-down to the tracked menu, which passes it to the level that has the
// input (the focus menu). What a key does is decided by menukeys::DecideKey
// (MenuKeyRules.h) from the state of that level; here it is carried out:
// the editing keys of an in-place edit that has the focus, navigation,
// closing and opening levels, the menu bar's neighbouring drop-downs,
// Enter and mnemonics.
//
// Any step may end the tracking or destroy this level (a command, a
// closed sub-menu, a receiver's answer): each one is followed by a test of
// the saved window handle, never of the object.
#include "ExtPopupColorMenuWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtWndChecks.h"
#include "MenuKeyRules.h"
#include "MenuNavigation.h"

namespace {

// The character of a key as the application's main thread's keyboard
// layout gives it, with the keyboard state of now (0: none).
char KeyToCharThroughLayout(UINT nVirtKey, UINT nScanCode) {
  BYTE state[256] = {0};
  if (!::GetKeyboardState(state)) return 0;
  CWinThread* pApp = AfxGetApp();
  const DWORD dwThread = pApp != nullptr && pApp->m_nThreadID != 0 ? pApp->m_nThreadID : ::GetCurrentThreadId();
  WORD chars[2] = {0, 0};
  const UINT kMenuActive = 1;
  const int n = ::ToAsciiEx(nVirtKey, nScanCode, state, chars, kMenuActive, ::GetKeyboardLayout(dwThread));
  return n == 1 ? static_cast<char>(chars[0] & 0xFF) : 0;
}

using extchk::IsLive;

}  // namespace

CExtPopupMenuWnd::KeyToCharFn CExtPopupMenuWnd::g_pfnKeyToChar = KeyToCharThroughLayout;

int CExtPopupMenuWnd::FindNavigationTarget(int nCode) const {
  return menunav::FindNavigationTarget(menunav::NavViewFromMenu(*this), nCode);
}

bool CExtPopupMenuWnd::ItemOpensColorMenu(int nIndex) const {
  const ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  const CExtPopupMenuWnd* pChild = pItem != nullptr && pItem->IsPopup() ? ItemGetPopup(nIndex) : nullptr;
  return pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(CExtPopupColorMenuWnd));
}

namespace {

bool IsOpen(const CExtPopupMenuWnd* pChild) {
  return pChild != nullptr && pChild->GetSafeHwnd() != NULL && ::IsWindowVisible(pChild->GetSafeHwnd());
}

}  // namespace

bool CExtPopupMenuWnd::OnKeyboardInput(UINT nVirtKey, UINT nRepeat, UINT nFlags, bool& bPassOn) {
  bPassOn = false;
  MenuTrackingState& state = GetTrackingState();
  const HWND hSelf = GetSafeHwnd();
  if (hSelf == NULL || !::IsWindowVisible(hSelf) || state.IsClosing() || state.GetTrackedMenu() == nullptr ||
      state.GetInputLock() != nullptr)
    return true;
  // The level that has the input takes the key.
  CExtPopupMenuWnd* pFocus = state.GetFocusMenu();
  if (pFocus != nullptr && pFocus != this)
    for (CExtPopupMenuWnd* p = GetOpenChild(); p != nullptr; p = p->GetOpenChild())
      if (p == pFocus) return pFocus->OnKeyboardInput(nVirtKey, nRepeat, nFlags, bPassOn);

  const int nCurrent = m_nSelected;
  const ExtMenuItemData* pCurrent = ItemGetInfo(nCurrent);
  const HWND hFocus = ::GetFocus();
  menukeys::KeyContext ctx;
  ctx.nKey = static_cast<int>(nVirtKey);
  ctx.bCtrl = ::GetKeyState(VK_CONTROL) < 0;
  ctx.bShift = ::GetKeyState(VK_SHIFT) < 0;
  ctx.bAlt = ::GetKeyState(VK_MENU) < 0 || (nFlags & KF_ALTDOWN) != 0;
  ctx.bRightToLeft = IsLayoutRightToLeft();
  ctx.bTopLevel = GetParentMenu() == nullptr;
  ctx.bPalette = IsHorizontalNavigation();
  ctx.bBarTracking = g_bExtMenuBarTracking;
  RECT rcExpand;
  ctx.bExpandShown = GetExpandRect(rcExpand);
  ctx.bEditHasFocus = hFocus != NULL && ::GetParent(hFocus) == hSelf &&
                      (::GetWindowLongA(hFocus, GWL_STYLE) & WS_CHILD) != 0;
  ctx.eCurrent = ItemKindOf(nCurrent);
  ctx.bCurrentSubMenuOpen = pCurrent != nullptr && pCurrent->IsPopup() && IsOpen(ItemGetPopup(nCurrent));
  ctx.bCurrentIconOnly = pCurrent != nullptr && (pCurrent->m_nDataFlags & ExtMenuItemData::kDataEmptyText) != 0;
  ctx.bCurrentEditDropDown = pCurrent != nullptr && pCurrent->IsInplaceEdit() && pCurrent->IsPopup();

  const menukeys::KeyDecision decision = menukeys::DecideKey(ctx);
  switch (decision.eAction) {
    case menukeys::KeyAction::kPassOn:
      return false;
    case menukeys::KeyAction::kConsume:
      return true;
    case menukeys::KeyAction::kEndTracking:
      EndTrackingWithCommand(0, NULL);
      return true;
    case menukeys::KeyAction::kNavigate: {
      const int nTarget = FindNavigationTarget(decision.nCode);
      if (nTarget == menunav::kTargetExpand) {
        ExpandHiddenItems();
        return true;
      }
      if (nTarget < 0 || nTarget == nCurrent) return false;
      SelectItem(nTarget, false, true, false);
      return true;
    }
    case menukeys::KeyAction::kExpand:
      ExpandHiddenItems();
      return true;
    case menukeys::KeyAction::kCloseLevel:
      CloseLevelToParent();
      return true;
    case menukeys::KeyAction::kOpenCurrent:
      OpenItemByKey(nCurrent);
      return true;
    case menukeys::KeyAction::kPostPrev:
    case menukeys::KeyAction::kPostNext:
      if (IsLive(m_hWndCmdReceiver))
        ::PostMessageA(m_hWndCmdReceiver,
                       decision.eAction == menukeys::KeyAction::kPostNext ? g_nMsgPopupNext : g_nMsgPopupPrev, 0,
                       reinterpret_cast<LPARAM>(this));
      return true;
    case menukeys::KeyAction::kEnter:
      return OnEnterKey(bPassOn);
    case menukeys::KeyAction::kMnemonic:
      return OnMnemonicKey(nVirtKey, nFlags & 0xFF);
    case menukeys::KeyAction::kEditCancelMode:
      ::PostMessageA(hSelf, WM_CANCELMODE, 0, 0);
      return true;
    case menukeys::KeyAction::kEditFocusMenu:
      ::SetFocus(hSelf);
      return true;
    case menukeys::KeyAction::kEditCopy:
      ::SendMessageA(hFocus, WM_COPY, 0, 0);
      return true;
    case menukeys::KeyAction::kEditCut:
      ::SendMessageA(hFocus, WM_CUT, 0, 0);
      return true;
    case menukeys::KeyAction::kEditPaste:
      ::SendMessageA(hFocus, WM_PASTE, 0, 0);
      return true;
    case menukeys::KeyAction::kEditDeleteSelection:
      ::SendMessageA(hFocus, ExtMsgId(kExtMsgInplaceEditDeleteSelection), 0, 0);
      return true;
    case menukeys::KeyAction::kEditSelectAll:
      ::SendMessageA(hFocus, ExtMsgId(kExtMsgInplaceEditSelectAll), 0, 0);
      return true;
    case menukeys::KeyAction::kLetThrough:
      bPassOn = true;
      return false;
  }
  return true;
}

// Left or Escape in a sub-menu: the parent takes the input back, drops its
// current item (which destroys this level) and selects it again without
// opening it.
void CExtPopupMenuWnd::CloseLevelToParent() {
  CExtPopupMenuWnd* pParent = GetParentMenu();
  if (pParent == nullptr || pParent->GetSafeHwnd() == NULL) return;
  const HWND hParent = pParent->GetSafeHwnd();
  pParent->SetFocusToThis();
  const int nItem = pParent->m_nSelected;
  // Nothing of this level is read from here on.
  pParent->DeselectCurrentItem(true, true);
  if (!::IsWindow(hParent)) return;
  pParent->SelectItem(nItem, false, true, false);
  if (::IsWindow(hParent)) pParent->SetFocusToThis();
}

// Right (or F4 on an edit with a drop-down) on an item whose sub-menu is
// not open: it opens with its first item selected, as keyboard users
// expect.
void CExtPopupMenuWnd::OpenItemByKey(int nIndex) {
  const HWND hSelf = GetSafeHwnd();
  SetPendingItem(-1);
  if (!::IsWindow(hSelf)) return;
  SelectItem(nIndex, true, true, true);
}

bool CExtPopupMenuWnd::OnEnterKey(bool& bPassOn) {
  const int nCurrent = m_nSelected;
  const ExtMenuItemData* pCurrent = ItemGetInfo(nCurrent);
  menukeys::EnterContext ctx;
  // Enter runs an item's own action first, and chooses an item whose
  // sub-menu is a colour menu as a command.
  ctx.eCurrent = ItemKindOf(nCurrent);
  if (ctx.eCurrent == menukeys::kItemSubMenu && pCurrent->m_pfnAction != nullptr)
    ctx.eCurrent = menukeys::kItemActionCallback;
  else if (ctx.eCurrent == menukeys::kItemSubMenu && ItemOpensColorMenu(nCurrent))
    ctx.eCurrent = menukeys::kItemCommand;
  ctx.bHelpMode = QueryArrowCursor();
  const HWND hEdit = pCurrent != nullptr && pCurrent->m_pInplaceEdit != nullptr
                         ? pCurrent->m_pInplaceEdit->GetSafeHwnd()
                         : HWND(NULL);
  ctx.bEditExists = IsLive(hEdit);
  ctx.bEditEnabled = ctx.bEditExists && ::IsWindowEnabled(hEdit);
  ctx.bEditVisible = ctx.bEditExists && ::IsWindowVisible(hEdit);
  switch (menukeys::DecideEnter(ctx)) {
    case menukeys::EnterAction::kSelectDefault:
      for (int i = 0; i < ItemGetCount(); ++i)
        if (ItemIsDefault(i)) {
          SelectItem(i, false, true, false);
          break;
        }
      return true;
    case menukeys::EnterAction::kOpenSubMenu:
      OpenItemByKey(nCurrent);
      return true;
    case menukeys::EnterAction::kCommand:
      RunItemCommand(nCurrent);
      return true;
    case menukeys::EnterAction::kEditLetThrough:
      bPassOn = true;
      return false;
    case menukeys::EnterAction::kEditShow:
      ShowInplaceEdit(nCurrent);
      return true;
    case menukeys::EnterAction::kRunAction:
      RunItemAction(nCurrent);
      return true;
    case menukeys::EnterAction::kNothing:
      return true;
  }
  return true;
}

// An item activated by its mnemonic acts as under Enter: its edit shows,
// its sub-menu opens (a colour menu's too), its action runs, its command
// ends the tracking.
void CExtPopupMenuWnd::ActivateItemByKey(int nIndex) {
  const ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  if (pItem == nullptr) return;
  menukeys::ItemKind eKind = ItemKindOf(nIndex);
  if (eKind == menukeys::kItemActionCallback && QueryArrowCursor()) eKind = menukeys::kItemCommand;
  switch (eKind) {
    case menukeys::kItemInplaceEdit: {
      const HWND hEdit = pItem->m_pInplaceEdit != nullptr ? pItem->m_pInplaceEdit->GetSafeHwnd() : HWND(NULL);
      if (IsLive(hEdit) && ::IsWindowEnabled(hEdit) && !::IsWindowVisible(hEdit)) ShowInplaceEdit(nIndex);
      return;
    }
    case menukeys::kItemSubMenu:
      OpenItemByKey(nIndex);
      return;
    case menukeys::kItemActionCallback:
      RunItemAction(nIndex);
      return;
    case menukeys::kItemCommand:
      RunItemCommand(nIndex);
      return;
    default:
      return;
  }
}

bool CExtPopupMenuWnd::OnMnemonicKey(UINT nVirtKey, UINT nScanCode) {
  const char ch = g_pfnKeyToChar != nullptr ? g_pfnKeyToChar(nVirtKey, nScanCode) : 0;
  if (ch == 0) return false;
  const menukeys::MnemonicDecision decision = menukeys::DecideMnemonic(*this, ch, m_nSelected);
  if (decision.bPassOn) return false;
  const HWND hSelf = GetSafeHwnd();
  if (decision.nSelect >= 0) {
    SelectItem(decision.nSelect, true, true, false);
    if (!::IsWindow(hSelf)) return true;
  }
  if (decision.nActivate >= 0) ActivateItemByKey(decision.nActivate);
  return true;
}
