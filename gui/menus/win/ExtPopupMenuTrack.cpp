// Tracking a popup menu: TrackPopupMenu and its modal loop, showing and
// placing one level on its monitor, the end of tracking with a command,
// and the pumps.
#include <algorithm>

#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtSoundPlayer.h"
#include "ExtWndChecks.h"
#include "MenuNavigation.h"
#include "PopupPlacement.h"

namespace {

using extchk::IsEmptyRc;

bool IsWin2000OrLater() { return g_PaintManager.m_bIsWin2000orLater; }

using extchk::IsLive;

// The open list of a drop-down combo box that has the focus (or whose edit
// has it) is closed before a menu opens.
void CloseComboDropDown() {
  const HWND hFocus = ::GetFocus();
  for (HWND h : {hFocus, hFocus != NULL ? ::GetParent(hFocus) : HWND(NULL)}) {
    if (h == NULL) continue;
    char szClass[16] = {0};
    ::GetClassNameA(h, szClass, sizeof(szClass));
    if (lstrcmpiA(szClass, "ComboBox") != 0 || (::GetWindowLongA(h, GWL_STYLE) & 3) == 0) continue;
    if (::SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0) != 0) ::SendMessageA(h, CB_SHOWDROPDOWN, FALSE, 0);
  }
}

// A window of this program that holds the mouse is told to let go.
void CancelOwnCapture() {
  const HWND hCapture = ::GetCapture();
  if (hCapture == NULL) return;
  DWORD dwProcess = 0;
  ::GetWindowThreadProcessId(hCapture, &dwProcess);
  if (dwProcess != ::GetCurrentProcessId()) return;
  ::ReleaseCapture();
  ::SendMessageA(hCapture, WM_CANCELMODE, 0, 0);
}

void PlayMenuSound(UINT nSoundId) {
  if (CExtSoundPlayer* pPlayer = SoundPlayerFromHolder()) pPlayer->PlaySoundById(nSoundId);
}

// A level being shown asks its receiver (to prepare it, to save the desktop
// beneath it), and the answer may end the tracking, which deletes every
// level, or remove the item that opens this one. The show goes on only
// while the tracking still holds the level it held before the message; a
// level it never held (no-track mode) is its caller's and goes on.
class LevelHold {
 public:
  explicit LevelHold(const CExtPopupMenuWnd* pLevel)
      : m_state(ExtMenuTrackingState()),
        m_pLevel(pLevel),
        m_nSerial(m_state.GetTrackSerial()),
        m_bHeld(m_state.HoldsLevel(pLevel)) {}
  bool StillHeld() const {
    return !m_bHeld || (m_state.GetTrackSerial() == m_nSerial && m_state.HoldsLevel(m_pLevel));
  }

 private:
  const MenuTrackingState& m_state;
  const CExtPopupMenuWnd* m_pLevel;
  DWORD m_nSerial;
  bool m_bHeld;
};

}  // namespace

// Pumps -----------------------------------------------------------------------------------------------------

bool CExtPopupMenuWnd::PumpWaitingMessages(bool bRunIdle) {
  // Taken with PeekMessage, never GetMessage: a message that was seen
  // waiting may still be eaten by a hook when it is taken, and GetMessage
  // would then wait for the next one.
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The loop that owns the thread must still see it.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  CWinThread* pThread = AfxGetThread();
  if (bRunIdle && pThread != nullptr)
    for (LONG nCount = 0; pThread->OnIdle(nCount); ++nCount) {
    }
  return true;
}

void CExtPopupMenuWnd::PassPaintMessages(bool bNcPaint, bool bErase, bool bPaint) {
  const UINT kMessages[] = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT};
  const bool kWanted[] = {bNcPaint, bErase, bPaint};
  for (size_t i = 0; i < sizeof(kMessages) / sizeof(kMessages[0]); ++i) {
    if (!kWanted[i]) continue;
    MSG msg;
    // WM_PAINT is not removed by PeekMessage until the window validates
    // itself: a bounded number of rounds.
    for (int nRound = 0; nRound < 64 && ::PeekMessageA(&msg, NULL, kMessages[i], kMessages[i], PM_REMOVE); ++nRound)
      ::DispatchMessageA(&msg);
  }
}

