// The resident window's control of the service, in this process against a
// fresh stand-in of the service (the installation's deployment values point
// the window at it; the settings file is the one beside this test program,
// which has a folder of its own). A second thread plays the user: it
// answers the boxes and account dialogs that the window runs modally while
// this thread runs the window's messages.
//
// What is looked at here needs the window object: the Home page's texts in
// the order they were set, the retry timer, the thread, handle and GDI
// counts over login/logout cycles, and the Account menu's commands (the
// addresses they open, recorded by a stand-in browser and fetched from the
// stand-in of the service; the account switch with its dialog and the
// service restarted as the new user), and a service that holds its answers
// (the window and the send-files window say so after their bound). The
// program's run as a user starts
// it (calls, uploads, restarts) is main_window_calls_test; the Account
// menu clicked is main_window_account_input_test.
#include "QJHostDlg.h"  // first: Winsock 2 before <windows.h>

#include "SendFilesDialog.h"
#include "AppMessages.h"
#include "AppTexts.h"
#include "BuiltInWebServer.h"
#include "HostConfig.h"
#include "ExtPmHolder.h"
#include "ProgramLook.h"
#include "PushChannel.h"
#include "dialog_driver.h"
#include "driven_dialogs.h"
#include "gdi_object_count.h"
#include "import_redirect.h"
#include "kernel_handles.h"
#include "message_pump.h"
#include "peer_processes.h"
#include "resource.h"
#include "shell_open_recorder.h"
#include "standin_control.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <wininet.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class CServiceControlTestApp : public CWinApp {
 public:
  CServiceControlTestApp() : CWinApp(orvo::app::kAppCaption) {}
};
CServiceControlTestApp theApp;

using namespace orvo::test;
using namespace orvo::app;

constexpr char kNotRunningText[] = "Orvo5 service is not running. Please login.";
constexpr char kRunningText[] = "Orvo5 service is running. ";
constexpr char kLoggingInText[] = "Login ...";
// Control ids of the account dialogs.
constexpr int kUserNameEdit = 1007;
constexpr int kPasswordEdit = 1008;
constexpr int kRetypedEdit = 1020;
constexpr int kEmailEdit = 1021;
constexpr DWORD kLoginMs = 120000;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    InstallProgramLook();
  }
  void TearDown() override {
    InstallPaintManager(nullptr);
    ::CoUninitialize();
    ::WSACleanup();
  }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

// The settings file beside this program, written for a test and removed on
// every way out.
class SettingsFile {
 public:
  explicit SettingsFile(const char* text) : path_(HostConfigPath()) {
    if (text != nullptr) std::ofstream(static_cast<const char*>(path_), std::ios::binary | std::ios::trunc) << text;
  }
  ~SettingsFile() { std::remove(path_); }
  HostConfig Read() const {
    HostConfig config;
    config.Load();
    return config;
  }

 private:
  CString path_;
};

// Threads and kernel handles of this process, and the GDI objects and
// windows of this thread.
struct ProcessCounts {
  long threads = 0;
  KernelHandles handles;
  GdiObjectCount::Snapshot gdi;

  static ProcessCounts Take() {
    ProcessCounts counts;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
      if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++counts.threads;
    ::CloseHandle(snapshot);
    counts.handles = KernelHandles::Take();
    counts.gdi = GdiObjectCount::Take();
    return counts;
  }
  std::string Text() const {
    std::ostringstream out;
    out << "threads " << threads << ", handles " << handles.Count() << ", GDI objects and windows " << gdi.Total();
    return out.str();
  }
};

// Records the texts that a window is given (WM_SETTEXT on this thread), in
// order.
class TextLog {
 public:
  explicit TextLog(HWND window) {
    target_ = window;
    texts_.clear();
    hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, &TextLog::Hook, nullptr, ::GetCurrentThreadId());
  }
  ~TextLog() { ::UnhookWindowsHookEx(hook_); }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->hwnd == target_ && message->message == WM_SETTEXT && message->lParam != 0)
      texts_.emplace_back(reinterpret_cast<const char*>(message->lParam));
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static HWND target_;
  static std::vector<std::string> texts_;
  HHOOK hook_ = nullptr;
};
HWND TextLog::target_ = nullptr;
std::vector<std::string> TextLog::texts_;

// Runs this thread's messages until everything posted before the call has
// been handled: a marker posted last comes out of the queue last.
bool g_markerArrived = false;

LRESULT CALLBACK QueueMarkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) g_markerArrived = true;
  return ::DefWindowProcA(window, message, wParam, lParam);
}

bool DrainPosted() {
  static HWND marker = [] {
    WNDCLASSA cls = {};
    cls.lpfnWndProc = QueueMarkerProc;
    cls.hInstance = ::GetModuleHandleA(nullptr);
    cls.lpszClassName = "Orvo5TestQueueMarker";
    ::RegisterClassA(&cls);
    return ::CreateWindowExA(0, cls.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
  }();
  g_markerArrived = false;
  ::PostMessageA(marker, WM_APP, 0, 0);
  return PumpMessagesUntil([] { return g_markerArrived; }, 30000);
}

// Runs this thread's messages one at a time until `done` holds (true) or
// timeoutMs (scaled) passed (false): `done` is looked at after each message,
// also while more keep coming.
bool PumpEachMessageUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD budget = ScaledWaitMs(timeoutMs);
  const DWORD began = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - began > budget) return false;
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
  }
  return true;
}

// What a test sees of a held web server (see OwnPortWebServer).
struct WebServerHold {
  std::atomic<bool> started{false};     // the held server listens
  std::atomic<bool> waitedLate{false};  // its thread came to its wait after the stop
};

// The built-in web server on a port of the system's choosing: the program's
// own port is shared with the other programs that tests run meanwhile, so
// its server would start in one cycle and not in the next.
//
// A held server keeps the hub's web-server thread from its wait until the
// logout has stopped the server, as a busy machine may keep that thread
// from getting there.
class OwnPortWebServer : public orvo::net::LocalWebServer {
 public:
  explicit OwnPortWebServer(WebServerHold* hold = nullptr)
      : hold_(hold), stopped_(hold != nullptr ? ::CreateEventA(nullptr, TRUE, FALSE, nullptr) : nullptr) {}
  ~OwnPortWebServer() override {
    if (stopped_ != nullptr) ::CloseHandle(stopped_);
  }
  OwnPortWebServer(const OwnPortWebServer&) = delete;
  OwnPortWebServer& operator=(const OwnPortWebServer&) = delete;

  bool Start(const orvo::net::WebServerSettings& settings) override {
    orvo::net::WebServerSettings own = settings;
    own.port = 0;
    const bool started = server_.Start(own);
    if (started && hold_ != nullptr) hold_->started = true;
    return started;
  }
  void Stop() override {
    server_.Stop();
    if (stopped_ != nullptr) ::SetEvent(stopped_);
  }
  void Wait() override {
    if (stopped_ != nullptr) {
      // The runner always stops the server before it joins this thread.
      ::WaitForSingleObject(stopped_, INFINITE);
      hold_->waitedLate = true;
    }
    server_.Wait();
  }

