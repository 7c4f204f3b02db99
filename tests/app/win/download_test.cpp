// The download mode end to end, as a web page starts it: Orvo5.exe
// "<peer>:<path>" against the stand-in of the service, with a console host
// logged in as the peer and sharing a folder. The test answers Save As as a
// user would (a name typed into its box), watches the download window and
// answers the box that ends it; the saved file must be the peer's, byte for
// byte, and only where the user chose.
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

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;
using namespace orvo::app;

constexpr char kPeer[] = "tovik";
// The file of the whole road (f2m.bin).
constexpr std::size_t kWholeFileBytes = 2000000;
// A sender that stops answering is given up after 60 s of silence.
constexpr DWORD kSilenceWaitMs = 150000;

class DownloadTest : public HandOverTest {
 protected:
  static void SetUpTestSuite() {
    OpenSuite("download");
    fs::create_directories(root_ + "/pub/sub");
    WriteFileBytes(root_ + "/pub/f2m.bin", PatternBytes(kWholeFileBytes, 1));
    WriteFileBytes(root_ + "/pub/small.txt", PatternBytes(3000, 2));
    WriteFileBytes(root_ + "/pub/big.bin", PatternBytes(20000000, 3));
    WriteFileBytes(root_ + "/pub/sub/x.bin", PatternBytes(1500, 4));
    WriteFileBytes(root_ + "/pub/a", PatternBytes(700, 5));
    WriteFileBytes(root_ + "/secret.txt", "not shared");
  }
  static void TearDownTestSuite() { CloseSuite(); }

  // The peer's console host shares root_/pub.
  void SetUp() override {
    HandOverTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(EnsureHost(kPeer, "lumo", "--public-folder \"" + root_ + "/pub/\""));
  }

  // A fresh folder for one run: the program's current folder.
  std::string RunFolder(const std::string& name) {
    std::string folder = root_ + "/" + name;
    fs::create_directories(folder + "/cwd");
    return folder;
  }

  // Starts Orvo5 with `commandLine` in `folder` and waits for its Save As.
  HWND StartAndWaitForSaveAs(Orvo5Process& p, const std::string& commandLine, const std::string& folder) {
    return StartAndWaitForFileDialog(p, commandLine, folder, "Save As");
  }
};

// The whole road: Save As proposes the file's name, the window shows the
// file arriving (photographed half-way), the progress ends at 100%, the
// success box ends the process, and the file is the peer's.
TEST_F(DownloadTest, ASharedFileArrivesWhereTheUserChose) {
  std::string folder = RunFolder("whole");
  std::string target = WindowsPath(folder + "/chosen.bin");
  Orvo5Process p;
  HWND saveAs = StartAndWaitForSaveAs(p, std::string(kPeer) + ":/_PUB_/f2m.bin", folder + "/cwd");
  ASSERT_NE(nullptr, saveAs);
  EXPECT_EQ("f2m.bin", ProposedFileName(saveAs));
  ASSERT_TRUE(ChooseFileName(saveAs, target));

  HWND dialog = WaitForDialogTitled(p, "f2m.bin - Orvo5");
  ASSERT_NE(nullptr, dialog) << p.LastTreeText();
  // Under way: "Downloading ..." with a third or more of the whole.
  HWND counter = ::GetDlgItem(dialog, 203);
  const WindowInfo* busy = p.WaitForWindow([&](const WindowInfo& w) {
    if (w.hwnd != counter) return false;
    unsigned got = 0, total = 0;
    return std::sscanf(w.text.c_str(), "%uKB of %uKB downloaded", &got, &total) == 2 && got * 3 >= total &&
           got < total;
  });
  if (busy != nullptr) {
    RECT r;
    ::GetWindowRect(dialog, &r);
    EXPECT_TRUE(WritePng("download_dialog.png", CaptureScreen(r)));
    Record("the download window during the transfer", FormatWindowTree(ReadWindowTree(dialog)));
    EXPECT_EQ(kDownloadingText, ChildText(dialog, 202));
    // The bar follows the counter: read between two readings of it, its
    // position lies between the shares of the file they count (whole
    // kilobytes of the 2,000,000 bytes).
    unsigned before = 0, after = 0, total = 0;
    std::sscanf(ChildText(dialog, 203).c_str(), "%uKB of %uKB", &before, &total);
    const int percent = static_cast<int>(::SendMessageA(::GetDlgItem(dialog, 201), PBM_GETPOS, 0, 0));
    std::sscanf(ChildText(dialog, 203).c_str(), "%uKB of %uKB", &after, &total);
    const int lowest = static_cast<int>(std::uint64_t{before} * 1024 * 100 / kWholeFileBytes);
    const int highest = static_cast<int>(std::min<std::uint64_t>(
        (std::uint64_t{after} + 1) * 1024 * 100 / kWholeFileBytes, 100));
    EXPECT_TRUE(percent >= lowest && percent <= highest)
        << "the bar at " << percent << "% while the counter went from " << before << "KB to " << after << "KB";
  } else {
    ADD_FAILURE() << "the transfer was never seen under way; windows seen:\n" << p.LastTreeText();
  }

  const WindowInfo* box = p.WaitForTopLevel(kDialogClass, kDownloadedText);
  ASSERT_NE(nullptr, box) << p.LastTreeText();
  // Behind the box the window shows the whole file.
  EXPECT_EQ(100, static_cast<int>(::SendMessageA(::GetDlgItem(dialog, 201), PBM_GETPOS, 0, 0)));
  EXPECT_EQ("1953KB of 1953KB downloaded", ChildText(dialog, 203));
  AnswerBox(p, kDownloadedText, kExitDone);
  EXPECT_TRUE(ReadFileBytes(root_ + "/pub/f2m.bin") == ReadFileBytes(folder + "/chosen.bin"))
      << "the saved file differs from the peer's";
  EXPECT_TRUE(fs::is_empty(folder + "/cwd")) << "something was written into the program's folder";
}

