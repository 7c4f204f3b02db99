// Messages the video engine shows the user (allocation failures). They may
// come from the capture thread, which a call's end waits for under the
// call's video lock, so they go through a handler that a test or a console
// program can replace; the default is the media's messages
// (MediaMessages.h), which a window shows on its own thread.
#ifndef ORVO_MEDIA_VIDEOMESSAGE_H
#define ORVO_MEDIA_VIDEOMESSAGE_H

#include <functional>
#include <string>

namespace orvo::media {

using VideoMessageHandler = std::function<void(const std::string& text, const std::string& caption)>;

// An empty handler restores the default.
void SetVideoMessageHandler(VideoMessageHandler handler);
void ShowVideoMessage(const char* text, const char* caption);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOMESSAGE_H