 private:
  WebServerHold* hold_;
  HANDLE stopped_;
  orvo::net::BuiltInWebServer server_;
};

// A page as a browser gets it from the service: the HTTP status (0 when it
// could not be fetched) and the page's title.
std::pair<int, std::string> FetchTitle(const std::string& url) {
  HINTERNET session = ::InternetOpenA("OrvoTest", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  HINTERNET page = session == nullptr ? nullptr
                                      : ::InternetOpenUrlA(session, url.c_str(), nullptr, 0,
                                                           INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                                               INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES,
                                                           0);
  DWORD status = 0, size = sizeof status;
  std::string body;
  if (page != nullptr) {
    ::HttpQueryInfoA(page, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
    char buffer[4096];
    DWORD got = 0;
    while (::InternetReadFile(page, buffer, sizeof buffer, &got) && got > 0) body.append(buffer, got);
    ::InternetCloseHandle(page);
  }
  if (session != nullptr) ::InternetCloseHandle(session);
  const std::size_t open = body.find("<title>"), close = body.find("</title>");
  std::string title;
  if (open != std::string::npos && close != std::string::npos && close > open) title = body.substr(open + 7, close - open - 7);
  return {static_cast<int>(status), title};
}

// Whether `handle` is a connection to one of the stand-in's HTTP ports.
// WinINet keeps such a connection open after its request, for the next
// request to the same place (the program's to the service, the test's own
// to the control port), until the stand-in ends it after it has been idle
// for half a minute: it is WinINet's, and how many it keeps is its choice.
bool IsConnectionToStandin(void* handle, const StandinControl& standin) {
  sockaddr_in peer{};
  int length = sizeof peer;
  const auto socket = reinterpret_cast<SOCKET>(handle);
  if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET)
    return false;
  if (peer.sin_addr.s_addr != ::inet_addr(standin.Host())) return false;
  const int port = ntohs(peer.sin_port);
  return port == standin.WebPort() || port == standin.PushPort() || port == standin.ControlPort();
}

// Posts to the stand-in's control page when the test ends, on every way
// out (lets what it holds go).
struct PostAtEnd {
  StandinControl& standin;
  std::string page;
  ~PostAtEnd() { standin.Post(page); }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "  " + line + "\n";
  return out;
}

// The system's prompt for a proxy's or a server's login as a user meets
// it: up on the command's own thread until the user answers. The next
// `g_promptsToHold` prompts stay up `g_promptHoldMs` each; every other one
// finds nothing to ask, as WinINet's does when no login is wanted.
std::atomic<int> g_promptsToHold{0};
std::atomic<int> g_promptsHeld{0};
std::atomic<DWORD> g_promptHoldMs{0};

DWORD WINAPI SlowlyAnsweredPrompt(HWND, HINTERNET, DWORD, DWORD, LPVOID*) {
  int left = g_promptsToHold.load();
  while (left > 0 && !g_promptsToHold.compare_exchange_weak(left, left - 1)) {
  }
  if (left > 0) {
    ++g_promptsHeld;
    // The user's time at the prompt, not a wait for anything.
    ::Sleep(g_promptHoldMs.load());
  }
  return ERROR_SUCCESS;
}

class ServiceControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    standin_ = new StandinControl;
    deployment_ = new StandinDeployment(*standin_);
  }
  static void TearDownTestSuite() {
    delete deployment_;
    deployment_ = nullptr;
    delete standin_;
    standin_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(standin_->Available()) << "run under the stand-in (run_with_standin.sh)";
    ASSERT_TRUE(deployment_->Ready());
  }
  void TearDown() override {
    if (window_ != nullptr && ::IsWindow(window_->m_hWnd)) {
      window_->Stop();
      window_->DestroyWindow();
    }
    window_.reset();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  // Creates and shows the window; its start message waits in the queue.
  void Create() {
    window_ = std::make_unique<CQJHostDlg>();
    window_->UseWebServerFactory([this] {
      return std::make_unique<OwnPortWebServer>(holdNextWebServer_.exchange(false) ? &webServerHold_ : nullptr);
    });
    ASSERT_TRUE(window_->CreateFromTemplateId(IDD_QJHOST_DIALOG, nullptr));
    window_->ShowWindow(SW_SHOW);
  }

  // Runs the window's messages while `drive` plays the user on a second
  // thread; returns once `drive` is done (and the dialogs it left open are
  // cancelled). The driver's failures are the test's.
  std::vector<std::string> WhileUser(const std::function<void(Driver&)>& drive, DWORD timeoutMs = kLoginMs) {
    std::atomic<bool> done{false};
    Driver driver;
    RunDriven(
        [&] {
          PumpMessagesUntil([&] { return done.load(); }, timeoutMs);
          return 0;
        },
        [&](Driver& d) {
          drive(d);
          done = true;
        },
        driver);
    return driver.notes;
  }

  // The box of the first successful start, with its exact text.
  std::string FirstStartText(const std::string& user) const {
    return std::string(kFriendsCanAccessText) + "http://" + std::string(standin_->Host()) + ":" +
           std::to_string(standin_->WebPort()) + "/" + user;
  }

  // Creates the window, lets it log in and answers the box of its first
  // start.
  void OpenLoggedIn(const std::string& user) {
    Create();
    if (HasFatalFailure()) return;
    const std::string box = FirstStartText(user);
    WhileUser([&](Driver& d) {
      HWND found = d.WaitForDialog(box);
      if (found != nullptr) PressDialogButton(found, IDOK);
    });
    ASSERT_TRUE(PumpMessagesUntil([&] { return window_->ServiceRunning(); }, kLoginMs))
        << "Home says: " << HomeStatus();
    EXPECT_EQ(kRunningText, HomeStatus());
  }

  // The service's address with its port, as the program builds its
  // addresses.
  std::string ServiceRoot() const {
    return "http://" + std::string(standin_->Host()) + ":" + std::to_string(standin_->WebPort());
  }
  // A command of the menu bar's Account menu, as the bar sends it.
  void Command(UINT id) { ::SendMessageA(window_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  void PostCommand(UINT id) { ::PostMessageA(window_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  // Whether the stand-in lists `user`'s session with its push channel open.
  static bool HoldsPushChannel(const std::string& user) {
    std::string sessions;
    if (standin_->Get("/control/login-state?user=" + Escape(user), sessions) != 200) return false;
    return JsonField(sessions, "state") == "in";
  }

  HWND Home() const { return window_->Home().GetSafeHwnd(); }
  std::string HomeStatus() const { return TextOf(::GetDlgItem(Home(), IDC_HOME_STATUS)); }
  HWND HomeButton() const { return ::GetDlgItem(Home(), IDC_HOME_LOGIN); }
  void PressHomeButton() {
    ::SendMessageA(Home(), WM_COMMAND, MAKEWPARAM(IDC_HOME_LOGIN, BN_CLICKED),
                   reinterpret_cast<LPARAM>(HomeButton()));
  }
  // Whether the window's retry timer is set (killing it tells; it is set
  // again when it was).
  bool RetryTimerSet() {
    if (!::KillTimer(window_->m_hWnd, kLoginRetryTimer)) return false;
    ::SetTimer(window_->m_hWnd, kLoginRetryTimer, orvo::net::kLoginRetryIntervalMs, nullptr);
    return true;
  }
  // Makes the stand-in refuse the next `times` logins.
  static void RefuseLogins(int times) {
    ASSERT_EQ(200, standin_->Post("/control/reply?command=login&times=" + std::to_string(times), "false"));
  }

  static StandinControl* standin_;
  static StandinDeployment* deployment_;
  // The next login's web server is held (see OwnPortWebServer).
  std::atomic<bool> holdNextWebServer_{false};
  WebServerHold webServerHold_;
  std::unique_ptr<CQJHostDlg> window_;
};

StandinControl* ServiceControlTest::standin_ = nullptr;
StandinDeployment* ServiceControlTest::deployment_ = nullptr;

// A wrong password with one attempt: Home says "logging in", then "not
// running", and the login prompt opens at once with the stored account (no
// pause after the last attempt). Cancel leaves the service stopped; the
// prompt's Login stores what was typed and starts again.
TEST_F(ServiceControlTest, RefusedLoginShowsThePrompt) {
  SettingsFile settings("username=brisk\r\npassword=wrong\r\n");
  Create();
  ASSERT_FALSE(HasFatalFailure());
  const long since = standin_->LastSeq();
  HWND status = ::GetDlgItem(Home(), IDC_HOME_STATUS);
  std::vector<std::string> texts;
  std::vector<std::string> notes;
  {
    TextLog log(status);
    notes = WhileUser([&](Driver& d) {
      HWND prompt = d.WaitForDialog(kLoginPromptText);
      if (prompt == nullptr) return;
      d.Note("home: " + TextOf(status));
      d.Note("user: " + TextOf(::GetDlgItem(prompt, kUserNameEdit)));
      d.Note("password: " + TextOf(::GetDlgItem(prompt, kPasswordEdit)));
      PressDialogButton(prompt, IDCANCEL);
      d.WaitUntilGone(kLoginPromptText);
    });
    texts = log.Texts();
  }
  EXPECT_EQ((std::vector<std::string>{std::string("home: ") + kNotRunningText, "user: brisk", "password: wrong"}),
            notes);
  EXPECT_EQ((std::vector<std::string>{kLoggingInText, kNotRunningText}), texts) << Joined(texts);
  EXPECT_EQ(1, standin_->Count("command", since, "&name=login"));
  EXPECT_FALSE(window_->ServiceRunning());
  EXPECT_FALSE(window_->WaitingToRetry());
  EXPECT_FALSE(RetryTimerSet()) << "a pause after the last attempt";
  EXPECT_TRUE(::IsWindowEnabled(HomeButton()));

  // Login again from Home: the prompt's Login with the right password.
  const std::string box = FirstStartText("brisk");
  notes = WhileUser([&](Driver& d) {
    ::PostMessageA(Home(), WM_COMMAND, MAKEWPARAM(IDC_HOME_LOGIN, BN_CLICKED), reinterpret_cast<LPARAM>(HomeButton()));
    HWND prompt = d.WaitForDialog(kLoginPromptText);
    if (prompt == nullptr) return;
    SetTextOf(::GetDlgItem(prompt, kPasswordEdit), "brisk");
    PressDialogButton(prompt, IDOK);
    HWND started = d.WaitForDialog(box);
    if (started != nullptr) PressDialogButton(started, IDOK);
  });
  EXPECT_TRUE(PumpMessagesUntil([&] { return window_->ServiceRunning(); }, kLoginMs)) << HomeStatus();
  EXPECT_STREQ("brisk", settings.Read().password) << "the prompt's password was not stored";
  EXPECT_EQ(kRunningText, HomeStatus());
}

// No settings file: the sign-up dialog opens as soon as the window is up. A
// name the service has already is refused with the sign-up failure box and a fresh
// dialog; a new one is created, stored and logged in.
TEST_F(ServiceControlTest, NoSettingsFileOpensSignUp) {
  SettingsFile settings(nullptr);
  std::remove(HostConfigPath());
  Create();
  ASSERT_FALSE(HasFatalFailure());
  const long since = standin_->LastSeq();
  const std::string box = FirstStartText("newbie");
  auto fill = [](HWND dialog, const char* user) {
    SetTextOf(::GetDlgItem(dialog, kUserNameEdit), user);
    SetTextOf(::GetDlgItem(dialog, kPasswordEdit), "pw1");
    SetTextOf(::GetDlgItem(dialog, kRetypedEdit), "pw1");
    SetTextOf(::GetDlgItem(dialog, kEmailEdit), "me@example.test");
  };
  const std::vector<std::string> notes = WhileUser([&](Driver& d) {
    HWND dialog = d.WaitForDialog("Sign Up");
    if (dialog == nullptr) return;
    d.Note("sign-up");
    fill(dialog, "brisk");
    PressDialogButton(dialog, IDOK);
    HWND refused = d.WaitForDialog(kSignUpFailedText);
    if (refused == nullptr) return;
    d.Note("refused");
    PressDialogButton(refused, IDOK);
    d.WaitUntilGone(kSignUpFailedText);
    dialog = d.WaitForDialog("Sign Up");
    if (dialog == nullptr) return;
    d.Note(TextOf(::GetDlgItem(dialog, kUserNameEdit)).empty() ? "a fresh dialog" : "the old values");
    fill(dialog, "newbie");
    PressDialogButton(dialog, IDOK);
    HWND started = d.WaitForDialog(box);
    if (started == nullptr) return;
    d.Note("started");
    PressDialogButton(started, IDOK);
  });
  EXPECT_EQ((std::vector<std::string>{"sign-up", "refused", "a fresh dialog", "started"}), notes);
  EXPECT_TRUE(PumpMessagesUntil([&] { return window_->ServiceRunning(); }, kLoginMs)) << HomeStatus();
  const HostConfig stored = settings.Read();
  EXPECT_STREQ("newbie", stored.username);
  EXPECT_STREQ("pw1", stored.password);
  EXPECT_EQ(2, standin_->Count("command", since, "&name=signup"));
  EXPECT_LE(1, standin_->Count("command", since, "&name=login"));
}

// A settings file that cannot be written (a folder in its place): the
// sign-up dialog opens at start and makes the account on the service, and
// a box says that it could not be stored; the service stays stopped (it
// would start without the account and ask for a new one again).
TEST_F(ServiceControlTest, SignUpThatCannotBeStoredSaysSoAndStaysStopped) {
  SettingsFile settings(nullptr);
  std::remove(HostConfigPath());
  ASSERT_TRUE(::CreateDirectoryA(HostConfigPath(), nullptr));
  struct FolderInItsPlace {
    ~FolderInItsPlace() { ::RemoveDirectoryA(HostConfigPath()); }
  } folder;
  Create();
  ASSERT_FALSE(HasFatalFailure());
  const long since = standin_->LastSeq();
  const std::vector<std::string> notes = WhileUser([&](Driver& d) {
    HWND dialog = d.WaitForDialog("Sign Up");
    if (dialog == nullptr) return;
    SetTextOf(::GetDlgItem(dialog, kUserNameEdit), "finch");
    SetTextOf(::GetDlgItem(dialog, kPasswordEdit), "pw3");
    SetTextOf(::GetDlgItem(dialog, kRetypedEdit), "pw3");
    SetTextOf(::GetDlgItem(dialog, kEmailEdit), "finch@example.test");
    PressDialogButton(dialog, IDOK);
    HWND box = d.WaitForDialog(kAccountNotSavedText);
    if (box == nullptr) return;
    d.Note("not stored");
    PressDialogButton(box, IDOK);
    d.WaitUntilGone(kAccountNotSavedText);
  });
  EXPECT_EQ(std::vector<std::string>{"not stored"}, notes);
  ASSERT_TRUE(DrainPosted());
  EXPECT_FALSE(window_->ServiceRunning());
  EXPECT_EQ(kNotRunningText, HomeStatus());
  EXPECT_FALSE(standin_->Wait("command", since, "&name=signup&user=finch").empty());
  EXPECT_EQ(0, standin_->Count("command", since, "&name=login"));
}

// A lost push channel restarts the service with five attempts. A refused
// attempt pauses on a timer: the window keeps answering, Home says
// "logging in" with its button disabled, and Logout (Stop) or Exit during
// the pause ends it: no timer is left and no attempt follows.
TEST_F(ServiceControlTest, RetryPauseKeepsTheWindowAnswering) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  for (const char* end : {"Stop", "Exit"}) {
    SCOPED_TRACE(end);
    if (!window_->ServiceRunning()) {
      window_->Start();
      ASSERT_TRUE(window_->ServiceRunning()) << HomeStatus();
    }
    RefuseLogins(1);
    const long since = standin_->LastSeq();
    ::PostMessageA(window_->m_hWnd, orvo::net::kPushChannelFailedMessage, 0, 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return window_->WaitingToRetry(); }, kLoginMs)) << HomeStatus();
    EXPECT_FALSE(standin_->Wait("command", since, "&name=logout").empty());
    EXPECT_EQ(1, standin_->Count("command", since, "&name=login"));
    EXPECT_TRUE(RetryTimerSet());
    EXPECT_EQ(kLoggingInText, HomeStatus());
    EXPECT_FALSE(::IsWindowEnabled(HomeButton()));
    // Another thread's message is answered meanwhile.
    DWORD_PTR length = 0;
    std::thread sender([&] {
      ::SendMessageTimeoutA(window_->m_hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, ScaledWaitMs(10000), &length);
    });
    PumpMessagesUntil([&] { return length != 0; }, 15000);
    sender.join();
    EXPECT_EQ(std::string("Orvo5 Communicator V2.0").size(), length);

    if (std::string(end) == "Stop") {
      window_->Stop();
      EXPECT_EQ(kNotRunningText, HomeStatus());
    } else {
      WhileUser([&](Driver& d) {
        ::PostMessageA(window_->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MAIN_EXIT, BN_CLICKED), 0);
        HWND question = d.WaitForDialog(kStopServiceQuestion);
        if (question != nullptr) PressDialogButton(question, IDYES);
      });
      EXPECT_FALSE(::IsWindowVisible(window_->m_hWnd));
      EXPECT_FALSE(window_->TrayIconAdded());
    }
    EXPECT_FALSE(window_->WaitingToRetry());
    EXPECT_FALSE(RetryTimerSet()) << "the pause outlived " << end;
    EXPECT_FALSE(window_->ServiceRunning());
    EXPECT_EQ(1, standin_->Count("command", since, "&name=login"));
  }
}

