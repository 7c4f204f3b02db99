// Messages the video engine shows the user (allocation failures, a graph
// that cannot be built). They may come from the capture thread, so they go
// through a handler that a test or a console program can replace; the
// default is a message box on Windows and standard error elsewhere.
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
