/*
 * Implements one toolbar or menu bar button: its state, an optional embedded control, an optional
 * menu, and its measuring, painting, mouse handling and commands. Text, icon and tip are not
 * stored here but looked up in the command manager by the bar window's profile and the button's
 * id. The mouse arrives through OnHover and OnClick; both can lead to OnTrackPopup, while a plain
 * click ends in OnDeliverCommand. All buttons share the flag g_bMenuTracking, which makes open
 * menus follow the mouse. Menus and commands run foreign code that may destroy the bar or the
 * button, so window and index are checked again afterwards.
 */
#include "ExtBarButton.h"

#include "ExtBarButtonCmdUI.h"

#include <algorithm>
#include <cstring>

#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPmGlyphTable.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtToolControlBar.h"
#include "MenuTrackingState.h"

IMPLEMENT_DYNCREATE(CExtBarButton, CObject)

bool& ExtToolbarGlobals::g_bMenuTracking = g_bExtMenuBarTracking;
// TrackPopupFlags reads this to open the menu with its hidden items expanded; OnClick clears it
// before it opens a menu by mouse.
bool ExtToolbarGlobals::g_bOpenedFromKeyboard = false;
bool ExtToolbarGlobals::g_bLargeIcons = false;
bool ExtToolbarGlobals::g_bShowTipsOnButtons = true;
bool ExtToolbarGlobals::g_bShowShortcutsInTips = false;
bool ExtToolbarGlobals::g_bHelpLoopRunning = false;
bool ExtToolbarGlobals::g_bFloatingBarToTop = true;
const CSize ExtToolbarGlobals::g_sizeDefaultButton(23, 22);

namespace {

constexpr UINT kIdleMessage = 0xE001;  // the framework's idle prompt

// The drop-down arrow glyphs: the horizontal one, and the same turned.
CSize ArrowSize(bool bHorizontal) {
  // The vertical arrow is the same glyph turned, so width and height change places.
  const ExtPmGlyph& g = ExtPmBuiltinGlyph(kExtGlyphDropDown);
  return bHorizontal ? CSize(g.GetWidth(), g.GetHeight()) : CSize(g.GetHeight(), g.GetWidth());
}

// The painter a toolbar hands to the drop-down it opens: the menu calls
// it with the part of the open button that its frame or shadow covers, and
// the bar draws the button there (cookie: the bar's window object).
void PaintCoveredButton(void* pCookie, CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen, int) {
  // A call from the menu means that one is open, so the shared flag is set again even if something
  // cleared it meanwhile.
  ExtToolbarGlobals::g_bMenuTracking = true;
  // The cookie is the window that HostWnd() returned. It is read back as CObject and then cast
  // across to the host interface, which gives null for a window that is no button host.
  CExtBarButtonHost* pHost = dynamic_cast<CExtBarButtonHost*>(static_cast<CObject*>(pCookie));
  if (pHost != nullptr && !::IsRectEmpty(&rcExcludeScreen)) pHost->PaintTrackedButtonInto(dc, wndPopup, rcExcludeScreen);
}

// The menus sit below the bars: the bar layer hands its painter in.
[[maybe_unused]] const bool g_bPainterInstalled = (CExtPopupBaseWnd::g_pfnBarButtonPainter = &PaintCoveredButton, true);

// Looks the class up by name, so this code needs no declaration of it. FromName gives null when no
// such class is registered, and then no button counts as a chevron.
bool IsChevron(const CExtBarButton* pButton) {
  const CRuntimeClass* pClass = CRuntimeClass::FromName("CExtBarContentExpandButton");
  return pClass != nullptr && pButton->IsKindOf(pClass);
}

}  // namespace

CExtBarButton::CExtBarButton(CExtBarButtonHost* pBar, UINT nCmdId, UINT nStyle)
    : m_pBar(pBar), m_state(nCmdId, nStyle) {}

CExtBarButton::~CExtBarButton() {
  // The menu is destroyed only when SetMenu was told that it goes with the button; otherwise the
  // handle belongs to someone else.
  if (m_hMenu != NULL && m_state.Bit2(ExtBarButtonState::kMenuDestroy)) ::DestroyMenu(m_hMenu);
  m_hMenu = NULL;
}

HWND CExtBarButton::BarHwnd() const {
  if (m_pBar == nullptr) return NULL;
  CWnd* pWnd = m_pBar->HostWnd();
  return pWnd != nullptr ? pWnd->GetSafeHwnd() : NULL;
}

// Null when the bar has no window yet, when there is no command manager, or when the lookup finds
// nothing. Callers have to test for it.
CExtCmdItem* CExtBarButton::GetCmdItem(bool bEffective) const {
  HWND hWnd = BarHwnd();
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (hWnd == NULL || pManager == nullptr) return nullptr;
  return pManager->GetCommand(CmdProfileNameForWindow(hWnd), GetCmdID(bEffective));
}

// Tells whether the control takes the button's place in the present layout; in a vertical bar this
// needs the extra permission. It does not ask Windows whether the control is visible at the
// moment.
bool CExtBarButton::IsCtrlShown() const {
  return m_pCtrl != nullptr && m_pCtrl->GetSafeHwnd() != NULL &&
         (!m_state.Bit1(ExtBarButtonState::kVertical) || IsCtrlVisibleVertically());
}

// Attributes -------------------------------------------------------------------------------------------------

