// The resident program as a user runs it, against a fresh stand-in of the
// service: a copy of Orvo5.exe in a folder of its own (so its settings file
// is the test's) logs in at start, shows that it runs, asks before Close
// ends it, logs out when it ends (and ends when the service holds the
// logout's answer) or when the session ends, restarts after a
// standby without losing a file the service was pushing, uploads nothing
// when the user declines to apply unsaved folder changes, says so when the
// service refuses an upload, and writes
// nothing under the framework's registry key.
#include "resident_fixture.h"  // first: Winsock 2 before <windows.h>

#include "AppTexts.h"
#include "Communicator.h"
#include "dialog_driver.h"
#include "resource.h"
#include "test_support.h"
#include "window_tree.h"

#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvo::test {
namespace {

using namespace orvo::app;

constexpr char kWizardKey[] = "Software\\Local AppWizard-Generated Applications";

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lets what the stand-in holds go when the test ends, on every way out.
struct PostAtEnd {
  StandinControl& standin;
  std::string page;
  ~PostAtEnd() { standin.Post(page); }
};

class MainWindowServiceTest : public ResidentProgramTest {
 protected:
  static void SetUpTestSuite() { OpenSuite("mainwindow"); }
  static void TearDownTestSuite() { CloseSuite(); }
};

TEST_F(MainWindowServiceTest, CloseAsksAndExitLogsOut) {
  const std::string folder = Install("close");
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  // The link names the stand-in's web host and the user.
  const std::string link = ChildText(::FindWindowExA(main, nullptr, kDialogClass, nullptr), IDC_HOME_LINK);
  EXPECT_EQ("http://" + std::string(standin_->Host()) + ":" + std::to_string(standin_->WebPort()) + "/brisk", link);

  long since = standin_->LastSeq();
  ::PostMessageA(main, WM_CLOSE, 0, 0);
  const WindowInfo* question = p.WaitForTopLevel(kDialogClass, kStopServiceQuestion);
  ASSERT_NE(nullptr, question) << p.LastTreeText();
  PressDialogButton(question->hwnd, IDNO);
  // "No" changes nothing: the window stays, the service stays logged in.
  ASSERT_NE(nullptr, p.WaitForTopLevel(kDialogClass, kRunningText)) << p.LastTreeText();
  EXPECT_TRUE(p.Running());
  EXPECT_EQ(0, standin_->Count("command", since, "&name=logout"));

  ::PostMessageA(main, WM_CLOSE, 0, 0);
  question = p.WaitForTopLevel(kDialogClass, kStopServiceQuestion);
  ASSERT_NE(nullptr, question) << p.LastTreeText();
  PressDialogButton(question->hwnd, IDYES);
  ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
  EXPECT_EQ(static_cast<DWORD>(kExitDone), p.ExitCode());
  EXPECT_FALSE(standin_->Wait("command", since, "&name=logout", 30).empty()) << "the stand-in saw no logout";

  // Nothing was written under the framework's registry key.
  HKEY key = nullptr;
  const LONG opened = ::RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kWizardKey) + "\\Orvo5").c_str(), 0,
                                      KEY_READ, &key);
  if (key != nullptr) ::RegCloseKey(key);
  EXPECT_NE(ERROR_SUCCESS, opened) << "the program wrote under " << kWizardKey;
}

