// The menu bar in an MDI frame: the maximised child's document and caption
// buttons in its row, and the MDI client's child creation and activation
// without the flash of a restored child.
#include "ExtMenuControlBar.h"

#include "ExtBarMdiDocButton.h"
#include "ExtBarMdiRightButton.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtWndChecks.h"
#include "MenuBarLayoutRules.h"

namespace {

using extchk::IsLive;

// A dead window, a window without a system menu and a menu without SC_CLOSE (GetMenuState gives
// -1) all count as close disabled. GetSystemMenu with FALSE hands back the current menu and does
// not reset it.
bool IsCloseEnabledIn(HWND hWnd) {
  const HMENU hSysMenu = IsLive(hWnd) ? ::GetSystemMenu(hWnd, FALSE) : NULL;
  if (hSysMenu == NULL) return false;
  const UINT nState = ::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND);
  return nState != UINT(-1) && (nState & (MF_GRAYED | MF_DISABLED)) == 0;
}

// Redraw of the MDI client off while the client changes its children, and
// back on with one redraw of everything when it is done.
class ClientRedrawOff {
 public:
  explicit ClientRedrawOff(HWND hWndClient) : m_hWnd(hWndClient) { ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0); }
  ~ClientRedrawOff() {
    // What runs in the scope may destroy the client, and then there is nothing to switch back on.
    // Otherwise the redraw only invalidates, so the painting itself comes with the next WM_PAINT.
    if (!IsLive(m_hWnd)) return;
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  // A copy would switch drawing back on when the first of the two ends, while the other scope is
  // still at work.
  ClientRedrawOff(const ClientRedrawOff&) = delete;
  ClientRedrawOff& operator=(const ClientRedrawOff&) = delete;

 private:
  HWND m_hWnd;
};

}  // namespace

// The right button's class derives from the document button's, so the first IsKindOf is true for
// both and the second one tells them apart.
bool CExtMenuControlBar::IsMdiDocButton(int nIndex) const {
  const CExtBarButton* p = ToolbarGetButton(nIndex);
  return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CExtBarMdiDocButton)) &&
         !p->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton));
}

// The right button is either the last one or stands just before the chevron. With five buttons and
// a chevron at index 4, index 3 is the second place looked at; with kFlagNoChevron only the last
// button counts.
int CExtMenuControlBar::FindMdiRightButton() const {
  const int nCount = GetButtonsCount();
  if (nCount == 0) return -1;
  if (ToolbarGetButton(nCount - 1)->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton))) return nCount - 1;
  const bool bChevron = (GetMenuBarFlags() & menubar::kFlagNoChevron) == 0;
  if (nCount >= 2 && bChevron && ToolbarGetButton(nCount - 2)->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton)))
    return nCount - 2;
  return -1;
}

void CExtMenuControlBar::QueryMdiRightButtonInfo(mdibuttons::RightButtonInfo& info,
                                                 const CExtBarMdiRightButton* pButton, bool bHorizontal) const {
  // The reset comes first, so that the early return without a maximised child leaves the flags at
  // their defaults. The glyph size is filled in either way.
  info = mdibuttons::RightButtonInfo();
  bool bMaximised = false;
  const HWND hChild = GetActiveMdiChild(&bMaximised);
  info.sizeGlyph = mdibuttons::GlyphSide(g_PaintManager.m_bIsWinXPorLater, ::GetSystemMetrics(SM_CXSMSIZE),
                                         ::GetSystemMetrics(SM_CYSMSIZE), ::GetSystemMetrics(SM_CXSIZE),
                                         ::GetSystemMetrics(SM_CYSIZE));
  if (hChild == NULL || !bMaximised) return;
  info.nFlags = mdibuttons::FlagsOf(true, static_cast<unsigned long>(::GetWindowLongA(hChild, GWL_STYLE)),
                                    static_cast<unsigned long>(::GetWindowLongA(hChild, GWL_EXSTYLE)),
                                    IsCloseEnabledIn(hChild));
  // Without a button the glyphs are laid out in an empty rectangle; flags and glyph size do not
  // depend on it.
  const RECT rc = pButton != nullptr ? RECT(pButton->GetRect()) : RECT{0, 0, 0, 0};
  mdibuttons::LayOutGlyphs(info, rc, bHorizontal);
}

