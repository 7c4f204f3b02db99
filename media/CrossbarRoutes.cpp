/*
 * Picks at most two routes, one for video and one for audio, without touching the hardware: it
 * sees the pins as plain lists and asks canRoute about each pair it considers. Video is chosen
 * first, because the audio choice starts from the partner of the chosen video input. List
 * positions serve as pin indexes throughout, in the routes as well as in related.
 */
#include "CrossbarRoutes.h"

namespace orvo::media {

namespace {

bool IsAudio(long type) { return type >= kConnectorAudioFirst; }

// The first input for `output` that `wanted` accepts and the crossbar can route; -1 when none.
long FirstInput(const std::vector<CrossbarPin>& inputs, long output, const CanRouteFn& canRoute,
                const std::function<bool(const CrossbarPin&)>& wanted) {
  for (long i = 0; i < static_cast<long>(inputs.size()); ++i)
    if (wanted(inputs[i]) && canRoute(output, i)) return i;
  return -1;
}

// Two passes over the same list make the tuner the last resort. With input types 1, 2 and 0x1001,
// all routable, the first pass skips index 0 and returns 1.
long ChooseVideoInput(const std::vector<CrossbarPin>& inputs, long output, const CanRouteFn& canRoute) {
  long in = FirstInput(inputs, output, canRoute,
                       [](const CrossbarPin& p) { return !IsAudio(p.type) && p.type != kConnectorVideoTuner; });
  if (in < 0) in = FirstInput(inputs, output, canRoute, [](const CrossbarPin& p) { return !IsAudio(p.type); });
  return in;
}

long ChooseAudioInput(const std::vector<CrossbarPin>& inputs, long output, long videoInput,
                      const CanRouteFn& canRoute) {
  if (videoInput >= 0) {
    // The partner index comes from the driver and may be -1, too large or point to a pin that
    // isn't audio, so all of this is checked before it is used.
    const long partner = inputs[static_cast<std::size_t>(videoInput)].related;
    if (partner >= 0 && partner < static_cast<long>(inputs.size()) &&
        IsAudio(inputs[static_cast<std::size_t>(partner)].type) && canRoute(output, partner))
      return partner;
  }
  long in = FirstInput(inputs, output, canRoute, [](const CrossbarPin& p) { return p.type == kConnectorAudioLine; });
  if (in < 0) in = FirstInput(inputs, output, canRoute, [](const CrossbarPin& p) { return IsAudio(p.type); });
  return in;
}

}  // namespace

std::vector<CrossbarRoute> ChooseCrossbarRoutes(const std::vector<CrossbarPin>& inputs,
                                                const std::vector<CrossbarPin>& outputs, const CanRouteFn& canRoute) {
  std::vector<CrossbarRoute> routes;
  // Stays -1 when there is no video decoder or no input for it; the audio choice then goes
  // straight to the line input.
  long videoInput = -1;
  for (long o = 0; o < static_cast<long>(outputs.size()); ++o) {
    if (outputs[static_cast<std::size_t>(o)].type != kConnectorVideoDecoder) continue;
    videoInput = ChooseVideoInput(inputs, o, canRoute);
    if (videoInput >= 0) routes.push_back({o, videoInput});
    // Only the first decoder of a kind is served, even when no input could be found for it.
    break;
  }
  for (long o = 0; o < static_cast<long>(outputs.size()); ++o) {
    if (outputs[static_cast<std::size_t>(o)].type != kConnectorAudioDecoder) continue;
    const long in = ChooseAudioInput(inputs, o, videoInput, canRoute);
    if (in >= 0) routes.push_back({o, in});
    break;
  }
  return routes;
}

}  // namespace orvo::media
