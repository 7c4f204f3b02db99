/*
 * Shows the icon of an MDI child on the menu bar, opens that child's system menu when tracked and
 * can close the child on a double click. Icon, size, menu and closing all start from
 * GetMdiChildHwnd, so they act on the same window. The menu itself is built and shown by the menu
 * bar; this class supplies place, alignment and tracked index. Calls that may run other code are
 * followed by a check that the bar's window still exists.
 */
#include "ExtBarMdiDocButton.h"

#include "ExtControlBar.h"
#include "ExtMenuControlBar.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "ExtWndChecks.h"
#include "MdiButtonRules.h"
#include "MenuTrackingState.h"

IMPLEMENT_DYNCREATE(CExtBarMdiDocButton, CExtBarButton)

namespace {

constexpr UINT kActiveDocumentText = 30003;
constexpr char kActiveDocumentFallback[] = "Active document";
constexpr int kIconSide = 16;
constexpr int kIconMargin = 3;

using extchk::IsLive;

}  // namespace

// The disabled bit is stripped here and again in SetStyle and ModifyStyle, so the base class is
// not handed it from any of these ways in.
CExtBarMdiDocButton::CExtBarMdiDocButton(CExtBarButtonHost* pBar, UINT nCmdId, UINT nStyle)
    : CExtBarButton(pBar, nCmdId, nStyle & ~ExtTbbs::kDisabled) {}

CExtBarMdiDocButton::~CExtBarMdiDocButton() = default;

// Null when there is no bar, or when the host toolbar is not a menu bar; callers must test for it.
CExtMenuControlBar* CExtBarMdiDocButton::MenuBar() const {
  CExtToolControlBar* pBar = m_pBar != nullptr ? m_pBar->HostToolBar() : nullptr;
  return pBar != nullptr ? DYNAMIC_DOWNCAST(CExtMenuControlBar, pBar) : nullptr;
}

// A live m_hWndChild wins. Otherwise the menu bar's active child counts only while maximised; a
// restored child gives NULL, and with it no icon and no menu.
HWND CExtBarMdiDocButton::GetMdiChildHwnd() const {
  if (IsLive(m_hWndChild)) return m_hWndChild;
  CExtMenuControlBar* pBar = MenuBar();
  if (pBar == nullptr) return NULL;
  bool bMaximised = false;
  const HWND hChild = pBar->GetActiveMdiChild(&bMaximised);
  return bMaximised ? hChild : HWND(NULL);
}

bool CExtBarMdiDocButton::IsCloseEnabled(HWND hWndChild) {
  const HMENU hSysMenu = IsLive(hWndChild) ? ::GetSystemMenu(hWndChild, FALSE) : NULL;
  if (hSysMenu == NULL) return false;
  const UINT nState = ::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND);
  // GetMenuState answers -1 when the menu has no close item, which must be tested first because
  // all its bits are set.
  return nState != UINT(-1) && (nState & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The button is never disabled ----------------------------------------------------------------

UINT CExtBarMdiDocButton::GetStyle() const { return CExtBarButton::GetStyle() & ~ExtTbbs::kDisabled; }

void CExtBarMdiDocButton::SetStyle(UINT nStyle) { CExtBarButton::SetStyle(nStyle & ~ExtTbbs::kDisabled); }

void CExtBarMdiDocButton::ModifyStyle(UINT nAdd, UINT nRemove) {
  // The bit is also added to the removal mask, so a call that asks to add it ends up clearing it.
  CExtBarButton::ModifyStyle(nAdd & ~ExtTbbs::kDisabled, nRemove | ExtTbbs::kDisabled);
}

bool CExtBarMdiDocButton::IsAbleToTrackMenu(bool) const { return GetMdiChildHwnd() != NULL; }

// Icon and size ----------------------------------------------------------------------------------

CExtCmdIcon* CExtBarMdiDocButton::GetButtonIcon() const {
  // The cached icon is reused only while m_hWndChild is a live window. Otherwise it is fetched
  // again on each call, so it follows a change of the active child. The returned pointer refers to
  // m_icon, which a later call may empty.
  if (IsLive(m_hWndChild) && !m_icon.IsEmpty()) return &m_icon;
  const HWND hChild = GetMdiChildHwnd();
  if (m_hWndChild != hChild) m_hWndChild = NULL;
  m_icon.Empty();
  if (hChild == NULL) return nullptr;
  // The child's own answer to the registered query comes first, then its small and big window
  // icons, and last those of its window class.
  HICON hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, CExtControlBar::g_nMsgQueryIcon, 0, 0));
  // The class icons through the pointer-sized query: the 32-bit one cuts
  // a 64-bit handle.
  if (hIcon == NULL) hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_SMALL, 0));
  if (hIcon == NULL) hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_BIG, 0));
  if (hIcon == NULL) hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICONSM));
  if (hIcon == NULL) hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICON));
  if (hIcon == NULL) return nullptr;
  m_icon.AssignFromHICON(hIcon, true);
  if (m_icon.IsEmpty()) return nullptr;
  const CSize size = m_icon.GetSize();
  // A 32 by 32 icon, for instance, is brought down to 16 by 16, so the button keeps one size
  // whichever source answered.
  if (size.cx != kIconSide || size.cy != kIconSide) m_icon.Scale(SIZE{kIconSide, kIconSide});
  return &m_icon;
}

