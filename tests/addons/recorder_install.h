// The add-on tests' install of "Orvo5.exe": a folder in the test's output
// folder holding the recorder program under the program's name, and the
// registry value HKCU\Software\Orvo5 that names it. The value is one per
// Wine prefix, and each test runs in a prefix of its own (its slot).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo::addons::test {

// What one start of the recorder wrote.
struct Record {
  std::string args;     // parameters after the program name
  std::string cwd;      // working folder
  std::string cmdline;  // the raw command line
};

class RecorderInstall {
 public:
  // Makes "<working folder>\<name>" with the recorder (ORVO_RECORDER) in it.
  explicit RecorderInstall(const std::string& name);
  // Removes the registry key, the records and the folder.
  ~RecorderInstall();
  RecorderInstall(const RecorderInstall&) = delete;
  RecorderInstall& operator=(const RecorderInstall&) = delete;

  bool ok() const { return ok_; }
  const std::string& folder() const { return folder_; }

  // As a user's installer does: `reg add HKCU\Software\Orvo5 /ve /d <folder> /f`.
  // A failure says reg.exe's exit code and what it wrote.
  ::testing::AssertionResult RegisterWithRegExe() const;
  // The default value of the key with any type and bytes.
  static bool SetValue(DWORD type, const void* data, DWORD size);
  static void DeleteKey();

  // Complete records now in the folder.
  std::vector<Record> Records() const;
  // Polls until at least `count` records are there or the time is up
  // (`timeout_ms` times the machine's speed factor: a program started under
  // Wine in the emulated machine takes longer).
  std::vector<Record> WaitForRecords(std::size_t count, DWORD timeout_ms = 20000) const;
  void ClearRecords() const;

 private:
  std::string folder_;
  bool ok_ = false;
};

// Runs a program of the prefix (reg.exe, regsvr32.exe, wscript.exe...) with
// the command line given and returns its exit code, or -1 (not started, or
// still running after `timeout_ms` times the machine's speed factor).
int RunAndWait(const std::string& command_line, DWORD timeout_ms = 60000);
// The same, with what the program wrote to its standard output in *output.
int RunAndCapture(const std::string& command_line, std::string* output,
                  DWORD timeout_ms = 60000);

// The same folder names may differ in case or a trailing backslash.
bool SameFolder(std::string a, std::string b);

}  // namespace orvo::addons::test
