// A tracked popup menu and the mouse: clicks and movement (decided by
// MenuMouseRules.h), selection and sub-popups opened by hovering (timer
// 0x29B), scrolling a menu cut to the screen (timer 0x29C), showing the
// hidden items from the expand row (timer 0x29E) with the expand effect,
// destroying a level, hit testing with the scroll areas, the expand row
// and the tear-off bar, and the menu's own window messages.
//
// Lifetime: selecting, notifying the receiver, destroying a sub-popup and
// starting an animation may destroy a level (or end the tracking and
// delete every level). Code here keeps the window handle of the level it
// works on and tests that after each such call, never the object.
#include <algorithm>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtSelectedBitmapDC.h"
#include "ExtSoundPlayer.h"
#include "ExtWndChecks.h"
#include "MenuMouseRules.h"
#include "MenuNavigation.h"
#include "MenuScroll.h"
#include "PopupAnimation.h"

namespace {

using extchk::IsEmptyRc;

}  // namespace

// Rectangles -------------------------------------------------------------------------------------------------

void CExtPopupMenuWnd::RecalcServiceRects() {
  // Both areas are emptied first, so a menu that needs no scrolling is left with rectangles that
  // no point lies in and whose heights ScrollItemIntoView reads as 0.
  m_rcScrollUp = m_rcScrollDown = RECT{0, 0, 0, 0};
  if ((m_dwMenuFlags & kMenuNeedsScrolling) == 0) return;
  const RECT m = Services().GetMenuBorderMargins();
  const RECT rc = GetContentRect();
  const int nArea = kExpandRowHeight;  // a scroll area is as high as the expand row
  const int nLeft = rc.left + m.left + m_nLeftAreaWidth + 1, nRight = rc.right - m.right - 1;
  // The upper area lies below the tear-off bar: with rc.top 0, a top margin of 2 and a bar 10
  // high, nTop is 0 + 2 + 1 + 10 = 13.
  const int nTop = rc.top + m.top + 1 + (m_bTearOff ? m_nTearOffHeight : 0);
  m_rcScrollUp = RECT{nLeft, nTop, nRight, nTop + nArea};
  RECT rcExpand;
  // The lower area ends above the expand row where there is one: with rc.bottom 300, a bottom
  // margin of 2 and a row 16 high, nBottom is 300 - 2 - 16 - 1 = 281. Without the row it is 297.
  const int nBottom = rc.bottom - m.bottom - (GetExpandRect(rcExpand) ? rcExpand.bottom - rcExpand.top : 0) - 1;
  m_rcScrollDown = RECT{nLeft, nBottom - nArea, nRight, nBottom};
}

// Rectangles of the menu's own rows, which have special indices, come from here; an ordinary index
// goes on to the core class. False means that the row is not there now, or that its rectangle is
// empty.
bool CExtPopupMenuWnd::GetItemRect(int nIndex, RECT& rcOut, bool bInner) const {
  rcOut = RECT{0, 0, 0, 0};
  switch (nIndex) {
    case kItemScrollUp:
    case kItemScrollDown:
      if ((m_dwMenuFlags & kMenuNeedsScrolling) == 0) return false;
      rcOut = nIndex == kItemScrollUp ? m_rcScrollUp : m_rcScrollDown;
      break;
    case kItemExpand:
    case kItemTearOff:
      // The condition also does the fetching: whichever of the two calls runs fills rcOut.
      if (nIndex == kItemExpand ? !GetExpandRect(rcOut) : !GetTearOffRect(rcOut)) return false;
      if (bInner) {
        rcOut.left += 1;
        rcOut.right -= 1;
      }
      break;
    default:
      return ExtPopupMenuCore::GetItemRect(nIndex, rcOut, bInner);
  }
  return !IsEmptyRc(rcOut);
}

// Lower limit of m_nScrollOffset. The offset is 0 with the content at its top and falls towards
// this value as the menu scrolls down, so HitTest and PaintScrollAreas take "above the minimum" to
// mean that there is more to show below. Rows that are absent count with height 0.
int CExtPopupMenuWnd::GetMinScrollOffset() const {
  const RECT m = Services().GetMenuBorderMargins();
  const RECT rc = GetContentRect();
  RECT rcExpand;
  menuscroll::ScrollMetrics metrics;
  metrics.nContentHeight = m_nContentHeight;
  // The window's client height: the content rectangle and the shadow.
  metrics.nShadowSize = GetShadowSize();
  metrics.nContentRectHeight = rc.bottom - rc.top + metrics.nShadowSize;
  metrics.nMarginTop = m.top;
  metrics.nMarginBottom = m.bottom;
  metrics.nExpandHeight = GetExpandRect(rcExpand) ? rcExpand.bottom - rcExpand.top : 0;
  metrics.nTearOffHeight = m_bTearOff ? m_nTearOffHeight : 0;
  return menuscroll::MinScrollOffset(metrics);
}

// The order of the tests matters: in a scrolled menu items lie under the scroll areas, so the
// tear-off bar, the scroll areas and the expand row are tried before the items. Both flags are
// cleared at the start and can become true just for an ordinary item.
int CExtPopupMenuWnd::HitTest(CPoint ptClient, bool& bOnItemArea, bool& bOnEdit) const {
  bOnItemArea = false;
  bOnEdit = false;
  if (!IsPointInMenu(ptClient)) return kItemNone;
  RECT rc;
  if (GetItemRect(kItemTearOff, rc, false) && ::PtInRect(&rc, ptClient)) return kItemTearOff;
  if ((m_dwMenuFlags & kMenuNeedsScrolling) != 0) {
    // An area counts while there is something to scroll to in its direction. At offset 0 a point
    // in the upper area falls through to the tests below and can hit an item there.
    if (m_nScrollOffset != 0 && ::PtInRect(&m_rcScrollUp, ptClient)) return kItemScrollUp;
    if (m_nScrollOffset > GetMinScrollOffset() && ::PtInRect(&m_rcScrollDown, ptClient)) return kItemScrollDown;
  }
  if (GetExpandRect(rc) && ::PtInRect(&rc, ptClient)) return kItemExpand;
  for (int i = 0; i < ItemGetCount(); ++i) {
    if (!GetItemRect(i, rc, false) || !::PtInRect(&rc, ptClient)) continue;
    bOnItemArea = true;
    const ExtMenuItemData* pItem = ItemGetInfo(i);
    RECT rcInner, rcEdit;
    if (pItem->IsInplaceEdit() && GetItemRect(i, rcInner, true)) {
      // Worked out from the inner rectangle just as ShowInplaceEdit places the window, so the
      // place that reacts is the place where the edit appears, even while the edit is hidden.
      pItem->CalcEditRect(rcEdit, rcInner, IsLayoutRightToLeft());
      bOnEdit = ::PtInRect(&rcEdit, ptClient) != FALSE;
    }
    return i;
  }
  return kItemNone;
}

// Resources and the item tip ---------------------------------------------------------------------------------

