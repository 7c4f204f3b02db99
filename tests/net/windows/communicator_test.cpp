// A hub against the stand-in of the service: start, the push channel and
// its frames, reconnection, failure to the owner, and stop; the waits on
// the service and the resolver that no stop and no window waits for
// without a bound.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "BuiltInWebServer.h"
#include "Communicator.h"
#include "LoginAttempts.h"
#include "kernel_handles.h"
#include "peer_hubs.h"
#include "returns_without_waiting.h"
#include "standin_control.h"
#include "test_support.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace orvo::net;
using orvo::test::Escape;
using orvo::test::JsonField;
using orvo::test::StandinControl;
using orvo::test::WaitUntil;

namespace {

std::string Frame(const std::string& payload) {
  std::uint32_t n = static_cast<std::uint32_t>(payload.size());
  std::string f(1, '\0');
  f += static_cast<char>(n >> 24);
  f += static_cast<char>(n >> 16);
  f += static_cast<char>(n >> 8);
  f += static_cast<char>(n);
  return f + payload;
}

// What reached the hub's filled slots.
class Inbox {
 public:
  void Add(int type, const CString& from, const CString& text) {
    std::lock_guard<std::mutex> guard(lock_);
    got_.push_back({type, std::string(from), std::string(text)});
    cv_.notify_all();
  }
  // The bound only ends a wait for what never comes: a busy machine (four
  // Wine tests and two builds on two cores) took over 5 s to bring two
  // datagrams. A failed wait says what had come.
  ::testing::AssertionResult WaitFor(std::size_t count, int seconds = 60) {
    std::unique_lock<std::mutex> guard(lock_);
    const std::chrono::duration<double> budget(orvo::test::ScaledWaitSeconds(seconds));
    if (cv_.wait_for(guard, budget, [&] { return got_.size() >= count; })) return ::testing::AssertionSuccess();
    std::string seen;
    for (const Item& item : got_) seen += " " + std::to_string(item.type) + " from " + item.from + ";";
    return ::testing::AssertionFailure() << got_.size() << " of " << count << " came:" << seen;
  }
  struct Item {
    int type;
    std::string from;
    std::string text;
  };
  std::vector<Item> Items() {
    std::lock_guard<std::mutex> guard(lock_);
    return got_;
  }

 private:
  std::mutex lock_;
  std::condition_variable cv_;
  std::vector<Item> got_;
};

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standin.Available()) << "run through the stand-in (ORVO_STANDIN_* missing)";
    standin.Post("/control/push-mode?mode=normal");
    Configure(hub);
    for (std::uint8_t type : {1, 2, 3, 4, 61, 63, 64})
      hub.Dispatcher().SetTextHandler(type, [this, type](const CString& from, const CString& text) {
        inbox.Add(type, from, text);
      });
    hub.Dispatcher().SetByteHandler(102, [this](const CString& from, const std::uint8_t*, int) {
      inbox.Add(102, from, "file packet");
    });
  }
  void TearDown() override { hub.Stop(); }

  void Configure(Communicator& h, const char* user = "brisk", const char* password = "brisk") {
    orvo::test::ConfigureForStandin(h, standin, user, password);
  }
  bool Push(int type, const std::string& body) {
    return standin.Post("/control/push?user=brisk&type=" + std::to_string(type), body) == 200;
  }

  StandinControl standin;
  Inbox inbox;
  Communicator hub;
};

}  // namespace

TEST_F(HubTest, StartLogsInHoldsThePushChannelAndAnnouncesThePort) {
  long since = standin.LastSeq();
  ASSERT_TRUE(hub.Start());
  EXPECT_TRUE(hub.IsRunning());
  EXPECT_FALSE(standin.Wait("command", since, "&name=login").empty());
  std::string inform = standin.Wait("command", since, "&name=informLocalWebPort");
  EXPECT_NE(std::string::npos, JsonField(inform, "body").find("9090")) << inform;
  EXPECT_FALSE(standin.Wait("push-open", since, "&user=brisk").empty());
  EXPECT_TRUE(hub.Transport().IsOpen());
  EXPECT_TRUE(hub.Start());  // already running: nothing more starts
  EXPECT_EQ(1, standin.Count("command", since, "&name=login"));
  EXPECT_EQ(1, standin.Count("command", since, "&name=informLocalWebPort"));
  hub.Stop();
  EXPECT_FALSE(standin.Wait("command", since, "&name=logout").empty());
  EXPECT_FALSE(hub.Transport().IsOpen());
}

