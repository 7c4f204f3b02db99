// The messages the media show the user when a sound card, a capture or a
// graph cannot be set up ("DirectSound Create() Failed.", "Error handling
// DirectSound notifications. ", a graph step that failed).
//
// A message arises on whatever thread met the failure, and that thread may
// hold a call's locks (a voice path opens as its call begins: under the
// call's transition and audio locks, on the window's thread or on the hub's
// receive thread inside the dispatcher), or be a thread that the end of a
// call waits for (the capture threads). A message box there keeps those
// locks, or that wait, until OK is pressed; and the box's own message loop
// runs the window's clicks and notices, whose hang-ups take the same locks
// again and never return. So while a window shows the media's messages
// (MediaMessageShower; MediaMessageWindow is the program's), a message is
// never shown where it arises: it waits here, and that window is told to
// show it on its own thread, where no call's lock is held.
//
// Without such a window (the console host, tests of the media alone) a
// message is shown where it arises.
//
// Classes in this file: MediaMessageShower.
#ifndef ORVO_MEDIA_MEDIAMESSAGES_H
#define ORVO_MEDIA_MEDIAMESSAGES_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include <afx.h>

#include <functional>
#include <memory>

namespace orvo::media {

constexpr unsigned kMediaErrorIcon = 0x10;  // MB_ICONERROR

// How a message is shown (in place of the message box): tests and the
// console host replace it. Null gives back the message box.
using MediaErrorHandler = std::function<void(const CString& text, const CString& caption, unsigned flags)>;
void SetMediaErrorHandler(MediaErrorHandler handler);

// From any thread. While a shower is open this only queues the message and
// tells the shower; it never waits for the user.
void ShowMediaError(const CString& text, const CString& caption, unsigned flags = 0);

// The place that shows the media's messages on its own thread. While one is
// open, messages wait for it; when several are, the one opened last is
// told. Made and destroyed on the thread that shows.
class MediaMessageShower {
 public:
  // `notify` tells the shower's thread that messages wait (a window posts
  // itself a notice). It is called from the thread that raised the message,
  // with the messages' lock held: it may only post.
  explicit MediaMessageShower(std::function<void()> notify);
  // Messages still waiting when the last shower goes are dropped: the
  // window they were for has gone.
  ~MediaMessageShower();
  MediaMessageShower(const MediaMessageShower&) = delete;
  MediaMessageShower& operator=(const MediaMessageShower&) = delete;

  // On the shower's thread, on its notice: shows the waiting messages one
  // after the other. Called again while one is shown (the box's own loop
  // ran another notice), it returns at once: the first call shows the rest.
  // The box's loop may also destroy the shower (its window closes): the
  // call then shows nothing more and touches the shower no more.
  void ShowWaiting();

 private:
  // Outlives the shower while a ShowWaiting of it is under way; only the
  // shower's thread reads and writes it.
  struct Showing {
    bool now = false;   // a message of this shower is up
    bool gone = false;  // the shower was destroyed meanwhile
  };
  std::shared_ptr<Showing> showing_ = std::make_shared<Showing>();
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_MEDIAMESSAGES_H