void CExtBarButton::SyncCtrlState() {
  // Brings the control's visibility, enabled state and check mark in line with the button. The
  // setters for state call it, so a control does not lag behind its button; without a control
  // window it does nothing.
  HWND hCtrl = m_pCtrl != nullptr ? m_pCtrl->GetSafeHwnd() : NULL;
  if (hCtrl == NULL) return;
  const bool bShow = IsVisible() && !m_state.IsHidden() &&
                     (!m_state.Bit1(ExtBarButtonState::kVertical) || IsCtrlVisibleVertically());
  ::ShowWindow(hCtrl, bShow ? SW_SHOW : SW_HIDE);
  ::EnableWindow(hCtrl, IsDisabled() ? FALSE : TRUE);
  if (m_pCtrl->IsKindOf(RUNTIME_CLASS(CButton))) {
    // These are the button check values of Windows: 1 checked, 2 indeterminate, 0 unchecked.
    // Pressed wins when both states are set.
    const WPARAM nCheck = IsPressed() ? 1 : IsIndeterminate() ? 2 : 0;
    ::SendMessageA(hCtrl, BM_SETCHECK, nCheck, 0);
  }
}

bool CExtBarButton::IsLargeIcon() const {
  return !IsSeparator() && m_pBar != nullptr && m_pBar->IsLargeIcons();
}

bool CExtBarButton::IsShowTip() const {
  return !IsSeparator() && m_pBar != nullptr && m_pBar->IsShowTipsOnButtons();
}

bool CExtBarButton::IsShowShortcutInTip() const {
  return !IsSeparator() && m_pBar != nullptr && m_pBar->IsShowShortcutsInTips();
}

void CExtBarButton::SetCmdID(UINT nCmdId, bool bEffectiveOnly, bool bNotify) {
  const bool bChanged = m_state.SetCmdID(nCmdId, bEffectiveOnly);
  // The layout is recalculated only when the id really changed, since another command can bring
  // another text or icon and so another width.
  if (bNotify && bChanged && m_pBar != nullptr) m_pBar->RecalcAfterCmdChange();
}

void CExtBarButton::SetSeparatedDropDown(bool bOn) {
  if (IsSeparatedDropDown() == bOn) return;
  m_state.SetBit2(ExtBarButtonState::kSeparatedDropDown, bOn);
  SyncCtrlState();
}

void CExtBarButton::SetAutoChangeID(bool bOn) {
  if (IsAutoChangeID() == bOn) return;
  m_state.SetBit2(ExtBarButtonState::kAutoChangeId, bOn);
  SyncCtrlState();
}

// Either the button's own bit or the mode of the whole bar is enough. The setter below compares
// with the button's bit alone, so the bar's mode does not hide a change.
bool CExtBarButton::IsNoRotateVerticalLayout() const {
  return m_state.Bit2(ExtBarButtonState::kNoRotate) || (m_pBar != nullptr && m_pBar->IsNoRotateMode());
}

void CExtBarButton::SetNoRotateVerticalLayout(bool bOn) {
  if (m_state.Bit2(ExtBarButtonState::kNoRotate) == bOn) return;
  m_state.SetBit2(ExtBarButtonState::kNoRotate, bOn);
  SyncCtrlState();
}

void CExtBarButton::SetCtrlVisibleVertically(bool bOn) {
  m_state.SetBit2(ExtBarButtonState::kCtrlVisibleVert, bOn);
  SyncCtrlState();
}

void CExtBarButton::SetCtrl(CWnd* pCtrl, bool bNoDelete) {
  // A control that is replaced loses its window here, and its object too unless it was handed in
  // with bNoDelete. Passing the same control again only changes that flag.
  if (m_pCtrl != nullptr && m_pCtrl != pCtrl) {
    if (m_pCtrl->GetSafeHwnd() != NULL && ::IsWindow(m_pCtrl->GetSafeHwnd())) m_pCtrl->DestroyWindow();
    if (!m_state.Bit1(ExtBarButtonState::kCtrlNoDelete)) delete m_pCtrl;
  }
  m_pCtrl = pCtrl;
  // Must come after the old control is dealt with, because the test above still needs the flag
  // that belonged to it.
  m_state.SetBit1(ExtBarButtonState::kCtrlNoDelete, bNoDelete);
}

void CExtBarButton::SetStyle(UINT nStyle) {
  m_state.SetStyle(nStyle);
  SyncCtrlState();
}

void CExtBarButton::ModifyStyle(UINT nAdd, UINT nRemove) {
  // Goes through SetStyle so that an embedded control follows the new style at once.
  SetStyle(ExtBarButtonState::ModifiedStyle(GetStyle(), nAdd, nRemove));
}

void CExtBarButton::SetVisible(bool bOn) {
  m_state.SetBit1(ExtBarButtonState::kVisible, bOn);
  SyncCtrlState();
}

void CExtBarButton::SetHover(bool bOn) {
  m_state.SetBit1(ExtBarButtonState::kHover, bOn);
  SyncCtrlState();
}

// A separator or a button without a command item gives an empty string, which the measuring and
// painting code accepts.
CString CExtBarButton::GetText() const {
  if (IsSeparator()) return CString();
  const CExtCmdItem* pItem = GetCmdItem();
  return pItem == nullptr ? CString() : ExtBarButtonTextOf(pItem->m_sToolbarText);
}

