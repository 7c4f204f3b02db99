#include "PushChannel.h"

#include "LoginAttempts.h"
#include "NetTrace.h"
#include "PushFrameReader.h"
#include "ReconnectPause.h"
#include "WinInetHandle.h"
#include "WinInetPoster.h"

#include <atomic>
#include <chrono>

namespace orvo::net {

// Shared by the hub and its reader thread.
struct PushChannel::State {
  CString url;
  std::shared_ptr<MessageDispatcher> dispatcher;
  HWND owner = nullptr;
  std::uint32_t firstOpenWaitMs = 0;  // the channel's, given at Start
  std::atomic<bool> running{true};
  std::atomic<int> connections{0};
  std::atomic<int> frames{0};
  std::mutex lock;  // guards done and request; with wake, ends pauses and Stop's wait
  std::condition_variable wake;
  bool done = false;
  InternetHandle request;  // the open push request, where Stop can close it

  // Takes the request over while the channel runs (Stop closes it then);
  // false once the channel is stopped.
  bool Hold(InternetHandle& opened) {
    std::lock_guard<std::mutex> guard(lock);
    if (!running) return false;
    request.Reset(opened.Release());
    return true;
  }
  // Closes the request unless the reader or Stop already did. A read
  // blocked on it ends then (Windows); Wine lets the read go on until the
  // service sends or closes. The close runs outside the lock.
  void CloseRequest() {
    InternetHandle closing;
    {
      std::lock_guard<std::mutex> guard(lock);
      closing.Reset(request.Release());
    }
  }

  // Sleeps up to ms unless the channel is stopped; false when stopped.
  bool Pause(std::uint32_t ms) {
    std::unique_lock<std::mutex> guard(lock);
    wake.wait_for(guard, std::chrono::milliseconds(ms), [this] { return !running.load(); });
    return running.load();
  }
};

namespace {

constexpr DWORD kPushUrlFlags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;

// The response body of the push request. Asking what is there before each
// read hands on every frame the moment it arrives (a plain read would wait
// until it had all it asked for). Once the channel is stopped it makes no
// further call: Stop may have closed the handle, and WinINet may give its
// number to another request.
class WinInetSource : public ByteSource {
 public:
  WinInetSource(HINTERNET url, const std::atomic<bool>& running) : url_(url), running_(running) {}
  int Read(std::uint8_t* buffer, int want) override {
    DWORD available = 0;
    if (!running_ || !::InternetQueryDataAvailable(url_, &available, 0, 0)) return -1;
    if (available == 0) return 0;  // the connection ended
    DWORD ask = available < static_cast<DWORD>(want) ? available : static_cast<DWORD>(want);
    DWORD got = 0;
    if (!running_ || !::InternetReadFile(url_, buffer, ask, &got)) return -1;
    return static_cast<int>(got);
  }

 private:
  HINTERNET url_;
  const std::atomic<bool>& running_;
};

// The pause before the next try of a channel that never opened, started
// at `started`: 0 once the tries have taken `waitMs`, and the owner is to
// hear of it.
std::uint32_t FirstOpenPause(ReconnectPause& pause, std::chrono::steady_clock::time_point started,
                             std::uint32_t waitMs) {
  const auto spent =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  if (spent >= static_cast<long long>(waitMs)) return 0;
  const std::uint32_t left = waitMs - static_cast<std::uint32_t>(spent);
  const std::uint32_t next = pause.After(0, 0);
  return next < left ? next : left;
}

}  // namespace

CString PushUrl(const CString& conferenceHost, int conferencePort, const CString& sessionKey) {
  CString url;
  url.Format("http://%s:%d/qjsdl/%s", static_cast<const char*>(conferenceHost), conferencePort,
             static_cast<const char*>(sessionKey));
  return url;
}

PushChannel::PushChannel() : firstOpenWaitMs_(kLoginRetryIntervalMs) {}

PushChannel::~PushChannel() { Stop(); }

void PushChannel::Start(const CString& url, std::shared_ptr<MessageDispatcher> dispatcher, HWND owner) {
  Stop();
  state_ = std::make_shared<State>();
  state_->url = url;
  state_->dispatcher = std::move(dispatcher);
  state_->owner = owner;
  state_->firstOpenWaitMs = firstOpenWaitMs_;
  std::shared_ptr<State> state = state_;
  thread_ = std::thread([state] {
    try {
      Run(state);
    } catch (...) {
      NetTrace("push channel thread ended by an exception\r\n");
    }
    std::lock_guard<std::mutex> guard(state->lock);
    state->done = true;
    state->wake.notify_all();
  });
}

void PushChannel::Run(std::shared_ptr<State> state) {
  ReconnectPause pause;
  const auto started = std::chrono::steady_clock::now();
  while (state->running) {
    PushReadResult result;
    std::chrono::steady_clock::time_point opened;
    {
      InternetHandle session(::InternetOpenA("BFQJ", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
      InternetHandle url(
          session ? ::InternetOpenUrlA(session.get(), state->url, nullptr, static_cast<DWORD>(-1), kPushUrlFlags, 0)
                  : nullptr);
      if (url && !IsSuccessStatus(HttpStatusOf(url.get()))) {
        url.Reset();  // an error page is not a push channel
      }
      if (!url) {
        if (state->connections == 0) {
          const std::uint32_t ms = FirstOpenPause(pause, started, state->firstOpenWaitMs);
          if (ms > 0) {
            if (!state->Pause(ms)) return;
            continue;
          }
        }
        if (state->owner && state->running) ::PostMessageA(state->owner, kPushChannelFailedMessage, 0, 0);
        return;
      }
      HINTERNET reading = url.get();
      if (!state->Hold(url)) return;
      ++state->connections;
      opened = std::chrono::steady_clock::now();
      WinInetSource source(reading, state->running);
      result = ReadPushFrames(
          source, [&] { return state->running.load(); },
          [&](const std::uint8_t* payload, int length) {
            ++state->frames;
            state->dispatcher->DispatchPacket(MessageChannel::Push, CString(), payload, length);
          });
      // The request closes (unless Stop closed it to end the read) before
      // the session.
      state->CloseRequest();
    }
    NetTrace("TCP connection lost");
    const auto lasted =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened).count();
    std::uint32_t ms = pause.After(result.frames, static_cast<std::uint32_t>(lasted));
    if (ms > 0 && !state->Pause(ms)) return;
  }
}

void PushChannel::Halt() {
  if (!state_) return;
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->running = false;
  state_->wake.notify_all();
}

bool PushChannel::ReaderEnded() const {
  if (!state_) return false;
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->done;
}

bool PushChannel::Stop(std::uint32_t waitMs) {
  if (!state_) return true;
  std::shared_ptr<State> state = std::move(state_);
  bool ended;
  {
    std::unique_lock<std::mutex> guard(state->lock);
    state->running = false;
    state->wake.notify_all();
  }
  state->CloseRequest();
  {
    std::unique_lock<std::mutex> guard(state->lock);
    ended = state->wake.wait_for(guard, std::chrono::milliseconds(waitMs), [&] { return state->done; });
  }
  if (ended) {
    thread_.join();
  } else {
    // Still blocked in a read the service has not ended: it owns a share
    // of its state and ends by itself when the read returns.
    NetTrace("push channel reader still blocked; left to end by itself\r\n");
    thread_.detach();
  }
  return ended;
}

bool PushChannel::Running() const { return state_ != nullptr; }

int PushChannel::Connections() const { return state_ ? state_->connections.load() : 0; }
int PushChannel::Frames() const { return state_ ? state_->frames.load() : 0; }

}  // namespace orvo::net