// Gathers the facts of the row and of the active child, lets DecideSync name the buttons to remove
// and to add, and carries that out. Past the early exits, true means that the row changed and its
// layout is left to the caller; RebuildButtonsFromMenu takes it as a reason to lay out.
bool CExtMenuControlBar::SyncMdiButtons(bool bRelayout) {
  if (!WantsMdiButtons()) {
    if (bRelayout) Relayout();
    return true;
  }
  if (GetDraggedBar() != nullptr) return false;
  bool bMaximised = false;
  const HWND hChild = GetActiveMdiChild(&bMaximised);
  mdibuttons::SyncFacts f;
  f.bMaximisedChild = hChild != NULL && bMaximised;
  f.bHasDocButton = IsMdiDocButton(0);
  f.bHasRightButton = FindMdiRightButton() >= 0;
  // The && keeps GetSystemMenu from being asked about a null child.
  f.bChildHasSystemMenu = f.bMaximisedChild && ::GetSystemMenu(hChild, FALSE) != NULL;
  const mdibuttons::SyncStep step = mdibuttons::DecideSync(f);
  // The right button first: its index is past the document button's.
  if (step.bRemoveRight) RemoveButton(FindMdiRightButton(), false);
  if (step.bRemoveDoc) RemoveButton(0, false);
  // Both buttons share one command. It is allocated when the first of them is needed, kept in
  // m_nMdiCmdId while buttons come and go, and given back in OnDestroy.
  if ((step.bAddRight || step.bAddDoc) && m_nMdiCmdId == 0) {
    CExtCmdManager* pManager = CmdManagerFromHolder();
    CExtCmdItem* pCmd = pManager != nullptr ? pManager->AllocateCommand(CmdProfileNameForWindow(m_hWnd), 0) : nullptr;
    if (pCmd == nullptr) return false;
    pCmd->SetUsageExempt(true);
    m_nMdiCmdId = pCmd->m_nCmdId;
  }
  if (step.bAddRight) {
    size_t nAt = m_buttons.size();
    // The chevron stays last. In a row of two menus and a chevron the size is 3, so the button
    // goes in at index 2 and the chevron moves to 3.
    if (m_pChevron != nullptr && nAt > 0 && m_buttons.back() == m_pChevron) --nAt;
    m_buttons.insert(m_buttons.begin() + static_cast<std::ptrdiff_t>(nAt),
                     new CExtBarMdiRightButton(this, m_nMdiCmdId, 0));
  }
  if (step.bAddDoc) {
    auto* pDoc = new CExtBarMdiDocButton(this, m_nMdiCmdId, 0);
    pDoc->SetDoubleClickCloses((GetMenuBarFlags() & menubar::kFlagDocDoubleClickCloses) != 0);
    // Inserting at the front moves every other button up by one, so the right button's index is
    // looked up afresh further down.
    m_buttons.insert(m_buttons.begin(), pDoc);
  }
  // These indexes were taken in the old row and could now mean a neighbouring button, so they go
  // back to none.
  if (step.Changes()) m_nTracked = m_nPressed = m_nHover = -1;
  // This runs for an unchanged row too: another child may have become active while both buttons
  // stayed in place.
  if (IsMdiDocButton(0)) static_cast<CExtBarMdiDocButton*>(ToolbarGetButton(0))->SetMdiChildHwnd(hChild);
  const int nRight = FindMdiRightButton();
  if (nRight >= 0) static_cast<CExtBarMdiDocButton*>(ToolbarGetButton(nRight))->SetMdiChildHwnd(hChild);
  if (bRelayout) {
    Relayout();
    return false;
  }
  return step.Changes();
}