void CExtPopupMenuWnd::ReleaseResources() {
  // The region object stays: the window gets it back when it shows again.
  if (GetSafeHwnd() != NULL) ::SetWindowRgn(m_hWnd, NULL, FALSE);
  CExtPopupBaseWnd::DropCachedImages();
  // Otherwise the animation timer would go on ticking for a window whose images have just been
  // dropped.
  if (GetSafeHwnd() != NULL) KillTimer(kTimerAnimation);
}

void CExtPopupMenuWnd::HideItemTip(bool) { m_wndItemTip.Hide(); }

bool CExtPopupMenuWnd::IsItemTipVisible() const {
  const HWND hTip = m_wndItemTip.GetSafeHwnd();
  return hTip != NULL && ::IsWindowVisible(hTip);
}

// Input from the hooks ---------------------------------------------------------------------------------------

namespace {

using extchk::IsLive;

// Covers the client and the non-client releases of three buttons. Any other message counts as not
// being a release, and DecideButton then sees bUp as false.
bool IsButtonUp(UINT nMessage) {
  switch (nMessage) {
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_NCLBUTTONUP: case WM_NCRBUTTONUP: case WM_NCMBUTTONUP:
      return true;
    default:
      return false;
  }
}

bool IsLeftButton(UINT nMessage) {
  return nMessage == WM_LBUTTONDOWN || nMessage == WM_LBUTTONUP || nMessage == WM_NCLBUTTONDOWN ||
         nMessage == WM_NCLBUTTONUP;
}

bool IsRightButton(UINT nMessage) {
  return nMessage == WM_RBUTTONDOWN || nMessage == WM_RBUTTONUP || nMessage == WM_NCRBUTTONDOWN ||
         nMessage == WM_NCRBUTTONUP;
}

// A child window of the menu under the point: an in-place edit of an item.
HWND OwnChildAt(HWND hMenu, POINT ptScreen) {
  // WindowFromPoint passes over hidden and disabled windows, so an edit is found here while it is
  // shown and enabled. Only a direct child counts: a window nested inside an edit gives NULL.
  const HWND hUnder = ::WindowFromPoint(ptScreen);
  if (hUnder == NULL || hUnder == hMenu || (::GetWindowLongA(hUnder, GWL_STYLE) & WS_CHILD) == 0) return NULL;
  return ::GetParent(hUnder) == hMenu ? hUnder : NULL;
}

bool HasFocusedChild(HWND hMenu) {
  const HWND hFocus = ::GetFocus();
  // IsChild accepts a window at any depth, so an edit supplied by the receiver counts even when
  // the focus is on a control inside it.
  return hFocus != NULL && hFocus != hMenu && ::IsChild(hMenu, hFocus);
}

}  // namespace

bool CExtPopupMenuWnd::IsInputLocked() const { return GetTrackingState().GetInputLock() != nullptr; }

bool CExtPopupMenuWnd::IsPointInMenu(CPoint ptClient) const {
  if (GetSafeHwnd() == NULL || !::IsWindowVisible(m_hWnd)) return false;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  if (!::PtInRect(&rc, ptClient)) return false;
  // Another level lying over this one has the point.
  POINT pt = ptClient;
  ::ClientToScreen(m_hWnd, &pt);
  const HWND hUnder = ::WindowFromPoint(pt);
  // The menu's own children count as the menu, so a point over a shown in-place edit is still
  // inside.
  return hUnder == m_hWnd || ::IsChild(m_hWnd, hUnder);
}

int CExtPopupMenuWnd::HitTest(CPoint ptClient) const {
  bool bOnItemArea = false, bOnEdit = false;
  return HitTest(ptClient, bOnItemArea, bOnEdit);
}

// The common gate of OnMouseInput and OnMouseMove. When it fails both answer true without passing
// the message on, so the mouse does nothing while the tracking is closing or the input is locked.
bool CExtPopupMenuWnd::CanTakeMouse() const {
  const MenuTrackingState& state = GetTrackingState();
  return GetSafeHwnd() != NULL && !state.IsClosing() && state.GetTrackedMenu() != nullptr && !IsInputLocked();
}

bool CExtPopupMenuWnd::OnMouseWheel(UINT, const MOUSEHOOKSTRUCT*, bool& bPassOn) {
  bPassOn = false;  // a tracked menu does not scroll by the wheel
  return true;
}

// When the index names no item, the event keeps its default values; callers hand in kItemNone or a
// service row's index without checking.
void CExtPopupMenuWnd::FillItemFacts(int nIndex, menumouse::ButtonEvent& e) const {
  const ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  if (pItem == nullptr) return;
  // The same condition as in SelectItem, so what is reported as selectable here is what gets the
  // selected flag there.
  e.bSelectable = !pItem->IsSeparator() && ItemIsEnabled(nIndex) && ItemIsDisplayed(nIndex);
  e.eItem = ItemKindOf(nIndex);
  const CExtPopupMenuWnd* pChild = ItemGetPopup(nIndex);
  // A sub-menu can have a window that is hidden; it counts as open while that window is visible.
  e.bSubMenuOpen = pChild != nullptr && pChild->GetSafeHwnd() != NULL && ::IsWindowVisible(pChild->GetSafeHwnd());
}

// The order decides items that are several things at once: an edit with a drop-down is an edit,
// and a sub-menu with an action of its own is a sub-menu. OnEnterKey and ClickKindOf refine the
// sub-menu case for their own input.
menukeys::ItemKind CExtPopupMenuWnd::ItemKindOf(int nIndex) const {
  const ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  if (pItem == nullptr || pItem->IsSeparator()) return menukeys::kItemNone;
  if (pItem->IsInplaceEdit()) return menukeys::kItemInplaceEdit;
  if (pItem->IsPopup()) return menukeys::kItemSubMenu;
  if (pItem->m_pfnAction != nullptr) return menukeys::kItemActionCallback;
  return menukeys::kItemCommand;
}

// A click opens a closed sub-menu first, a colour menu's too; on an item
// whose colour menu is open already it chooses the item as a command.
menukeys::ItemKind CExtPopupMenuWnd::ClickKindOf(int nIndex, bool bSubMenuOpen) const {
  const ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  const menukeys::ItemKind eKind = ItemKindOf(nIndex);
  // An edit keeps its kind even when it has a drop-down, so a click on it is decided as a click on
  // an edit.
  if (pItem == nullptr || !pItem->IsPopup() || eKind == menukeys::kItemInplaceEdit) return eKind;
  if (!bSubMenuOpen || !ItemOpensColorMenu(nIndex)) return menukeys::kItemSubMenu;
  return pItem->m_pfnAction != nullptr ? menukeys::kItemActionCallback : menukeys::kItemCommand;
}

void CExtPopupMenuWnd::RunItemAction(int nIndex) {
  ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  if (pItem == nullptr || pItem->m_pfnAction == nullptr) return;
  // The handle is copied because the callback may delete this object, after which m_hWnd can no
  // longer be read.
  const HWND hSelf = m_hWnd;
  pItem->m_pfnAction(this, pItem);
  // The menu stays open and shows what the action changed.
  RECT rc;
  // The rectangle is asked for after the callback, since the action may have changed the layout;
  // if the index has no rectangle any more, nothing is drawn.
  if (!IsLive(hSelf) || !::IsWindowVisible(hSelf) || !GetItemRect(nIndex, rc, false)) return;
  ::InvalidateRect(hSelf, &rc, FALSE);
  ::UpdateWindow(hSelf);
}

