// What a program opens with the shell ("open" of a web address), recorded:
// this process's HKEY_CLASSES_ROOT is redirected to a key of the test whose
// ".htm" and "http" handlers are the recorder program (orvo-open-recorder.exe), which
// writes the arguments it was started with into a file. Undone and removed
// on every way out.
//
// Classes in this file: ShellOpenRecorder.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace orvo::test {

class ShellOpenRecorder {
 public:
  // The recorder writes into `record`: "args N", then each argument on a
  // line of its own.
  explicit ShellOpenRecorder(const std::filesystem::path& record);
  ~ShellOpenRecorder();
  ShellOpenRecorder(const ShellOpenRecorder&) = delete;
  ShellOpenRecorder& operator=(const ShellOpenRecorder&) = delete;

  bool ok() const { return ok_; }
  // The handler's command line (for a failure's message).
  const std::string& Command() const { return command_; }
  // What the recorder wrote, once it has written it whole, running this
  // thread's messages meanwhile ("" when nothing came within `timeoutMs`
  // times the machine's speed factor).
  std::string WaitForRecord(DWORD timeoutMs) const;
  // Removes the record, before the next opening.
  void Clear() const;

 private:
  void SetDefault(const char* key, const std::string& value);

  std::filesystem::path record_;
  HKEY root_ = nullptr;
  bool ok_ = false;
  std::string command_;
};

}  // namespace orvo::test
