/*
 * Sends this process's shell openings of web addresses to the recorder program and reads back what
 * it wrote. The constructor builds a small class tree in the registry and overrides
 * HKEY_CLASSES_ROOT with it; the caller then opens an address and polls with WaitForRecord,
 * calling Clear before another opening. The destructor lifts the override, then deletes the tree
 * and the record.
 */
#include "shell_open_recorder.h"

#include "message_pump.h"

#include <fstream>
#include <sstream>

namespace orvo::test {

namespace {

constexpr char kTestClasses[] = "Software\\OrvoTest\\OpenRecorderClasses";

}  // namespace

ShellOpenRecorder::ShellOpenRecorder(const std::filesystem::path& record) : record_(record) {
  ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestClasses);
  // The shell puts the opened address in place of %1; the quotes keep a path with spaces in one
  // argument.
  command_ = std::string("\"") + ORVO_OPEN_RECORDER_EXE + "\" \"" + record_.string() + "\" \"%1\"";
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, kTestClasses, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root_, nullptr) !=
      ERROR_SUCCESS) {
    root_ = nullptr;
    return;
  }
  // A web page's handler (".htm") and the web addresses' own ("http"),
  // which the shell's "open" of an address takes.
  SetDefault(".htm", "OrvoTest.htm");
  SetDefault("OrvoTest.htm\\shell\\open\\command", command_);
  SetDefault("http", "URL:HyperText Transfer Protocol");
  SetDefault("http\\shell\\open\\command", command_);
  ok_ = ::RegOverridePredefKey(HKEY_CLASSES_ROOT, root_) == ERROR_SUCCESS;
}

ShellOpenRecorder::~ShellOpenRecorder() {
  ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
  if (root_ != nullptr) ::RegCloseKey(root_);
  ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestClasses);
  Clear();
}

void ShellOpenRecorder::SetDefault(const char* key, const std::string& value) {
  HKEY opened = nullptr;
  if (::RegCreateKeyExA(root_, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) != ERROR_SUCCESS)
    return;
  ::RegSetValueExA(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  ::RegCloseKey(opened);
}

std::string ShellOpenRecorder::WaitForRecord(DWORD timeoutMs) const {
  std::string text;
  PumpMessagesUntil(
      [&] {
        std::ifstream in(record_);
        std::stringstream read;
        read << in.rdbuf();
        text = read.str();
        // find() == 0 also proves that the text is not empty, which back() needs; an absent file
        // reads as "" and the polling goes on.
        return text.find("args") == 0 && text.back() == '\n';
      },
      timeoutMs);
  return text;
}

void ShellOpenRecorder::Clear() const {
  // With the error_code a missing record throws nothing, which matters in the destructor.
  std::error_code ignored;
  std::filesystem::remove(record_, ignored);
}

}  // namespace orvo::test