void CExtPopupMenuWnd::RunItemCommand(int nIndex) {
  ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  if (pItem == nullptr) return;
  if (pItem->m_pfnCommand != nullptr) {
    const HWND hSelf = m_hWnd;
    // True from the callback means that the command has been dealt with, and the tracking is not
    // ended here. On false the item's command id is still sent the normal way below.
    if (pItem->m_pfnCommand(this, pItem) || !IsLive(hSelf)) return;
    // The callback may have changed the items.
    if ((pItem = ItemGetInfo(nIndex)) == nullptr) return;
  }
  // The id goes with the item's own receiver, which need not be the menu's. Both are read before
  // the call, which may destroy the item.
  EndTrackingWithCommand(pItem->GetCmdID(), pItem->m_hWndCmdReceiver);
}

// The hooks give a button to the deepest open level first; it hands what
// lies outside it on to its parent.
CPoint CExtPopupMenuWnd::ParentPoint(POINT ptScreen) const {
  // ptScreen is a copy, so converting it leaves the caller's point alone. Without a parent window
  // the result stays in screen coordinates.
  const CExtPopupMenuWnd* pParent = GetParentMenu();
  if (pParent != nullptr && pParent->GetSafeHwnd() != NULL) ::ScreenToClient(pParent->GetSafeHwnd(), &ptScreen);
  return CPoint(ptScreen);
}

// Gathers the facts about the click into a ButtonEvent, lets DecideButton choose and carries the
// choice out. True means that the menu took the button; false with bPassOn set lets the message
// through to the window under the pointer, as an edit needs.
bool CExtPopupMenuWnd::OnMouseInput(UINT nMessage, CPoint ptClient, bool& bPassOn) {
  bPassOn = false;
  if (!CanTakeMouse()) return true;
  const HWND hSelf = m_hWnd;
  const CPoint pt = ptClient;
  POINT ptScreen = ptClient;
  ::ClientToScreen(hSelf, &ptScreen);
  menumouse::ButtonEvent e;
  e.bUp = IsButtonUp(nMessage);
  e.bLeft = IsLeftButton(nMessage);
  e.bRight = IsRightButton(nMessage);
  // Tells client from non-client messages by range: WM_LBUTTONDOWN (0x201) lies within it,
  // WM_NCLBUTTONDOWN (0xA1) does not.
  e.bClient = nMessage >= WM_MOUSEFIRST && nMessage <= WM_MOUSELAST;
  const HWND hEdit = OwnChildAt(hSelf, ptScreen);
  e.bOverOwnEdit = hEdit != NULL;
  e.bInMenu = IsPointInMenu(pt);
  const HWND hTip = m_wndItemTip.GetSafeHwnd();
  // The tip is a window of its own, so a point on it fails IsPointInMenu. It is noted separately
  // so that a press on the tip is not treated as one outside the menu.
  e.bOnItemTip = hTip != NULL && ::WindowFromPoint(ptScreen) == hTip;
  e.bTopLevel = GetParentMenu() == nullptr;
  e.bBarTracking = g_bExtMenuBarTracking;
  // The exclude area is kept in screen coordinates, hence the test with ptScreen, and it means
  // something only when a rectangle was given.
  const bool bInExclude = m_bRectGiven && ::PtInRect(&m_rcExcludeArea, ptScreen);
  e.bOnOpeningBarButton = bInExclude;
  e.bJoinedInExclude = bInExclude && (m_nPlacementFlags & kPlacementJoined) != 0;
  e.bTearOffEnabled = m_bTearOff;
  e.bHiddenUnexpanded = (m_dwMenuFlags & kMenuHasHidden) != 0 && (m_dwMenuFlags & kMenuShowAll) == 0;
  e.bHelpMode = QueryArrowCursor();
  bool bOnItemArea = false, bOnEdit = false;
  e.nHit = e.bInMenu ? HitTest(pt, bOnItemArea, bOnEdit) : kItemNone;
  FillItemFacts(e.nHit, e);
  // Replaces the kind that FillItemFacts has just set, because a click treats sub-menus
  // differently from hovering. It must come second, as it needs bSubMenuOpen from that call.
  e.eItem = ClickKindOf(e.nHit, e.bSubMenuOpen);
  e.bClickOnEdit = bOnEdit;
  const ExtMenuItemData* pHit = ItemGetInfo(e.nHit);
  const HWND hItemEdit =
      pHit != nullptr && pHit->m_pInplaceEdit != nullptr ? pHit->m_pInplaceEdit->GetSafeHwnd() : HWND(NULL);
  e.bEditEnabled = IsLive(hItemEdit) && ::IsWindowEnabled(hItemEdit);
  e.bEditVisible = IsLive(hItemEdit) && ::IsWindowVisible(hItemEdit);
  const ExtMenuItemData* pCurrent = ItemGetInfo(m_nSelected);
  e.bCurrentHasEdit = pCurrent != nullptr && pCurrent->IsInplaceEdit();
  // Scrolling starts on release and before the decision, so the kScroll case below has nothing
  // left to do. StartScrolling ignores any hit other than the two scroll areas.
  if (e.bUp && e.bInMenu) StartScrolling(e.nHit);
  if (!IsLive(hSelf)) return true;
  const menumouse::ButtonDecision d = menumouse::DecideButton(e);
  switch (d.eAction) {
    case menumouse::ButtonAction::kNothing:
      // A press outside every level is the hook's: it closes the menu and
      // lets the press through.
      return e.bInMenu || e.bUp || e.bOnItemTip;
    case menumouse::ButtonAction::kEditLetThrough: {
      // CreateInplaceEdit gives its edit the item's command id as control id, which leads back
      // from the window to the item. A window whose id matches no item leaves the selection as it
      // is, but still gets the message.
      const int nIndex = ItemFindPosForCmdID(static_cast<UINT>(::GetDlgCtrlID(hEdit)));
      if (nIndex >= 0 && nIndex != m_nSelected) SelectItem(nIndex, false, true, false);
      bPassOn = true;
      return false;
    }
    case menumouse::ButtonAction::kToParent: {
      CExtPopupMenuWnd* pParent = GetParentMenu();
      bool bParentPassOn = false;
      // The call goes up the chain level by level until one takes the click. If the parent took it
      // and wants nothing passed on, this level closes as well, unless that call has closed it
      // already.
      const bool bTook = pParent != nullptr && pParent->OnMouseInput(nMessage, ParentPoint(ptScreen), bParentPassOn);
      // The parent may have closed this level (or every level) already.
      if (bTook && !bParentPassOn && IsLive(hSelf)) DestroyPopup(false);
      // bPassOn belongs to the caller and bTook is a local, so both can be used even when this
      // level no longer exists.
      bPassOn = bParentPassOn;
      return bTook;
    }
    case menumouse::ButtonAction::kDestroy:
      DestroyPopup(false);
      return true;
    case menumouse::ButtonAction::kTearOff:
      DoTearOff(CPoint(ptScreen));  // may end the tracking and this object
      return true;
    case menumouse::ButtonAction::kScroll:
      return true;
    case menumouse::ButtonAction::kRunAction:
      RunItemAction(e.nHit);
      return true;
    case menumouse::ButtonAction::kExpand:
      ExpandHiddenItems();
      return true;
    case menumouse::ButtonAction::kDeselect:
      DeselectCurrentItem(true, true);
      if (IsLive(hSelf)) SetFocusToThis();
      return true;
    case menumouse::ButtonAction::kShowEdit:
      // The edit is shown last because ShowInplaceEdit gives it the focus; taking the focus for
      // the menu or changing the selection afterwards would undo that. Selecting first also hides
      // the edit of the item that was current.
      SetFocusToThis();
      if (e.nHit != m_nSelected) SelectItem(e.nHit, false, true, false);
      if (IsLive(hSelf) && d.bShowEdit) ShowInplaceEdit(e.nHit);
      return true;
    case menumouse::ButtonAction::kOpenSubMenu:
      // Dropping the current item destroys its sub-menu and clears m_nSelected, so the SelectItem
      // call below runs in full, even for the same item, and opens the sub-menu anew.
      if (d.bDropCurrent) DeselectCurrentItem(true, true);
      if (IsLive(hSelf)) SelectItem(e.nHit, true, true, false);
      return true;
    case menumouse::ButtonAction::kCommand:
      RunItemCommand(e.nHit);
      return true;
  }
  return true;
}

