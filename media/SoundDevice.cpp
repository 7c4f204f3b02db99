/*
 * Opens the DirectSound buffers of a call, wraps them in a playback and a capture object, and
 * takes both down again. Open tries the full-duplex pair or, before XP, separate objects, then
 * starts the thread that checks for starvation. Received packets go through PlayPacket to the
 * playback object, while captured sound leaves through the sink given to the capture object. Two
 * locks divide the work: lock_ covers the wrapping objects, SoundObjectsLock() the making and
 * release of the DirectSound ones. The sink and the window must be set before Open, which reads
 * them once.
 */
#include "SoundDevice.h"

#include "MediaMessages.h"
#include "SoundObjects.h"

#include <chrono>

namespace orvo::media {

namespace {

// Version 5.0 gives false, 5.1 and 6.0 give true. A failed query counts as a newer system, so full
// duplex is tried.
bool IsXpOrLater() {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info)) return true;
#pragma GCC diagnostic pop
  return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion >= 1);
}

template <class T>
void ReleaseAndClear(T*& object) {
  if (object != nullptr) {
    object->Release();
    object = nullptr;
  }
}

}  // namespace

// The derived fields must agree with the others: one channel of 16 bits makes blocks of 2 bytes,
// and 8000 of those a second make 16000.
SoundDevice::SoundDevice() {
  format_.wFormatTag = WAVE_FORMAT_PCM;
  format_.nChannels = 1;
  format_.nSamplesPerSec = 8000;
  format_.nAvgBytesPerSec = 16000;
  format_.nBlockAlign = 2;
  format_.wBitsPerSample = 16;
  format_.cbSize = 0;
}

SoundDevice::~SoundDevice() { Close(); }

void SoundDevice::Open() {
  if (open_.load()) return;
  OpenSoundDevice();
  // Set before the thread starts, because PlaybackLoop ends as soon as it finds open_ false. It is
  // set even when no buffers came; the methods then find null objects and do nothing.
  open_ = true;
  playbackThread_ = std::thread([this] { PlaybackLoop(); });
}

// Asks for the capture and the playback buffer in one call, so echo cancellation can relate what
// is heard to what is played.
bool SoundDevice::OpenFullDuplex(bool withEffects) {
  DSCEFFECTDESC effects[2] = {};
  effects[0].dwSize = sizeof(DSCEFFECTDESC);
  effects[0].dwFlags = DSCFX_LOCSOFTWARE;
  effects[0].guidDSCFXClass = GUID_DSCFX_CLASS_AEC;
  effects[0].guidDSCFXInstance = GUID_DSCFX_MS_AEC;
  // The copy carries over the size and the flags; only the two identifiers differ for noise
  // suppression.
  effects[1] = effects[0];
  effects[1].guidDSCFXClass = GUID_DSCFX_CLASS_NS;
  effects[1].guidDSCFXInstance = GUID_DSCFX_MS_NS;

  DSCBUFFERDESC captureDesc = {};
  captureDesc.dwSize = sizeof captureDesc;
  captureDesc.dwFlags = withEffects ? DSCBCAPS_CTRLFX : 0;
  captureDesc.dwBufferBytes = kCaptureBufferBytes;
  captureDesc.lpwfxFormat = &format_;
  // The flag, the count and the pointer change together: without effects they are 0, 0 and null.
  captureDesc.dwFXCount = withEffects ? 2 : 0;
  captureDesc.lpDSCFXDesc = withEffects ? effects : nullptr;

  DSBUFFERDESC renderDesc = {};
  renderDesc.dwSize = sizeof renderDesc;
  renderDesc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLFX | DSBCAPS_LOCSOFTWARE;
  renderDesc.dwBufferBytes = playbackBytes_;
  renderDesc.lpwfxFormat = &format_;

  std::lock_guard<std::mutex> hold(SoundObjectsLock());
  const HRESULT hr = DirectSoundFullDuplexCreate(nullptr, nullptr, &captureDesc, &renderDesc, window_,
                                                 DSSCL_PRIORITY, &fullDuplex_, &captureBuffer_, &playBuffer_, nullptr);
  return SUCCEEDED(hr);
}

