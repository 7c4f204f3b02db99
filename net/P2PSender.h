// Sends to a peer; every part of the program sends through this (the UDP
// transport in the program, an in-memory link in tests).
#ifndef ORVO_NET_P2PSENDER_H
#define ORVO_NET_P2PSENDER_H

#include "PeerRecord.h"

#include <afx.h>

#include <cstdint>

namespace orvo::net {

class P2PSender {
 public:
  virtual ~P2PSender() = default;
  virtual bool SendRaw(const PeerRecord& peer, const std::uint8_t* data, int length) = 0;
  virtual bool SendString(const PeerRecord& peer, std::uint8_t type, const CString& text) = 0;
  virtual bool SendCStr(const PeerRecord& peer, std::uint8_t type, const char* text) = 0;
  virtual bool SendTyped(const PeerRecord& peer, std::uint8_t type, const std::uint8_t* data, int length) = 0;
  virtual bool SendData(const PeerRecord& peer, std::uint8_t type, const std::uint8_t* data, int length) = 0;
};

}  // namespace orvo::net

#endif  // ORVO_NET_P2PSENDER_H
