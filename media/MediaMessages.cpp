#include "MediaMessages.h"

#include <cstdio>
#include <mutex>

namespace orvo::media {

namespace {
std::mutex g_handlerLock;  // guards g_handler
MediaErrorHandler g_handler;
}  // namespace

void SetMediaErrorHandler(MediaErrorHandler handler) {
  std::lock_guard<std::mutex> hold(g_handlerLock);
  g_handler = std::move(handler);
}

void ShowMediaError(const CString& text, const CString& caption, unsigned flags) {
  MediaErrorHandler handler;
  {
    std::lock_guard<std::mutex> hold(g_handlerLock);
    handler = g_handler;
  }
  if (handler) {
    handler(text, caption, flags);
    return;
  }
#ifdef _WIN32
  MessageBoxA(nullptr, text, caption, MB_OK | flags);
#else
  std::fprintf(stderr, "%s: %s\n", static_cast<const char*>(caption), static_cast<const char*>(text));
#endif
}

}  // namespace orvo::media
