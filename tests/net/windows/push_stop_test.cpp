// Stopping the push channel while its reader waits on a connection the
// service keeps open and silent.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "PushChannel.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>

using namespace orvo::net;
using orvo::test::ScaledWaitMs;
using orvo::test::WaitUntil;

namespace {

// A loopback listener that accepts one push request, answers its headers
// and one frame, and then sends nothing until it is closed.
class SilentPushServer {
 public:
  SilentPushServer() {
    WSADATA d;
    ::WSAStartup(MAKEWORD(2, 2), &d);
    listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::listen(listener_, 4);
    int len = sizeof(a);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SilentPushServer() {
    Close();
    ::WSACleanup();
  }
  int Port() const { return port_; }
  // Ends the held connection (and the listener).
  void Close() {
    if (listener_ != INVALID_SOCKET) ::closesocket(listener_);
    listener_ = INVALID_SOCKET;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Serve() {
    SOCKET client = ::accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    std::string request;
    char buffer[512];
    while (request.find("\r\n\r\n") == std::string::npos) {
      int got = ::recv(client, buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    // The headers and one frame (lead byte, length 2, a message of type 3).
    const char answer[] =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n"
        "\x01\x00\x00\x00\x02\x03x";
    ::send(client, answer, static_cast<int>(sizeof(answer) - 1), 0);
    // Hold the connection until the listener is closed: accept returns then.
    ::accept(listener_, nullptr, nullptr);
    ::closesocket(client);
  }

  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
};

// On Windows closing the request ends the read and Stop joins the reader.
// Under Wine the read goes on until the service ends the connection: Stop
// returns after its bound, and the reader then ends by itself and lets go
// of what it shared with the channel.
TEST(PushStop, AReaderWaitingOnASilentServiceEndsAndLetsGo) {
  ::SetEnvironmentVariableA("http_proxy", nullptr);
  ::SetEnvironmentVariableA("HTTP_PROXY", nullptr);
  SilentPushServer server;
  PushChannel channel;
  CString url;
  url.Format("http://127.0.0.1:%d/qjsdl/silent", server.Port());
  auto dispatcher = std::make_shared<MessageDispatcher>();
  std::weak_ptr<MessageDispatcher> shared = dispatcher;
  channel.Start(url, std::move(dispatcher), nullptr);
  // The reader has read the one frame and waits for the next.
  ASSERT_TRUE(WaitUntil([&] { return channel.Frames() > 0; }, 30000)) << "connections: " << channel.Connections();
  ASSERT_EQ(1, channel.Frames());

  // Stop returns after its own bound, not when the service ends the
  // connection: the service closes only once Stop has returned, or when
  // Stop has overrun its bound by far more than a slow machine would.
  constexpr std::uint32_t kWaitMs = 2000;
  std::promise<bool> stopped;
  std::future<bool> result = stopped.get_future();
  std::thread stopper([&] { stopped.set_value(channel.Stop(kWaitMs)); });
  const bool returned =
      result.wait_for(std::chrono::milliseconds(kWaitMs + ScaledWaitMs(30000))) == std::future_status::ready;
  if (!returned) server.Close();
  stopper.join();
  ASSERT_TRUE(returned) << "Stop waited until the service ended the connection";
  const bool ended = result.get();
  std::printf("Stop with the service silent: %s\n", ended ? "reader joined" : "reader still blocked");
  EXPECT_FALSE(channel.Running());
  if (ended) {
    EXPECT_TRUE(shared.expired()) << "a joined reader still holds the dispatcher";
  }

  server.Close();
  EXPECT_TRUE(WaitUntil([&] { return shared.expired(); }, 30000)) << "the reader did not end when the service closed";
}

}  // namespace