// Save As asks before it replaces a file; the answer Yes lets the download
// replace it.
TEST_F(DownloadTest, ReplacingAFileIsAskedFirst) {
  std::string folder = RunFolder("replace");
  WriteFileBytes(folder + "/small.txt", "an older file");
  Orvo5Process p;
  HWND saveAs = StartAndWaitForSaveAs(p, std::string(kPeer) + ":/_PUB_/small.txt", folder + "/cwd");
  ASSERT_NE(nullptr, saveAs);
  ASSERT_TRUE(ChooseFileName(saveAs, WindowsPath(folder + "/small.txt")));
  const WindowInfo* question = p.WaitForWindow([&](const WindowInfo& w) {
    return w.depth == 0 && w.visible && w.className == kDialogClass && !IsFileDialog(w) &&
           ::GetDlgItem(w.hwnd, IDYES) != nullptr;
  });
  ASSERT_NE(nullptr, question) << "no question before replacing; windows seen:\n" << p.LastTreeText();
  Record("the question before replacing", FormatWindowTree(ReadWindowTree(question->hwnd)));
  PressDialogButton(question->hwnd, IDYES);
  AnswerBox(p, kDownloadedText, kExitDone);
  EXPECT_TRUE(ReadFileBytes(root_ + "/pub/small.txt") == ReadFileBytes(folder + "/small.txt"));
}

// Cancelling Save As ends the process at once, with nothing shown and
// nothing written.
TEST_F(DownloadTest, CancellingSaveAsEndsQuietly) {
  std::string folder = RunFolder("cancel");
  Orvo5Process p;
  HWND saveAs = StartAndWaitForSaveAs(p, std::string(kPeer) + ":/_PUB_/small.txt", folder + "/cwd");
  ASSERT_NE(nullptr, saveAs);
  long since = standin_->LastSeq();
  PressDialogButton(saveAs, IDCANCEL);
  ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
  EXPECT_EQ(static_cast<DWORD>(kExitCancelled), p.ExitCode());
  EXPECT_EQ(0, standin_->Count("rendezvous", since)) << "the peer was contacted after Save As was cancelled";
  EXPECT_TRUE(fs::is_empty(folder + "/cwd"));
}

// Each failure ends with its own text, and leaves no file behind.
TEST_F(DownloadTest, FailuresSayWhatWentWrong) {
  struct Case {
    const char* name;
    const char* commandLine;
    const char* text;
  } cases[] = {
      {"missing", "tovik:/_PUB_/missing.bin", kFileMissingText},
      {"outside", "tovik:/_PUB_/../secret.txt", kFileMissingText},
      {"nobody", "nobody:/_PUB_/small.txt", kConnectionSetupFailedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    std::string folder = RunFolder(c.name);
    Orvo5Process p;
    HWND saveAs = StartAndWaitForSaveAs(p, c.commandLine, folder + "/cwd");
    ASSERT_NE(nullptr, saveAs);
    ASSERT_TRUE(ChooseFileName(saveAs, WindowsPath(folder + "/out.bin")));
    AnswerBox(p, c.text, kExitFailed);
    EXPECT_FALSE(fs::exists(folder + "/out.bin"));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator())) << "left behind in " << folder;
  }
}

// The peer goes silent in the middle of a transfer (its host ends without
// a word): after the receiver's minute of silence the window says that the
// connection was lost, and the unfinished file is not left behind.
TEST_F(DownloadTest, APeerThatGoesSilentIsReportedLost) {
  std::string folder = RunFolder("lost");
  Orvo5Process p;
  HWND saveAs = StartAndWaitForSaveAs(p, std::string(kPeer) + ":/_PUB_/big.bin", folder + "/cwd");
  ASSERT_NE(nullptr, saveAs);
  ASSERT_TRUE(ChooseFileName(saveAs, WindowsPath(folder + "/big.bin")));
  HWND dialog = WaitForDialogTitled(p, "big.bin - Orvo5");
  ASSERT_NE(nullptr, dialog) << p.LastTreeText();
  HWND counter = ::GetDlgItem(dialog, 203);
  const WindowInfo* busy = p.WaitForWindow([&](const WindowInfo& w) {
    unsigned got = 0, total = 0;
    return w.hwnd == counter && std::sscanf(w.text.c_str(), "%uKB of %uKB", &got, &total) == 2 && got > 0;
  });
  ASSERT_NE(nullptr, busy) << p.LastTreeText();
  KillHost();
  AnswerBox(p, kLostConnectionText, kExitFailed, kSilenceWaitMs);
  EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator())) << "left behind in " << folder;
}