// Movement comes to the deepest open level first, like the buttons; true
// when a level acted on it.
bool CExtPopupMenuWnd::OnMouseMove(UINT nMessage, CPoint ptClient, bool& bPassOn) {
  bPassOn = false;
  if (!CanTakeMouse() || !::IsWindowVisible(m_hWnd)) return true;
  const HWND hSelf = m_hWnd;
  const CPoint pt = ptClient;
  POINT ptScreen = ptClient;
  ::ClientToScreen(hSelf, &ptScreen);
  menumouse::MoveEvent e;
  const HWND hEdit = OwnChildAt(hSelf, ptScreen);
  e.bOverOwnEdit = hEdit != NULL;
  e.bEditHasFocus = HasFocusedChild(hSelf);
  e.bInMenu = IsPointInMenu(pt);
  e.bTopLevel = GetParentMenu() == nullptr;
  e.bFocusMenu = GetFocusMenu() == this;
  e.nCurrent = m_nSelected;
  e.nHover = m_nHoverItem;
  const CExtPopupMenuWnd* pCurrentChild = ItemGetPopup(m_nSelected);
  e.bCurrentChildHasCurrent = pCurrentChild != nullptr && pCurrentChild->GetSafeHwnd() != NULL &&
                              pCurrentChild->GetCurrentItem() >= 0;
  bool bOnItemArea = false, bOnEdit = false;
  e.nHit = e.bInMenu ? HitTest(pt, bOnItemArea, bOnEdit) : kItemNone;
  // A ButtonEvent is borrowed here just to share FillItemFacts. The kind stays the plain one of
  // ItemKindOf, as the click rules do not apply to movement.
  menumouse::ButtonEvent facts;
  FillItemFacts(e.nHit, facts);
  e.bSelectable = facts.bSelectable;
  e.eItem = facts.eItem;
  e.bSubMenuOpen = facts.bSubMenuOpen;
  e.bTearOffEnabled = m_bTearOff;
  e.bTipsOn = g_bMenuShowTips;
  e.bReceiverCoversTip = m_bNoItemTip;
  e.bExpandHoverArmed = m_expandHover.IsArmed();
  e.bHoverTakesFocus = g_bMenuHoverTakesFocus;
  // Decided in up to two rounds. If the first answer is to offer the movement to the parent, the
  // parent is asked and the same event, completed with its answer, is decided again.
  menumouse::MoveDecision d = menumouse::DecideMove(e);
  if (d.eAction == menumouse::MoveAction::kOfferToParent) {
    bool bParentPassOn = false;
    // Relies on DecideMove offering to the parent just when bTopLevel is false, since
    // GetParentMenu() is used here without a test.
    e.bParentTook = GetParentMenu()->OnMouseMove(nMessage, ParentPoint(ptScreen), bParentPassOn);
    if (!IsLive(hSelf)) return true;
    e.bParentLetThrough = bParentPassOn;
    // Not taken: this level acts as the top one would.
    if (!e.bParentTook) e.bTopLevel = true;
    d = menumouse::DecideMove(e);
  }
  switch (d.eAction) {
    case menumouse::MoveAction::kNothing:
      // On the current item: nothing to take; the rest outside is the hook's.
      return false;
    // Unlike the button case, movement over an edit answers true together with bPassOn: a level
    // acted on it, and the edit still gets the message.
    case menumouse::MoveAction::kEditLetThrough: {
      const int nIndex = ItemFindPosForCmdID(static_cast<UINT>(::GetDlgCtrlID(hEdit)));
      if (nIndex >= 0 && nIndex != m_nSelected) SelectItem(nIndex, false, true, false);
      bPassOn = true;
      return true;
    }
    // Reached if the second round still offers the movement upwards; it is then reported as not
    // taken.
    case menumouse::MoveAction::kOfferToParent:
      return false;
    case menumouse::MoveAction::kLeaveToParent:
      // Written before DestroyPopup, since nothing of this object may be touched after it.
      m_nHoverItem = kItemNone;
      if (d.bDestroy && ::IsWindowVisible(hSelf)) DestroyPopup(false);
      return true;
    case menumouse::MoveAction::kLeave:
      if (d.bDeselect) DeselectCurrentItem(true, true);
      if (IsLive(hSelf)) m_nHoverItem = kItemNone;
      return false;
    case menumouse::MoveAction::kExpandRow:
      DeselectCurrentItem(true, true);
      if (!IsLive(hSelf)) return true;
      WatchPointerLeave();
      if (d.bFocus) SetFocusToThis();
      // The decision was told through bExpandHoverArmed whether the wait is already running, so it
      // can avoid starting it over while the pointer moves along the row.
      if (d.bArmExpand) {
        m_expandHover.Arm();
        SetTimer(menuscroll::kTimerExpandHover, menuscroll::kExpandHoverPeriodMs, NULL);
      }
      return true;
    case menumouse::MoveAction::kTearOffBar:
      // The second argument leaves the item tip as it is, instead of hiding it on every movement
      // over the bar.
      DeselectCurrentItem(true, false);
      if (!IsLive(hSelf)) return true;
      SetFocusToThis();
      ShowTearOffTip();
      return true;
    case menumouse::MoveAction::kScroll:
      StartScrolling(e.nHit);
      return true;
    case menumouse::MoveAction::kDeselect:
      DeselectCurrentItem(true, true);
      if (IsLive(hSelf)) SetFocusToThis();
      return true;
    case menumouse::MoveAction::kSelect:
      // Hovering selects without opening: bOpen is false below, and the sub-popup opens later from
      // OnPendingItemTimer. The old wait is dropped first so that it cannot open the previous
      // item's sub-popup meanwhile.
      SetPendingItem(kItemNone);
      SetFocusToThis();
      SelectItem(e.nHit, false, true, true);
      if (!IsLive(hSelf)) return true;
      m_nHoverItem = e.nHit;
      if (d.bHideTip) HideItemTip();
      // SetPendingItem notifies the receiver, which may end the menu; that is why the window is
      // tested again before the tip is shown.
      if (d.bArmPending) SetPendingItem(e.nHit);
      if (d.bShowTip && IsLive(hSelf)) ShowItemTip(e.nHit);
      return true;
  }
  return true;
}

