#include "MessageRoutes.h"

namespace orvo::net {

// Server messages come from the service; hellos, calls, file transfer and
// media from peers; 130 only as a whole message rebuilt from fragments.
const MessageRoute kMessageRoutes[] = {
    {1, MessageSource::Service, BodyKind::Text, "processS2CConnectPeer"},
    {2, MessageSource::Service, BodyKind::Text, "processS2CGetPage"},
    {3, MessageSource::Service, BodyKind::Text, "processS2CP2PSessionInit"},
    {4, MessageSource::Service, BodyKind::Text, "processS2CSendFiles"},
    {50, MessageSource::Peer, BodyKind::Text, "processP2PHello"},
    {51, MessageSource::Peer, BodyKind::Text, "processP2PHelloReply"},
    {52, MessageSource::Peer, BodyKind::Text, "processP2PSessionHello"},
    {61, MessageSource::Service, BodyKind::Text, "processS2CHP2PRequest"},
    {63, MessageSource::Service, BodyKind::Text, "processS2CHP2PResult"},
    {64, MessageSource::Service, BodyKind::Text, "processS2CHP2PPeer"},
    {70, MessageSource::Peer, BodyKind::Text, "AudioChatManager::OnChatRequest"},
    {71, MessageSource::Peer, BodyKind::Text, "AudioChatManager::OnChatAnswer"},
    {72, MessageSource::Peer, BodyKind::Text, "AudioChatManager::OnHangUp"},
    {80, MessageSource::Peer, BodyKind::Text, "CallManager::OnCallRequest"},
    {81, MessageSource::Peer, BodyKind::Text, "CallManager::OnCallAnswer"},
    {82, MessageSource::Peer, BodyKind::Text, "CallManager::OnHangUp"},
    {101, MessageSource::Peer, BodyKind::Text, "processP2PFileReq"},
    {102, MessageSource::Peer, BodyKind::Bytes, "processP2PFile"},
    {103, MessageSource::Peer, BodyKind::Bytes, "processP2PFileFeedBack"},
    {104, MessageSource::Peer, BodyKind::Text, "processP2PFolderLogin"},
    {105, MessageSource::Peer, BodyKind::Text, "processP2PFolderLoginReply"},
    {129, MessageSource::Peer, BodyKind::Bytes, "CallManager::OnAudioPacket"},
    {130, MessageSource::Assembler, BodyKind::Bytes, "RichCallManager::OnVideoPacket"},
    {206, MessageSource::Peer, BodyKind::Bytes, "AudioChatManager::OnAudioPacket"},
};
const int kMessageRouteCount = static_cast<int>(sizeof(kMessageRoutes) / sizeof(kMessageRoutes[0]));

const MessageRoute* FindMessageRoute(std::uint8_t type) {
  for (const MessageRoute& route : kMessageRoutes)
    if (route.type == type) return &route;
  return nullptr;
}

bool ChannelAllowed(const MessageRoute& route, MessageChannel channel) {
  switch (route.source) {
    case MessageSource::Service:
      return channel == MessageChannel::Push || channel == MessageChannel::RendezvousDatagram;
    case MessageSource::Peer:
      return channel == MessageChannel::PeerDatagram;
    case MessageSource::Assembler:
      return channel == MessageChannel::Assembler;
  }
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
