// The interfaces between the call managers, their media and the windows.
//
//   CallBackAudio            the voice path hands each encoded audio packet
//                            to its call manager, which sends it
//   CallBackVideo            the same for the video capture's packets
//   CallBackCall             a video-call manager tells its window what
//                            happened (request, answers, disconnection)
//   CallBackAudioChat        the same for a voice call
//   IncomingCallHandler,     the incoming-call windows ask the main window
//   IncomingAudioCallHandler to end the call
//
// The managers call the window interfaces on the receive, watchdog and UI
// threads, so their implementations only post window messages.
#ifndef ORVO_MEDIA_CALLBACKS_H
#define ORVO_MEDIA_CALLBACKS_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "PeerRecord.h"

#include <afx.h>

#include <cstdint>

namespace orvo::media {

using net::PeerRecord;

class CallBackAudio {
 public:
  virtual ~CallBackAudio() = default;
  virtual void SendAudioPacket(const std::uint8_t* data, int length) = 0;
};

class CallBackVideo {
 public:
  virtual ~CallBackVideo() = default;
  virtual void SendVideoPacket(const std::uint8_t* data, int length) = 0;
};

class CallBackCall {
 public:
  virtual ~CallBackCall() = default;
  virtual void OnCallRequest(const PeerRecord& caller, const CString& greeting) = 0;
  virtual void OnCallAccepted() = 0;
  virtual void OnCallDenied() = 0;
  virtual void OnCallBusy() = 0;
  virtual void OnCallDisconnected() = 0;
};

class CallBackAudioChat {
 public:
  virtual ~CallBackAudioChat() = default;
  virtual void OnChatRequest(const PeerRecord& caller, const CString& requestText) = 0;
  virtual void OnChatAccepted() = 0;
  virtual void OnChatDenied() = 0;
  virtual void OnChatBusy() = 0;
  virtual void OnChatDisconnected() = 0;
};

class IncomingCallHandler {
 public:
  virtual ~IncomingCallHandler() = default;
  virtual void EndIncomingCall() = 0;
  virtual void IncomingCallIdle() = 0;
};

class IncomingAudioCallHandler {
 public:
  virtual ~IncomingAudioCallHandler() = default;
  virtual void EndIncomingAudioCall() = 0;
  virtual void IncomingAudioCallIdle() = 0;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLBACKS_H
