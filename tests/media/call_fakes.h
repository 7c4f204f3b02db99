// Stand-ins for what a call manager talks to: a sender that records each
// message instead of sending it, a window that records its events, a voice
// path that records what was done to it (or fails to open), and a clock the
// test moves.
#ifndef ORVO_TESTS_MEDIA_CALL_FAKES_H
#define ORVO_TESTS_MEDIA_CALL_FAKES_H

#include "CallBacks.h"
#include "CallMedia.h"
#include "MediaMessages.h"
#include "P2PSender.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvo::media::test {

struct SentMessage {
  std::string to;  // "ip:port"
  int type;
  std::string body;
  bool large;
};

class RecordingSender : public net::P2PSender {
 public:
  bool SendRaw(const net::PeerRecord&, const std::uint8_t*, int) override { return ok; }
  bool SendString(const net::PeerRecord& peer, std::uint8_t type, const CString& text) override {
    return SendCStr(peer, type, text);
  }
  bool SendCStr(const net::PeerRecord& peer, std::uint8_t type, const char* text) override {
    return Record(peer, type, std::string(text), false);
  }
  bool SendTyped(const net::PeerRecord& peer, std::uint8_t type, const std::uint8_t* data, int length) override {
    return Record(peer, type, std::string(reinterpret_cast<const char*>(data), length), false);
  }
  bool SendData(const net::PeerRecord& peer, std::uint8_t type, const std::uint8_t* data, int length) override {
    return Record(peer, type, std::string(reinterpret_cast<const char*>(data), length), true);
  }
  std::vector<SentMessage> Take() {
    std::lock_guard<std::mutex> hold(lock);
    auto out = std::move(sent);
    sent.clear();
    return out;
  }
  std::atomic<bool> ok{true};

 private:
  bool Record(const net::PeerRecord& peer, std::uint8_t type, std::string body, bool large) {
    std::lock_guard<std::mutex> hold(lock);
    sent.push_back({std::string(peer.address) + ":" + std::to_string(peer.port), type, std::move(body), large});
    return ok.load();
  }
  std::mutex lock;  // guards sent
  std::vector<SentMessage> sent;
};

// Events of both window interfaces as words: "request:<peer>:<text>",
// "accepted", "denied", "busy", "disconnected".
class RecordingWindow : public CallBackCall, public CallBackAudioChat {
 public:
  void OnCallRequest(const PeerRecord& caller, const CString& greeting) override { Request(caller, greeting); }
  void OnCallAccepted() override { Add("accepted"); }
  void OnCallDenied() override { Add("denied"); }
  void OnCallBusy() override { Add("busy"); }
  void OnCallDisconnected() override { Add("disconnected"); }
  void OnChatRequest(const PeerRecord& caller, const CString& text) override { Request(caller, text); }
  void OnChatAccepted() override { Add("accepted"); }
  void OnChatDenied() override { Add("denied"); }
  void OnChatBusy() override { Add("busy"); }
  void OnChatDisconnected() override { Add("disconnected"); }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> hold(lock);
    auto out = std::move(events);
    events.clear();
    return out;
  }

 private:
  void Request(const PeerRecord& caller, const CString& text) {
    Add("request:" + std::string(caller.address) + ":" + std::to_string(caller.port) + ":" + std::string(text));
  }
  void Add(std::string event) {
    std::lock_guard<std::mutex> hold(lock);
    events.push_back(std::move(event));
  }
  std::mutex lock;  // guards events
  std::vector<std::string> events;
};

// What was done to the voice path, as words; plays keep their length. The
// windows it was given are kept apart.
class RecordingAudioPath : public CallAudioPath {
 public:
  void SetSink(CallBackAudio* s) override { sink = s; }
  void SetWindow(WindowHandle window) override {
    std::lock_guard<std::mutex> hold(lock);
    windows.push_back(window);
  }
  void Open() override { Add("open"); }
  void Close() override { Add("close"); }
  void StartPlayback() override { Add("play"); }
  void StopPlayback() override { Add("stop-play"); }
  void StartCapture() override { Add("capture"); }
  void StopCapture() override { Add("stop-capture"); }
  void PlayPacket(const std::uint8_t*, int length) override { Add("packet:" + std::to_string(length)); }
  void SetCaptureSource(std::shared_ptr<PcmSource>) override {}
  void SetPlaybackObserver(std::shared_ptr<PlaybackObserver>) override {}
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> hold(lock);
    auto out = std::move(actions);
    actions.clear();
    return out;
  }
  std::vector<WindowHandle> Windows() {
    std::lock_guard<std::mutex> hold(lock);
    return windows;
  }
  CallBackAudio* sink = nullptr;

 private:
  void Add(std::string action) {
    std::lock_guard<std::mutex> hold(lock);
    actions.push_back(std::move(action));
  }
  std::mutex lock;  // guards actions and windows
  std::vector<std::string> actions;
  std::vector<WindowHandle> windows;
};

// A voice path whose sound card cannot be opened: it says so as the
// program's does, through the media's messages.
class FailingAudioPath : public RecordingAudioPath {
 public:
  void Open() override {
    RecordingAudioPath::Open();
    ShowMediaError("DirectSound Create() Failed.", "ERROR");
  }
};

inline net::PeerRecord Peer(const char* address, int port, const char* name = "") {
  net::PeerRecord peer;
  peer.address = address;
  peer.userName = name;
  peer.port = port;
  return peer;
}

}  // namespace orvo::media::test

#endif  // ORVO_TESTS_MEDIA_CALL_FAKES_H
