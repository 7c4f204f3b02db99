/*
 * Wraps the standard file dialog and changes the OK button's text in OnInitDialog, after the base
 * class has set the dialog up.
 */
#include "UploadFileDialog.h"

#include "AppTexts.h"

CUploadFileDialog::CUploadFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                                     LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd) {}

BOOL CUploadFileDialog::OnInitDialog() {
  CFileDialog::OnInitDialog();
  SetControlText(IDOK, orvo::app::kChooserOkText);
  return TRUE;
}
