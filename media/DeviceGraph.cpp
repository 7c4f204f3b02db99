// The device graph: the first video capture device (behind its crossbar,
// when it has one) feeds the video chain; the first audio capture device,
// recording its line input as 8 kHz 16-bit mono PCM, feeds the audio chain.
#include "AlternativeGraph.h"

#include "VideoTrace.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace orvo::media {

namespace {

// At 2 bytes per sample frame this is 640 samples, and 640 / 8000 s is 80 ms.
constexpr long kAudioSampleBytes = 1280;
constexpr WORD kAudioChannels = 1;
constexpr DWORD kAudioRate = 8000;
constexpr WORD kAudioBits = 16;

// Prefers the pin of the capture category with the wanted media type, else takes the filter's
// first output pin, whatever its type. The caller owns the returned reference and must release it;
// null means the filter has no output pin to give.
IPin* CapturePin(ICaptureGraphBuilder2* builder, IBaseFilter* filter, const GUID& mediaType) {
  IPin* pin = nullptr;
  if (SUCCEEDED(builder->FindPin(filter, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &mediaType, FALSE, 0, &pin)) &&
      pin != nullptr)
    return pin;
  return FindFirstPin(filter, PINDIR_OUTPUT);
}

// Compares in lower case on a copy, so "Line In" and "LINE" both match; the word may stand
// anywhere in the name.
bool NamesLineInput(const wchar_t* name) {
  std::wstring lower(name);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  return lower.find(L"line") != std::wstring::npos;
}

}  // namespace

// Builds video completely before audio. The first step that fails ends the build and its code is
// returned, so kNone means that every requested chain stands. Audio is touched only when
// callbacks.audioChain is set, and then a missing audio device fails the whole build.
GraphBuildStep AlternativeGraph::BuildDevice(const GraphCallbacks& callbacks) {
  Release();
  GraphBuildStep step = CreateGraph();
  if (step != GraphBuildStep::kNone) return step;
  BSTR name = nullptr;
  const bool bound = BindFirstDevice(CLSID_VideoInputDeviceCategory, source_, &name);
  // The name can be set even when binding failed, so it is traced and freed before bound is
  // tested.
  if (name != nullptr) {
    VideoTraceStdoutF("get video device: %ls", name);
    SysFreeString(name);
  }
  if (!bound || FAILED(graph_->AddFilter(source_.Get(), L"Video Capture")))
    return Fail(GraphBuildStep::kCaptureDevice);
  // The result is ignored on purpose: many devices have no crossbar, and that is no reason to
  // stop.
  RouteCrossbar(builder_.Get(), source_.Get());
  {
    IPin* out = CapturePin(builder_.Get(), source_.Get(), MEDIATYPE_Video);
    step = AddVideoChain(out, callbacks.video);
    // CapturePin handed over a reference, so it is given back here whether or not the chain was
    // built.
    if (out != nullptr) out->Release();
  }
  if (step != GraphBuildStep::kNone) return step;
  if (callbacks.audioChain) {
    step = AddAudioDevice();
    if (step != GraphBuildStep::kNone) return step;
    IPin* out = CapturePin(builder_.Get(), audioSource_.Get(), MEDIATYPE_Audio);
    step = AddAudioChain(out, callbacks.audio);
    if (out != nullptr) out->Release();
    if (step != GraphBuildStep::kNone) return step;
  }
  return GraphBuildStep::kNone;
}

GraphBuildStep AlternativeGraph::AddAudioDevice() {
  BSTR name = nullptr;
  const bool bound = BindFirstDevice(CLSID_AudioInputDeviceCategory, audioSource_, &name);
  VideoTraceStdoutF("audio=%ls\r\n", name != nullptr ? name : L"");
  if (name != nullptr) SysFreeString(name);
  if (!bound || FAILED(graph_->AddFilter(audioSource_.Get(), L"Audio Capture")))
    return Fail(GraphBuildStep::kAudioDevice);
  // Line input and format are best effort: neither reports a failure, and the device then records
  // with its own settings. Both run before BuildDevice connects the pin, since format and buffer
  // size are settled at connection.
  EnableLineInput();
  ConfigureAudioDevice();
  return GraphBuildStep::kNone;
}