// A push channel that the service refuses every time while it takes the
// logins (its conference service stopped behind a balancer): the lost
// channel's restart logs in once, and the new hub's reader tries the
// channel again on its pauses instead of having the window log out and in
// as fast as the service answers. The window answers meanwhile, and
// Logout (Stop) or Exit ends the tries: no login follows them.
TEST_F(ServiceControlTest, ARefusedPushChannelIsNotMetWithLoginsWithoutPause) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  const PostAtEnd normal{*standin_, "/control/push-mode?mode=normal"};
  for (const char* end : {"Stop", "Exit"}) {
    SCOPED_TRACE(end);
    if (!window_->ServiceRunning()) {
      ASSERT_EQ(200, standin_->Post("/control/push-mode?mode=normal"));
      window_->Start();
      ASSERT_TRUE(window_->ServiceRunning()) << HomeStatus();
      ASSERT_TRUE(PumpMessagesUntil([&] { return HoldsPushChannel("brisk"); }, kLoginMs));
    }
    ASSERT_EQ(200, standin_->Post("/control/push-mode?mode=status&status=503"));
    const long since = standin_->LastSeq();
    ASSERT_EQ(200, standin_->Post("/control/close-push?user=brisk"));
    // The lost channel's reader is refused once and the window restarts
    // the service; each later refusal is the new reader's. A window that
    // met each with a restart would have logged in again before the next.
    // One message at a time: a window that restarted for every refusal
    // would never leave its queue empty. Counted at once, and fatal: such
    // a window goes on logging in until it is stopped.
    int refused = 0;
    ASSERT_TRUE(PumpEachMessageUntil(
        [&] { return (refused = standin_->Count("push-refused", since, "&user=brisk")) >= 4; }, kLoginMs))
        << refused << " push requests refused";
    ASSERT_EQ(1, standin_->Count("command", since, "&name=login"))
        << "logins for " << standin_->Count("push-refused", since, "&user=brisk") << " refused push requests";
    ASSERT_TRUE(DrainPosted());
    EXPECT_TRUE(window_->ServiceRunning());
    DWORD_PTR length = 0;
    std::thread sender([&] {
      ::SendMessageTimeoutA(window_->m_hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, ScaledWaitMs(10000), &length);
    });
    PumpMessagesUntil([&] { return length != 0; }, 15000);
    sender.join();
    EXPECT_EQ(std::string("Orvo5 Communicator V2.0").size(), length) << "the window did not answer";

    const long ending = standin_->LastSeq();
    if (std::string(end) == "Stop") {
      window_->Stop();
    } else {
      WhileUser([&](Driver& d) {
        ::PostMessageA(window_->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MAIN_EXIT, BN_CLICKED), 0);
        HWND question = d.WaitForDialog(kStopServiceQuestion);
        if (question != nullptr) PressDialogButton(question, IDYES);
      });
      EXPECT_FALSE(window_->TrayIconAdded());
    }
    // The stop waited for the reader: whatever it told is in the queue.
    ASSERT_TRUE(DrainPosted());
    EXPECT_FALSE(window_->ServiceRunning());
    EXPECT_EQ(kNotRunningText, HomeStatus());
    EXPECT_FALSE(standin_->Wait("command", ending, "&name=logout").empty()) << "no logout at " << end;
    EXPECT_EQ(0, standin_->Count("command", ending, "&name=login")) << "a login after " << end;
  }
}

