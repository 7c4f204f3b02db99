/*
 * Moves blocks of PCM into the encoder from either of two threads. The notification thread waits
 * for DirectSound's event and copies whole blocks out of the looping buffer; while a source is set
 * it still drains the buffer but drops the bytes, and the feed thread appends the source's blocks
 * instead. StartNotifications comes before Start. Stop leaves the notification thread waiting, so
 * Start can resume the capture; Shutdown ends both threads.
 */
#include "AudioCapture.h"

#include "MediaMessages.h"

#include <chrono>
#include <vector>

namespace orvo::media {

namespace {
// The thread looks at its running flag at least this often.
constexpr DWORD kNotifyWaitMs = 100;
constexpr auto kBlockTime = std::chrono::milliseconds(80);

CString DirectXError(HRESULT hr) {
  CString text;
  text.Format("DirectSound error 0x%08lX", static_cast<unsigned long>(hr));
  return text;
}
}  // namespace

AudioCapture::AudioCapture(const WAVEFORMATEX* format, IDirectSoundCaptureBuffer8* buffer, CallBackAudio* sink)
    : format_(format), buffer_(buffer), event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
  if (buffer_ != nullptr) buffer_->AddRef();
  encoder_.SetSink(sink);
}

AudioCapture::~AudioCapture() {
  // Both threads must have ended before the interfaces and the event they use are released.
  Shutdown();
  if (notify_ != nullptr) notify_->Release();
  if (buffer_ != nullptr) buffer_->Release();
  if (event_ != nullptr) CloseHandle(event_);
}

bool AudioCapture::StartNotifications() {
  bool ok = false;
  if (buffer_ != nullptr) {
    notifySize_ = kCaptureBlockBytes;
    readOffset_ = 0;
    HRESULT hr = buffer_->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify_));
    if (FAILED(hr)) {
      ShowMediaError(DirectXError(hr), "QueryInterface ERROR");
    } else {
      for (DWORD i = 0; i < kCaptureNotifyCount; ++i) {
        // Each position is the last byte of its block: 1279 for the first, 20479 for the last.
        positions_[i].dwOffset = notifySize_ * (i + 1) - 1;
        positions_[i].hEventNotify = event_;
      }
      hr = notify_->SetNotificationPositions(kCaptureNotifyCount, positions_);
      if (FAILED(hr)) {
        ShowMediaError(DirectXError(hr), "SetNotificationPositions ERROR");
      } else {
        ok = true;
      }
    }
  }
  if (!ok) {
    ShowMediaError("Failed to initialize(1) the audio capture device", "ERROR");
    return false;
  }
  running_ = true;
  notifyThread_ = std::thread([this] { NotifyLoop(); });
  return true;
}

void AudioCapture::NotifyLoop() {
  try {
    while (running_.load()) {
      if (WaitForSingleObject(event_, kNotifyWaitMs) != WAIT_OBJECT_0) continue;
      // Shutdown sets the same event, so a wake-up need not mean data.
      if (!running_.load()) break;
      if (!ReadCaptured()) {
        ShowMediaError("Error handling DirectSound notifications. ", "Error", kMediaErrorIcon);
        break;
      }
    }
  } catch (...) {
    // Never across the thread's start: the capture just ends.
  }
}

bool AudioCapture::ReadCaptured() {
  DWORD readPos = 0;
  if (FAILED(buffer_->GetCurrentPosition(nullptr, &readPos))) return false;
  long available = static_cast<long>(readPos) - static_cast<long>(readOffset_);
  // The read position has wrapped: at 1000 with readOffset_ at 19200 the difference is -18200, so
  // 2280 bytes wait. One whole block of 1280 is taken and the rest is left for later.
  if (available < 0) available += kCaptureBufferBytes;
  available -= available % static_cast<long>(notifySize_);
  if (available == 0) return true;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  if (FAILED(buffer_->Lock(readOffset_, static_cast<DWORD>(available), &part1, &bytes1, &part2, &bytes2, 0))) {
    return false;
  }
  std::vector<std::uint8_t> block(static_cast<const std::uint8_t*>(part1),
                                  static_cast<const std::uint8_t*>(part1) + bytes1);
  if (part2 != nullptr) {
    block.insert(block.end(), static_cast<const std::uint8_t*>(part2), static_cast<const std::uint8_t*>(part2) + bytes2);
  }
  readOffset_ = (readOffset_ + bytes1 + bytes2) % kCaptureBufferBytes;
  buffer_->Unlock(part1, bytes1, part2, bytes2);
  lastData_ = GetTickCount();
  bool fed;
  {
    std::lock_guard<std::mutex> hold(sourceLock_);
    fed = source_ != nullptr;
  }
  if (!fed) {
    encoder_.Append(block.data(), block.size());  // a fed source replaces the microphone
  }
  return true;
}

void AudioCapture::SetSource(std::shared_ptr<PcmSource> source) {
  std::lock_guard<std::mutex> hold(sourceLock_);
  source_ = std::move(source);
}

void AudioCapture::Start() {
  if (buffer_ != nullptr) buffer_->Start(DSCBSTART_LOOPING);
  std::lock_guard<std::mutex> hold(sourceLock_);
  // A feed thread whose source ran out stays joinable until StopFeeding, so Start alone does not
  // begin it again.
  if (source_ && !feedThread_.joinable()) {
    feeding_ = true;
    // The thread holds its own reference, so SetSource cannot free a source that is being read.
    feedThread_ = std::thread([this, source = source_] { FeedLoop(source); });
  }
}

// One capture block every 80 ms, as the microphone would give it.
void AudioCapture::FeedLoop(std::shared_ptr<PcmSource> source) {
  try {
    auto next = std::chrono::steady_clock::now();
    std::uint8_t block[kCaptureBlockBytes];
    while (feeding_.load()) {
      std::size_t got = 0;
      // Read may give less than asked. A source of 1500 bytes yields a block of 1280, then one of
      // 220, then the end.
      while (got < sizeof block) {
        const std::size_t n = source->Read(block + got, sizeof block - got);
        if (n == 0) break;
        got += n;
      }
      if (got == 0) break;
      encoder_.Append(block, got);
      lastData_ = GetTickCount();
      // Counted from the schedule, not from now, so time spent reading and encoding does not add
      // up to drift.
      next += kBlockTime;
      std::this_thread::sleep_until(next);
    }
  } catch (...) {
    // A failing source ends the feeding, nothing else.
  }
}

void AudioCapture::StopFeeding() {
  std::thread finished;
  {
    std::lock_guard<std::mutex> hold(sourceLock_);
    feeding_ = false;
    // Moved out under the lock but joined outside it, as ReadCaptured needs sourceLock_ for its
    // blocks meanwhile.
    finished = std::move(feedThread_);
  }
  if (finished.joinable()) finished.join();
}

void AudioCapture::Stop() {
  if (buffer_ != nullptr) buffer_->Stop();
  StopFeeding();
}

void AudioCapture::Shutdown() {
  Stop();
  running_ = false;
  // running_ is cleared first, so the thread woken here sees it and need not wait out its 100 ms.
  if (event_ != nullptr) SetEvent(event_);
  if (notifyThread_.joinable()) notifyThread_.join();
}

}  // namespace orvo::media
