// The main window's page selector: an owner-drawn list whose rows look like
// popup-menu items of the installed look (icon column on the left, the
// title beside it, the selected row highlighted and its title heavy). Each
// row names the page window that its selection shows; the owner shows it
// on LBN_SELCHANGE.
//
// Classes in this file: CIconListBox.
#ifndef ORVO_APP_ICONLISTBOX_H
#define ORVO_APP_ICONLISTBOX_H

#include "ExtCmdIcon.h"

#include <afxwin.h>

#include <memory>
#include <vector>

class CExtPaintManager;

class CIconListBox : public CListBox {
 public:
  struct Item {
    CString title;
    CExtCmdIcon icon;  // a copy of the page's icon
    HWND page;         // shown when the row is selected
  };

  CIconListBox();
  ~CIconListBox() override;

  // Appends a row (copying the icon and title); row i of the list box is
  // item i.
  void AddItem(const CExtCmdIcon& icon, const CString& title, HWND page);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  // An index outside the rows is a programming error (the framework's
  // invalid-argument failure).
  const Item& ItemAt(int index) const;
  // The widest icon plus its padding (10 for an empty list).
  int IconColumnWidth() const;
  // Hides every other row's page and shows the selected row's; false when
  // no row is selected.
  bool ShowSelectedPage();

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnFocusOrSelectionLost();
  DECLARE_MESSAGE_MAP()

 private:
  void Paint();
  // The icon column's background over rc, in the installed look.
  void PaintRowBackground(CDC& dc, CExtPaintManager* pm, const RECT& rc);
  void PaintRow(CDC& dc, CExtPaintManager* pm, Item& item, const RECT& rc, bool selected);

  std::vector<std::unique_ptr<Item>> items_;
};

#endif  // ORVO_APP_ICONLISTBOX_H