// Twenty logins and logouts with Home's button: each reaches the service,
// and after the logouts the program's threads, handles, GDI objects and
// windows are as many as before. Both counts are taken with the service
// stopped: while it runs, its threads hold handles for their waits (the
// web-server thread a copy of its listener's thread handle once it has
// reached its wait, which a busy machine may put off past a count taken
// right after the login), and those are not left behind. In one cycle the
// web-server thread gets to its wait only after the logout has stopped its
// server: the logout still ends and joins it.
TEST_F(ServiceControlTest, LoginLogoutCyclesLeaveNothingBehind) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(GdiObjectCount::Install());
  auto logout = [&] {
    PressHomeButton();
    EXPECT_FALSE(window_->ServiceRunning());
    EXPECT_EQ(kNotRunningText, HomeStatus());
    DrainPosted();
  };
  auto login = [&] {
    PressHomeButton();
    EXPECT_TRUE(window_->ServiceRunning()) << HomeStatus();
    DrainPosted();
  };
  logout();
  // The first cycles make what lives on (the framework's and Wine's own
  // threads and caches).
  for (int i = 0; i < 3; ++i) {
    login();
    logout();
  }
  const long since = standin_->LastSeq();
  const ProcessCounts before = ProcessCounts::Take();
  constexpr int kCycles = 20;
  holdNextWebServer_ = true;
  login();
  EXPECT_TRUE(PumpMessagesUntil([&] { return webServerHold_.started.load(); }, kLoginMs))
      << "the held web server did not start";
  logout();
  EXPECT_TRUE(webServerHold_.waitedLate) << "the held web-server thread was not let on to its wait";
  for (int i = 1; i < kCycles; ++i) {
    login();
    logout();
  }
  // A mutex of the thread library gets its wait event the first time two
  // threads meet at it and keeps it as long as it lives: on a busy machine
  // a long-lived mutex may first be contended during these cycles. WinINet
  // may keep another connection to the stand-in for later requests (see
  // IsConnectionToStandin). One or two of each are not a leak; one left by
  // every cycle would be kCycles of them. Every other handle must be closed
  // again: the count grows by those at most (a handle of the first cycles
  // that a library closed meanwhile makes it smaller, which is no leak; one
  // seen here: an Event new, 81 handles before and after).
  std::size_t newEvents = 0, newConnections = 0;
  ProcessCounts after;
  auto settled = [&] {
    after = ProcessCounts::Take();
    newEvents = after.handles.CountNewOfType(before.handles, "Event");
    newConnections = after.handles.CountNewWhere(
        before.handles, [](void* handle) { return IsConnectionToStandin(handle, *standin_); });
    const std::size_t allowed = std::min<std::size_t>(newEvents, 2) + std::min<std::size_t>(newConnections, 2);
    return after.threads == before.threads && after.gdi == before.gdi &&
           after.handles.Count() <= before.handles.Count() + allowed;
  };
  // Threads that a logout ended may still be leaving.
  PumpMessagesUntil(settled, 30000);
  EXPECT_EQ(before.threads, after.threads);
  EXPECT_LE(newEvents, 2u) << "events opened and left open:\n" << after.handles.DescribeNew(before.handles);
  EXPECT_LE(newConnections, 2u) << "connections to the service left open:\n"
                                << after.handles.DescribeNew(before.handles);
  EXPECT_LE(after.handles.Count(), before.handles.Count() + newEvents + newConnections)
      << "handles opened and left open:\n"
      << after.handles.DescribeNew(before.handles);
  EXPECT_EQ(before.gdi, after.gdi) << GdiObjectCount::Describe(before.gdi);
  EXPECT_EQ(kCycles, standin_->Count("command", since, "&name=logout"));
  EXPECT_EQ(kCycles, standin_->Count("command", since, "&name=login"));
  std::ofstream("cycles.txt") << kCycles << " login/logout cycles\nbefore: " << before.Text()
                              << "\nafter:  " << after.Text() << "\n";
}

