// The native build has no sound card: calls there carry their signalling
// and packets, and the voice path only passes on what it is fed.
#include "CallMedia.h"
#include "CallTimings.h"

#include <chrono>

namespace orvo::media {

namespace {

class SilentAudioPath : public CallAudioPath {
 public:
  void SetSink(CallBackAudio*) override {}
  void SetWindow(WindowHandle) override {}
  void Open() override {}
  void Close() override {}
  void StartPlayback() override {}
  void StopPlayback() override {}
  void StartCapture() override {}
  void StopCapture() override {}
  void PlayPacket(const std::uint8_t*, int) override {}
  void SetCaptureSource(std::shared_ptr<PcmSource>) override {}
  void SetPlaybackObserver(std::shared_ptr<PlaybackObserver>) override {}
};

}  // namespace

std::unique_ptr<CallAudioPath> MakeSoundDevice() { return std::make_unique<SilentAudioPath>(); }

std::unique_ptr<RingSound> MakeProgramRingSound(const RingLoadWait&) { return nullptr; }

ThreadComApartment::ThreadComApartment() = default;
ThreadComApartment::~ThreadComApartment() = default;

TickSource SystemTicks() {
  return [] {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  };
}

}  // namespace orvo::media
