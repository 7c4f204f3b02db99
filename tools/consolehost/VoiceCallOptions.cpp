/*
 * Turns the text of one voice setting into a field of VoiceCallOptions, and reports through
 * `known` whether the key was a voice setting.
 */
#include "VoiceCallOptions.h"

#include <cstdlib>

bool ApplyVoiceCallOption(VoiceCallOptions& o, const std::string& key, const std::string& value, bool& known,
                          std::string& error) {
  known = true;
  if (key == "voice-call") {
    o.callPeer = value.c_str();
  } else if (key == "voice-source") {
    o.source = value.c_str();
  } else if (key == "voice-record") {
    o.record = value.c_str();
  } else if (key == "voice-answer" || key == "voice-seconds") {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    const long max = key == "voice-answer" ? 1 : 86400;
    // The empty test is needed because strtol reads "" as 0 and stops at its end, just as for a
    // good number. Zero seconds is accepted.
    if (value.empty() || *end != '\0' || n < 0 || n > max) {
      error = "bad number for " + key + ": " + value;
      return false;
    }
    if (key == "voice-answer") o.answer = n != 0;
    else o.seconds = static_cast<std::uint32_t>(n);
  } else {
    known = false;
  }
  return true;
}

