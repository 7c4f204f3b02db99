/*
 * Checks sign-up input in a fixed order and returns the first problem's text; the account rule
 * runs last, on complete fields with matching passwords.
 */
#include "AccountChecks.h"

#include "AppTexts.h"
#include "SettingRefusal.h"

namespace orvo::app {

CString SignUpProblem(const SignUpFields& fields) {
  if (fields.userName.IsEmpty() || fields.password.IsEmpty() || fields.retypedPassword.IsEmpty() ||
      fields.email.IsEmpty())
    return kFillRequiredFieldsText;
  if (fields.password != fields.retypedPassword) return kPasswordMismatchText;
  return AccountSaveRefusal(fields.userName, fields.password);
}

}  // namespace orvo::app
