// The steps of building the capture engine's device and file graphs, each
// with the message shown when it fails. A build stops at its first failed
// step; what the step's predecessors created is released.
#ifndef ORVO_MEDIA_GRAPHBUILDSTEP_H
#define ORVO_MEDIA_GRAPHBUILDSTEP_H

namespace orvo::media {

enum class GraphBuildStep {
  kNone,             // every step succeeded
  kCreateGraph,
  kCaptureBuilder,
  kSourceFile,       // file graph: the file's source filter
  kCaptureDevice,    // device graph: the video capture device
  kCreateGrabber,
  kGrabberMediaType,
  kAddVideoGrabber,
  kCreateNullRenderer,
  kAddNullRenderer,
  kConnectVideo,
  kConnectedMediaType,
  kAudioDevice,      // device graph: the audio capture device
  kAudioPins,        // file graph: the file's audio stream
  kAddAudioGrabber,
  kConnectAudio,
  kRun,
};

// The message of a failed step, or null for kNone.
const char* GraphBuildStepText(GraphBuildStep step);

// What a thread message's position means: milliseconds from the start of
// the file. False when it lies outside [0, duration] (100 ns units, the
// graph's own); `target` is then untouched.
bool PositionInsideDuration(unsigned long long milliseconds, long long duration, long long& target);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_GRAPHBUILDSTEP_H
