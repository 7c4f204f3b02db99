// The driven run's own promise: whatever its driver does, the run ends. A
// box the driver leaves open (it gave up waiting, or the box was one it
// did not expect) is closed with a button the box has, and the test is
// told what it was; a window that takes no press at all is ended after the
// budget, with the windows the run showed.
#include "driven_dialogs.h"

#include "dialog_driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace orvo::test;

constexpr char kLeftText[] = "Left open by its driver";

// The failures a driven run reported, kept from the test's own results
// (without the "Failed" line that each begins with, nor the trace).
std::vector<std::string> ReportedFailures(const ::testing::TestPartResultArray& results) {
  std::vector<std::string> messages;
  for (int i = 0; i < results.size(); ++i) {
    std::string message = results.GetTestPartResult(i).message();
    if (message.rfind("Failed\n", 0) == 0) message.erase(0, 7);
    message = message.substr(0, message.find("\nGoogle Test trace:"));
    messages.push_back(message);
  }
  return messages;
}

// A driven run whose failures are kept from the test's own results: its
// answer, and what it reported (the driver's end included).
struct InterceptedRun {
  INT_PTR answer = 0;
  std::vector<std::string> reported;
};
InterceptedRun RunIntercepted(const std::function<INT_PTR()>& run, const std::function<void(Driver&)>& drive,
                              DWORD endBudgetMs = kStepTimeoutMs) {
  InterceptedRun out;
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter intercept(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    Driver d;
    d.endBudgetMs = endBudgetMs;
    out.answer = RunDriven(run, drive, d);
  }
  out.reported = ReportedFailures(results);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n--\n";
  return all;
}

TEST(DrivenRunTest, ABoxTheDriverLeavesIsClosedAndReported) {
  struct Case {
    const char* name;
    UINT style;
  } cases[] = {
      {"OK", MB_OK},
      {"Yes, No", MB_YESNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InterceptedRun r = RunIntercepted(
        [&] { return static_cast<INT_PTR>(::MessageBoxA(nullptr, kLeftText, "Driven", c.style)); }, [](Driver&) {});
    const std::vector<std::string>& reported = r.reported;
    EXPECT_NE(0, r.answer);
    EXPECT_EQ(1u, reported.size()) << Joined(reported);
    for (const std::string& r : reported) EXPECT_NE(std::string::npos, r.find(kLeftText)) << r;
  }
}

// A box that the driver found is its own: one it answered, still up for a
// moment after the press, is no failure, and one it left after a failure
// of its own is cancelled without a second one.
TEST(DrivenRunTest, ABoxTheDriverFoundIsItsOwn) {
  struct Case {
    const char* name;
    int press;  // 0: none, the driver stops with a failure
    INT_PTR answer;
    std::vector<std::string> failures;
  } cases[] = {
      {"answered", IDYES, IDYES, {}},
      {"left", 0, IDCANCEL, {"stopped after finding the box"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InterceptedRun r =
        RunIntercepted([&] { return static_cast<INT_PTR>(::MessageBoxA(nullptr, kLeftText, "Driven", MB_YESNO)); },
                       [&c](Driver& d) {
                         HWND box = d.WaitForDialog(kLeftText);
                         if (box == nullptr) return;
                         if (c.press == 0) return d.Fail(c.failures[0]);
                         PressDialogButton(box, c.press);
                       });
    EXPECT_EQ(c.answer, r.answer);
    EXPECT_EQ(c.failures, r.reported) << Joined(r.reported);
  }
}

// A dialog that takes no command and no close: the run is ended after the
// budget with the quit message that every modal loop obeys, the failure
// shows the dialog, and the quit does not outlive the run.
INT_PTR CALLBACK Stubborn(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG || message == WM_COMMAND || message == WM_CLOSE || message == WM_SYSCOMMAND;
}

TEST(DrivenRunTest, ADialogThatTakesNoPressIsEndedAfterTheBudget) {
  // A template of one dialog without controls, caption "Stubborn".
  alignas(DWORD) WORD layout[64] = {};
  DLGTEMPLATE* t = reinterpret_cast<DLGTEMPLATE*>(layout);
  t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
  t->cx = 120;
  t->cy = 40;
  WORD* tail = reinterpret_cast<WORD*>(t + 1);
  *tail++ = 0;  // no menu
  *tail++ = 0;  // the dialog class
  for (const char* c = "Stubborn";; ++c) {
    *tail++ = static_cast<WORD>(*c);
    if (*c == '\0') break;
  }
  const std::vector<std::string> reported =
      RunIntercepted([&] { return ::DialogBoxIndirectParamA(::GetModuleHandleA(nullptr), t, nullptr, Stubborn, 0); },
                     [](Driver&) {}, 1000)
          .reported;
  bool told = false;
  for (const std::string& r : reported) told = told || r.find("did not end") != std::string::npos;
  EXPECT_TRUE(told) << Joined(reported);
  bool shown = false;
  for (const std::string& r : reported) shown = shown || r.find("Stubborn") != std::string::npos;
  EXPECT_TRUE(shown) << Joined(reported);
  MSG msg;
  EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit outlived the run";
}

}  // namespace
