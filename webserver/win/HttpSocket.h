// A blocking TCP socket of the web server (Winsock).
#ifndef ORVO_WEBSERVER_HTTPSOCKET_H
#define ORVO_WEBSERVER_HTTPSOCKET_H

#ifndef _WIN32
#error HttpSocket is the Winsock shell of the web server
#endif

#include <winsock2.h>

#include <cstddef>
#include <string>

class HttpSocket {
 public:
  HttpSocket() = default;
  ~HttpSocket() { Close(); }
  HttpSocket(const HttpSocket&) = delete;
  HttpSocket& operator=(const HttpSocket&) = delete;

  bool Create();
  bool Bind(const sockaddr_in& address);
  bool Listen();
  bool Accept(SOCKET& accepted, sockaddr_in& peer);
  // Waits until the socket is readable or `timeoutMs` passes.
  bool Select(bool& readable, unsigned long timeoutMs);
  void Attach(SOCKET handle) { m_hSocket = handle; }
  SOCKET Handle() const { return m_hSocket; }
  bool IsOpen() const { return m_hSocket != INVALID_SOCKET; }

  // Sends everything (a send with SO_SNDTIMEO may send less); false on an
  // error or a send time-out.
  bool Send(const void* data, std::size_t length);
  bool Send(const std::string& bytes) { return Send(bytes.data(), bytes.size()); }

  // Reads a request head. It ends at the blank line, at once when the peer
  // closes, when `deadlineTick` (GetTickCount64) passes, or when the head
  // grows beyond `limit`.
  enum class HeadResult { kComplete, kTooLarge, kClosed, kTimedOut, kStopped, kError };
  // `stop` (when given) is polled between waits: the server's stop flag.
  HeadResult RecvUntil(std::string& head, unsigned long long deadlineTick, std::size_t limit,
                       const volatile long* stop = nullptr);

  // Bounds every later send and receive.
  void SetTimeouts(unsigned long sendMs, unsigned long receiveMs);

  void Close();

 private:
  SOCKET m_hSocket = INVALID_SOCKET;
};

#endif  // ORVO_WEBSERVER_HTTPSOCKET_H
