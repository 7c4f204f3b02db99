/*
 * Turns camera samples into pictures of the target size and posts them to another thread. SampleCB
 * checks the sample and hands its bytes to OnPicture, which throttles, scales into a fresh block
 * and posts that. Enable prepares header, encoder and throttle before it lets samples in; Disable
 * closes the gate first, then waits for running callbacks and destroys the encoder.
 */
#include "GrabberCbXC.h"

#include "VideoTrace.h"

#include <thread>

namespace orvo::media {

namespace {
// Longest wait in Disable for a callback that is copying a picture.
constexpr DWORD kDisableWaitMs = 500;
}  // namespace

GrabberCbXC::GrabberCbXC() { source_ = DescribeGrabbedPicture(160, 120); }

GrabberCbXC::~GrabberCbXC() { Disable(); }

HRESULT STDMETHODCALLTYPE GrabberCbXC::SampleCB(double, IMediaSample* sample) {
  // Called on DirectShow's streaming thread: nothing may escape into it.
  try {
    if (sample == nullptr || !enabled_.load()) return S_OK;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || data == nullptr) return S_OK;
    const long length = sample->GetActualDataLength();
    if (length <= 0) return S_OK;
    OnPicture(data, static_cast<std::size_t>(length), GetTickCount());
  } catch (...) {
  }
  return S_OK;
}

bool GrabberCbXC::OnPicture(const std::uint8_t* data, std::size_t length, std::uint32_t nowMs) {
  // Counted before enabled_ is tested: Disable clears the flag and then reads the count, so either
  // it sees this callback or the callback sees the flag cleared.
  inCallback_.fetch_add(1);
  struct Leave {
    std::atomic<int>& count;
    ~Leave() { count.fetch_sub(1); }
  } leave{inCallback_};
  // Take uses up the slot at once, so a frame refused further down still delays the next one.
  if (!enabled_.load() || !throttle_.Take(nowMs)) return false;
  // A sample shorter than width x height x 3 would be read past its end.
  if (length < GrabbedBytesNeeded(source_)) {
    refused_.fetch_add(1);
    return false;
  }
  const int tw = targetWidth_.load(), th = targetHeight_.load();
  const SIZE_T bytes = static_cast<SIZE_T>(tw) * th * 3;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes);
  if (block == nullptr) return false;
  auto* picture = static_cast<std::uint8_t*>(block);
  if (!ScaleGrabbedPicture(data, length, source_, tw, th, picture)) {
    GlobalFree(block);
    return false;
  }
  const DWORD thread = threadId_.load();
  // A successful post hands the block to the receiving thread, so it isn't touched here
  // afterwards.
  if (thread == 0 || !PostThreadMessageA(thread, kMsgGrabbedFrame, reinterpret_cast<WPARAM>(block),
                                         static_cast<LPARAM>(bytes))) {
    // Nobody will take it: the sender frees it.
    GlobalFree(block);
    return false;
  }
  return true;
}

// The callback reads source_ without a lock, so the size belongs before Enable.
void GrabberCbXC::SetSourceSize(int width, int height) { source_ = DescribeGrabbedPicture(width, height); }

void GrabberCbXC::SetTargetSize(int width, int height) {
  targetWidth_.store(width);
  targetHeight_.store(height);
}

void GrabberCbXC::SetFrameRate(float rate) {
  throttle_.SetFrameRate(rate);
  encoder_.SetFrameRate(rate);
}

// Header and encoder are made from the target size of this moment; a second call while enabled
// changes nothing.
void GrabberCbXC::Enable() {
  if (enabled_.load()) return;
  header_ = MakeRgb24Header(targetWidth_.load(), targetHeight_.load());
  encoder_.CreateEncoder(header_);
  throttle_.Reset();
  enabled_.store(true);
}

void GrabberCbXC::Disable() {
  // Only the call that really switched it off destroys the encoder, so the destructor may call
  // Disable again.
  const bool was = enabled_.exchange(false);
  const DWORD start = GetTickCount();
  while (inCallback_.load() > 0 && GetTickCount() - start < kDisableWaitMs) std::this_thread::yield();
  if (was) encoder_.DestroyEncoder();
}

}  // namespace orvo::media