// What the service is given reaches the running hub: the stored switches
// when it starts, each Control Panel button while it runs, and the folder
// pages' Apply.
TEST_F(ServiceControlTest, SwitchesAndFoldersReachTheRunningService) {
  SettingsFile settings(
      "username=brisk\r\npassword=brisk\r\nenableSharedFolders=0\r\nenableIncomingFolder=1\r\n"
      "enableAudioCall=0\r\nenableVideoCall=1\r\npsfPath=C:\\Pub\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  const std::shared_ptr<orvo::media::CallingHub> hub = window_->Hub();
  ASSERT_NE(nullptr, hub);
  struct Switch {
    const char* name;
    int button;
    std::function<int()> inHub;
    int stored;
  };
  const Switch switches[] = {
      {"shared folders", IDC_CP_SHARED_BUTTON, [&] { return int{hub->RelayedContext().sharedFoldersEnabled}; }, 0},
      {"incoming folder", IDC_CP_INCOMING_BUTTON, [&] { return int{hub->RelayedContext().incomingFolderEnabled}; }, 1},
      {"voice calls", IDC_CP_VOICE_BUTTON, [&] { return int{hub->VoiceCalls().Accepting()}; }, 0},
      {"video calls", IDC_CP_VIDEO_BUTTON, [&] { return int{hub->VideoCalls().Accepting()}; }, 1},
  };
  HWND panel = window_->ControlPanel().GetSafeHwnd();
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.stored, s.inHub()) << "the stored switch did not reach the started service";
    ::SendMessageA(panel, WM_COMMAND, MAKEWPARAM(s.button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(panel, s.button)));
    EXPECT_EQ(1 - s.stored, s.inHub()) << "the button did not reach the running service";
  }
  EXPECT_EQ(window_->Hub(), hub) << "a switch restarted the service";
  EXPECT_STREQ("C:\\Pub", hub->RelayedContext().publicFolder);

  // Apply on both folder pages: the hub takes the new folders at once.
  HWND shared = window_->SharedFolders().GetSafeHwnd();
  HWND incoming = window_->IncomingFolder().GetSafeHwnd();
  SetTextOf(::GetDlgItem(shared, IDC_SF_PUBLIC_PATH), "C:\\NewPublic");
  SetTextOf(::GetDlgItem(shared, IDC_SF_PROTECTED_PATH), "C:\\NewProtected");
  SetTextOf(::GetDlgItem(shared, IDC_SF_HOSTED_PATH), "C:\\NewHosted");
  SetTextOf(::GetDlgItem(incoming, IDC_IF_PATH), "C:\\NewIncoming");
  SetTextOf(::GetDlgItem(incoming, IDC_IF_USER), "friend");
  SetTextOf(::GetDlgItem(incoming, IDC_IF_PASSWORD), "sesame");
  for (HWND page : {shared, incoming}) {
    WhileUser([&](Driver& d) {
      ::PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_PAGE_APPLY, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_PAGE_APPLY)));
      HWND box = d.WaitForDialog(kFolderSettingsAppliedText);
      if (box != nullptr) PressDialogButton(box, IDOK);
      d.WaitUntilGone(kFolderSettingsAppliedText);
    });
  }
  const orvo::net::RelayedRequestContext relayed = hub->RelayedContext();
  EXPECT_STREQ("C:\\NewPublic", relayed.publicFolder);
  EXPECT_STREQ("C:\\NewProtected", relayed.protectedFolder);
  EXPECT_STREQ("C:\\NewHosted", relayed.hostedFolder);
  EXPECT_STREQ("C:\\NewHosted", hub->GetHostedFolderPath());
  EXPECT_STREQ("friend", relayed.incomingAccount);
  EXPECT_STREQ("sesame", relayed.incomingPassword);
  EXPECT_STREQ("C:\\NewIncoming", hub->DownloadContext().incomingFolder);
  EXPECT_TRUE(window_->ServiceRunning());
}