void CExtBarButton::SetRect(const RECT& rc) {
  m_rc = rc;
  HWND hCtrl = m_pCtrl != nullptr ? m_pCtrl->GetSafeHwnd() : NULL;
  if (hCtrl != NULL && IsCtrlShown()) {
    CRect rcCtrl;
    ::GetWindowRect(hCtrl, &rcCtrl);
    // The control keeps its size and is centred across the bar only: in a button 22 high a control
    // of 20 moves down (22 - 20) / 2 = 1 pixel. In a vertical bar it is centred in the width
    // instead.
    CPoint pt = m_rc.TopLeft();
    if (m_state.Bit1(ExtBarButtonState::kVertical))
      pt.x += (m_rc.Width() - rcCtrl.Width()) / 2;
    else
      pt.y += (m_rc.Height() - rcCtrl.Height()) / 2;
    ::SetWindowPos(hCtrl, NULL, pt.x, pt.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
  }
  // Runs even when the control was not moved, so one that may not show in a vertical bar is hidden
  // here.
  SyncCtrlState();
}

CRect CExtBarButton::GetDropDownRect() const {
  // A docked vertical bar turns the arrow part along with the button, unless this button or its
  // bar is set not to rotate.
  const bool bVert = m_pBar != nullptr && m_pBar->IsDockedVertically() && !IsNoRotateVerticalLayout();
  const bool bRtl = m_pBar != nullptr && m_pBar->IsLayoutRightToLeftWindow();
  return ExtBarDropDownRect(m_rc, bVert, bRtl, ArrowSize(true), ArrowSize(false));
}

void CExtBarButton::SetMenu(HMENU hMenu, bool bTopLevelPopup, bool bDestroyWithButton) {
  // The old menu is destroyed only if the button owned it and the handle differs. Without the
  // second test, setting the same menu again would destroy the one about to be kept.
  if (m_hMenu != NULL && m_hMenu != hMenu && m_state.Bit2(ExtBarButtonState::kMenuDestroy)) ::DestroyMenu(m_hMenu);
  m_hMenu = hMenu;
  if (hMenu == NULL) return;
  HWND hWnd = BarHwnd();
  CExtCmdManager* pManager = CmdManagerFromHolder();
  // Makes the menu's commands known to the bar's profile; skipped while the bar has no window, as
  // the profile is found through it.
  if (hWnd != NULL && pManager != nullptr) pManager->UpdateFromMenu(CmdProfileNameForWindow(hWnd), hMenu);
  m_state.SetBit1(ExtBarButtonState::kMenuTopLevel, bTopLevelPopup);
  // A button that gets a menu is enabled, since OnTrackPopup normally refuses a disabled one.
  ModifyStyle(0, ExtTbbs::kDisabled);
  m_state.SetBit2(ExtBarButtonState::kMenuDestroy, bDestroyWithButton);
}

// The chevron counts as a menu button although it may hold no menu handle. Code that goes on to
// use m_hMenu must therefore test it separately, as OnTrackPopup and PutToPopupMenu do.
bool CExtBarButton::IsAbleToTrackMenu(bool) const { return m_hMenu != NULL || IsChevron(this); }

// The chevron is tested first, so on a menu bar it is still reported as a chevron and not as a
// menu item.
int CExtBarButton::OpenButtonKind() const {
  if (IsChevron(this)) return ExtPmToolbarFacts::kOpenChevron;
  if (m_pBar != nullptr && m_pBar->IsMenuBar()) return ExtPmToolbarFacts::kOpenMenuBarItem;
  const CExtCmdIcon* pIcon = GetButtonIcon();
  return pIcon != nullptr && !pIcon->IsEmpty() ? ExtPmToolbarFacts::kOpenIconButton
                                               : ExtPmToolbarFacts::kOpenPlainButton;
}

// Layout and painting ----------------------------------------------------------------------------------------

CSize CExtBarButton::MeasureSize(CDC& dc, CSize sizePreCalc, bool bHorizontal) {
  // A button that does not rotate is measured as horizontal whatever the bar's direction.
  if (IsNoRotateVerticalLayout()) bHorizontal = true;
  ExtBarMeasureInput in;
  in.sizePreCalc = sizePreCalc;
  in.bHorizontal = bHorizontal;
  in.bSeparator = IsSeparator();
  // A shown control alone sets the size: text, icon and arrow are not looked at. A button with no
  // command item passes on no content either.
  if (IsCtrlShown()) {
    CRect rcCtrl;
    ::GetWindowRect(m_pCtrl->GetSafeHwnd(), &rcCtrl);
    in.bCtrlShown = true;
    in.sizeCtrl = rcCtrl.Size();
  } else if (!in.bSeparator) {
    in.bHasCmdItem = GetCmdItem() != nullptr;
    if (in.bHasCmdItem) {
      const CExtCmdIcon* pIcon = GetButtonIcon();
      if (pIcon != nullptr && !pIcon->IsEmpty()) in.sizeIcon = pIcon->GetSize();
      in.bLargeIcon = IsLargeIcon();
      // The mnemonic marks are stripped because they take no width of their own when drawn.
      const CString strText = ExtBarStripMnemonics(GetText());
      if (!strText.IsEmpty()) in.sizeText = MeasureText(dc, strText, bHorizontal);
      // Menu bar items open menus too but show no arrow, so no room is kept for one.
      in.bArrowRoom = IsAbleToTrackMenu() && m_pBar != nullptr && !m_pBar->IsMenuBar();
      in.sizeArrowHorz = ArrowSize(true);
      in.sizeArrowVert = ArrowSize(false);
      in.sizeExtra = CurrentPaintManager()->BarButton_GetExtraSize(this, 0);
    }
  }
  m_size = ExtBarMeasure(in);
  return m_size;
}

// Keeps the last result for each direction and reuses it while text and font description are the
// same, which saves a DrawText call on each layout pass. Both parts of the key are needed: the
// same text in a new font has another width.
CSize CExtBarButton::MeasureText(CDC& dc, const CString& strText, bool bHorizontal) {
  HDC hDC = dc.GetSafeHdc();
  LOGFONTA lf;
  ::ZeroMemory(&lf, sizeof(lf));
  HGDIOBJ hFont = ::GetCurrentObject(hDC, OBJ_FONT);
  // When the font can't be read in full, lf is no reliable key. The text is then measured every
  // time, and the entry is stored as not valid.
  const bool bKnownFont = hFont != NULL && ::GetObjectA(hFont, sizeof(lf), &lf) == int(sizeof(lf));
  TextExtent& kept = m_textExtent[bHorizontal ? 0 : 1];
  if (bKnownFont && kept.bValid && kept.strText == strText && ::memcmp(&kept.lf, &lf, sizeof(lf)) == 0)
    return kept.size;
  CRect rcText(0, 0, 0, 0);
  ::DrawTextA(hDC, strText, strText.GetLength(), &rcText, DT_SINGLELINE | DT_CALCRECT);
  kept.bValid = bKnownFont;
  kept.strText = strText;
  kept.lf = lf;
  kept.size = rcText.Size();
  return kept.size;
}

// Adds this button to a popup in one of several forms: the control's own answer, a separator, a
// submenu, or a command. A nonzero reply from the control means that it has inserted itself and
// nothing more is to be done.
bool CExtBarButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup) {
  if (pPopup == nullptr) return false;
  if (m_pCtrl != nullptr && m_pCtrl->GetSafeHwnd() != NULL &&
      ExtSendPointerMessage(m_pCtrl->GetSafeHwnd(), kExtMsgPutToPopupMenu, reinterpret_cast<WPARAM>(pPopup), 0) != 0)
    return true;
  if (IsSeparator()) return pPopup->ItemInsert(0);
  CWnd* pTarget = GetCommandTargetWindow();
  HWND hTarget = pTarget != nullptr ? pTarget->GetSafeHwnd() : NULL;
  const CExtCmdItem* pItem = GetCmdItem();
  CExtCmdIcon* pIcon = GetButtonIcon();
  if (IsAbleToTrackMenu()) {
    // The chevron can reach this point without a menu handle; there is nothing to insert for it.
    if (m_hMenu == NULL) return false;
    CString strText;
    // The menu text is preferred, with the toolbar text as the fallback when it is empty.
    if (pItem != nullptr) strText = pItem->m_sMenuText.IsEmpty() ? pItem->m_sToolbarText : pItem->m_sMenuText;
    CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd;
    // Read before the insert: the entry is appended, so the old count is its index. With 5 entries
    // it lands at 5.
    const int nPos = pPopup->ItemGetCount();
    if (!pSub->CreatePopupMenu(hTarget) ||
        !pSub->UpdateFromMenu(hTarget, CMenu::FromHandle(m_hMenu), IsMenuTopLevelPopup(), false) ||
        !pPopup->ItemInsertSpecPopup(pSub, -1, strText, pIcon)) {
      // Whichever of the three steps failed, the submenu is deleted here, so a false result leaves
      // the caller nothing to release.
      delete pSub;
      return false;
    }
    MarkFromToolbarInPalette(pPopup, nPos);
    return true;
  }
  // A plain menu (the chevron's list) takes the command by its id: the
  // item's text, icon and state come from the command item and the menu's
  // own update (an icon-only button has no text of its own to show there).
  if ((pPopup->GetTrackFlags() & CExtPopupMenuWnd::kTrackPalette) == 0) return pPopup->ItemInsert(GetCmdID(true));
  // A palette-like menu shows the bar's buttons as they are: the button's
  // text, icon and state, and the button's tip as the entry's own (the
  // entry's receiver may keep its commands in another profile than the
  // bar's window).
  const int nPos = pPopup->ItemGetCount();
  const CString strText = GetText();
  if (!pPopup->ItemInsertCommand(GetCmdID(true), -1, strText, nullptr, pIcon,
                                 (GetStyle() & ExtTbbs::kChecked) ? 1 : 0, hTarget))
    return false;
  // Enabling is a separate step that needs the entry's index, again the count from before the
  // insert.
  pPopup->ItemEnable(nPos, !IsDisabled());
  MarkFromToolbarInPalette(pPopup, nPos);
  ExtMenuItemData* pEntry = pPopup->ItemGetInfo(nPos);
  if (pEntry != nullptr && pItem != nullptr && !pItem->m_sTipTool.IsEmpty()) pEntry->SetTip(pItem->m_sTipTool);
  return true;
}