// Each failure returns early and leaves the later pointers null, so a card without capture can
// still play.
void SoundDevice::OpenSeparate() {
  std::lock_guard<std::mutex> hold(SoundObjectsLock());
  if (FAILED(DirectSoundCreate8(nullptr, &directSound_, nullptr))) return;
  // Priority level is needed before the primary buffer's format may be set below.
  directSound_->SetCooperativeLevel(window_ != nullptr ? window_ : GetDesktopWindow(), DSSCL_PRIORITY);
  DSBUFFERDESC primaryDesc = {};
  primaryDesc.dwSize = sizeof primaryDesc;
  primaryDesc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  if (FAILED(directSound_->CreateSoundBuffer(&primaryDesc, &primary_, nullptr))) return;
  if (FAILED(primary_->SetFormat(&format_)) || FAILED(primary_->Play(0, 0, DSBPLAY_LOOPING))) {
    ReleaseAndClear(primary_);  // no further objects: the device stays silent
    return;
  }
  DSBUFFERDESC secondaryDesc = {};
  secondaryDesc.dwSize = sizeof secondaryDesc;
  secondaryDesc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_LOCSOFTWARE;
  secondaryDesc.dwBufferBytes = playbackBytes_;
  secondaryDesc.lpwfxFormat = &format_;
  if (SUCCEEDED(directSound_->CreateSoundBuffer(&secondaryDesc, &secondary_, nullptr))) {
    // The queried interface holds a reference of its own, so secondary_ and playBuffer_ are both
    // released later.
    secondary_->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&playBuffer_));
  }
  if (FAILED(DirectSoundCaptureCreate8(nullptr, &capture_, nullptr))) return;
  DSCBUFFERDESC captureDesc = {};
  captureDesc.dwSize = sizeof captureDesc;
  captureDesc.dwFlags = DSCBCAPS_CTRLFX;
  captureDesc.dwBufferBytes = kCaptureBufferBytes;
  captureDesc.lpwfxFormat = &format_;
  if (SUCCEEDED(capture_->CreateCaptureBuffer(&captureDesc, &captureBuffer1_, nullptr))) {
    captureBuffer1_->QueryInterface(IID_IDirectSoundCaptureBuffer8, reinterpret_cast<void**>(&captureBuffer_));
  }
}

void SoundDevice::OpenSoundDevice() {
  if (IsXpOrLater()) {
    bool ok = false;
    // Five attempts with a pause before all but the first wait 2 seconds at most.
    // SoundObjectsLock() is taken inside OpenFullDuplex, so other sounds can open during the
    // pauses.
    for (int attempt = 0; attempt < kFullDuplexAttempts && !ok; ++attempt) {
      if (attempt > 0) Sleep(kFullDuplexRetryMs);
      ok = OpenFullDuplex(true);
    }
    // Cards whose driver offers no capture effects still give a plain
    // full-duplex pair.
    if (!ok) ok = OpenFullDuplex(false);
    if (!ok) {
      ShowMediaError("DirectSound Create() Failed.", "ERROR");
      return;
    }
  } else {
    OpenSeparate();
  }
  std::lock_guard<std::mutex> hold(lock_);
  if (playBuffer_ != nullptr) {
    playback_ = std::make_unique<CCodedSound>(playBuffer_, playbackBytes_);
    // An observer or source set before Open was only stored; it reaches the new objects here.
    playback_->SetObserver(observer_);
  }
  captureObject_ = std::make_unique<AudioCapture>(&format_, captureBuffer_, sink_);
  captureObject_->SetSource(source_);
  captureObject_->StartNotifications();
}