// The Home page names the service's information page with the service's
// port, and the service answers there with that page.
TEST_F(ServiceControlTest, HomeNamesTheInformationPageOfTheService) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  Create();
  ASSERT_FALSE(HasFatalFailure());
  const std::string address(window_->Home().InformationAddress());
  EXPECT_EQ(ServiceRoot() + "/root/client/info.jsp", address);
  EXPECT_EQ((std::pair<int, std::string>{200, "Orvo5 Information"}), FetchTitle(address)) << address;
}

// Manage My Account, Forgot My Password and Visit My Website open their
// addresses on the service (its port kept, the user's name from the
// settings file), each with the shell, as a browser gets them; the service
// answers each with a page of its own.
TEST_F(ServiceControlTest, AccountCommandsOpenTheirPagesOnTheService) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  ShellOpenRecorder browser(std::filesystem::absolute("opened.txt"));
  ASSERT_TRUE(browser.ok()) << browser.Command();
  const struct {
    UINT command;
    const char* path;
    const char* title;
  } cases[] = {
      {ID_ACCOUNT_MANAGE, "/account/", "Manage My Account"},
      {ID_ACCOUNT_FORGOT_PASSWORD, "/account/faces/forgot.jsp", "Forgot My Password"},
      {ID_ACCOUNT_VISIT_WEBSITE, "/brisk", "brisk - Orvo5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    browser.Clear();
    Command(c.command);
    const std::string url = ServiceRoot() + c.path;
    EXPECT_EQ("args 1\n" + url + "\n", browser.WaitForRecord(15000));
    EXPECT_EQ((std::pair<int, std::string>{200, c.title}), FetchTitle(url)) << url;
  }
  // Each left the service running.
  EXPECT_TRUE(window_->ServiceRunning());
}

// Login As Another User: the service stops, the login prompt asks with its
// own text and the stored account; Login stores the new account and the
// service starts again as that user (the old one logged out). Cancel leaves
// the service stopped.
TEST_F(ServiceControlTest, LoginAsAnotherUserRestartsTheServiceAsThatUser) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  long since = standin_->LastSeq();
  std::vector<std::string> notes = WhileUser([&](Driver& d) {
    PostCommand(ID_ACCOUNT_LOGIN_OTHER);
    HWND prompt = d.WaitForDialog(kLoginAnotherUserPrompt);
    if (prompt == nullptr) return;
    d.Note("running: " + std::string(window_->ServiceRunning() ? "yes" : "no"));
    d.Note("user: " + TextOf(::GetDlgItem(prompt, kUserNameEdit)));
    SetTextOf(::GetDlgItem(prompt, kUserNameEdit), "tovik");
    SetTextOf(::GetDlgItem(prompt, kPasswordEdit), "lumo");
    PressDialogButton(prompt, IDOK);
    d.WaitUntilGone(kLoginAnotherUserPrompt);
  });
  EXPECT_EQ((std::vector<std::string>{"running: no", "user: brisk"}), notes);
  ASSERT_TRUE(PumpMessagesUntil([&] { return window_->ServiceRunning(); }, kLoginMs)) << HomeStatus();
  EXPECT_FALSE(standin_->Wait("command", since, "&name=logout&user=brisk").empty()) << "brisk was not logged out";
  EXPECT_FALSE(standin_->Wait("command", since, "&name=login&user=tovik").empty());
  EXPECT_TRUE(PumpMessagesUntil([&] { return HoldsPushChannel("tovik"); }, kLoginMs));
  EXPECT_STREQ("tovik", settings.Read().username);
  EXPECT_STREQ("lumo", settings.Read().password);
  EXPECT_EQ(kRunningText, HomeStatus());
  EXPECT_EQ(ServiceRoot() + "/tovik", TextOf(::GetDlgItem(Home(), IDC_HOME_LINK)));

  since = standin_->LastSeq();
  notes = WhileUser([&](Driver& d) {
    PostCommand(ID_ACCOUNT_LOGIN_OTHER);
    HWND prompt = d.WaitForDialog(kLoginAnotherUserPrompt);
    if (prompt == nullptr) return;
    d.Note("user: " + TextOf(::GetDlgItem(prompt, kUserNameEdit)));
    PressDialogButton(prompt, IDCANCEL);
    d.WaitUntilGone(kLoginAnotherUserPrompt);
  });
  EXPECT_EQ((std::vector<std::string>{"user: tovik"}), notes);
  ASSERT_TRUE(DrainPosted());
  EXPECT_FALSE(window_->ServiceRunning());
  EXPECT_EQ(kNotRunningText, HomeStatus());
  EXPECT_EQ(0, standin_->Count("command", since, "&name=login"));
}

