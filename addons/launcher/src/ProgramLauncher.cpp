/*
 * Turns a peer and a path into a shell launch of the installed program. Both launch methods join
 * the parameters and call RunProgram with an empty folder, which makes it look the folder up in
 * the registry; the wide one converts to ANSI first. A failed check ends the call as Refused
 * before the shell is reached. Nothing is cached, so a changed install folder counts from the next
 * launch.
 */
#include "ProgramLauncher.h"

#include <windows.h>
#include <shellapi.h>

#include <climits>
#include <cstring>
#include <vector>

#include "LaunchText.h"

namespace orvo::addons {
namespace {

constexpr char kInstallKey[] = "Software\\Orvo5";

}  // namespace

LaunchResult ProgramLauncher::Launch(const char* peer, const char* path) {
  std::string parameters;
  if (!JoinParameters(peer ? peer : "", path ? path : "", parameters))
    return LaunchResult::Refused;
  return RunProgram(std::string(), parameters);
}

LaunchResult ProgramLauncher::LaunchWide(const wchar_t* peer, std::size_t peer_chars,
                                         const wchar_t* path, std::size_t path_chars) {
  std::string ansi_peer, ansi_path, parameters;
  if (!AnsiFromWide(peer, peer ? peer_chars : 0, ansi_peer) ||
      !AnsiFromWide(path, path ? path_chars : 0, ansi_path) ||
      !JoinParameters(ansi_peer, ansi_path, parameters))
    return LaunchResult::Refused;
  return RunProgram(std::string(), parameters);
}

LaunchResult ProgramLauncher::RunProgram(const std::string& folder, const std::string& parameters) {
  std::string install = folder;
  if (install.empty() && !ReadInstallFolder(install)) return LaunchResult::Refused;
  std::string program;
  if (!ProgramPath(install, program)) return LaunchResult::Refused;
  HINSTANCE started = ShellExecuteA(GetDesktopWindow(), "open", program.c_str(),
                                    parameters.c_str(), install.c_str(), SW_SHOWNORMAL);
  // The returned HINSTANCE is no real handle and needs no release: values above 32 mean success,
  // lower ones are error codes, such as 2 for a file not found.
  return reinterpret_cast<INT_PTR>(started) > 32 ? LaunchResult::Started
                                                 : LaunchResult::ShellFailed;
}

bool ProgramLauncher::ReadInstallFolder(std::string& folder) {
  folder.clear();
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kInstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  char buffer[kPathBytes] = {};
  DWORD type = REG_NONE;
  // Goes in as the buffer's capacity and comes back as the bytes stored, with the terminator if
  // the value has one: "C:\Orvo5" gives 9, and FolderFromRegistryBytes cuts it to 8 characters.
  DWORD size = sizeof buffer;
  // ERROR_MORE_DATA is a failure: a longer folder cannot be the program's.
  LONG status = RegQueryValueExA(key, "", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size > sizeof buffer)
    return false;
  if (!FolderFromRegistryBytes(buffer, size, folder)) return false;
  if (type == REG_SZ) return true;
  // An expandable string names the folder through environment variables
  // ("%ProgramFiles%\Orvo5"); what they expand to must fit the buffer too.
  char expanded[kPathBytes] = {};
  DWORD needed = ExpandEnvironmentStringsA(folder.c_str(), expanded, sizeof expanded);
  // The result counts the terminator and, when the buffer is too small, tells the size needed. The
  // folder already holds the unexpanded text here, so it is cleared to keep a caller from using
  // it.
  if (needed == 0 || needed > sizeof expanded) {
    folder.clear();
    return false;
  }
  folder = expanded;
  return true;
}

bool ProgramLauncher::AnsiFromWide(const wchar_t* text, std::size_t chars, std::string& out) {
  out.clear();
  if (!text || chars == 0) return true;
  if (chars > kParameterBytes) return false;  // longer than any text we pass on
  // UTF-8 as the ANSI code page holds every character and refuses the
  // default-character query.
  bool utf8 = GetACP() == CP_UTF8;
  BOOL defaulted = FALSE;
  DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  // The first call only measures, the second converts. With an explicit length no terminator is
  // counted, so the output has exactly the text's bytes; a NUL inside it passes here and is
  // refused later by JoinParameters. The length check above also keeps the cast to int in range.
  int n = WideCharToMultiByte(CP_ACP, flags, text, static_cast<int>(chars), nullptr, 0, nullptr,
                              utf8 ? nullptr : &defaulted);
  if (n <= 0 || defaulted) return false;
  out.resize(static_cast<std::size_t>(n));
  n = WideCharToMultiByte(CP_ACP, flags, text, static_cast<int>(chars), out.data(),
                          static_cast<int>(out.size()), nullptr, utf8 ? nullptr : &defaulted);
  if (n != static_cast<int>(out.size()) || defaulted) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace orvo::addons
