/*
 * Turns "--KEY VALUE" arguments and KEY=VALUE file lines into fields of one HostOptions. Both
 * routes end in ApplyHostOption, which tries the text keys, then the number keys, then the video
 * and voice option handlers. Settings take effect in the order they are read, so a later one
 * overwrites an earlier one. The first failure stops the parse with a message in error, and
 * settings applied before it stay in the struct.
 */
#include "HostOptions.h"

#include <cstdlib>
#include <fstream>

namespace {

// Accepts text only if strtol consumes it to the end: "80" passes, "80x" stops at the 'x' and
// fails, and a lone space converts nothing, so end still points at the space. An overflowing
// number comes back as the largest or smallest long, which the range check refuses as long as the
// limits lie inside those extremes. out is untouched on failure.
bool ReadNumber(const std::string& text, long min, long max, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

const char* HostUsage() {
  return "usage: orvo_consolehost [--settings FILE] [--KEY VALUE]...\n"
         "keys: user password host-name web-host web-port conference-host conference-port\n"
         "      rendezvous-host rendezvous-port local-web-port public-folder protected-folder\n"
         "      protected-user protected-password incoming-folder incoming-user incoming-password\n"
         "      hosted-folder shared-folders incoming-folder-on web-server stop-file\n"
         "      start-attempts retry-interval-ms exit-after-ms\n"
         "      video-call PEER (call without logging in) video-answer 0|1 video-source pattern|FILE.bgr\n"
         "      video-source-size WxH video-source-fps video-bandwidth video-seconds video-record FILE.bgr\n"
         "      video-media FILE (a media file, e.g. AVI, as the camera instead of video-source)\n"
         "      voice-call PEER (call without logging in) voice-answer 0|1 voice-source FILE.wav|FILE.raw\n"
         "      voice-seconds voice-record FILE.raw (8000 Hz 16-bit mono)\n"
         "peer actions (no login; the host ends with 0 when the file arrived whole):\n"
         "      --fetch-from PEER --fetch-path PATH --fetch-into FILE\n"
         "      --send-to PEER --send-file FILE [--send-name NAME] --folder-account A --folder-password P\n"
         "      [--connect-timeout-ms MS]\n"
         "A settings file holds the same keys as KEY=VALUE lines (# starts a comment).\n"
         "Ctrl+C or the stop file ends the host.\n";
}

bool ApplyHostOption(HostOptions& o, const std::string& key, const std::string& value, std::string& error) {
  // Each row ties a key to the field it fills, so a new text setting needs just a row here. Text
  // values are stored unchecked, and an empty value clears the field.
  struct Text { const char* key; CString* field; };
  const Text texts[] = {
      {"user", &o.server.userName},
      {"password", &o.server.password},
      {"host-name", &o.hostName},
      {"web-host", &o.server.webServiceHost},
      {"conference-host", &o.server.conferenceHost},
      {"rendezvous-host", &o.server.rendezvousHost},
      {"public-folder", &o.publicFolder},
      {"protected-folder", &o.protectedFolder},
      {"protected-user", &o.protectedUser},
      {"protected-password", &o.protectedPassword},
      {"incoming-folder", &o.incomingFolder},
      {"incoming-user", &o.incomingUser},
      {"incoming-password", &o.incomingPassword},
      {"hosted-folder", &o.hostedFolder},
      {"stop-file", &o.stopFile},
      {"fetch-from", &o.fetchFrom},
      {"fetch-path", &o.fetchPath},
      {"fetch-into", &o.fetchInto},
      {"send-to", &o.sendTo},
      {"send-file", &o.sendFile},
      {"send-name", &o.sendName},
      {"folder-account", &o.folderAccount},
      {"folder-password", &o.folderPassword},
  };
  for (const Text& t : texts) {
    if (key == t.key) {
      *t.field = value.c_str();
      return true;
    }
  }
  long n = 0;
  // Limits are inclusive and checked before anything is stored. No minimum is negative, so the
  // unsigned casts below cannot wrap. Each row also needs a branch in the chain below, otherwise
  // its key would be accepted without being stored.
  struct Number { const char* key; long min; long max; };
  const Number numbers[] = {
      {"web-port", 1, 65535}, {"conference-port", 1, 65535}, {"rendezvous-port", 1, 65535},
      {"local-web-port", 0, 65535}, {"shared-folders", 0, 1}, {"incoming-folder-on", 0, 1},
      {"web-server", 0, 1}, {"start-attempts", 1, 100}, {"retry-interval-ms", 0, 3600000},
      {"exit-after-ms", 0, 86400000}, {"connect-timeout-ms", 1, 3600000},
  };
  for (const Number& num : numbers) {
    if (key != num.key) continue;
    if (!ReadNumber(value, num.min, num.max, n)) {
      error = "bad number for " + key + ": " + value;
      return false;
    }
    if (key == "web-port") o.server.webServicePort = n;
    else if (key == "conference-port") o.server.conferencePort = n;
    else if (key == "rendezvous-port") o.server.rendezvousPort = n;
    else if (key == "local-web-port") o.localWebPort = n;
    else if (key == "shared-folders") o.sharedFolders = static_cast<int>(n);
    else if (key == "incoming-folder-on") o.incomingFolderOn = static_cast<int>(n);
    else if (key == "web-server") o.webServer = n != 0;
    else if (key == "start-attempts") o.startAttempts = static_cast<int>(n);
    else if (key == "retry-interval-ms") o.retryIntervalMs = static_cast<std::uint32_t>(n);
    else if (key == "exit-after-ms") o.exitAfterMs = static_cast<std::uint32_t>(n);
    else if (key == "connect-timeout-ms") o.connectTimeoutMs = static_cast<std::uint32_t>(n);
    return true;
  }
  // The return value and the flag say different things: false ends the parse with the handler's
  // error, while true with the flag still false passes the key on to the next handler.
  bool videoKey = false;
  if (!ApplyVideoCallOption(o.video, key, value, videoKey, error)) return false;
  if (videoKey) return true;
  bool voiceKey = false;
  if (!ApplyVoiceCallOption(o.voice, key, value, voiceKey, error)) return false;
  if (voiceKey) return true;
  error = "unknown setting: " + key;
  return false;
}

bool LoadHostSettingsFile(HostOptions& options, const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Only spaces count as blank, and '#' starts a comment only as the first non-space character.
    // In "web-port = 8080 # main" the value becomes "8080 # main", which ReadNumber refuses.
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '#') continue;
    // Splitting at the first '=' lets a value contain more of them: "password=a=b" gives the key
    // "password" and the value "a=b".
    std::size_t eq = line.find('=', start);
    if (eq == std::string::npos) {
      error = "no '=' in a line of " + path;
      return false;
    }
    std::string key = line.substr(start, eq - start);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    std::string value = line.substr(eq + 1);
    std::size_t v = value.find_first_not_of(' ');
    value = v == std::string::npos ? std::string() : value.substr(v);
    if (!ApplyHostOption(options, key, value, error)) return false;
  }
  return true;
}

bool ParseHostCommandLine(HostOptions& options, int argc, char** argv, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // rfind with position 0 matches only at the start of the argument. A key in last place has no
    // value and is refused here, which keeps argv[++i] below argc.
    if (arg.rfind("--", 0) != 0 || i + 1 >= argc) {
      error = "expected --KEY VALUE at " + arg;
      return false;
    }
    std::string key = arg.substr(2);
    std::string value = argv[++i];
    // The file is loaded at the point where --settings stands, so it overrides switches to its
    // left and is overridden by those to its right.
    bool ok = key == "settings" ? LoadHostSettingsFile(options, value, error) : ApplyHostOption(options, key, value, error);
    if (!ok) return false;
  }
  return true;
}
