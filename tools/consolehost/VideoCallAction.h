// The console host's video call: as caller it reaches a named peer through
// the rendezvous server (no login, like a hand-over window) and calls it,
// sending the test pattern, a raw video file or a media file (played through
// the capture engine's file graph) as its camera; as callee it
// answers every video call from an announced peer. Both sides send and
// receive audio as a call does, and record what their player decodes: one
// line per frame on the standard output and the frames as a raw bgr24 file
// (top row first, as FFmpeg reads it).
#ifndef ORVO_CONSOLEHOST_VIDEOCALLACTION_H
#define ORVO_CONSOLEHOST_VIDEOCALLACTION_H

#include "CallingHub.h"  // first: Winsock 2 before <windows.h>

#include "VideoCallOptions.h"
#include "VideoPacketHeader.h"

#include <afx.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

class VideoCallAction : public orvo::media::CallBackCall, public orvo::net::CallBackHP2P {
 public:
  explicit VideoCallAction(const VideoCallOptions& options) : options_(options) {}
  ~VideoCallAction() override;

  bool Calling() const { return !options_.callPeer.IsEmpty(); }
  bool Answering() const { return options_.answer; }
  // Hooks the action to a hub (before it starts).
  void Attach(orvo::media::CallingHub& hub);
  // Caller: the rendezvous, then the request.
  bool StartCall();
  // Runs on the host's thread between its waits; false when the caller is
  // done (the call ended or failed).
  bool Poll();
  // Ends a call that still runs and prints the summary.
  void Finish();

  // CallBackCall and CallBackHP2P: network threads; they only note events.
  void OnCallRequest(const orvo::net::PeerRecord& caller, const CString& greeting) override;
  void OnCallAccepted() override { accepted_ = true; }
  void OnCallDenied() override { refused_ = true; }
  void OnCallBusy() override {
    busy_ = true;
    refused_ = true;
  }
  void OnCallDisconnected() override { disconnected_ = true; }
  void OnHP2PSucceeded() override { rendezvousOk_ = true; }
  void OnHP2PFailed() override { rendezvousFailed_ = true; }

 private:
  void StartMedia();
  void StopMedia();
  void OnFrame(const orvo::media::VideoPacketHeader& header, const std::uint8_t* picture, int width, int height);

  VideoCallOptions options_;
  orvo::media::CallingHub* hub_ = nullptr;
  std::atomic<bool> rendezvousOk_{false}, rendezvousFailed_{false}, requested_{false};
  std::atomic<bool> accepted_{false}, refused_{false}, busy_{false}, disconnected_{false};
  std::mutex requestLock_;  // guards pendingCaller_ and ringing_
  orvo::net::PeerRecord pendingCaller_;
  bool ringing_ = false;
  bool mediaRunning_ = false;
  DWORD callStarted_ = 0;
  std::mutex framesLock_;  // guards the frame counts and recordFile_
  std::FILE* recordFile_ = nullptr;
  std::uint32_t framesReceived_ = 0;
  std::uint32_t framesOutOfOrder_ = 0;
  int lastCounter_ = -1;
  std::uint32_t sentAtStop_ = 0;
};

#endif  // ORVO_CONSOLEHOST_VIDEOCALLACTION_H