TEST_F(HubTest, SyncHostedFolderSendsTheListing) {
  ::CreateDirectoryA("hosted", nullptr);
  ::CreateDirectoryA("hosted\\pics", nullptr);
  HANDLE f = ::CreateFileA("hosted\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(f, "hello", 5, &written, nullptr);
  ::CloseHandle(f);
  char cwd[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, cwd);
  hub.SetHostedFolderPath(CString(cwd) + "/hosted/");
  ASSERT_TRUE(hub.Start());
  long since = standin.LastSeq();
  ASSERT_TRUE(hub.SyncHostedFolder());
  std::string sync = standin.Wait("command", since, "&name=syncFolder");
  EXPECT_EQ("true", JsonField(sync, "exact"));
  std::string body = JsonField(sync, "body");
  EXPECT_NE(std::string::npos, body.find("\r\n/a.txt|5|")) << body;
  EXPECT_NE(std::string::npos, body.find("\r\n/pics|0|0\r\n")) << body;
}

TEST_F(HubTest, AWrongPasswordStartsNothing) {
  Communicator other;
  Configure(other, "brisk", "wrong");
  long since = standin.LastSeq();
  EXPECT_FALSE(other.Start());
  EXPECT_FALSE(other.IsRunning());
  EXPECT_FALSE(other.Transport().IsOpen());
  EXPECT_TRUE(standin.Wait("push-open", since, "", 0.5).empty());
}

TEST_F(HubTest, ServerMessagesOnThePushChannelReachTheirHandlers) {
  long since = standin.LastSeq();
  ASSERT_TRUE(hub.Start());
  ASSERT_FALSE(standin.Wait("push-open", since).empty());
  ASSERT_TRUE(Push(102, "forged file packet"));  // a peer's type: never from the service
  ASSERT_TRUE(Push(61, "127.0.0.1\r\n5000\r\n"));
  // The reader hands the frames on one after another in the order they
  // were pushed: once 61 is here, the forged 102 has had its turn.
  ASSERT_TRUE(inbox.WaitFor(1));
  std::vector<Inbox::Item> items = inbox.Items();
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(61, items[0].type);
  EXPECT_EQ("", items[0].from);
  EXPECT_EQ("127.0.0.1\r\n5000\r\n", items[0].text);
}

TEST_F(HubTest, FramesCutIntoPiecesArriveWhole) {
  long since = standin.LastSeq();
  ASSERT_TRUE(hub.Start());
  ASSERT_FALSE(standin.Wait("push-open", since).empty());
  std::string body = Frame("\x01" "alice") + Frame("\x03" "x\r\n10.0.0.7\r\n4100") + Frame("\x40" "10.0.0.8\r\n4200");
  std::string cuts;
  for (std::size_t at = 1; at < body.size(); ++at) cuts += (cuts.empty() ? "" : ",") + std::to_string(at);
  ASSERT_EQ(200, standin.Post("/control/push-raw?user=brisk&delay_ms=2&split=" + cuts, body));
  ASSERT_TRUE(inbox.WaitFor(3));
  std::vector<Inbox::Item> items = inbox.Items();
  EXPECT_EQ("alice", items[0].text);
  EXPECT_EQ("x\r\n10.0.0.7\r\n4100", items[1].text);
  EXPECT_EQ(64, items[2].type);
}

TEST_F(HubTest, ServerDatagramsCountOnlyFromTheRendezvousServer) {
  ASSERT_TRUE(hub.Start());
  int port = hub.Transport().LocalPort();
  ASSERT_NE(0, port);
  // A peer's datagram of type 2 must not start a relayed request.
  UDPNetManager peer(nullptr);
  ASSERT_TRUE(peer.Open());
  PeerRecord toHub;
  toHub.address = "127.0.0.1";
  toHub.port = port;
  ASSERT_TRUE(peer.SendCStr(toHub, 2, "7\r\n/secret.txt"));
  // A hello in a slot of the test's own follows it from the same socket,
  // so it arrives after it: once the hello is here, the type 2 has had its
  // turn.
  hub.Dispatcher().SetTextHandler(kHelloType, [this](const CString& from, const CString& text) {
    inbox.Add(kHelloType, from, text);
  });
  ASSERT_TRUE(peer.SendCStr(toHub, kHelloType, "after"));
  ASSERT_EQ(200, standin.Post("/control/datagram?to=127.0.0.1:" + std::to_string(port) + "&type=63", "fail"));
  ASSERT_TRUE(inbox.WaitFor(2));
  std::vector<Inbox::Item> items = inbox.Items();
  std::string seen;
  for (const Inbox::Item& item : items) seen += " " + std::to_string(item.type) + " from " + item.from + ";";
  ASSERT_EQ(2u, items.size()) << "delivered:" << seen;
  const bool helloFirst = items[0].type == kHelloType;
  const Inbox::Item& hello = items[helloFirst ? 0 : 1];
  const Inbox::Item& result = items[helloFirst ? 1 : 0];
  EXPECT_EQ(kHelloType, hello.type) << "delivered:" << seen;
  EXPECT_EQ(std::string(FormatPeerAddress("127.0.0.1", peer.LocalPort())), hello.from);
  EXPECT_EQ(63, result.type) << "delivered:" << seen;
  EXPECT_EQ("fail", result.text);
  EXPECT_EQ("127.0.0.1:" + std::to_string(standin.RendezvousPort()), result.from);
}

TEST_F(HubTest, ZeroLengthAndOversizeFrames) {
  long since = standin.LastSeq();
  ASSERT_TRUE(hub.Start());
  ASSERT_FALSE(standin.Wait("push-open", since).empty());
  // Oversize: read and dropped, the channel goes on.
  std::string big = Frame("\x02" + std::string(9000, 'z')) + Frame("\x01" "after");
  ASSERT_EQ(200, standin.Post("/control/push-raw?user=brisk", big));
  ASSERT_TRUE(inbox.WaitFor(1));
  EXPECT_EQ("after", inbox.Items()[0].text);
  // Zero length: the reader connects again and the service can reach it.
  long beforeZero = standin.LastSeq();
  ASSERT_EQ(200, standin.Post("/control/push-raw?user=brisk", Frame("")));
  ASSERT_FALSE(standin.Wait("push-open", beforeZero).empty());
  ASSERT_TRUE(Push(1, "bob"));
  ASSERT_TRUE(inbox.WaitFor(2));
  EXPECT_EQ("bob", inbox.Items()[1].text);
}

TEST_F(HubTest, AServiceThatClosesAtOnceDoesNotMakeTheReaderSpin) {
  long since = standin.LastSeq();
  ASSERT_TRUE(hub.Start());
  ASSERT_FALSE(standin.Wait("push-open", since).empty());
  standin.Post("/control/push-mode?mode=close");
  long closing = standin.LastSeq();
  const auto closed = std::chrono::steady_clock::now();
  standin.Post("/control/close-push?user=brisk");
  // The reader pauses 100, 200 and 400 ms between the empty connections, so
  // the fourth comes no sooner than 700 ms after the close however slow the
  // machine; a spinning reader makes four at once. (600: the clocks'
  // granularity.)
  const auto bound = closed + std::chrono::milliseconds(orvo::test::ScaledWaitMs(60000));
  int reconnects = 0;
  while ((reconnects = standin.Count("push-closed-at-once", closing)) < 4 && std::chrono::steady_clock::now() < bound) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed).count();
  ASSERT_GE(reconnects, 4) << "reconnects to a service that closes at once, seen in " << took << " ms";
  EXPECT_GE(took, 600) << reconnects << " reconnects came " << took << " ms after the close";
  standin.Post("/control/push-mode?mode=normal");
}

