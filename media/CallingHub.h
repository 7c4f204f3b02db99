// A hub with its calls: the communicator of net/ and, one level above it,
// the two call managers wired to its dispatcher, transport and peers and
// attached to it, so that they hear of the peers the service announces and
// end when the hub stops. The calls end (video, then voice) and detach
// before anything they send through or are dispatched from goes.
#ifndef ORVO_MEDIA_CALLINGHUB_H
#define ORVO_MEDIA_CALLINGHUB_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "Communicator.h"
#include "HubCalls.h"

namespace orvo::media {

class CallingHub : public net::Communicator {
 public:
  CallingHub() : calls_(Dispatcher(), Transport(), Peers(), Attachments()) {}

  HubCalls& Calls() { return calls_; }
  AudioChatManager& VoiceCalls() { return calls_.Voice(); }
  RichCallManager& VideoCalls() { return calls_.Video(); }

 private:
  HubCalls calls_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLINGHUB_H
