// Collects the fields of a new account (run modally by the main window when
// no user name is configured); it ends with IDOK only when every field is
// filled and the two passwords agree, and the caller then reads the fields.
//
// Classes in this file: CSignUpDialog.
#ifndef ORVO_APP_SIGNUPDIALOG_H
#define ORVO_APP_SIGNUPDIALOG_H

#include "AccountChecks.h"
#include "ExtButton.h"
#include "ExtEdit.h"
#include "ExtLabel.h"
#include "ExtNCW.h"
#include "ExtResizableDialog.h"

class CSignUpDialog : public CExtNCW<CExtResizableDialog> {
 public:
  explicit CSignUpDialog(CWnd* parent = nullptr);

  const orvo::app::SignUpFields& Fields() const { return fields_; }
  CString GetUserName() const { return fields_.userName; }
  CString GetPassword() const { return fields_.password; }
  CString GetEmail() const { return fields_.email; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  CExtLabel userNameLabel_;
  CExtLabel passwordLabel_;
  CExtLabel retypedLabel_;
  CExtLabel emailLabel_;
  CExtEdit userNameEdit_;
  CExtEdit passwordEdit_;
  CExtEdit retypedEdit_;
  CExtEdit emailEdit_;
  CExtButton signUpButton_;
  CExtButton cancelButton_;
  orvo::app::SignUpFields fields_;
};

#endif  // ORVO_APP_SIGNUPDIALOG_H