// A stopping hub's reader connects no more once the hub logs out: the
// logout ends its connection, and a reader that still ran would connect
// again with the session key just ended (the service refuses it, and the
// owner would hear of a failed push channel from a hub it has replaced:
// a restart would restart twice). Here the service holds the logout's
// answer and ends the push connection meanwhile, as its logout does.
TEST_F(HubTest, AStoppingHubsReaderDoesNotConnectAgain) {
  long since = standin.LastSeq();
  ASSERT_TRUE(hub.Start());
  ASSERT_FALSE(standin.Wait("push-open", since).empty());
  struct ReleaseAtEnd {
    StandinControl& standin;
    ~ReleaseAtEnd() { standin.Post("/control/command-release"); }
  } release{standin};
  ASSERT_EQ(200, standin.Post("/control/reply?command=logout&hold=1", "true\r\n"));
  const long held = standin.LastSeq();
  std::thread stopper([this] { hub.Stop(); });
  ASSERT_FALSE(standin.Wait("command-held", held, "&name=logout", 30).empty()) << "no logout came";
  const long closing = standin.LastSeq();
  standin.Post("/control/close-push?user=brisk");
  // Either the reader ends, or it connects again: whichever comes first.
  const DWORD began = ::GetTickCount();
  bool ended = false;
  int reconnects = 0;
  while (!(ended = hub.Push().ReaderEnded()) && (reconnects = standin.Count("push-open", closing)) == 0 &&
         ::GetTickCount() - began < orvo::test::ScaledWaitMs(30000)) {
    ::Sleep(20);
  }
  standin.Post("/control/command-release");
  stopper.join();
  EXPECT_TRUE(ended) << reconnects << " new push connection(s) while the hub stopped";
  EXPECT_EQ(0, standin.Count("push-open", closing)) << "the reader connected again after the logout";
}

