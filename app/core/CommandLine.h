// What the command line asks of Orvo5, decided without touching the system.
//
// The program has two lives. Without arguments it is the resident service
// (one per machine); with "peer:path", as the browser add-ons start it, it
// is a short-lived hand-over process running one dialog for that peer; the
// argument "_AfterInstall_" only confirms an installation.
//
// Tokens are split as the framework's CString::Tokenize splits them: leading
// delimiters are skipped, a run of delimiters counts as one, and an empty
// field between two delimiters is not a field.
//
// Classes in this file: StartDecision, HandOver. Functions: FirstToken,
// DecideStart, ParseHandOver, IsAcceptablePeer, WithoutLineBreaks.
#ifndef ORVO_APP_COMMANDLINE_H
#define ORVO_APP_COMMANDLINE_H

#include <afx.h>

#include <cstdint>

namespace orvo::app {

// The argument of an installer's last step.
constexpr const char kAfterInstallToken[] = "_AfterInstall_";
// Path prefixes of the hand-over modes; any other path is a download.
constexpr const char kSendFilesPrefix[] = "/_SF_/";
constexpr const char kVoiceCallPrefix[] = "/_AUDIO_/";
constexpr const char kVideoCallPrefix[] = "/_VIDEO_/";
// Video quality of a call by the letter after the video prefix.
constexpr std::int32_t kVideoQualityLow = 10;
constexpr std::int32_t kVideoQualityMedium = 20;
constexpr std::int32_t kVideoQualityHigh = 30;
constexpr int kSendFilesFieldCount = 4;
// GetLastError after CreateMutexA when the mutex was there already.
constexpr std::uint32_t kErrorAlreadyExists = 183;

// The first ':'-separated token of the raw command line (without the
// program name).
CString FirstToken(const CString& commandLine);

// What start-up does with the first token and the single-instance mutex.
struct StartDecision {
  enum Action {
    kAlreadyRunning,  // show the "already running" box and end at once
    kAfterInstall,    // show the installed box and end
    kMainWindow,      // the resident service
    kHandOver,        // one dialog for a peer (ParseHandOver)
  };
  Action action = kMainWindow;
  // A hand-over process never holds the mutex, so that it runs beside the
  // resident one and never keeps a later resident start out.
  bool closeMutex = false;
};

StartDecision DecideStart(const CString& firstToken, std::uint32_t mutexCreationError);

// One hand-over, as the command line "peer:path" describes it.
struct HandOver {
  enum Mode { kDownload, kSendFiles, kVoiceCall, kVideoCall };
  Mode mode = kDownload;
  CString peer;
  CString path;  // the whole second token (a download's path)
  // Send files: the four '|' fields, in order (sender's user name and
  // password, the receiver's upload account and password).
  CString fields[kSendFilesFieldCount];
  bool missingFields = false;  // fewer than four: "Please fill all the input fields!"
  // Voice and video call: the text sent with the request.
  CString callText;
  std::int32_t quality = kVideoQualityLow;  // video call
  // The peer holds a control character or a path separator: it would be
  // joined into the rendezvous request's lines, so nothing is started.
  bool peerRefused = false;
};

// Splits the raw command line into peer and path and the mode's fields.
// Texts that come from a web page reach "\r\n"-joined message bodies, so CR
// and LF are dropped from the path and every field.
HandOver ParseHandOver(const CString& commandLine);

// A peer name is a user name of the service: no control characters, no
// '/' or '\\'.
bool IsAcceptablePeer(const CString& peer);
CString WithoutLineBreaks(const CString& text);

}  // namespace orvo::app

#endif  // ORVO_APP_COMMANDLINE_H
