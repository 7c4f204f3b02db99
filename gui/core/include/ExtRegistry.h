// The library's registry helpers and the registry archiver on the Windows
// registry (the archiver itself is in ExtRegistryArchive.h).
//
// Classes in this file: RegCloseKeyHolder, ExtWinRegistryStore. Functions:
// RegistryQueryString, RegistryQueryBinary, RegistrySetString,
// RegistryDeleteTree, RegistryDeleteValueOrKey, RegistryArchiveWrite,
// RegistryArchiveRead.
#ifndef ORVO_GUI_EXTREGISTRY_H
#define ORVO_GUI_EXTREGISTRY_H

#ifndef _WIN32
#error "ExtRegistry.h is for the Windows builds"
#endif

#include <windows.h>

#include "ExtRegistryArchive.h"

// Closes a held key and forgets it.
class RegCloseKeyHolder {
 public:
  explicit RegCloseKeyHolder(HKEY hKey = NULL) : m_hKey(hKey) {}
  ~RegCloseKeyHolder() { Close(); }
  RegCloseKeyHolder(const RegCloseKeyHolder&) = delete;
  RegCloseKeyHolder& operator=(const RegCloseKeyHolder&) = delete;
  void Close() {
    if (m_hKey != NULL) ::RegCloseKey(m_hKey);
    m_hKey = NULL;
  }
  HKEY* operator&() { return &m_hKey; }
  operator HKEY() const { return m_hKey; }

 private:
  HKEY m_hKey;
};

// A string value (REG_SZ, REG_EXPAND_SZ, REG_LINK or REG_MULTI_SZ) no longer
// than the buffer; the text is always terminated inside the buffer, also
// when the registry holds it without its zero. The sub-key, when given, is
// opened for reading and closed again.
bool RegistryQueryString(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValue, LPTSTR pBuffer, DWORD nBufferSize);
bool RegistryQueryString(HKEY hKey, LPCTSTR lpszValue, LPTSTR pBuffer, DWORD nBufferSize);
// A REG_BINARY value no longer than the buffer; the stored size goes to
// *pnRead when asked for.
bool RegistryQueryBinary(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValue, BYTE* pBuffer, DWORD nBufferSize,
                         DWORD* pnRead = NULL);
bool RegistrySetString(HKEY hKey, LPCTSTR lpszValue, LPCTSTR lpszText);
// Deletes every sub-key below the open key.
bool RegistryDeleteTree(HKEY hKey);
// With a value name deletes that value; without one the tree below the
// sub-key and the sub-key itself. An empty or null sub-key path is refused.
bool RegistryDeleteValueOrKey(HKEY hRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValue);

// The Windows registry under one root key.
class ExtWinRegistryStore : public ExtRegistryStore {
 public:
  explicit ExtWinRegistryStore(HKEY hRoot) : m_hRoot(hRoot) {}
  bool CreateKey(LPCTSTR lpszPath) override;
  bool KeyExists(LPCTSTR lpszPath) override;
  bool DeleteKeyTree(LPCTSTR lpszPath) override;
  bool SetValue(LPCTSTR lpszPath, LPCTSTR lpszName, DWORD dwType, const BYTE* pData, UINT nSize) override;
  bool QueryValue(LPCTSTR lpszPath, LPCTSTR lpszName, DWORD& dwType, std::vector<BYTE>& data) override;

 private:
  HKEY m_hRoot;
};

bool RegistryArchiveWrite(CFile& file, LPCTSTR lpszPath, HKEY hRoot, bool bEnableThrowException);
bool RegistryArchiveRead(CFile& file, LPCTSTR lpszPath, HKEY hRoot, bool bEnableThrowException);

#endif  // ORVO_GUI_EXTREGISTRY_H
