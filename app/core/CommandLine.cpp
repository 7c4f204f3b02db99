/*
 * Turns the raw command line into a start decision and, for a hand-over, into a filled HandOver.
 * DecideStart works on the token from FirstToken; ParseHandOver splits the whole text again and
 * picks the mode by the path's prefix. A refused peer or missing fields are only flagged in the
 * result, so the caller must check both before acting.
 */
#include "CommandLine.h"

#include <cstring>

namespace orvo::app {

namespace {

bool BeginsWith(const CString& text, const char* prefix) { return text.Find(prefix) == 0; }

int Length(const char* text) { return static_cast<int>(std::strlen(text)); }

void ReadSendFilesFields(HandOver& handOver) {
  CString list = handOver.path.Mid(Length(kSendFilesPrefix));
  int position = 0;
  for (CString& field : handOver.fields) {
    // A negative position means no token was left: "a||b|c" yields a, b and c, and the fourth call
    // sets missingFields. Text after a fourth field is ignored.
    field = list.Tokenize("|", position);
    if (position < 0) {
      handOver.missingFields = true;
      return;
    }
  }
}

void ReadVideoCall(HandOver& handOver) {
  CString rest = handOver.path.Mid(Length(kVideoCallPrefix));
  struct Letter {
    const char* lead;
    std::int32_t quality;
  };
  static const Letter kLetters[] = {
      {"L/", kVideoQualityLow}, {"M/", kVideoQualityMedium}, {"H/", kVideoQualityHigh}};
  // "H/hello" gives quality 30 and the text "hello"; a rest without a listed letter is kept whole
  // at low quality.
  for (const Letter& letter : kLetters) {
    if (BeginsWith(rest, letter.lead)) {
      handOver.quality = letter.quality;
      handOver.callText = rest.Mid(2);
      return;
    }
  }
  handOver.quality = kVideoQualityLow;
  handOver.callText = rest;
}

}  // namespace

CString FirstToken(const CString& commandLine) {
  int position = 0;
  return commandLine.Tokenize(":", position);
}

StartDecision DecideStart(const CString& firstToken, std::uint32_t mutexCreationError) {
  StartDecision decision;
  // An argument wins over the mutex, whose error code counts only for a start without one.
  if (!firstToken.IsEmpty()) {
    decision.closeMutex = true;
    decision.action = firstToken == kAfterInstallToken ? StartDecision::kAfterInstall : StartDecision::kHandOver;
    return decision;
  }
  decision.action =
      mutexCreationError == kErrorAlreadyExists ? StartDecision::kAlreadyRunning : StartDecision::kMainWindow;
  return decision;
}

bool IsAcceptablePeer(const CString& peer) {
  for (int i = 0; i < peer.GetLength(); ++i) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    unsigned char c = static_cast<unsigned char>(peer[i]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}

CString WithoutLineBreaks(const CString& text) {
  CString clean(text);
  clean.Remove('\r');
  clean.Remove('\n');
  return clean;
}

HandOver ParseHandOver(const CString& commandLine) {
  HandOver handOver;
  int position = 0;
  handOver.peer = commandLine.Tokenize(":", position);
  // Stripped before the prefix test and the split, so the fields cut from the path hold no CR or
  // LF either.
  handOver.path = WithoutLineBreaks(commandLine.Tokenize(":", position));
  handOver.peerRefused = !IsAcceptablePeer(handOver.peer);
  if (BeginsWith(handOver.path, kSendFilesPrefix)) {
    handOver.mode = HandOver::kSendFiles;
    ReadSendFilesFields(handOver);
  } else if (BeginsWith(handOver.path, kVoiceCallPrefix)) {
    handOver.mode = HandOver::kVoiceCall;
    handOver.callText = handOver.path.Mid(Length(kVoiceCallPrefix));
  } else if (BeginsWith(handOver.path, kVideoCallPrefix)) {
    handOver.mode = HandOver::kVideoCall;
    ReadVideoCall(handOver);
  }
  return handOver;
}

}  // namespace orvo::app
