/*
 * Reads, writes and deletes registry keys and values, and gives the registry archive a store that
 * works on a real root key. Reads ask for type and size first and fetch the data only when both
 * are acceptable. Deleting a key empties it depth-first, because RegDeleteKeyA refuses a key that
 * still has sub-keys. Failures come back as false, without the Windows error code. The archive
 * functions wrap the root in a store and leave the format to the routines they call.
 */
#include "ExtRegistry.h"

namespace {

// Values larger than this are not ours: the archiver's are 16 bytes or a
// short text.
constexpr DWORD kMaxValueBytes = 64 * 1024;

// REG_EXPAND_SZ text is handed on with its variables unexpanded, and a REG_MULTI_SZ list reads as
// its first string unless the caller looks past the first zero.
bool IsStringType(DWORD dwType) {
  return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_LINK || dwType == REG_MULTI_SZ;
}

bool IsEmptyPath(LPCTSTR lpszPath) { return lpszPath == nullptr || lpszPath[0] == '\0'; }

}  // namespace

bool RegistryQueryString(HKEY hKey, LPCTSTR lpszValue, LPTSTR pBuffer, DWORD nBufferSize) {
  if (hKey == NULL || pBuffer == nullptr || nBufferSize == 0) return false;
  DWORD dwType = 0, nSize = 0;
  if (::RegQueryValueExA(hKey, lpszValue, nullptr, &dwType, nullptr, &nSize) != ERROR_SUCCESS) return false;
  if (!IsStringType(dwType) || nSize > nBufferSize) return false;
  // nSize still holds the size just reported, so a value that has grown since then fails here
  // instead of being cut.
  if (::RegQueryValueExA(hKey, lpszValue, nullptr, &dwType, reinterpret_cast<BYTE*>(pBuffer), &nSize) !=
      ERROR_SUCCESS)
    return false;
  // A text stored without its zero fills the buffer to its stored end.
  if (nSize == nBufferSize && (nSize == 0 || pBuffer[nSize - 1] != '\0')) return false;
  // Three bytes stored without a zero fit a buffer of 4 and get their zero at index 3; in a buffer
  // of 3 they were refused above.
  pBuffer[nSize < nBufferSize ? nSize : nBufferSize - 1] = '\0';
  return true;
}