// Selection ----------------------------------------------------------------------------------------------------

void CExtPopupMenuWnd::SendItemCovering(int nIndex, int nKind) {
  // Nothing is sent in help mode or without a living receiver.
  if (QueryArrowCursor() || !IsLive(m_hWndCmdReceiver)) return;
  // The notice lives on this stack frame and is sent synchronously, so its address is good just
  // for the duration of the call.
  ItemCoveringNotification notice{this, nullptr, nIndex, nKind, 0};
  ::SendMessageA(m_hWndCmdReceiver, g_nMsgItemCoveringNotification, reinterpret_cast<WPARAM>(&notice), 0);
  m_bNoItemTip = (notice.nFlags & ItemCoveringNotification::kNoTip) != 0;
}

void CExtPopupMenuWnd::ShowPrompt(UINT nPromptId) {
  // Without a living receiver the prompt goes to what GetParent returns, which for a top-level
  // popup window is its owner.
  const HWND hTarget = IsLive(m_hWndCmdReceiver) ? m_hWndCmdReceiver : ::GetParent(m_hWnd);
  ExtMenuShowPrompt(hTarget, nPromptId);
}

void CExtPopupMenuWnd::ShowItemTip(int nIndex) {
  const ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  RECT rc;
  if (pItem == nullptr || !GetItemRect(nIndex, rc, true)) return;
  CString strTip;
  pItem->GetTip(strTip);
  if (strTip.IsEmpty()) return;
  ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<POINT*>(&rc), 2);
  m_wndItemTip.SetTipStyle(GetItemTipStyle());
  m_wndItemTip.SetText(strTip);
  m_wndItemTip.Show(m_hWnd, rc);
}

void CExtPopupMenuWnd::ScrollItemIntoView(int nIndex) {
  menuscroll::IntoViewInput in;
  if (!GetItemRect(nIndex, in.rcItem, true)) return;
  const RECT m = Services().GetMenuBorderMargins();
  RECT rcExpand;
  in.nOffset = m_nScrollOffset;
  in.nMinOffset = GetMinScrollOffset();
  in.rcContent = GetContentRect();
  in.nScrollUpHeight = m_rcScrollUp.bottom - m_rcScrollUp.top;
  in.nScrollDownHeight = m_rcScrollDown.bottom - m_rcScrollDown.top;
  in.nExpandHeight = GetExpandRect(rcExpand) ? rcExpand.bottom - rcExpand.top : 0;
  in.nMarginTop = m.top;
  in.nMarginBottom = m.bottom;
  const menuscroll::IntoView out = menuscroll::ScrollIntoView(in);
  if (!out.bChanged) return;
  m_nScrollOffset = out.nOffset;
  // Item rectangles depend on the scroll offset, so they are dropped whenever it changes;
  // OnScrollTimer does the same.
  EmptyItemRects();
}

// Makes an item current, tells the receiver, sets the prompt and, with bOpen, opens the sub-popup.
// It also works before the menu has a window: hSelf is then NULL and the liveness tests are
// skipped.
void CExtPopupMenuWnd::SelectItem(int nIndex, bool bOpen, bool bRepaint, bool bSelectFirstInSub) {
  const HWND hSelf = m_hWnd;
  // For the item that is already current the deselection and the notice are skipped, but the rest
  // still runs. That is how the pending timer or a key opens the sub-popup of an item selected
  // earlier.
  if (nIndex != m_nSelected) {
    DeselectCurrentItem(false, true);
    if (hSelf != NULL && !IsLive(hSelf)) return;
    m_nSelected = nIndex;
    // A negative index means no item: the old one has been dropped and there is nothing more to
    // do.
    if (nIndex < 0) return;
    SendItemCovering(nIndex, ItemCoveringNotification::kCurrent);
    if (hSelf != NULL && !IsLive(hSelf)) return;
  }
  ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  if (pItem == nullptr) return;
  // A separator, a disabled or an undisplayed item can become current, but it gets no selected
  // flag, is not scrolled into view and opens nothing.
  const bool bSelectable = !pItem->IsSeparator() && ItemIsEnabled(nIndex) && ItemIsDisplayed(nIndex);
  if (bSelectable) {
    pItem->m_nDisplayFlags |= ExtMenuItemData::kDisplaySelected;
    if ((m_dwMenuFlags & kMenuNeedsScrolling) != 0) ScrollItemIntoView(nIndex);
  }
  ShowPrompt(menumouse::PromptIdForCommand(pItem->GetCmdID(), pItem->IsCommand()));
  if (hSelf != NULL && !IsLive(hSelf)) return;
  if (bRepaint && hSelf != NULL && ::IsWindowVisible(hSelf)) ::InvalidateRect(hSelf, NULL, FALSE);
  const CExtPopupMenuWnd* pChild = ItemGetPopup(nIndex);
  if (bOpen && bSelectable && pItem->IsPopup() && pChild != nullptr && pChild->CanShowPopup()) {
    OpenSubPopup(nIndex, bSelectFirstInSub);
    if (hSelf != NULL && !IsLive(hSelf)) return;
  }
  // Read again, because opening the sub-popup ran other code that may have changed the items.
  pItem = ItemGetInfo(nIndex);
  if (pItem != nullptr && pItem->IsInplaceEdit() && hSelf != NULL) ::InvalidateRect(hSelf, NULL, FALSE);
}

