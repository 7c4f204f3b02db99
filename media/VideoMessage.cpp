/*
 * Passes each message to the installed handler, or to the media's error display when there is
 * none.
 */
#include "VideoMessage.h"

#include "MediaMessages.h"

#include <mutex>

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
  // Called from a copy, outside the lock, so a handler may itself replace the handler without
  // deadlock.
  VideoMessageHandler h;
  {
    std::lock_guard<std::mutex> hold(handlerLock);
    h = handler;
  }
  if (h) {
    h(text, caption);
    return;
  }
  ShowMediaError(text, caption, kMediaErrorIcon);
}

}  // namespace orvo::media
