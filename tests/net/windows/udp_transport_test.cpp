// The UDP transport between two hubs' endpoints on loopback.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "UDPNetManager.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace orvo::net;
using orvo::test::ScaledWaitMs;

namespace {

struct Received {
  MessageChannel channel;
  std::string from;
  int type;
  std::string body;
};

// Records what a transport hands to its hub.
class Recorder : public PacketHandler {
 public:
  void OnMessage(MessageChannel channel, const CString& from, std::uint8_t type, const std::uint8_t* body,
                 int length) override {
    std::lock_guard<std::mutex> guard(lock_);
    got_.push_back({channel, std::string(from), type,
                    std::string(reinterpret_cast<const char*>(body), static_cast<std::size_t>(length))});
    cv_.notify_all();
  }
  // Waits until `count` messages arrived (or 5 s, times the machine's
  // speed factor, passed).
  std::vector<Received> WaitFor(std::size_t count) {
    std::unique_lock<std::mutex> guard(lock_);
    cv_.wait_for(guard, std::chrono::milliseconds(ScaledWaitMs(5000)), [&] { return got_.size() >= count; });
    return got_;
  }
  // Waits until a message with this body arrived (the same bound).
  std::vector<Received> WaitForBody(const std::string& body) {
    std::unique_lock<std::mutex> guard(lock_);
    cv_.wait_for(guard, std::chrono::milliseconds(ScaledWaitMs(5000)), [&] {
      for (const Received& r : got_) {
        if (r.body == body) return true;
      }
      return false;
    });
    return got_;
  }
  std::vector<Received> Now() {
    std::lock_guard<std::mutex> guard(lock_);
    return got_;
  }