void CExtBarButton::MarkFromToolbarInPalette(CExtPopupMenuWnd* pPopup, int nPos) {
  ExtMenuItemData* pEntry = pPopup != nullptr ? pPopup->ItemGetInfo(nPos) : nullptr;
  // Other menus are left unmarked, so callers need not check the menu's kind first.
  if (pEntry != nullptr && (pPopup->GetTrackFlags() & CExtPopupMenuWnd::kTrackPalette) != 0)
    pEntry->m_nDisplayFlags |= ExtMenuItemData::kDisplayReserved;
}

CExtCmdIcon* CExtBarButton::GetButtonIcon() const {
  HWND hWnd = BarHwnd();
  CExtCmdManager* pManager = CmdManagerFromHolder();
  // The command item is required as well, so a button with an unknown command gets no icon.
  if (hWnd == NULL || pManager == nullptr || GetCmdItem() == nullptr) return nullptr;
  return pManager->GetCommandIconPtr(CmdProfileNameForWindow(hWnd), GetCmdID(true));
}

CWnd* CExtBarButton::GetCommandTargetWindow() const {
  HWND hWnd = BarHwnd();
  if (hWnd == NULL) return nullptr;
  // The bar's owner is the framework's (the frame it was made for), not
  // the window manager's: a docked bar is a child of its dock bar, which
  // handles no commands.
  CWnd* pBarWnd = m_pBar->HostWnd();
  HWND hTarget = pBarWnd != nullptr ? pBarWnd->m_hWndOwner : NULL;
  // Falls back in steps when the framework's owner is missing or its window is gone: first the
  // window manager's owner, then the parent. Null comes back only if none of them exists.
  if (hTarget == NULL || !::IsWindow(hTarget)) hTarget = ::GetWindow(hWnd, GW_OWNER);
  if (hTarget == NULL) hTarget = ::GetParent(hWnd);
  return hTarget != NULL ? CWnd::FromHandle(hTarget) : nullptr;
}

