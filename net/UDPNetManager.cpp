/*
 * Runs one UDP socket for traffic with both the rendezvous server and the peers. Open binds it and
 * starts two threads: one receives datagrams and passes them to the handler, or to the assembler
 * when they carry a kCallVideoType fragment; the other sends the fragments queued in the splitter.
 * Typed messages to peers get their type byte in front, while text to the server goes out bare.
 * sendLock_ guards the socket and rendezvousLock_ the server's endpoint and source text; no code
 * here holds both. Stop ends both threads before it closes the socket.
 */
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "UDPNetManager.h"

#include "MessageRoutes.h"
#include "NetTrace.h"

#include <objbase.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace orvo::net {
namespace {

constexpr int kReceiveBufferBytes = 512000;
// How long a receive waits before it looks at the run flag again.
constexpr long kReceivePollMicroseconds = 50000;

// Both the stored server source and the sender of each datagram get their text here, so
// HandleDatagram can compare them as strings.
CString SourceText(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {0};
  ::inet_ntop(AF_INET, const_cast<in_addr*>(&a.sin_addr), text, sizeof(text));
  return FormatPeerAddress(text, ntohs(a.sin_port));
}

}  // namespace

WinsockStartup::WinsockStartup() {
  WSADATA data;
  // Winsock counts its startups, so this one can nest inside another, but each success needs its
  // own WSACleanup.
  ok_ = ::WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

WinsockStartup::~WinsockStartup() {
  if (ok_) ::WSACleanup();
}

CString GetLocalIp() {
  WinsockStartup winsock;
  char name[80] = {0};
  if (::gethostname(name, sizeof(name)) != 0) return CString();
  hostent* host = ::gethostbyname(name);
  if (host == nullptr || host->h_addrtype != AF_INET) return CString();
  CString result;
  for (char** p = host->h_addr_list; p && *p; ++p) {
    in_addr a;
    std::memcpy(&a, *p, sizeof(a));
    result += ::inet_ntoa(a);
    result += "|";
  }
  return result;
}

bool ResolveServerAddress(const CString& host, std::int32_t port, sockaddr_in& out) {
  if (host.IsEmpty()) return false;
  CString service;
  service.Format("%d", port);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host, service, &hints, &found) != 0 || found == nullptr) return false;
  // The AF_INET hint makes this a sockaddr_in. Only the first address found is used, and on
  // failure `out` stays untouched.
  std::memcpy(&out, found->ai_addr, sizeof(out));
  ::freeaddrinfo(found);
  return true;
}

// Uses no UDPNetManager, so a job can wait here without holding one. A failed server lookup leaves
// `server` unset, and the local addresses are still gathered.
RendezvousLookup LookUpRendezvous(const CString& host, std::int32_t port) {
  WinsockStartup winsock;  // for the lookups
  RendezvousLookup lookup;
  sockaddr_in server{};
  if (ResolveServerAddress(host, port, server)) lookup.server = server;
  lookup.localAddresses = GetLocalIp();
  return lookup;
}

// The handler is not owned and may be null; otherwise it must live until Stop has joined the
// threads that call it.
UDPNetManager::UDPNetManager(PacketHandler* handler) : handler_(handler), assembler_(this) {
  splitter_.SetMaximumFragmentSize(kTransportFragmentSize);
}

UDPNetManager::~UDPNetManager() { Stop(); }

bool UDPNetManager::Open() {
  // Ends an earlier run first: assigning to a std::thread that is still joinable would terminate
  // the program.
  Stop();
  WSADATA data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
  SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) {
    ::WSACleanup();
    return false;
  }
  int size = kReceiveBufferBytes;
  ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof(size));
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  any.sin_port = 0;  // the rendezvous reads the chosen port back
  if (::bind(s, reinterpret_cast<sockaddr*>(&any), sizeof(any)) != 0) {
    ::closesocket(s);
    ::WSACleanup();
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(sendLock_);
    socket_ = s;
    wsaStarted_ = true;
  }
  sockaddr_in server;
  // Called only to set rendezvousSource_. A failed lookup does not stop the opening, since
  // SendToServerAt sets it as well.
  ResolveRendezvous(server);
  // Set before the threads start, or ReceiveLoop could see false and return at once.
  running_ = true;
  receiveThread_ = std::thread([this] {
    // An exception that left the thread function would end the whole process.
    try {
      HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      ReceiveLoop();
      if (SUCCEEDED(com)) ::CoUninitialize();
    } catch (...) {
      NetTrace("receive thread ended by an exception\r\n");
    }
  });
  sendQueueThread_ = std::thread([this] {
    try {
      SendQueueLoop();
    } catch (...) {
      NetTrace("send-queue thread ended by an exception\r\n");
    }
  });
  return true;
}

