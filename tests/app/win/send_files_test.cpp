// The send-files mode end to end, as a web page starts it: Orvo5.exe
// "<peer>:/_SF_/<user>|<password>|<upload account>|<upload password>"
// against the stand-in of the service, with a console host logged in as the
// peer and keeping an incoming folder. The test chooses files in the
// chooser as a user would (the folder typed into its box, then the names),
// watches the send window and answers the box that ends it; the files must
// arrive in the peer's incoming folder under "<user>/", byte for byte.
//
// The program finds the stand-in through the installation's deployment
// values under HKEY_CURRENT_USER\Software\Orvo5, which the test sets for its
// run and removes at its end.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "AppTexts.h"
#include "dialog_driver.h"
#include "handover_fixture.h"
#include "orvo5_process.h"
#include "peer_hubs.h"
#include "peer_processes.h"
#include "screen_capture.h"
#include "standin_control.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;
using namespace orvo::app;

constexpr char kPeer[] = "tovik";
constexpr char kUploadAccount[] = "up";
constexpr char kUploadPassword[] = "uppw";
// Ids of the send window's controls.
constexpr int kCurrentName = 1023;
constexpr int kCurrentBar = 204;
constexpr int kCurrentCounter = 206;
constexpr int kOverallBar = 1022;
constexpr int kOverallCounter = 1024;
constexpr int kLookInBox = 1137;  // the chooser's folder
constexpr int kFolderAttempts = 5;
constexpr DWORD kFolderWaitMs = 10000;

std::string SendLine(const std::string& user, const std::string& password, const std::string& uploadPassword) {
  return std::string(kPeer) + ":/_SF_/" + user + "|" + password + "|" + kUploadAccount + "|" + uploadPassword;
}

int BarPosition(HWND dialog, int id) {
  return static_cast<int>(::SendMessageA(::GetDlgItem(dialog, id), PBM_GETPOS, 0, 0));
}

// The files below a folder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ignored;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, ignored))
    if (!e.is_directory()) out.push_back(e.path().lexically_relative(folder).generic_string());
  return out;
}

class SendFilesTest : public HandOverTest {
 protected:
  static void SetUpTestSuite() {
    OpenSuite("sendfiles");
    fs::create_directories(root_ + "/src");
    fs::create_directories(root_ + "/in");
    WriteFileBytes(root_ + "/src/small.txt", PatternBytes(300000, 7));
    WriteFileBytes(root_ + "/src/big & odd.bin", PatternBytes(4000000, 8));
    WriteFileBytes(root_ + "/src/empty.txt", "");
  }
  static void TearDownTestSuite() { CloseSuite(); }

  // The peer's console host keeps its incoming folder root_/in, empty at
  // each test's start, for the upload account.
  void SetUp() override {
    HandOverTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(EnsureHost(kPeer, "lumo",
                           "--incoming-folder \"" + root_ + "/in/\" --incoming-user " + kUploadAccount +
                               " --incoming-password " + kUploadPassword));
    std::error_code ignored;
    fs::remove_all(root_ + "/in", ignored);
    fs::create_directories(root_ + "/in");
    fs::create_directories(root_ + "/cwd");
  }

  // Starts Orvo5 with `commandLine` and waits for its chooser.
  static HWND StartAndWaitForChooser(Orvo5Process& p, const std::string& commandLine) {
    return StartAndWaitForFileDialog(p, commandLine, root_ + "/cwd", "the chooser");
  }

  // Goes to the folder of the source files, then chooses `names` ("a" or
  // "\"a\" \"b\"").
  static bool ChooseInSourceFolder(Orvo5Process& p, HWND chooser, const std::string& names) {
    // The chooser is ready once its OK button reads "Send"; a press before
    // its folder view exists may be lost, so the folder is typed again
    // until the chooser shows it in its "Look in" box (it may open there
    // already: it starts in the folder last chosen from).
    if (p.WaitForWindow([&](const WindowInfo&) { return ChildText(chooser, IDOK) == kChooserOkText; }) == nullptr) {
      ADD_FAILURE() << "the chooser never got its Send button:\n" << p.LastTreeText();
      return false;
    }
    const std::string folder = WindowsPath(root_ + "/src");
    auto inside = [&](const WindowInfo&) { return ChildText(chooser, kLookInBox) == "src"; };
    for (int attempt = 0; attempt < kFolderAttempts && p.WaitForWindow(inside, 0) == nullptr; ++attempt) {
      if (!ChooseFileName(chooser, folder)) return NoNameTaken(chooser, folder);
      p.WaitForWindow(inside, kFolderWaitMs);
    }
    if (p.WaitForWindow(inside, 0) == nullptr) {
      ADD_FAILURE() << "the chooser did not go into the folder:\n" << FormatWindowTree(ReadWindowTree(chooser));
      return false;
    }
    return ChooseFileName(chooser, names) || NoNameTaken(chooser, names);
  }

  static bool NoNameTaken(HWND chooser, const std::string& name) {
    ADD_FAILURE() << "the chooser took no name (\"" << name << "\"): no file-name box, or it did not answer; "
                  << (::IsWindow(chooser) ? "its windows:\n" + FormatWindowTree(ReadWindowTree(chooser))
                                          : std::string("it is gone"));
    return false;
  }
};

