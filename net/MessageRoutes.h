// The message types the hub knows: where each may come from and whether its
// body is text or bytes.
#ifndef ORVO_NET_MESSAGEROUTES_H
#define ORVO_NET_MESSAGEROUTES_H

#include <cstdint>

namespace orvo::net {

// Server messages that announce a peer ("address\r\nport").
constexpr std::uint8_t kHP2PRequestType = 61;
constexpr std::uint8_t kHP2PPeerType = 64;

// How a message reached the hub.
enum class MessageChannel {
  Push,                // a frame of the push channel
  RendezvousDatagram,  // a datagram from the rendezvous server's address and port
  PeerDatagram,        // any other datagram
  Assembler,           // a large message rebuilt from fragments
};

// Who may send a type.
enum class MessageSource {
  Service,    // the push channel, or the rendezvous server by datagram
  Peer,       // another user's program, by datagram
  Assembler,  // only the fragment assembler
};

enum class BodyKind { Text, Bytes };

struct MessageRoute {
  std::uint8_t type;
  MessageSource source;
  BodyKind body;
  const char* handler;  // name of the handler, for traces
};

// The routing table, in type order.
extern const MessageRoute kMessageRoutes[];
extern const int kMessageRouteCount;

// The row of a type, or null for a type the hub drops.
const MessageRoute* FindMessageRoute(std::uint8_t type);

// Whether a message of the route may arrive through the channel.
bool ChannelAllowed(const MessageRoute& route, MessageChannel channel);

const char* ChannelName(MessageChannel channel);

}  // namespace orvo::net

#endif  // ORVO_NET_MESSAGEROUTES_H
