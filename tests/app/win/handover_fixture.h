// What the end-to-end tests of the hand-over modes share: the suite's
// set-up (the stand-in of the service, the installation's deployment values
// that point Orvo5 at it, a fresh folder for the suite's files, the console
// host that plays the peer), and what they do with Orvo5's windows (keep
// the window trees they looked at, wait for a dialog by its caption, read a
// control's text, answer the box that ends the process).
#pragma once

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "Communicator.h"
#include "orvo5_process.h"
#include "peer_processes.h"
#include "standin_control.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace orvo::test {

// The window class of dialogs and message boxes.
constexpr char kDialogClass[] = "#32770";

// Keeps every tree the test looked at in window_trees.txt of its output
// folder.
void Record(const std::string& title, const std::string& tree);
std::string WindowsPath(std::string path);
// The text of a dialog's child by id (empty when none).
std::string ChildText(HWND dialog, int id);
// A visible top-level dialog with that caption.
bool IsDialogTitled(const WindowInfo& w, const std::string& title);
// A visible top-level dialog of the process with that caption; null after
// the time-out.
HWND WaitForDialogTitled(Orvo5Process& p, const std::string& title);
// Answers the box (caption "Orvo5") holding `text` and expects the process
// to end with `exitCode`.
void AnswerBox(Orvo5Process& p, const std::string& text, DWORD exitCode,
               DWORD timeoutMs = Orvo5Process::kStepTimeoutMs);

// A hub of the test's own process that plays a peer the hand-over reaches
// (what it sends and receives can then be watched): Winsock for its life,
// the stand-in's endpoints, logged in as `user` with its push channel
// open. Stopped when it goes.
class InProcessPeer {
 public:
  InProcessPeer(StandinControl& standin, net::Communicator& hub, const char* user, const char* password);
  ~InProcessPeer();
  InProcessPeer(const InProcessPeer&) = delete;
  InProcessPeer& operator=(const InProcessPeer&) = delete;
  // Logs in; false (with what was seen) when the service did not take it
  // or opened no push channel for it.
  ::testing::AssertionResult Start();

 private:
  StandinControl& standin_;
  net::Communicator& hub_;
  std::string user_;
  bool winsock_ = false;
};

// A suite of hand-over tests. Its SetUpTestSuite calls OpenSuite and its
// TearDownTestSuite CloseSuite; every test needs the stand-in and the
// deployment values (SetUp).
class HandOverTest : public ::testing::Test {
 protected:
  // The stand-in, the deployment values and root_, a fresh folder named
  // after `tag`; the trees of an earlier run are forgotten.
  static void OpenSuite(const char* tag);
  // Ends the console host, removes the deployment values and root_.
  static void CloseSuite();
  void SetUp() override;

  // The console host (named by ORVO5HOST_EXE) runs logged in as `user` with
  // `arguments` after its login, and holds its push channel; it is started
  // when it does not run (a test may have ended it).
  static bool EnsureHost(const std::string& user, const std::string& password, const std::string& arguments);
  // Ends it at once, as a crash or a pulled cable would: its sends stop
  // without a word to the peer.
  static void KillHost();

  // Starts Orvo5 with `commandLine` in `folder` and waits for its file
  // dialog (`name` names it in the trees and failures); null when none
  // came.
  static HWND StartAndWaitForFileDialog(Orvo5Process& p, const std::string& commandLine, const std::string& folder,
                                        const std::string& name);

  static StandinControl* standin_;
  static StandinDeployment* deployment_;
  static std::string root_;

 private:
  static PeerProcess* host_;
  static bool hostRunning_;
};

}  // namespace orvo::test