void CExtBarButton::PaintButton(CDC& dc, bool bHorizontal) {
  // A shown control draws itself, and painting the button as well would go over it.
  if (m_pCtrl != nullptr && m_pCtrl->GetSafeHwnd() != NULL && IsCtrlShown()) return;
  if (m_rc.IsRectEmpty() || !IsVisible() || m_state.IsHidden() || !dc.RectVisible(&m_rc)) return;
  // A look may paint the whole button its own way.
  if (CurrentPaintManager()->PaintButtonCustom(dc, this, 0)) return;
  // While any bar menu is open no button is drawn as hovered, not even the keyboard's hot one;
  // only the open button should stand out.
  const bool bAnyMenu = ExtToolbarGlobals::g_bMenuTracking || IsMenuTracking();
  bool bHover = IsHover() || (IsHotKeyboard() && !bAnyMenu);
  if (bAnyMenu) bHover = false;
  const CString strText = GetText();
  CExtCmdIcon* pIcon = GetButtonIcon();
  // Has to live until the paint call at the end, because pIcon may point to it.
  CExtCmdIcon iconLarge;
  if (pIcon != nullptr && !pIcon->IsEmpty() && IsLargeIcon()) {
    const CSize size = pIcon->GetSize();
    // Large icons are the normal ones doubled, 16 by 16 becoming 32 by 32. If the scaling fails,
    // pIcon still points to the normal icon and that one is drawn.
    if (iconLarge.AssignScaled(*pIcon, CSize(size.cx * 2, size.cy * 2))) pIcon = &iconLarge;
  }
  HFONT hFont = m_pBar != nullptr ? m_pBar->GetBarFont(!bHorizontal) : NULL;
  const bool bDropDown = IsAbleToTrackMenu() && !(m_pBar != nullptr && m_pBar->IsMenuBar());
  PushButtonPaintData data(this, bHorizontal, m_rc, strText, pIcon, true, bHover, IsPressed(), IsIndeterminate(),
                           !IsDisabled(), true, false, false, DT_SINGLELINE | DT_CENTER | DT_VCENTER, hFont,
                           bDropDown, 0, false);
  data.SeparatedDropDown = IsSeparatedDropDown() ? 1 : 0;
  // Pressing the arrow of a split button shows only the arrow part pushed and leaves the main part
  // up.
  if (IsSeparatedDropDown() && m_state.Bit2(ExtBarButtonState::kArrowPressed)) {
    data.Pushed = 0;
    data.PushedDropDown = 1;
  }
  data.ClrNormalText = QueryTextColor();
  // A button at rest leaves what its bar painted behind it showing.
  CExtToolControlBar* pToolbar = m_pBar != nullptr ? m_pBar->HostToolBar() : nullptr;
  data.TransparentBackground = !data.Hover && !data.Pushed && !data.PushedDropDown && pToolbar != nullptr &&
                               pToolbar->ButtonsStandOnBackground();
  CurrentPaintManager()->PaintPushButton(dc, data);
}

COLORREF CExtBarButton::QueryTextColor() {
  return m_pBar != nullptr ? m_pBar->OnQueryButtonTextColor(this) : COLORREF(-1);
}

// Mouse and commands -------------------------------------------------------------------------------------------

