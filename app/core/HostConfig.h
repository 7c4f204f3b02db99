// The user's account and folder settings, kept in "hostcfg.txt" beside the
// program: one "key=value" line per field, every line ending in CR LF.
//
// Every reader loads a fresh copy, changes what it owns and writes the whole
// record back; there is no cache and no lock. Passwords are stored as plain
// text: that is the file's format, which users and older files rely on.
//
// Classes in this file: HostConfig, HostConfigReader, SettingProblem.
#ifndef ORVO_APP_HOSTCONFIG_H
#define ORVO_APP_HOSTCONFIG_H

#include <afx.h>

#include <cstddef>
#include <string>

namespace orvo::app {

constexpr const char kHostConfigFileName[] = "hostcfg.txt";

class HostConfig;

// Why a value would not read back from the file as it was saved.
enum class SettingFault {
  kNone,
  kLineBreak,  // CR or LF ends the line early: the rest reads as a line of its own
  kEndOfText,  // Ctrl+Z ends the file for the reader: the later lines are lost
  kEndBlank,   // white space at an end: the reader trims it away
  kTooLong,    // the line is longer than one 255-character piece of the reader
};

// The first value of a record that would not read back the same.
struct SettingProblem {
  CString HostConfig::*field = nullptr;  // null when every value reads back
  SettingFault fault = SettingFault::kNone;
  explicit operator bool() const { return fault != SettingFault::kNone; }
};

class HostConfig {
 public:
  HostConfig() = default;

  // Resets to the defaults, then reads the file in the program's folder;
  // false when it cannot be opened (the defaults stay).
  bool Load();
  // Writes the whole record to the file in the program's folder; false when
  // it was not written (the old file then stays as it was).
  bool Save() const;

  // The same with a file named by the caller.
  bool LoadFrom(const CString& path);
  bool SaveTo(const CString& path) const;

  // Resets to the defaults and reads the file's bytes.
  void ReadText(const char* bytes, std::size_t length);
  // The file's exact bytes.
  std::string FileText() const;
  // The first string field, in the file's order, whose value would not
  // read back the same (see SettingFault); such a record is not saved.
  SettingProblem FirstUnsavable() const;
  bool CanBeSaved() const { return !FirstUnsavable(); }

  // Why `value` in `field` would not read back the same; kNone when it
  // would.
  static SettingFault FaultOf(CString HostConfig::*field, const CString& value);
  // The longest value whose line the reader takes in one piece.
  static int LongestValue(CString HostConfig::*field);
  // A value as the user plainly means it: a name or a path without the
  // white space at its ends, which the file would not keep anyway. A
  // password stays as typed: a blank at its end is refused, not dropped,
  // as the service would then be given another password than the user's.
  static CString Tidied(CString HostConfig::*field, const CString& value);

  bool operator==(const HostConfig& other) const;
  bool operator!=(const HostConfig& other) const { return !(*this == other); }

  CString username;      // account user name; empty: no account configured
  CString password;      // account password
  CString hostname;      // host name handed to the hub at service start
  CString hfPath;        // Hosted Folder (uploaded to the web service)
  CString psfPath;       // public shared folder
  CString prsfPath;      // protected shared folder
  CString prsfUsername;  // user name guarding the protected folder
  CString prsfPassword;  // password guarding the protected folder
  CString ifPath;        // Incoming Folder (where peers may upload)
  CString ifUsername;    // user name guarding the Incoming Folder
  CString ifPassword;    // password guarding the Incoming Folder
  bool enableAudioCall = true;       // voice calls accepted
  bool enableVideoCall = true;       // video calls accepted
  bool enableIncomingFolder = true;  // Incoming Folder served
  bool enableSharedFolders = true;   // shared folders served
};

// Reads the file's bytes as the C library's text mode and a 256-byte line
// buffer see them: CR LF reads as LF, a Ctrl+Z ends the text, and a line
// longer than 255 characters is taken in pieces, each parsed as a line of
// its own. A lone CR ends its line as LF does, so that every value read
// can be written back. Bytes may come in any number of chunks.
class HostConfigReader {
 public:
  static constexpr std::size_t kPieceLength = 255;

  explicit HostConfigReader(HostConfig& config) : config_(config) {}
  void Feed(const char* bytes, std::size_t length);
  void Finish();

 private:
  void Take(char c);
  void EndPiece();

  HostConfig& config_;
  std::string piece_;
  bool pendingCr_ = false;  // a CR whose next byte tells CR LF from a lone CR
  bool ended_ = false;      // Ctrl+Z seen
};

// "hostcfg.txt" in the program's own folder (the Windows build), so that a
// program started from another folder still reads its own settings.
CString HostConfigPath();

}  // namespace orvo::app

#endif  // ORVO_APP_HOSTCONFIG_H