void CExtMenuControlBar::ToolbarCalcLayout() {
  // The base class places the whole row first; only then do the button and chevron rectangles
  // exist from which the right button's own place is worked out.
  CExtToolControlBar::ToolbarCalcLayout();
  if (BarIsFloating()) return;
  const int nRight = FindMdiRightButton();
  CExtBarButton* pRight = ToolbarGetButton(nRight);
  if (pRight == nullptr || !pRight->IsVisible() || (pRight->GetStyle() & ExtTbbs::kHidden)) return;
  menubarlayout::RightButtonRow row;
  row.bHorizontal = m_pDockBar != nullptr ? !BarIsDockedVertically() : (m_dwStyle & 0xA000) != 0;
  GetClientRect(&row.rcClient);
  row.rcButton = pRight->GetRect();
  const CExtBarButton* pNext = ToolbarGetButton(nRight + 1);
  // The chevron counts only when it is the bar's own, visible and directly after the right button.
  // Otherwise its rectangle is not filled in.
  row.bChevronAfter = pNext != nullptr && pNext == m_pChevron && pNext->IsVisible();
  if (row.bChevronAfter) row.rcChevron = pNext->GetRect();
  pRight->SetRect(menubarlayout::PlaceRightButton(row));
}

// The MDI client's children ---------------------------------------------------------------------------

LRESULT CExtMenuControlBar::CreateMdiChildWithoutFlash(WPARAM wParam, LPARAM lParam) {
  // The client restores a maximised child before it shows a new one, and
  // shows a new child restored before it maximises it: the child is made
  // restored and maximised while nothing of the client is drawn.
  const HWND hClient = m_hWndMdiClient;
  auto* pCreate = reinterpret_cast<MDICREATESTRUCTA*>(lParam);
  HWND hNew = NULL;
  {
    ClientRedrawOff redrawOff(hClient);
    // This changes the caller's own structure, before the client reads it.
    if (pCreate != nullptr) pCreate->style &= ~WS_MAXIMIZE;
    hNew = reinterpret_cast<HWND>(CallPreviousProcParams(wParam, lParam));
    // The child is maximised inside the block, so the one redraw at the end of the scope already
    // shows it at its final size.
    if (IsLive(hNew)) ::ShowWindow(hNew, SW_SHOWMAXIMIZED);
  }
  return reinterpret_cast<LRESULT>(hNew);
}

LRESULT CExtMenuControlBar::ActivateMdiChildWithoutFlash(WPARAM wParam, LPARAM lParam) {
  bool bMaximised = false;
  GetActiveMdiChild(&bMaximised);
  // Without a maximised child there is no restored state to hide, so the message goes on as it
  // came.
  if (!bMaximised) return CallPreviousProcParams(wParam, lParam);
  const HWND hClient = m_hWndMdiClient;
  ClientRedrawOff redrawOff(hClient);
  const HWND hTarget = reinterpret_cast<HWND>(wParam);
  // A minimised target is restored while drawing is off, so that this step in between is not seen.
  if (IsLive(hTarget) && ::IsIconic(hTarget)) ::SendMessageA(hClient, WM_MDIRESTORE, wParam, 0);
  // The client finishes the activation before redrawOff is destroyed, so drawing returns only
  // after the switch.
  return CallPreviousProcParams(wParam, lParam);
}

void CExtMenuControlBar::ShowClientBarsMenu() {
  CFrameWnd* pFrame = FindDockingFrame();
  if (pFrame == nullptr) return;
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  // The order of the tests matters: the items are counted only after the popup was created and
  // filled. If one test fails the popup is still owned here and is deleted; after TrackPopupMenu
  // it must not be.
  if (!pPopup->CreatePopupMenu(pFrame->GetSafeHwnd()) ||
      !BuildBarsPopupMenu(pFrame, pPopup, 6, CWnd::FromHandle(m_hWndMdiClient), WM_CONTEXTMENU, 0) ||
      pPopup->ItemGetCount() == 0) {
    delete pPopup;
    return;
  }
  POINT pt;
  ::GetCursorPos(&pt);
  pPopup->TrackPopupMenu(CExtPopupMenuWnd::kCustomDraw, pt.x, pt.y);  // the tracking's now, shown or not
}
