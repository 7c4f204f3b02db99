// Running a program's modal windows in the test's own process while a
// second thread drives them as a user would: it waits for a dialog or box
// by its text, reads and types into controls, presses buttons, and notes
// what it saw; the test's thread checks the notes once the modal run ended
// (the checks run on one thread only).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace orvo::test {

// A step's wait on a fast machine; the waits scale it (ScaledWaitMs).
constexpr DWORD kStepTimeoutMs = 30000;
constexpr DWORD kPollMs = 20;
constexpr char kDialogClass[] = "#32770";

std::string TextOf(HWND window);
void SetTextOf(HWND window, const std::string& text);

class Driver {
 public:
  // A visible top-level dialog of this process whose caption, or the text
  // of one of its children, is `text`; null after the time-out.
  HWND WaitForDialog(const std::string& text);
  // The same, but null without a failure as soon as `instead` holds: what
  // the test waits for came about without the dialog.
  HWND WaitForDialogUnless(const std::string& text, const std::function<bool()>& instead);
  // Waits until no visible dialog holds `text`.
  bool WaitUntilGone(const std::string& text);
  void Fail(const std::string& what) { failures.push_back(what); }
  void Note(const std::string& what) { notes.push_back(what); }

  std::vector<std::string> failures;
  std::vector<std::string> notes;
};

// Runs `run` (a modal dialog, or anything that runs one) on this thread
// while `drive` runs on a second one. Should the driver stop half-way,
// every dialog it left open is cancelled, so that the run ends on every
// path.
INT_PTR RunDriven(const std::function<INT_PTR()>& run, const std::function<void(Driver&)>& drive, Driver& driver);

}  // namespace orvo::test
