#include "PacketAssembler.h"

#include "MessageRoutes.h"

#include <cstring>

namespace orvo::net {
namespace {

// Whether `later` follows `earlier` by less than the window, counting
// across the wrap after 30000: so 29999 goes before 2 whichever of the two
// arrived first.
bool SequenceAfter(std::uint32_t later, std::uint32_t earlier) {
  constexpr std::uint32_t kValues = kLastSequenceNumber + 1;
  std::uint32_t distance = (later + kValues - earlier) % kValues;
  return distance > 0 && distance < static_cast<std::uint32_t>(kSequenceWindow);
}

}  // namespace

void FragmentStream::Add(const std::uint8_t* data, int length,
                         std::vector<std::vector<std::uint8_t>>& done) {
  if (data == nullptr || length < 2 || length > kMaxFragmentBytes) return;
  Record record;
  std::uint16_t head = ReadLe16(data);
  int offset = 2;
  record.first = (head & kFirstFragmentFlag) != 0;
  record.sequence = head & ~kFirstFragmentFlag;
  if (record.first) {
    if (length < 4) return;
    record.count = ReadLe16(data + 2);
    offset = 4;
  }
  // Numbers above 30000 are never sent: such a fragment is forged or broken.
  if (record.sequence > kLastSequenceNumber) return;
  record.data.assign(data + offset, data + length);

  // A stream's first fragment sets the numbering: the peer's counter may
  // stand anywhere when it starts sending to us.
  std::int32_t ahead = static_cast<std::int32_t>(record.sequence) - static_cast<std::int32_t>(expected_);
  if (started_ && ahead > kSequenceWindow) return;
  started_ = true;

  if (record.sequence == expected_ || (waiting_.empty() && open_.empty() && count_ == 0)) {
    Process(std::move(record), done);
    return;
  }

  // Early fragment: keep it in sequence order; 29999 stays before 2.
  auto at = waiting_.begin();
  for (; at != waiting_.end(); ++at) {
    if (at->sequence == record.sequence) return;  // duplicate
    if (SequenceAfter(at->sequence, record.sequence)) break;
  }
  waiting_.insert(at, std::move(record));

  if (waiting_.size() >= kReorderDepth) {
    // A lost fragment has held the stream up too long: give up the open
    // message and go on with what came next.
    DropOpenMessage();
    Record next;
    TakeFirstWaiting(next);
    Process(std::move(next), done);
  }
}

void FragmentStream::DropOpenMessage() {
  open_.clear();
  count_ = 0;
  fragmentsIn_ = 0;
  bytesIn_ = 0;
}

bool FragmentStream::TakeFirstWaiting(Record& out) {
  if (waiting_.empty()) return false;
  out = std::move(waiting_.front());
  waiting_.erase(waiting_.begin());
  return true;
}

void FragmentStream::Process(Record record, std::vector<std::vector<std::uint8_t>>& done) {
  for (;;) {
    expected_ = record.sequence;
    if (count_ == 0) {
      // A message needs a first fragment with a count it can complete; a
      // count of 0 would hold the stream open until a gap dropped it.
      bool opens = record.first && record.count != 0 && record.count <= kMaxFragmentCount;
      if (!opens) {
        if (!TakeFirstWaiting(record)) return;
        continue;
      }
      count_ = record.count;
    }
    bytesIn_ += static_cast<std::uint32_t>(record.data.size());
    ++fragmentsIn_;
    expected_ = NextSequence(record.sequence);
    open_.push_back(std::move(record));
    if (fragmentsIn_ == count_) {
      std::vector<std::uint8_t> message;
      message.reserve(bytesIn_);
      for (const Record& part : open_) message.insert(message.end(), part.data.begin(), part.data.end());
      DropOpenMessage();
      done.push_back(std::move(message));
    }
    if (waiting_.empty() || waiting_.front().sequence != expected_) return;
    TakeFirstWaiting(record);
  }
}

void PacketAssembler::SetCallback(CallBackAssembler* callback) {
  std::lock_guard<std::mutex> guard(lock_);
  callback_ = callback;
}

void PacketAssembler::AddFragment(const CString& from, const std::uint8_t* data, int length) {
  std::lock_guard<std::mutex> guard(lock_);
  std::string key(from);
  auto it = streams_.find(key);
  if (it == streams_.end()) {
    if (streams_.size() >= kMaxFragmentStreams) {
      auto oldest = streams_.begin();
      for (auto s = streams_.begin(); s != streams_.end(); ++s)
        if (s->second.lastUse < oldest->second.lastUse) oldest = s;
      streams_.erase(oldest);
    }
    it = streams_.emplace(key, Slot()).first;
  }
  it->second.lastUse = ++useClock_;
  std::vector<std::vector<std::uint8_t>> done;
  it->second.stream.Add(data, length, done);
  if (callback_ == nullptr) return;
  for (const auto& message : done) {
    callback_->OnAssembled(from, kCallVideoType, message.data(), static_cast<int>(message.size()));
  }
}

std::size_t PacketAssembler::StreamCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return streams_.size();
}

}  // namespace orvo::net