void CExtPopupMenuWnd::OpenSubPopup(int nIndex, bool bSelectFirst) {
  const HWND hSelf = m_hWnd;
  CExtPopupMenuWnd* pChild = ItemGetPopup(nIndex);
  RECT rcItem;
  if (pChild == nullptr || hSelf == NULL || !GetItemRect(nIndex, rcItem, false)) return;
  if (!QueryModeFlag()) ReleaseFocus();
  ::MapWindowPoints(hSelf, NULL, reinterpret_cast<POINT*>(&rcItem), 2);
  // Three cases: a sub-popup without a window is shown from scratch, a hidden one is shown again
  // where it was, and a visible one is left alone. All of them go on to the selection of the first
  // item below.
  const HWND hChild = pChild->GetSafeHwnd();
  if (hChild == NULL) {
    // A tool button asks for its sub-menu joined to it where the look
    // joins menus to their openers, as a bar button's drop-down is.
    const UINT nFlags = (m_dwTrackFlags & (kNoShadow | kReturnCommand | kNoCmdUI)) |
                        (ItemIsToolButton(nIndex) ? UINT(kJoinByLook) : 0u);
    // Placed beside the item on the side the placement chooses; the item
    // index is the cookie of the parent-item painter.
    // A show that failed may have lost the sub-menu (the receiver ended
    // the tracking): nothing of it is read then.
    if (!pChild->ShowPopupMenu(nFlags, rcItem.right, rcItem.top, &rcItem,
                               reinterpret_cast<void*>(static_cast<INT_PTR>(nIndex)),
                               &CExtPopupMenuWnd::PaintParentItemCallback, false))
      return;
  } else if (!::IsWindowVisible(hChild)) {
    ::SetWindowPos(hChild, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(hChild, NULL, FALSE);
  }
  // The order of the tests matters: pChild is read last, once this level is known to be alive.
  if (!IsLive(hSelf) || !bSelectFirst || !IsLive(pChild->GetSafeHwnd())) return;
  const int nFirst = pChild->FindNavigationTarget(menunav::kCodeCurrentOrFirst);
  if (nFirst >= 0) pChild->SelectItem(nFirst, false, true, false);
}

// Undoes SelectItem in a fixed order: the edit is hidden, the flag cleared, the receiver told, and
// then the sub-popup destroyed. While the receiver handles the notice, m_nSelected still names the
// old item.
void CExtPopupMenuWnd::DeselectCurrentItem(bool bRepaint, bool bHideTip) {
  const HWND hSelf = m_hWnd;
  if (!QueryModeFlag() && bHideTip) HideItemTip();
  if (m_nSelected != kItemNone) {
    const int nOld = m_nSelected;
    if (ExtMenuItemData* pItem = ItemGetInfo(nOld)) {
      if (pItem->IsInplaceEdit()) HideInplaceEdit(nOld);
      pItem->m_nDisplayFlags &= ~ExtMenuItemData::kDisplaySelected;
    }
    SendItemCovering(nOld, ItemCoveringNotification::kLeave);
    if (hSelf != NULL && !IsLive(hSelf)) return;
    // Cleared before the sub-popup goes, so this level has no current item while that runs; nOld
    // still finds the child.
    m_nSelected = kItemNone;
    CExtPopupMenuWnd* pChild = ItemGetPopup(nOld);
    if (pChild != nullptr && pChild->GetSafeHwnd() != NULL) pChild->DestroyPopup(false);
    if (hSelf != NULL && !IsLive(hSelf)) return;
  }
  // Sent even when no item was current. When SelectItem is the caller, the new item's prompt
  // follows and replaces it.
  ShowPrompt(menumouse::kIdlePromptId);
  if (bRepaint && hSelf != NULL && IsLive(hSelf) && ::IsWindowVisible(hSelf)) ::InvalidateRect(hSelf, NULL, FALSE);
}

// Starts the wait after which a hovered item opens. With item 3 waiting, a call for item 5 stops
// the timer, stores 5, tells the receiver and starts the timer again; a negative index just
// cancels the wait.
void CExtPopupMenuWnd::SetPendingItem(int nIndex) {
  if (m_nPendingItem >= 0 && m_nPendingItem != nIndex && GetSafeHwnd() != NULL)
    KillTimer(menuscroll::kTimerPendingItem);
  if (nIndex < 0) {
    m_nPendingItem = kItemNone;
    return;
  }
  const HWND hSelf = m_hWnd;
  m_nPendingItem = nIndex;
  SendItemCovering(nIndex, ItemCoveringNotification::kHoverOpen);
  // Setting a timer whose id is already running restarts it, so a repeated call for the same item
  // begins the wait afresh.
  if (IsLive(hSelf)) SetTimer(menuscroll::kTimerPendingItem, menuscroll::kPendingItemMs, NULL);
}

// Destroying a level -----------------------------------------------------------------------------------------

void CExtPopupMenuWnd::DestroyPopup(bool bFromDestructor) {
  // Read once, so the clean-up here and the choice below between hiding and destroying the window
  // follow the same value.
  const bool bNoTrack = QueryModeFlag();
  ShowPrompt(menumouse::kIdlePromptId);
  if (!bNoTrack) {
    HideItemTip();
    ReleaseResources();
    ReleaseFocus();
  }
  // Every item is visited, not just the selected one, and sub-popups destroy their own children
  // first, so the levels go from the deepest up.
  for (int i = 0; i < ItemGetCount(); ++i) {
    if (ExtMenuItemData* pItem = ItemGetInfo(i)) pItem->m_nDisplayFlags &= ~ExtMenuItemData::kDisplaySelected;
    CExtPopupMenuWnd* pChild = ItemGetPopup(i);
    if (pChild != nullptr && pChild->GetSafeHwnd() != NULL) pChild->DestroyPopup(bFromDestructor);
  }
  m_nSelected = kItemNone;
  m_nHoverItem = kItemNone;
  const HWND hSelf = GetSafeHwnd();
  // From the destructor just the state is cleared; the window is left alone.
  if (bFromDestructor || !IsLive(hSelf)) return;
  ::ShowWindow(hSelf, SW_HIDE);
  // In this mode the window is hidden but kept.
  if (bNoTrack) return;
  SetPendingItem(kItemNone);
  // The tracked top level goes with its window (the tracking state deletes
  // it): nothing of this object is read after DestroyWindow.
  DestroyWindow();
}

// Scrolling ----------------------------------------------------------------------------------------------------

bool CExtPopupMenuWnd::StartScrolling(int nIndex) {
  // Callers pass any hit here. False means that no scrolling began, either because the index is
  // not a scroll area or because the menu was lost on the way.
  if (nIndex != kItemScrollUp && nIndex != kItemScrollDown) return false;
  const HWND hSelf = m_hWnd;
  SetPendingItem(kItemNone);
  DeselectCurrentItem(false, true);
  if (!IsLive(hSelf)) return false;
  // The area itself becomes the current item. This must follow DeselectCurrentItem, which resets
  // m_nSelected.
  m_nSelected = nIndex;
  ::InvalidateRect(hSelf, NULL, FALSE);
  m_nScrollStep = menuscroll::kScrollStepPixels;
  m_nScrollAccelTime = 0;
  SetTimer(menuscroll::kTimerScroll, menuscroll::kScrollPeriodMs, NULL);
  if (!QueryModeFlag()) SetFocusToThis();
  return true;
}

void CExtPopupMenuWnd::OnScrollTimer() {
  const HWND hSelf = m_hWnd;
  SetPendingItem(kItemNone);
  // Just an ordinary item is dropped; a scroll area set by StartScrolling has a negative index and
  // stays current.
  if (m_nSelected >= 0) DeselectCurrentItem(false, true);
  if (!IsLive(hSelf)) return;
  // A timer message carries no pointer position for this window, so it is asked for on each tick;
  // scrolling depends on where the pointer is now, not on where it started.
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(hSelf, &pt);
  const bool bUp = ::PtInRect(&m_rcScrollUp, pt) != FALSE, bDown = ::PtInRect(&m_rcScrollDown, pt) != FALSE;
  const menuscroll::ScrollStep step =
      menuscroll::StepScroll(m_nScrollOffset, GetMinScrollOffset(), bUp, bDown, m_nScrollStep);
  // The sign gives the direction: going from -40 to -52 makes it -12, scrolling down, and
  // PaintScrollAreas passes the test for a negative value to the lower button. A positive value
  // belongs to the upper one.
  m_nScrollDelta = step.nOffset - m_nScrollOffset;
  m_nScrollOffset = step.nOffset;
  if (step.bStop) {
    KillTimer(menuscroll::kTimerScroll);
    m_nScrollStep = menuscroll::kScrollStepPixels;
    m_nScrollAccelTime = 0;
    m_nScrollDelta = 0;
    // The service rows' indices lie below kItemNone, so this drops a scroll area as the current
    // item but keeps an ordinary one.
    if (m_nSelected < kItemNone) m_nSelected = kItemNone;  // the area may be gone with its end
  } else {
    m_nScrollAccelTime += static_cast<int>(menuscroll::kScrollPeriodMs);
  }
  EmptyItemRects();
  ::InvalidateRect(hSelf, NULL, FALSE);
}

// Timers and messages ------------------------------------------------------------------------------------------

void CExtPopupMenuWnd::OnPendingItemTimer() {
  // Windows timers repeat, so this one is stopped at its first tick to fire once.
  KillTimer(menuscroll::kTimerPendingItem);
  const int nPending = m_nPendingItem;
  m_nPendingItem = kItemNone;
  const MenuTrackingState& state = GetTrackingState();
  RECT rc;
  // GetItemRect also fails when no item is pending or the item has gone since, so a late tick does
  // nothing.
  if (state.GetInputLock() != nullptr || state.IsClosing() || !GetItemRect(nPending, rc, false)) return;
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  // Opens if the pointer is still on the item. The item is normally current already, so SelectItem
  // goes straight on to the opening.
  if (::PtInRect(&rc, pt)) SelectItem(nPending, true, true, false);
}

void CExtPopupMenuWnd::OnExpandHoverTimer() {
  if (!m_expandHover.Tick()) return;
  KillTimer(menuscroll::kTimerExpandHover);
  RECT rc;
  // Checked again because the menu may have been expanded during the wait, for example by a key or
  // a click.
  const bool bHidden = (m_dwMenuFlags & kMenuHasHidden) != 0 && (m_dwMenuFlags & kMenuShowAll) == 0;
  if (!bHidden || IsInputLocked() || !GetExpandRect(rc)) return;
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  if (::PtInRect(&rc, pt)) ExpandHiddenItems();
}

// The expand row is drawn hot while the pointer is on it. The hooks see
// the pointer only over this program's windows: Windows itself says when
// it has left the menu, wherever it went, and the row is drawn again.
void CExtPopupMenuWnd::WatchPointerLeave() {
  // Windows drops such a request once it has sent WM_MOUSELEAVE, so OnMouseMove makes it anew
  // while the pointer moves on the expand row.
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
}

void CExtPopupMenuWnd::OnPointerLeft() {
  RECT rc;
  if (::IsWindowVisible(m_hWnd) && GetExpandRect(rc)) ::InvalidateRect(m_hWnd, &rc, FALSE);
}

// True means that the message is finished with lResult as its answer; false leaves it to the
// caller, as happens with timers of other ids.
bool CExtPopupMenuWnd::OnMouseSideMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  lResult = 0;
  switch (message) {
    case WM_MOUSELEAVE: OnPointerLeft(); return true;
    case WM_TIMER:
      switch (wParam) {
        case menuscroll::kTimerPendingItem: OnPendingItemTimer(); return true;
        case menuscroll::kTimerScroll: OnScrollTimer(); return true;
        case menuscroll::kTimerExpandHover: OnExpandHoverTimer(); return true;
        default: return false;
      }
    // wParam is not looked at, so the level closes whether the application gains or loses
    // activation.
    case WM_ACTIVATEAPP:
      DestroyPopup(false);
      return true;
    case WM_CANCELMODE:
      // Swallowed while a tear-off is under way. Otherwise it ends the tracking, which is also how
      // the kEditCancelMode key, posted by OnKeyboardInput, takes effect.
      if (g_pExtMenuTearOffListener != nullptr || QueryModeFlag()) return true;
      CancelMenuTracking();
      return true;
    case WM_SETCURSOR:
      return OnMenuSetCursor(lResult);
    default:
      return false;
  }
  (void)lParam;
}

