#include "MainWindowPlaceholder.h"

#include "AppTexts.h"
#include "resource.h"

CMainWindowPlaceholder::CMainWindowPlaceholder() : CExtResDlg(IDD_QJHOST_DIALOG, nullptr) {}

// Enter on the default button and Escape both close it.
void CMainWindowPlaceholder::OnOK() { OnCancel(); }

void CMainWindowPlaceholder::OnCancel() { ::PostQuitMessage(orvo::app::kExitDone); }
