/*
 * Moves packets from the store through one work buffer, the decoder and the picture window.
 * OnTimer calls Step, which shows the pending packet once the pacer's delay reaches 0 and then
 * takes the next from the store. pendingHeader_ describes the bytes in work_, so just one packet
 * can be pending. Timed playback needs CreatePlayerWindow before Start, which sets the timer only
 * when the wrapper exists. Stop and Close called from another thread are passed to the thread that
 * made the window.
 */
#include "VideoPlayer.h"

#include "PictureFit.h"
#include "PlayerWindowClass.h"
#include "VideoMessage.h"
#include "VideoTrace.h"

#include <cstring>

namespace orvo::media {

namespace {

constexpr char kWrapperClass[] = "Brakenfold KXWrap Class";

}  // namespace

VideoPlayer::VideoPlayer() {
  decoder_.SetSize(videoWidth_, videoHeight_);
  work_ = static_cast<std::uint8_t*>(GlobalAlloc(GMEM_FIXED, kPlayerWorkBytes));
  if (work_ == nullptr) ShowVideoMessage("Failed to allocate memory!", "Orvo5");
}

VideoPlayer::~VideoPlayer() {
  Close();
  if (work_ != nullptr) GlobalFree(work_);
}

bool VideoPlayer::CreatePlayerWindow() {
  if (wrapper_ != nullptr) return true;
  if (!RegisterPlayerWindowClass(kWrapperClass, &VideoPlayer::WrapperProc)) return false;
  RECT r = {0, 0, videoWidth_, videoHeight_};
  HWND parent = parent_;
  if (parent != nullptr) GetClientRect(parent, &r);
  else parent = GetDesktopWindow();
  // Stop and Close compare the calling thread with this one to decide whether they may touch the
  // windows themselves.
  windowThread_ = GetCurrentThreadId();
  wrapper_ = CreateWindowExA(0, kWrapperClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, r.right - r.left,
                             r.bottom - r.top, parent, nullptr, GetModuleHandleA(nullptr), this);
  return wrapper_ != nullptr;
}

void VideoPlayer::SetParentWindow(HWND parent) {
  parent_ = parent;
  if (wrapper_ == nullptr || parent == nullptr) return;
  if (GetParent(wrapper_) != parent) SetParent(wrapper_, parent);
  RECT r;
  GetClientRect(parent, &r);
  MoveWindow(wrapper_, 0, 0, r.right - r.left, r.bottom - r.top, TRUE);
  ShowWindow(wrapper_, SW_SHOW);
  FitPictureWindow();
}

bool VideoPlayer::Start() {
  if (running_) return true;
  running_ = true;
  SetupDisplay();
  if (wrapper_ != nullptr) SetTimer(wrapper_, kPlaybackTimer, 10, nullptr);
  return true;
}

// A zero result from the send means failure or timeout. The wrapper's user data is then cleared,
// so later messages find no player in WrapperProc and get default handling, and this object
// forgets its windows without destroying them.
bool VideoPlayer::ForwardToWindowThread(bool close) {
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutA(wrapper_, kMsgPlayerStopClose, close ? 1 : 0, 0, SMTO_NORMAL, kCrossThreadStopMs, &answer))
    return true;
  VideoTrace("VideoPlayer: the window's thread did not answer; windows left to it\r\n");
  SetWindowLongPtrA(wrapper_, GWLP_USERDATA, 0);
  display_.Abandon();
  running_ = false;
  wrapper_ = nullptr;
  parent_ = nullptr;
  pending_ = false;
  decoder_.DestroyDecoder();
  return false;
}

void VideoPlayer::Stop() {
  if (wrapper_ != nullptr && GetCurrentThreadId() != windowThread_) {
    ForwardToWindowThread(false);
    return;
  }
  StopHere();
}

void VideoPlayer::StopHere() {
  // A second stop does nothing, so Close may follow Stop.
  if (!running_) return;
  running_ = false;
  if (wrapper_ != nullptr) KillTimer(wrapper_, kPlaybackTimer);
  decoder_.DestroyDecoder();
  display_.Close();
  pending_ = false;
}

void VideoPlayer::Close() {
  if (wrapper_ != nullptr && GetCurrentThreadId() != windowThread_) {
    ForwardToWindowThread(true);
    return;
  }
  CloseHere();
}

void VideoPlayer::CloseHere() {
  // Stopping comes first because it needs wrapper_ to kill the timer and closes the display before
  // its parent window goes.
  StopHere();
  if (wrapper_ != nullptr) DestroyWindow(wrapper_);
  wrapper_ = nullptr;
  parent_ = nullptr;
}

void VideoPlayer::AddPacket(const std::uint8_t* data, int length, std::uint16_t flag) {
  store_.Add(data, length, flag);
}

void VideoPlayer::SetupDisplay() {
  pending_ = false;
  pacer_.Reset(GetTickCount());
  display_.Create(wrapper_ != nullptr ? wrapper_ : GetDesktopWindow());
  decoder_.SetSize(videoWidth_, videoHeight_);
  if (const PictureHeader* header = decoder_.CreateDecoder()) display_.BeginDrawing(*header);
  FitPictureWindow();
}