bool CExtBarButton::PrepareTrackPopup(bool bHonourCaptionHover, TrackPlace& place) {
  // Does what is common before a popup opens: refuses when this menu is open already, closes the
  // other menus, and fills in the bar's window, the button's index and its screen rectangle. On
  // false the caller must not open anything.
  if (m_pBar == nullptr) return false;
  CExtToolControlBar* pToolbar = m_pBar->HostToolBar();
  if (bHonourCaptionHover && pToolbar != nullptr && pToolbar->IsCaptionHoverTracked()) return false;
  place.nIndex = m_pBar->GetButtonIndex(this);
  if (ExtToolbarGlobals::g_bMenuTracking && m_pBar->GetTrackedIndex() == place.nIndex) return false;
  place.hWndBar = BarHwnd();
  if (place.hWndBar == NULL) return false;
  // Has to be read before the cancel call, which can end the tracking; OnTrackPopup puts the value
  // back once the popup is built.
  place.bWasTracking = ExtToolbarGlobals::g_bMenuTracking;
  m_pBar->CancelAllBarTracking();
  if (m_pBar->IsFloating()) m_pBar->ActivateFloatingFrame();
  // Cancelling and activating run other windows' code.
  if (!::IsWindow(place.hWndBar) || m_pBar->GetButtonIndex(this) != place.nIndex) return false;
  // Taken only now, as activating the floating frame may have moved things. The popup gets it as
  // the area to keep clear.
  place.rcScreen = m_rc;
  ::MapWindowPoints(place.hWndBar, NULL, reinterpret_cast<POINT*>(&place.rcScreen), 2);
  return true;
}

// Combines the bar's alignment with the caller's flags and the options for this opening.
UINT CExtBarButton::TrackPopupFlags(UINT nExtra, bool bSelectAny, bool bNoAnimation) const {
  UINT nFlags = UINT(GetTrackAlignment()) | nExtra;
  if (bSelectAny) nFlags |= CExtPopupMenuWnd::kSelectFirst;
  if (ExtToolbarGlobals::g_bOpenedFromKeyboard) nFlags |= CExtPopupMenuWnd::kExpandHidden;
  if (bNoAnimation) nFlags |= CExtPopupMenuWnd::kNoAnimation;
  return nFlags;
}

// Opens the button's menu by one of two paths: a modal one that returns the chosen command, for
// buttons that take over the chosen id, and a plain one through TrackButtonPopup. The result is -1
// on every path, so it says nothing about whether a menu opened.
UINT CExtBarButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) {
  const UINT nResult = UINT(-1);
  if (m_pBar == nullptr || (IsDisabled() && !CanTrackMenuWhenDisabled())) return nResult;
  // A button with a control leaves the opening to that control, which gets the button's address
  // and the select flag by message.
  if (m_pCtrl != nullptr && m_pCtrl->GetSafeHwnd() != NULL) {
    ExtSendPointerMessage(m_pCtrl->GetSafeHwnd(), kExtMsgContinueTrackMenu, reinterpret_cast<WPARAM>(this),
                          bSelectAny ? 1 : 0);
    return nResult;
  }
  if (!IsAbleToTrackMenu() || m_hMenu == NULL) return nResult;
  TrackPlace place;
  if (!PrepareTrackPopup(false, place)) return nResult;
  const int nIndex = place.nIndex;
  const HWND hWndBar = place.hWndBar;
  CWnd* pTarget = GetCommandTargetWindow();
  HWND hTarget = pTarget != nullptr ? pTarget->GetSafeHwnd() : NULL;
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  if (!pPopup->CreatePopupMenu(hTarget) ||
      !pPopup->UpdateFromMenu(hTarget, CMenu::FromHandle(m_hMenu), IsMenuTopLevelPopup(), true)) {
    // The popup has not been handed to the tracking yet, so it is still deleted here. After
    // TrackPopupMenu was called this must not be done.
    delete pPopup;
    return nResult;
  }
  if (IsAppendMdiWindowsMenu()) pPopup->UpdateMdiWindowsMenu(nullptr);
  // PrepareTrackPopup cancelled the old tracking; this restores the state from before it, so the
  // popup opens as one that follows another menu or as a first one.
  ExtToolbarGlobals::g_bMenuTracking = place.bWasTracking;
  CPoint ptScreen = point;
  ::ClientToScreen(hWndBar, &ptScreen);
  const CRect rcExclude = place.rcScreen;
  const UINT nFlags =
      TrackPopupFlags(CExtPopupMenuWnd::kCustomDraw | CExtPopupMenuWnd::kJoinByLook, bSelectAny, bNoAnimation);
  // Marks the button as the open one before the menu shows. The failure paths undo this with
  // CancelAllBarTracking.
  m_pBar->ToolbarTrackButton(nIndex);
  void* pCookie = m_pBar->HostWnd();
  if (IsAutoChangeID() && !m_pBar->IsFrameInHelpMode()) {
    ExtToolbarGlobals::g_bMenuTracking = true;
    UINT nChosen = 0;
    // Kept in a local because the button may be deleted during the menu's loop, and m_pBar could
    // then no longer be read through it.
    CExtBarButtonHost* const pBar = m_pBar;
    const bool bTracked =
        pPopup->TrackPopupMenu(nFlags | CExtPopupMenuWnd::kModal | CExtPopupMenuWnd::kReturnCommand, ptScreen.x,
                               ptScreen.y, &rcExclude, pCookie, CExtPopupBaseWnd::g_pfnBarButtonPainter, &nChosen);
    // The menu ran its own loop: the bar or this button may be gone (the
    // bar is read while its window lives, this button only while the bar
    // still holds it). The popup is the tracking's, shown or not: a failed
    // track has deleted it.
    if (!::IsWindow(hWndBar)) return nResult;
    if (!bTracked) {
      pBar->CancelAllBarTracking();
      return nResult;
    }
    // Only compares the button's address with those the bar holds. Members of this object may be
    // used again only once the index shows that it is still there.
    const int nNow = pBar->GetButtonIndex(this);
    if (nNow < 0) return nResult;
    ModifyStyle(0, ExtTbbs::kPressed);
    ::InvalidateRect(hWndBar, NULL, TRUE);
    if (nChosen != 0) {
      // The button takes over the chosen command as its effective id before that command is
      // delivered. An id of 0 means the menu was closed without a choice, and the button stays as
      // it was.
      SetCmdID(nChosen, true, true);
      OnDeliverCommand();
      if (::IsWindow(hWndBar) && m_pBar->GetButtonIndex(this) >= 0) m_pBar->UpdateButtonCmdUI(m_pBar->GetButtonIndex(this));
    }
    return nResult;
  }
  TrackButtonPopup(pPopup, nFlags, ptScreen, rcExclude, nIndex, hWndBar);
  return nResult;
}

