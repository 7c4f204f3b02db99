// What the user is told when a value cannot go into the settings file as
// it is: which value (named as the windows name it) and why. Nothing of
// the record is saved then, and the window keeps what was typed.
//
// Functions in this file: SettingName, SettingRefusalText,
// AccountSaveRefusal.
#ifndef ORVO_APP_SETTINGREFUSAL_H
#define ORVO_APP_SETTINGREFUSAL_H

#include "HostConfig.h"

namespace orvo::app {

// The field as the windows call it, in the middle of a sentence ("password",
// "Incoming Folder path").
const char* SettingName(CString HostConfig::*field);

// "The password cannot be saved: it begins or ends with a blank, ..."; an
// empty text when there is no problem.
CString SettingRefusalText(const SettingProblem& problem);

// The account the login prompt or the sign-up dialog hands back, before it
// is used: the text that refuses it, empty when the settings file keeps it
// as it is (the user name given tidied).
CString AccountSaveRefusal(const CString& userName, const CString& password);

}  // namespace orvo::app

#endif  // ORVO_APP_SETTINGREFUSAL_H
