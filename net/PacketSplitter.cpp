/*
 * Cuts messages into numbered fragments and queues them until PopFragment hands them out, oldest
 * first. Split queues a whole message under one hold of the lock, so fragments of messages split
 * on different threads do not mix. Numbering runs on from message to message, separately for each
 * destination.
 */
#include "PacketSplitter.h"

#include <cstring>

namespace orvo::net {
namespace {

// Peer records with the same address and port share one sequence counter.
std::string DestinationKey(const PeerRecord& peer) {
  return std::string(FormatPeerAddress(peer.address, peer.port));
}

}  // namespace

void PacketSplitter::SetMaximumFragmentSize(std::uint32_t maximum) {
  std::lock_guard<std::mutex> guard(lock_);
  // A fragment must hold its 4-byte first header and at least one byte.
  maximum_ = maximum < 5 ? 5 : maximum;
}

std::uint32_t PacketSplitter::MaximumFragmentSize() const {
  std::lock_guard<std::mutex> guard(lock_);
  return maximum_;
}

// The caller must hold lock_. A destination seen for the first time starts at 0.
std::uint32_t PacketSplitter::TakeSequence(const std::string& destination) {
  std::uint32_t& next = sequences_[destination];
  std::uint32_t sequence = next;
  next = NextSequence(next);
  return sequence;
}

bool PacketSplitter::Split(const PeerRecord& peer, const std::uint8_t* data, int length) {
  if (length < 0 || (length > 0 && data == nullptr)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  const std::uint32_t total = static_cast<std::uint32_t>(length);
  const std::uint32_t count = FragmentCountFor(total, maximum_);
  // Checked before a number is taken or a fragment queued, so a refused message leaves no gap in
  // the peer's sequence.
  if (count > 0xFFFF) return false;  // the count field is a u16
  const std::string destination = DestinationKey(peer);

  std::uint32_t offset = 0;
  // First fragment: sequence | 0x8000, count, then the first bytes.
  {
    // With a maximum of 512, a message of 1000 bytes gives a full first fragment with 508 of them,
    // then one of 494 bytes with the other 492. An empty message still gives one fragment, the
    // bare 4-byte header.
    std::uint32_t size = total > maximum_ - 4 ? maximum_ : total + 4;
    auto fragment = std::make_unique<QueuedFragment>();
    fragment->peer = peer;
    fragment->bytes.resize(size);
    WriteLe16(&fragment->bytes[0], TakeSequence(destination) | kFirstFragmentFlag);
    WriteLe16(&fragment->bytes[2], count);
    if (size > 4) std::memcpy(&fragment->bytes[4], data, size - 4);
    offset = size - 4;
    queue_.push_back(std::move(fragment));
  }
  while (offset < total) {
    std::uint32_t remaining = total - offset;
    // Later fragments carry no count, so their header takes 2 bytes instead of 4.
    std::uint32_t size = remaining <= maximum_ - 2 ? remaining + 2 : maximum_;
    auto fragment = std::make_unique<QueuedFragment>();
    fragment->peer = peer;
    fragment->bytes.resize(size);
    WriteLe16(&fragment->bytes[0], TakeSequence(destination));
    std::memcpy(&fragment->bytes[2], data + offset, size - 2);
    offset += size - 2;
    queue_.push_back(std::move(fragment));
  }
  return true;
}

std::unique_ptr<QueuedFragment> PacketSplitter::PopFragment() {
  std::lock_guard<std::mutex> guard(lock_);
  // An empty queue gives null at once, without waiting; otherwise the caller becomes the
  // fragment's owner.
  if (queue_.empty()) return nullptr;
  std::unique_ptr<QueuedFragment> fragment = std::move(queue_.front());
  queue_.pop_front();
  return fragment;
}

std::size_t PacketSplitter::QueuedCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return queue_.size();
}

// Replaces the destination's counter: the next fragment split for it takes this number, while
// those already queued keep theirs.
void PacketSplitter::SetNextSequence(const PeerRecord& peer, std::uint32_t sequence) {
  std::lock_guard<std::mutex> guard(lock_);
  sequences_[DestinationKey(peer)] = sequence;
}

}  // namespace orvo::net