CSize CExtBarMdiDocButton::MeasureSize(CDC&, CSize, bool) {
  CSize size(kIconSide, kIconSide);
  const CExtCmdIcon* pIcon = GetButtonIcon();
  if (pIcon != nullptr && !pIcon->IsEmpty()) size = pIcon->GetSize();
  // A 16 by 16 icon gives a button of 19 by 19. Without an icon the same square is reserved.
  m_size = CSize(size.cx + kIconMargin, size.cy + kIconMargin);
  return m_size;
}

CWnd* CExtBarMdiDocButton::GetCommandTargetWindow() const {
  const HWND hChild = GetMdiChildHwnd();
  return hChild != NULL ? CWnd::FromHandle(hChild) : nullptr;
}

// The child's system menu -------------------------------------------------------------------------

UINT CExtBarMdiDocButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) {
  // Once a menu bar is found, this value is returned on success and failure alike, so it does not
  // tell whether a menu opened.
  const UINT nResult = UINT(-1);
  CExtMenuControlBar* pBar = MenuBar();
  if (pBar == nullptr) return CExtBarButton::OnTrackPopup(point, bSelectAny, bNoAnimation);
  if (pBar->IsCaptionHoverTracked()) return nResult;
  const int nIndex = m_pBar->GetButtonIndex(this);
  if (ExtToolbarGlobals::g_bMenuTracking && m_pBar->GetTrackedIndex() == nIndex) return nResult;
  const HWND hWndBar = BarHwnd();
  const HWND hChild = GetMdiChildHwnd();
  if (hWndBar == NULL || hChild == NULL) return nResult;
  m_pBar->CancelAllBarTracking();
  if (m_pBar->IsFloating()) m_pBar->ActivateFloatingFrame();
  // Cancelling the tracking or activating the floating frame can run code that destroys the bar or
  // moves the button; the index taken earlier would then be stale.
  if (!::IsWindow(hWndBar) || m_pBar->GetButtonIndex(this) != nIndex) return nResult;
  const bool bRtlChild = (::GetWindowLongA(hChild, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  UINT nAlign = mdibuttons::DocMenuAlignment(m_pBar->IsFloating(), pBar->GetDockBarId(), bRtlChild);
  if (bNoAnimation) nAlign |= CExtPopupMenuWnd::kNoAnimation;
  CRect rcScreen = m_rc;
  ::MapWindowPoints(hWndBar, NULL, reinterpret_cast<POINT*>(&rcScreen), 2);
  const POINT pt = rcScreen.CenterPoint();
  // This must come before the menu is shown: TrackWindowSystemMenu reads the tracked index,
  // cancels all tracking and then marks the same button again.
  m_pBar->ToolbarTrackButton(nIndex);
  // The child's system menu opens with its first item selected, whether a
  // click or a key asked for it (a click's caller asks for no selection).
  const bool bShown = pBar->TrackWindowSystemMenu(hChild, &pt, true, &rcScreen, nAlign,
                                                  (m_nOptions & kDoubleClickCloses) == 0);
  // The bar may have ended while the menu was being shown, so pBar must not be touched before this
  // test.
  if (!::IsWindow(hWndBar)) return nResult;
  pBar->SetSystemMenuShown(bShown);
  // A menu that was not shown has ended the bars' tracking: marking it
  // again would open every button's menu on mere hover.
  if (bShown) ExtToolbarGlobals::g_bMenuTracking = true;
  return nResult;
}

bool CExtBarMdiDocButton::OnDoubleClick(CPoint point) {
  // False leaves the double click to the caller. With the option set it is consumed even when the
  // child cannot be closed.
  if (IsDisabled() || (m_nOptions & kDoubleClickCloses) == 0) return false;
  const HWND hChild = GetMdiChildHwnd();
  if (hChild != NULL && IsCloseEnabled(hChild)) {
    // The menu the first click opened goes with the child.
    if (IsMenuTracking()) CancelMenuTracking();
    // WM_SYSCOMMAND carries screen coordinates. The message is posted, so the child handles it
    // after this method has returned.
    POINT pt = point;
    if (const HWND hWndBar = BarHwnd()) ::ClientToScreen(hWndBar, &pt);
    ::PostMessageA(hChild, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(pt.x, pt.y));
  }
  return true;
}

// The chevron's menu ------------------------------------------------------------------------------

bool CExtBarMdiDocButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup) {
  const HWND hChild = GetMdiChildHwnd();
  const HMENU hSysMenu = hChild != NULL ? ::GetSystemMenu(hChild, FALSE) : NULL;
  if (pPopup == nullptr || hSysMenu == NULL) return false;
  CString strText;
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  if (pResources == nullptr || !pResources->LoadString(strText, kActiveDocumentText)) strText = kActiveDocumentFallback;
  CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd;
  CMenu menu;
  menu.Attach(hSysMenu);
  // The system menu's own texts, not the command profile's.
  const bool bFilled = pSub->CreatePopupMenu(hChild) && pSub->UpdateFromMenu(hChild, &menu, false, false, true);
  // The handle must be detached before CMenu goes out of scope, or its destructor would destroy
  // the child's system menu.
  menu.Detach();
  // The count before the insertion is the new entry's index: with 4 entries present, the sub-menu
  // lands at 4.
  const int nPos = pPopup->ItemGetCount();
  if (!bFilled || !pPopup->ItemInsertSpecPopup(pSub, -1, strText, GetButtonIcon())) {
    delete pSub;
    return false;
  }
  MarkFromToolbarInPalette(pPopup, nPos);
  return pPopup->ItemInsert(0);
}
