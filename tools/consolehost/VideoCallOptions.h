// The console host's video-call settings (keys video-*), kept apart from
// the call itself so that the settings parser needs no hub.
#ifndef ORVO_CONSOLEHOST_VIDEOCALLOPTIONS_H
#define ORVO_CONSOLEHOST_VIDEOCALLOPTIONS_H

#include <afx.h>

#include <cstdint>
#include <string>

struct VideoCallOptions {
  CString callPeer;          // video-call: the peer to call (empty: no call)
  bool answer = false;       // video-answer: accept incoming video calls
  CString source = "pattern";  // video-source: "pattern" or a raw bgr24 file
  CString mediaFile;         // video-media: a media file played through the file graph instead
  int sourceWidth = 320;     // video-source-size WxH (of a raw file, and of the pattern)
  int sourceHeight = 240;
  int sourceFps = 30;        // video-source-fps
  int bandwidth = 20;        // video-bandwidth: the quality code asked for
  std::uint32_t seconds = 5;  // video-seconds: how long the caller talks
  CString record;            // video-record: where received frames go
};

// Handles a video-* key; false with `error` for a bad value. `known` tells
// whether the key was one of them.
bool ApplyVideoCallOption(VideoCallOptions& o, const std::string& key, const std::string& value, bool& known,
                          std::string& error);

#endif  // ORVO_CONSOLEHOST_VIDEOCALLOPTIONS_H
