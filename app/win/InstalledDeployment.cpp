#include "InstalledDeployment.h"

#include <windows.h>

#include <vector>

namespace {

constexpr char kProgramKey[] = "Software\\Orvo5";
// Host names are at most 253 characters; anything longer is not one.
constexpr DWORD kLongestValue = 512;

// One value of the program's key as text (a number as its decimal text).
std::optional<CString> ReadValue(HKEY key, const char* name) {
  DWORD type = 0;
  std::vector<BYTE> data(kLongestValue + 1);
  DWORD size = kLongestValue;
  if (::RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD number = 0;
    memcpy(&number, data.data(), sizeof number);
    CString text;
    text.Format("%lu", static_cast<unsigned long>(number));
    return text;
  }
  if (type != REG_SZ) return std::nullopt;
  data[size] = 0;  // a stored string need not end with its NUL
  return CString(reinterpret_cast<const char*>(data.data()));
}

}  // namespace

orvo::app::ServiceDeployment InstalledDeployment() {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kProgramKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return orvo::app::BuiltInDeployment();
  orvo::app::ServiceDeployment deployment =
      orvo::app::ReadDeployment([key](const char* name) { return ReadValue(key, name); });
  ::RegCloseKey(key);
  return deployment;
}