// A resume from standby restarts the service: a new hub logs in and opens
// a new push channel. A file the service was pushing meanwhile still
// lands whole: its download belongs to the window, not to the hub that a
// restart replaces, and the service offers its page only once.
TEST_F(MainWindowServiceTest, AResumeFromStandbyLeavesAPushedFileArriving) {
  const std::string incoming = root_ + "/resume-incoming";
  std::filesystem::create_directories(incoming);
  const std::string folder =
      Install("resume", "ifPath=" + WindowsPath(incoming) + "\r\nenableIncomingFolder=1\r\n");
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  const PostAtEnd release{*standin_, "/control/download-release"};

  const std::string data(30000, 'r');
  const std::string body = "--Rs\r\nContent-Disposition: form-data; name=\"f\"; filename=\"held.bin\"\r\n\r\n" + data +
                           "\r\n--Rs--\r\n";
  long since = standin_->LastSeq();
  ASSERT_EQ(200, standin_->Post("/control/download-raw?user=brisk&subfolder=" + Escape("from friend") +
                                    "&hold_at=" + std::to_string(body.size() / 2),
                                body));
  ASSERT_FALSE(standin_->Wait("download-held", since, "", 30).empty()) << "the program did not fetch the page";

  ::PostMessageA(main, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
  EXPECT_FALSE(standin_->Wait("command", since, "&name=logout", 30).empty()) << "the restart did not log out";
  EXPECT_FALSE(standin_->Wait("push-open", since, "&user=brisk", 30).empty()) << "no new push channel";
  standin_->Post("/control/download-release");

  const std::string arrived = incoming + "/from friend/held.bin";
  const DWORD began = ::GetTickCount();
  while (FileText(arrived) != data && ::GetTickCount() - began < ScaledWaitMs(30000)) ::Sleep(50);
  EXPECT_TRUE(FileText(arrived) == data) << FileText(arrived).size() << " bytes of " << data.size() << " arrived";
  Exit(p, main);
}

// Exit while the service holds the answer to a Hosted Folder upload: the
// program ends all the same (a program that lingered would keep the next
// start out with "already running"); the upload's thread is left to end
// with the process.
TEST_F(MainWindowServiceTest, ExitDuringAnUploadTheServiceHoldsEndsTheProgram) {
  const std::string folder = Install("sync-held");
  std::ofstream(folder + "/hosted/a.txt") << "hosted file";
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  const PostAtEnd release{*standin_, "/control/command-release"};
  HWND shared = PageHolding(main, IDC_SF_SYNC);
  ASSERT_NE(nullptr, shared);
  const long since = standin_->LastSeq();
  ASSERT_EQ(200, standin_->Post("/control/reply?command=syncFolder&hold=1", "success\r\n"));
  ::PostMessageA(shared, WM_COMMAND, MAKEWPARAM(IDC_SF_SYNC, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(shared, IDC_SF_SYNC)));
  ASSERT_FALSE(standin_->Wait("command-held", since, "&name=syncFolder", 30).empty()) << "no upload came";

  ::PostMessageA(main, WM_CLOSE, 0, 0);
  const WindowInfo* question = p.WaitForTopLevel(kDialogClass, kStopServiceQuestion);
  ASSERT_NE(nullptr, question) << p.LastTreeText();
  PressDialogButton(question->hwnd, IDYES);
  EXPECT_TRUE(p.WaitForExit()) << p.LastTreeText();
  // It ended while the service still held the upload's answer.
  EXPECT_EQ(0, standin_->Count("command-resumed", since)) << "the program waited for the upload before it ended";
  EXPECT_EQ(static_cast<DWORD>(kExitDone), p.ExitCode());
}

// Exit while the service holds the answer to the logout: the program waits
// for it only a moment and ends all the same (a program that lingered,
// hidden, would keep the next start out with "already running"). A moment
// is well under the 30 s that a command of the window waits for its
// answer: the test waits half of that, and an end that took longer fails
// at any speed of the machine (the program's bound does not scale).
TEST_F(MainWindowServiceTest, ExitWhileTheServiceHoldsTheLogoutEndsTheProgram) {
  const std::string folder = Install("logout-held");
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  const PostAtEnd release{*standin_, "/control/command-release"};
  const long since = standin_->LastSeq();
  ASSERT_EQ(200, standin_->Post("/control/reply?command=logout&hold=1", "true\r\n"));
  ::PostMessageA(main, WM_CLOSE, 0, 0);
  const WindowInfo* question = p.WaitForTopLevel(kDialogClass, kStopServiceQuestion);
  ASSERT_NE(nullptr, question) << p.LastTreeText();
  const DWORD yes = ::GetTickCount();
  PressDialogButton(question->hwnd, IDYES);
  ASSERT_FALSE(standin_->Wait("command-held", since, "&name=logout", 30).empty()) << "no logout came";
  EXPECT_TRUE(p.WaitForExit(orvo::net::kServiceAnswerWaitMs / 2)) << p.LastTreeText();
  const DWORD took = ::GetTickCount() - yes;
  EXPECT_LT(took, orvo::net::kServiceAnswerWaitMs) << "the program ended " << took << " ms after Yes";
  // It ended while the service still held the logout's answer.
  EXPECT_EQ(0, standin_->Count("command-resumed", since)) << "the program waited for the logout before it ended";
  EXPECT_EQ(static_cast<DWORD>(kExitDone), p.ExitCode());
}

// The service refuses the Hosted Folder's upload: the notice is up while
// the service holds its answer (shown again by a click that finds the
// upload running) and goes when the answer comes, and the box says that
// the upload failed.
TEST_F(MainWindowServiceTest, ARefusedUploadSaysSo) {
  constexpr char kNoticeText[] = "Upload (synchronize) the Hosted Folder ...";
  const std::string folder = Install("sync-refused");
  std::ofstream(folder + "/hosted/a.txt") << "hosted file";
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  const PostAtEnd release{*standin_, "/control/command-release"};
  HWND shared = PageHolding(main, IDC_SF_SYNC);
  ASSERT_NE(nullptr, shared);
  const long since = standin_->LastSeq();
  // The service's own refusal, held until the test lets it go.
  ASSERT_EQ(200, standin_->Post("/control/reply?command=syncFolder&hold=1", "fail\r\n"));
  ::PostMessageA(shared, WM_COMMAND, MAKEWPARAM(IDC_SF_SYNC, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(shared, IDC_SF_SYNC)));
  ASSERT_FALSE(standin_->Wait("command-held", since, "&name=syncFolder", 30).empty()) << "no upload came";
  const WindowInfo* notice = p.WaitForTopLevel(kDialogClass, kNoticeText);
  ASSERT_NE(nullptr, notice) << "no notice while the upload ran:\n" << p.LastTreeText();
  const HWND noticeWindow = notice->hwnd;
  // Escape hides the notice; a second click while the upload runs starts
  // no other upload and shows the notice again.
  PressDialogButton(noticeWindow, IDCANCEL);
  ASSERT_NE(nullptr, p.WaitForWindow([&](const WindowInfo&) { return !::IsWindowVisible(noticeWindow); }))
      << "Escape left the notice up:\n" << p.LastTreeText();
  ::PostMessageA(shared, WM_COMMAND, MAKEWPARAM(IDC_SF_SYNC, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(shared, IDC_SF_SYNC)));
  EXPECT_NE(nullptr, p.WaitForTopLevel(kDialogClass, kNoticeText)) << "the second click showed nothing:\n"
                                                                    << p.LastTreeText();

  ASSERT_EQ(200, standin_->Post("/control/command-release"));
  const WindowInfo* box = p.WaitForTopLevel(kDialogClass, kHostedFolderUploadFailedText);
  ASSERT_NE(nullptr, box) << p.LastTreeText();
  EXPECT_FALSE(::IsWindowVisible(noticeWindow)) << "the notice stayed beside the box:\n" << p.LastTreeText();
  EXPECT_EQ(nullptr, FindInTree(p.LastTree(), "", kHostedFolderUploadedText)) << p.LastTreeText();
  EXPECT_EQ(1, standin_->Count("command", since, "&name=syncFolder"));
  PressDialogButton(box->hwnd, IDOK);
  Exit(p, main);
}

// Log off or shut down without a question first: the service logs out.
TEST_F(MainWindowServiceTest, SessionEndLogsOut) {
  const std::string folder = Install("session");
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  const long since = standin_->LastSeq();
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, ScaledWaitMs(Orvo5Process::kStepTimeoutMs),
                        &answer);
  EXPECT_FALSE(standin_->Wait("command", since, "&name=logout", 30).empty()) << "the stand-in saw no logout";
}

