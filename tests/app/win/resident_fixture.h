// What the end-to-end tests of the resident program share: a copy of
// Orvo5.exe in a folder of its own (so that its settings file is the
// test's), started against the stand-in of the service and logged in, and
// ended through its close question.
#pragma once

#include "handover_fixture.h"  // first: Winsock 2 before <windows.h>

#include <string>

namespace orvo::test {

constexpr char kMainCaption[] = "Orvo5 Communicator V2.0";
constexpr char kRunningText[] = "Orvo5 service is running. ";

class ResidentProgramTest : public HandOverTest {
 protected:
  // A copy of the program in a fresh folder named `name`, with a settings
  // file of brisk's account, a hosted folder ("hosted") and the further
  // settings lines `settings` ("key=value\r\n" each).
  std::string Install(const std::string& name, const std::string& settings = std::string());

  // Starts the copy and answers the box that the first login shows; the
  // main window, once Home says that the service runs (null, with the
  // failure added, when it does not).
  HWND StartLoggedIn(Orvo5Process& p, const std::string& folder);

  // Answers the close question with Yes and expects the end and the
  // stand-in to see the logout.
  void Exit(Orvo5Process& p, HWND main);

  // The page of the main window that holds the control `id`.
  static HWND PageHolding(HWND main, int id);
};

}  // namespace orvo::test
