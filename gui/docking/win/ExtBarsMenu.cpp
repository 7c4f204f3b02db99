// The bars context menu: the event record offered to the frame, the list
// of the frame's bars, the bar's right-click menu and the options menus of
// the caption buttons.
//
// Lifetime: a menu handed to TrackPopupMenu belongs to the tracking from
// that call on, whatever it returns; the code here never touches it after.
// Offering the record to the frame and giving the focus may destroy the
// bar; the bar's window handle is tested after each.
#include "BarsMenuRules.h"
#include "ExtBarKinds.h"
#include "ExtBarNcAreaButton.h"
#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "ExtShowHidePanelsMenu.h"
#include "ExtWndChecks.h"

namespace {

enum : UINT { kTrackAtCursor = CExtPopupMenuWnd::kCustomDraw };
enum : UINT { kIdsShowHidePanels = 30009 };

// The frame a record is offered to: the source bar's dock site; else its
// parent frame (the frame above a small floating frame); else its parent.
CWnd* ChooseTargetFrame(CWnd* pSource) {
  if (pSource == nullptr || pSource->m_hWnd == NULL) return nullptr;
  CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, pSource);
  if (pBar != nullptr && pBar->m_pDockSite != nullptr) return pBar->m_pDockSite;
  CFrameWnd* pFrame = pSource->GetParentFrame();
  if (pFrame != nullptr) {
    if (!pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) return pFrame;
    CFrameWnd* pAbove = pFrame->GetParentFrame();
    return pAbove != nullptr ? pAbove : pFrame;
  }
  const HWND hWndParent = ::GetParent(pSource->m_hWnd);
  return hWndParent != NULL ? CWnd::FromHandle(hWndParent) : nullptr;
}

std::vector<bool> SeparatorFlags(CExtPopupMenuWnd& popup) {
  std::vector<bool> flags;
  for (int i = 0; i < popup.ItemGetCount(); ++i) flags.push_back(popup.ItemGetCmdID(i) == kMenuCmdSeparator);
  return flags;
}

// A bar is listed when it has a live window, is not a nested container,
// not temporarily hidden, not hidden while an OLE item is in place active,
// and has a window text.
bool IsListable(CExtControlBar* pBar, bool bOleInPlace, CString& strText) {
  if (pBar->m_hWnd == NULL || !::IsWindow(pBar->m_hWnd) || ExtIsNestedContainer(pBar)) return false;
  if (pBar->m_nStateFlags & CControlBar::tempHide) return false;
  if (bOleInPlace && (pBar->m_dwStyle & CBRS_HIDE_INPLACE)) return false;
  pBar->GetWindowText(strText);
  return !strText.IsEmpty();
}

void RegisterBarCommand(CFrameWnd* pFrame, UINT nId, const CString& strText) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (pManager == nullptr) return;
  CExtCmdItem item(nId);
  item.m_sMenuText = strText;
  pManager->SetupCommand(CmdProfileNameForWindow(pFrame->m_hWnd), item, true);
}

using extchk::Inflated;
using extchk::RectHolds;

}  // namespace

// The event record ------------------------------------------------------------------------

CExtControlBar::POPUP_MENU_EVENT_DATA::POPUP_MENU_EVENT_DATA(WORD nEventType, CExtPopupMenuWnd* pPopup,
                                                             CWnd* pSource, POINT ptScreen, UINT nMsgId,
                                                             LPARAM lExtra)
    : m_nEventType(nEventType),
      m_pPopup(pPopup),
      m_pSource(pSource),
      m_nMsgId(nMsgId),
      m_lExtra(lExtra),
      m_pTargetFrame(nullptr),
      m_nFlags(0),
      m_ptScreen(ptScreen),
      m_hWndSource(pSource != nullptr ? pSource->GetSafeHwnd() : NULL) {
  if (m_ptScreen.x < 0 || m_ptScreen.y < 0) {
    if (!::GetCursorPos(&m_ptScreen)) m_ptScreen = POINT{0, 0};
  }
}

CExtControlBar::POPUP_MENU_EVENT_DATA::~POPUP_MENU_EVENT_DATA() {}

bool CExtControlBar::POPUP_MENU_EVENT_DATA::IsBarsMenuEvent() const {
  return barsmenu::IsBarsMenuEvent(m_nEventType);
}

bool CExtControlBar::POPUP_MENU_EVENT_DATA::NotifyTarget(bool bAfter) {
  m_nFlags = static_cast<BYTE>(bAfter ? (m_nFlags | kAfter) : (m_nFlags & ~kAfter));
  m_pTargetFrame = nullptr;
  if (m_hWndSource == NULL || !::IsWindow(m_hWndSource)) return false;
  m_pTargetFrame = ChooseTargetFrame(m_pSource);
  if (m_pTargetFrame == nullptr || m_pTargetFrame->m_hWnd == NULL) return false;
  // The record's address travels in WPARAM: only a window of this thread
  // is offered it.
  return ExtSendPointerMessage(m_pTargetFrame->m_hWnd, kExtMsgConstructPopupMenu, reinterpret_cast<WPARAM>(this),
                               0) != 0;
}

