#include "LoginPromptDialog.h"

#include "AppTexts.h"
#include "SettingRefusal.h"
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
  CString userName, password;
  userNameEdit_.GetWindowText(userName);
  passwordEdit_.GetWindowText(password);
  // The account is stored in the settings file before it is used: one that
  // the file would give back otherwise keeps the prompt open, with the box
  // that says which value and why.
  const CString refusal = orvo::app::AccountSaveRefusal(userName, password);
  if (!refusal.IsEmpty()) {
    AfxMessageBox(refusal, MB_OK);
    return;
  }
  userName_ = orvo::app::HostConfig::Tidied(&orvo::app::HostConfig::username, userName);
  password_ = password;
  CExtNCW<CExtResizableDialog>::OnOK();
}
