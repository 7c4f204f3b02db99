// The hub's one UDP endpoint: a socket for every peer datagram and the
// rendezvous server, a receive thread that hands datagrams to the hub and a
// send-queue thread that paces the fragments of large messages.
//
// Stop wakes and joins both threads and closes the socket, whatever the run
// flag says; the destructor does the same, so no thread outlives the
// transport.
#ifndef ORVO_NET_UDPNETMANAGER_H
#define ORVO_NET_UDPNETMANAGER_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "FragmentQueueLoop.h"
#include "P2PSender.h"
#include "PacketAssembler.h"
#include "PacketHandler.h"
#include "PacketSplitter.h"
#include "PeerRecord.h"

#include <afx.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace orvo::net {

// Largest datagram the system sends or accepts.
constexpr int kMaxDatagram = 512;
constexpr DWORD kIdleReceiveSleepMs = 10;

// Winsock 1.1 for the rendezvous helpers, released when it goes out of scope.
class WinsockStartup {
 public:
  WinsockStartup();
  ~WinsockStartup();
  WinsockStartup(const WinsockStartup&) = delete;
  WinsockStartup& operator=(const WinsockStartup&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};

// Every IPv4 address of this host, each followed by "|"; empty on failure.
CString GetLocalIp();

// The first IPv4 address of a host name and port (getaddrinfo: as long as
// the resolver takes); false when it does not resolve.
bool ResolveServerAddress(const CString& host, std::int32_t port, sockaddr_in& out);

// What an answer to the rendezvous server needs from the resolver: the
// server's address and this host's addresses, both looked up by name.
struct RendezvousLookup {
  std::optional<sockaddr_in> server;  // none: the name did not resolve
  CString localAddresses;             // as GetLocalIp gives them
};
RendezvousLookup LookUpRendezvous(const CString& host, std::int32_t port);

class UDPNetManager : public P2PSender, public CallBackAssembler {
 public:
  explicit UDPNetManager(PacketHandler* handler = nullptr);
  ~UDPNetManager() override;
  UDPNetManager(const UDPNetManager&) = delete;
  UDPNetManager& operator=(const UDPNetManager&) = delete;

  // Opens the socket on a port the system chooses and starts both threads.
  // False when the socket cannot be made or bound (nothing then runs).
  bool Open();
  // Wakes and joins the threads and closes the socket.
  void Stop();
  bool IsOpen() const;
  // The local port the socket is bound to (0 when closed).
  int LocalPort() const;

  void SetRendezvousHost(const CString& host);
  void SetRendezvousPort(std::int32_t port);
  void RendezvousEndpoint(CString& host, std::int32_t& port) const;
  // One datagram of text to the rendezvous server (its name resolved first).
  bool Send2STUNServer(const CString& text);
  // The same to the server's address looked up already: waits on nothing.
  bool SendToServerAt(const sockaddr_in& server, const CString& text);

  bool SendRaw(const PeerRecord& peer, const std::uint8_t* data, int length) override;
  bool SendString(const PeerRecord& peer, std::uint8_t type, const CString& text) override;
  bool SendCStr(const PeerRecord& peer, std::uint8_t type, const char* text) override;
  bool SendTyped(const PeerRecord& peer, std::uint8_t type, const std::uint8_t* data, int length) override;
  bool SendData(const PeerRecord& peer, std::uint8_t type, const std::uint8_t* data, int length) override;

  void OnAssembled(const CString& from, std::uint8_t type, const std::uint8_t* data, int length) override;

  // Test and diagnostics hooks.
  std::size_t QueuedFragments() const { return splitter_.QueuedCount(); }

 private:
  void ReceiveLoop();
  void SendQueueLoop();
  void HandleDatagram(const sockaddr_in& source, const std::uint8_t* data, int length);
  bool ResolveRendezvous(sockaddr_in& out);

  std::atomic<bool> running_{false};
  mutable std::mutex sendLock_;  // guards socket_ (every sendto, the close) and wsaStarted_
  SOCKET socket_ = INVALID_SOCKET;
  bool wsaStarted_ = false;
  mutable std::mutex rendezvousLock_;  // guards the rendezvous fields below
  CString rendezvousHost_;
  std::int32_t rendezvousPort_ = 4445;
  CString rendezvousSource_;  // "ip:port" of the resolved server, for datagrams from it
  std::thread receiveThread_;
  PacketHandler* handler_;
  PacketAssembler assembler_;
  PacketSplitter splitter_;
  std::thread sendQueueThread_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_UDPNETMANAGER_H