void CExtBarButton::TrackButtonPopup(CExtPopupMenuWnd* pPopup, UINT nFlags, POINT ptScreen, const RECT& rcExclude,
                                     int nIndex, HWND hWndBar) {
  // The track runs the receiver's code, which may rebuild the bar's
  // buttons (this one among them): only the bar is read afterwards, while
  // its window lives, and this button's address is only compared.
  CExtBarButtonHost* const pBar = m_pBar;
  // The popup is the tracking's from here on, shown or not: a failed track
  // has deleted it.
  if (!pPopup->TrackPopupMenu(nFlags, ptScreen.x, ptScreen.y, &rcExclude, pBar->HostWnd(),
                              CExtPopupBaseWnd::g_pfnBarButtonPainter, nullptr)) {
    // OnTrackPopup has marked the button as open already; without the cancel it would stay so with
    // no menu showing.
    if (::IsWindow(hWndBar)) pBar->CancelAllBarTracking();
    return;
  }
  ExtToolbarGlobals::g_bMenuTracking = true;
  // The menu that this one replaced ended the bars' tracking as it closed:
  // this button is the open one again.
  if (::IsWindow(hWndBar) && pBar->GetButtonIndex(this) == nIndex && pBar->GetTrackedIndex() != nIndex)
    pBar->ToolbarTrackButton(nIndex);
}

// Handles the mouse entering and leaving. Receivers are told first and can suppress the tip; after
// that the status prompt, the mouse capture and the change to this button's menu follow.
void CExtBarButton::OnHover(CPoint point, bool bEntering, bool& bSuppressTip) {
  bSuppressTip = false;
  if (m_pBar == nullptr) return;
  HWND hWndBar = BarHwnd();
  if (!m_pBar->IsFrameInHelpMode() && !IsMenuTracking()) {
    CExtPopupMenuWnd::ItemCoveringNotification notice = {
        nullptr, this, -1,
        bEntering ? CExtPopupMenuWnd::ItemCoveringNotification::kCurrent
                  : CExtPopupMenuWnd::ItemCoveringNotification::kLeave,
        0};
    // The message is sent, not posted, so the notice may live on the stack and its flags can be
    // read when the call returns.
    ExtSendPointerMessage(hWndBar, kExtMsgItemCoveringNotification, reinterpret_cast<WPARAM>(&notice), 0);
    bSuppressTip = (notice.nFlags & CExtPopupMenuWnd::ItemCoveringNotification::kNoTip) != 0;
    if (!::IsWindow(hWndBar)) return;
  }
  if (!bEntering) {
    m_pBar->SetStatusPrompt(kIdleMessage);
    // Gives back the capture taken at the end of the entering branch.
    m_pBar->ReleaseMouse();
    return;
  }
  if (ExtToolbarGlobals::g_bMenuTracking) {
    // With a toolbar menu open, the menus follow the mouse.
    OnTrackPopup(point, false, false);
    if (!::IsWindow(hWndBar)) return;
  } else if (IsValidCommandId(GetCmdID(true)) && !m_pBar->IsMenuBar() && !IsChevron(this)) {
    m_pBar->SetStatusPrompt(GetCmdID(true));
  } else {
    m_pBar->SetStatusPrompt(kIdleMessage);
  }
  // A shown control needs the mouse messages itself, so the bar takes the capture only for buttons
  // without one.
  if (!IsCtrlShown()) m_pBar->CaptureMouse();
}

