#include "MediaMessages.h"

#include "NetTrace.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace orvo::media {

namespace {

struct Message {
  CString text;
  CString caption;
  unsigned flags = 0;
};

struct Shower {
  MediaMessageShower* shower;
  std::function<void()> notify;
};

std::mutex g_lock;  // guards g_handler, g_showers and g_waiting
MediaErrorHandler g_handler;
std::vector<Shower> g_showers;  // the last one is told
std::deque<Message> g_waiting;

void Show(const MediaErrorHandler& handler, const Message& message) {
  if (handler) {
    handler(message.text, message.caption, message.flags);
    return;
  }
#ifdef _WIN32
  MessageBoxA(nullptr, message.text, message.caption, MB_OK | message.flags);
#else
  std::fprintf(stderr, "%s: %s\n", static_cast<const char*>(message.caption), static_cast<const char*>(message.text));
#endif
}

}  // namespace

void SetMediaErrorHandler(MediaErrorHandler handler) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_handler = std::move(handler);
}

void ShowMediaError(const CString& text, const CString& caption, unsigned flags) {
  Message message{text, caption, flags};
  MediaErrorHandler handler;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_showers.empty()) {
      g_waiting.push_back(std::move(message));
      g_showers.back().notify();
      return;
    }
    handler = g_handler;
  }
  Show(handler, message);
}

MediaMessageShower::MediaMessageShower(std::function<void()> notify) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_showers.push_back({this, std::move(notify)});
  // Messages left by a shower that went before are this one's now.
  if (!g_waiting.empty()) g_showers.back().notify();
}

MediaMessageShower::~MediaMessageShower() {
  showing_->gone = true;
  std::lock_guard<std::mutex> hold(g_lock);
  for (auto it = g_showers.begin(); it != g_showers.end(); ++it) {
    if (it->shower == this) {
      g_showers.erase(it);
      break;
    }
  }
  if (g_waiting.empty()) return;
  if (!g_showers.empty()) {
    g_showers.back().notify();
  } else {
    net::NetTrace("media: %d message(s) dropped, their window has gone\r\n", static_cast<int>(g_waiting.size()));
    g_waiting.clear();
  }
}

void MediaMessageShower::ShowWaiting() {
  // The box below runs the thread's messages: the window that owns this
  // shower may close and destroy it before the box returns.
  const std::shared_ptr<Showing> showing = showing_;
  if (showing->now) return;
  showing->now = true;
  struct Done {
    Showing& state;
    ~Done() { state.now = false; }
  } done{*showing};
  for (;;) {
    Message message;
    MediaErrorHandler handler;
    {
      std::lock_guard<std::mutex> hold(g_lock);
      // A shower that went has handed what waits on, or dropped it.
      if (showing->gone || g_waiting.empty()) return;
      message = std::move(g_waiting.front());
      g_waiting.pop_front();
      handler = g_handler;
    }
    Show(handler, message);
  }
}

}  // namespace orvo::media
