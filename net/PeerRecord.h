// One peer: its IPv4 address text, its account name and its UDP port. The
// value of the hub's peer maps and the target of every send.
#ifndef ORVO_NET_PEERRECORD_H
#define ORVO_NET_PEERRECORD_H

#include <afx.h>

#include <cstdint>

namespace orvo::net {

struct PeerRecord {
  CString address;   // dotted IPv4 text
  CString userName;  // empty while only the address is known
  std::int32_t port = 0;
};

// "%s:%d": the peer address text, key of the address map and the source
// address of a datagram.
CString FormatPeerAddress(const char* address, int port);

// Splits "a.b.c.d:port" at the first colon; the port is read as a decimal
// number (0 when absent or not a number).
PeerRecord PeerFromAddressText(const CString& text);

}  // namespace orvo::net

#endif  // ORVO_NET_PEERRECORD_H