// Unsaved folder changes, "No" to applying them: the edits go back and the
// service sees no upload; an upload without changes reaches the service.
TEST_F(MainWindowServiceTest, DeclinedChangesUploadNothing) {
  const std::string folder = Install("sync");
  std::ofstream(folder + "/hosted/a.txt") << "hosted file";
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  HWND shared = PageHolding(main, IDC_SF_SYNC);
  ASSERT_NE(nullptr, shared);
  const std::string stored = ChildText(shared, IDC_SF_HOSTED_PATH);
  const long since = standin_->LastSeq();
  ::SendMessageTimeoutA(::GetDlgItem(shared, IDC_SF_HOSTED_PATH), WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>("C:\\elsewhere"), SMTO_ABORTIFHUNG,
                        ScaledWaitMs(Orvo5Process::kStepTimeoutMs), nullptr);
  ::PostMessageA(shared, WM_COMMAND, MAKEWPARAM(IDC_SF_SYNC, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(shared, IDC_SF_SYNC)));
  const WindowInfo* question = p.WaitForTopLevel(kDialogClass, kApplyChangesQuestion);
  ASSERT_NE(nullptr, question) << p.LastTreeText();
  PressDialogButton(question->hwnd, IDNO);
  EXPECT_NE(nullptr,
            p.WaitForWindow([&](const WindowInfo&) { return ChildText(shared, IDC_SF_HOSTED_PATH) == stored; }))
      << "the edit kept " << ChildText(shared, IDC_SF_HOSTED_PATH);

  // Now without changes: the upload runs and ends with its box.
  ::PostMessageA(shared, WM_COMMAND, MAKEWPARAM(IDC_SF_SYNC, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(shared, IDC_SF_SYNC)));
  const WindowInfo* done = p.WaitForTopLevel(kDialogClass, kHostedFolderUploadedText);
  ASSERT_NE(nullptr, done) << p.LastTreeText();
  PressDialogButton(done->hwnd, IDOK);
  // One upload: the one after the declined question.
  EXPECT_EQ(1, standin_->Count("command", since, "&name=syncFolder")) << "uploads seen after the declined question";

  Exit(p, main);
}

}  // namespace
}  // namespace orvo::test
