// The capture side of the voice path: DirectSound capture notifications
// every 1280 bytes (80 ms), the captured PCM gathered and encoded into
// audio packets for the call manager. A PcmSource set in place of the
// microphone is fed at the same pace by a thread of its own.
//
// Both threads belong to the object: Stop (and the destructor) wakes and
// joins them before anything they use goes.
#ifndef ORVO_MEDIA_AUDIOCAPTURE_H
#define ORVO_MEDIA_AUDIOCAPTURE_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CallMedia.h"
#include "CaptureEncoder.h"

#include <dsound.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace orvo::media {

constexpr DWORD kCaptureNotifyCount = 16;
constexpr DWORD kCaptureBufferBytes = kCaptureNotifyCount * kCaptureBlockBytes;  // 20480

class AudioCapture {
 public:
  AudioCapture(const WAVEFORMATEX* format, IDirectSoundCaptureBuffer8* buffer, CallBackAudio* sink);
  ~AudioCapture();
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  // Sets the notification positions and starts the notification thread.
  bool StartNotifications();
  // Starts and stops the capture buffer (and the fed source).
  void Start();
  void Stop();
  // Ends both threads (closing the device).
  void Shutdown();
  void SetSource(std::shared_ptr<PcmSource> source);

 private:
  void NotifyLoop();
  bool ReadCaptured();
  void FeedLoop(std::shared_ptr<PcmSource> source);
  void StopFeeding();

  const WAVEFORMATEX* format_;
  IDirectSoundCaptureBuffer8* buffer_;  // one reference of our own
  CaptureEncoder encoder_;
  DSBPOSITIONNOTIFY positions_[kCaptureNotifyCount] = {};
  DWORD notifySize_ = kCaptureBlockBytes;
  IDirectSoundNotify* notify_ = nullptr;
  HANDLE event_;
  DWORD readOffset_ = 0;  // only the notification thread touches it
  std::atomic<DWORD> lastData_{0};
  std::atomic<bool> running_{false};
  std::thread notifyThread_;

  std::mutex sourceLock_;  // guards source_, feeding_ and feedThread_
  std::shared_ptr<PcmSource> source_;
  std::atomic<bool> feeding_{false};
  std::thread feedThread_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_AUDIOCAPTURE_H
