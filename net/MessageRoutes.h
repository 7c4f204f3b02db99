// The message types the hub knows: where each may come from and whether its
// body is text or bytes.
#ifndef ORVO_NET_MESSAGEROUTES_H
#define ORVO_NET_MESSAGEROUTES_H

#include <cstdint>

namespace orvo::net {

// The message types: the one place their numbers are written. Each has a
// row of the routing table below (where it may come from, its body).
// Server messages (push channel, or the rendezvous server by datagram).
constexpr std::uint8_t kConnectPeerType = 1;
constexpr std::uint8_t kGetPageType = 2;  // a browser request relayed by the service
constexpr std::uint8_t kSessionInitType = 3;
constexpr std::uint8_t kSendFilesType = 4;     // files pushed to the incoming folder
constexpr std::uint8_t kHP2PRequestType = 61;  // announces a peer: "address\r\nport"
constexpr std::uint8_t kHP2PResultType = 63;
constexpr std::uint8_t kHP2PPeerType = 64;  // announces a peer: "address\r\nport"
// Peer messages (datagrams).
constexpr std::uint8_t kProbeType = 0;  // the hole-punch probe: sent, never dispatched
constexpr std::uint8_t kHelloType = 50;
constexpr std::uint8_t kHelloReplyType = 51;
constexpr std::uint8_t kSessionHelloType = 52;
constexpr std::uint8_t kChatRequestType = 70;  // voice calls
constexpr std::uint8_t kChatAnswerType = 71;
constexpr std::uint8_t kChatHangUpType = 72;
constexpr std::uint8_t kCallRequestType = 80;  // video calls
constexpr std::uint8_t kCallAnswerType = 81;
constexpr std::uint8_t kCallHangUpType = 82;
constexpr std::uint8_t kFileRequestType = 101;
constexpr std::uint8_t kFilePacketType = 102;
constexpr std::uint8_t kFileFeedbackType = 103;
constexpr std::uint8_t kFolderLoginType = 104;
constexpr std::uint8_t kFolderLoginReplyType = 105;
constexpr std::uint8_t kCallAudioType = 129;  // a video call's sound
constexpr std::uint8_t kCallVideoType = 130;  // sent in fragments, dispatched once rebuilt
constexpr std::uint8_t kChatAudioType = 206;  // a voice call's sound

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
