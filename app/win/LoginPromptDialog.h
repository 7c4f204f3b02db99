// Asks for the account's user name and password again when the service
// cannot log in: run modally by the main window, which does the login with
// what the user typed.
//
// Classes in this file: CLoginPromptDialog.
#ifndef ORVO_APP_LOGINPROMPTDIALOG_H
#define ORVO_APP_LOGINPROMPTDIALOG_H

#include "ExtButton.h"
#include "ExtEdit.h"
#include "ExtLabel.h"
#include "ExtNCW.h"
#include "ExtResizableDialog.h"

class CLoginPromptDialog : public CExtNCW<CExtResizableDialog> {
 public:
  explicit CLoginPromptDialog(CWnd* parent = nullptr);

  // Set before the dialog runs.
  void SetPrompt(const CString& prompt) { prompt_ = prompt; }
  void SetUserName(const CString& userName) { userName_ = userName; }
  void SetPassword(const CString& password) { password_ = password; }
  // What the user typed, after Login (empty fields are accepted; the user
  // name without blanks at its ends).
  CString GetUserName() const { return userName_; }
  CString GetPassword() const { return password_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CExtLabel promptLabel_;
  CExtLabel userNameLabel_;
  CExtLabel passwordLabel_;
  CExtEdit userNameEdit_;
  CExtEdit passwordEdit_;
  CExtButton cancelButton_;
  CExtButton loginButton_;
  CString userName_;
  CString password_;
  CString prompt_;
};

#endif  // ORVO_APP_LOGINPROMPTDIALOG_H
