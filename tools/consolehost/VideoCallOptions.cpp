/*
 * Turns the text of one video setting into a field of VideoCallOptions. Numbers are checked
 * against their range before anything is stored, so a bad value leaves the options as they were.
 */
#include "VideoCallOptions.h"

#include <cstdlib>

namespace {

// The whole text must be a number. One too big for a long comes back from strtol as the largest
// long and fails the range test; `out` changes only on success.
bool ReadLong(const std::string& text, long min, long max, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

bool ApplyVideoCallOption(VideoCallOptions& o, const std::string& key, const std::string& value, bool& known,
                          std::string& error) {
  known = true;
  long n = 0;
  if (key == "video-call") {
    o.callPeer = value.c_str();
  } else if (key == "video-source") {
    o.source = value.c_str();
  } else if (key == "video-media") {
    o.mediaFile = value.c_str();
  } else if (key == "video-record") {
    o.record = value.c_str();
  } else if (key == "video-source-size") {
    long w = 0, h = 0;
    const std::size_t x = value.find('x');
    // "640x480" splits at 3 into 640 and 480. "640x480x2" is refused, because its second part,
    // "480x2", does not end after the number.
    if (x == std::string::npos || !ReadLong(value.substr(0, x), 16, 2048, w) || !ReadLong(value.substr(x + 1), 16, 2048, h)) {
      error = "bad size for video-source-size (WxH): " + value;
      return false;
    }
    o.sourceWidth = static_cast<int>(w);
    o.sourceHeight = static_cast<int>(h);
  } else if (key == "video-answer" || key == "video-source-fps" || key == "video-bandwidth" || key == "video-seconds") {
    const long max = key == "video-answer" ? 1 : key == "video-source-fps" ? 120 : key == "video-bandwidth" ? 50 : 86400;
    // Only the answer switch may be 0; a rate, bandwidth or time starts at 1.
    if (!ReadLong(value, key == "video-answer" ? 0 : 1, max, n)) {
      error = "bad number for " + key + ": " + value;
      return false;
    }
    if (key == "video-answer") o.answer = n != 0;
    else if (key == "video-source-fps") o.sourceFps = static_cast<int>(n);
    else if (key == "video-bandwidth") o.bandwidth = static_cast<int>(n);
    else o.seconds = static_cast<std::uint32_t>(n);
  } else {
    known = false;
  }
  return true;
}