// TrackPopupMenu --------------------------------------------------------------------------------------------

bool CExtPopupMenuWnd::TrackPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude, void* pCookie,
                                      PaintCombinedAreaFn pfnPaintCombined, UINT* pnResultCmdId,
                                      bool bCookieIsObject) {
  MenuTrackingState& state = GetTrackingState();
  CExtPopupMenuWnd* const pSelf = this;
  bool bTipHidden = false;
  if (CExtPopupMenuTipWnd* pTip = state.PeekTipWnd()) {
    bTipHidden = pTip->IsShown();
    pTip->Hide();
  }
  if (m_wndItemTip.IsShown()) {
    m_wndItemTip.Hide();
    bTipHidden = true;
  }
  CWnd::CancelToolTips();
  if (bTipHidden) PassPaintMessages();
  if (pnResultCmdId != nullptr) *pnResultCmdId = 0;
  if (ExtMenuIsFrameInHelpMode(m_hWndCmdReceiver)) nFlags |= kHelpMode;
  if ((nFlags & kNoTrack) != 0) nFlags = (nFlags & ~0x8F0u) | 0x1700u;
  if ((nFlags & kHelpMode) != 0) nFlags |= kExpandHidden;
  const bool bTrack = (nFlags & kNoTrack) == 0;
  // The tracked menu stays the state's and a sub-menu its parent's: neither
  // was the caller's to hand over. Every other false answer below has
  // deleted a menu handed over for tracking, so that no caller ever
  // deletes one after the call.
  if (state.GetTrackedMenu() == pSelf || GetParentMenu() != nullptr) return false;
  if (GetSafeHwnd() != NULL) {
    // Shown already, in no-track mode: not shown twice.
    if (bTrack) delete pSelf;
    return false;
  }
  CloseComboDropDown();
  if (state.GetTrackedMenu() != nullptr) {
    if (state.IsClosing()) {
      if (bTrack) delete pSelf;
      return false;
    }
    // Replaced by this menu: a bar moving to its next drop-down keeps its
    // tracking.
    state.Close(false);
  }
  CancelOwnCapture();
  if (bTrack) {
    m_dwMenuFlags |= kMenuTopLevel;
    state.SetTrackedMenu(pSelf);
    POINT ptCursor = {-32768, -32768};
    ::GetCursorPos(&ptCursor);
    state.SetCursorAtTrack(ptCursor);
    // The caller's variable lives only while it waits in a modal track.
    state.SetResultSlot((nFlags & kModal) != 0 ? pnResultCmdId : nullptr);
  }
  m_dwTrackFlags = nFlags;
  if ((nFlags & (kHelpMode | kNoTrack)) == 0) {
    UpdateCmdUI();
    // An update handler may have ended the tracking: the close deleted
    // this object.
    if (state.GetTrackedMenu() != pSelf) return false;
  }
  if (!ShowPopupMenu(nFlags, x, y, lpRectExclude, pCookie, pfnPaintCombined, bCookieIsObject)) {
    // The close deletes this object; a tracking that ended while it was
    // being shown (the receiver's answer to a prepare message) has
    // deleted it already.
    if (bTrack && state.GetTrackedMenu() == pSelf) state.Close();
    return false;
  }
  if ((nFlags & kModal) == 0 || !bTrack) return true;
  RunModalLoop(m_hWnd);
  return true;
}