bool CExtPopupMenuWnd::OnMenuSetCursor(LRESULT& lResult) {
  if (QueryArrowCursor()) return false;  // the base sets the help-mode cursor
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  bool bOnItemArea = false, bOnEdit = false;
  const int nHit = HitTest(CPoint(pt), bOnItemArea, bOnEdit);
  LPCSTR pszCursor = nullptr;
  if (nHit == kItemTearOff) pszCursor = IDC_SIZEALL;
  else if (nHit >= 0 && bOnEdit && ItemIsEnabled(nHit)) pszCursor = IDC_IBEAM;
  if (pszCursor == nullptr) return false;
  ::SetCursor(::LoadCursor(NULL, pszCursor));
  // TRUE tells Windows that the cursor has been set, which stops further handling that would put
  // another one in its place.
  lResult = TRUE;
  return true;
}

// Expanding the hidden items ---------------------------------------------------------------------------------

void CExtPopupMenuWnd::ExpandHiddenItems() {
  const HWND hSelf = m_hWnd;
  SetPendingItem(kItemNone);
  HideItemTip();
  if (!IsLive(hSelf) || IsInputLocked() || IsItemTipVisible()) return;
  // Must be set before SyncLayout, so that the layout and the window rectangle worked out below
  // take in the items hidden so far.
  m_dwMenuFlags |= kMenuShowAll;
  SyncLayout();
  RECT rcOld;
  ::GetWindowRect(hSelf, &rcOld);
  const RECT rcNew = CalcWindowRect();
  // Compares sizes alone, not positions. A menu that stays 200 by 120 is just repainted, while one
  // growing to 200 by 180 is hidden, resized and animated.
  if (rcNew.right - rcNew.left == rcOld.right - rcOld.left && rcNew.bottom - rcNew.top == rcOld.bottom - rcOld.top) {
    ::InvalidateRect(hSelf, NULL, FALSE);
    ::UpdateWindow(hSelf);
  } else {
    ::SetWindowRgn(hSelf, NULL, FALSE);
    HidePopup();
    // Lets the windows uncovered by hiding the menu paint themselves before the animation takes
    // the screen. Handling messages here can also destroy the menu, hence the test after it.
    PassPaintMessages();
    if (!IsLive(hSelf)) return;
    // The cached images were made for the old size, so they go before the window is resized.
    ReleaseResources();
    ::SetWindowPos(hSelf, NULL, rcNew.left, rcNew.top, rcNew.right - rcNew.left, rcNew.bottom - rcNew.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyWindowRegion(hSelf);
    // The animation takes the screen beneath while the window is hidden
    // at its new place.
    SetAnimationKind(g_bMenuExpandAnimation ? popupanim::kExpand : popupanim::kInstant);
    SetSoundAtAnimationEnd(CExtSoundPlayer::kSoundMenuPopup);
    StartAnimation();
    if (!IsLive(hSelf)) return;
    ShowPopupNoActivate();
  }
  if (IsLive(m_hWndCmdReceiver))
    ExtSendPointerMessage(m_hWndCmdReceiver, kExtMsgNotifyMenuExpanded, 0, reinterpret_cast<LPARAM>(this));
}

// The expand effect: the rows just shown grow between the ones that were
// there, from the finished look.
bool CExtPopupMenuWnd::PaintExpandEffect(CDC& dc) {
  // False tells the caller that nothing was painted by the effect: another animation is running,
  // or the finished look could not be prepared.
  if (GetAnimationKind() != popupanim::kExpand || !EnsureCachedImages(dc)) return false;
  CExtSelectedBitmapDC dcLook(dc.GetSafeHdc(), static_cast<HBITMAP>(m_bmpLook.GetSafeHandle()));
  if (!dcLook.IsValid()) return false;
  const HDC hDC = dc.GetSafeHdc();
  const RECT rcContent = GetContentRect();
  const bool bJoined = (m_nPlacementFlags & kPlacementJoined) != 0;
  if (bJoined) {
    RECT rcExclude = m_rcExcludeArea;
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&rcExclude), 2);
    ::BitBlt(hDC, rcExclude.left, rcExclude.top, rcExclude.right - rcExclude.left, rcExclude.bottom - rcExclude.top,
             dcLook.Get(), rcExclude.left, rcExclude.top, SRCCOPY);
  }
  std::vector<ExtVisibleItem> list;
  BuildVisibleItemList(list);
  const int nStep = GetAnimationStep();
  // Without visible items there are no bands to compute, so the whole content is stretched into a
  // growing rectangle.
  if (list.empty()) {
    const RECT rcDest = menuscroll::ExpandGrowRect(rcContent, nStep);
    // The previous mode is kept and put back after the copy, because the device context belongs to
    // the caller.
    const int nOldMode = ::SetStretchBltMode(hDC, AnimationStretchMode());
    ::StretchBlt(hDC, rcDest.left, rcDest.top, rcDest.right - rcDest.left, rcDest.bottom - rcDest.top, dcLook.Get(),
                 rcContent.left, rcContent.top, rcContent.right - rcContent.left, rcContent.bottom - rcContent.top,
                 SRCCOPY);
    ::SetStretchBltMode(hDC, nOldMode);
    return true;
  }
  std::vector<menuscroll::ExpandBandEntry> entries;
  entries.reserve(list.size());
  for (const ExtVisibleItem& entry : list) {
    menuscroll::ExpandBandEntry band;
    band.rcItem = entry.rcBackground;
    // Marks the rows that were hidden before expanding; these grow while the others keep their
    // height.
    band.bJustShown = (entry.nKind & ExtVisibleItem::kRarelyUsed) != 0;
    entries.push_back(band);
  }
  const bool bGrowUp = bJoined && GetPlacementSide() == 2;
  const int nOldMode = g_bMenuExpandStretch ? ::SetStretchBltMode(hDC, AnimationStretchMode()) : 0;
  for (const menuscroll::ExpandEffectRects& pair : menuscroll::ComputeExpandBands(entries, rcContent, nStep, bGrowUp)) {
    const RECT& d = pair.rcDest;
    const RECT& src = pair.rcSource;
    if (IsEmptyRc(d)) continue;
    // Into a band 6 pixels high from a source 20 high, stretching squeezes all 20 rows, while the
    // plain copy takes the first 6 unscaled.
    if (g_bMenuExpandStretch)
      ::StretchBlt(hDC, d.left, d.top, d.right - d.left, d.bottom - d.top, dcLook.Get(), src.left, src.top,
                   src.right - src.left, src.bottom - src.top, SRCCOPY);
    else
      ::BitBlt(hDC, d.left, d.top, d.right - d.left, d.bottom - d.top, dcLook.Get(), src.left, src.top, SRCCOPY);
  }
  if (g_bMenuExpandStretch) ::SetStretchBltMode(hDC, nOldMode);
  return true;
}

