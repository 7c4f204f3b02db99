#include "driven_dialogs.h"

#include "dialog_driver.h"
#include "test_support.h"
#include "window_tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace orvo::test {

std::string TextOf(HWND window) {
  char text[512] = "";
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        ScaledWaitMs(kStepTimeoutMs), &copied);
  return text;
}

void SetTextOf(HWND window, const std::string& text) {
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                        ScaledWaitMs(kStepTimeoutMs), &ignored);
}

HWND Driver::WaitForDialog(const std::string& text) { return WaitForDialogUnless(text, [] { return false; }); }

HWND Driver::WaitForDialogUnless(const std::string& text, const std::function<bool()>& instead) {
  const DWORD budget = ScaledWaitMs(kStepTimeoutMs);
  const DWORD began = ::GetTickCount();
  for (;;) {
    for (const WindowInfo& w : ReadAllWindows(::GetCurrentProcessId())) {
      if (w.depth != 0 || !w.visible || w.className != kDialogClass) continue;
      if (w.text == text || FindInTree(ReadWindowTree(w.hwnd), "", text) != nullptr) {
        found.insert(w.hwnd);
        return w.hwnd;
      }
    }
    if (instead()) return nullptr;
    if (::GetTickCount() - began > budget) {
      Fail("no dialog with \"" + text + "\"; windows:\n" + FormatWindowTree(ReadAllWindows(::GetCurrentProcessId())));
      return nullptr;
    }
    ::Sleep(kPollMs);
  }
}

bool Driver::WaitUntilGone(const std::string& text) {
  const DWORD budget = ScaledWaitMs(kStepTimeoutMs);
  const DWORD began = ::GetTickCount();
  for (;;) {
    bool present = false;
    for (const WindowInfo& w : ReadAllWindows(::GetCurrentProcessId()))
      if (w.depth == 0 && w.visible && w.className == kDialogClass &&
          FindInTree(ReadWindowTree(w.hwnd), "", text) != nullptr)
        present = true;
    if (!present) return true;
    if (::GetTickCount() - began > budget) {
      Fail("\"" + text + "\" stayed");
      return false;
    }
    ::Sleep(kPollMs);
  }
}

namespace {

// Once the driver is done: cancels every dialog of the run that is still
// up until the run ends, and says which of them the driver never found.
// Past the budget the run's thread gets WM_QUIT; true then.
bool CloseWhatTheDriverLeft(Driver& driver, const std::set<HWND>& before, const std::atomic<bool>& ended,
                            DWORD runThread) {
  const DWORD budget = ScaledWaitMs(driver.endBudgetMs);
  const DWORD began = ::GetTickCount();
  std::set<HWND> told;
  bool quit = false;
  while (!ended.load()) {
    for (const WindowInfo& w : ReadAllWindows(::GetCurrentProcessId())) {
      if (w.depth != 0 || !w.visible || w.className != kDialogClass || before.count(w.hwnd) != 0) continue;
      if (driver.found.count(w.hwnd) == 0 && told.insert(w.hwnd).second)
        driver.Fail("pressed Cancel in a dialog that the driver never found:\n" +
                    FormatWindowTree(ReadWindowTree(w.hwnd)));
      PressDialogButton(w.hwnd, IDCANCEL);
    }
    if (!quit && ::GetTickCount() - began > budget) {
      driver.Fail("the run did not end within " + std::to_string(budget) + " ms after the driver was done; windows:\n" +
                  FormatWindowTree(ReadAllWindows(::GetCurrentProcessId())));
      quit = true;
      ::PostThreadMessageA(runThread, WM_QUIT, 0, 0);
    }
    ::Sleep(kPollMs * 5);
  }
  return quit;
}

}  // namespace

INT_PTR RunDriven(const std::function<INT_PTR()>& run, const std::function<void(Driver&)>& drive, Driver& driver) {
  // Dialogs that were up before the run (a main window) are not the run's.
  std::set<HWND> before;
  for (const WindowInfo& w : ReadAllWindows(::GetCurrentProcessId()))
    if (w.depth == 0 && w.className == kDialogClass) before.insert(w.hwnd);
  std::atomic<bool> ended{false};
  bool quit = false;
  const DWORD runThread = ::GetCurrentThreadId();
  HANDLE secondDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread second([&] {
    drive(driver);
    quit = CloseWhatTheDriverLeft(driver, before, ended, runThread);
    if (secondDone != nullptr) ::SetEvent(secondDone);
  });
  INT_PTR result = run();
  ended = true;
  // The second thread may be reading this thread's windows (their texts):
  // answer what it sends until it is done, or each read waits out its time
  // (half a second a window) while this thread only waits to join.
  while (secondDone != nullptr &&
         ::MsgWaitForMultipleObjects(1, &secondDone, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  second.join();
  if (secondDone != nullptr) ::CloseHandle(secondDone);
  // The quit that ended the run is not the test's: each modal loop it
  // ended passed it on.
  MSG msg;
  while (quit && ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  for (const std::string& f : driver.failures) ADD_FAILURE() << f;
  return result;
}

}  // namespace orvo::test