void UDPNetManager::Stop() {
  // The order matters: clear the flag, join, then take sendLock_. The threads take that lock
  // themselves, so holding it while joining could deadlock. The handler must not call this from
  // OnPacket, which runs on the receive thread, because a thread cannot join itself. A second call
  // finds nothing left to do.
  running_ = false;
  if (receiveThread_.joinable()) receiveThread_.join();
  if (sendQueueThread_.joinable()) sendQueueThread_.join();
  std::lock_guard<std::mutex> guard(sendLock_);
  if (socket_ != INVALID_SOCKET) {
    ::closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }
  if (wsaStarted_) {
    ::WSACleanup();
    wsaStarted_ = false;
  }
}

bool UDPNetManager::IsOpen() const {
  std::lock_guard<std::mutex> guard(sendLock_);
  return socket_ != INVALID_SOCKET;
}

int UDPNetManager::LocalPort() const {
  std::lock_guard<std::mutex> guard(sendLock_);
  // 0 stands for "no port", both when the socket is closed and when the query fails.
  if (socket_ == INVALID_SOCKET) return 0;
  sockaddr_in a{};
  int len = sizeof(a);
  if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

void UDPNetManager::SetRendezvousHost(const CString& host) {
  std::lock_guard<std::mutex> guard(rendezvousLock_);
  rendezvousHost_ = host;
}

void UDPNetManager::SetRendezvousPort(std::int32_t port) {
  std::lock_guard<std::mutex> guard(rendezvousLock_);
  rendezvousPort_ = port;
}

void UDPNetManager::RendezvousEndpoint(CString& host, std::int32_t& port) const {
  std::lock_guard<std::mutex> guard(rendezvousLock_);
  host = rendezvousHost_;
  port = rendezvousPort_;
}

bool UDPNetManager::ResolveRendezvous(sockaddr_in& out) {
  CString host;
  std::int32_t port;
  // Works on copies, so that a slow name lookup does not hold rendezvousLock_.
  RendezvousEndpoint(host, port);
  if (!ResolveServerAddress(host, port, out)) return false;
  std::lock_guard<std::mutex> guard(rendezvousLock_);
  rendezvousSource_ = SourceText(out);
  return true;
}

bool UDPNetManager::Send2STUNServer(const CString& text) {
  CString host;
  std::int32_t port;
  RendezvousEndpoint(host, port);
  sockaddr_in server;
  // SendToServerAt marks where the server's datagrams come from.
  if (!ResolveServerAddress(host, port, server)) {
    NetTrace("Send2STUNServer: Unable to resolve server name\r\n");
    return false;
  }
  return SendToServerAt(server, text);
}

bool UDPNetManager::SendToServerAt(const sockaddr_in& server, const CString& text) {
  {
    // Datagrams from where this side sends its own count as the server's.
    std::lock_guard<std::mutex> guard(rendezvousLock_);
    // Noted before the send, so that even a very quick answer is recognised as the server's.
    rendezvousSource_ = SourceText(server);
  }
  std::lock_guard<std::mutex> guard(sendLock_);
  int sent = socket_ == INVALID_SOCKET ? SOCKET_ERROR
                                       : ::sendto(socket_, text, text.GetLength(), 0,
                                                  reinterpret_cast<const sockaddr*>(&server), sizeof(server));
  if (sent == SOCKET_ERROR) {
    NetTrace("Send2STUNServer: DGRAM sending error.\r\n");
    return false;
  }
  return true;
}

bool UDPNetManager::SendRaw(const PeerRecord& peer, const std::uint8_t* data, int length) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<u_short>(peer.port));
  // inet_pton takes only a dotted IPv4 address and looks up no names, so a host name in the record
  // fails here.
  bool ok = length >= 0 && ::inet_pton(AF_INET, peer.address, &to.sin_addr) == 1;
  if (ok) {
    std::lock_guard<std::mutex> guard(sendLock_);
    ok = socket_ != INVALID_SOCKET &&
         ::sendto(socket_, reinterpret_cast<const char*>(data), length, 0, reinterpret_cast<const sockaddr*>(&to),
                  sizeof(to)) != SOCKET_ERROR;
  }
  if (!ok) NetTrace("failed to send packet to peer.\r\n");
  return ok;
}

