// What the called side did with the requests it received, by the caller's
// "ip:port". A caller sends its request again until it hears an answer
// (a datagram may be lost), so the same request can arrive several times:
//   - while the window still holds it (ringing or asking), a repeat is
//     nothing new;
//   - once the user has closed the question without answering, its repeats
//     stay unanswered for as long as they keep coming: the caller, still
//     dialing, is not asked about again; once it has been silent for a
//     while (it hung up), its next request is a new call;
//   - once it is answered, a repeat means that the answer may have been
//     lost, and gets the same answer again, but only while that answer's
//     cause lasts: "Accepted" while the call runs (the session forgets it
//     when the call ends), "Denied" from the user for a fixed while after
//     it was given; repeats do not renew that while, or a friend who
//     tries again now and then would never get through.
// "Busy" and a "Denied" of the feature switch are not kept: their causes
// (a call, a ring, a question, the switch) are looked at afresh for every
// request, so a repeat gets them again exactly while they hold.
// A request the window holds is kept until it is answered or the window
// closes its question; the repeats tell when its caller has hung up
// (Withdrawn). The memory holds the newest few callers only.
#ifndef ORVO_MEDIA_CALLREQUESTMEMORY_H
#define ORVO_MEDIA_CALLREQUESTMEMORY_H

#include <afx.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvo::media {

class CallRequestMemory {
 public:
  enum class Seen { New, Held, Left, Answered };
  struct Lookup {
    Seen seen = Seen::New;
    CString answer;  // the answer given, when Answered
  };

  static constexpr std::size_t kCallers = 16;

  CallRequestMemory(std::uint32_t answerKeptMs, std::uint32_t callerSilenceMs)
      : answerKeptMs_(answerKeptMs), callerSilenceMs_(callerSilenceMs) {}

  void SetAnswerKeptMs(std::uint32_t ms) { answerKeptMs_ = ms; }
  void SetCallerSilenceMs(std::uint32_t ms) { callerSilenceMs_ = ms; }
  // A request from `caller` came: what became of its last one. A request
  // held or left unanswered notes that its caller still calls.
  Lookup Heard(const CString& caller, std::uint32_t now);
  // The window was told of the caller's request and has not answered.
  void Held(const CString& caller, std::uint32_t now);
  // The user closed the question without an answer.
  void LeftUnanswered(const CString& caller, std::uint32_t now);
  // An answer to give again to the request's repeats: `lasting` while the
  // session keeps it (until Forget), else for answerKeptMs from `now`.
  void Answered(const CString& caller, const CString& answer, bool lasting, std::uint32_t now);
  // The caller's next request is a new one (its call has ended, or its
  // request was settled with nothing to give again).
  void Forget(const CString& caller);
  // Forgets the caller only while its request is held or left unanswered.
  void Release(const CString& caller);
  // Whether the caller of a held request has hung up: it sent its request
  // again, and has been silent for callerSilenceMs since.
  bool Withdrawn(const CString& caller, std::uint32_t now) const;
  void Clear() { entries_.clear(); }

 private:
  enum class State { Held, Left, Answered };
  struct Entry {
    CString caller;
    State state;
    bool lasting;   // answered: kept until forgotten, not for a while
    bool repeated;  // held: the caller has sent its request again
    CString answer;
    std::uint32_t at;  // held or left: when the caller was last heard; answered: when the answer was given
  };
  void Put(Entry entry);
  // Forgets the answers kept for their while and the requests left
  // unanswered whose callers have gone.
  void ForgetLapsed(std::uint32_t now);

  std::uint32_t answerKeptMs_;
  std::uint32_t callerSilenceMs_;
  std::vector<Entry> entries_;  // oldest first
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLREQUESTMEMORY_H
