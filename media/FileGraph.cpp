// The file graph: a media file loaded as "Source"; connecting its output to
// the video grabber brings in the splitter, whose audio stream feeds the
// audio chain.
#include "AlternativeGraph.h"

#include "VideoTrace.h"

#include <initializer_list>

namespace orvo::media {

namespace {

bool IsPlainFile(const wchar_t* path) {
  if (path == nullptr || path[0] == L'\0') return false;
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

GraphBuildStep AlternativeGraph::BuildFile(const wchar_t* path, const GraphCallbacks& callbacks) {
  Release();
  // Only a file: the source filter would also open addresses and devices.
  if (!IsPlainFile(path)) return Fail(GraphBuildStep::kSourceFile);
  GraphBuildStep step = CreateGraph();
  if (step != GraphBuildStep::kNone) return step;
  if (FAILED(graph_->AddSourceFilter(path, L"Source", source_.Put())) || !source_)
    return Fail(GraphBuildStep::kSourceFile);
  {
    IPin* out = FindFirstPin(source_.Get(), PINDIR_OUTPUT);
    step = AddVideoChain(out, callbacks.video);
    if (out != nullptr) out->Release();
  }
  if (step != GraphBuildStep::kNone) return step;
  if (callbacks.audioChain) {
    IPin* audio = FileAudioPin();
    if (audio == nullptr) return Fail(GraphBuildStep::kAudioPins);
    step = AddAudioChain(audio, callbacks.audio);
    audio->Release();
    if (step != GraphBuildStep::kNone) return step;
  }
  return GraphBuildStep::kNone;
}

// The free audio output of the filter that feeds the video chain (the
// splitter), or of the source itself; null when there is none.
IPin* AlternativeGraph::FileAudioPin() {
  ComRef<IBaseFilter> feeder;
  {
    IPin* grabberIn = FindFirstPin(video_.grabberFilter.Get(), PINDIR_INPUT);
    IPin* upstream = nullptr;
    if (grabberIn != nullptr && SUCCEEDED(grabberIn->ConnectedTo(&upstream)) && upstream != nullptr) {
      PIN_INFO info = {};
      if (SUCCEEDED(upstream->QueryPinInfo(&info))) *feeder.Put() = info.pFilter;  // takes its reference
      upstream->Release();
    }
    if (grabberIn != nullptr) grabberIn->Release();
  }
  for (IBaseFilter* filter : {feeder.Get(), source_.Get()}) {
    ComRef<IEnumPins> pins;
    if (filter == nullptr || FAILED(filter->EnumPins(pins.Put())) || !pins) continue;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
      PIN_DIRECTION direction;
      IPin* peer = nullptr;
      const bool free = SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT &&
                        pin->ConnectedTo(&peer) == VFW_E_NOT_CONNECTED;
      if (peer != nullptr) peer->Release();
      if (free && PinOffers(pin, MEDIATYPE_Audio)) return pin;
      pin->Release();
      pin = nullptr;
    }
  }
  return nullptr;
}

}  // namespace orvo::media
