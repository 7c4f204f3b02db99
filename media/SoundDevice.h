// The voice path of one call over DirectSound: full-duplex capture with
// echo cancellation and noise suppression (Windows XP and later) or
// separate playback and capture objects, 8000 Hz 16-bit mono; the capture
// object sends packets to the call manager, the playback object plays the
// peer's packets, and a playback thread keeps the buffer from starving.
//
// Close stops and joins the playback and capture threads before the
// objects they use are released.
#ifndef ORVO_MEDIA_SOUNDDEVICE_H
#define ORVO_MEDIA_SOUNDDEVICE_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "AudioCapture.h"
#include "CallMedia.h"
#include "CodedSound.h"

#include <dsound.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace orvo::media {

constexpr int kFullDuplexAttempts = 5;
constexpr DWORD kFullDuplexRetryMs = 500;

class SoundDevice : public CallAudioPath {
 public:
  SoundDevice();
  ~SoundDevice() override;

  void SetSink(CallBackAudio* sink) override { sink_ = sink; }
  void SetWindow(WindowHandle window) override { window_ = window; }
  void Open() override;
  void Close() override;
  void StartPlayback() override;
  void StopPlayback() override;
  void StartCapture() override;
  void StopCapture() override;
  void PlayPacket(const std::uint8_t* data, int length) override;
  void SetCaptureSource(std::shared_ptr<PcmSource> source) override;
  void SetPlaybackObserver(std::shared_ptr<PlaybackObserver> observer) override;

  bool IsOpen() const { return open_.load(); }
  // Whether the device got a playback and a capture buffer.
  bool HasPlayback() const;
  bool HasCapture() const;
  const WAVEFORMATEX& Format() const { return format_; }

 private:
  void OpenSoundDevice();
  bool OpenFullDuplex(bool withEffects);
  void OpenSeparate();
  void ReleaseDirectSound();
  void PlaybackLoop();

  WAVEFORMATEX format_;
  DWORD playbackBytes_ = kPlaybackBufferBytes;
  HWND window_ = nullptr;
  CallBackAudio* sink_ = nullptr;
  IDirectSoundFullDuplex* fullDuplex_ = nullptr;
  IDirectSound8* directSound_ = nullptr;
  IDirectSoundBuffer* primary_ = nullptr;
  IDirectSoundBuffer* secondary_ = nullptr;
  IDirectSoundCapture8* capture_ = nullptr;
  IDirectSoundCaptureBuffer* captureBuffer1_ = nullptr;
  IDirectSoundCaptureBuffer8* captureBuffer_ = nullptr;
  IDirectSoundBuffer8* playBuffer_ = nullptr;

  mutable std::mutex lock_;  // guards playback_, capture_ objects, source_ and observer_ against the threads
  std::unique_ptr<CCodedSound> playback_;
  std::unique_ptr<AudioCapture> captureObject_;
  std::shared_ptr<PcmSource> source_;
  std::shared_ptr<PlaybackObserver> observer_;
  std::atomic<bool> open_{false};
  std::thread playbackThread_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_SOUNDDEVICE_H
