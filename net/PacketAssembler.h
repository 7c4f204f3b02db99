// Puts type-130 fragments back together: one reorder stream per sending
// peer, each keeping its expected sequence number, the open message and up
// to six fragments that came early. Whole messages go to the callback with
// the address of the peer that sent them, which the call managers check.
#ifndef ORVO_NET_PACKETASSEMBLER_H
#define ORVO_NET_PACKETASSEMBLER_H

#include "FragmentSequence.h"

#include <afx.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace orvo::net {

// Receiver of rebuilt messages (the transport passes them to the dispatcher).
class CallBackAssembler {
 public:
  virtual ~CallBackAssembler() = default;
  virtual void OnAssembled(const CString& from, std::uint8_t type, const std::uint8_t* data,
                           int length) = 0;
};

// Largest fragment a datagram can carry (512 bytes less the type byte).
constexpr int kMaxFragmentBytes = 511;
// A message announcing more fragments is refused: 4096 fragments hold about
// 2 MB, far beyond any video packet, and bound what one peer can make us keep.
constexpr std::uint32_t kMaxFragmentCount = 4096;
// Peers whose streams are kept at once; the least recently heard is dropped.
constexpr std::size_t kMaxFragmentStreams = 16;

// The reorder state of one sending peer.
class FragmentStream {
 public:
  struct Record {
    bool first = false;
    std::uint32_t count = 0;
    std::uint32_t sequence = 0;
    std::vector<std::uint8_t> data;
  };

  // One fragment (the datagram without its type byte); each message it
  // completes is appended to `done`.
  void Add(const std::uint8_t* data, int length, std::vector<std::vector<std::uint8_t>>& done);

  std::uint32_t Expected() const { return expected_; }
  std::size_t WaitingCount() const { return waiting_.size(); }
  bool MessageOpen() const { return count_ != 0; }

 private:
  void Process(Record record, std::vector<std::vector<std::uint8_t>>& done);
  void DropOpenMessage();
  bool TakeFirstWaiting(Record& out);

  std::vector<Record> waiting_;  // early fragments, in sequence order
  bool started_ = false;  // a fragment of this peer was taken in
  std::uint32_t expected_ = 0;
  std::uint32_t count_ = 0;  // fragments of the open message; 0 = none open
  std::uint32_t fragmentsIn_ = 0;
  std::uint32_t bytesIn_ = 0;
  std::vector<Record> open_;
};

class PacketAssembler {
 public:
  explicit PacketAssembler(CallBackAssembler* callback = nullptr) : callback_(callback) {}
  void SetCallback(CallBackAssembler* callback);

  // One received fragment from the peer `from` ("address:port"). Whole
  // messages are delivered before it returns, with the lock held.
  void AddFragment(const CString& from, const std::uint8_t* data, int length);

  std::size_t StreamCount() const;

 private:
  struct Slot {
    FragmentStream stream;
    std::uint64_t lastUse = 0;
  };

  mutable std::mutex lock_;  // guards callback_, streams_ and useClock_
  CallBackAssembler* callback_;
  std::map<std::string, Slot> streams_;  // by sender "address:port"
  std::uint64_t useClock_ = 0;
};

}  // namespace orvo::net

#endif  // ORVO_NET_PACKETASSEMBLER_H
