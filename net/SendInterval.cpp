#include "SendInterval.h"

#include "NetTrace.h"

#include <cmath>

namespace orvo::net {

// Beyond this the interval stops growing: one packet every 10 s still
// reaches a receiver whose watchdog waits 60 s.
constexpr std::uint32_t kLongestPacketIntervalMs = 10000;

std::uint32_t AdjustInterval(std::uint32_t interval, float rate, float desiredRate) {
  if (!std::isfinite(rate) || rate < 0.0f || rate > 1.0f) return interval;
  float adj = (1.0f - rate) / (1.0f - desiredRate);
  NetTrace("AdjustInterval: successRate=%f, desiredRate=%f, adj=%f.\r\n", rate, desiredRate, adj);
  float factor = adj < 0.5f ? 0.5f : (adj > 2.0f ? 2.0f : adj);
  std::uint32_t next = static_cast<std::uint32_t>(static_cast<float>(interval) * factor);
  if (factor > 1.0f && next == interval) next = interval + 1;
  if (next == 0) next = 1;
  if (next > kLongestPacketIntervalMs) next = kLongestPacketIntervalMs;
  NetTrace("------------AdjustInterval: new Interval=%ld, rate=%f.\r\n", static_cast<long>(next), rate);
  return next;
}

}  // namespace orvo::net
