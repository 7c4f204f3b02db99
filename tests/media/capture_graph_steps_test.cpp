// The pure parts of the capture engine's alternative graphs: the message of
// each failed build step, which positions a file accepts, and how a
// crossbar in front of a capture card is routed.
#include "CrossbarRoutes.h"
#include "GraphBuildStep.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvo::media {
namespace {

TEST(GraphBuildStep, EveryFailedStepHasItsOwnMessage) {
  const GraphBuildStep steps[] = {
      GraphBuildStep::kCreateGraph,        GraphBuildStep::kCaptureBuilder,    GraphBuildStep::kSourceFile,
      GraphBuildStep::kCaptureDevice,      GraphBuildStep::kCreateGrabber,     GraphBuildStep::kGrabberMediaType,
      GraphBuildStep::kAddVideoGrabber,    GraphBuildStep::kCreateNullRenderer, GraphBuildStep::kAddNullRenderer,
      GraphBuildStep::kConnectVideo,       GraphBuildStep::kConnectedMediaType, GraphBuildStep::kAudioDevice,
      GraphBuildStep::kAudioPins,          GraphBuildStep::kAddAudioGrabber,   GraphBuildStep::kConnectAudio,
      GraphBuildStep::kRun,
  };
  std::set<std::string> texts;
  for (GraphBuildStep step : steps) {
    const char* text = GraphBuildStepText(step);
    ASSERT_NE(text, nullptr) << static_cast<int>(step);
    texts.insert(text);
  }
  // Equal texts collapse in the set, so matching sizes prove that no two of the listed steps share
  // a message. A step added to the enum is covered only once it is also added to the array above.
  EXPECT_EQ(texts.size(), std::size(steps));
  EXPECT_EQ(GraphBuildStepText(GraphBuildStep::kNone), nullptr);
  EXPECT_STREQ(GraphBuildStepText(GraphBuildStep::kSourceFile), "Could not load source filter for file");
  EXPECT_STREQ(GraphBuildStepText(GraphBuildStep::kRun), "Could not playback the media file.");
}

// A position in milliseconds is scaled by 10000 to the duration's units, so 8000 ms becomes
// 80000000. The end itself is still accepted: 10000 ms gives exactly the duration, while 10001 ms
// is refused.
TEST(GraphBuildStep, PositionsOutsideTheFileAreRefused) {
  constexpr long long kTenSeconds = 100000000;  // 100 ns units
  struct Case {
    unsigned long long ms;
    long long duration;
    bool accepted;
    // Read only for accepted rows; the 0 in refused rows is a filler.
    long long target;
  } cases[] = {
      {0, kTenSeconds, true, 0},
      {8000, kTenSeconds, true, 80000000},
      {10000, kTenSeconds, true, kTenSeconds},
      {10001, kTenSeconds, false, 0},
      {60000, kTenSeconds, false, 0},
      {~0ull, kTenSeconds, false, 0},  // would overflow when scaled
      {0, 0, false, 0},                // no duration: nothing to move in
      {0, -1, false, 0},
  };
  for (const Case& c : cases) {
    // No accepted row yields -7, so finding it afterwards shows that a refused call left the
    // caller's target untouched.
    long long target = -7;
    EXPECT_EQ(PositionInsideDuration(c.ms, c.duration, target), c.accepted) << c.ms << " of " << c.duration;
    EXPECT_EQ(target, c.accepted ? c.target : -7) << c.ms;
  }
}

constexpr long kComposite = 2, kSVideo = 3, kAudioTuner = 0x1000, kAudioAux = 0x1006;

TEST(CrossbarRoutes, DecodersTakeTheFirstRoutableInputsAndTheirPartners) {
  // A pin's index in this list is its input number, and its second value is the index of its
  // partner: composite at 1 names 4, and the audio input at 4 names 1 back.
  const std::vector<CrossbarPin> inputs = {
      {kConnectorVideoTuner, 3}, {kComposite, 4}, {kSVideo, 5},
      {kAudioTuner, 0},          {kAudioAux, 1},  {kConnectorAudioLine, 2},
  };
  const std::vector<CrossbarPin> outputs = {{kConnectorVideoDecoder, 1}, {kConnectorAudioDecoder, 0}};
  struct Case {
    const char* what;
    // With {4} refused, video still takes composite at 1, but its partner 4 fails and audio falls
    // to the line input at 5. With {4, 5} refused, audio ends at the tuner's input 3.
    std::set<long> unroutable;  // inputs no output can take
    long video, audio;          // chosen inputs (-1: no route)
  } cases[] = {
      {"composite and its audio partner", {}, 1, 4},
      {"S-video when composite cannot", {1}, 2, 5},
      {"the tuner when nothing else can", {1, 2}, 0, 3},
      {"the line input when the partner cannot", {4}, 1, 5},
      {"any audio input last", {4, 5}, 1, 3},
      {"no audio route at all", {3, 4, 5}, 1, -1},
  };
  for (const Case& c : cases) {
    // The predicate ignores the output, so a refused input is refused for video and audio alike.
    const auto routes =
        ChooseCrossbarRoutes(inputs, outputs, [&](long, long in) { return c.unroutable.count(in) == 0; });
    long video = -1, audio = -1;
    // Output 0 is the video decoder in the list above; a route to another output counts as audio.
    // An output without a route keeps its -1.
    for (const CrossbarRoute& r : routes) (r.output == 0 ? video : audio) = r.input;
    EXPECT_EQ(video, c.video) << c.what;
    EXPECT_EQ(audio, c.audio) << c.what;
  }
}

TEST(CrossbarRoutes, ACrossbarWithoutDecodersIsLeftAlone) {
  const std::vector<CrossbarPin> inputs = {{kComposite, -1}, {kConnectorAudioLine, -1}};
  const std::vector<CrossbarPin> outputs = {{kSVideo, -1}};
  // The predicate accepts every pair, so the empty result comes from the missing decoder outputs
  // and not from a refused route.
  EXPECT_TRUE(ChooseCrossbarRoutes(inputs, outputs, [](long, long) { return true; }).empty());
  EXPECT_TRUE(ChooseCrossbarRoutes({}, {}, [](long, long) { return true; }).empty());
}

}  // namespace
}  // namespace orvo::media
