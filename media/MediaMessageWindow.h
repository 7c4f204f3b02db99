// The program's shower of the media's messages (MediaMessages.h): a
// message-only window on the thread of the window that owns the calls. A
// message raised anywhere posts it a notice, and it shows the waiting
// messages from its own window procedure, so from that thread's message
// loop, where no call's lock is held.
//
// Classes in this file: MediaMessageWindow.
#ifndef ORVO_MEDIA_MEDIAMESSAGEWINDOW_H
#define ORVO_MEDIA_MEDIAMESSAGEWINDOW_H

#include "MediaMessages.h"  // first: Winsock 2 before <windows.h>

#include <memory>

namespace orvo::media {

class MediaMessageWindow {
 public:
  MediaMessageWindow() = default;
  ~MediaMessageWindow() { Close(); }
  MediaMessageWindow(const MediaMessageWindow&) = delete;
  MediaMessageWindow& operator=(const MediaMessageWindow&) = delete;

  // On the thread that is to show the messages: from now on they wait for
  // it. False when the window could not be made (messages are then shown
  // where they arise, as without a window).
  bool Open();
  // On the same thread: messages no longer wait for it.
  void Close();
  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  std::unique_ptr<MediaMessageShower> shower_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_MEDIAMESSAGEWINDOW_H
