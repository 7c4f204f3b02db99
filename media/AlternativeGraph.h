// One of the capture engine's alternative graphs, which take the pictures
// and the sound from somewhere other than the camera graph:
//
//   device graph: video capture device -> Video Grabber -> "VIDEO NULL RENDER"
//                 audio capture device ("LINE") -> Audio Grabber -> "AUDIO NULL RENDER"
//   file graph:   media file "Source" -> (splitter) -> the same two chains
//
// The graph owns every object it creates. A build stops at its first failed
// step and releases everything made up to there; Release does the same for
// a graph that runs. Capture thread only.
#ifndef ORVO_MEDIA_ALTERNATIVEGRAPH_H
#define ORVO_MEDIA_ALTERNATIVEGRAPH_H

#include "DirectShowSupport.h"
#include "GraphBuildStep.h"

namespace orvo::media {

struct GraphCallbacks {
  ISampleGrabberCB* video;
  ISampleGrabberCB* audio;
  bool audioChain;  // whether the audio chain is built
};

class AlternativeGraph {
 public:
  AlternativeGraph() = default;
  ~AlternativeGraph() { Release(); }
  AlternativeGraph(const AlternativeGraph&) = delete;
  AlternativeGraph& operator=(const AlternativeGraph&) = delete;

  // Build the graph, ready to run; kNone on success, else the step that
  // failed (the graph is then released).
  GraphBuildStep BuildFile(const wchar_t* path, const GraphCallbacks& callbacks);
  GraphBuildStep BuildDevice(const GraphCallbacks& callbacks);
  // Runs a built graph; kRun when it cannot (the graph is then released).
  GraphBuildStep Run();

  // Moves a running graph to `milliseconds` from its start; false when the
  // graph cannot seek or the position lies outside its duration.
  bool SetPosition(unsigned long long milliseconds);
  // Stops the graph and releases every object of it.
  void Release();

  bool Built() const { return static_cast<bool>(graph_); }
  // The picture size of the connected video chain.
  int VideoWidth() const { return videoWidth_; }
  int VideoHeight() const { return videoHeight_; }

 private:
  // A grabber chain: sample grabber -> null renderer.
  struct Chain {
    ComRef<IBaseFilter> grabberFilter;
    ComRef<ISampleGrabber> grabber;
    ComRef<IBaseFilter> renderer;
    void Release();  // detaches the callback first
  };
  struct ChainSpec {
    GUID majorType, subtype, formatType;
    const wchar_t* grabberName;
    const wchar_t* rendererName;
    GraphBuildStep addStep, connectStep;
    ISampleGrabberCB* callback;
  };

  GraphBuildStep Fail(GraphBuildStep step);
  GraphBuildStep AddChain(const ChainSpec& spec, IPin* sourcePin, Chain& chain);
  GraphBuildStep CreateGraph();
  GraphBuildStep AddVideoChain(IPin* sourcePin, ISampleGrabberCB* callback);
  GraphBuildStep ReadVideoSize();
  GraphBuildStep AddAudioChain(IPin* sourcePin, ISampleGrabberCB* callback);
  GraphBuildStep AddNullRenderer(ComRef<IBaseFilter>& renderer, const wchar_t* name);
  GraphBuildStep AddAudioDevice();
  void ConfigureAudioDevice();
  void EnableLineInput();
  IPin* FileAudioPin();

  ComRef<IGraphBuilder> graph_;
  ComRef<ICaptureGraphBuilder2> builder_;
  ComRef<IMediaControl> control_;
  ComRef<IBaseFilter> source_;        // the file's source or the video capture device
  ComRef<IBaseFilter> audioSource_;   // device graph: the audio capture device
  Chain video_, audio_;
  int videoWidth_ = 0, videoHeight_ = 0;
};

// Routes an analog crossbar found upstream of a capture filter; traces
// whether there was one. False when none was found.
bool RouteCrossbar(ICaptureGraphBuilder2* builder, IBaseFilter* capture);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_ALTERNATIVEGRAPH_H
