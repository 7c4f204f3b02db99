// Starts the installed Orvo5.exe as a hand-over process for a browser add-on:
// the program in the install folder that HKEY_CURRENT_USER\Software\Orvo5
// names, with the parameters "peer:path" and that folder as working folder
// (where the program's settings file lives).
//
// Each add-on links its own copy. The page that called the add-on learns
// nothing of the outcome; the result is for the add-on's own tests. Whatever
// a page asks for, the program itself asks the user before it acts (Save As
// for a download, the file chooser for a send, a prompt before a call).
#pragma once

#include <cstddef>
#include <string>

namespace orvo::addons {

enum class LaunchResult {
  Started,      // the shell accepted the program
  Refused,      // a rule of the launcher said no (see LaunchText.h)
  ShellFailed,  // the shell could not start it
};

class ProgramLauncher {
 public:
  ProgramLauncher() = default;

  // Peer and path in the system's ANSI code page; null counts as empty.
  LaunchResult Launch(const char* peer, const char* path);
  // Peer and path in UTF-16 with their lengths, as COM hands over BSTRs;
  // null counts as empty.
  LaunchResult LaunchWide(const wchar_t* peer, std::size_t peer_chars,
                          const wchar_t* path, std::size_t path_chars);

  // Starts "<folder>\Orvo5.exe" with the parameters in that folder; an empty
  // folder means the install folder from the registry.
  LaunchResult RunProgram(const std::string& folder, const std::string& parameters);

  // The install folder: the default value of HKCU\Software\Orvo5, which must
  // be a string that fits the 260-byte buffer: REG_SZ as it stands, or
  // REG_EXPAND_SZ (as installers may write it) with its environment
  // variables expanded, which must fit too.
  static bool ReadInstallFolder(std::string& folder);

  // UTF-16 to the ANSI code page; false when a character has no exact form
  // there (a best-fit substitute could turn into a different path).
  static bool AnsiFromWide(const wchar_t* text, std::size_t chars, std::string& out);
};

}  // namespace orvo::addons