void CExtPopupMenuWnd::RunModalLoop(HWND hWndMenu) {
  // Only the handle is read from here on: the menu object is deleted when
  // the tracking ends.
  MenuTrackingState& state = GetTrackingState();
  bool bQuit = false;
  while (state.GetTrackedMenu() != nullptr && ::IsWindow(hWndMenu)) {
    // Not WaitMessage: it sleeps on messages that a peek has already seen
    // (the paint passes peek); with MWMO_INPUTAVAILABLE any waiting one
    // wakes it.
    ::MsgWaitForMultipleObjectsEx(0, NULL, 250, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (!PumpWaitingMessages(false)) {
      bQuit = true;  // WM_QUIT is posted again for the thread's own loop
      break;
    }
  }
  // Only this track's own menu is closed here: the chosen command, run
  // from the pump as the menu closed, may have opened another one.
  const CExtPopupMenuWnd* pTracked = state.GetTrackedMenu();
  const bool bOwnStillTracked = pTracked != nullptr && pTracked->GetSafeHwnd() == hWndMenu && ::IsWindow(hWndMenu);
  if ((bQuit || !g_bExtMenuBarTracking) && bOwnStillTracked) state.Close();
}

// ShowPopupMenu ---------------------------------------------------------------------------------------------

bool CExtPopupMenuWnd::SendPrepare(UINT nMessageIndex, bool bOneLevel) {
  CExtPopupMenuWnd* const pSelf = this;
  const LevelHold hold(pSelf);
  MenuPrepareRequest request{static_cast<BYTE>(bOneLevel ? MenuPrepareRequest::kOneLevel : 0), pSelf};
  ExtSendPointerMessage(m_hWndCmdReceiver, static_cast<ExtMsg>(nMessageIndex), reinterpret_cast<WPARAM>(&request),
                        reinterpret_cast<LPARAM>(pSelf));
  // The receiver may have ended the tracking, and this object with it.
  if (!hold.StillHeld()) return false;
  if ((request.nFlags & MenuPrepareRequest::kCancel) != 0) return false;
  if ((request.nFlags & MenuPrepareRequest::kItemsChanged) != 0) {
    SyncLayout();
    if ((m_dwTrackFlags & kNoCmdUI) == 0) UpdateCmdUI();
    // An update handler may have ended it too.
    if (!hold.StillHeld()) return false;
  }
  return true;
}

bool CExtPopupMenuWnd::ShowPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude, void* pCookie,
                                     PaintCombinedAreaFn pfnPaintCombined, bool bCookieIsObject) {
  MenuTrackingState& state = GetTrackingState();
  const bool bNoTrack = (nFlags & kNoTrack) != 0 || QueryModeFlag();
  if (!bNoTrack && state.GetTrackedMenu() == this && !SendPrepare(kExtMsgPrepareMenu, false)) return false;
  if (!SendPrepare(kExtMsgPrepareOneMenuLevel, true)) return false;
  if (!bNoTrack) RefreshSystemCommands();
  const DWORD dwKeep = m_dwMenuFlags & (kMenuTopLevel | kMenuHasHidden);
  const DWORD dwKeptTrack = m_dwTrackFlags & (kHorizontal | kPaletteBk);
  ResetTrackingData();
  m_dwMenuFlags = dwKeep;
  m_dwTrackFlags = nFlags | dwKeptTrack;
  m_pCombinedCookie = pCookie;
  m_pfnCombinedPainter = pfnPaintCombined;
  m_bCookieIsObject = bCookieIsObject;
  const CExtPopupMenuWnd* pParent = GetParentMenu();
  const bool bExpanded = pParent != nullptr ? (pParent->m_dwMenuFlags & kMenuShowAll) != 0
                                            : ((nFlags & kExpandHidden) != 0 || !g_bMenuHideRarely);
  if (bExpanded) m_dwMenuFlags = (m_dwMenuFlags | kMenuShowAll) & ~static_cast<DWORD>(kMenuHasHidden);
  SyncTearOffBar();
  SyncLayout();
  POINT pt{x, y};
  if (x < 0 || y < 0) ::GetCursorPos(&pt);
  m_ptTrack = pt;
  m_bRectGiven = lpRectExclude != NULL;
  bool bJoined = false;
  if (lpRectExclude == NULL) {
    m_rcExcludeArea = RECT{pt.x - 3, pt.y - 3, pt.x + 3, pt.y + 3};
  } else {
    m_rcExcludeArea = *lpRectExclude;
    const CExtPopupMenuWnd* pTop = this;
    while (pTop->GetParentMenu() != nullptr) pTop = pTop->GetParentMenu();
    const int nAlign = popupplace::LevelAlignment(static_cast<int>(m_dwTrackFlags & kAlignMask), IsLayoutRightToLeft(),
                                                  pTop != this, static_cast<int>(pTop->m_dwTrackFlags & kAlignMask));
    m_dwTrackFlags = (m_dwTrackFlags & ~static_cast<DWORD>(kAlignMask)) | static_cast<DWORD>(nAlign);
    CExtPaintManager* pPM = CurrentPaintManager();
    CWnd* pCookieWnd = bCookieIsObject ? static_cast<CWnd*>(pCookie) : nullptr;
    bJoined = (nFlags & kJoinMask) == kJoinAlways ||
                ((nFlags & kJoinByLook) != 0 && pPM != nullptr && pPM->IsCombinedMenuAllowed(pCookieWnd));
  }
  m_nPlacementFlags = static_cast<BYTE>(bJoined ? (m_nPlacementFlags | kPlacementJoined)
                                                : (m_nPlacementFlags & ~kPlacementJoined));
  if (!CreatePopupWindow(m_hWndCmdReceiver)) return false;
  const HWND hWnd = m_hWnd;
  if ((nFlags & kSelectFirst) != 0) {
    SelectItem(FindNavigationTarget(menunav::kCodeCurrentOrFirst), false, false, false);
    if (!::IsWindow(hWnd)) return false;
  }
  // The opening animation starts while the window is still hidden: it
  // takes the screen beneath it now.
  if ((nFlags & kNoAnimation) == 0 && !bNoTrack) {
    SetAnimationKind(g_bExtMenuBarTracking ? 0 : g_nDefaultAnimationKind);
    if (GetParentMenu() == nullptr) SetSoundAtAnimationEnd(CExtSoundPlayer::kSoundMenuPopup);
    StartAnimation();
    if (GetAnimationKind() == 0) {
      SetAnimationKind(-1);
      StartAnimation();
    }
    if (!::IsWindow(hWnd)) return false;
  } else {
    SetAnimationKind(0);
    ResetAnimation();
  }
  ApplyWindowRegion(hWnd);
  if (!IsWin2000OrLater()) PassPaintMessages();
  ShowPopupNoActivate();
  PassPaintMessages();
  if (!::IsWindow(hWnd)) return false;
  if (!bNoTrack) SetFocusToThis();
  return true;
}

