/*
 * Builds, runs and takes down a DirectShow graph whose pictures and sound end in sample grabber
 * callbacks. CreateGraph must come first; the chain methods then connect a source pin to a grabber
 * and a null renderer, and Run starts the flow. Each failing build step passes through Fail, which
 * releases the whole graph and returns the step, so callers only pass it on. Release stops the
 * streaming before it lets go of the chains and the graph.
 */
#include "AlternativeGraph.h"

#include "VideoTrace.h"

#include <cstdlib>

namespace orvo::media {

namespace {

// Holds a pin until the scope ends.
struct PinHold {
  // Takes over the caller's reference without adding one, and may be null. A copy would release
  // the same pin twice.
  IPin* pin;
  ~PinHold() {
    if (pin != nullptr) pin->Release();
  }
};

// The output pin is only borrowed, and a null one gives false. Connect may put converting filters
// between the two pins.
bool ConnectFirstPins(IGraphBuilder* graph, IPin* from, IBaseFilter* to) {
  PinHold in{FindFirstPin(to, PINDIR_INPUT)};
  return from != nullptr && in.pin != nullptr && SUCCEEDED(graph->Connect(from, in.pin));
}

}  // namespace

// Also serves a chain that is only partly built, in which the grabber may still be null.
void AlternativeGraph::Chain::Release() {
  if (grabber) grabber->SetCallback(nullptr, 0);
  grabber.Reset();
  renderer.Reset();
  grabberFilter.Reset();
}

// After this the members are empty, including the chain being built, so the caller must return at
// once.
GraphBuildStep AlternativeGraph::Fail(GraphBuildStep step) {
  VideoTraceStdoutF("graph build failed: %s\r\n", GraphBuildStepText(step));
  Release();
  return step;
}

GraphBuildStep AlternativeGraph::CreateGraph() {
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              graph_.PutVoid())) ||
      !graph_)
    return Fail(GraphBuildStep::kCreateGraph);
  // The builder has to be given this graph before use, or it would work on one of its own.
  if (FAILED(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                              builder_.PutVoid())) ||
      !builder_ || FAILED(builder_->SetFiltergraph(graph_.Get())))
    return Fail(GraphBuildStep::kCaptureBuilder);
  return GraphBuildStep::kNone;
}

GraphBuildStep AlternativeGraph::AddNullRenderer(ComRef<IBaseFilter>& renderer, const wchar_t* name) {
  if (FAILED(CoCreateInstance(kClsidNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              renderer.PutVoid())) ||
      !renderer)
    return Fail(GraphBuildStep::kCreateNullRenderer);
  if (FAILED(graph_->AddFilter(renderer.Get(), name))) return Fail(GraphBuildStep::kAddNullRenderer);
  return GraphBuildStep::kNone;
}

GraphBuildStep AlternativeGraph::AddChain(const ChainSpec& spec, IPin* sourcePin, Chain& chain) {
  if (FAILED(CoCreateInstance(kClsidSampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              chain.grabberFilter.PutVoid())) ||
      !chain.grabberFilter ||
      FAILED(chain.grabberFilter->QueryInterface(__uuidof(ISampleGrabber), chain.grabber.PutVoid())))
    return Fail(GraphBuildStep::kCreateGrabber);
  // Any picture size or sound format of the major type: the chain converts
  // to the subtype, and the video callback scales to the call's size.
  AM_MEDIA_TYPE type = {};
  // Set before connecting, because the grabber accepts or refuses a connection by this type.
  type.majortype = spec.majorType;
  type.subtype = spec.subtype;
  type.formattype = spec.formatType;
  if (FAILED(chain.grabber->SetMediaType(&type))) return Fail(GraphBuildStep::kGrabberMediaType);
  // Samples keep flowing after the first one, and the grabber keeps no copy; the callback is the
  // only way out for the data.
  chain.grabber->SetOneShot(FALSE);
  chain.grabber->SetBufferSamples(FALSE);
  if (FAILED(graph_->AddFilter(chain.grabberFilter.Get(), spec.grabberName))) return Fail(spec.addStep);
  const GraphBuildStep renderer = AddNullRenderer(chain.renderer, spec.rendererName);
  // AddNullRenderer has already called Fail, so the step is returned as it is.
  if (renderer != GraphBuildStep::kNone) return renderer;
  PinHold out{FindFirstPin(chain.grabberFilter.Get(), PINDIR_OUTPUT)};
  if (!ConnectFirstPins(graph_.Get(), sourcePin, chain.grabberFilter.Get()) ||
      !ConnectFirstPins(graph_.Get(), out.pin, chain.renderer.Get()))
    return Fail(spec.connectStep);
  // The 0 selects SampleCB, which receives the sample itself. It is attached only once the chain
  // is connected.
  chain.grabber->SetCallback(spec.callback, 0);
  return GraphBuildStep::kNone;
}

