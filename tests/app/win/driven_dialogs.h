// Running a program's modal windows in the test's own process while a
// second thread drives them as a user would: it waits for a dialog or box
// by its text, reads and types into controls, presses buttons, and notes
// what it saw; the test's thread checks the notes once the modal run ended
// (the checks run on one thread only).
#pragma once

#include <windows.h>

#include <functional>
#include <set>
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
  // The dialogs that the waits found: the driver's to answer.
  std::set<HWND> found;
  // How long the run may go on once the driver is done (scaled).
  DWORD endBudgetMs = kStepTimeoutMs;
};

// Runs `run` (a modal dialog, or anything that runs one) on this thread
// while `drive` runs on a second one. Should the driver stop half-way,
// every dialog it left open is cancelled, so that the run ends on every
// path: one that its waits never found is a failure that shows it (a box
// nobody expected). A run that has still not ended `endBudgetMs` after
// the driver is ended with WM_QUIT, which ends every modal loop, and fails
// with the windows it showed; the quit does not outlive the run.
INT_PTR RunDriven(const std::function<INT_PTR()>& run, const std::function<void(Driver&)>& drive, Driver& driver);

}  // namespace orvo::test
