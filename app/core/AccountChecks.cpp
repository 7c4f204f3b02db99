#include "AccountChecks.h"

#include "AppTexts.h"

namespace orvo::app {

const char* SignUpProblem(const SignUpFields& fields) {
  if (fields.userName.IsEmpty() || fields.password.IsEmpty() || fields.retypedPassword.IsEmpty() ||
      fields.email.IsEmpty())
    return kFillRequiredFieldsText;
  if (fields.password != fields.retypedPassword) return kPasswordMismatchText;
  return nullptr;
}

}  // namespace orvo::app
