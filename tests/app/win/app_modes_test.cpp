// What each start of Orvo5 opens, seen from outside: the window trees of
// the process and its exit code. A message box is a "#32770" window whose
// tree holds the text; the test answers it as a user would.
#include "AppTexts.h"
#include "dialog_driver.h"
#include "orvo5_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace orvo::test {
namespace {

using namespace orvo::app;

constexpr char kDialogClass[] = "#32770";
constexpr char kMainCaption[] = "Orvo5 Communicator V2.0";

// Keeps every tree the test looked at in window_trees.txt of its output
// folder.
void Record(const std::string& title, const std::string& tree) {
  std::ofstream("window_trees.txt", std::ios::app) << "== " << title << "\n" << tree << "\n";
}

// Answers the box that holds `text` and expects the process to end with
// `exitCode`, having shown nothing else.
void AnswerOnlyBox(Orvo5Process& p, const char* text, DWORD exitCode) {
  const WindowInfo* box = p.WaitForTopLevel(kDialogClass, text);
  ASSERT_NE(nullptr, box) << "no box \"" << text << "\"; windows seen:\n" << p.LastTreeText();
  Record(text, p.LastTreeText());
  EXPECT_EQ(kAppCaption, box->text);
  EXPECT_EQ(1u, p.VisibleTopLevels().size()) << p.LastTreeText();
  PressDialogButton(box->hwnd, IDOK);
  ASSERT_TRUE(p.WaitForExit()) << "still running after its box was answered:\n" << p.LastTreeText();
  EXPECT_EQ(exitCode, p.ExitCode());
}

TEST(AppModesTest, AfterInstallShowsOnlyItsBox) {
  std::remove("window_trees.txt");
  Orvo5Process p;
  ASSERT_TRUE(p.Start(kAfterInstallToken));
  AnswerOnlyBox(p, kInstalledText, kExitDone);
}

// The resident instance holds the mutex: a second start without arguments
// shows the "already running" box and ends without touching the first; a
// hand-over start beside it does not show that box.
TEST(AppModesTest, OneResidentInstance) {
  Orvo5Process first;
  ASSERT_TRUE(first.Start(""));
  const WindowInfo* main = first.WaitForWindow([](const WindowInfo& w) {
    return w.depth == 0 && w.visible && w.className == kDialogClass && w.text == kMainCaption;
  });
  ASSERT_NE(nullptr, main) << first.LastTreeText();
  std::vector<WindowInfo> mainTree = ReadWindowTree(main->hwnd);
  EXPECT_NE(nullptr, FindInTree(mainTree, "", "Orvo5 service is not running. Please login."))
      << FormatWindowTree(mainTree);
  Record("the resident instance", FormatWindowTree(mainTree));
  HWND mainWindow = main->hwnd;

  Orvo5Process second;
  ASSERT_TRUE(second.Start(""));
  AnswerOnlyBox(second, kAlreadyRunningText, kExitDone);
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(::IsWindowVisible(mainWindow));

  // A hand-over beside it runs its own window (a call asks first; Cancel
  // ends it).
  Orvo5Process handOver;
  ASSERT_TRUE(handOver.Start("peer2:/_AUDIO_/hi"));
  const WindowInfo* call = handOver.WaitForWindow([](const WindowInfo& w) {
    return w.depth == 0 && w.visible && w.className == kDialogClass && w.text == "Orvo5 Call";
  });
  ASSERT_NE(nullptr, call) << handOver.LastTreeText();
  EXPECT_EQ(nullptr, FindInTree(handOver.LastTree(), "", kAlreadyRunningText));
  PressDialogButton(call->hwnd, IDCANCEL);
  ASSERT_TRUE(handOver.WaitForExit()) << handOver.LastTreeText();
  EXPECT_EQ(static_cast<DWORD>(kExitCancelled), handOver.ExitCode());

  // Closing the main window asks first; Yes ends the program.
  ::PostMessageA(mainWindow, WM_CLOSE, 0, 0);
  const WindowInfo* question = first.WaitForTopLevel(kDialogClass, kStopServiceQuestion);
  ASSERT_NE(nullptr, question) << first.LastTreeText();
  PressDialogButton(question->hwnd, IDYES);
  ASSERT_TRUE(first.WaitForExit()) << first.LastTreeText();
  EXPECT_EQ(static_cast<DWORD>(kExitDone), first.ExitCode());
}

// The hand-over mode whose dialog is not in this version, and the command
// lines the modes refuse, end with the box of their failure.
TEST(AppModesTest, HandOverFailures) {
  struct Case {
    const char* commandLine;
    const char* text;
  } cases[] = {
      {"peer2:/_SF_/a|b|c", kFillAllFieldsText},
      {"peer2:/_SF_/a||b|c|", kFillAllFieldsText},
      {"..\\peer:/_SF_/me|pw|up|upw", kFileReceiverUnreachableText},
      {"pe\\er:/_VIDEO_/H/x", kUserUnreachableText},
      {"..\\peer:/docs/a.txt", kFileSourceUnreachableText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    Orvo5Process p;
    ASSERT_TRUE(p.Start(c.commandLine));
    AnswerOnlyBox(p, c.text, kExitFailed);
  }
}

}  // namespace
}  // namespace orvo::test
