// What a call manager needs of its media, as seams: the voice path
// (SoundDevice in the program), the ring tone (a WAVE resource played with
// CSoundFile) and, for video calls, the camera and the two video players.
// Tests and the console host put their own sources and observers here.
#ifndef ORVO_MEDIA_CALLMEDIA_H
#define ORVO_MEDIA_CALLMEDIA_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CallBacks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvo::media {

#ifdef _WIN32
using WindowHandle = HWND;
#else
using WindowHandle = void*;
#endif

// Where the capture takes its PCM from instead of the microphone: 8000 Hz
// 16-bit mono little-endian. Read returns the bytes given (0 at the end).
class PcmSource {
 public:
  virtual ~PcmSource() = default;
  virtual std::size_t Read(std::uint8_t* buffer, std::size_t capacity) = 0;
};

// Hears what the playback plays: called once for each decoded packet with
// the bytes of it that went into the playback buffer (0 when the packet was
// dropped for a full buffer), so a listener can keep packets apart.
class PlaybackObserver {
 public:
  virtual ~PlaybackObserver() = default;
  virtual void OnPlayed(const std::uint8_t* pcm, std::size_t bytes) = 0;
};

// The voice path of one call. The managers call Open, StartPlayback and
// StartCapture, and StopPlayback, StopCapture and Close.
class CallAudioPath {
 public:
  virtual ~CallAudioPath() = default;
  virtual void SetSink(CallBackAudio* sink) = 0;
  virtual void SetWindow(WindowHandle window) = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void StartPlayback() = 0;
  virtual void StopPlayback() = 0;
  virtual void StartCapture() = 0;
  virtual void StopCapture() = 0;
  virtual void PlayPacket(const std::uint8_t* data, int length) = 0;
  // The seams; null gives back the microphone or nobody.
  virtual void SetCaptureSource(std::shared_ptr<PcmSource> source) = 0;
  virtual void SetPlaybackObserver(std::shared_ptr<PlaybackObserver> observer) = 0;
};

// The voice path the program uses: DirectSound on Windows, a silent one in
// the native build.
std::unique_ptr<CallAudioPath> MakeSoundDevice();

// One ring tone: loaded once, played from its start any number of times.
class RingSound {
 public:
  virtual ~RingSound() = default;
  virtual void PlayOnce() = 0;
};
// How a ring sound that is still loading waits (a sound card held by
// another program is tried again a while later): up to `ms`, true when the
// ring has ended meanwhile. The load then gives up at once, so that an
// answer never waits for a sound nobody will hear.
using RingLoadWait = std::function<bool(std::uint32_t ms)>;
// Makes a ring sound; null when it cannot be loaded, or the ring ended while
// it loaded (the ringing then only waits).
using RingSoundFactory = std::unique_ptr<RingSound> (*)(const RingLoadWait& wait);
// The program's ring tone: resource 105 of type "WAVE" (none natively).
std::unique_ptr<RingSound> MakeProgramRingSound(const RingLoadWait& wait);

// COM for the life of a thread of the calls (the video call's watchdog):
// initialised when made, uninitialised when it goes, on the thread that
// made it. Nothing natively.
class ThreadComApartment {
 public:
  ThreadComApartment();
  ~ThreadComApartment();
  ThreadComApartment(const ThreadComApartment&) = delete;
  ThreadComApartment& operator=(const ThreadComApartment&) = delete;

 private:
  [[maybe_unused]] bool initialised_ = false;  // natively never set
};

// The video side of a video call: the capture engine and the remote and
// local players. The video code implements it; without it a video call
// carries only sound.
class CallVideoMedia {
 public:
  virtual ~CallVideoMedia() = default;
  // Creates the players' windows, starts them and the capture with the
  // quality code; packets go to `sink`.
  virtual bool Start(CallBackVideo* sink, int bandwidth) = 0;
  // Stops the capture, then the local player, then the remote one.
  virtual void Stop() = 0;
  // A packet of the peer (to the remote player).
  virtual void PlayRemote(const std::uint8_t* data, int length) = 0;
  // A packet of our own camera (to the local preview).
  virtual void PlayLocal(const std::uint8_t* data, int length) = 0;
  virtual void SetRemoteWindow(WindowHandle parent) = 0;
  virtual void SetLocalWindow(WindowHandle parent) = 0;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLMEDIA_H