// Cancel while the file arrives ends the process at once (exit code 2),
// says nothing to the peer and leaves nothing of the file. The peer is a
// hub of this process (brisk, sharing the same folder), whose sender would
// end at once on a word from the receiver: it hears none, and goes on
// until its own time-out.
TEST_F(DownloadTest, CancelDuringTheTransferEndsQuietly) {
  TransferLog sends;
  net::Communicator sender;
  InProcessPeer peer(*standin_, sender, "brisk", "brisk");
  sender.SetPublicFolderPath((root_ + "/pub/").c_str());
  sender.SetSendNotifier(sends.Notifier());
  ASSERT_TRUE(peer.Start());
  std::string folder = RunFolder("cancel-under-way");
  Orvo5Process p;
  HWND saveAs = StartAndWaitForSaveAs(p, "brisk:/_PUB_/big.bin", folder + "/cwd");
  ASSERT_NE(nullptr, saveAs);
  ASSERT_TRUE(ChooseFileName(saveAs, WindowsPath(folder + "/big.bin")));
  HWND dialog = WaitForDialogTitled(p, "big.bin - Orvo5");
  ASSERT_NE(nullptr, dialog) << p.LastTreeText();
  HWND counter = ::GetDlgItem(dialog, 203);
  const WindowInfo* busy = p.WaitForWindow([&](const WindowInfo& w) {
    unsigned got = 0, total = 0;
    return w.hwnd == counter && std::sscanf(w.text.c_str(), "%uKB of %uKB", &got, &total) == 2 && got > 0;
  });
  ASSERT_NE(nullptr, busy) << p.LastTreeText();
  PressDialogButton(dialog, IDCANCEL);
  ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
  EXPECT_EQ(static_cast<DWORD>(kExitCancelled), p.ExitCode());
  // A word from the receiver (stop, cancel) would end the sender within
  // moments on this machine; silence ends it only after a minute.
  UINT message = 0;
  WPARAM wParam = 0;
  EXPECT_FALSE(sends.WaitFor({net::kSendEndedMessage, net::kSendCompleteMessage}, message, wParam, 5))
      << "the sender heard of the end: message " << message << ", reason " << wParam;
  EXPECT_LT(0u, sends.Last(net::kSendProgressMessage)) << "the transfer never ran";
  EXPECT_TRUE(fs::is_empty(folder + "/cwd"));
  EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator())) << "left behind in " << folder;
}

// A page may name any path: Save As proposes only a plain name, and the
// file, when the peer has it, lands under that name in the folder the user
// chose and nowhere else. (Save As opens in the folder last used, so the
// test goes to its folder and keeps the proposed name.)
TEST_F(DownloadTest, AHostileNameSavesOnlyAPlainName) {
  struct Case {
    const char* name;
    const char* path;
    const char* proposal;
    const char* served;  // the peer's file when it serves one
  } cases[] = {
      {"climb", "/_PUB_/..\\..\\x", "x", nullptr},
      {"backslash", "/_PUB_/sub\\x.bin", "x.bin", nullptr},  // the peer refuses it too
      {"device", "/_PUB_/CON", "_CON", nullptr},
      {"colon", "/_PUB_/a:b", "a", "/pub/a"},  // the ':' ends the path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string folder = RunFolder(std::string("hostile-") + c.name);
    Orvo5Process p;
    HWND saveAs = StartAndWaitForSaveAs(p, std::string(kPeer) + ":" + c.path, folder + "/cwd");
    ASSERT_NE(nullptr, saveAs);
    std::string proposal = ProposedFileName(saveAs);
    EXPECT_EQ(c.proposal, proposal);
    ASSERT_TRUE(ChooseFileName(saveAs, WindowsPath(folder + "/cwd/") + proposal));
    AnswerBox(p, c.served != nullptr ? kDownloadedText : kFileMissingText,
              c.served != nullptr ? kExitDone : kExitFailed);
    std::vector<std::string> written;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
      if (!e.is_directory()) written.push_back(e.path().lexically_relative(folder).generic_string());
    if (c.served != nullptr) {
      ASSERT_EQ(std::vector<std::string>{std::string("cwd/") + c.proposal}, written);
      EXPECT_TRUE(ReadFileBytes(root_ + c.served) == ReadFileBytes(folder + "/cwd/" + c.proposal));
    } else {
      EXPECT_TRUE(written.empty()) << written.front();
    }
  }
  EXPECT_FALSE(fs::exists(root_ + "/x"));
}

}  // namespace
}  // namespace orvo::test
