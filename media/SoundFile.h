// CSoundFile plays a WAVE resource of the program through DirectSound: the
// ring tone of waiting calls. All sound files share one DirectSound object,
// made by the first Load and released with the last file.
#ifndef ORVO_MEDIA_SOUNDFILE_H
#define ORVO_MEDIA_SOUNDFILE_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include <dsound.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace orvo::media {

constexpr int kSoundCreateAttempts = 10;
constexpr DWORD kSoundCreateRetryMs = 500;

class CSoundFile {
 public:
  CSoundFile();
  virtual ~CSoundFile();
  CSoundFile(const CSoundFile&) = delete;
  CSoundFile& operator=(const CSoundFile&) = delete;

  // How Load waits before it tries again to open a sound card that another
  // program holds: up to `ms`, true to give the load up (the ring it was
  // for has ended). Without one it sleeps and tries on.
  using RetryWait = std::function<bool(DWORD ms)>;
  void SetRetryWait(RetryWait wait) { retryWait_ = std::move(wait); }

  // Resource `id` of type "WAVE" in the program's module.
  bool LoadResource(int id, HWND window);
  // `length` bounds every chunk the RIFF data names.
  bool Load(const std::uint8_t* riff, std::size_t length, HWND window);
  void Play(DWORD position, bool loop);
  bool IsLoaded() const { return buffer_ != nullptr; }
  // What the sound's buffer does now, as DirectSound tells it: playing,
  // looping, and the play cursor in bytes (all false or 0 when not loaded).
  bool IsPlaying() const;
  bool IsLooping() const;
  DWORD PlayCursor() const;
  DWORD SampleBytes() const { return sampleBytes_; }

  // The shared object's state, for the owner's checks.
  static int LivingCount();
  static bool HasSharedObject();

 private:
  // Makes the shared object, trying again while the card is held; the
  // lock, held on entry and on return, is left to the others meanwhile.
  bool MakeSharedObject(std::unique_lock<std::mutex>& hold);
  bool WaitBeforeRetry();
  bool FillBuffer();

  RetryWait retryWait_;

  const std::uint8_t* samples_ = nullptr;
  DWORD sampleBytes_ = 0;
  IDirectSoundBuffer* buffer_ = nullptr;
  DWORD enabled_ = 1;

  // SoundObjectsLock() guards shared_ and living_.
  static IDirectSound* shared_;
  static int living_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_SOUNDFILE_H