// The scroll buttons of a menu cut to the screen: clipped out before the
// items are painted, drawn after them. The items of such a menu move under
// the buttons and past the frame, so they are clipped to the band between
// the border margins and the shown buttons: nothing of them shows over the
// frame or in the pixel rows between a button and the frame.
void CExtPopupMenuWnd::PaintScrollAreas(CDC& dc, bool bExcludeOnly) {
  if ((m_dwMenuFlags & kMenuNeedsScrolling) == 0) return;
  // With a minimum of -80, offset 0 shows just the lower button, -40 shows both and -80 just the
  // upper one.
  const bool bShowUp = m_nScrollOffset != 0, bShowDown = m_nScrollOffset > GetMinScrollOffset();
  const HDC hDC = dc.GetSafeHdc();
  // The caller needs two calls: with true before the items are painted and with false after them.
  // The clipping set here stays in the device context, so the caller must lift it before the
  // second call or the buttons would be cut away.
  if (bExcludeOnly) {
    const RECT m = Services().GetMenuBorderMargins();
    const RECT rc = GetContentRect();
    RECT rcBand{rc.left + m.left, rc.top + m.top, rc.right - m.right, rc.bottom - m.bottom};
    // The band begins under the button when it is shown: with a margin edge at 2 and the button's
    // bottom at 19, it starts at 19.
    if (bShowUp) rcBand.top = std::max(rcBand.top, m_rcScrollUp.bottom);
    if (bShowDown) rcBand.bottom = std::min(rcBand.bottom, m_rcScrollDown.top);
    ::IntersectClipRect(hDC, rcBand.left, rcBand.top, rcBand.right, rcBand.bottom);
    if (bShowUp) ::ExcludeClipRect(hDC, m_rcScrollUp.left, m_rcScrollUp.top, m_rcScrollUp.right, m_rcScrollUp.bottom);
    if (bShowDown)
      ::ExcludeClipRect(hDC, m_rcScrollDown.left, m_rcScrollDown.top, m_rcScrollDown.right, m_rcScrollDown.bottom);
    return;
  }
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM == nullptr) return;
  // Without a window the point stays outside both buttons, so neither is drawn as having the
  // pointer on it.
  POINT pt{-1, -1};
  if (GetSafeHwnd() != NULL) {
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
  }
  // While a tear-off is under way the buttons are drawn as if the pointer were elsewhere.
  const bool bTearing = g_pExtMenuTearOffListener != nullptr;
  if (bShowUp)
    pPM->PaintPushButtonSimple(dc, !bTearing && ::PtInRect(&m_rcScrollUp, pt), m_nScrollDelta > 0, true, m_rcScrollUp,
                               this, 0);
  if (bShowDown)
    pPM->PaintPushButtonSimple(dc, !bTearing && ::PtInRect(&m_rcScrollDown, pt), m_nScrollDelta < 0, false,
                               m_rcScrollDown, this, 0);
}
