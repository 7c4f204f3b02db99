#include "orvo5_process.h"

#include "test_support.h"

#include <cstdlib>

namespace orvo::test {

namespace {

// Each look reads the whole window tree of the program, a message to each
// of its windows that its own thread answers: on a machine N times slower
// (the emulated machine's speed factor) the looks come N times further
// apart, or they take the processors from the program they wait for. (The
// send window's whole road on this machine: 2.4 to 2.7 s of the test's
// processor time at a look every 50 ms more than at one every 500 ms; the
// emulated machine spends that many times its factor.)
constexpr DWORD kPollMs = 50;

}  // namespace

Orvo5Process::~Orvo5Process() {
  if (info_.hProcess != nullptr) {
    if (Running()) {
      ::TerminateProcess(info_.hProcess, 99);
      ::WaitForSingleObject(info_.hProcess, ScaledWaitMs(kStepTimeoutMs));
    }
    ::CloseHandle(info_.hProcess);
    ::CloseHandle(info_.hThread);
  }
}

bool Orvo5Process::Start(const std::string& arguments, const std::string& folder) {
  const char* exe = std::getenv("ORVO5_EXE");
  if (exe == nullptr) return false;
  return StartCopy(exe, arguments, folder);
}

bool Orvo5Process::StartCopy(const std::string& program, const std::string& arguments, const std::string& folder) {
  const char* exe = program.c_str();
  std::string line = std::string("\"") + exe + "\" " + arguments;
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  return ::CreateProcessA(exe, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &info_) != 0;
}

const WindowInfo* Orvo5Process::WaitForWindow(const std::function<bool(const WindowInfo&)>& found,
                                              DWORD timeoutMs) {
  const DWORD budget = ScaledWaitMs(timeoutMs);
  const DWORD began = ::GetTickCount();
  for (;;) {
    tree_ = ReadAllWindows(Pid());
    for (const WindowInfo& w : tree_) {
      if (found(w)) return &w;
    }
    if (!Running() || ::GetTickCount() - began > budget) return nullptr;
    ::WaitForSingleObject(info_.hProcess, ScaledWaitMs(kPollMs));
  }
}

const WindowInfo* Orvo5Process::WaitForTopLevel(const std::string& className, const std::string& innerText,
                                                DWORD timeoutMs) {
  const WindowInfo* found = WaitForWindow(
      [&](const WindowInfo& w) {
        if (w.depth != 0 || !w.visible || w.className != className) return false;
        subtree_ = ReadWindowTree(w.hwnd);
        return FindInTree(subtree_, "", innerText) != nullptr;
      },
      timeoutMs);
  // The window as read with its text, not as the listing before it saw it:
  // that may have caught a box still being made, without its caption.
  return found != nullptr ? &subtree_.front() : nullptr;
}

std::vector<WindowInfo> Orvo5Process::VisibleTopLevels() const {
  std::vector<WindowInfo> out;
  for (const WindowInfo& w : tree_) {
    if (w.depth == 0 && w.visible) out.push_back(w);
  }
  return out;
}

bool Orvo5Process::WaitForExit(DWORD timeoutMs) {
  if (::WaitForSingleObject(info_.hProcess, ScaledWaitMs(timeoutMs)) != WAIT_OBJECT_0) return false;
  ::GetExitCodeProcess(info_.hProcess, &exitCode_);
  return true;
}

bool Orvo5Process::Running() const {
  return info_.hProcess != nullptr && ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

}  // namespace orvo::test
