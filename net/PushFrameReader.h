// Frames of the push channel's response body, repeated until the connection
// ends:  [1 byte, not interpreted][u32 payload length, big-endian][payload]
// where the payload is one message (type byte and body).
//
// A long HTTP body arrives in pieces of any size, so every field is read
// until it is whole. A frame of length 0 ends the connection (the service
// uses it to make the program reconnect). A frame announcing more than the
// 8192-byte payload buffer is read and dropped; nothing is written past the
// buffer.
#ifndef ORVO_NET_PUSHFRAMEREADER_H
#define ORVO_NET_PUSHFRAMEREADER_H

#include <cstdint>
#include <functional>

namespace orvo::net {

constexpr int kPushFrameHeaderSize = 5;
constexpr int kPushPayloadBufferSize = 8192;

// Where the frames come from: the WinINet response, or a test's bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `want` bytes: the number read (> 0), 0 when the connection
  // ended, -1 when the read failed.
  virtual int Read(std::uint8_t* buffer, int want) = 0;
};

enum class PushEnd {
  ConnectionEnded,  // end of body or a failed read, also inside a frame
  ZeroLengthFrame,  // the service asked for a new connection
  Stopped,          // the hub stopped between frames
};

struct PushReadResult {
  int frames = 0;          // frames handed on
  int droppedFrames = 0;   // oversize frames read and dropped
  PushEnd end = PushEnd::ConnectionEnded;
};

// Reads frames until the connection ends. `keepRunning` is asked before each
// frame; `deliver` gets each payload (valid only during the call).
PushReadResult ReadPushFrames(ByteSource& source, const std::function<bool()>& keepRunning,
                              const std::function<void(const std::uint8_t*, int)>& deliver);

// Big-endian u32 of a frame header (bytes 1 to 4).
std::uint32_t PushFrameLength(const std::uint8_t* header);

}  // namespace orvo::net

#endif  // ORVO_NET_PUSHFRAMEREADER_H
