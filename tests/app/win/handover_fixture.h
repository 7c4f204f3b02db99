// What the end-to-end tests of the hand-over modes share: the deployment
// values that point Orvo5 at the stand-in of the service, a console host
// logged in as the peer, and the record of the window trees a test looked
// at.
#pragma once

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "standin_control.h"

#include <string>
#include <vector>

namespace orvo::test {

// The peer's account at the stand-in.
constexpr char kHostPeer[] = "tovik";

// Keeps every tree the test looked at in window_trees.txt of its output
// folder.
void Record(const std::string& title, const std::string& tree);
std::string WindowsPath(std::string path);
// The text of a dialog's child by id (empty when none).
std::string ChildText(HWND dialog, int id);

// The deployment values that point Orvo5 at the stand-in, under
// HKEY_CURRENT_USER\Software\Orvo5, for the test's run; removed again on
// every path.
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

// The console host (Orvo5Host.exe, named by ORVO5HOST_EXE) logged in as
// kHostPeer with the given extra switches (its folders); ended on every
// path.
class ConsoleHost {
 public:
  ConsoleHost() = default;
  ~ConsoleHost() { Stop(); }
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  bool Start(const StandinControl& standin, const std::string& switches, const std::string& stopFile);
  // Asks it to log out and end; ends it when it does not.
  void Stop();
  // Ends it at once, as a crash or a pulled cable would: its sends stop
  // without a word to the receiver.
  void Kill();

 private:
  void Close();
  PROCESS_INFORMATION info_ = {};
  std::string stopFile_;
};

}  // namespace orvo::test
