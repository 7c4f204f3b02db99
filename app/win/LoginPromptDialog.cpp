#include "LoginPromptDialog.h"

#include "AppTexts.h"
#include "resource.h"

CLoginPromptDialog::CLoginPromptDialog(CWnd* parent)
    : CExtNCW<CExtResizableDialog>(IDD_LOGIN_PROMPT, parent), prompt_(orvo::app::kLoginPromptText) {}

void CLoginPromptDialog::DoDataExchange(CDataExchange* pDX) {
  CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LOGIN_PROMPT_TEXT, promptLabel_);
  DDX_Control(pDX, IDC_ACCOUNT_USER_NAME_LABEL, userNameLabel_);
  DDX_Control(pDX, IDC_ACCOUNT_PASSWORD_LABEL, passwordLabel_);
  DDX_Control(pDX, IDC_ACCOUNT_USER_NAME, userNameEdit_);
  DDX_Control(pDX, IDC_ACCOUNT_PASSWORD, passwordEdit_);
  DDX_Control(pDX, IDCANCEL, cancelButton_);
  DDX_Control(pDX, IDOK, loginButton_);
}

BOOL CLoginPromptDialog::OnInitDialog() {
  CExtNCW<CExtResizableDialog>::OnInitDialog();
  promptLabel_.SetWindowText(prompt_);
  userNameEdit_.SetWindowText(userName_);
  passwordEdit_.SetWindowText(password_);
  return TRUE;
}

void CLoginPromptDialog::OnOK() {
  userNameEdit_.GetWindowText(userName_);
  passwordEdit_.GetWindowText(password_);
  CExtNCW<CExtResizableDialog>::OnOK();
}
