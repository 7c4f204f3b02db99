// The messages the voice path shows when the sound card cannot be set up.
// They come from worker threads, so they go through a handler that the
// program leaves at a message box and tests replace (no box may wait for a
// click under a headless display).
#ifndef ORVO_MEDIA_MEDIAMESSAGES_H
#define ORVO_MEDIA_MEDIAMESSAGES_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include <afx.h>

#include <functional>

namespace orvo::media {

constexpr unsigned kMediaErrorIcon = 0x10;  // MB_ICONERROR

using MediaErrorHandler = std::function<void(const CString& text, const CString& caption, unsigned flags)>;
// Null gives back the message box.
void SetMediaErrorHandler(MediaErrorHandler handler);
void ShowMediaError(const CString& text, const CString& caption, unsigned flags = 0);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_MEDIAMESSAGES_H
