// A video call between two hubs on loopback under Wine: the caller asks
// with message 80, the callee accepts, both start video and audio; the
// caller's test pattern travels as type-130 fragments, is rebuilt and
// decoded by the callee's player in order, and GSM audio (129) goes
// alongside. The callee's player window is captured as call.png.
#include "CallingHub.h"  // first: Winsock 2 before <windows.h>

#include "AudioPacket.h"
#include "GsmCodec.h"
#include "TestPattern.h"
#include "VideoCallMedia.h"
#include "call_fakes.h"
#include "video_stream_helpers.h"

#include "png_file.h"
#include "screen_capture.h"

#include "message_pump.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace orvo::media {
namespace {

using orvo::test::PumpMessagesUntil;

// Appends what the window has recorded since the last call to `seen`, then searches the whole
// list. Entries are kept, so an event that arrived while the test waited for another is still
// found later; equally, an old event matches again on every later call.
bool Has(std::vector<std::string>& seen, test::RecordingWindow& window, const std::string& prefix) {
  for (auto& e : window.Take()) seen.push_back(e);
  for (const auto& e : seen)
    if (e.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

// The popup has no border or caption, so its client area is the full 320 x 240, the size of the
// caller's pictures. Registering the class a second time fails without harm, since the existing
// class still serves. The caller must destroy the window.
HWND MakeHost() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "OrvoCallHost";
  RegisterClassA(&wc);
  return CreateWindowExA(0, wc.lpszClassName, "call", WS_POPUP | WS_VISIBLE, 400, 40, 320, 240, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

// One end of the call. The destructor body stops the hub before any member goes, so the hub is
// stopped before `window`, its event sink, is destroyed; `audio` and `video` are borrowed from the
// hub and must not be deleted.
struct Side {
  Side() {
    EXPECT_TRUE(hub.OpenPeerTransport());
    record.address = "127.0.0.1";
    // Read after the transport is opened, because this is the port the other side will be given.
    record.port = hub.Transport().LocalPort();
    hub.VideoCalls().SetEventSink(&window);
    auto path = std::make_unique<test::RecordingAudioPath>();
    audio = path.get();
    hub.VideoCalls().SetAudioPath(std::move(path));
    hub.VideoCalls().Session().SetRingSoundFactory(nullptr);
    // Null when the hub's video is of another type, which the test checks before using it.
    video = dynamic_cast<VideoCallMedia*>(hub.VideoCalls().Video());
  }
  ~Side() { hub.Stop(); }
  CallingHub hub;
  net::PeerRecord record;
  test::RecordingWindow window;
  test::RecordingAudioPath* audio = nullptr;
  VideoCallMedia* video = nullptr;
  std::vector<std::string> events;
};

TEST(VideoCall, TwoHubsOnLoopbackSeeTheCallersFramesInOrderWithAudio) {
  Side caller, callee;
  ASSERT_NE(caller.video, nullptr) << "the hub's video-call manager has the program's video";
  ASSERT_NE(callee.video, nullptr);
  ASSERT_GT(caller.record.port, 0);
  caller.hub.Peers().SetCurrentPeer(callee.record);
  callee.hub.Calls().NoteAnnouncedPeer(caller.record.address, caller.record.port);
  caller.hub.VideoCalls().SetBandwidth(20);
  caller.video->SetFrameSource(std::make_shared<TestPatternSource>(320, 240, 30.0f));

  std::mutex framesLock;  // guards counters, widths
  std::vector<int> counters, widths;
  callee.video->SetRemoteFrameObserver([&](const VideoPacketHeader&, const std::uint8_t* picture, int w, int h) {
    std::uint16_t n = 0;
    // Rows are three bytes per pixel, so a 320-wide picture has a stride of 960.
    const bool ok = ReadTestPatternCounter(picture, w, h, w * 3, n);
    std::lock_guard<std::mutex> hold(framesLock);
    // An unreadable picture is stored as -1, which no 16-bit counter can equal, and is reported by
    // the checks at the end.
    counters.push_back(ok ? n : -1);
    widths.push_back(w);
  });
  HWND host = MakeHost();
  callee.hub.VideoCalls().SetRemoteVideoWindow(host);

  ASSERT_TRUE(caller.hub.Calls().RequestVideoCall("Hi"));
  const std::string request = "request:127.0.0.1:" + std::to_string(caller.record.port) + ":Hi";
  ASSERT_TRUE(PumpMessagesUntil([&] { return Has(callee.events, callee.window, request); }, 10000));
  EXPECT_EQ(callee.hub.VideoCalls().Bandwidth(), 20) << "bw:20 from the request";
  callee.hub.VideoCalls().AcceptCall(caller.record);
  ASSERT_TRUE(callee.hub.VideoCalls().InCall());
  ASSERT_TRUE(callee.hub.VideoCalls().StartVideo(0));
  callee.hub.VideoCalls().SetRemoteVideoWindow(host);
  ASSERT_TRUE(callee.hub.VideoCalls().StartAudio());
  ASSERT_TRUE(PumpMessagesUntil([&] { return Has(caller.events, caller.window, "accepted"); }, 10000));
  ASSERT_TRUE(caller.hub.VideoCalls().StartVideo(0));
  ASSERT_TRUE(caller.hub.VideoCalls().StartAudio());

  // Voice alongside: what the caller's sound device would hand over.
  GsmCodec gsm;
  std::vector<std::uint8_t> pcm(1280);
  // Fills 640 samples of 16 bits, low byte first: sample 1 is 8000 * sin(0.3) = 2364 = 0x093C,
  // stored as 3C 09.
  for (std::size_t i = 0; i < pcm.size() / 2; ++i) {
    const auto s = static_cast<std::int16_t>(8000 * std::sin(i * 0.3));
    pcm[2 * i] = static_cast<std::uint8_t>(s & 0xFF);
    pcm[2 * i + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
  }
  std::uint8_t audioPacket[kCaptureBlockPacketBytes];
  const int audioBytes = GsmEncodePacket(gsm, pcm.data(), pcm.size(), audioPacket, sizeof audioPacket);
  ASSERT_EQ(audioBytes, 134);
  int audioSent = 0;
  auto frames = [&] {
    std::lock_guard<std::mutex> hold(framesLock);
    return counters.size();
  };
  ASSERT_TRUE(PumpMessagesUntil(
      [&] {
        // Each poll of the condition sends one packet, up to 20. If 20 frames arrive sooner, fewer
        // packets go out, so the final audio check asks for just one.
        if (audioSent < 20) caller.hub.VideoCalls().SendAudioPacket(audioPacket, audioBytes), ++audioSent;
        return frames() >= 20;
      },
      30000))
      << "frames decoded: " << frames();

  // A picture of the peer's video for the record, once the screen shows a
  // frame (or as it is, should it never).
  RECT r;
  if (GetWindowRect(callee.video->RemotePlayer().PictureWindow(), &r)) {
    orvo::test::Image shot;
    // The result is ignored: on a timeout the last capture is still written.
    PumpMessagesUntil(
        [&] {
          shot = orvo::test::CaptureScreen(r);
          std::uint16_t counter = 0;
          return test::ScreenCounter(shot, counter);
        },
        5000);
    orvo::test::WritePng("call.png", shot);
  }

  caller.hub.VideoCalls().HangUp();
  EXPECT_TRUE(caller.hub.VideoCalls().StopVideo());
  caller.hub.VideoCalls().StopAudio();
  ASSERT_TRUE(PumpMessagesUntil([&] { return Has(callee.events, callee.window, "disconnected"); }, 10000));
  EXPECT_TRUE(callee.hub.VideoCalls().StopVideo());
  callee.hub.VideoCalls().StopAudio();
  // Destroyed only after the callee's video is stopped, as its player was given this window.
  DestroyWindow(host);

  std::lock_guard<std::mutex> hold(framesLock);
  // Starting at -1 lets counter 0 pass. Gaps are allowed but repeats are not: 3, 5, 6 passes, 3, 3
  // fails.
  int last = -1;
  for (std::size_t i = 0; i < counters.size(); ++i) {
    ASSERT_GE(counters[i], 0) << "frame " << i << " has no readable counter";
    EXPECT_GT(counters[i], last) << "frame " << i << " out of order";
    last = counters[i];
    EXPECT_EQ(widths[i], 320);
  }
  int played = 0;
  for (const auto& action : callee.audio->Take()) played += action == "packet:134" ? 1 : 0;
  EXPECT_GE(played, 1) << "the caller's audio reached the callee during the call";
}

}  // namespace
}  // namespace orvo::media
