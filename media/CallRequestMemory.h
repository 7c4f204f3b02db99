// What the called side did with the requests it received, by the caller's
// "ip:port". A caller sends its request again until it hears an answer
// (a datagram may be lost), so the same request can arrive several times:
//   - while the window still holds it (ringing or asking), a repeat is
//     nothing new;
//   - once it is answered, a repeat means that the answer may have been
//     lost, and gets the same answer again.
// An answer is kept for a while after it was last given; a request the
// window holds is kept until it is answered. The memory holds the newest
// few callers only.
#ifndef ORVO_MEDIA_CALLREQUESTMEMORY_H
#define ORVO_MEDIA_CALLREQUESTMEMORY_H

#include <afx.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvo::media {

class CallRequestMemory {
 public:
  enum class Seen { New, Held, Answered };
  struct Lookup {
    Seen seen = Seen::New;
    CString answer;  // the answer given, when Answered
  };

  static constexpr std::size_t kCallers = 16;

  explicit CallRequestMemory(std::uint32_t answerKeptMs) : answerKeptMs_(answerKeptMs) {}

  void SetAnswerKeptMs(std::uint32_t ms) { answerKeptMs_ = ms; }
  // What became of the last request from `caller`; giving an answer again
  // keeps it for another while.
  Lookup Find(const CString& caller, std::uint32_t now);
  // The window was told of the caller's request and has not answered.
  void Held(const CString& caller, std::uint32_t now);
  void Answered(const CString& caller, const CString& answer, std::uint32_t now);
  // The call with the caller has ended: its next request is a new one.
  void Forget(const CString& caller);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    CString caller;
    bool answered;
    CString answer;
    std::uint32_t at;  // when told, or when the answer was last given
  };
  void Put(Entry entry);
  void ForgetOldAnswers(std::uint32_t now);

  std::uint32_t answerKeptMs_;
  std::vector<Entry> entries_;  // oldest first
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLREQUESTMEMORY_H
