// The console host's voice-call settings (keys voice-*), kept apart from
// the call itself so that the settings parser needs no hub.
#ifndef ORVO_CONSOLEHOST_VOICECALLOPTIONS_H
#define ORVO_CONSOLEHOST_VOICECALLOPTIONS_H

#include <afx.h>

#include <cstdint>
#include <string>

struct VoiceCallOptions {
  CString callPeer;            // voice-call: the peer to call (empty: no call)
  bool answer = false;         // voice-answer: accept incoming voice calls
  CString source;              // voice-source: a .wav (8000 Hz 16-bit mono) or raw PCM file
  std::uint32_t seconds = 6;   // voice-seconds: how long the caller talks
  CString record;              // voice-record: where what is heard goes
};

// Handles a voice-* key; false with `error` for a bad value.
bool ApplyVoiceCallOption(VoiceCallOptions& o, const std::string& key, const std::string& value, bool& known,
                          std::string& error);

#endif  // ORVO_CONSOLEHOST_VOICECALLOPTIONS_H
