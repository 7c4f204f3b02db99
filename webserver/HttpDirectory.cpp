/*
 * Normalises the URL prefix of a served folder and fills in the server's default settings, which
 * serve the program's own folder under the root alias.
 */
#include "HttpDirectory.h"

#ifdef _WIN32
#include <windows.h>
#endif

void CHttpDirectory::SetAlias(LPCSTR alias) {
  // A null alias counts as empty and ends up as the root "\".
  CString text = alias != nullptr ? alias : "";
  if (text.Find('\\') < 0) {
    if (!text.IsEmpty() && text[0] == '/') {
      text.SetAt(0, '\\');
    } else {
      text.Insert(0, '\\');
    }
  }
  if (text.GetLength() > 1 && text[text.GetLength() - 1] != '\\') text += '\\';
  m_strAlias = text;
}

HttpServerConfig::HttpServerConfig() {
  CHttpDirectory home;
  home.SetAlias("/");
  home.SetDirectory(ProgramFolder());
  home.m_strDefaultFile = "default.htm";
  m_directories.push_back(home);
  // FromName finds the class at run time and yields null when none is registered under that name.
  m_pHandlerClass = CRuntimeClass::FromName("CHttpClient");
}

CString ProgramFolder() {
#ifdef _WIN32
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut off, so an empty string is returned.
  if (length == 0 || length >= MAX_PATH) return CString();
  char drive[_MAX_DRIVE] = {}, folder[_MAX_DIR] = {};
  _splitpath_s(path, drive, sizeof drive, folder, sizeof folder, nullptr, 0, nullptr, 0);
  return CString(drive) + folder;
#else
  return CString("./");
#endif
}
