/*
 * Keeps one child-dialog page per tab and swaps pages as the selection moves. Three vectors run in
 * parallel (page with its ownership flag, remembered focus window, page id), so an index means the
 * same tab in each and in the control itself. A switch comes from SetActivePage or from the
 * control's own notifications; both take the old page's focus, hide it, then show the new page and
 * give its focus back. RemoveAllPages empties the vectors and the tabs together.
 */
#include "PageTabCtrl.h"

#include "PageListLayout.h"

BEGIN_MESSAGE_MAP(CPageTabCtrl, CTabCtrl)
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_NOTIFY_REFLECT(TCN_SELCHANGING, CPageTabCtrl::OnSelChanging)
ON_NOTIFY_REFLECT(TCN_SELCHANGE, CPageTabCtrl::OnSelChange)
END_MESSAGE_MAP()

CPageTabCtrl::CPageTabCtrl() = default;

// After OnDestroy the list is empty and this loop does nothing; it deletes owned pages still
// listed when the object goes without that.
CPageTabCtrl::~CPageTabCtrl() {
  for (TabDelete& tab : pages_) {
    if (tab.deleteOnRemove) delete tab.page;
  }
}

// Answers the new index, or -1 when the hook refuses or the tab cannot be inserted. On -1 nothing
// is stored, so the caller still owns the page even with deleteOnRemove set.
int CPageTabCtrl::AddPage(CWnd* page, const CString& title, UINT pageId, bool deleteOnRemove) {
  const int index = PageCount();
  if (!OnPageInitialised(index) || InsertItem(index, title) < 0) return -1;
  pages_.push_back(TabDelete{page, deleteOnRemove});
  focus_.push_back(nullptr);
  ids_.push_back(pageId);
  // The control selects the first tab inserted by itself and no selection notification shows its
  // page, so that is done here.
  if (GetCurSel() == index) ShowPage(index);
  return index;
}

// A bad index throws instead of answering null; null means that the tab was added without a page.
CWnd* CPageTabCtrl::PageAt(int index) const {
  if (index < 0 || index >= PageCount()) AfxThrowInvalidArgException();
  return pages_[index].page;
}

bool CPageTabCtrl::SetActivePage(int index) {
  if (index < 0 || index >= GetItemCount() || index >= PageCount()) return false;
  const int current = GetCurSel();
  if (current == index) return true;
  if (current >= 0 && current < PageCount()) {
    // The focus is read before hiding, because hiding a page can move the focus out of it.
    RememberFocus(current);
    HidePage(current);
    OnPageDeactivated(current);
  }
  // SetCurSel sends neither TCN_SELCHANGING nor TCN_SELCHANGE, so the work of those two handlers
  // is done around it.
  SetCurSel(index);
  ShowPage(index);
  RestoreFocus(index);
  OnPageActivated(index);
  return true;
}

void CPageTabCtrl::RemoveAllPages() {
  for (int i = PageCount() - 1; i >= 0; --i) {
    // The hook runs while the page is still listed, so an override can call PageAt(i).
    OnPageDestroyed(i);
    if (pages_[i].deleteOnRemove) {
      CWnd* page = pages_[i].page;
      // The window goes while the page object is still whole. An owned page must not delete itself
      // when its window is destroyed, as the next line deletes it.
      if (page != nullptr && ::IsWindow(page->GetSafeHwnd())) page->DestroyWindow();
      delete page;
    }
  }
  pages_.clear();
  focus_.clear();
  ids_.clear();
  if (GetSafeHwnd() != nullptr) DeleteAllItems();
}

// The header's extent is the first tab's height, or its width when the tabs run down a side;
// without tabs it is 0.
CRect CPageTabCtrl::PageArea() const {
  CRect client;
  GetClientRect(&client);
  CRect header(0, 0, 0, 0);
  if (GetItemCount() > 0) GetItemRect(0, &header);
  const DWORD style = GetStyle();
  orvo::app::TabSide side = orvo::app::TabSide::kTop;
  int extent = header.Height();
  // The vertical test has to come first: TCS_RIGHT and TCS_BOTTOM are the same bit, so a vertical
  // control with its tabs on the right would otherwise count as kBottom.
  if ((style & TCS_VERTICAL) != 0) {
    side = (style & TCS_RIGHT) != 0 ? orvo::app::TabSide::kRight : orvo::app::TabSide::kLeft;
    extent = header.Width();
  } else if ((style & TCS_BOTTOM) != 0) {
    side = orvo::app::TabSide::kBottom;
  }
  const orvo::app::Box area = orvo::app::TabPageArea(
      orvo::app::Box{client.left, client.top, client.right, client.bottom}, side, extent, GetRowCount());
  return CRect(area.left, area.top, area.right, area.bottom);
}

