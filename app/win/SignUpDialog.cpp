/*
 * Takes a new account's fields from the controls and lets OK close the dialog only once
 * SignUpProblem returns an empty text. The data exchange moves the four texts between the controls
 * and fields_, which OnOK tidies and checks before the base class ends the dialog, so the caller
 * reads the values that were checked.
 */
#include "SignUpDialog.h"

#include "resource.h"

CSignUpDialog::CSignUpDialog(CWnd* parent) : CExtNCW<CExtResizableDialog>(IDD_SIGN_UP, parent) {}

void CSignUpDialog::DoDataExchange(CDataExchange* pDX) {
  CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ACCOUNT_USER_NAME_LABEL, userNameLabel_);
  DDX_Control(pDX, IDC_ACCOUNT_PASSWORD_LABEL, passwordLabel_);
  DDX_Control(pDX, IDC_ACCOUNT_RETYPED_LABEL, retypedLabel_);
  DDX_Control(pDX, IDC_ACCOUNT_EMAIL_LABEL, emailLabel_);
  DDX_Control(pDX, IDC_ACCOUNT_USER_NAME, userNameEdit_);
  DDX_Control(pDX, IDC_ACCOUNT_PASSWORD, passwordEdit_);
  DDX_Control(pDX, IDC_ACCOUNT_RETYPED_PASSWORD, retypedEdit_);
  DDX_Control(pDX, IDC_ACCOUNT_EMAIL, emailEdit_);
  DDX_Control(pDX, IDOK, signUpButton_);
  DDX_Control(pDX, IDCANCEL, cancelButton_);
  DDX_Text(pDX, IDC_ACCOUNT_USER_NAME, fields_.userName);
  DDX_Text(pDX, IDC_ACCOUNT_PASSWORD, fields_.password);
  DDX_Text(pDX, IDC_ACCOUNT_RETYPED_PASSWORD, fields_.retypedPassword);
  DDX_Text(pDX, IDC_ACCOUNT_EMAIL, fields_.email);
}

void CSignUpDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The user name as the account is made and stored: without blanks at its
  // ends.
  using orvo::app::HostConfig;
  const CString userName = HostConfig::Tidied(&HostConfig::username, fields_.userName);
  if (userName != fields_.userName) {
    fields_.userName = userName;
    // The control has to follow fields_: if a problem keeps the dialog open, the user sees the
    // name that was checked.
    userNameEdit_.SetWindowText(userName);
  }
  // A problem keeps the dialog open with what the user typed.
  const CString problem = orvo::app::SignUpProblem(fields_);
  if (!problem.IsEmpty()) {
    AfxMessageBox(problem, MB_OK);
    return;
  }
  CExtNCW<CExtResizableDialog>::OnOK();
}
