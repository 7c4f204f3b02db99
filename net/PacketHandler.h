// Receiver of every message that reaches a hub: frames of the push channel,
// datagrams, and large messages rebuilt from fragments. The channel travels
// with each message so that the dispatcher can refuse a type that may not
// come that way.
#ifndef ORVO_NET_PACKETHANDLER_H
#define ORVO_NET_PACKETHANDLER_H

#include "MessageRoutes.h"

#include <afx.h>

#include <cstdint>

namespace orvo::net {

class PacketHandler {
 public:
  virtual ~PacketHandler() = default;
  // One message: type byte and body.
  virtual void OnMessage(MessageChannel channel, const CString& from, std::uint8_t type, const std::uint8_t* body,
                         int length) = 0;
  // A whole message; one without a type byte is dropped before it is read.
  void OnPacket(MessageChannel channel, const CString& from, const std::uint8_t* data, int length) {
    if (data == nullptr || length < 1) return;
    OnMessage(channel, from, data[0], data + 1, length - 1);
  }
};

}  // namespace orvo::net

#endif  // ORVO_NET_PACKETHANDLER_H
