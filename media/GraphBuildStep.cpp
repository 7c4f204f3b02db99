/*
 * Turns a failed graph step into its message, and a position in milliseconds into the graph's 100
 * ns units. The message comes from a linear search of a constant table; the position is checked
 * against the duration before it is multiplied. Neither function keeps any state, so the order of
 * calls does not matter.
 */
#include "GraphBuildStep.h"

namespace orvo::media {

namespace {

struct StepText {
  GraphBuildStep step;
  const char* text;
};

constexpr StepText kStepTexts[] = {
    {GraphBuildStep::kCreateGraph, "Could not create a graph"},
    {GraphBuildStep::kCaptureBuilder, "Could not setup capture graph"},
    {GraphBuildStep::kSourceFile, "Could not load source filter for file"},
    {GraphBuildStep::kCaptureDevice, "Could not setup the filters."},
    {GraphBuildStep::kCreateGrabber, "Could not create SampleGrabber from Qedit.dll"},
    {GraphBuildStep::kGrabberMediaType, "Could not set sample grabber's media type"},
    {GraphBuildStep::kAddVideoGrabber, "Could not add VideoGrabber to the graph"},
    {GraphBuildStep::kCreateNullRenderer, "Could not set null render"},
    {GraphBuildStep::kAddNullRenderer, "Could not add null render filter"},
    {GraphBuildStep::kConnectVideo, "Cannot connect up video chain"},
    {GraphBuildStep::kConnectedMediaType, "Could not get sample grabber's media type"},
    {GraphBuildStep::kAudioDevice, "Cannot add audio capture filter to filtergraph"},
    {GraphBuildStep::kAudioPins, "failed to enum audio pins"},
    {GraphBuildStep::kAddAudioGrabber, "Could not add audio filter to graph"},
    {GraphBuildStep::kConnectAudio, "Cannot connect up audio chain"},
    {GraphBuildStep::kRun, "Could not playback the media file."},
};

constexpr long long kUnitsPerMillisecond = 10000;

}  // namespace

const char* GraphBuildStepText(GraphBuildStep step) {
  for (const StepText& entry : kStepTexts)
    if (entry.step == step) return entry.text;
  // kNone has no row and ends here, as would a step added to the enumeration without a row of its
  // own.
  return nullptr;
}

bool PositionInsideDuration(unsigned long long milliseconds, long long duration, long long& target) {
  if (duration <= 0) return false;
  // Compared in milliseconds first, so that a huge request cannot overflow the multiplication
  // below. A duration of 25000 units admits 0 to 2 ms, and 2 ms becomes 20000 units.
  if (milliseconds > static_cast<unsigned long long>(duration / kUnitsPerMillisecond)) return false;
  const long long units = static_cast<long long>(milliseconds) * kUnitsPerMillisecond;
  if (units > duration) return false;
  target = units;
  return true;
}

}  // namespace orvo::media