// Sign Up A New Account from the menu: the service stops, the sign-up
// dialog makes the account on the service, and the service starts as it.
TEST_F(ServiceControlTest, SignUpFromTheMenuStartsTheServiceAsTheNewAccount) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  const long since = standin_->LastSeq();
  const std::vector<std::string> notes = WhileUser([&](Driver& d) {
    PostCommand(ID_ACCOUNT_SIGN_UP);
    HWND dialog = d.WaitForDialog("Sign Up");
    if (dialog == nullptr) return;
    d.Note("running: " + std::string(window_->ServiceRunning() ? "yes" : "no"));
    SetTextOf(::GetDlgItem(dialog, kUserNameEdit), "wren");
    SetTextOf(::GetDlgItem(dialog, kPasswordEdit), "pw2");
    SetTextOf(::GetDlgItem(dialog, kRetypedEdit), "pw2");
    SetTextOf(::GetDlgItem(dialog, kEmailEdit), "wren@example.test");
    PressDialogButton(dialog, IDOK);
    d.WaitUntilGone("Sign Up");
  });
  EXPECT_EQ((std::vector<std::string>{"running: no"}), notes);
  ASSERT_TRUE(PumpMessagesUntil([&] { return window_->ServiceRunning(); }, kLoginMs)) << HomeStatus();
  EXPECT_FALSE(standin_->Wait("command", since, "&name=signup&user=wren").empty());
  EXPECT_TRUE(PumpMessagesUntil([&] { return HoldsPushChannel("wren"); }, kLoginMs));
  EXPECT_STREQ("wren", settings.Read().username);
  EXPECT_STREQ("pw2", settings.Read().password);
  EXPECT_EQ(ServiceRoot() + "/wren", TextOf(::GetDlgItem(Home(), IDC_HOME_LINK)));
}

// A service that holds its answer holds the window only up to the bound:
// then the window says that the service did not answer, and goes on as
// after a failure that is not the account's (no login prompt; the sign-up
// dialog comes back). The announcement of the web port held leaves the
// service running: the box says so, and what the user may meet, instead
// of asking to try again. Each command is held in turn, from the menu and
// Home's button as a user gives it.
TEST_F(ServiceControlTest, AnAnswerTheServiceHoldsIsSaidToBeMissingAfterTheBound) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  window_->UseServiceAnswerWait(500);
  struct Step {
    const char* command;
    const char* reply;
    std::function<void(Driver&)> give;     // what the user does
    const char* box;                       // what the window says
    std::function<void(Driver&)> after;    // what follows the box
    const char* home;
    bool running;
  };
  auto pressHome = [this](Driver&) {
    ::PostMessageA(Home(), WM_COMMAND, MAKEWPARAM(IDC_HOME_LOGIN, BN_CLICKED), reinterpret_cast<LPARAM>(HomeButton()));
  };
  const Step steps[] = {
      {"logout", "true\r\n", pressHome, kServiceSilentText, nullptr, kNotRunningText, false},
      {"login", "key-of-a-late-login\r\n", pressHome, kServiceSilentText, nullptr, kNotRunningText, false},
      {"signup", "ok\r\n",
       [this](Driver& d) {
         PostCommand(ID_ACCOUNT_SIGN_UP);
         HWND dialog = d.WaitForDialog("Sign Up");
         if (dialog == nullptr) return;
         SetTextOf(::GetDlgItem(dialog, kUserNameEdit), "heron");
         SetTextOf(::GetDlgItem(dialog, kPasswordEdit), "pw3");
         SetTextOf(::GetDlgItem(dialog, kRetypedEdit), "pw3");
         SetTextOf(::GetDlgItem(dialog, kEmailEdit), "heron@example.test");
         PressDialogButton(dialog, IDOK);
       },
       kServiceSilentText,
       [](Driver& d) {
         // The dialog comes back for another try; the user gives up.
         HWND again = d.WaitForDialog("Sign Up");
         if (again == nullptr) return;
         d.Note("sign-up again");
         PressDialogButton(again, IDCANCEL);
         d.WaitUntilGone("Sign Up");
       },
       kNotRunningText, false},
      {"informLocalWebPort", "true\r\n", pressHome, kWebPortUnconfirmedText, nullptr, kRunningText, true},
  };
  const PostAtEnd release{*standin_, "/control/command-release"};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    const long since = standin_->LastSeq();
    ASSERT_EQ(200, standin_->Post(std::string("/control/reply?command=") + step.command + "&hold=1", step.reply));
    const std::vector<std::string> notes = WhileUser([&](Driver& d) {
      step.give(d);
      HWND box = d.WaitForDialog(step.box);
      if (box == nullptr) return;
      d.Note("told");
      PressDialogButton(box, IDOK);
      d.WaitUntilGone(step.box);
      if (step.after) step.after(d);
    });
    std::vector<std::string> expected{"told"};
    if (step.after) expected.push_back("sign-up again");
    EXPECT_EQ(expected, notes);
    ASSERT_TRUE(DrainPosted());
    EXPECT_EQ(step.home, HomeStatus());
    EXPECT_EQ(step.running, window_->ServiceRunning());
    EXPECT_FALSE(window_->WaitingToRetry());
    ASSERT_FALSE(standin_->Wait("command-held", since, std::string("&name=") + step.command, 30).empty())
        << "the stand-in held no " << step.command;
    standin_->Post("/control/command-release");
    ASSERT_FALSE(standin_->Wait("command-resumed", since, std::string("&name=") + step.command, 30).empty());
  }
  EXPECT_STREQ("brisk", settings.Read().username) << "an account the service did not confirm was stored";
}

// The system's login prompt of a proxy or a server, up twice as long as
// the bound of the command that brought it: the bound waits for the
// user, and the service's answer still counts. Login from Home: the
// service runs. Sign Up: the new account is stored and the service runs
// as it. Neither says that the service did not answer.
TEST_F(ServiceControlTest, ASystemLoginPromptDoesNotRunOutTheBound) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  // The bound must outlast every command of a step without its prompt, on
  // a loaded or slow machine too (500 ms did not, on two busy cores); the
  // prompt is up twice as long, so the bound would run out under it.
  const DWORD kBoundMs = ScaledWaitMs(3000);
  window_->UseServiceAnswerWait(kBoundMs);
  ImportRedirect prompt("wininet.dll", "InternetErrorDlg", reinterpret_cast<void*>(&SlowlyAnsweredPrompt));
  ASSERT_TRUE(prompt.Active());
  struct Disarmed {
    ~Disarmed() { g_promptsToHold = 0; }
  } disarmed;
  g_promptHoldMs = 2 * kBoundMs;
  struct Step {
    const char* name;
    const char* user;
    std::function<void(Driver&)> give;  // what the user does; arms the prompt before the command
    const char* command;
  };
  const Step steps[] = {
      {"login from Home", "brisk",
       [this](Driver&) {
         g_promptsToHold = 1;
         ::PostMessageA(Home(), WM_COMMAND, MAKEWPARAM(IDC_HOME_LOGIN, BN_CLICKED),
                        reinterpret_cast<LPARAM>(HomeButton()));
       },
       "&name=login&user=brisk"},
      {"sign-up", "plover",
       [this](Driver& d) {
         PostCommand(ID_ACCOUNT_SIGN_UP);
         HWND dialog = d.WaitForDialog("Sign Up");
         if (dialog == nullptr) return;
         SetTextOf(::GetDlgItem(dialog, kUserNameEdit), "plover");
         SetTextOf(::GetDlgItem(dialog, kPasswordEdit), "pw4");
         SetTextOf(::GetDlgItem(dialog, kRetypedEdit), "pw4");
         SetTextOf(::GetDlgItem(dialog, kEmailEdit), "plover@example.test");
         g_promptsToHold = 1;
         PressDialogButton(dialog, IDOK);
       },
       "&name=signup&user=plover"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    window_->Stop();
    ASSERT_TRUE(DrainPosted());
    const long since = standin_->LastSeq();
    const int heldBefore = g_promptsHeld.load();
    const std::vector<std::string> notes = WhileUser([&](Driver& d) {
      step.give(d);
      HWND box = d.WaitForDialogUnless(kServiceSilentText, [&] { return HoldsPushChannel(step.user); });
      if (box == nullptr) return;
      d.Note("told");
      PressDialogButton(box, IDOK);
      d.WaitUntilGone(kServiceSilentText);
    });
    EXPECT_EQ(std::vector<std::string>{}, notes);
    EXPECT_EQ(heldBefore + 1, g_promptsHeld.load()) << "no prompt was held";
    ASSERT_TRUE(DrainPosted());
    EXPECT_TRUE(window_->ServiceRunning()) << HomeStatus();
    EXPECT_EQ(kRunningText, HomeStatus());
    EXPECT_EQ(1, standin_->Count("command", since, step.command));
    EXPECT_STREQ(step.user, settings.Read().username);
  }
}

