// What the tests of Orvo5's hand-over modes put around it: the deployment
// values that point the program at the stand-in of the service, and the
// peers it talks to (the console host, or the test host that answers calls),
// each a process of its own that is ended on every path.
#pragma once

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "standin_control.h"

#include <windows.h>

#include <string>
#include <vector>

namespace orvo::test {

// The deployment values under HKEY_CURRENT_USER\Software\Orvo5 that point
// Orvo5 at the stand-in, for a test's run; removed again on every path.
class StandinDeployment {
 public:
  explicit StandinDeployment(const StandinControl& standin);
  ~StandinDeployment();
  StandinDeployment(const StandinDeployment&) = delete;
  StandinDeployment& operator=(const StandinDeployment&) = delete;
  bool Ready() const { return key_ != nullptr && names_.size() == 6; }

 private:
  void Set(const char* name, const std::string& value);
  HKEY key_ = nullptr;
  std::vector<std::string> names_;
};

// The console host's (or the call host's) arguments that log `user` in at
// the stand-in: endpoints, no web server of its own.
std::string PeerLoginArguments(const StandinControl& standin, const std::string& user, const std::string& password);

// A peer program started with a stop file and, when a log is named, its
// output going there. Stop asks it to end through the stop file and ends
// it when it does not; the destructor stops it.
class PeerProcess {
 public:
  static constexpr DWORD kStopWaitMs = 30000;

  PeerProcess() = default;
  ~PeerProcess() { Stop(); }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // `exe` with `arguments` and "--stop-file <stopFile>"; false when it did
  // not start.
  bool Start(const std::string& exe, const std::string& arguments, const std::string& stopFile,
             const std::string& logFile = std::string());
  void Stop();
  // Ends it at once, as a crash or a pulled cable would.
  void Kill();
  bool Running() const;
  DWORD Pid() const { return info_.dwProcessId; }

  // What it has written so far (CR dropped).
  std::string Log() const;
  // Waits until its output holds `text`; false after the time-out or when
  // it ended without.
  bool WaitForLog(const std::string& text, DWORD timeoutMs);

 private:
  void Close();
  PROCESS_INFORMATION info_ = {};
  std::string stopFile_;
  std::string logFile_;
};

}  // namespace orvo::test
