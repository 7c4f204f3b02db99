#include "VideoMessage.h"

#include <cstdio>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvo::media {

namespace {
std::mutex handlerLock;  // guards handler
VideoMessageHandler handler;
}  // namespace

void SetVideoMessageHandler(VideoMessageHandler h) {
  std::lock_guard<std::mutex> hold(handlerLock);
  handler = std::move(h);
}

void ShowVideoMessage(const char* text, const char* caption) {
  VideoMessageHandler h;
  {
    std::lock_guard<std::mutex> hold(handlerLock);
    h = handler;
  }
  if (h) {
    h(text, caption);
    return;
  }
#ifdef _WIN32
  MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
#else
  std::fprintf(stderr, "%s: %s\n", caption, text);
#endif
}

}  // namespace orvo::media