// The whole road: the own account is checked with the service, the peer
// takes the upload account, the chooser (its title and its "Send" button)
// gives two files, the window shows them going (photographed half-way),
// both bars end full, the success box ends the process, and the files are
// in the peer's incoming folder under the user's name.
TEST_F(SendFilesTest, TwoChosenFilesArriveUnderTheUserName) {
  long since = standin_->LastSeq();
  Orvo5Process p;
  HWND chooser = StartAndWaitForChooser(p, SendLine("brisk", "brisk", kUploadPassword));
  ASSERT_NE(nullptr, chooser);
  EXPECT_FALSE(standin_->Wait("command", since, "&name=authenticate").empty()) << "the own account was not checked";
  char title[128] = "";
  ::GetWindowTextA(chooser, title, sizeof title);
  EXPECT_STREQ(kChooserTitle, title);
  EXPECT_EQ(kChooserOkText, ChildText(chooser, IDOK));
  HWND dialog = WaitForDialogTitled(p, std::string("Send Files to ") + kPeer + " - Orvo5");
  ASSERT_NE(nullptr, dialog) << p.LastTreeText();
  EXPECT_EQ(dialog, ::GetWindow(chooser, GW_OWNER)) << "the chooser is not owned by the send window";

  ASSERT_TRUE(ChooseInSourceFolder(p, chooser, "\"small.txt\" \"big & odd.bin\""));
  // Under way: the second (larger) file a third or more along.
  HWND counter = ::GetDlgItem(dialog, kCurrentCounter);
  const WindowInfo* busy = p.WaitForWindow([&](const WindowInfo& w) {
    if (w.hwnd != counter) return false;
    unsigned got = 0, total = 0;
    return std::sscanf(w.text.c_str(), "%uKB of %uKB sent", &got, &total) == 2 && total > 1000 &&
           got * 3 >= total && got < total;
  });
  if (busy != nullptr) {
    RECT r;
    ::GetWindowRect(dialog, &r);
    EXPECT_TRUE(WritePng("send_files_dialog.png", CaptureScreen(r)));
    Record("the send window during the transfer", FormatWindowTree(ReadWindowTree(dialog)));
    EXPECT_EQ("/brisk/big & odd.bin", ChildText(dialog, kCurrentName));
    int overall = BarPosition(dialog, kOverallBar);
    EXPECT_GT(overall, 0);
    EXPECT_LT(overall, 100);
  } else {
    ADD_FAILURE() << "the transfer was never seen under way; windows seen:\n" << p.LastTreeText();
  }

  const WindowInfo* box = p.WaitForTopLevel(kDialogClass, kFilesSentText);
  ASSERT_NE(nullptr, box) << p.LastTreeText();
  // Behind the box both bars are full.
  EXPECT_EQ(100, BarPosition(dialog, kCurrentBar));
  EXPECT_EQ(100, BarPosition(dialog, kOverallBar));
  EXPECT_EQ("3906KB of 3906KB sent", ChildText(dialog, kCurrentCounter));
  EXPECT_EQ("4199KB of 4199KB sent", ChildText(dialog, kOverallCounter));
  AnswerBox(p, kFilesSentText, kExitDone);
  EXPECT_EQ((std::vector<std::string>{"brisk/big & odd.bin", "brisk/small.txt"}), FilesBelow(root_ + "/in"));
  EXPECT_TRUE(ReadFileBytes(root_ + "/src/small.txt") == ReadFileBytes(root_ + "/in/brisk/small.txt"));
  EXPECT_TRUE(ReadFileBytes(root_ + "/src/big & odd.bin") == ReadFileBytes(root_ + "/in/brisk/big & odd.bin"));
  EXPECT_TRUE(fs::is_empty(root_ + "/cwd")) << "something was written into the program's folder";
}

// A user name that would climb out of the sender's folder at the receiver
// is refused before anything is sent: no account check, no rendezvous.
TEST_F(SendFilesTest, AHostileUserNameIsRefusedBeforeAnythingIsSent) {
  for (const char* user : {"..", "a/b", "..\\..\\x", "x\\y"}) {
    SCOPED_TRACE(user);
    long since = standin_->LastSeq();
    Orvo5Process p;
    ASSERT_TRUE(p.Start(SendLine(user, "brisk", kUploadPassword), root_ + "/cwd"));
    AnswerBox(p, kOwnAccountRefusedText, kExitFailed);
    EXPECT_EQ(0, standin_->Count("command", since)) << "the service was asked";
    EXPECT_EQ(0, standin_->Count("rendezvous", since)) << "the peer was looked for";
    EXPECT_TRUE(FilesBelow(root_ + "/in").empty());
  }
}

