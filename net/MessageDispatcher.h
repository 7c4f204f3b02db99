// The hub's dispatcher: routes each message by its type byte to the handler
// in that type's slot, but only while the hub runs and only when the message
// came the way its type may come. Handlers of later parts of the program
// fill their slots; a message for an empty slot is dropped with a trace.
#ifndef ORVO_NET_MESSAGEDISPATCHER_H
#define ORVO_NET_MESSAGEDISPATCHER_H

#include "MessageRoutes.h"
#include "ReadersWriterLock.h"

#include <afx.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace orvo::net {

enum class DispatchResult {
  Handled,
  NotRunning,
  Malformed,     // shorter than its type byte
  UnknownType,   // 0, above 206, or without a row
  WrongChannel,  // the type may not come this way
  NoHandler,     // the slot is not filled yet
};

class MessageDispatcher {
 public:
  using TextHandler = std::function<void(const CString& from, const CString& text)>;
  using ByteHandler = std::function<void(const CString& from, const std::uint8_t* body, int length)>;

  // Fill a slot. False when the type has no row or its body is of the
  // other kind. An empty function empties the slot.
  bool SetTextHandler(std::uint8_t type, TextHandler handler);
  bool SetByteHandler(std::uint8_t type, ByteHandler handler);

  // Clearing waits for handlers that are running, so that after it returns
  // no handler runs until the dispatcher is set running again. A handler
  // must therefore never clear the flag this way.
  void SetRunning(bool running);
  // Drops every message from now on, without waiting for handlers that
  // run: the way a handler clears the flag (a failed rendezvous ends the
  // hub's run from inside message 63's handler, and the peer messages that
  // follow, calls among them, must find it ended).
  void StopAdmitting() { running_.store(false); }
  bool IsRunning() const { return running_.load(); }

  // One message: its type byte and body as received.
  DispatchResult Dispatch(MessageChannel channel, const CString& from, std::uint8_t type,
                          const std::uint8_t* body, int length);
  // A whole message (type byte first); dropped when it has no type byte.
  DispatchResult DispatchPacket(MessageChannel channel, const CString& from, const std::uint8_t* data,
                                int length);

 private:
  struct Slot {
    TextHandler text;
    ByteHandler bytes;
  };

  mutable ReadersWriterLock lock_;  // guards slots_; held shared while a handler runs
  std::array<Slot, 256> slots_;
  std::atomic<bool> running_{false};
};

}  // namespace orvo::net

#endif  // ORVO_NET_MESSAGEDISPATCHER_H
