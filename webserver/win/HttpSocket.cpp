/*
 * Wraps the Winsock calls of one blocking TCP socket, for listening and for a connected peer. The
 * methods share the single handle m_hSocket, so it must be created or attached before the others
 * are used. The request head is read in short timed waits on Select, and each piece received goes
 * to ScanRequestHead, which decides whether reading goes on. Failures come back as false or as a
 * HeadResult.
 */
#include "HttpSocket.h"

#include <windows.h>

#include "HttpRequest.h"

namespace {
// Longest single wait in RecvUntil, and so roughly the delay before a raised stop flag is noticed.
// With 600 ms left and no data, the waits are 250, 250 and about 100 ms.
constexpr unsigned long long kWaitSliceMs = 250;
}  // namespace

bool HttpSocket::Create() {
  m_hSocket = socket(AF_INET, SOCK_STREAM, 0);
  return m_hSocket != INVALID_SOCKET;
}

bool HttpSocket::Bind(const sockaddr_in& address) {
  return bind(m_hSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool HttpSocket::Listen() { return listen(m_hSocket, 0x7FFFFFFF) == 0; }

bool HttpSocket::Accept(SOCKET& accepted, sockaddr_in& peer) {
  int length = sizeof peer;
  accepted = accept(m_hSocket, reinterpret_cast<sockaddr*>(&peer), &length);
  return accepted != INVALID_SOCKET;
}

bool HttpSocket::Select(bool& readable, unsigned long timeoutMs) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(m_hSocket, &set);
  timeval wait;
  wait.tv_sec = static_cast<long>(timeoutMs / 1000);
  // 1250 ms becomes 1 s and 250000 microseconds; tv_usec holds just the part below a second.
  wait.tv_usec = static_cast<long>(timeoutMs % 1000 * 1000);
  const int result = select(0, &set, nullptr, nullptr, &wait);
  if (result == SOCKET_ERROR) return false;
  readable = FD_ISSET(m_hSocket, &set) != 0;
  return true;
}

bool HttpSocket::Send(const void* data, std::size_t length) {
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    // Pieces of at most 64 KiB keep the length within send's int: 150000 bytes go out as 65536,
    // 65536 and 18928 if each send takes its whole piece.
    const int piece = length > 0x10000 ? 0x10000 : static_cast<int>(length);
    const int sent = send(m_hSocket, p, piece, 0);
    if (sent <= 0) return false;
    p += sent;
    length -= static_cast<std::size_t>(sent);
  }
  return true;
}

HttpSocket::HeadResult HttpSocket::RecvUntil(std::string& head, unsigned long long deadlineTick,
                                             std::size_t limit, const volatile long* stop) {
  char buffer[4096];
  for (;;) {
    const unsigned long long now = GetTickCount64();
    if (now >= deadlineTick) return HeadResult::kTimedOut;
    // Wine does not wake a select on a socket shut down by another thread,
    // so the stop flag is looked at between short waits.
    if (stop != nullptr && *stop != 0) return HeadResult::kStopped;
    // Wait for data rather than poll: the peer's head is usually already
    // there, and a wait ends as soon as the next piece comes.
    bool readable = false;
    const unsigned long long left = deadlineTick - now;
    if (!Select(readable, static_cast<unsigned long>(left > kWaitSliceMs ? kWaitSliceMs : left))) return HeadResult::kError;
    if (!readable) continue;
    const int received = recv(m_hSocket, buffer, sizeof buffer, 0);
    if (received == 0) return HeadResult::kClosed;  // the peer gave up
    if (received < 0) return HeadResult::kError;
    head.append(buffer, static_cast<std::size_t>(received));
    // The whole head is scanned again after each piece, because the blank line that ends it may be
    // split across two receives.
    const orvo::web::HeadScan scan = orvo::web::ScanRequestHead(head.data(), head.size(), limit);
    if (scan.state == orvo::web::HeadState::kComplete) {
      // Bytes that arrived behind the head are cut off here; they have already left the socket, so
      // a later receive does not return them.
      head.resize(scan.headLength);
      return HeadResult::kComplete;
    }
    if (scan.state == orvo::web::HeadState::kTooLarge) return HeadResult::kTooLarge;
  }
}

void HttpSocket::SetTimeouts(unsigned long sendMs, unsigned long receiveMs) {
  const DWORD send = sendMs, receive = receiveMs;
  setsockopt(m_hSocket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&send), sizeof send);
  setsockopt(m_hSocket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&receive), sizeof receive);
}

void HttpSocket::Close() {
  if (m_hSocket != INVALID_SOCKET) {
    closesocket(m_hSocket);
    // Resetting the handle lets the destructor run after an explicit Close without closing the
    // same handle twice.
    m_hSocket = INVALID_SOCKET;
  }
}