// The list of the frame's bars -----------------------------------------------------------------------

bool BuildBarsPopupMenu(CFrameWnd* pFrame, CExtPopupMenuWnd* pPopup, WORD nEventType, CWnd* pSource, UINT nMsgId,
                        LPARAM lExtra) {
  if (pFrame == nullptr || pPopup == nullptr) return true;
  CExtControlBar::POPUP_MENU_EVENT_DATA record(nEventType, pPopup, pSource, POINT{-1, -1}, nMsgId, lExtra);
  if (!record.NotifyTarget(false)) {
    CArray<CExtControlBar*, CExtControlBar*> bars;
    CExtControlBar::CollectFrameBarsOf(pFrame, nullptr, bars, barsmenu::kCollectEverything, POINT{0, 0});
    const bool bOleInPlace = IsOleInPlaceActive(pFrame);
    CExtControlBar* pLast = nullptr;
    for (int i = 0; i < bars.GetSize(); ++i) {
      CExtControlBar* pBar = bars[i];
      CString strText;
      if (!IsListable(pBar, bOleInPlace, strText)) continue;
      if (barsmenu::NeedsSeparatorBefore(pLast != nullptr, pLast != nullptr && pLast->IsFixedModeForLayout(),
                                         pBar->IsFixedModeForLayout()))
        pPopup->ItemInsert(kMenuCmdSeparator, -1);
      RegisterBarCommand(pFrame, static_cast<UINT>(pBar->GetDlgCtrlID()), strText);
      if (pBar->InsertIntoBarsMenu(pPopup)) pLast = pBar;
    }
  }
  // Also from what a frame that took the event over put in.
  for (int nIndex : barsmenu::DoubledSeparators(SeparatorFlags(*pPopup))) pPopup->ItemRemove(nIndex);
  record.NotifyTarget(true);
  const int nCount = pPopup->ItemGetCount();
  if (nCount > 0 && pPopup->ItemGetCmdID(nCount - 1) == kMenuCmdSeparator) pPopup->ItemRemove(nCount - 1);
  return true;
}

bool CExtControlBar::InsertIntoBarsMenu(CExtPopupMenuWnd* pPopup) {
  if (pPopup == nullptr || (m_nBarFlags & kBarInBarsMenu) == 0 || IsLayoutLocked() || m_hWnd == NULL) return false;
  return pPopup->ItemInsert(static_cast<UINT>(GetDlgCtrlID()), -1);
}

// The bar's right-click menu ---------------------------------------------------------------------------

void CExtControlBar::TrackBarsContextMenu(UINT nEventType, bool bFromNonClient) {
  CFrameWnd* pFrame = FindDockingFrame();
  const HWND hWndBar = m_hWnd;
  const HWND hWndOwner = m_hWndOwner != NULL ? m_hWndOwner : ::GetParent(m_hWnd);
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  if (!pPopup->CreatePopupMenu(hWndOwner)) {
    delete pPopup;
    return;
  }
  BuildBarsPopupMenu(pFrame, pPopup, static_cast<WORD>(nEventType), this, WM_RBUTTONUP, 0);
  if (pPopup->ItemGetCount() == 0 || !::IsWindow(hWndBar)) {
    delete pPopup;
    return;
  }
  if (!bFromNonClient) {
    HWND hWndChild = ::GetWindow(hWndBar, GW_CHILD);
    if (hWndChild != NULL && QueryFocusChangingEnabledForBar(hWndChild)) ::SetFocus(hWndChild);
    CExtPopupMenuWnd::PumpWaitingMessages();
    if (::IsWindow(hWndBar)) {
      m_nNcStateFlags |= kNcFocusInside;
      ::SendMessage(hWndBar, WM_NCPAINT, 0, 0);
    }
  } else if (hWndOwner != NULL && QueryFocusChangingEnabledForBar(hWndOwner)) {
    ::SetFocus(hWndOwner);
  }
  POINT pt{0, 0};
  ::GetCursorPos(&pt);
  pPopup->TrackPopupMenu(kTrackAtCursor, pt.x, pt.y);  // the tracking owns the menu now
}

bool AppendShowHidePanelsMenu(CFrameWnd* pFrame, CExtPopupMenuWnd* pPopup, WORD nEventType, CWnd* pSource,
                              UINT nMsgId, LPARAM lExtra, bool bRemoveIfEmpty) {
  if (pFrame == nullptr || pPopup == nullptr) return false;
  CString strText;
  if (!ExtLoadLibraryString(strText, kIdsShowHidePanels)) strText = "&Show/hide panels";
  if (!pPopup->ItemInsert(kMenuCmdSubPopup, -1, strText)) return false;
  const int nItem = pPopup->ItemGetCount() - 1;
  CExtPopupMenuWnd* pSub = pPopup->ItemGetPopup(nItem);
  if (pSub != nullptr) BuildBarsPopupMenu(pFrame, pSub, nEventType, pSource, nMsgId, lExtra);
  if (!bRemoveIfEmpty || (pSub != nullptr && pSub->ItemGetCount() > 0)) return true;
  pPopup->ItemRemove(nItem);
  return false;
}

