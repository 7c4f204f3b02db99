// The test's side of the stand-in of the service: its ports (from the
// ORVO_STANDIN_* variables that the stand-in gives the program it runs) and
// its control interface over plain WinINet.
#pragma once

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include <afx.h>

#include <string>

namespace orvo::test {

class StandinControl {
 public:
  StandinControl();
  bool Available() const { return controlPort_ != 0; }
  CString Host() const { return host_; }
  int WebPort() const { return webPort_; }
  int PushPort() const { return pushPort_; }
  int RendezvousPort() const { return rendezvousPort_; }
  int ControlPort() const { return controlPort_; }

  // One request to the control interface; returns the HTTP status (0 when
  // it could not be sent) and fills `reply`. `replyWaitMs`: how long its
  // answer may take (0: WinINet's own limit).
  int Request(const char* verb, const std::string& pathAndQuery, const std::string& body, std::string& reply,
              DWORD replyWaitMs = 0);
  int Get(const std::string& pathAndQuery, std::string& reply) { return Request("GET", pathAndQuery, "", reply); }
  int Post(const std::string& pathAndQuery, const std::string& body = "") {
    std::string ignored;
    return Request("POST", pathAndQuery, body, ignored);
  }
  // Sequence number of the last recorded event.
  long LastSeq();
  // The first event after `since` of that kind matching the extra query
  // ("&name=login"), waiting up to `seconds` (times the machine's speed
  // factor); empty when none came.
  std::string Wait(const std::string& kind, long since, const std::string& extra = "", double seconds = 5);
  // Number of events after `since` of that kind.
  int Count(const std::string& kind, long since, const std::string& extra = "");

 private:
  CString host_;
  int webPort_ = 0, pushPort_ = 0, rendezvousPort_ = 0, controlPort_ = 0;
};

// The raw text of a JSON field's value (a string without its quotes).
std::string JsonField(const std::string& json, const std::string& name);
// Percent-encodes bytes for a query string.
std::string Escape(const std::string& text);

}  // namespace orvo::test
