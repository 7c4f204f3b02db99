/*
 * Rounds a requested quality down to an offered step: 25 gives 20, 5 gives 10.
 */
#include "CallQuality.h"

#include "CommandLine.h"

namespace orvo::app {

std::int32_t AnsweredVideoQuality(std::int32_t asked) {
  if (asked >= kVideoQualityHigh) return kVideoQualityHigh;
  if (asked >= kVideoQualityMedium) return kVideoQualityMedium;
  return kVideoQualityLow;
}

}  // namespace orvo::app
