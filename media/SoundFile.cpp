/*
 * Loads a wave into a static DirectSound buffer and plays it from there. LoadResource finds the
 * bytes and hands them to Load, which makes the shared object if needed, parses the wave and
 * copies its samples into the buffer. Play starts that buffer and fills it again when DirectSound
 * has lost its memory. The shared object's pointer and the count of living files change only under
 * SoundObjectsLock().
 */
#include "SoundFile.h"

#include "SoundObjects.h"
#include "WaveResource.h"

#include <cstring>

namespace orvo::media {

IDirectSound* CSoundFile::shared_ = nullptr;
int CSoundFile::living_ = 0;

CSoundFile::CSoundFile() {
  std::lock_guard<std::mutex> hold(SoundObjectsLock());
  ++living_;
}

CSoundFile::~CSoundFile() {
  std::lock_guard<std::mutex> hold(SoundObjectsLock());
  // The buffer goes before the device it came from.
  if (buffer_ != nullptr) {
    buffer_->Stop();
    buffer_->Release();
  }
  // Files that never loaded count too: with two living, the first to go leaves 1 and keeps the
  // object, the second reaches 0 and releases it.
  if (--living_ == 0 && shared_ != nullptr) {
    shared_->Release();
    shared_ = nullptr;
  }
}

int CSoundFile::LivingCount() {
  std::lock_guard<std::mutex> hold(SoundObjectsLock());
  return living_;
}

bool CSoundFile::HasSharedObject() {
  std::lock_guard<std::mutex> hold(SoundObjectsLock());
  return shared_ != nullptr;
}

bool CSoundFile::LoadResource(int id, HWND window) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "WAVE");
  if (found == nullptr) return false;
  // The scope operator picks the Windows function over this method. Resource memory stays valid
  // while the module is loaded, which samples_ relies on.
  HGLOBAL loaded = ::LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr || size == 0) return false;
  return Load(static_cast<const std::uint8_t*>(data), size, window);
}

// Called without the lock. True means give up; the plain sleep never does.
bool CSoundFile::WaitBeforeRetry() {
  if (!retryWait_) {
    Sleep(kSoundCreateRetryMs);
    return false;
  }
  return retryWait_(kSoundCreateRetryMs);
}

// Expects shared_ to be null on entry.
bool CSoundFile::MakeSharedObject(std::unique_lock<std::mutex>& hold) {
  HRESULT hr = E_FAIL;
  IDirectSound* made = nullptr;
  // Ten attempts have nine waits between them, so plain sleeping takes 4.5 seconds at most.
  for (int attempt = 0; attempt < kSoundCreateAttempts; ++attempt) {
    if (attempt > 0) {
      // Not under the lock: the voice path of a call, or the ring of the
      // other kind of call, must not wait for this card to come free.
      hold.unlock();
      const bool givenUp = WaitBeforeRetry();
      hold.lock();
      if (givenUp) return false;
      if (shared_ != nullptr) return true;  // another sound made it meanwhile
    }
    made = nullptr;
    hr = DirectSoundCreate(nullptr, &made, nullptr);
    // Another program holding the card, or no driver yet: worth waiting.
    if (hr != DSERR_ALLOCATED && hr != DSERR_NODRIVER) break;
  }
  if (FAILED(hr) || made == nullptr) return false;
  shared_ = made;
  shared_->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL);
  return true;
}

// samples_ keeps a pointer, not a copy, so the wave's bytes must outlive this object: Play may
// read them again.
bool CSoundFile::Load(const std::uint8_t* riff, std::size_t length, HWND) {
  std::unique_lock<std::mutex> hold(SoundObjectsLock());
  if (shared_ == nullptr && !MakeSharedObject(hold)) return false;
  WaveView wave;
  bool ok = ParseWave(riff, length, wave);
  if (ok) {
    WAVEFORMATEX format = {};
    format.wFormatTag = wave.format.formatTag;
    format.nChannels = wave.format.channels;
    format.nSamplesPerSec = wave.format.samplesPerSec;
    format.nAvgBytesPerSec = wave.format.avgBytesPerSec;
    format.nBlockAlign = wave.format.blockAlign;
    format.wBitsPerSample = wave.format.bitsPerSample;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = wave.sampleBytes;
    desc.lpwfxFormat = &format;
    // An empty wave is refused before DirectSound is asked for a buffer of no bytes.
    ok = wave.sampleBytes > 0 && SUCCEEDED(shared_->CreateSoundBuffer(&desc, &buffer_, nullptr));
    if (ok) {
      samples_ = wave.samples;
      sampleBytes_ = wave.sampleBytes;
      ok = FillBuffer();
    }
  }
  // A buffer that could not be filled is dropped, so IsLoaded stays false.
  if (!ok && buffer_ != nullptr) {
    buffer_->Release();
    buffer_ = nullptr;
  }
  return ok;
}

// DirectSound may hand out the locked range in two pieces. With 6000 and 2000 bytes, the second
// copy starts at sample byte 6000; for a single piece part2 is null.
bool CSoundFile::FillBuffer() {
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  HRESULT hr = buffer_->Lock(0, sampleBytes_, &part1, &bytes1, &part2, &bytes2, 0);
  if (hr == DSERR_BUFFERLOST) {
    buffer_->Restore();
    hr = buffer_->Lock(0, sampleBytes_, &part1, &bytes1, &part2, &bytes2, 0);
  }
  if (FAILED(hr)) return false;
  std::memcpy(part1, samples_, bytes1);
  if (part2 != nullptr) std::memcpy(part2, samples_ + bytes1, bytes2);
  buffer_->Unlock(part1, bytes1, part2, bytes2);
  return true;
}

void CSoundFile::Play(DWORD position, bool loop) {
  if (!HasSharedObject() || buffer_ == nullptr || samples_ == nullptr || enabled_ == 0) return;
  buffer_->SetCurrentPosition(position < sampleBytes_ ? position : sampleBytes_);
  if (buffer_->Play(0, 0, loop ? DSBPLAY_LOOPING : 0) == DSERR_BUFFERLOST) {
    // Restore brings back the memory but not its contents, so the samples are copied again before
    // the second Play.
    buffer_->Restore();
    if (FillBuffer()) buffer_->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
  }
}

bool CSoundFile::IsPlaying() const {
  DWORD status = 0;
  return buffer_ != nullptr && SUCCEEDED(buffer_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

bool CSoundFile::IsLooping() const {
  DWORD status = 0;
  return buffer_ != nullptr && SUCCEEDED(buffer_->GetStatus(&status)) && (status & DSBSTATUS_LOOPING) != 0;
}

DWORD CSoundFile::PlayCursor() const {
  DWORD play = 0, write = 0;
  // A failed query gives 0 too, the same as a cursor at the start.
  if (buffer_ == nullptr || FAILED(buffer_->GetCurrentPosition(&play, &write))) return 0;
  return play;
}

}  // namespace orvo::media
