// Two hubs on loopback against the stand-in: a main hub ("tovik", started,
// holding its push channel) that shares a public folder and receives into an
// incoming folder, and a hand-over hub ("brisk", no login) that reaches it
// through the rendezvous. Folders live in a fresh temporary folder.
#pragma once

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "Communicator.h"
#include "standin_control.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace orvo::test {

// Window messages of one side of a transfer, as the notifier saw them.
class TransferLog {
 public:
  orvo::net::TransferNotifier Notifier();
  // Waits until one of the messages arrived; returns it with its wParam.
  bool WaitFor(std::vector<UINT> messages, UINT& message, WPARAM& wParam, int seconds);
  // The last value seen with a message (0 when none).
  WPARAM Last(UINT message);
  void Clear();

 private:
  std::mutex lock_;  // guards seen_
  std::condition_variable cv_;
  std::vector<std::pair<UINT, WPARAM>> seen_;
  std::vector<std::string> infoPaths_;
};

class RendezvousWaiter : public orvo::net::CallBackHP2P {
 public:
  void OnHP2PSucceeded() override;
  void OnHP2PFailed() override;
  // 1 succeeded, 2 failed, 0 nothing within the time (`seconds` times the
  // machine's speed factor).
  int Wait(int seconds);

 private:
  std::mutex lock_;  // guards result_
  std::condition_variable cv_;
  int result_ = 0;
};

std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
std::string PatternBytes(std::size_t size, unsigned seed);
// A fresh folder below the temporary folder, with forward slashes, ending without "/".
std::string FreshFolder(const char* tag);

// Points a hub at the stand-in: the account, the service's endpoints and a
// web port of its own (9090), away from the program's.
void ConfigureForStandin(orvo::net::Communicator& hub, const StandinControl& standin, const char* user = "brisk",
                         const char* password = "brisk");

class PeerHubsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Configure(orvo::net::Communicator& hub, const char* user, const char* password);
  // Caller's rendezvous with the main hub: success when both know each
  // other; else what went wrong and what the stand-in saw of it.
  ::testing::AssertionResult Connect(orvo::net::Communicator& caller, RendezvousWaiter& waiter);
  // Fetches `request` from the main hub into `target`; the end message.
  UINT Fetch(const std::string& request, const std::string& target, WPARAM& wParam, int seconds = 120);

  StandinControl standin;
  orvo::net::Communicator main;
  orvo::net::Communicator caller;
  RendezvousWaiter waiter;
  TransferLog mainSends, mainReceives, callerSends, callerReceives;
  std::string root, publicDir, incomingDir, outDir;
};

}  // namespace orvo::test
