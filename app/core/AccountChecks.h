// The checks of the account dialogs' input, apart from their windows.
//
// Functions in this file: SignUpProblem.
#ifndef ORVO_APP_ACCOUNTCHECKS_H
#define ORVO_APP_ACCOUNTCHECKS_H

#include <afx.h>

namespace orvo::app {

// The fields of a new account as the sign-up dialog collects them.
struct SignUpFields {
  CString userName;
  CString password;
  CString retypedPassword;
  CString email;
};

// What the sign-up dialog tells the user before it ends: "Please fill all
// required fields." when any field is empty, else "The password and the
// retype password do not match." when the two passwords differ (exactly,
// case counts), else the refusal of an account that the settings file
// would not give back as it is (a password with a blank at an end: the
// account would be made, and the program could never log in to it); empty
// when the fields may be sent.
CString SignUpProblem(const SignUpFields& fields);

}  // namespace orvo::app

#endif  // ORVO_APP_ACCOUNTCHECKS_H