// A window of this thread for the hub's word of a push channel that cannot
// be opened; gone on every way out of the test.
class OwnerWindow {
 public:
  OwnerWindow()
      : window_(::CreateWindowExA(0, "STATIC", "owner", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
  ~OwnerWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND get() const { return window_; }
  // Takes the word from the queue, waiting up to waitMs (scaled) for it.
  bool Told(DWORD waitMs, MSG& msg) {
    const DWORD waitedFrom = ::GetTickCount();
    for (;;) {
      if (::PeekMessageA(&msg, window_, kPushChannelFailedMessage, kPushChannelFailedMessage, PM_REMOVE)) return true;
      if (::GetTickCount() - waitedFrom >= orvo::test::ScaledWaitMs(waitMs)) return false;
      ::Sleep(10);
    }
  }

 private:
  HWND window_;
};

// Sets the stand-in's push channel back to normal on every way out.
struct NormalPushAtEnd {
  StandinControl& standin;
  ~NormalPushAtEnd() { standin.Post("/control/push-mode?mode=normal"); }
};

// The owner hears of a push channel the service refuses (502 and 503: a
// conference service stopped behind a balancer). A channel that was open
// and is lost is told at once: the session may be what the service no
// longer knows, and the owner logs in again. One that never opened since
// the start (the login has just succeeded) is tried again on the reconnect
// pauses first, and told only after the tries took their time: told at
// once, the owner's restart would log out and in without pause.
TEST_F(HubTest, ARefusedPushChannelTellsTheOwner) {
  const NormalPushAtEnd normal{standin};
  struct Case {
    const char* name;
    bool openedFirst;
    const char* status;
    DWORD firstOpenWaitMs;  // the hub's tries of a channel never opened
    int refusedAtLeast;     // push requests refused before the owner heard
  };
  const Case cases[] = {
      {"lost, then refused", true, "502", kLoginRetryIntervalMs, 1},
      {"never opened", false, "503", 1500, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnerWindow owner;
    ASSERT_NE(nullptr, owner.get());
    Communicator h;
    Configure(h);
    h.SetOwnerWindow(owner.get());
    h.Push().SetFirstOpenWait(c.firstOpenWaitMs);
    standin.Post("/control/push-mode?mode=normal");
    long since = standin.LastSeq();
    if (c.openedFirst) {
      ASSERT_TRUE(h.Start());
      ASSERT_FALSE(standin.Wait("push-open", since).empty());
      since = standin.LastSeq();
    }
    ASSERT_EQ(200, standin.Post(std::string("/control/push-mode?mode=status&status=") + c.status));
    const DWORD began = ::GetTickCount();
    if (c.openedFirst)
      ASSERT_EQ(200, standin.Post("/control/close-push?user=brisk"));
    else
      ASSERT_TRUE(h.Start());
    MSG msg;
    // A lost channel is told well before a never-opened one would be.
    const bool told = owner.Told(c.openedFirst ? 5000 : c.firstOpenWaitMs + 30000, msg);
    const DWORD took = ::GetTickCount() - began;
    const int refused = standin.Count("push-refused", since, "&user=brisk");
    h.Stop();
    ASSERT_TRUE(told) << "no word after " << took << " ms; " << refused << " push requests refused";
    EXPECT_EQ(0u, msg.wParam);
    EXPECT_EQ(0, msg.lParam);
    EXPECT_GE(refused, c.refusedAtLeast) << "told after " << took << " ms";
    if (!c.openedFirst) {
      EXPECT_GE(took, c.firstOpenWaitMs) << "told after " << refused << " refused push requests";
      EXPECT_EQ(0, h.Push().Connections());
    }
  }
}

// A push channel that never opened since the start is tried again: when
// the service takes it within the tries, the frames come and the owner
// hears nothing (nothing is restarted); a Stop during the tries ends them
// at once, and the owner hears nothing either.
TEST_F(HubTest, APushChannelThatNeverOpenedIsTriedAgainQuietly) {
  const NormalPushAtEnd normal{standin};
  OwnerWindow owner;
  ASSERT_NE(nullptr, owner.get());
  hub.SetOwnerWindow(owner.get());
  MSG msg;

  // Refused twice, then taken.
  long since = standin.LastSeq();
  ASSERT_EQ(200, standin.Post("/control/push-mode?mode=status&status=503&count=2"));
  ASSERT_TRUE(hub.Start());
  ASSERT_FALSE(standin.Wait("push-open", since, "&user=brisk", 60).empty())
      << standin.Count("push-refused", since, "&user=brisk") << " push requests refused, none opened";
  EXPECT_EQ(2, standin.Count("push-refused", since, "&user=brisk"));
  ASSERT_TRUE(Push(1, "after the tries"));
  ASSERT_TRUE(inbox.WaitFor(1));
  EXPECT_EQ("after the tries", inbox.Items()[0].text);
  EXPECT_FALSE(owner.Told(0, msg)) << "the owner heard of a channel that opened";
  hub.Stop();

  // Refused every time; the hub stops during the tries.
  since = standin.LastSeq();
  ASSERT_EQ(200, standin.Post("/control/push-mode?mode=status&status=503"));
  ASSERT_TRUE(hub.Start());
  int refused = 0;
  WaitUntil([&] { return (refused = standin.Count("push-refused", since, "&user=brisk")) >= 3; }, 60000);
  ASSERT_GE(refused, 3) << "the reader did not try again";
  EXPECT_FALSE(owner.Told(0, msg)) << "the owner heard after " << refused << " refused push requests";
  hub.Stop();
  EXPECT_TRUE(hub.StoppedCleanly()) << "the reader did not end with the stop";
  EXPECT_FALSE(owner.Told(0, msg)) << "the stopped reader told the owner";
}

TEST_F(HubTest, AHandOverHubStopsItsTransportThoughNotLoggedIn) {
  ASSERT_TRUE(hub.OpenPeerTransport());
  EXPECT_TRUE(hub.Transport().IsOpen());
  hub.Stop();
  EXPECT_FALSE(hub.Transport().IsOpen());
}

TEST_F(HubTest, StartAndStopAHundredTimes) {
  int threadsBefore = orvo::test::ProcessThreadCount();
  auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(hub.Start()) << i;
    hub.Stop();
    ASSERT_FALSE(hub.IsRunning());
    ASSERT_TRUE(hub.StoppedCleanly()) << i;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("100 start/stop cycles: %.1f s\n", seconds);
  // WinINet's own worker threads may linger a moment after the last request.
  int threadsAfter = 0;
  const DWORD lingerFrom = ::GetTickCount();
  for (;;) {
    threadsAfter = orvo::test::ProcessThreadCount();
    if (threadsAfter <= threadsBefore + 2 || ::GetTickCount() - lingerFrom >= orvo::test::ScaledWaitMs(5000)) break;
    ::Sleep(100);
  }
  EXPECT_LE(threadsAfter, threadsBefore + 2);
  // Still usable: a fresh start reaches the service.
  long since = standin.LastSeq();
  ASSERT_TRUE(hub.Start());
  EXPECT_FALSE(standin.Wait("push-open", since).empty());
}

namespace {

// --- The hub's web server ----------------------------------------------

class Winsock {
 public:
  Winsock() {
    WSADATA data;
    ok_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~Winsock() {
    if (ok_) ::WSACleanup();
  }

 private:
  bool ok_ = false;
};

// A loopback port that nothing listens on now.
int FreeTcpPort() {
  Winsock winsock;
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::closesocket(s);
  return port;
}

// Gives the hub the built-in web server on a loopback port of its own,
// serving `publicFolder`; the port (0: none was free).
int GiveOwnWebServer(Communicator& hub, const std::string& publicFolder) {
  const int port = FreeTcpPort();
  hub.SetLocalWebPort(port);
  hub.SetWebServerFactory(MakeBuiltInWebServerFactory());
  hub.SetPublicFolderPath(publicFolder.c_str());
  return port;
}

// Sends one request to 127.0.0.1:port and reads the answer until the
// server closes; empty when nothing accepts the connection.
std::string Exchange(int port, const std::string& request) {
  Winsock winsock;
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<u_short>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
    ::send(s, request.data(), static_cast<int>(request.size()), 0);
    char buffer[4096];
    int got;
    while ((got = ::recv(s, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::closesocket(s);
  return answer;
}

std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }
std::string Body(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// Whether the hub's web server answers on the port within a while.
bool Answers(int port) {
  const DWORD bound = orvo::test::ScaledWaitMs(20000);
  const DWORD began = ::GetTickCount();
  while (::GetTickCount() - began < bound) {
    if (!Exchange(port, "GET /_CMD_/username HTTP/1.0\r\n\r\n").empty()) return true;
    ::Sleep(50);
  }
  return false;
}

void WriteText(const std::string& path, const std::string& text) {
  HANDLE f = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(f);
}

std::string CurrentFolder() {
  char cwd[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, cwd);
  return cwd;
}

// Folders a test makes with one file each, removed when it ends, however
// it ends.
class MadeFolders {
 public:
  void Add(const std::string& folder, const std::string& file, const std::string& text) {
    ::CreateDirectoryA(folder.c_str(), nullptr);
    WriteText(folder + "\\" + file, text);
    made_.emplace_back(folder, file);
  }
  // Last made first: a folder made inside another goes before it.
  ~MadeFolders() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      ::DeleteFileA((it->first + "\\" + it->second).c_str());
      ::RemoveDirectoryA(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> made_;
};

// A started hub serves the public folder at "/" and at "_PUB_", and the
// protected folder at "_PF_" only with its account; its stop ends the
// server, and a new public folder is served by the next server only.
TEST_F(HubTest, ItsWebServerServesTheSharedFoldersUntilItStops) {
  const std::string root = CurrentFolder();
  MadeFolders made;
  made.Add(root + "\\web-pub", "a.txt", "public one");
  made.Add(root + "\\web-pub2", "a.txt", "public two");
  made.Add(root + "\\web-prot", "p.txt", "protected");
  const int port = GiveOwnWebServer(hub, root + "/web-pub");
  ASSERT_NE(0, port);
  hub.SetProtectedFolderPath((root + "/web-prot").c_str());
  hub.SetProtectedFolderUser("friend");
  hub.SetProtectedFolderPassword("secret");
  ASSERT_TRUE(hub.Start());
  ASSERT_TRUE(Answers(port)) << "nothing answers on port " << port;

  struct Case {
    const char* request;
    const char* status;
    const char* body;  // null: not compared
  };
  const Case cases[] = {
      {"GET /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", "public one"},
      {"GET /_PUB_/a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", "public one"},
      {"GET /_CMD_/username HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", "brisk"},
      {"GET /_PF_/p.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 401 Unauthorized", nullptr},
      {"GET /_PF_/p.txt HTTP/1.0\r\nAuthorization: Basic ZnJpZW5kOndyb25n\r\n\r\n", "HTTP/1.0 401 Unauthorized",
       nullptr},
      {"GET /_PF_/p.txt HTTP/1.0\r\nAuthorization: Basic ZnJpZW5kOnNlY3JldA==\r\n\r\n", "HTTP/1.0 200 OK",
       "protected"},
      {"GET /p.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found", nullptr},
  };
  for (const Case& c : cases) {
    const std::string answer = Exchange(port, c.request);
    EXPECT_EQ(c.status, StatusLine(answer)) << c.request;
    if (c.body != nullptr) {
      EXPECT_EQ(c.body, Body(answer)) << c.request;
    }
  }

  hub.SetPublicFolderPath((root + "/web-pub2").c_str());
  EXPECT_EQ("public one", Body(Exchange(port, "GET /a.txt HTTP/1.0\r\n\r\n"))) << "the running server changed folders";
  hub.Stop();
  EXPECT_FALSE(hub.WebServerThreadRunning());
  EXPECT_EQ("", Exchange(port, "GET /a.txt HTTP/1.0\r\n\r\n")) << "a server still answers after the stop";

  ASSERT_TRUE(hub.Start());
  ASSERT_TRUE(Answers(port)) << "nothing answers on port " << port << " after the second start";
  EXPECT_EQ("public two", Body(Exchange(port, "GET /a.txt HTTP/1.0\r\n\r\n")));
  EXPECT_EQ("public two", Body(Exchange(port, "GET /_PUB_/a.txt HTTP/1.0\r\n\r\n")));
}

// The value of a header line of an answer ("" when it has none).
std::string HeaderValue(const std::string& answer, const std::string& name) {
  const std::string head = answer.substr(0, answer.find("\r\n\r\n"));
  const std::string key = "\r\n" + name + ": ";
  const std::size_t at = head.find(key);
  if (at == std::string::npos) return std::string();
  const std::size_t start = at + key.size();
  return head.substr(start, head.find("\r\n", start) - start);
}

// A friend who opens a folder on the hub's own web server is sent to the
// user's page for that folder on the service the hub logs in to (here the
// stand-in), and that page answers with the folder's listing.
TEST_F(HubTest, AFolderUrlIsSentToItsPageOnTheServiceTheHubUses) {
  const std::string root = CurrentFolder();
  MadeFolders made;
  made.Add(root + "\\redirect-pub", "top.txt", "top");
  made.Add(root + "\\redirect-pub\\album", "inner.txt", "inner");
  const int port = GiveOwnWebServer(hub, root + "/redirect-pub");
  ASSERT_NE(0, port);
  // The service's page is the program's answer to the request it relays.
  hub.Dispatcher().SetTextHandler(2, [this](const CString&, const CString& text) { hub.processS2CGetPage(text); });
  const long since = standin.LastSeq();
  ASSERT_TRUE(hub.Start());
  ASSERT_TRUE(Answers(port)) << "nothing answers on port " << port;
  ASSERT_FALSE(standin.Wait("push-open", since, "&user=brisk", 30).empty()) << "no push channel";

  const std::string service = "http://" + std::string(standin.Host()) + ":" + std::to_string(standin.WebPort());
  struct Case {
    const char* url;
    const char* page;  // on the service
    const char* listed;  // a name the page lists
  };
  const Case cases[] = {
      {"/_PUB_/", "/brisk/_PUB_/", "top.txt"},
      {"/_PUB_/album", "/brisk/_PUB_/album/", "inner.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string answer = Exchange(port, std::string("GET ") + c.url + " HTTP/1.0\r\n\r\n");
    EXPECT_EQ("HTTP/1.0 301 Moved Permanently", StatusLine(answer)) << answer;
    const std::string location = HeaderValue(answer, "Location");
    ASSERT_EQ(service + c.page, location) << answer;
    // The stand-in is on the loopback: its page is asked for there.
    const std::string page = Exchange(standin.WebPort(), std::string("GET ") + c.page + " HTTP/1.0\r\n\r\n");
    EXPECT_NE(std::string::npos, StatusLine(page).find(" 200 ")) << page;
    EXPECT_NE(std::string::npos, Body(page).find(c.listed)) << page;
  }
}

// --- Peer requests and the hand-over hub --------------------------------

// A peer's file request (message 101) starts a send only while the shared
// folders are on.
TEST_F(HubTest, WithTheSharedFoldersOffAPeersFileRequestStartsNoSend) {
  const std::string root = CurrentFolder();
  MadeFolders made;
  made.Add(root + "\\req-pub", "a.txt", "shared");
  hub.SetPublicFolderPath((root + "/req-pub").c_str());
  ASSERT_TRUE(hub.Start());
  // A peer that hears and never answers: a send to it runs until stopped.
  UDPNetManager peer(nullptr);
  ASSERT_TRUE(peer.Open());
  const CString from = FormatPeerAddress("127.0.0.1", peer.LocalPort());
  hub.Peers().StoreByAddress(from, PeerRecord{"127.0.0.1", "friend", peer.LocalPort()});
  const CString request = "/_PUB_/a.txt";
  for (std::uint8_t shared : {0, 1}) {
    hub.EnableSharedFolders(shared);
    hub.OnMessage(MessageChannel::PeerDatagram, from, kFileRequestType,
                  reinterpret_cast<const std::uint8_t*>(static_cast<const char*>(request)), request.GetLength());
    EXPECT_EQ(shared, hub.FileSenders().ActiveCount()) << "shared folders " << int(shared);
  }
  hub.Stop();  // the send lets its file go before the file goes
}

// A hand-over hub whose start request cannot go (no rendezvous host) is
// not running, its watchdog has ended, and every later message is dropped,
// the calls' among them.
TEST_F(HubTest, AFailedRendezvousStartLeavesNothingRunning) {
  Communicator handOver;
  Inbox calls;
  for (std::uint8_t type : {70, 71, 72, 80, 81, 82})
    handOver.Dispatcher().SetTextHandler(type, [&calls, type](const CString& from, const CString& text) {
      calls.Add(type, from, text);
    });
  for (std::uint8_t type : {129, 130, 206})
    handOver.Dispatcher().SetByteHandler(type, [&calls, type](const CString& from, const std::uint8_t*, int) {
      calls.Add(type, from, "bytes");
    });
  EXPECT_FALSE(handOver.StartHP2P("tovik"));
  EXPECT_FALSE(handOver.IsRunning());
  EXPECT_FALSE(handOver.FileReceivers().WatchdogRunning());
  const std::uint8_t body[] = {'x'};
  for (std::uint8_t type : {70, 71, 72, 80, 81, 82, 129, 206})
    handOver.OnMessage(MessageChannel::PeerDatagram, "127.0.0.1:5000", type, body, 1);
  handOver.OnMessage(MessageChannel::Assembler, "", 130, body, 1);
  EXPECT_TRUE(calls.Items().empty()) << calls.Items().size() << " call messages delivered, the first of type "
                                     << calls.Items()[0].type;
}

// --- The rendezvous result at a hub that logged in ----------------------

// The server's failed rendezvous result ends the peer run of a hub that
// logged in (its real handler, not the fixture's). Its Stop still logs out:
// that is what ends the push reader's read, and the service forgets the
// session.
TEST_F(HubTest, AFailedRendezvousResultStillLetsTheStopLogOut) {
  Communicator resident;
  Configure(resident);
  resident.SetPushStopWait(orvo::test::ScaledWaitMs(20000));
  const long since = standin.LastSeq();
  ASSERT_TRUE(resident.Start());
  ASSERT_FALSE(standin.Wait("push-open", since, "&user=brisk").empty());
  const int port = resident.Transport().LocalPort();
  ASSERT_EQ(200, standin.Post("/control/datagram?to=127.0.0.1:" + std::to_string(port) + "&type=63", "fail"));
  ASSERT_TRUE(WaitUntil([&] { return !resident.IsRunning(); })) << "the server's failed result left the hub running";
  const long stopping = standin.LastSeq();
  resident.Stop();
  EXPECT_FALSE(standin.Wait("command", stopping, "&name=logout").empty()) << "the stop did not log out";
  EXPECT_TRUE(resident.StoppedCleanly()) << "the push reader did not end";
  EXPECT_EQ("false", std::string(resident.GetSessionKey()));
}

// A result from anyone but the rendezvous server is a peer's datagram of a
// server's type: whatever it says, it neither ends the peer run of a hub
// that logged in nor moves its current peer, and the peer messages after
// it are handled.
TEST_F(HubTest, APeersRendezvousResultChangesNothing) {
  Communicator resident;
  Configure(resident);
  ASSERT_TRUE(resident.Start());
  UDPNetManager peer(nullptr);
  ASSERT_TRUE(peer.Open());
  const CString from = FormatPeerAddress("127.0.0.1", peer.LocalPort());
  resident.Peers().StoreByName("friend", PeerRecord{"127.0.0.1", "friend", peer.LocalPort()});
  const PeerRecord toHub{"127.0.0.1", "", resident.Transport().LocalPort()};
  for (const char* body : {"success\r\n10.0.0.9\r\n4000", "fail", ""})
    ASSERT_TRUE(peer.SendCStr(toHub, kHP2PResultType, body)) << body;
  // From one socket to another the datagrams keep their order: once the
  // hello has bound the sender, the results before it have been handled.
  ASSERT_TRUE(peer.SendCStr(toHub, kHelloType, "friend"));
  EXPECT_TRUE(WaitUntil([&] { return resident.FindPeerByAddress(from).has_value(); }))
      << "the hello after the peer's results was not handled";
  EXPECT_TRUE(resident.IsRunning());
  EXPECT_EQ("", std::string(resident.Peers().CurrentPeer().address));
}

// The window makes a fresh hub for each login and drops it at logout:
// hubs that logged in, served and were dropped leave no kernel handle
// behind (the first ones make what lives on: WinINet's and Winsock's own).
TEST_F(HubTest, DroppedHubsLeaveNoHandles) {
  auto cycle = [this] {
    auto dropped = std::make_unique<Communicator>();
    Configure(*dropped);
    ASSERT_TRUE(dropped->Start());
    dropped->Stop();
  };
  for (int i = 0; i < 3; ++i) cycle();
  const orvo::test::KernelHandles before = orvo::test::KernelHandles::Take();
  constexpr int kCycles = 20;
  for (int i = 0; i < kCycles; ++i) cycle();
  // The last hub's connections may still be closing. A File handle open
  // before the cycles has been seen closed after them, with nothing new
  // open: fewer is no leak, more is.
  // The bound counts time, not looks: with many handles open a look takes
  // long, and a leak must end in the failure below, not in the time-out.
  // A handle that a system library opens once on first need and keeps (one
  // File was seen after the cycles on a loaded machine) is no leak: up to
  // two new ones pass, while a handle lost per hub gives kCycles.
  constexpr std::size_t kMadeOnce = 2;
  orvo::test::KernelHandles after = orvo::test::KernelHandles::Take();
  const DWORD settling = ::GetTickCount();
  while (after.Count() > before.Count() + kMadeOnce && ::GetTickCount() - settling < orvo::test::ScaledWaitMs(30000)) {
    ::Sleep(100);
    after = orvo::test::KernelHandles::Take();
  }
  EXPECT_LE(after.Count(), before.Count() + kMadeOnce) << kCycles << " hubs left open:\n" << after.DescribeNew(before);
}

}  // namespace

namespace {

// --- Waits on the outside ----------------------------------------------

// Lets every command the stand-in holds answer, on every way out.
struct CommandsReleasedAtEnd {
  StandinControl& standin;
  ~CommandsReleasedAtEnd() { standin.Post("/control/command-release"); }
};

// A resolver that answers only when the test lets it: the rendezvous
// server's look-up waits here. Shared with the hub's job, which may outlive
// the hub.
class HeldResolver {
 public:
  RendezvousLookup LookUp(const CString& host, std::int32_t port) {
    {
      std::unique_lock<std::mutex> guard(lock_);
      ++entered_;
      changed_.notify_all();
      changed_.wait(guard, [this] { return released_; });
    }
    return LookUpRendezvous(host, port);
  }
  void Release() {
    std::lock_guard<std::mutex> guard(lock_);
    released_ = true;
    changed_.notify_all();
  }
  bool WaitEntered() {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(orvo::test::ScaledWaitMs(30000)),
                             [this] { return entered_ > 0; });
  }

 private:
  std::mutex lock_;  // guards the count and the flag below
  std::condition_variable changed_;
  int entered_ = 0;
  bool released_ = false;
};

struct ResolverReleasedAtEnd {
  std::shared_ptr<HeldResolver> resolver;
  ~ResolverReleasedAtEnd() { resolver->Release(); }
};

}  // namespace

// Message 1 makes the hub look the peer up with the service (getClient),
// which holds its answer: Stop returns at once all the same (a program
// whose Exit waited would never end), and the answer that comes after the
// stop stores nothing.
TEST_F(HubTest, StopReturnsWhileAPeersLookUpWaitsAndItsLateAnswerDoesNothing) {
  auto workers = std::make_shared<MessageWorkers>();
  Communicator looking;
  Configure(looking);
  looking.SetMessageWorkers(workers);
  long since = standin.LastSeq();
  ASSERT_TRUE(looking.Start());
  ASSERT_FALSE(standin.Wait("push-open", since).empty());
  const CommandsReleasedAtEnd release{standin};
  ASSERT_EQ(200, standin.Post("/control/reply?command=getClient&hold=1", "tovik\r\n127.0.0.1\r\n7000\r\n"));
  const long held = standin.LastSeq();
  ASSERT_TRUE(Push(1, "tovik"));
  ASSERT_FALSE(standin.Wait("command-held", held, "&name=getClient", 30).empty()) << "no getClient came";
  EXPECT_TRUE(orvo::test::ReturnsWithoutWaiting([&] { looking.Stop(); },
                                                [&] { standin.Post("/control/command-release"); }))
      << "Stop waited for the service's answer to getClient";
  EXPECT_EQ(0, standin.Count("command-resumed", held)) << "Stop returned only once the service had answered";

  standin.Post("/control/command-release");
  ASSERT_FALSE(standin.Wait("command", held, "&name=getClient", 30).empty()) << "the held answer never went";
  ASSERT_TRUE(WaitUntil([&] { return workers->Running() == 0; }, 30000))
      << "the look-up did not end once answered";
  EXPECT_FALSE(looking.FindPeerByName("tovik").has_value()) << "the stopped hub stored the late answer";
}

// Message 61 makes the hub answer the rendezvous server, whose address (and
// this host's) is looked up by name: with a resolver that does not answer,
// Stop returns at once, and a look-up that ends after the hub started anew
// answers nothing for the run that took the message.
TEST_F(HubTest, StopReturnsWhileTheRendezvousServerIsLookedUpAndALateLookUpDoesNothing) {
  auto workers = std::make_shared<MessageWorkers>();
  auto resolver = std::make_shared<HeldResolver>();
  const ResolverReleasedAtEnd release{resolver};
  Communicator callee;
  Configure(callee);
  callee.SetMessageWorkers(workers);
  callee.SetRendezvousLookup(
      [resolver](const CString& host, std::int32_t port) { return resolver->LookUp(host, port); });
  long since = standin.LastSeq();
  ASSERT_TRUE(callee.Start());
  ASSERT_FALSE(standin.Wait("push-open", since).empty());
  ASSERT_TRUE(Push(61, "127.0.0.1\r\n7001\r\n"));
  ASSERT_TRUE(resolver->WaitEntered()) << "message 61 looked nothing up";
  EXPECT_TRUE(orvo::test::ReturnsWithoutWaiting([&] { callee.Stop(); }, [&] { resolver->Release(); }))
      << "Stop waited for the resolver";

  // The hub runs anew on another socket; the old run's look-up ends.
  since = standin.LastSeq();
  ASSERT_TRUE(callee.Start());
  ASSERT_FALSE(standin.Wait("push-open", since).empty());
  resolver->Release();
  ASSERT_TRUE(WaitUntil([&] { return workers->Running() == 0; }, 30000)) << "the look-up did not end";
  // What the late look-up sent through this socket reaches the server
  // before this datagram, which the server records as malformed.
  ASSERT_TRUE(callee.Transport().Send2STUNServer("after the look-up"));
  const std::string source = "&source=" + Escape("127.0.0.1:" + std::to_string(callee.Transport().LocalPort()));
  ASSERT_FALSE(standin.Wait("rendezvous", since, "&what=malformed" + source, 30).empty())
      << "the server did not see the datagram after the look-up";
  EXPECT_EQ(0, standin.Count("rendezvous", since, "&what=start-response"))
      << "the look-up of the stopped run answered the server";
  callee.Stop();
}

// Each command that the caller's thread sends waits for the service only up
// to its bound: held, it fails there (a held login starts nothing), and the
// caller hears that the service did not answer. Answered in time, it is
// the service's answer and nothing is said.
TEST_F(HubTest, CommandsOfTheCallersThreadWaitForTheServiceOnlyUpToTheBound) {
  constexpr std::uint32_t kBoundMs = 300;
  struct Case {
    const char* command;
    const char* reply;
    bool startFirst;
    std::function<bool(Communicator&, bool& silent)> act;
    bool result;
  };
  const Case cases[] = {
      {"login", "key-of-a-late-login\r\n", false,
       [](Communicator& h, bool& silent) {
         const bool started = h.Start();
         silent = h.TakeServiceSilence();
         EXPECT_FALSE(h.IsRunning());
         EXPECT_FALSE(h.Transport().IsOpen()) << "a held login opened the transport";
         return started;
       },
       false},
      {"informLocalWebPort", "true\r\n", false,
       [](Communicator& h, bool& silent) {
         const bool started = h.Start();  // its answer does not matter
         silent = h.TakeServiceSilence();
         return started && h.IsRunning();
       },
       true},
      {"logout", "true\r\n", true,
       [](Communicator& h, bool& silent) {
         h.Stop();
         silent = h.TakeServiceSilence();
         return h.IsRunning();
       },
       false},
      {"authenticate", "true\r\n", false,
       [](Communicator& h, bool& silent) {
         const bool accepted = h.Authenticate("brisk", "brisk");
         silent = h.TakeServiceSilence();
         return accepted;
       },
       false},
      {"signup", "ok\r\n", false,
       [this](Communicator&, bool& silent) {
         return Communicator::SignUp(standin.Host(), standin.WebPort(), "held", "pw1", "held@example.org", kBoundMs,
                                     &silent);
       },
       false},
  };
  const CommandsReleasedAtEnd release{standin};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Communicator h;
    Configure(h);
    h.SetServiceAnswerWait(kBoundMs);
    if (c.startFirst) {
      ASSERT_TRUE(h.Start());
    }
    const long since = standin.LastSeq();
    ASSERT_EQ(200, standin.Post(std::string("/control/reply?command=") + c.command + "&hold=1", c.reply));
    bool silent = false;
    EXPECT_EQ(c.result, c.act(h, silent));
    EXPECT_TRUE(silent) << "the caller did not hear that the service left " << c.command << " unanswered";
    ASSERT_FALSE(standin.Wait("command-held", since, std::string("&name=") + c.command, 30).empty())
        << "the stand-in held no " << c.command;
    standin.Post("/control/command-release");
    ASSERT_FALSE(standin.Wait("command-resumed", since, std::string("&name=") + c.command, 30).empty());
    h.Stop();
  }

  // Answered in time: nothing is said.
  Communicator answered;
  Configure(answered);
  answered.SetServiceAnswerWait(orvo::test::ScaledWaitMs(30000));
  ASSERT_TRUE(answered.Start());
  EXPECT_TRUE(answered.Authenticate("brisk", "brisk"));
  answered.Stop();
  EXPECT_FALSE(answered.TakeServiceSilence());
  bool silent = true;
  EXPECT_FALSE(Communicator::SignUp(standin.Host(), standin.WebPort(), "brisk", "pw1", "b@example.org",
                                    orvo::test::ScaledWaitMs(30000), &silent))
      << "an existing name was signed up";
  EXPECT_FALSE(silent);
}
