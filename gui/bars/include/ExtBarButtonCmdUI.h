// The update-UI object of one toolbar button: what the application's
// command update handler sets (enabled, checked, indeterminate, radio)
// goes into the button's style bits and into the command item (of the id
// the button was created with) in the bar's profile, so that menus built
// from the same items (the chevron's) show the same state. Texts come
// from the command items: SetText does nothing.
//
// Classes in this file: ExtBarButtonCmdUI.
#ifndef ORVO_GUI_EXTBARBUTTONCMDUI_H
#define ORVO_GUI_EXTBARBUTTONCMDUI_H

#include "ExtBarButton.h"

class ExtBarButtonCmdUI : public CCmdUI {
 public:
  ExtBarButtonCmdUI(CExtBarButton* pButton, int nIndex, int nIndexMax);

  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetRadio(BOOL bOn = TRUE) override;
  void SetText(LPCTSTR lpszText) override;

 private:
  // The button's new style, redrawn at once when it changed.
  void SetButtonStyle(DWORD dwStyle);
  // The command item the state is written to, or null.
  CExtCmdItem* ButtonCmdItem() const;
  CExtBarButton* m_pButton;
  bool m_bChevron;
};

#endif  // ORVO_GUI_EXTBARBUTTONCMDUI_H