bool RegistryQueryString(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValue, LPTSTR pBuffer, DWORD nBufferSize) {
  if (IsEmptyPath(lpszSubKey)) return RegistryQueryString(hKey, lpszValue, pBuffer, nBufferSize);
  RegCloseKeyHolder key;
  if (::RegOpenKeyExA(hKey, lpszSubKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  return RegistryQueryString(key, lpszValue, pBuffer, nBufferSize);
}

bool RegistryQueryBinary(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValue, BYTE* pBuffer, DWORD nBufferSize,
                         DWORD* pnRead) {
  // Declared outside the block so that the opened key outlives it and serves both queries below.
  RegCloseKeyHolder opened;
  if (!IsEmptyPath(lpszSubKey)) {
    if (::RegOpenKeyExA(hKey, lpszSubKey, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    hKey = opened;
  }
  DWORD dwType = 0, nSize = 0;
  if (::RegQueryValueExA(hKey, lpszValue, nullptr, &dwType, nullptr, &nSize) != ERROR_SUCCESS) return false;
  // The buffer may be larger than the value; bytes past the size reported in pnRead are left as
  // they were.
  if (dwType != REG_BINARY || nSize > nBufferSize) return false;
  if (::RegQueryValueExA(hKey, lpszValue, nullptr, &dwType, pBuffer, &nSize) != ERROR_SUCCESS) return false;
  if (pnRead != nullptr) *pnRead = nSize;
  return true;
}

bool RegistrySetString(HKEY hKey, LPCTSTR lpszValue, LPCTSTR lpszText) {
  if (lpszText == nullptr) lpszText = "";
  // The stored size counts the ending zero: "abc" is written as 4 bytes.
  return ::RegSetValueExA(hKey, lpszValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszText),
                          static_cast<DWORD>(lstrlenA(lpszText) + 1)) == ERROR_SUCCESS;
}

// Removes the sub-keys only; the key itself and its values stay for the caller to handle.
bool RegistryDeleteTree(HKEY hKey) {
  char szName[256];
  bool bOk = true;
  // Always the first sub-key: deleting shifts the others down.
  for (DWORD nIndex = 0;;) {
    DWORD nName = sizeof(szName);
    const LONG nResult = ::RegEnumKeyExA(hKey, nIndex, szName, &nName, nullptr, nullptr, nullptr, nullptr);
    if (nResult == ERROR_NO_MORE_ITEMS) break;
    if (nResult != ERROR_SUCCESS) return false;
    RegCloseKeyHolder sub;
    if (::RegOpenKeyExA(hKey, szName, 0, KEY_ALL_ACCESS, &sub) == ERROR_SUCCESS) {
      // The result can be ignored: a sub-key left behind makes the RegDeleteKeyA below fail.
      RegistryDeleteTree(sub);
      // A key with an open handle is only marked for deletion, so the handle goes first.
      sub.Close();
    }
    if (::RegDeleteKeyA(hKey, szName) != ERROR_SUCCESS) {
      // A key that cannot go is skipped, so the walk ends.
      bOk = false;
      // With A, B and C where B cannot go, A is deleted at index 0, B moves the index to 1, C is
      // deleted there, and the result is false.
      ++nIndex;
    }
  }
  return bOk;
}

bool RegistryDeleteValueOrKey(HKEY hRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValue) {
  // An empty path would mean the root itself, which must not be emptied.
  if (IsEmptyPath(lpszSubKey)) return false;
  RegCloseKeyHolder key;
  if (::RegOpenKeyExA(hRoot, lpszSubKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  // A null name selects the whole key; an empty one still means a value, the key's default one.
  if (lpszValue != nullptr) return ::RegDeleteValueA(key, lpszValue) == ERROR_SUCCESS;
  const bool bTree = RegistryDeleteTree(key);
  key.Close();
  return ::RegDeleteKeyA(hRoot, lpszSubKey) == ERROR_SUCCESS && bTree;
}

bool ExtWinRegistryStore::CreateKey(LPCTSTR lpszPath) {
  if (IsEmptyPath(lpszPath)) return false;
  RegCloseKeyHolder key;
  DWORD dwDisposition = 0;
  return ::RegCreateKeyExA(m_hRoot, lpszPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                           &dwDisposition) == ERROR_SUCCESS;
}

bool ExtWinRegistryStore::KeyExists(LPCTSTR lpszPath) {
  if (IsEmptyPath(lpszPath)) return false;
  RegCloseKeyHolder key;
  return ::RegOpenKeyExA(m_hRoot, lpszPath, 0, KEY_READ, &key) == ERROR_SUCCESS;
}

bool ExtWinRegistryStore::DeleteKeyTree(LPCTSTR lpszPath) {
  if (IsEmptyPath(lpszPath)) return false;
  // A key that is already absent counts as deleted.
  if (!KeyExists(lpszPath)) return true;
  return RegistryDeleteValueOrKey(m_hRoot, lpszPath, nullptr);
}

bool ExtWinRegistryStore::SetValue(LPCTSTR lpszPath, LPCTSTR lpszName, DWORD dwType, const BYTE* pData,
                                   UINT nSize) {
  RegCloseKeyHolder key;
  if (::RegOpenKeyExA(m_hRoot, lpszPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  return ::RegSetValueExA(key, lpszName, 0, dwType, pData, nSize) == ERROR_SUCCESS;
}

bool ExtWinRegistryStore::QueryValue(LPCTSTR lpszPath, LPCTSTR lpszName, DWORD& dwType, std::vector<BYTE>& data) {
  RegCloseKeyHolder key;
  if (::RegOpenKeyExA(m_hRoot, lpszPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD nSize = 0;
  if (::RegQueryValueExA(key, lpszName, nullptr, &dwType, nullptr, &nSize) != ERROR_SUCCESS) return false;
  // Checked before the allocation, so an oversized value costs no memory.
  if (nSize > kMaxValueBytes) return false;
  data.assign(nSize, 0);
  if (::RegQueryValueExA(key, lpszName, nullptr, &dwType, data.empty() ? nullptr : data.data(), &nSize) !=
      ERROR_SUCCESS)
    return false;
  data.resize(nSize);
  return true;
}

bool RegistryArchiveWrite(CFile& file, LPCTSTR lpszPath, HKEY hRoot, bool bEnableThrowException) {
  ExtWinRegistryStore store(hRoot);
  return RegistryArchiveWriteTo(store, file, lpszPath, bEnableThrowException);
}

bool RegistryArchiveRead(CFile& file, LPCTSTR lpszPath, HKEY hRoot, bool bEnableThrowException) {
  ExtWinRegistryStore store(hRoot);
  return RegistryArchiveReadFrom(store, file, lpszPath, bEnableThrowException);
}
