// The times of a call manager, in milliseconds. Tests shorten them; the
// program uses the defaults.
#ifndef ORVO_MEDIA_CALLTIMINGS_H
#define ORVO_MEDIA_CALLTIMINGS_H

#include <cstdint>
#include <functional>

namespace orvo::media {

// A call that hears no media for longer than this is hung up.
constexpr std::uint32_t kNoMediaTimeoutMs = 30000;
// A voice call that the no-media watchdog hung up waits this long for the
// peer's echo of its hang-up before it tells its window that the call is
// over: a peer that went silent may be gone, and its own hang-up lost.
constexpr std::uint32_t kHangUpEchoWaitMs = 5000;
// How often the watchdog looks.
constexpr std::uint32_t kWatchdogPollMs = 1000;
// The ring tone plays at most this many times, each followed by a wait.
constexpr int kRingRounds = 10;
constexpr std::uint32_t kRingWaitMs = 2000;
// A request goes out again this often until the peer answers it or the
// caller withdraws it: a datagram may be lost, above all at a peer whose
// socket a running video call fills.
constexpr std::uint32_t kRequestResendMs = 1000;
// The called side gives its answer again to a repeat of the request for
// this long after it last gave it.
constexpr std::uint32_t kAnswerKeptMs = 15000;
// A caller that sent its request again (so it repeats until answered) and
// has then been silent this long has hung up; several repeats may be lost
// on the way before that is believed. A caller that never repeats (it sends
// once and waits) is never taken for gone.
constexpr std::uint32_t kCallerSilenceMs = 5 * kRequestResendMs;

struct CallTimings {
  std::uint32_t noMediaTimeoutMs = kNoMediaTimeoutMs;
  std::uint32_t watchdogPollMs = kWatchdogPollMs;
  int ringRounds = kRingRounds;
  std::uint32_t ringWaitMs = kRingWaitMs;
  std::uint32_t requestResendMs = kRequestResendMs;
  std::uint32_t answerKeptMs = kAnswerKeptMs;
  std::uint32_t callerSilenceMs = kCallerSilenceMs;
  std::uint32_t hangUpEchoWaitMs = kHangUpEchoWaitMs;
};

// Milliseconds of a clock that may wrap (the system tick count by default).
using TickSource = std::function<std::uint32_t()>;
TickSource SystemTicks();

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLTIMINGS_H
