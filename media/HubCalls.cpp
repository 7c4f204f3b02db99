/*
 * Routes call messages from the dispatcher to the voice or the video manager and decides which
 * addresses may ring. A datagram's handler first builds the sender's record from its source
 * address, then passes it on with the text or bytes. The hub reports announced peers into a locked
 * set, which both managers consult through the caller check they are given. Construction ends with
 * attaching to the hub, and destruction begins with detaching from it.
 */
#include "HubCalls.h"

#ifdef _WIN32
#include "VideoCallMedia.h"
#endif

namespace orvo::media {

namespace {
// These two lists must name the same types as the registrations in the constructor. The destructor
// empties only the slots listed here, and a slot left out would keep a handler whose object has
// gone.
constexpr std::uint8_t kCallTextTypes[] = {kChatRequestType, kChatAnswerType, kChatHangUpType,
                                           kCallRequestType, kCallAnswerType, kCallHangUpType};
constexpr std::uint8_t kCallByteTypes[] = {kCallAudioType, kCallVideoType, kChatAudioType};
}  // namespace

HubCalls::HubCalls(net::MessageDispatcher& dispatcher, net::P2PSender& sender, net::PeerDirectory& peers,
                   net::HubAttachPoint& hub)
    : dispatcher_(dispatcher), peers_(peers), hub_(hub) {
  // Both managers share this check. It reads announced_ and its lock, which are declared before
  // the managers and are therefore destroyed after them.
  auto check = [this](const CString& from) { return WasAnnounced(from); };
  voice_.SetSender(&sender);
  voice_.SetCallerCheck(check);
  video_.SetSender(&sender);
  video_.SetCallerCheck(check);
#ifdef _WIN32
  video_.SetVideoMedia(MakeProgramVideoMedia());
#endif

  using Text = net::MessageDispatcher::TextHandler;
  using Bytes = net::MessageDispatcher::ByteHandler;
  dispatcher_.SetTextHandler(kChatRequestType, Text([this](const CString& from, const CString& text) {
                               voice_.OnChatRequest(SenderRecord(from), text);
                             }));
  dispatcher_.SetTextHandler(kChatAnswerType, Text([this](const CString& from, const CString& text) {
                               voice_.OnChatAnswer(SenderRecord(from), text);
                             }));
  dispatcher_.SetTextHandler(kChatHangUpType, Text([this](const CString& from, const CString& text) {
                               voice_.OnHangUp(SenderRecord(from), text);
                             }));
  dispatcher_.SetTextHandler(kCallRequestType, Text([this](const CString& from, const CString& text) {
                               video_.OnCallRequest(SenderRecord(from), text);
                             }));
  dispatcher_.SetTextHandler(kCallAnswerType, Text([this](const CString& from, const CString& text) {
                               video_.OnCallAnswer(SenderRecord(from), text);
                             }));
  dispatcher_.SetTextHandler(kCallHangUpType, Text([this](const CString& from, const CString& text) {
                               video_.OnHangUp(SenderRecord(from), text);
                             }));
  dispatcher_.SetByteHandler(kChatAudioType, Bytes([this](const CString& from, const std::uint8_t* data, int length) {
                               voice_.OnAudioPacket(SenderRecord(from), data, length);
                             }));
  dispatcher_.SetByteHandler(kCallAudioType, Bytes([this](const CString& from, const std::uint8_t* data, int length) {
                               video_.OnAudioPacket(SenderRecord(from), data, length);
                             }));
  dispatcher_.SetByteHandler(kCallVideoType, Bytes([this](const CString& from, const std::uint8_t* data, int length) {
                               video_.OnVideoPacket(SenderRecord(from), data, length);
                             }));
  // Attached last, because the hub may report an announcement or a stop from here on, and the
  // managers and slots must be ready by then.
  hub_.Attach(this);
}

HubCalls::~HubCalls() {
  // The hub and the handlers hold a plain pointer to this object, so both links are cut before any
  // member goes. The managers stop after that, when no dispatched message can reach them any more.
  hub_.Attach(nullptr);
  for (std::uint8_t type : kCallTextTypes) dispatcher_.SetTextHandler(type, {});
  for (std::uint8_t type : kCallByteTypes) dispatcher_.SetByteHandler(type, {});
  Stop();
}

// The record of the peer's name when the hub knows it, but always the
// datagram's own source: that is where the peer is reachable through its
// address translator, and what the managers check.
net::PeerRecord HubCalls::SenderRecord(const CString& from) const {
  net::PeerRecord source = net::PeerFromAddressText(from);
  if (auto known = peers_.FindPeerByAddress(from)) {
    source.userName = known->userName;
  }
  return source;
}

void HubCalls::NoteAnnouncedPeer(const CString& address, int port) {
  std::lock_guard<std::mutex> hold(announcedLock_);
  // The key is text, and WasAnnounced looks up the dispatcher's address text unchanged, so both
  // must be spelled alike, port included: a peer announced with port 5000 is not recognised when
  // it sends from 5001. A repeated announcement changes nothing, since the set holds it once.
  announced_.insert(std::string(net::FormatPeerAddress(address, port)));
}

bool HubCalls::WasAnnounced(const CString& from) const {
  std::lock_guard<std::mutex> hold(announcedLock_);
  return announced_.count(std::string(from)) != 0;
}

// Reached from HubStopping and again from the destructor, so each step must bear being run twice.
void HubCalls::Stop() {
  video_.Shutdown();
  video_.StopVideo();
  voice_.Shutdown();
  // Taken only once the managers have shut down: their caller check locks this same mutex, which
  // is not recursive.
  std::lock_guard<std::mutex> hold(announcedLock_);
  announced_.clear();
}

}  // namespace orvo::media
