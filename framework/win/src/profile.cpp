// Application profile: HKEY_CURRENT_USER\Software\<key>\<profile>\<section>
// after SetRegistryKey, otherwise the INI file named by m_pszProfileName.
#include "winstate.h"

#include <cstdlib>
#include <vector>

#include "dlgtemplate.h"

namespace {

// Closes a registry key when it goes out of scope.
class RegKey {
 public:
  // Takes over the handle, which may be null when opening failed, so callers check get() before
  // use.
  explicit RegKey(HKEY hKey) : hKey_(hKey) {}
  ~RegKey() {
    if (hKey_ != nullptr) ::RegCloseKey(hKey_);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  HKEY get() const { return hKey_; }

 private:
  HKEY hKey_;
};

}  // namespace

// Moves profile storage to the registry: the methods below choose it whenever m_pszRegistryKey is
// not null, and a null argument still stores an empty string. Both members are released with free,
// so other code that sets them must allocate with malloc or _strdup. m_pszAppName has to be set
// before this call.
void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  free(const_cast<LPTSTR>(m_pszRegistryKey));
  m_pszRegistryKey = _strdup(lpszRegistryKey != nullptr ? lpszRegistryKey : "");
  // The application's key under the company key is named after the application.
  free(const_cast<LPTSTR>(m_pszProfileName));
  m_pszProfileName = _strdup(m_pszAppName != nullptr ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString strKey;
  strKey.LoadString(nIDRegistryKey);
  SetRegistryKey(strKey);
}

// Opens or creates the key level by level and returns null if a level fails. The caller closes the
// result, which stays valid although RegKey closes the handles of the two keys above it.
HKEY CWinApp::GetAppRegistryKey() {
  if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) return nullptr;
  HKEY hSoftKey = nullptr, hCompanyKey = nullptr, hAppKey = nullptr;
  DWORD dw;
  if (::RegOpenKeyEx(HKEY_CURRENT_USER, "software", 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS) {
    RegKey soft(hSoftKey);
    if (::RegCreateKeyEx(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                         nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS) {
      RegKey company(hCompanyKey);
      ::RegCreateKeyEx(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                       nullptr, &hAppKey, &dw);
    }
  }
  return hAppKey;
}

// A missing section is created, even when the caller wants to read. The caller closes the result;
// the application's key is closed here.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
  HKEY hAppKey = GetAppRegistryKey();
  if (hAppKey == nullptr || lpszSection == nullptr) {
    if (hAppKey != nullptr) ::RegCloseKey(hAppKey);
    return nullptr;
  }
  RegKey app(hAppKey);
  HKEY hSectionKey = nullptr;
  DWORD dw;
  ::RegCreateKeyEx(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                   &hSectionKey, &dw);
  return hSectionKey;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  if (m_pszRegistryKey != nullptr) {
    RegKey sec(GetSectionKey(lpszSection));
    if (sec.get() == nullptr) return static_cast<UINT>(nDefault);
    DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
    LONG lResult = ::RegQueryValueEx(sec.get(), lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &dwCount);
    // A value of another type or size counts as missing. Negative numbers survive as bit patterns:
    // -1 is stored as 0xFFFFFFFF and is -1 again once the caller casts the UINT to int.
    if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD)) return static_cast<UINT>(dwValue);
    return static_cast<UINT>(nDefault);
  }
  return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  if (m_pszRegistryKey != nullptr) {
    RegKey sec(GetSectionKey(lpszSection));
    if (sec.get() == nullptr) return FALSE;
    DWORD dwValue = static_cast<DWORD>(nValue);
    return ::RegSetValueEx(sec.get(), lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue) ==
           ERROR_SUCCESS;
  }
  CString text;
  text.Format("%d", nValue);
  return ::WritePrivateProfileString(lpszSection, lpszEntry, text, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  // GetProfileBinary passes null here, and the CString results below need a real string.
  if (lpszDefault == nullptr) lpszDefault = "";
  if (m_pszRegistryKey != nullptr) {
    RegKey sec(GetSectionKey(lpszSection));
    if (sec.get() == nullptr) return lpszDefault;
    DWORD dwType = 0, dwCount = 0;
    // This first query gets type and size. A value that is not REG_SZ yields the default, but one
    // of zero bytes yields an empty string.
    LONG lResult = ::RegQueryValueEx(sec.get(), lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    if (lResult != ERROR_SUCCESS || dwType != REG_SZ) return lpszDefault;
    CString strValue;
    if (dwCount > 0) {
      // One zeroed byte more than is stored: "abc" saved as three bytes finds its end in the
      // fourth.
      std::vector<char> buffer(dwCount + 1, 0);
      lResult = ::RegQueryValueEx(sec.get(), lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(buffer.data()), &dwCount);
      if (lResult != ERROR_SUCCESS) return lpszDefault;
      strValue = buffer.data();  // the stored value may lack its NUL
    }
    return strValue;
  }
  // The INI call truncates silently: grow the buffer until the text fits.
  for (DWORD nSize = 256;; nSize *= 2) {
    std::vector<char> buffer(nSize, 0);
    DWORD n = ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault, buffer.data(), nSize, m_pszProfileName);
    // A cut text returns nSize - 1: with 256 bytes, a result of 255 means another try with 512,
    // even if the text was exactly that long. At 0x100000 bytes the loop stops and takes what it
    // has.
    if (n < nSize - 1 || nSize >= 0x100000) return CString(buffer.data());
  }
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  if (m_pszRegistryKey != nullptr) {
    if (lpszEntry == nullptr) {
      // No entry: the whole section goes.
      RegKey app(GetAppRegistryKey());
      if (app.get() == nullptr) return FALSE;
      // Deleting goes through the parent key; GetSectionKey would first create a section that is
      // missing.
      return ::RegDeleteKey(app.get(), lpszSection) == ERROR_SUCCESS;
    }
    RegKey sec(GetSectionKey(lpszSection));
    if (sec.get() == nullptr) return FALSE;
    // A null value deletes the entry; the result is FALSE if there was none.
    if (lpszValue == nullptr) return ::RegDeleteValue(sec.get(), lpszEntry) == ERROR_SUCCESS;
    return ::RegSetValueEx(sec.get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                           static_cast<DWORD>(lstrlenA(lpszValue) + 1)) == ERROR_SUCCESS;
  }
  return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

// On TRUE the caller owns *ppData and frees it with delete[]; on FALSE it is null and *pBytes is
// 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  *ppData = nullptr;
  *pBytes = 0;
  if (m_pszRegistryKey != nullptr) {
    RegKey sec(GetSectionKey(lpszSection));
    if (sec.get() == nullptr) return FALSE;
    DWORD dwType = 0, dwCount = 0;
    LONG lResult = ::RegQueryValueEx(sec.get(), lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    if (lResult != ERROR_SUCCESS || dwType != REG_BINARY) return FALSE;
    *ppData = new BYTE[dwCount > 0 ? dwCount : 1];
    // A value of zero bytes has still been given a one-byte buffer, so success never returns a
    // null pointer.
    lResult = ::RegQueryValueEx(sec.get(), lpszEntry, nullptr, &dwType, *ppData, &dwCount);
    if (lResult != ERROR_SUCCESS) {
      delete[] *ppData;
      *ppData = nullptr;
      return FALSE;
    }
    *pBytes = dwCount;
    return TRUE;
  }
  // The INI file holds the bytes as text. Empty text counts as missing here, whereas an empty
  // registry value succeeds.
  CString str = GetProfileString(lpszSection, lpszEntry, nullptr);
  std::vector<std::uint8_t> bytes;
  if (str.IsEmpty() || !orvo_afx::DecodeProfileBinary(std::string(str), bytes)) return FALSE;
  *ppData = new BYTE[bytes.size()];
  std::copy(bytes.begin(), bytes.end(), *ppData);
  *pBytes = static_cast<UINT>(bytes.size());
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  if (m_pszRegistryKey != nullptr) {
    RegKey sec(GetSectionKey(lpszSection));
    if (sec.get() == nullptr) return FALSE;
    return ::RegSetValueEx(sec.get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
  }
  // An INI file stores text, so the bytes are encoded in the form that GetProfileBinary decodes.
  std::string text = orvo_afx::EncodeProfileBinary(pData, nBytes);
  return WriteProfileString(lpszSection, lpszEntry, text.c_str());
}