// Sleeps without the lock, so packets can be played meanwhile. open_ is read again under the lock
// because Close may have cleared it during the sleep.
void SoundDevice::PlaybackLoop() {
  try {
    while (open_.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kStarvationCheckMs));
      std::lock_guard<std::mutex> hold(lock_);
      if (open_.load() && playback_) playback_->CheckStarvation();
    }
  } catch (...) {
    // The check only writes silence; a failure ends it.
  }
}

// Buffers go before the objects that made them. Pointers the chosen open path never filled are
// null and skipped, so one order serves both paths.
void SoundDevice::ReleaseDirectSound() {
  ReleaseAndClear(playBuffer_);
  ReleaseAndClear(captureBuffer_);
  ReleaseAndClear(captureBuffer1_);
  ReleaseAndClear(capture_);
  ReleaseAndClear(secondary_);
  ReleaseAndClear(primary_);
  ReleaseAndClear(directSound_);
  ReleaseAndClear(fullDuplex_);
}

void SoundDevice::Close() {
  // The exchange lets one caller through, so a second Close, or the destructor after it, does
  // nothing.
  if (!open_.exchange(false)) return;
  // Joined without lock_, which the loop takes on each round; holding it here could deadlock.
  if (playbackThread_.joinable()) playbackThread_.join();
  std::unique_ptr<CCodedSound> playback;
  std::unique_ptr<AudioCapture> capture;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Moved out under the lock, so a PlayPacket arriving now finds null and drops its packet.
    playback = std::move(playback_);
    capture = std::move(captureObject_);
  }
  if (capture) capture->Shutdown();  // joins its threads; they may still send
  std::lock_guard<std::mutex> hold(SoundObjectsLock());
  // Both wrappers go before the buffers they were given.
  capture.reset();
  playback.reset();
  ReleaseDirectSound();
}

void SoundDevice::StartPlayback() {
  std::lock_guard<std::mutex> hold(lock_);
  // Looping keeps the buffer running round while packets are written into it.
  if (playback_ && playback_->Buffer() != nullptr) playback_->Buffer()->Play(0, 0, DSBPLAY_LOOPING);
}

void SoundDevice::StopPlayback() {
  std::lock_guard<std::mutex> hold(lock_);
  if (playback_ && playback_->Buffer() != nullptr) playback_->Buffer()->Stop();
}

void SoundDevice::StartCapture() {
  std::lock_guard<std::mutex> hold(lock_);
  if (captureObject_) captureObject_->Start();
}

void SoundDevice::StopCapture() {
  AudioCapture* capture;
  {
    std::lock_guard<std::mutex> hold(lock_);
    capture = captureObject_.get();
  }
  // Not under the lock: stopping joins the feeding thread, which may be
  // sending. Only Close (on this same thread) destroys the object.
  if (capture) capture->Stop();
}

void SoundDevice::PlayPacket(const std::uint8_t* data, int length) {
  std::lock_guard<std::mutex> hold(lock_);
  if (open_.load() && playback_) playback_->PlayPacket(data, length);
}

void SoundDevice::SetCaptureSource(std::shared_ptr<PcmSource> source) {
  std::lock_guard<std::mutex> hold(lock_);
  // Stored before the move below, which would otherwise leave source_ empty; a later Open needs
  // it.
  source_ = source;
  if (captureObject_) captureObject_->SetSource(std::move(source));
}

void SoundDevice::SetPlaybackObserver(std::shared_ptr<PlaybackObserver> observer) {
  std::lock_guard<std::mutex> hold(lock_);
  observer_ = observer;
  if (playback_) playback_->SetObserver(std::move(observer));
}

bool SoundDevice::HasPlayback() const {
  std::lock_guard<std::mutex> hold(lock_);
  return playback_ != nullptr;
}

bool SoundDevice::HasCapture() const {
  std::lock_guard<std::mutex> hold(lock_);
  // Asks for the buffer, since the capture object is made even when no capture buffer came.
  return captureBuffer_ != nullptr;
}

}  // namespace orvo::media
