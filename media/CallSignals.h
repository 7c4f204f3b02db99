// The call-signalling messages between two programs: their types, the
// answer texts, and the body of a video-call request ("bw:%d\r\nmsg:%s").
#ifndef ORVO_MEDIA_CALLSIGNALS_H
#define ORVO_MEDIA_CALLSIGNALS_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "MessageRoutes.h"
#include "PeerRecord.h"

#include <afx.h>

#include <cstdint>

namespace orvo::media {

// The message types of calls (net's table holds their numbers).
using net::kCallAnswerType;
using net::kCallAudioType;
using net::kCallHangUpType;
using net::kCallRequestType;
using net::kCallVideoType;
using net::kChatAnswerType;
using net::kChatAudioType;
using net::kChatHangUpType;
using net::kChatRequestType;

constexpr const char* kAnswerAccepted = "Accepted";
constexpr const char* kAnswerBusy = "Busy";
constexpr const char* kAnswerDenied = "Denied";
constexpr const char* kHangUpText = "HangUp";

// The capture quality codes a caller may ask for.
constexpr int kMinBandwidth = 10;
constexpr int kMaxBandwidth = 50;
constexpr int kDefaultBandwidth = 10;

enum class CallAnswer { Accepted, Busy, Denied, Other };
// Exactly one of the three texts; anything else is no answer.
CallAnswer ParseCallAnswer(const CString& body);

struct CallRequest {
  bool hasBandwidth = false;
  int bandwidth = 0;  // within kMinBandwidth..kMaxBandwidth when present
  CString greeting;   // empty when no "msg:" line came
};

// Lines split at "\r\n", empty ones skipped; "bw:" gives the leading
// decimal digits (none give 0), read without overflow and kept within
// 10..50; "msg:" the rest of the line; the last occurrence wins.
CallRequest ParseCallRequest(const CString& body);
CString FormatCallRequest(int bandwidth, const CString& greeting);

// Whether a datagram's source "ip:port" is the peer's address and port.
bool IsFromPeer(const CString& from, const net::PeerRecord& peer);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLSIGNALS_H
