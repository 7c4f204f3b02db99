// The video sample callback of the capture graph. DirectShow's streaming
// thread calls SampleCB with every camera sample; a synthetic source calls
// OnPicture with its pictures. Either way a taken picture is checked, scaled
// to the target size into a global memory block and posted to the capture
// thread (which encodes it and frees the block).
//
// The object lives inside the capture engine: AddRef and Release do not
// count, and QueryInterface answers only IUnknown and ISampleGrabberCB.
#ifndef ORVO_MEDIA_GRABBERCBXC_H
#define ORVO_MEDIA_GRABBERCBXC_H

#include "DirectShowSupport.h"
#include "FrameScaler.h"
#include "FrameThrottle.h"
#include "PictureHeader.h"
#include "VideoCodec.h"
#include "VideoPacketMaker.h"

#include <atomic>
#include <cstdint>

namespace orvo::media {

// Thread message of a grabbed picture: wParam = HGLOBAL, lParam = its length.
constexpr UINT kMsgGrabbedFrame = WM_USER + 60;

class GrabberCbXC : public EmbeddedSampleCallback {
 public:
  GrabberCbXC();
  ~GrabberCbXC();
  GrabberCbXC(const GrabberCbXC&) = delete;
  GrabberCbXC& operator=(const GrabberCbXC&) = delete;

  HRESULT STDMETHODCALLTYPE SampleCB(double sampleTime, IMediaSample* sample) override;

  // One picture of the source size (camera or synthetic), rows padded to 4
  // bytes as a DIB's. Returns whether it was posted.
  bool OnPicture(const std::uint8_t* data, std::size_t length, std::uint32_t nowMs);

  // Set-up, on the capture thread, while disabled.
  void SetThreadId(DWORD id) { threadId_.store(id); }
  void SetSourceSize(int width, int height);
  void SetTargetSize(int width, int height);
  void SetFrameRate(float rate);
  void SetQuantiser(int quantiser) { encoder_.SetQuantiser(quantiser); }
  void ResetSequence() { packets_.Reset(); }

  // Enabling creates the encoder for the target size; disabling stops new
  // pictures, waits (bounded) for a callback still running, and destroys it.
  void Enable();
  void Disable();
  bool Enabled() const { return enabled_.load(); }

  // Capture thread: the encoder and the packets of its frames.
  VideoCodec& Encoder() { return encoder_; }
  VideoPacketMaker& Packets() { return packets_; }
  int TargetWidth() const { return targetWidth_.load(); }
  int TargetHeight() const { return targetHeight_.load(); }
  const GrabbedPicture& Source() const { return source_; }
  std::uint32_t RefusedSamples() const { return refused_.load(); }

 private:
  std::atomic<DWORD> threadId_{0};
  VideoPacketMaker packets_;  // capture thread only
  FrameThrottle throttle_;
  GrabbedPicture source_;                // written only while disabled
  std::atomic<int> targetWidth_{160};
  std::atomic<int> targetHeight_{120};
  PictureHeader header_{};
  VideoCodec encoder_{true};
  std::atomic<bool> enabled_{false};
  std::atomic<int> inCallback_{0};       // callbacks between their enabled check and their post
  std::atomic<std::uint32_t> refused_{0};  // samples shorter than the picture they claim
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_GRABBERCBXC_H
