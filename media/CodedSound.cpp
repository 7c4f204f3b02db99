#include "CodedSound.h"

#include <cstring>

namespace orvo::media {

namespace {
constexpr DWORD kRestoreRetryMs = 10;
}  // namespace

CSound::CSound(IDirectSoundBuffer8* buffer, DWORD bytes, DWORD flags) : buffers_{buffer}, bufferBytes_(bytes), flags_(flags) {
  if (buffer != nullptr) buffer->AddRef();
}

CSound::~CSound() {
  if (buffers_[0] != nullptr) {
    buffers_[0]->Stop();
    buffers_[0]->Release();
  }
}

CCircularSound::CCircularSound(IDirectSoundBuffer8* buffer, DWORD bytes, WORD bitsPerSample)
    : CSound(buffer, bytes, 0), bitsPerSample_(bitsPerSample) {
  Silence(0, bytes);  // a new buffer holds whatever the card had
}

bool CCircularSound::Positions(std::uint32_t& play, std::uint32_t& write) {
  DWORD p = 0, w = 0;
  if (Buffer() == nullptr || FAILED(Buffer()->GetCurrentPosition(&p, &w))) return false;
  play = p;
  write = w;
  return true;
}

// Locks the range (it may come back in two parts at the buffer's end) and
// copies `data`, or the silence byte when `data` is null.
bool CCircularSound::Fill(std::uint32_t offset, const std::uint8_t* data, std::uint32_t bytes) {
  if (Buffer() == nullptr || bytes == 0 || offset >= bufferBytes_) return false;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  HRESULT hr = Buffer()->Lock(offset, bytes, &part1, &bytes1, &part2, &bytes2, 0);
  if (hr == DSERR_BUFFERLOST) {
    RestoreIfLost();
    hr = Buffer()->Lock(offset, bytes, &part1, &bytes1, &part2, &bytes2, 0);
  }
  if (FAILED(hr)) return false;
  const int silence = bitsPerSample_ == 8 ? 128 : 0;
  if (data != nullptr) {
    std::memcpy(part1, data, bytes1);
    if (part2 != nullptr) std::memcpy(part2, data + bytes1, bytes2);
  } else {
    std::memset(part1, silence, bytes1);
    if (part2 != nullptr) std::memset(part2, silence, bytes2);
  }
  Buffer()->Unlock(part1, bytes1, part2, bytes2);
  return true;
}

bool CCircularSound::Write(std::uint32_t offset, const std::uint8_t* data, std::uint32_t bytes) {
  return Fill(offset, data, bytes);
}

bool CCircularSound::Silence(std::uint32_t offset, std::uint32_t bytes) { return Fill(offset, nullptr, bytes); }

bool CCircularSound::RestoreIfLost() {
  DWORD status = 0;
  if (Buffer() == nullptr || FAILED(Buffer()->GetStatus(&status)) || (status & DSBSTATUS_BUFFERLOST) == 0) {
    return false;
  }
  // The card gives the buffer back when the application that took it lets
  // go; until then Restore reports it lost.
  for (int attempt = 0; attempt < 500 && Buffer()->Restore() == DSERR_BUFFERLOST; ++attempt) {
    Sleep(kRestoreRetryMs);
  }
  return true;
}

CCodedSound::CCodedSound(IDirectSoundBuffer8* buffer, DWORD bytes)
    : CCircularSound(buffer, bytes), playback_(*this, bytes) {
  g729_.InitForDecoding();
}

}  // namespace orvo::media
