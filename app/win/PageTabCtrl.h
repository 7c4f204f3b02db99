// A tab control that can own child-dialog pages: one page per tab, the
// focus remembered per page, the current page sized into the display area.
// The main window keeps one hidden and gives it no pages; what it does in
// use is pass its pages' commands and notifications to its parent.
//
// Classes in this file: CPageTabCtrl.
#ifndef ORVO_APP_PAGETABCTRL_H
#define ORVO_APP_PAGETABCTRL_H

#include <afxcmn.h>

#include <vector>

class CPageTabCtrl : public CTabCtrl {
 public:
  struct TabDelete {
    CWnd* page;
    bool deleteOnRemove;  // the control deletes the page object on removal
  };

  CPageTabCtrl();
  ~CPageTabCtrl() override;

  // Adds a tab for a page (a child dialog of this control's parent).
  int AddPage(CWnd* page, const CString& title, UINT pageId, bool deleteOnRemove);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  CWnd* PageAt(int index) const;
  // Shows page `index`: false at or above the tab count; true when it is
  // the current page already.
  bool SetActivePage(int index);
  void RemoveAllPages();
  // The display area in this control's client coordinates.
  CRect PageArea() const;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Hooks around a page's life; the first answers whether it may be added.
  virtual bool OnPageInitialised(int index) { return index >= 0; }
  virtual void OnPageActivated(int) {}
  virtual void OnPageDeactivated(int) {}
  virtual void OnPageDestroyed(int) {}

  afx_msg void OnDestroy();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSelChanging(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnSelChange(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void RememberFocus(int index);
  void RestoreFocus(int index);
  void HidePage(int index);
  void ShowPage(int index);

  std::vector<TabDelete> pages_;
  std::vector<HWND> focus_;  // the window that had the focus inside each page
  std::vector<UINT> ids_;
};

#endif  // ORVO_APP_PAGETABCTRL_H
