#include "handover_fixture.h"

#include "AppTexts.h"
#include "dialog_driver.h"
#include "peer_hubs.h"
#include "window_tree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace orvo::test {

namespace {

// A console host logs in and opens its push channel slowly on a loaded
// machine.
constexpr double kPushOpenWaitSeconds = 90;

}  // namespace

// Appends, so the trees of a suite's tests pile up in order; OpenSuite removes the file first.
void Record(const std::string& title, const std::string& tree) {
  std::ofstream("window_trees.txt", std::ios::app) << "== " << title << "\n" << tree << "\n";
}

std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Looks at direct children only (depth 1): a control on a nested page is not found. A control
// without text gives the same empty result as a missing one.
std::string ChildText(HWND dialog, int id) {
  std::vector<WindowInfo> tree = ReadWindowTree(dialog);
  for (const WindowInfo& w : tree)
    if (w.depth == 1 && w.id == id) return w.text;
  return std::string();
}

bool IsDialogTitled(const WindowInfo& w, const std::string& title) {
  return w.depth == 0 && w.visible && w.className == kDialogClass && w.text == title;
}

HWND WaitForDialogTitled(Orvo5Process& p, const std::string& title) {
  const WindowInfo* w = p.WaitForWindow([&](const WindowInfo& info) { return IsDialogTitled(info, title); });
  return w != nullptr ? w->hwnd : nullptr;
}

// A wrong caption fails the test but the box is still answered, so the process can end. The tree
// is recorded before the press, while the box is still up. The ASSERTs leave this function only,
// not the calling test.
void AnswerBox(Orvo5Process& p, const std::string& text, DWORD exitCode, DWORD timeoutMs) {
  const WindowInfo* box = p.WaitForTopLevel(kDialogClass, text, timeoutMs);
  ASSERT_NE(nullptr, box) << "no box \"" << text << "\"; windows seen:\n" << p.LastTreeText();
  EXPECT_EQ(orvo::app::kAppCaption, box->text);
  Record(text, p.LastTreeText());
  PressDialogButton(box->hwnd, IDOK);
  ASSERT_TRUE(p.WaitForExit()) << "still running after its box was answered:\n" << p.LastTreeText();
  EXPECT_EQ(exitCode, p.ExitCode());
}

// The hub is borrowed: it must outlive this object, whose destructor stops it.
InProcessPeer::InProcessPeer(StandinControl& standin, net::Communicator& hub, const char* user, const char* password)
    : standin_(standin), hub_(hub), user_(user) {
  WSADATA data;
  // Remembered because WSACleanup may only be paired with a startup that succeeded.
  winsock_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  hub.SetUserName(user);
  hub.SetPassword(password);
  hub.SetWebServiceHost(standin.Host());
  hub.SetWebServicePort(standin.WebPort());
  hub.SetConferenceHost(standin.Host());
  hub.SetConferencePort(standin.PushPort());
  hub.SetRendezvousHost(standin.Host());
  hub.SetRendezvousPort(standin.RendezvousPort());
}

InProcessPeer::~InProcessPeer() {
  // Before WSACleanup, as the hub's sockets need Winsock; runs even if Start failed or was never
  // called.
  hub_.Stop();
  if (winsock_) ::WSACleanup();
}

::testing::AssertionResult InProcessPeer::Start() {
  // Read before the login: an earlier channel of the same user does not count, and one that opens
  // quickly is not missed.
  const long since = standin_.LastSeq();
  if (!hub_.Start()) return ::testing::AssertionFailure() << user_ << " did not log in";
  if (standin_.Wait("push-open", since, "&user=" + user_, kPushOpenWaitSeconds).empty())
    return ::testing::AssertionFailure() << user_ << " holds no push channel";
  return ::testing::AssertionSuccess();
}

StandinControl* HandOverTest::standin_ = nullptr;
StandinDeployment* HandOverTest::deployment_ = nullptr;
std::string HandOverTest::root_;
PeerProcess* HandOverTest::host_ = nullptr;
bool HandOverTest::hostRunning_ = false;

void HandOverTest::OpenSuite(const char* tag) {
  std::remove("window_trees.txt");
  standin_ = new StandinControl;
  deployment_ = new StandinDeployment(*standin_);
  root_ = FreshFolder(tag);
  // Only created here; EnsureHost starts the process.
  host_ = new PeerProcess;
  hostRunning_ = false;
}

void HandOverTest::CloseSuite() {
  delete host_;
  host_ = nullptr;
  hostRunning_ = false;
  delete deployment_;
  deployment_ = nullptr;
  delete standin_;
  standin_ = nullptr;
  // With an error code, a file that cannot be removed does not throw out of the teardown.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void HandOverTest::SetUp() {
  // A fatal failure in SetUp makes the test framework skip the test's body.
  ASSERT_TRUE(standin_->Available()) << "no stand-in (ORVO_STANDIN_* not set)";
  ASSERT_TRUE(deployment_->Ready()) << "the deployment values could not be written";
}

bool HandOverTest::EnsureHost(const std::string& user, const std::string& password, const std::string& arguments) {
  // A running host is kept whatever the arguments: a test that needs another user or other options
  // must call KillHost first.
  if (hostRunning_) return true;
  const char* exe = std::getenv("ORVO5HOST_EXE");
  long since = standin_->LastSeq();
  if (exe == nullptr ||
      !host_->Start(exe, PeerLoginArguments(*standin_, user, password) + " " + arguments,
                    WindowsPath(root_ + "/host.stop"))) {
    ADD_FAILURE() << "the console host did not start (ORVO5HOST_EXE)";
    return false;
  }
  if (standin_->Wait("push-open", since, "&user=" + user, kPushOpenWaitSeconds).empty()) {
    ADD_FAILURE() << "the console host holds no push channel";
    return false;
  }
  // Set only once the push channel is open, so a failed start is not taken for a running host by
  // the next test.
  hostRunning_ = true;
  return true;
}

void HandOverTest::KillHost() {
  host_->Kill();
  hostRunning_ = false;
}

HWND HandOverTest::StartAndWaitForFileDialog(Orvo5Process& p, const std::string& commandLine,
                                             const std::string& folder, const std::string& name) {
  if (!p.Start(commandLine, folder)) {
    ADD_FAILURE() << "Orvo5 did not start";
    return nullptr;
  }
  const WindowInfo* dialog = p.WaitForWindow([](const WindowInfo& w) { return IsFileDialog(w); });
  if (dialog == nullptr) {
    ADD_FAILURE() << "no " << name << "; windows seen:\n" << p.LastTreeText();
    return nullptr;
  }
  // Reads the dialog's own tree afresh, so the record leaves out the program's other windows.
  Record(name + " for " + commandLine, FormatWindowTree(ReadWindowTree(dialog->hwnd)));
  return dialog->hwnd;
}

}  // namespace orvo::test