void CPageTabCtrl::RememberFocus(int index) {
  HWND focus = ::GetFocus();
  HWND page = pages_[index].page != nullptr ? pages_[index].page->GetSafeHwnd() : nullptr;
  // When the focus is outside the page, the window remembered earlier stays.
  if (focus != nullptr && page != nullptr && ::IsChild(page, focus)) focus_[index] = focus;
}

void CPageTabCtrl::RestoreFocus(int index) {
  // The handle may be null or its window gone by now; IsWindow answers false for both.
  if (::IsWindow(focus_[index]) && ::IsWindowVisible(focus_[index])) ::SetFocus(focus_[index]);
}

void CPageTabCtrl::HidePage(int index) {
  CWnd* page = pages_[index].page;
  if (page != nullptr && ::IsWindow(page->GetSafeHwnd())) page->ShowWindow(SW_HIDE);
}

void CPageTabCtrl::ShowPage(int index) {
  CWnd* page = pages_[index].page;
  if (page == nullptr || !::IsWindow(page->GetSafeHwnd())) return;
  CRect area = PageArea();
  // The page is positioned in its own parent's coordinates: with the control at (10, 10) in that
  // parent, an area starting at (4, 25) moves to (14, 35).
  MapWindowPoints(page->GetParent(), &area);
  page->SetWindowPos(&CWnd::wndTop, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
  page->ShowWindow(SW_SHOW);
}

void CPageTabCtrl::OnDestroy() {
  RemoveAllPages();
  CTabCtrl::OnDestroy();
}

// Passes the focus on to the window remembered for the current page; with none remembered, it
// stays on the tab control.
void CPageTabCtrl::OnSetFocus(CWnd* pOldWnd) {
  CTabCtrl::OnSetFocus(pOldWnd);
  const int current = GetCurSel();
  if (current >= 0 && current < PageCount()) RestoreFocus(current);
}

void CPageTabCtrl::OnKillFocus(CWnd* pNewWnd) {
  CTabCtrl::OnKillFocus(pNewWnd);
  const int current = GetCurSel();
  if (current >= 0 && current < PageCount()) RememberFocus(current);
}

// GetCurSel still answers the old tab here, and the result 0 lets the change go on.
void CPageTabCtrl::OnSelChanging(NMHDR*, LRESULT* pResult) {
  const int current = GetCurSel();
  if (current >= 0 && current < PageCount()) {
    RememberFocus(current);
    HidePage(current);
    OnPageDeactivated(current);
  }
  *pResult = 0;
}

void CPageTabCtrl::OnSelChange(NMHDR*, LRESULT* pResult) {
  const int current = GetCurSel();
  if (current >= 0 && current < PageCount()) {
    // Shown first: only a visible window takes the focus.
    ShowPage(current);
    RestoreFocus(current);
    OnPageActivated(current);
  }
  *pResult = 0;
}

// Commands and notifications of the pages go on to the parent as they came.
BOOL CPageTabCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The parent's answer is dropped and TRUE returned, so the command is not routed a second time
  // through this control.
  CWnd* parent = GetParent();
  if (parent == nullptr) return FALSE;
  parent->SendMessage(WM_COMMAND, wParam, lParam);
  return TRUE;
}

BOOL CPageTabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return FALSE;
  *pResult = parent->SendMessage(WM_NOTIFY, wParam, lParam);
  return TRUE;
}

// Update requests go through the parent's routing, so that its handlers
// decide the state of commands shown in the pages.
BOOL CPageTabCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
    CWnd* parent = GetParent();
    return parent != nullptr && parent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  return CTabCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
