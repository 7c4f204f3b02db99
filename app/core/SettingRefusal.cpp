/*
 * Turns a problem found in a settings record into a sentence for the user. SettingRefusalText
 * opens the sentence with the name SettingName finds for the field, then adds the reason by fault.
 * AccountSaveRefusal builds a record from a typed account and passes its first problem through the
 * same path.
 */
#include "SettingRefusal.h"

namespace orvo::app {

namespace {

struct NamedSetting {
  CString HostConfig::*field;
  const char* name;
};
const NamedSetting kNames[] = {
    {&HostConfig::username, "user name"},
    {&HostConfig::password, "password"},
    {&HostConfig::hostname, "host name"},
    {&HostConfig::hfPath, "Web Folder path"},
    {&HostConfig::psfPath, "Public Shared Folder path"},
    {&HostConfig::prsfPath, "Protected Shared Folder path"},
    {&HostConfig::prsfUsername, "Protected Shared Folder user name"},
    {&HostConfig::prsfPassword, "Protected Shared Folder password"},
    {&HostConfig::ifPath, "Incoming Folder path"},
    {&HostConfig::ifUsername, "Incoming Folder user name"},
    {&HostConfig::ifPassword, "Incoming Folder password"},
};

}  // namespace

// Compares member pointers, so the table's order does not matter. A field without an entry gets
// the general word "setting", never null, which keeps the %s in SettingRefusalText valid.
const char* SettingName(CString HostConfig::*field) {
  for (const NamedSetting& n : kNames) {
    if (n.field == field) return n.name;
  }
  return "setting";
}

// A line break in ifPath gives "The Incoming Folder path cannot be saved: it holds a line break,
// ...".
CString SettingRefusalText(const SettingProblem& problem) {
  CString text;
  if (!problem) return text;
  text.Format("The %s cannot be saved: ", SettingName(problem.field));
  switch (problem.fault) {
    case SettingFault::kLineBreak:
      text += "it holds a line break, which the settings file hostcfg.txt cannot keep.";
      break;
    case SettingFault::kEndOfText:
      text += "it holds the character Ctrl+Z, which the settings file hostcfg.txt cannot keep.";
      break;
    case SettingFault::kEndBlank:
      text += "it begins or ends with a blank, which the settings file hostcfg.txt does not keep. Please type it "
              "without that blank.";
      break;
    case SettingFault::kTooLong:
      // AppendFormat keeps the opening already in the text; Format would replace it.
      text.AppendFormat("it is longer than the %d characters that the settings file hostcfg.txt keeps for it.",
                        HostConfig::LongestValue(problem.field));
      break;
    case SettingFault::kNone: break;
  }
  return text;
}

CString AccountSaveRefusal(const CString& userName, const CString& password) {
  HostConfig account;
  // Only the user name is tidied. The password is checked exactly as typed.
  account.username = HostConfig::Tidied(&HostConfig::username, userName);
  account.password = password;
  return SettingRefusalText(account.FirstUnsavable());
}

}  // namespace orvo::app
