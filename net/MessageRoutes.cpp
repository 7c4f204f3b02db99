/*
 * Holds the table that ties each dispatched message type to its permitted source, its body kind
 * and a handler name for traces. A type number is first looked up to get its row, and the row's
 * source is then compared with the channel the message came through. The table is constant, so
 * lookups from several threads need no lock.
 */
#include "MessageRoutes.h"

namespace orvo::net {

// Server messages come from the service; hellos, calls, file transfer and
// media from peers; 130 only as a whole message rebuilt from fragments.
const MessageRoute kMessageRoutes[] = {
    {kConnectPeerType, MessageSource::Service, BodyKind::Text, "processS2CConnectPeer"},
    {kGetPageType, MessageSource::Service, BodyKind::Text, "processS2CGetPage"},
    {kSessionInitType, MessageSource::Service, BodyKind::Text, "processS2CP2PSessionInit"},
    {kSendFilesType, MessageSource::Service, BodyKind::Text, "processS2CSendFiles"},
    {kHelloType, MessageSource::Peer, BodyKind::Text, "processP2PHello"},
    {kHelloReplyType, MessageSource::Peer, BodyKind::Text, "processP2PHelloReply"},
    {kSessionHelloType, MessageSource::Peer, BodyKind::Text, "processP2PSessionHello"},
    {kHP2PRequestType, MessageSource::Service, BodyKind::Text, "processS2CHP2PRequest"},
    {kHP2PResultType, MessageSource::Service, BodyKind::Text, "processS2CHP2PResult"},
    {kHP2PPeerType, MessageSource::Service, BodyKind::Text, "processS2CHP2PPeer"},
    {kChatRequestType, MessageSource::Peer, BodyKind::Text, "AudioChatManager::OnChatRequest"},
    {kChatAnswerType, MessageSource::Peer, BodyKind::Text, "AudioChatManager::OnChatAnswer"},
    {kChatHangUpType, MessageSource::Peer, BodyKind::Text, "AudioChatManager::OnHangUp"},
    {kCallRequestType, MessageSource::Peer, BodyKind::Text, "CallManager::OnCallRequest"},
    {kCallAnswerType, MessageSource::Peer, BodyKind::Text, "CallManager::OnCallAnswer"},
    {kCallHangUpType, MessageSource::Peer, BodyKind::Text, "CallManager::OnHangUp"},
    {kFileRequestType, MessageSource::Peer, BodyKind::Text, "processP2PFileReq"},
    {kFilePacketType, MessageSource::Peer, BodyKind::Bytes, "processP2PFile"},
    {kFileFeedbackType, MessageSource::Peer, BodyKind::Bytes, "processP2PFileFeedBack"},
    {kFolderLoginType, MessageSource::Peer, BodyKind::Text, "processP2PFolderLogin"},
    {kFolderLoginReplyType, MessageSource::Peer, BodyKind::Text, "processP2PFolderLoginReply"},
    {kCallAudioType, MessageSource::Peer, BodyKind::Bytes, "CallManager::OnAudioPacket"},
    {kCallVideoType, MessageSource::Assembler, BodyKind::Bytes, "RichCallManager::OnVideoPacket"},
    {kChatAudioType, MessageSource::Peer, BodyKind::Bytes, "AudioChatManager::OnAudioPacket"},
};
// The header declares the table without a size, so other source files can't apply sizeof to it and
// need this count. It follows the rows by itself when one is added.
const int kMessageRouteCount = static_cast<int>(sizeof(kMessageRoutes) / sizeof(kMessageRoutes[0]));

// Rows are matched by their type field, not by position, since the numbers have gaps: 50 finds the
// hello row, while 5 or the probe's 0 gives null. The pointer leads into the static table, so
// callers may keep it and must not free it.
const MessageRoute* FindMessageRoute(std::uint8_t type) {
  for (const MessageRoute& route : kMessageRoutes)
    if (route.type == type) return &route;
  return nullptr;
}

// Type 61 is accepted from the push channel or the rendezvous server but refused as a peer
// datagram. Type 130 is refused even from a peer, because only the assembler may deliver it.
bool ChannelAllowed(const MessageRoute& route, MessageChannel channel) {
  switch (route.source) {
    case MessageSource::Service:
      return channel == MessageChannel::Push || channel == MessageChannel::RendezvousDatagram;
    case MessageSource::Peer: return channel == MessageChannel::PeerDatagram;
    case MessageSource::Assembler: return channel == MessageChannel::Assembler;
  }
  // Reached only when source holds a value outside the enum; such a route is refused on every
  // channel.
  return false;
}

const char* ChannelName(MessageChannel channel) {
  switch (channel) {
    case MessageChannel::Push: return "push channel";
    case MessageChannel::RendezvousDatagram: return "rendezvous server";
    case MessageChannel::PeerDatagram: return "peer";
    case MessageChannel::Assembler: return "fragment assembler";
  }
  return "?";
}

}  // namespace orvo::net