// A system command's row shows the window's own system menu entry: its
// text and, after the tab, its accelerator (Ctrl+F4 closes an MDI child);
// the menu's default entry is the row's default.
void CExtPopupMenuWnd::RefreshSystemCommandText(int nIndex, HWND hWnd) {
  const UINT nId = ItemGetCmdID(nIndex);
  const HMENU hSys = ::GetSystemMenu(hWnd, FALSE);
  char szText[256] = {0};
  MENUITEMINFOA mii = {};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_STATE | MIIM_STRING;
  mii.dwTypeData = szText;
  mii.cch = sizeof(szText) - 1;
  if (hSys == NULL || !::GetMenuItemInfoA(hSys, nId, FALSE, &mii) || szText[0] == '\0') return;
  ItemSetAccelText(nIndex, "");
  ItemSetPopupText(nIndex, szText);
  if (nId == SC_CLOSE && (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0) {
    ItemSetAccelText(nIndex, "Ctrl+F4");
    if (ExtMenuItemData* pItem = ItemGetInfo(nIndex)) pItem->MeasureItem();
  }
  if ((mii.fState & MFS_DEFAULT) != 0) ItemSetDefault(nIndex, true);
}

// The system commands follow the window they act on: their enabled states
// go to the commands of the receiver's profile, and to the rows. A row built
// from a window's own system menu has no command to read it from, and that
// menu's states are not kept up to date by the system (under Wine a
// maximised window's menu still offers Maximize): the row shows it itself.
void CExtPopupMenuWnd::RefreshSystemCommands() {
  for (int i = 0; i < ItemGetCount(); ++i) {
    ExtMenuItemData* pItem = ItemGetInfo(i);
    const UINT nId = pItem->GetCmdID();
    if (!pItem->IsCommand() || nId < 0xF000 || nId > 0xF1EF) continue;
    const HWND hWnd = pItem->m_hWndCmdReceiver != NULL ? pItem->m_hWndCmdReceiver : m_hWndCmdReceiver;
    if (!IsLive(hWnd)) continue;
    RefreshSystemCommandText(i, hWnd);
    pItem = ItemGetInfo(i);
    CExtCmdItem* pCmd = Services().GetCommand(m_hWndCmdReceiver, nId);
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const bool bMin = ::IsIconic(hWnd) != FALSE, bMax = ::IsZoomed(hWnd) != FALSE;
    bool bOn = ItemIsEnabled(i);
    switch (nId) {
      case SC_SIZE:
      case SC_MOVE:
        bOn = !bMin && !bMax;
        break;
      case SC_MINIMIZE:
        bOn = (dwStyle & WS_MINIMIZEBOX) != 0 && !bMin;
        break;
      case SC_MAXIMIZE:
        bOn = (dwStyle & WS_MAXIMIZEBOX) != 0 && !bMax;
        break;
      case SC_RESTORE:
        bOn = (dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0 && (bMin || bMax);
        break;
      case SC_CLOSE: {
        HMENU hSys = ::GetSystemMenu(hWnd, FALSE);
        const UINT nState = hSys != NULL ? ::GetMenuState(hSys, SC_CLOSE, MF_BYCOMMAND) : 0;
        bOn = nState == 0xFFFFFFFFu || (nState & (MF_DISABLED | MF_GRAYED)) == 0;
        break;
      }
      case SC_CONTEXTHELP:
        bOn = (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) != 0;
        break;
      default:
        continue;
    }
    if (pCmd != nullptr) pCmd->Enable(bOn);
    ItemEnable(i, bOn);
  }
}

// Creating and placing ---------------------------------------------------------------------------------------

SIZE CExtPopupMenuWnd::GetMenuSize() const {
  const RECT rc = GetContentRect();
  const RECT m = Services().GetMenuBorderMargins();
  const int nLeastW = 2 * std::max(m.left, m.right) + 10, nLeastH = 2 * std::max(m.top, m.bottom) + 10;
  const int nShadow = GetShadowSize();
  return SIZE{std::max<int>(rc.right - rc.left, nLeastW) + nShadow,
              std::max<int>(rc.bottom - rc.top, nLeastH) + nShadow};
}

RECT CExtPopupMenuWnd::CalcWindowRect() {
  m_nViewHeight = 0;
  MonitorParamsInit parms;
  const CExtPopupMenuWnd* pParent = GetParentMenu();
  if (m_bRectGiven)
    GetMonitorParmsForRect(parms, m_rcExcludeArea);
  else if (pParent != nullptr && pParent->GetSafeHwnd() != NULL)
    GetMonitorParmsForHwnd(parms, pParent->GetSafeHwnd());
  else
    GetMonitorParmsForPoint(parms, m_ptTrack);
  popupplace::PlacementRequest request;
  request.rcArea = g_bUseWorkArea ? parms.m_rcWorkArea : parms.m_rcMonitor;
  if (IsEmptyRc(request.rcArea)) {
    ::GetWindowRect(::GetDesktopWindow(), &request.rcArea);
    if (g_bUseWorkArea) ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &request.rcArea, 0);
  }
  request.size = GetMenuSize();
  int nAlign = static_cast<int>(m_dwTrackFlags & kAlignMask);
  if (pParent != nullptr && nAlign == kAlignAtPoint) {
    const int nParentAlign = static_cast<int>(pParent->m_dwTrackFlags & kAlignMask);
    if (nParentAlign != kAlignAtPoint) {
      m_dwTrackFlags = (pParent->m_dwTrackFlags & ~(kAlignMask | kHorizontal | kPaletteBk)) |
                       (m_dwTrackFlags & (kHorizontal | kPaletteBk));
      nAlign = nParentAlign;
    } else {
      nAlign = kAlignRightOf;
      RECT rcParent{}, rcGrand{};
      const CExtPopupMenuWnd* pGrand = pParent->GetParentMenu();
      if (pParent->GetSafeHwnd() != NULL && pGrand != nullptr && pGrand->GetSafeHwnd() != NULL) {
        ::GetWindowRect(pParent->GetSafeHwnd(), &rcParent);
        ::GetWindowRect(pGrand->GetSafeHwnd(), &rcGrand);
        if ((rcParent.left + rcParent.right) / 2 < (rcGrand.left + rcGrand.right) / 2) nAlign = kAlignLeftOf;
      }
    }
  }
  request.nAlign = nAlign;
  request.ptAnchor = m_ptTrack;
  request.rcExclude = m_rcExcludeArea;
  request.bHasExclude = m_bRectGiven;
  request.bSubPopup = pParent != nullptr;
  request.bJoined = (m_nPlacementFlags & kPlacementJoined) != 0;
  request.ptOrigin = popupplace::AlignPoint(nAlign, m_ptTrack, m_rcExcludeArea, request.size);
  const popupplace::Placement placement = popupplace::PlaceMenu(request);
  m_nPlacementFlags = static_cast<BYTE>(placement.bJoined ? (m_nPlacementFlags | kPlacementJoined)
                                                          : (m_nPlacementFlags & ~kPlacementJoined));
  m_nPlacementSide = placement.bJoined ? placement.nSide : 0;
  m_bCombine = placement.bJoined;
  m_dwMenuFlags &= ~static_cast<DWORD>(kMenuNeedsScrolling);
  m_rcWindow = placement.rcWindow;
  if (placement.bScroll) {
    m_dwMenuFlags |= kMenuNeedsScrolling;
    m_nViewHeight = std::max<int>(1, m_rcWindow.bottom - m_rcWindow.top - GetShadowSize());
  }
  JoinWindowToExclude(placement.bJoined ? placement.nSide : 0);
  RecalcServiceRects();
  return m_rcWindow;
}

// A joined menu's window also covers the excluded rectangle, where the
// opener is painted; the window's region leaves out the rest of the union.
void CExtPopupMenuWnd::JoinWindowToExclude(int nSide) {
  m_rgnWindow.DeleteObject();
  SetContentOrigin(POINT{0, 0});
  if (nSide == 0) return;
  const popupplace::JoinedWindow joined = popupplace::JoinWithExclude(m_rcWindow, GetShadowSize(), m_rcExcludeArea, nSide);
  m_rcWindow = joined.rcWindow;
  SetContentOrigin(POINT{joined.rcContent.left - m_rcWindow.left, joined.rcContent.top - m_rcWindow.top});
  HRGN hParts[2] = {NULL, NULL};
  for (int i = 0; i < 2; ++i) {
    RECT rc = joined.rcParts[i];
    ::OffsetRect(&rc, -m_rcWindow.left, -m_rcWindow.top);
    hParts[i] = ::CreateRectRgnIndirect(&rc);
  }
  if (hParts[0] != NULL && hParts[1] != NULL && m_rgnWindow.CreateRectRgn(0, 0, 0, 0) &&
      ::CombineRgn(static_cast<HRGN>(m_rgnWindow.GetSafeHandle()), hParts[0], hParts[1], RGN_OR) == ERROR)
    m_rgnWindow.DeleteObject();
  for (HRGN h : hParts)
    if (h != NULL) ::DeleteObject(h);
}

void CExtPopupMenuWnd::ApplyWindowRegion(HWND hWnd) {
  if (m_rgnWindow.GetSafeHandle() == NULL) return;
  HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
  if (hCopy != NULL && ::CombineRgn(hCopy, static_cast<HRGN>(m_rgnWindow.GetSafeHandle()), NULL, RGN_COPY) != ERROR)
    ::SetWindowRgn(hWnd, hCopy, FALSE);  // the window owns it now
  else if (hCopy != NULL)
    ::DeleteObject(hCopy);
}

bool CExtPopupMenuWnd::CreatePopupWindow(HWND hWndParent) {
  bool bHasEdit = false;
  for (int i = 0; i < ItemGetCount() && !bHasEdit; ++i) bHasEdit = ItemGetInfo(i)->IsInplaceEdit();
  if (bHasEdit || IsHorizontalNavigation()) SyncLayout();
  const RECT rc = CalcWindowRect();
  if (IsEmptyRc(rc)) return false;
  const char* pszClass =
      AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  if (IsLive(hWndParent)) {
    const LevelHold hold(this);
    ExtSendPointerMessage(hWndParent, kExtMsgPrepareDesktopBk, reinterpret_cast<WPARAM>(this), 0);
    if (!hold.StillHeld()) return false;  // this object may be gone
  }
  DWORD dwExStyle = WS_EX_TOPMOST | (IsWin2000OrLater() ? DWORD(WS_EX_NOINHERITLAYOUT) : 0u);
  if (QueryModeFlag()) dwExStyle = 0;
  if (!CreateEx(dwExStyle, pszClass, "", WS_POPUP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                IsLive(hWndParent) ? hWndParent : NULL, NULL))
    return false;
  if (bHasEdit) {
    // The receiver is asked for each edit: it may end the menu.
    const HWND hWnd = m_hWnd;
    CreateInplaceEdits();
    if (!::IsWindow(hWnd)) return false;
  }
  if (!QueryArrowCursor()) ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
  return true;
}

// The end of tracking ---------------------------------------------------------------------------------------

void CExtPopupMenuWnd::EndTrackingWithCommand(UINT nCmdId, HWND hWndReceiver) {
  MenuTrackingState& state = GetTrackingState();
  UINT* pnSlot = state.GetResultSlot();
  if (pnSlot != nullptr) *pnSlot = nCmdId;
  // Without a waiting caller the command is delivered whatever the flags
  // say: a message is then its only report.
  const bool bDeliver = (m_dwTrackFlags & kReturnCommand) == 0 || pnSlot == nullptr;
  const HWND hReceiver = IsLive(hWndReceiver) ? hWndReceiver : m_hWndCmdReceiver;
  CExtCmdManager* pManager = CmdManagerFromHolder();
  CExtCmdItem* pItem = (bDeliver && nCmdId != 0 && pManager != nullptr)
                           ? pManager->GetCommand(CmdProfileNameForWindow(hReceiver), nCmdId)
                           : nullptr;
  const bool bNoTrack = QueryModeFlag();
  for (CExtPopupMenuWnd* p = this; p != nullptr; p = p->GetParentMenu()) {
    p->m_wndItemTip.Hide();
    if (p->GetSafeHwnd() != NULL) ::ShowWindow(p->GetSafeHwnd(), SW_HIDE);
  }
  if (!IsWin2000OrLater()) PassPaintMessages();
  if (CExtPopupMenuWnd* pTop = state.GetTrackedMenu())
    if (pTop->GetSafeHwnd() != NULL) ::PostMessageA(pTop->GetSafeHwnd(), WM_CLOSE, 0, 0);
  if (g_bExtMenuBarTracking) CancelBarTrackingAll();
  // Nothing of this object is read from here on: delivering may run code
  // that ends the tracking.
  if (!IsLive(hReceiver) || bNoTrack) return;
  if (bDeliver && pItem != nullptr) {
    pItem->Deliver(hReceiver, false);
  } else if (bDeliver && nCmdId != 0) {
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    const CmdDelivery d = CmdDeliveryMessage(nCmdId, pt.x, pt.y);
    ::PostMessageA(hReceiver, d.nMessage, d.wParam, d.lParam);
  }
  PlayMenuSound(CExtSoundPlayer::kSoundMenuCommand);
}