// Records from the device's line input: its input pin whose name says so.
void AlternativeGraph::EnableLineInput() {
  ComRef<IEnumPins> pins;
  if (FAILED(audioSource_->EnumPins(pins.Put())) || !pins) return;
  IPin* pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_INFO info = {};
    bool line = false;
    if (SUCCEEDED(pin->QueryPinInfo(&info))) {
      line = info.dir == PINDIR_INPUT && NamesLineInput(info.achName);
      // QueryPinInfo adds a reference to the filter it reports; without this release each pin
      // looked at would keep the filter alive.
      if (info.pFilter != nullptr) info.pFilter->Release();
    }
    ComRef<IAMAudioInputMixer> mixer;
    // A matching name is not enough: the pin must also offer the mixer interface, else the search
    // goes on with the next pin. The first that has both is enabled and ends the search.
    if (line && SUCCEEDED(pin->QueryInterface(IID_IAMAudioInputMixer, mixer.PutVoid())) && mixer) {
      mixer->put_Enable(TRUE);
      VideoTraceStdoutF("line input: %ls\r\n", info.achName);
      pin->Release();
      return;
    }
    pin->Release();
    pin = nullptr;
  }
  VideoTraceStdout("no line input\r\n");
}

// 8000 samples/s, 16-bit mono PCM in samples of 1280 bytes (80 ms).
void AlternativeGraph::ConfigureAudioDevice() {
  IPin* pin = CapturePin(builder_.Get(), audioSource_.Get(), MEDIATYPE_Audio);
  if (pin == nullptr) return;
  ComRef<IAMStreamConfig> config;
  AM_MEDIA_TYPE* type = nullptr;
  if (SUCCEEDED(pin->QueryInterface(IID_IAMStreamConfig, config.PutVoid())) && config &&
      SUCCEEDED(config->GetFormat(&type)) && type != nullptr) {
    // The format block is read as a WAVEFORMATEX only when its type says so and it is large enough
    // to hold one.
    if (IsEqualGUID(type->formattype, FORMAT_WaveFormatEx) && type->pbFormat != nullptr &&
        type->cbFormat >= sizeof(WAVEFORMATEX)) {
      auto* wave = reinterpret_cast<WAVEFORMATEX*>(type->pbFormat);
      wave->wFormatTag = WAVE_FORMAT_PCM;
      wave->nChannels = kAudioChannels;
      wave->nSamplesPerSec = kAudioRate;
      wave->wBitsPerSample = kAudioBits;
      // 1 channel * 16 bits / 8 gives 2 bytes, and 8000 * 2 gives 16000 bytes per second; PCM
      // needs these derived fields to agree with the rest.
      wave->nBlockAlign = static_cast<WORD>(kAudioChannels * kAudioBits / 8);
      wave->nAvgBytesPerSec = kAudioRate * wave->nBlockAlign;
      wave->cbSize = 0;
      type->subtype = MEDIASUBTYPE_PCM;
      type->lSampleSize = wave->nBlockAlign;
      config->SetFormat(type);
    }
    // GetFormat allocated the record, so it is freed even when the format was left alone.
    DeleteMediaType(type);
  }
  ComRef<IAMBufferNegotiation> buffers;
  if (SUCCEEDED(pin->QueryInterface(IID_IAMBufferNegotiation, buffers.PutVoid())) && buffers) {
    // -1 leaves a property to the filters; only the buffer size is asked for.
    ALLOCATOR_PROPERTIES properties = {-1, kAudioSampleBytes, -1, -1};
    buffers->SuggestAllocatorProperties(&properties);
  }
  pin->Release();
}

}  // namespace orvo::media