bool UDPNetManager::SendString(const PeerRecord& peer, std::uint8_t type, const CString& text) {
  return SendCStr(peer, type, text);
}

bool UDPNetManager::SendCStr(const PeerRecord& peer, std::uint8_t type, const char* text) {
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  return SendTyped(peer, type, reinterpret_cast<const std::uint8_t*>(text), length);
}

// The datagram is one byte longer than the data: 3 bytes of data make 4. Callers must keep the
// total within kMaxDatagram, because a longer one makes recvfrom fail in a receiving ReceiveLoop,
// which drops it.
bool UDPNetManager::SendTyped(const PeerRecord& peer, std::uint8_t type, const std::uint8_t* data, int length) {
  if (length < 0) return false;
  std::vector<std::uint8_t> datagram(static_cast<std::size_t>(length) + 1);
  datagram[0] = type;
  if (length > 0) std::memcpy(&datagram[1], data, static_cast<std::size_t>(length));
  return SendRaw(peer, datagram.data(), length + 1);
}

bool UDPNetManager::SendData(const PeerRecord& peer, std::uint8_t type, const std::uint8_t* data, int length) {
  // The queued fragments are sent later, without a word back; a message the
  // splitter refuses (a length it cannot number) is a failure now.
  if (type == kCallVideoType) return splitter_.Split(peer, data, length);
  return SendTyped(peer, type, data, length);
}

// The type is fixed because HandleDatagram gives the assembler nothing but kCallVideoType
// fragments.
void UDPNetManager::OnAssembled(const CString& from, std::uint8_t, const std::uint8_t* data, int length) {
  if (handler_) handler_->OnMessage(MessageChannel::Assembler, from, kCallVideoType, data, length);
}

void UDPNetManager::HandleDatagram(const sockaddr_in& source, const std::uint8_t* data, int length) {
  CString from = SourceText(source);
  // Stop may have cleared the flag while this datagram was being received; it is then dropped.
  if (!running_) return;
  // Needs at least one byte, which ReceiveLoop ensures by skipping results of 0 or less.
  if (data[0] == kCallVideoType) {
    assembler_.AddFragment(from, data + 1, length - 1);
    return;
  }
  if (!handler_) return;
  bool fromServer;
  {
    std::lock_guard<std::mutex> guard(rendezvousLock_);
    // Until a server address has been noted, every datagram counts as a peer's.
    fromServer = !rendezvousSource_.IsEmpty() && from == rendezvousSource_;
  }
  handler_->OnPacket(fromServer ? MessageChannel::RendezvousDatagram : MessageChannel::PeerDatagram, from, data,
                     length);
}

void UDPNetManager::ReceiveLoop() {
  std::vector<std::uint8_t> buffer(kMaxDatagram);
  SOCKET s;
  {
    std::lock_guard<std::mutex> guard(sendLock_);
    // One copy serves the whole loop, since Stop closes the socket only after joining this thread.
    s = socket_;
  }
  while (running_) {
    // Wait for a datagram with a bound, so that Stop is seen at once and
    // the socket is closed only after this thread has left it.
    fd_set readable;
    // select overwrites the set, so it is built anew on each turn.
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval wait{0, kReceivePollMicroseconds};
    int ready = ::select(0, &readable, nullptr, nullptr, &wait);
    if (ready <= 0) {
      // A timeout has already waited 50 ms, but an error returns at once and would spin without
      // this pause.
      if (ready < 0) ::Sleep(kIdleReceiveSleepMs);
      continue;
    }
    sockaddr_in source{};
    int sourceLength = sizeof(source);
    int got = ::recvfrom(s, reinterpret_cast<char*>(buffer.data()), kMaxDatagram, 0,
                         reinterpret_cast<sockaddr*>(&source), &sourceLength);
    // Errors do not end the loop: on Windows, recvfrom may report that an earlier send found no
    // listener at its target.
    if (got <= 0) {
      // An empty datagram, a receive error, or one longer than 512 bytes.
      ::Sleep(kIdleReceiveSleepMs);
      continue;
    }
    HandleDatagram(source, buffer.data(), got);
  }
}

void UDPNetManager::SendQueueLoop() {
  RunFragmentQueue(
      splitter_, running_,
      [this](const QueuedFragment& fragment) {
        // The result is ignored: a fragment that fails to go out is not sent again from here.
        SendTyped(fragment.peer, kCallVideoType, fragment.bytes.data(), static_cast<int>(fragment.bytes.size()));
      },
      [](std::uint32_t ms) { ::Sleep(ms); });
}

}  // namespace orvo::net