 private:
  std::mutex lock_;
  std::condition_variable cv_;
  std::vector<Received> got_;
};

PeerRecord Loopback(int port) {
  PeerRecord p;
  p.address = "127.0.0.1";
  p.port = port;
  return p;
}

// A plain socket standing in for the rendezvous server or a raw sender.
class RawSocket {
 public:
  RawSocket() {
    WSADATA d;
    ::WSAStartup(MAKEWORD(2, 2), &d);
    s_ = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    int len = sizeof(a);
    ::getsockname(s_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    DWORD timeout = ScaledWaitMs(3000);
    ::setsockopt(s_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
  }
  ~RawSocket() {
    ::closesocket(s_);
    ::WSACleanup();
  }
  int Port() const { return port_; }
  void SendTo(int port, const std::string& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<u_short>(port));
    ::sendto(s_, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
  }
  std::string Receive() {
    char buf[2048];
    int n = ::recv(s_, buf, sizeof(buf), 0);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }

 private:
  SOCKET s_;
  int port_ = 0;
};

}  // namespace

TEST(UDPNetManager, TypedStringsAndRawDatagramsReachThePeer) {
  Recorder hubA, hubB;
  UDPNetManager a(&hubA), b(&hubB);
  ASSERT_TRUE(a.Open());
  ASSERT_TRUE(b.Open());
  PeerRecord toB = Loopback(b.LocalPort());
  ASSERT_TRUE(a.SendCStr(toB, 50, "alice"));
  CString withZero("bob\0tail", 8);
  ASSERT_TRUE(a.SendString(toB, 51, withZero));  // only the part before the zero byte goes
  const std::uint8_t raw[] = {70, 'h', 'i'};
  ASSERT_TRUE(a.SendRaw(toB, raw, 3));
  std::vector<Received> got = hubB.WaitFor(3);
  ASSERT_EQ(3u, got.size());
  CString fromA = FormatPeerAddress("127.0.0.1", a.LocalPort());
  EXPECT_EQ(50, got[0].type);
  EXPECT_EQ("alice", got[0].body);
  EXPECT_EQ(std::string(fromA), got[0].from);
  EXPECT_EQ(MessageChannel::PeerDatagram, got[0].channel);
  EXPECT_EQ("bob", got[1].body);
  EXPECT_EQ(70, got[2].type);
  EXPECT_EQ("hi", got[2].body);
}

TEST(UDPNetManager, A512ByteDatagramArrivesAnd513IsLost) {
  Recorder hub;
  UDPNetManager t(&hub);
  ASSERT_TRUE(t.Open());
  RawSocket sender;
  sender.SendTo(t.LocalPort(), std::string(1, '\x67') + std::string(511, 'x'));
  sender.SendTo(t.LocalPort(), std::string(1, '\x67') + std::string(512, 'y'));
  sender.SendTo(t.LocalPort(), std::string(1, '\x68') + "end");
  // Loopback keeps the order: the 513-byte one, had it come, came before.
  std::vector<Received> got = hub.WaitForBody("end");
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(511u, got[0].body.size());
  EXPECT_EQ("end", got[1].body);
}

TEST(UDPNetManager, LargeMessagesTravelAsFragmentsAndCarryTheirSender) {
  Recorder hubA, hubB;
  UDPNetManager a(&hubA), b(&hubB);
  ASSERT_TRUE(a.Open());
  ASSERT_TRUE(b.Open());
  std::string video(5000, '\0');
  for (std::size_t i = 0; i < video.size(); ++i) video[i] = static_cast<char>(i * 13);
  EXPECT_TRUE(a.SendData(Loopback(b.LocalPort()), 130, reinterpret_cast<const std::uint8_t*>(video.data()),
                         static_cast<int>(video.size())));
  std::vector<Received> got = hubB.WaitFor(1);
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(MessageChannel::Assembler, got[0].channel);
  EXPECT_EQ(130, got[0].type);
  EXPECT_EQ(video, got[0].body);
  EXPECT_EQ(std::string(FormatPeerAddress("127.0.0.1", a.LocalPort())), got[0].from);
}

TEST(UDPNetManager, DatagramsFromTheRendezvousServerAreMarkedAsSuch) {
  RawSocket server;
  Recorder hub;
  UDPNetManager t(&hub);
  t.SetRendezvousHost("127.0.0.1");
  t.SetRendezvousPort(server.Port());
  ASSERT_TRUE(t.Open());
  ASSERT_TRUE(t.Send2STUNServer("HP2P_C2S_START_REQ\r\nalice\r\n"));
  EXPECT_EQ("HP2P_C2S_START_REQ\r\nalice\r\n", server.Receive());
  server.SendTo(t.LocalPort(), "\x3F" "fail");
  RawSocket other;
  other.SendTo(t.LocalPort(), "\x3F" "success");
  std::vector<Received> got = hub.WaitFor(2);
  ASSERT_EQ(2u, got.size());
  for (const Received& r : got) {
    EXPECT_EQ(r.body == "fail" ? MessageChannel::RendezvousDatagram : MessageChannel::PeerDatagram, r.channel);
  }
}

TEST(UDPNetManager, UnresolvableRendezvousHostFails) {
  UDPNetManager t(nullptr);
  t.SetRendezvousHost("no-such-host.invalid");
  ASSERT_TRUE(t.Open());
  EXPECT_FALSE(t.Send2STUNServer("Dummy"));
}

// Stop ends the receive loop without waiting for a datagram: no receive
// blocks until one comes. A watchdog that sends one when a Stop has not
// returned long after it should have tells a Stop that waited from a slow
// machine, and lets the test end either way.
TEST(UDPNetManager, StopJoinsWithoutADatagramAndOpenStopRepeats) {
  Recorder hub;
  UDPNetManager t(&hub);
  RawSocket waker;
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(t.Open());
    EXPECT_TRUE(t.IsOpen());
    const int port = t.LocalPort();
    std::promise<void> stopped;
    std::future<void> returned = stopped.get_future();
    std::atomic<bool> woken{false};
    std::thread watchdog([&] {
      if (returned.wait_for(std::chrono::milliseconds(ScaledWaitMs(10000))) == std::future_status::ready) return;
      woken = true;
      waker.SendTo(port, "\x01" "wake");
    });
    t.Stop();
    stopped.set_value();
    watchdog.join();
    ASSERT_FALSE(woken.load()) << "Stop " << i + 1 << " of 50 returned only after a datagram came";
    EXPECT_FALSE(t.IsOpen());
  }
  EXPECT_FALSE(t.SendCStr(Loopback(9), 50, "x"));  // closed: the send fails
}

// A large message that cannot be cut into fragments is a failed send, and
// nothing of it is queued.
TEST(UDPNetManager, ALargeMessageTheSplitterRefusesIsAFailedSend) {
  UDPNetManager t(nullptr);
  // One byte more than the fragment count field can number with 511-byte
  // fragments (each further fragment carries 509).
  const std::vector<std::uint8_t> huge(static_cast<std::size_t>(65535) * 509);
  const std::uint8_t some[] = {1, 2, 3};
  struct Case {
    const char* what;
    const std::uint8_t* data;
    int length;
  } cases[] = {
      {"a negative length", some, -1},
      {"no bytes behind a length", nullptr, 10},
      {"more fragments than a count can name", huge.data(), static_cast<int>(huge.size())},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(t.SendData(Loopback(9), 130, c.data, c.length)) << c.what;
    EXPECT_EQ(0u, t.QueuedFragments()) << c.what;
  }
  EXPECT_TRUE(t.SendData(Loopback(9), 130, some, 3));
  EXPECT_EQ(1u, t.QueuedFragments());
}

TEST(NetHelpers, LocalAddressesEachEndWithABar) {
  CString ips = GetLocalIp();
  ASSERT_FALSE(ips.IsEmpty());
  EXPECT_EQ('|', ips[ips.GetLength() - 1]);
}
