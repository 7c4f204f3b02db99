/*
 * Keeps one vector entry per caller and uses it to tell a repeated request from a new call. Heard
 * drops lapsed entries, then looks the caller up; Held, LeftUnanswered and Answered all store
 * through Put, which replaces the caller's old entry. There is no locking here: CallSession makes
 * these calls while holding its lock_.
 */
#include "CallRequestMemory.h"

#include "TransferTiming.h"

#include <algorithm>

namespace orvo::media {

void CallRequestMemory::ForgetLapsed(std::uint32_t now) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) {
                                  const std::uint32_t since = net::TransferElapsed(now, e.at);
                                  // Held entries and lasting answers never lapse by time. The
                                  // comparison is strict: with a limit of 5000, an answer given at
                                  // 1000 is still kept at 6000 and goes at 6001.
                                  if (e.state == State::Answered) return !e.lasting && since > answerKeptMs_;
                                  return e.state == State::Left && since > callerSilenceMs_;
                                }),
                 entries_.end());
}

CallRequestMemory::Lookup CallRequestMemory::Heard(const CString& caller, std::uint32_t now) {
  // Must precede the lookup, or a caller back after a long silence would match its old Left entry
  // and renew it instead of counting as New.
  ForgetLapsed(now);
  const auto e = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.caller == caller; });
  Lookup found;
  if (e == entries_.end()) return found;
  switch (e->state) {
    case State::Held:
      e->repeated = true;
      e->at = now;
      found.seen = Seen::Held;
      break;
    case State::Left:
      e->at = now;
      found.seen = Seen::Left;
      break;
    case State::Answered:
      found.seen = Seen::Answered;
      found.answer = e->answer;
      break;
  }
  return found;
}

void CallRequestMemory::Forget(const CString& caller) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.caller == caller; }),
                 entries_.end());
}

void CallRequestMemory::Release(const CString& caller) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.state != State::Answered && e.caller == caller; }),
                 entries_.end());
}

bool CallRequestMemory::Withdrawn(const CString& caller, std::uint32_t now) const {
  const auto e = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& x) { return x.caller == caller && x.state == State::Held; });
  return e != entries_.end() && e->repeated && net::TransferElapsed(now, e->at) > callerSilenceMs_;
}

void CallRequestMemory::Put(Entry entry) {
  // Removing the old entry first keeps callers unique and frees its slot, so a known caller stored
  // at 16 entries evicts nobody.
  Forget(entry.caller);
  // The front is the entry stored longest ago, whatever its state; Heard renews times without
  // moving entries.
  if (entries_.size() >= kCallers) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
}

void CallRequestMemory::Held(const CString& caller, std::uint32_t now) {
  Put({caller, State::Held, false, false, CString(), now});
}

void CallRequestMemory::LeftUnanswered(const CString& caller, std::uint32_t now) {
  ForgetLapsed(now);
  Put({caller, State::Left, false, false, CString(), now});
}

void CallRequestMemory::Answered(const CString& caller, const CString& answer, bool lasting, std::uint32_t now) {
  ForgetLapsed(now);
  Put({caller, State::Answered, lasting, false, answer, now});
}

}  // namespace orvo::media
