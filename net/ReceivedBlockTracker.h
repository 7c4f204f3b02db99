// Which blocks of a file have arrived: the front (one past the highest block
// received), the blocks skipped over and not yet received (the lost list,
// always in rising order, since blocks are skipped front to back), and the
// share of blocks that arrived since the last report.
#ifndef ORVO_NET_RECEIVEDBLOCKTRACKER_H
#define ORVO_NET_RECEIVEDBLOCKTRACKER_H

#include <cstdint>
#include <set>
#include <vector>

namespace orvo::net {

class ReceivedBlockTracker {
 public:
  void SetLastIndex(std::uint32_t last) { lastIndex_ = last; }
  std::uint32_t LastIndex() const { return lastIndex_; }

  // Block i arrived (i must not exceed the last index). Returns whether it
  // was new (not a duplicate).
  bool MarkReceived(std::uint32_t i);
  // The sender's round ended: every block from the front to the last index
  // is now lost.
  void RoundEnded();

  std::uint32_t Next() const { return next_; }
  // Every block up to the last index has arrived.
  bool Complete() const { return next_ > lastIndex_ && lost_.empty(); }
  bool HasLost() const { return !lost_.empty(); }
  std::size_t LostCount() const { return lost_.size(); }
  // The first `limit` lost blocks, oldest first.
  std::vector<std::uint32_t> Lost(std::size_t limit) const;

  float ReceiveRate() const;
  void ResetRate();

 private:
  std::set<std::uint32_t> lost_;
  std::uint32_t next_ = 0;
  std::uint32_t received_ = 0;
  std::uint32_t lastIndex_ = 0;
  std::uint32_t nextAtReset_ = 0;
};

}  // namespace orvo::net

#endif  // ORVO_NET_RECEIVEDBLOCKTRACKER_H