// The options menu of the caption's Options button ---------------------------------------------------------

bool CExtBarNcAreaButton::TrackOptionsMenu() {
  // An offer to the frame may destroy the bar, and with it its caption
  // buttons, this one too: from the first offer on the bar's window tells
  // whether anything of either may still be read.
  CExtControlBar* pBar = m_pBar;
  const HWND hWndBar = pBar->m_hWnd;
  CFrameWnd* pFrame = pBar->FindDockingFrame();
  if (pFrame == nullptr || pFrame->m_hWnd == NULL) return false;
  const HWND hWndFrame = pFrame->m_hWnd;
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  if (!pPopup->CreatePopupMenu(hWndFrame)) {
    delete pPopup;
    return false;
  }
  const LPARAM lButton = reinterpret_cast<LPARAM>(this);
  CExtControlBar::POPUP_MENU_EVENT_DATA record(barsmenu::kEventOptionsButton, pPopup, pBar, POINT{-1, -1},
                                               WM_NCLBUTTONDOWN, lButton);
  if (!record.NotifyTarget(false) && ::IsWindow(hWndBar))
    AppendShowHidePanelsMenu(pFrame, pPopup, barsmenu::kEventOptionsBarsList, pBar, WM_NCLBUTTONDOWN, lButton,
                             false);
  record.NotifyTarget(true);
  if (pPopup->ItemGetCount() == 0 || !::IsWindow(hWndFrame) || !::IsWindow(hWndBar)) {
    delete pPopup;  // never handed to the tracking: still this code's
    return false;
  }
  const RECT rc = Inflated(ScreenRect(), 1);
  if (pBar->QueryFocusChangingEnabledForBar(hWndFrame)) ::SetFocus(hWndFrame);
  if (!::IsWindow(hWndBar)) {
    delete pPopup;
    return false;
  }
  const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
  return pPopup->TrackPopupMenu(kTrackAtCursor | CExtPopupMenuWnd::kJoinByLook | CExtPopupMenuWnd::kAlignBelow, x,
                                y, &rc, this, &CExtBarNcAreaButton::PaintOverMenu);
}

bool CExtDynamicBarNcAreaButtonMenu::OnClick(const POINT& ptWnd) {
  m_nState = static_cast<BYTE>(m_nState & ~(barcaption::kHover | barcaption::kPressed));
  if (IsFrameInHelpMode(m_pBar)) return true;
  if (!RectHolds(m_rc, ptWnd)) return false;
  CExtControlBar* pBar = m_pBar;
  ExtDynamicBarState* pState = dynamic_cast<ExtDynamicBarState*>(pBar);
  CFrameWnd* pFrame = pBar->FindDockingFrame();
  if (pState == nullptr || pFrame == nullptr) return false;
  const HWND hWndBar = pBar->m_hWnd;
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  if (!pPopup->CreatePopupMenu(pFrame->m_hWnd)) {
    delete pPopup;
    return false;
  }
  CExtControlBar::POPUP_MENU_EVENT_DATA record(barsmenu::kEventDynamicStateMenu, pPopup, m_pBar, POINT{-1, -1},
                                               WM_NCLBUTTONDOWN, reinterpret_cast<LPARAM>(this));
  // The state commands go to the bar, whose window procedure takes them: a
  // frame routes no commands to its bars. A bar the offer destroyed (this
  // button with it) fills nothing.
  if (!record.NotifyTarget(false) && ::IsWindow(hWndBar)) pState->PopulateStateMenu(pPopup, pBar);
  record.NotifyTarget(true);
  if (pPopup->ItemGetCount() == 0 || !::IsWindow(hWndBar)) {
    delete pPopup;
    return false;
  }
  m_nState |= barcaption::kHover | barcaption::kPressed;
  if (m_pBar->QueryFocusChangingEnabledForBar(hWndBar)) ::SetFocus(hWndBar);
  if (!::IsWindow(hWndBar)) {
    delete pPopup;  // never handed to the tracking: still this code's
    return false;
  }
  m_pBar->m_nNcStateFlags |= CExtControlBar::kNcFocusInside;
  ::SendMessage(hWndBar, WM_NCPAINT, 0, 0);
  PassPaintMessages(true, true, true);
  const RECT rc = ScreenRect();
  // Tracked to the end, so that the button's look returns to normal when
  // the menu closes.
  const bool bTracked = pPopup->TrackPopupMenu(kTrackAtCursor | CExtPopupMenuWnd::kModal, (rc.left + rc.right) / 2,
                                               (rc.top + rc.bottom) / 2, &rc);
  if (::IsWindow(hWndBar)) {
    m_nState = static_cast<BYTE>(m_nState & ~(barcaption::kHover | barcaption::kPressed));
    ::SendMessage(hWndBar, WM_NCPAINT, 0, 0);
  }
  return bTracked;
}