// Menus open on the press and commands are delivered on the release. A split button does both: its
// arrow part opens the menu, the rest acts as a command.
void CExtBarButton::OnClick(CPoint point, bool bDown) {
  if (m_pBar == nullptr) return;
  const bool bArrowClick = IsSeparatedDropDown() && GetDropDownRect().PtInRect(point);
  // A disabled button reacts only to its arrow, and only where its menu is allowed to open while
  // disabled.
  if (IsDisabled() && !(CanTrackMenuWhenDisabled() && bArrowClick)) return;
  if (bDown) {
    HWND hWndBar = BarHwnd();
    m_pBar->CancelAllBarTracking();
    // Cancelling the tracking can run code that destroys the bar, so the button's members are not
    // touched before this test.
    if (!::IsWindow(hWndBar)) return;
    m_state.SetBit2(ExtBarButtonState::kArrowPressed, false);
    if ((!IsSeparatedDropDown() || bArrowClick) && IsAbleToTrackMenu()) {
      // Set before the menu opens, so that PaintButton shows only the arrow pushed while it is up.
      if (bArrowClick) m_state.SetBit2(ExtBarButtonState::kArrowPressed, true);
      ExtToolbarGlobals::g_bOpenedFromKeyboard = false;
      OnTrackPopup(point, false, false);
    } else {
      m_pBar->SetStatusPrompt(GetCmdID(false));
    }
    return;
  }
  m_pBar->SetStatusPrompt(kIdleMessage);
  m_state.SetBit2(ExtBarButtonState::kArrowPressed, false);
  // The press has dealt with these cases already; without this return the release would deliver a
  // command as well.
  if ((IsAbleToTrackMenu() && !IsSeparatedDropDown()) || bArrowClick) return;
  if (!IsCtrlShown()) {
    OnDeliverCommand();
  } else if (::GetFocus() == BarHwnd()) {
    ::SendMessageA(BarHwnd(), WM_CANCELMODE, 0, 0);
  }
}

bool CExtBarButton::OnDoubleClick(CPoint) { return false; }

void CExtBarButton::OnDeliverCommand() {
  // Needs a command id of at least 1 and a bar; without a command item the click has no effect.
  if (GetCmdID(false) < 1 || m_pBar == nullptr) return;
  CExtCmdItem* pItem = GetCmdItem();
  if (pItem != nullptr) pItem->DeliverToOwnerOf(m_pBar->HostWnd(), false);
}

// Makes a copy from malloc because the framework frees a tip text with free. If memory runs out,
// the callback value is returned, which asks for the text by message and is not freed.
LPSTR ExtTipTextCopy(const CString& strText) {
  const size_t nBytes = size_t(strText.GetLength()) + 1;
  char* psz = static_cast<char*>(::malloc(nBytes));
  if (psz == nullptr) return LPSTR_TEXTCALLBACKA;
  ::memcpy(psz, LPCSTR(strText), nBytes);
  return psz;
}

// Returns -1 for no tip, otherwise the effective command id as the hit code. A null pTI is allowed
// and asks for the code alone, in which case no text is copied.
INT_PTR CExtBarButton::HitTestToolTip(CPoint, TOOLINFO* pTI) {
  if (!IsShowTip()) return -1;
  const CExtCmdItem* pItem = GetCmdItem();
  if (pItem == nullptr) return -1;
  const CString strTip = ExtBarTipText(pItem->m_sTipTool, pItem->m_sAccelText, IsShowShortcutInTip());
  if (strTip.IsEmpty()) return -1;
  if (pTI != nullptr) {
    pTI->rect = m_rc;
    pTI->uId = GetCmdID(true);
    pTI->hwnd = BarHwnd();
    pTI->lpszText = ExtTipTextCopy(strTip);
  }
  return INT_PTR(GetCmdID(true));
}

// Gives the id to show help for: -1 when there is no command, -3 when a menu button can't run the
// help loop or its bar is gone. For a menu button the id comes from the loop over its open menu.
int CExtBarButton::CommandIdFromPoint(CPoint point) {
  if (IsSeparator()) return -1;
  if (!IsAbleToTrackMenu()) return GetCmdItem() != nullptr ? int(GetCmdID(true)) : -1;
  // Context help over a menu button: the toolbar runs its help loop over
  // the open menu; without it there is no help.
  if (m_pBar == nullptr || !m_pBar->CanRunHelpMenuLoop()) return -3;
  const HWND hBar = BarHwnd();
  OnTrackPopup(point, false, false);
  if (hBar == NULL || !::IsWindow(hBar)) return -3;
  return m_pBar->RunHelpMenuLoop();
}

void CExtBarButton::UpdateFromCmdUI(CCmdTarget* pTarget, bool bDisableIfNoHandler, int nIndex) {
  if (IsSeparator() || m_pBar == nullptr) return;
  // The menu bar's top-level items are not commands of their own.
  if (IsAbleToTrackMenu() && m_pBar->IsMenuBar()) return;
  // The handler sees the button's place among all of the bar's buttons.
  ExtBarButtonCmdUI ui(this, nIndex, m_pBar->GetHostButtonsCount());
  // The second argument decides whether a command that no handler answers gets disabled.
  ui.DoUpdate(pTarget, bDisableIfNoHandler ? TRUE : FALSE);
}

// A button whose control has a window is no command button; a control object without a window does
// not count.
bool CExtBarButton::IsCommandButton() const {
  if (IsSeparator()) return false;
  return m_pCtrl == nullptr || m_pCtrl->GetSafeHwnd() == NULL;
}

void CExtBarButton::RedrawButton(bool bUpdateNow) {
  if (m_pBar == nullptr || !IsVisible() || m_state.IsHidden()) return;
  const int nIndex = m_pBar->GetButtonIndex(this);
  // The bar no longer holds this button, so there is no place to invalidate.
  if (nIndex < 0) return;
  m_pBar->InvalidateButton(nIndex);
  // Paints at once instead of waiting for the next paint message.
  if (bUpdateNow && BarHwnd() != NULL) ::UpdateWindow(BarHwnd());
}

int CExtBarButton::GetTrackAlignment() const { return m_pBar != nullptr ? m_pBar->GetTrackAlignment() : 4; }

bool CExtBarButton::UpdateCursor(int, int) { return false; }
