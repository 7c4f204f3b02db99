/*
 * Turns call-signal texts into values and back: ParseCallAnswer compares whole texts,
 * ParseCallRequest reads the body that FormatCallRequest writes, and IsFromPeer checks a sender.
 * The functions share no state.
 */
#include "CallSignals.h"

#include <algorithm>

namespace orvo::media {

CallAnswer ParseCallAnswer(const CString& body) {
  if (body == kAnswerAccepted) return CallAnswer::Accepted;
  if (body == kAnswerBusy) return CallAnswer::Busy;
  if (body == kAnswerDenied) return CallAnswer::Denied;
  return CallAnswer::Other;
}

namespace {

// Leading decimal digits; stops growing at the top of the range, so a
// hundred digits cannot overflow.
int LeadingNumber(const char* text) {
  long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    // Capping at each step also bounds the next product: at most 1000000 * 10 + 9, which fits a
    // 32-bit long.
    value = std::min<long>(value * 10 + (*text - '0'), 1000000L);
  }
  return static_cast<int>(value);
}

}  // namespace

CallRequest ParseCallRequest(const CString& body) {
  CallRequest request;
  int start = 0;
  const int length = body.GetLength();
  while (start <= length) {
    int end = body.Find("\r\n", start);
    // The last line has no "\r\n" and runs to the end of the body; start then becomes length + 2,
    // which ends the loop.
    if (end < 0) end = length;
    const CString line = body.Mid(start, end - start);
    if (line.Left(3) == "bw:") {
      request.hasBandwidth = true;
      request.bandwidth = std::clamp(LeadingNumber(static_cast<const char*>(line) + 3), kMinBandwidth, kMaxBandwidth);
    } else if (line.Left(4) == "msg:") {
      request.greeting = line.Mid(4);
    }
    start = end + 2;
  }
  return request;
}

CString FormatCallRequest(int bandwidth, const CString& greeting) {
  CString text;
  text.Format("bw:%d\r\nmsg:%s", bandwidth, static_cast<const char*>(greeting));
  return text;
}

bool IsFromPeer(const CString& from, const net::PeerRecord& peer) {
  CString expected;
  expected.Format("%s:%d", static_cast<const char*>(peer.address), peer.port);
  // Without the empty check, a record with no address and port 0 would match the text ":0".
  return !peer.address.IsEmpty() && from == expected;
}

}  // namespace orvo::media
