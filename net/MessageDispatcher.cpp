/*
 * Finds a message's row by its type, checks the channel against it and calls the function in that
 * type's slot on the caller's thread. Handlers run under a shared hold of the lock, while filling
 * a slot or calling SetRunning takes it exclusively and so waits for them. A handler must
 * therefore not fill or empty slots itself.
 */
#include "MessageDispatcher.h"

#include "MessageText.h"
#include "NetTrace.h"

#include <mutex>
#include <shared_mutex>

namespace orvo::net {

bool MessageDispatcher::SetTextHandler(std::uint8_t type, TextHandler handler) {
  const MessageRoute* route = FindMessageRoute(type);
  if (route == nullptr || route->body != BodyKind::Text) return false;
  std::unique_lock<ReadersWriterLock> guard(lock_);
  slots_[type].text = std::move(handler);
  return true;
}

bool MessageDispatcher::SetByteHandler(std::uint8_t type, ByteHandler handler) {
  const MessageRoute* route = FindMessageRoute(type);
  if (route == nullptr || route->body != BodyKind::Bytes) return false;
  std::unique_lock<ReadersWriterLock> guard(lock_);
  slots_[type].bytes = std::move(handler);
  return true;
}

void MessageDispatcher::SetRunning(bool running) {
  std::unique_lock<ReadersWriterLock> guard(lock_);
  running_.store(running);
}

DispatchResult MessageDispatcher::Dispatch(MessageChannel channel, const CString& from, std::uint8_t type,
                                           const std::uint8_t* body, int length) {
  if (length < 0 || (length > 0 && body == nullptr)) return DispatchResult::Malformed;
  std::shared_lock<ReadersWriterLock> guard(lock_);
  // Tested under the lock, which is then held until the handler returns. If the test came first,
  // SetRunning(false) could return between test and lock, and a handler would still start
  // afterwards.
  if (!running_.load()) return DispatchResult::NotRunning;
  const MessageRoute* route = FindMessageRoute(type);
  if (route == nullptr) return DispatchResult::UnknownType;
  if (!ChannelAllowed(*route, channel)) {
    NetTrace("message %d from the %s dropped\r\n", type, ChannelName(channel));
    return DispatchResult::WrongChannel;
  }
  const Slot& slot = slots_[type];
  if (route->body == BodyKind::Text) {
    if (!slot.text) {
      NetTrace("message %d: %s not available, dropped\r\n", type, route->handler);
      return DispatchResult::NoHandler;
    }
    slot.text(from, BodyToText(body, length));
  } else {
    if (!slot.bytes) {
      NetTrace("message %d: %s not available, dropped\r\n", type, route->handler);
      return DispatchResult::NoHandler;
    }
    // The bytes are passed on without a copy, so body still points into the caller's buffer.
    slot.bytes(from, body, length);
  }
  return DispatchResult::Handled;
}

DispatchResult MessageDispatcher::DispatchPacket(MessageChannel channel, const CString& from,
                                                 const std::uint8_t* data, int length) {
  if (data == nullptr || length < 1) return DispatchResult::Malformed;
  // A packet of the single byte 50 becomes type 50 with length 0, which Dispatch accepts as an
  // empty body.
  return Dispatch(channel, from, data[0], data + 1, length - 1);
}

}  // namespace orvo::net
