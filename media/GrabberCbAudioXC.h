// The audio sample callback of the capture engine's device and file graphs.
// DirectShow's streaming thread calls SampleCB with every audio sample;
// while enabled, the callback tells the capture thread with a thread
// message that carries no memory (wParam = the sample's length in bytes),
// which the thread passes on to its default handling.
//
// Like the video callback, it lives inside the engine: AddRef and Release do
// not count, and QueryInterface answers only IUnknown and ISampleGrabberCB.
#ifndef ORVO_MEDIA_GRABBERCBAUDIOXC_H
#define ORVO_MEDIA_GRABBERCBAUDIOXC_H

#include "DirectShowSupport.h"

#include <atomic>
#include <cstdint>

namespace orvo::media {

// Thread message of an audio sample: wParam = its length in bytes.
constexpr UINT kMsgAudioSample = WM_USER + 61;

class GrabberCbAudioXC : public EmbeddedSampleCallback {
 public:
  GrabberCbAudioXC() = default;
  GrabberCbAudioXC(const GrabberCbAudioXC&) = delete;
  GrabberCbAudioXC& operator=(const GrabberCbAudioXC&) = delete;

  HRESULT STDMETHODCALLTYPE SampleCB(double sampleTime, IMediaSample* sample) override;

  void SetThreadId(DWORD id) { threadId_.store(id); }
  void Enable() { enabled_.store(true); }
  void Disable() { enabled_.store(false); }
  bool Enabled() const { return enabled_.load(); }
  // Samples seen while enabled, and their bytes.
  std::uint32_t Samples() const { return samples_.load(); }
  std::uint64_t Bytes() const { return bytes_.load(); }

 private:
  std::atomic<DWORD> threadId_{0};
  std::atomic<bool> enabled_{false};
  std::atomic<std::uint32_t> samples_{0};
  std::atomic<std::uint64_t> bytes_{0};
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_GRABBERCBAUDIOXC_H
