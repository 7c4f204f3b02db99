// Cuts large messages (type 130) into numbered fragments and queues them for
// the transport's send-queue loop.
//
// Each destination has its own sequence counter: with one shared counter a
// second peer's fragments would leave gaps in the first peer's numbering and
// its assembler would drop whole messages. The bytes on the wire are the
// same as with one counter.
#ifndef ORVO_NET_PACKETSPLITTER_H
#define ORVO_NET_PACKETSPLITTER_H

#include "FragmentSequence.h"
#include "PeerRecord.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvo::net {

// One fragment waiting to be sent: its destination and its bytes (header
// included, type byte excluded).
struct QueuedFragment {
  PeerRecord peer;
  std::vector<std::uint8_t> bytes;
};

class PacketSplitter {
 public:
  void SetMaximumFragmentSize(std::uint32_t maximum);
  std::uint32_t MaximumFragmentSize() const;

  // Cuts one message for `peer` and queues its fragments. False (nothing
  // queued) for a negative length or a message too large to number.
  bool Split(const PeerRecord& peer, const std::uint8_t* data, int length);

  // The oldest queued fragment, or null.
  std::unique_ptr<QueuedFragment> PopFragment();
  std::size_t QueuedCount() const;

  // Test hook: the next sequence number for a destination.
  void SetNextSequence(const PeerRecord& peer, std::uint32_t sequence);

 private:
  std::uint32_t TakeSequence(const std::string& destination);

  mutable std::mutex lock_;  // guards queue_, maximum_ and sequences_
  std::deque<std::unique_ptr<QueuedFragment>> queue_;
  std::uint32_t maximum_ = kDefaultFragmentSize;
  std::map<std::string, std::uint32_t> sequences_;  // next number per "address:port"
};

}  // namespace orvo::net

#endif  // ORVO_NET_PACKETSPLITTER_H