// An upload of the Hosted Folder whose answer the service holds ends at the
// bound as failed: the window's notice does not stay for ever, and the
// next upload is taken.
TEST_F(ServiceControlTest, AnUploadTheServiceHoldsFailsAfterTheBound) {
  char cwd[MAX_PATH] = "";
  ::GetCurrentDirectoryA(MAX_PATH, cwd);
  const std::string hosted = std::string(cwd) + "\\hosted-held";
  std::filesystem::create_directories(hosted);
  struct RemovedAtEnd {
    std::string folder;
    ~RemovedAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } removed{hosted};
  std::ofstream(hosted + "\\a.txt") << "hosted file";
  SettingsFile settings(("username=brisk\r\npassword=brisk\r\nhfPath=" + hosted + "\r\n").c_str());
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  window_->UseServiceAnswerWait(500);
  const PostAtEnd release{*standin_, "/control/command-release"};
  for (const char* reply : {"held", "answered"}) {
    SCOPED_TRACE(reply);
    const bool held = std::string(reply) == "held";
    const long since = standin_->LastSeq();
    if (held) {
      ASSERT_EQ(200, standin_->Post("/control/reply?command=syncFolder&hold=1", "success\r\n"));
    }
    const char* box = held ? kHostedFolderUploadFailedText : kHostedFolderUploadedText;
    window_->SyncHostedFolder();
    const std::vector<std::string> notes = WhileUser([&](Driver& d) {
      HWND shown = d.WaitForDialog(box);
      if (shown == nullptr) return;
      d.Note("told");
      PressDialogButton(shown, IDOK);
      d.WaitUntilGone(box);
    });
    EXPECT_EQ(std::vector<std::string>{"told"}, notes);
    if (held) {
      ASSERT_FALSE(standin_->Wait("command-held", since, "&name=syncFolder", 30).empty()) << "no upload came";
      standin_->Post("/control/command-release");
      ASSERT_FALSE(standin_->Wait("command-resumed", since, "&name=syncFolder", 30).empty());
    } else {
      EXPECT_EQ(1, standin_->Count("command", since, "&name=syncFolder"));
    }
  }
}

// The send-files window checks the sender's account with the service
// before anything else: held, the window says after the bound that the
// service did not answer (not that the account is wrong) and ends.
TEST_F(ServiceControlTest, SendFilesSaysWhenTheServiceDoesNotAnswerTheAccountCheck) {
  const PostAtEnd release{*standin_, "/control/command-release"};
  const long since = standin_->LastSeq();
  ASSERT_EQ(200, standin_->Post("/control/reply?command=authenticate&hold=1", "true\r\n"));
  SendFilesDialog dialog;
  dialog.SetPeer("tovik");
  dialog.SetAccount("brisk", "brisk");
  dialog.SetUploadAccount("up", "uppw");
  dialog.UseServiceAnswerWait(500);
  bool quit = false;
  WPARAM exitCode = 0;
  Driver driver;
  RunDriven(
      [&] {
        if (!dialog.CreateModeless()) return 0;
        PumpMessagesUntil(
            [&] {
              MSG msg;
              if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
                quit = true;
                exitCode = msg.wParam;
              }
              return quit;
            },
            kLoginMs);
        return 0;
      },
      [&](Driver& d) {
        HWND box = d.WaitForDialog(kServiceSilentText);
        if (box == nullptr) return;
        d.Note("told");
        PressDialogButton(box, IDOK);
      },
      driver);
  EXPECT_EQ(std::vector<std::string>{"told"}, driver.notes);
  EXPECT_TRUE(quit) << "the window did not end";
  EXPECT_EQ(static_cast<WPARAM>(kExitFailed), exitCode);
  if (::IsWindow(dialog.m_hWnd)) dialog.DestroyWindow();
  EXPECT_FALSE(standin_->Wait("command-held", since, "&name=authenticate", 30).empty());
  standin_->Post("/control/command-release");
  EXPECT_FALSE(standin_->Wait("command-resumed", since, "&name=authenticate", 30).empty());
}

// What the service's threads and other programs post to the window:
// notices of calls that carry nothing (a pointer-like value is not
// touched), and a lost push channel while the service is stopped start
// nothing.
TEST_F(ServiceControlTest, StrayNoticesDoNothing) {
  SettingsFile settings("username=brisk\r\npassword=brisk\r\n");
  OpenLoggedIn("brisk");
  ASSERT_FALSE(HasFatalFailure());
  for (UINT message : {WM_USER + 501, WM_USER + 521, WM_USER + 505, WM_USER + 525})
    ::PostMessageA(window_->m_hWnd, message, static_cast<WPARAM>(0x12345678), static_cast<LPARAM>(0x1000));
  ASSERT_TRUE(DrainPosted());
  EXPECT_FALSE(window_->Calls().QuestionOpen());
  EXPECT_TRUE(window_->ServiceRunning());
  window_->Stop();
  const long since = standin_->LastSeq();
  ::PostMessageA(window_->m_hWnd, orvo::net::kPushChannelFailedMessage, 0, 0);
  ASSERT_TRUE(DrainPosted());
  EXPECT_FALSE(window_->ServiceRunning());
  EXPECT_EQ(0, standin_->Count("command", since, "&name=login"));
}

}  // namespace