// Each refusal before the chooser ends with its own box, and no chooser.
TEST_F(SendFilesTest, RefusedAccountsEndBeforeTheChooser) {
  struct Case {
    const char* commandLine;
    const char* text;
    bool rendezvous;
  } cases[] = {
      {"tovik:/_SF_/brisk|wrong|up|uppw", kOwnAccountRefusedText, false},
      {"tovik:/_SF_/brisk|brisk|up|wrong", kUploadAccountRefusedText, true},
      {"nobody:/_SF_/brisk|brisk|up|uppw", kConnectionSetupFailedText, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    long since = standin_->LastSeq();
    Orvo5Process p;
    ASSERT_TRUE(p.Start(c.commandLine, root_ + "/cwd"));
    AnswerBox(p, c.text, kExitFailed);
    EXPECT_EQ(1, standin_->Count("command", since, "&name=authenticate"));
    EXPECT_EQ(c.rendezvous, standin_->Count("rendezvous", since) > 0);
    for (const WindowInfo& w : p.LastTree()) EXPECT_FALSE(IsFileDialog(w)) << "a chooser was shown";
  }
}

// What the chooser gives that cannot be sent: cancelling ends quietly; a
// name that is no file, and an empty file, end with their boxes; nothing
// arrives.
TEST_F(SendFilesTest, ChooserEnds) {
  struct Case {
    const char* names;  // null: Cancel
    const char* text;
    DWORD exitCode;
  } cases[] = {
      {nullptr, nullptr, kExitCancelled},
      {"missing.bin", kSelectedFileUnreadableText, kExitFailed},
      {"empty.txt", kFileOpenFailedText, kExitFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names != nullptr ? c.names : "Cancel");
    Orvo5Process p;
    HWND chooser = StartAndWaitForChooser(p, SendLine("brisk", "brisk", kUploadPassword));
    ASSERT_NE(nullptr, chooser);
    if (c.names == nullptr) {
      PressDialogButton(chooser, IDCANCEL);
      ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
      EXPECT_EQ(c.exitCode, p.ExitCode());
    } else {
      ASSERT_TRUE(ChooseInSourceFolder(p, chooser, c.names));
      AnswerBox(p, c.text, c.exitCode);
    }
    EXPECT_TRUE(FilesBelow(root_ + "/in").empty());
  }
}

// Cancel while a file goes ends the process at once (exit code 2) and
// says nothing to the receiver, which hears of the end only through its own
// time-out. The receiver is a hub of this process (brisk, with an incoming
// folder of its own), whose receive would end at once on the sender's
// cancel. Its folder holds the file's part while it waits, never the file;
// once the receiver ends, nothing of the sender's is left there.
TEST_F(SendFilesTest, CancelDuringTheTransferEndsQuietly) {
  TransferLog receives;
  net::Communicator receiver;
  InProcessPeer peer(*standin_, receiver, "brisk", "brisk");
  const std::string incoming = root_ + "/in-brisk";
  fs::create_directories(incoming);
  receiver.SetIncomingFolderPath((incoming + "/").c_str());
  receiver.SetIncomingFolderUser(kUploadAccount);
  receiver.SetIncomingFolderPassword(kUploadPassword);
  receiver.SetReceiveNotifier(receives.Notifier());
  ASSERT_TRUE(peer.Start());
  Orvo5Process p;
  const std::string line = std::string("brisk:/_SF_/tovik|lumo|") + kUploadAccount + "|" + kUploadPassword;
  HWND chooser = StartAndWaitForChooser(p, line);
  ASSERT_NE(nullptr, chooser);
  ASSERT_TRUE(ChooseInSourceFolder(p, chooser, "big & odd.bin"));
  HWND dialog = WaitForDialogTitled(p, "Send Files to brisk - Orvo5");
  ASSERT_NE(nullptr, dialog) << p.LastTreeText();
  HWND counter = ::GetDlgItem(dialog, kCurrentCounter);
  const WindowInfo* busy = p.WaitForWindow([&](const WindowInfo& w) {
    unsigned sent = 0, total = 0;
    return w.hwnd == counter && std::sscanf(w.text.c_str(), "%uKB of %uKB sent", &sent, &total) == 2 && sent > 0;
  });
  ASSERT_NE(nullptr, busy) << p.LastTreeText();
  PressDialogButton(dialog, IDCANCEL);
  ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
  EXPECT_EQ(static_cast<DWORD>(kExitCancelled), p.ExitCode());
  // The sender's cancel would end the receive within moments on this
  // machine; silence ends it only after a minute.
  UINT message = 0;
  WPARAM wParam = 0;
  EXPECT_FALSE(receives.WaitFor({net::kReceiveEndedMessage, net::kReceiveCompleteMessage}, message, wParam, 5))
      << "the receiver heard of the end: message " << message << ", reason " << wParam;
  EXPECT_LT(0u, receives.Last(net::kReceiveProgressMessage)) << "the transfer never ran";
  const std::vector<std::string> waiting = FilesBelow(incoming);
  EXPECT_EQ(1u, waiting.size()) << "the receiver holds no part of the file";
  for (const std::string& name : waiting)
    EXPECT_NE("tovik/big & odd.bin", name) << "a cancelled file arrived whole";
  receiver.Stop();
  EXPECT_EQ(std::vector<std::string>{}, FilesBelow(incoming)) << "the cancelled file's part stayed at the receiver";
}

}  // namespace
}  // namespace orvo::test
