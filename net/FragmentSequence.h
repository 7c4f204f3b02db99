// Sequence numbers of type-130 fragments. They run from 0 to 30000 and then
// start again at 0 (30001 values, not a 16-bit wrap): peers already in the
// field count that way, so both sides must. A fragment more than 15000 ahead
// of the expected number is taken for a stale one.
#ifndef ORVO_NET_FRAGMENTSEQUENCE_H
#define ORVO_NET_FRAGMENTSEQUENCE_H

#include <cstdint>

namespace orvo::net {

constexpr std::uint32_t kLastSequenceNumber = 30000;
constexpr std::int32_t kSequenceWindow = 15000;
// Bit 15 of the first u16 marks the first fragment of a message.
constexpr std::uint16_t kFirstFragmentFlag = 0x8000;
// The splitter's own default fragment size and the one the transport sets,
// so that a fragment and its type byte fit the 512-byte datagram.
constexpr std::uint32_t kDefaultFragmentSize = 512;
constexpr std::uint32_t kTransportFragmentSize = 511;
// Waiting fragments that make the assembler give up on the open message.
constexpr std::size_t kReorderDepth = 6;

constexpr std::uint32_t NextSequence(std::uint32_t sequence) {
  return sequence >= kLastSequenceNumber ? 0 : sequence + 1;
}

// Number of fragments a message of `length` bytes is cut into.
constexpr std::uint32_t FragmentCountFor(std::uint32_t length, std::uint32_t maximum) {
  return (length + 1) / (maximum - 2) + 1;
}

// Little-endian u16 at p.
inline std::uint16_t ReadLe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void WriteLe16(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace orvo::net

#endif  // ORVO_NET_FRAGMENTSEQUENCE_H
