#include "CallRequestMemory.h"

#include "TransferTiming.h"

#include <algorithm>

namespace orvo::media {

void CallRequestMemory::ForgetOldAnswers(std::uint32_t now) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) {
                                  return e.answered && !e.lasting &&
                                         net::TransferElapsed(now, e.at) > answerKeptMs_;
                                }),
                 entries_.end());
}

CallRequestMemory::Lookup CallRequestMemory::Find(const CString& caller, std::uint32_t now) {
  ForgetOldAnswers(now);
  const auto e = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.caller == caller; });
  Lookup found;
  if (e == entries_.end()) return found;
  if (!e->answered) {
    found.seen = Seen::Held;
    return found;
  }
  found.seen = Seen::Answered;
  found.answer = e->answer;
  return found;
}

void CallRequestMemory::Forget(const CString& caller) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.caller == caller; }),
                 entries_.end());
}

void CallRequestMemory::Release(const CString& caller) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return !e.answered && e.caller == caller; }),
                 entries_.end());
}

void CallRequestMemory::Put(Entry entry) {
  Forget(entry.caller);
  if (entries_.size() >= kCallers) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
}

void CallRequestMemory::Held(const CString& caller, std::uint32_t now) {
  Put({caller, false, false, CString(), now});
}

void CallRequestMemory::Answered(const CString& caller, const CString& answer, bool lasting, std::uint32_t now) {
  ForgetOldAnswers(now);
  Put({caller, true, lasting, answer, now});
}

}  // namespace orvo::media
