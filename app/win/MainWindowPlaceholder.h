// The resident service's window until the main window with its pages is
// built: a library dialog from the main window's template that says that
// Orvo5 runs; closing it posts WM_QUIT, as Exit of the main window does.
//
// Classes in this file: CMainWindowPlaceholder.
#ifndef ORVO_APP_MAINWINDOWPLACEHOLDER_H
#define ORVO_APP_MAINWINDOWPLACEHOLDER_H

#include "ExtResDlg.h"

class CMainWindowPlaceholder : public CExtResDlg {
 public:
  CMainWindowPlaceholder();
  void OnOK() override;
  void OnCancel() override;
};

#endif  // ORVO_APP_MAINWINDOWPLACEHOLDER_H
