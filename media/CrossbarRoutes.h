// Which inputs an analog crossbar in front of a capture card routes to its
// decoders: the video decoder takes the first video input that is not the
// tuner (the tuner when nothing else can be routed), the audio decoder the
// audio input that belongs to that video input, else the first line input,
// else any audio input. Pin types are DirectShow's physical connector types.
#ifndef ORVO_MEDIA_CROSSBARROUTES_H
#define ORVO_MEDIA_CROSSBARROUTES_H

#include <functional>
#include <vector>

namespace orvo::media {

struct CrossbarPin {
  long type;     // physical connector type
  long related;  // index of the related pin (its audio or video partner)
};

struct CrossbarRoute {
  long output;
  long input;
};

constexpr long kConnectorVideoTuner = 1;
constexpr long kConnectorVideoDecoder = 12;
constexpr long kConnectorAudioFirst = 0x1000;  // audio types start here
constexpr long kConnectorAudioLine = 0x1001;
constexpr long kConnectorAudioDecoder = 0x1009;

using CanRouteFn = std::function<bool(long output, long input)>;

std::vector<CrossbarRoute> ChooseCrossbarRoutes(const std::vector<CrossbarPin>& inputs,
                                                const std::vector<CrossbarPin>& outputs, const CanRouteFn& canRoute);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CROSSBARROUTES_H