void VideoPlayer::FitPictureWindow() {
  if (wrapper_ == nullptr || display_.Handle() == nullptr) return;
  RECT r;
  GetClientRect(wrapper_, &r);
  // The qualified name is needed: inside the class, the member of the same name hides the free
  // function.
  const PictureRect fit = orvo::media::FitPictureWindow(r.right - r.left, r.bottom - r.top, videoWidth_, videoHeight_);
  if (GetParent(display_.Handle()) != wrapper_) SetParent(display_.Handle(), wrapper_);
  SetWindowPos(display_.Handle(), nullptr, fit.x, fit.y, fit.width, fit.height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The decoder and the drawing depend on the picture size, so both are ended before the new size is
// set and then begun again. The picture window itself stays and is fitted anew.
void VideoPlayer::Resize(int width, int height) {
  videoWidth_ = width;
  videoHeight_ = height;
  decoder_.DestroyDecoder();
  display_.EndDrawing();
  decoder_.SetSize(width, height);
  if (const PictureHeader* header = decoder_.CreateDecoder()) display_.BeginDrawing(*header);
  FitPictureWindow();
}

void VideoPlayer::ShowPending() {
  // Cleared before decoding, so a packet that fails to decode is given up and Step can take the
  // next one.
  pending_ = false;
  const VideoPacketHeader h = pendingHeader_;
  if (h.width != videoWidth_ || h.height != videoHeight_) Resize(h.width, h.height);
  const std::uint8_t* picture = decoder_.Decode(work_ + h.HeaderBytes(), static_cast<int>(h.length));
  if (picture == nullptr) return;
  const int w = videoWidth_, hgt = videoHeight_;
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  if (h.flipFlag != 0) {
    flipped_.resize(row * hgt);
    // Row y comes from row hgt - 1 - y. At 160x120 a row is 480 bytes, so row 0 is copied from
    // offset 480 x 119 = 57120.
    for (int y = 0; y < hgt; ++y) std::memcpy(&flipped_[row * y], picture + row * (hgt - 1 - y), row);
    picture = flipped_.data();
  }
  if (observer_) observer_(h, picture, w, hgt);
  display_.ShowPicture(picture, w, hgt);
  pacer_.Shown(h);
  ++framesShown_;
}

// Overwrites work_, so it may run only while nothing is pending. It drops packets until one passes
// both the header check and the pacer; the pacer is told it is idle only when the store runs out
// first.
void VideoPlayer::TakeNext(std::uint32_t nowMs) {
  while (auto packet = store_.Take()) {
    // Without a work buffer no packet can be shown; each is dropped.
    if (work_ == nullptr || packet->length < 1 || static_cast<std::size_t>(packet->length) > kPlayerWorkBytes) {
      ++packetsRefused_;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(packet->length);
    std::memcpy(work_, packet->data.get(), length);
    packet.reset();
    VideoPacketHeader h;
    const VideoHeaderResult result = VideoHeaderToHost(work_, length, h);
    if (result != VideoHeaderResult::Ok) {
      VideoTraceF("VideoPlayer: packet dropped (%s)\r\n", VideoHeaderResultName(result));
      ++packetsRefused_;
      continue;
    }
    // Frames the pacer turns down are skipped without counting as refused.
    if (!pacer_.Accepts(h)) continue;
    pending_ = true;
    pendingHeader_ = h;
    pacer_.Schedule(h, nowMs);
    return;
  }
  pacer_.Idle(nowMs);
}

void VideoPlayer::Step(std::uint32_t nowMs) {
  if (pending_ && pacer_.Delay(nowMs) == 0) ShowPending();
  // Tested again after ShowPending, so one step can show a packet and fetch its successor. The
  // fetched packet waits for a later step even if it is already due.
  if (!pending_) TakeNext(nowMs);
}

void VideoPlayer::OnTimer() {
  if (wrapper_ == nullptr) return;
  // The timer is used as a one-shot: it is stopped here and set again after the step with the
  // pacer's new delay.
  KillTimer(wrapper_, kPlaybackTimer);
  if (!running_) return;
  const std::uint32_t now = GetTickCount();
  Step(now);
  SetTimer(wrapper_, kPlaybackTimer, pacer_.Delay(now), nullptr);
}

LRESULT CALLBACK VideoPlayer::WrapperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Stores the player passed to CreateWindowExA; a message that arrives earlier finds null and
  // gets default handling.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<VideoPlayer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // No C++ exception may leave a window procedure and pass through the system code that called it.
  try {
    if (self != nullptr) {
      if (message == WM_TIMER && wParam == kPlaybackTimer) {
        self->OnTimer();
        return 0;
      }
      if (message == kMsgPlayerStopClose) {
        if (wParam != 0) self->CloseHere();
        else self->StopHere();
        return 0;
      }
      if (message == WM_SIZE) self->FitPictureWindow();
      if (message == WM_DESTROY && self->wrapper_ == window) {
        // The dialog went first: stop with the window.
        self->running_ = false;
        KillTimer(window, kPlaybackTimer);
      }
    }
  } catch (...) {
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace orvo::media