GraphBuildStep AlternativeGraph::AddVideoChain(IPin* sourcePin, ISampleGrabberCB* callback) {
  const ChainSpec spec{MEDIATYPE_Video, MEDIASUBTYPE_RGB24, FORMAT_VideoInfo, L"Video Grabber", L"VIDEO NULL RENDER",
                       GraphBuildStep::kAddVideoGrabber, GraphBuildStep::kConnectVideo, callback};
  const GraphBuildStep step = AddChain(spec, sourcePin, video_);
  // The size is known only from the finished connection.
  return step != GraphBuildStep::kNone ? step : ReadVideoSize();
}

GraphBuildStep AlternativeGraph::AddAudioChain(IPin* sourcePin, ISampleGrabberCB* callback) {
  const ChainSpec spec{MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, L"Audio Grabber", L"AUDIO NULL RENDER",
                       GraphBuildStep::kAddAudioGrabber, GraphBuildStep::kConnectAudio, callback};
  return AddChain(spec, sourcePin, audio_);
}

GraphBuildStep AlternativeGraph::ReadVideoSize() {
  AM_MEDIA_TYPE type = {};
  if (FAILED(video_.grabber->GetConnectedMediaType(&type))) return Fail(GraphBuildStep::kConnectedMediaType);
  // The format block is read as a VIDEOINFOHEADER only if its type and length both allow it.
  const bool videoInfo = IsEqualGUID(type.formattype, FORMAT_VideoInfo) && type.pbFormat != nullptr &&
                         type.cbFormat >= sizeof(VIDEOINFOHEADER);
  if (videoInfo) {
    const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
    videoWidth_ = vih->bmiHeader.biWidth;
    // A top-down picture has a negative height: -240 is stored as 240.
    videoHeight_ = std::abs(vih->bmiHeader.biHeight);
  }
  // The numbers are copied by now, and freeing here covers the failing return below as well.
  ReleaseMediaTypeContents(type);
  if (!videoInfo || videoWidth_ <= 0 || videoHeight_ <= 0) return Fail(GraphBuildStep::kConnectedMediaType);
  VideoTraceStdoutF("video chain %dx%d\r\n", videoWidth_, videoHeight_);
  return GraphBuildStep::kNone;
}

GraphBuildStep AlternativeGraph::Run() {
  // control_ is kept after this, since SetPosition and Release stop the graph through it.
  if (!graph_ || FAILED(graph_->QueryInterface(IID_IMediaControl, control_.PutVoid())) || !control_ || FAILED(control_->Run()))
    return Fail(GraphBuildStep::kRun);
  return GraphBuildStep::kNone;
}

bool AlternativeGraph::SetPosition(unsigned long long milliseconds) {
  ComRef<IMediaSeeking> seeking;
  LONGLONG duration = 0, target = 0;
  if (!graph_ || FAILED(graph_->QueryInterface(IID_IMediaSeeking, seeking.PutVoid())) || !seeking ||
      FAILED(seeking->GetDuration(&duration)) || !PositionInsideDuration(milliseconds, duration, target)) {
    // A refusal comes before the graph is stopped, so it plays on undisturbed.
    VideoTraceStdoutF("position %llu ms refused\r\n", milliseconds);
    return false;
  }
  // Moved while stopped, then run again: a splitter that is moved while it
  // streams two chains can stall (Wine's does, and then never stops).
  if (control_) control_->Stop();
  const bool moved =
      SUCCEEDED(seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
  // Runs again even if the move failed, so a failed seek does not leave the graph stopped.
  if (control_) control_->Run();
  return moved;
}

void AlternativeGraph::Release() {
  // control_ is null if the build failed before Run, and there is then nothing to stop.
  if (control_) control_->Stop();
  // The streaming threads have stopped: no callback comes after this.
  control_.Reset();
  video_.Release();
  audio_.Release();
  audioSource_.Reset();
  source_.Reset();
  builder_.Reset();
  graph_.Reset();
  videoWidth_ = videoHeight_ = 0;
}

}  // namespace orvo::media
