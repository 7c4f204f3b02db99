// The program's own media: DirectSound for the voice path and the ring
// tone from the program's resources.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CallMedia.h"
#include "CallTimings.h"
#include "SoundDevice.h"
#include "SoundFile.h"

#include "media_resource.h"

#include <objbase.h>

namespace orvo::media {

namespace {

class ProgramRing : public RingSound {
 public:
  bool Load(const RingLoadWait& wait) {
    file_.SetRetryWait(wait);
    return file_.LoadResource(IDR_WAVE_RING, nullptr);
  }
  void PlayOnce() override { file_.Play(0, false); }

 private:
  CSoundFile file_;
};

}  // namespace

std::unique_ptr<CallAudioPath> MakeSoundDevice() { return std::make_unique<SoundDevice>(); }

std::unique_ptr<RingSound> MakeProgramRingSound(const RingLoadWait& wait) {
  auto ring = std::make_unique<ProgramRing>();
  if (!ring->Load(wait)) return nullptr;
  return ring;
}

ThreadComApartment::ThreadComApartment()
    : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ThreadComApartment::~ThreadComApartment() {
  if (initialised_) ::CoUninitialize();
}

TickSource SystemTicks() {
  return [] { return static_cast<std::uint32_t>(GetTickCount()); };
}

}  // namespace orvo::media
