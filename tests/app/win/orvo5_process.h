// One run of Orvo5.exe for a test: started with a command line, watched
// through its window trees, ended on every path (the destructor ends it
// when the test did not see it end).
#pragma once

#include "window_tree.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace orvo::test {

class Orvo5Process {
 public:
  // How long a step may take on a loaded machine before the test gives up;
  // this and every budget given below is scaled by the machine's speed
  // factor (ScaledWaitMs).
  static constexpr DWORD kStepTimeoutMs = 60000;

  Orvo5Process() = default;
  ~Orvo5Process();
  Orvo5Process(const Orvo5Process&) = delete;
  Orvo5Process& operator=(const Orvo5Process&) = delete;

  // Starts "<Orvo5.exe> <arguments>" (the program named by ORVO5_EXE), in
  // `folder` when one is given (else in the test's own).
  bool Start(const std::string& arguments, const std::string& folder = std::string());
  // The same with a copy of the program (whose settings file is then the
  // one beside the copy).
  bool StartCopy(const std::string& program, const std::string& arguments, const std::string& folder);
  DWORD Pid() const { return info_.dwProcessId; }

  // Polls the process's windows until `found` answers a window of them;
  // null after the time-out or when the process ended first. The last tree
  // seen is kept for the failure message.
  const WindowInfo* WaitForWindow(const std::function<bool(const WindowInfo&)>& found,
                                  DWORD timeoutMs = kStepTimeoutMs);
  // A visible top-level window of that class whose tree holds a window with
  // the given text (e.g. a message box and its text).
  const WindowInfo* WaitForTopLevel(const std::string& className, const std::string& innerText,
                                    DWORD timeoutMs = kStepTimeoutMs);
  const std::vector<WindowInfo>& LastTree() const { return tree_; }
  std::string LastTreeText() const { return FormatWindowTree(tree_); }
  // The visible top-level windows of the last tree.
  std::vector<WindowInfo> VisibleTopLevels() const;

  // Waits for the end; false on time-out. The exit code is then ExitCode().
  bool WaitForExit(DWORD timeoutMs = kStepTimeoutMs);
  bool Running() const;
  DWORD ExitCode() const { return exitCode_; }

 private:
  PROCESS_INFORMATION info_ = {};
  std::vector<WindowInfo> tree_;
  std::vector<WindowInfo> subtree_;
  DWORD exitCode_ = STILL_ACTIVE;
};

}  // namespace orvo::test
