#include "test_camera.h"

#include "TestPattern.h"
#include "test_support.h"

#include <chrono>
#include <cstring>
#include <cwchar>

namespace orvo::media::test {
namespace {

constexpr wchar_t kPinName[] = L"Capture";
constexpr wchar_t kFilterName[] = L"Test Camera";

int RowBytes(int width) { return (width * 3 + 3) & ~3; }
DWORD ImageBytes(int width, int height) { return static_cast<DWORD>(RowBytes(width) * height); }

// The pin's one media type: RGB24 of that size in a video-info format
// allocated as a callee allocates it (the caller frees it).
void FillType(AM_MEDIA_TYPE& type, int width, int height, float rate) {
  std::memset(&type, 0, sizeof type);
  type.majortype = MEDIATYPE_Video;
  type.subtype = MEDIASUBTYPE_RGB24;
  type.formattype = FORMAT_VideoInfo;
  type.bFixedSizeSamples = TRUE;
  type.lSampleSize = ImageBytes(width, height);
  auto* info = static_cast<VIDEOINFOHEADER*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
  std::memset(info, 0, sizeof *info);
  info->AvgTimePerFrame = static_cast<REFERENCE_TIME>(10000000.0 / rate);
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 24;
  info->bmiHeader.biCompression = BI_RGB;
  info->bmiHeader.biSizeImage = ImageBytes(width, height);
  type.cbFormat = sizeof(VIDEOINFOHEADER);
  type.pbFormat = reinterpret_cast<BYTE*>(info);
}

AM_MEDIA_TYPE* NewType(int width, int height, float rate) {
  auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  FillType(*type, width, height, rate);
  return type;
}

void CopyType(const AM_MEDIA_TYPE& from, AM_MEDIA_TYPE& to) {
  to = from;
  to.pUnk = nullptr;
  if (from.cbFormat != 0 && from.pbFormat != nullptr) {
    to.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(from.cbFormat));
    std::memcpy(to.pbFormat, from.pbFormat, from.cbFormat);
  }
}

// A reference-counted enumerator over one item, made for each call.
template <class Interface, class Item>
class OneItemList final : public Interface {
 public:
  using Make = Item (*)(void* context);
  OneItemList(Make make, void* context, bool done = false) : make_(make), context_(context), done_(done) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, __uuidof(Interface))) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* items, ULONG* fetched) override {
    if (items == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
    ULONG n = 0;
    if (count > 0 && !done_) {
      items[0] = make_(context_);
      done_ = true;
      n = 1;
    }
    if (fetched != nullptr) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    if (count == 0) return S_OK;
    const bool had = !done_;
    done_ = true;
    return had && count == 1 ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    done_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(Interface** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = new OneItemList(make_, context_, done_);
    return S_OK;
  }

 private:
  Make make_;
  void* context_;
  bool done_;
  std::atomic<long> references_{1};
};

}  // namespace

class TestCamera::Pin : public IPin, public IAMStreamConfig, public IKsPropertySet {
 public:
  Pin(TestCamera& owner, const Options& options)
      : owner_(owner),
        width_(options.width),
        height_(options.height),
        rate_(options.rate),
        takesSize_(options.takesSize) {}
  ~Pin() { Disconnect(); }

  // IUnknown: the filter's references.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPin)) {
      *object = static_cast<IPin*>(this);
    } else if (IsEqualIID(riid, IID_IAMStreamConfig)) {
      *object = static_cast<IAMStreamConfig*>(this);
    } else if (IsEqualIID(riid, IID_IKsPropertySet)) {
      *object = static_cast<IKsPropertySet*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }

  // IPin
  HRESULT STDMETHODCALLTYPE Connect(IPin* receiver, const AM_MEDIA_TYPE* wanted) override {
    if (receiver == nullptr) return E_POINTER;
    if (wanted != nullptr &&
        ((!IsEqualGUID(wanted->majortype, GUID_NULL) && !IsEqualGUID(wanted->majortype, MEDIATYPE_Video)) ||
         (!IsEqualGUID(wanted->subtype, GUID_NULL) && !IsEqualGUID(wanted->subtype, MEDIASUBTYPE_RGB24))))
      return VFW_E_TYPE_NOT_ACCEPTED;
    int width, height;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (connected_ != nullptr) return VFW_E_ALREADY_CONNECTED;
      width = width_;
      height = height_;
    }
    AM_MEDIA_TYPE type;
    FillType(type, width, height, rate_);
    // The receiver may ask this pin about the connection while it accepts.
    {
      std::lock_guard<std::mutex> hold(lock_);
      CopyType(type, type_);
      connected_ = receiver;
      receiver->AddRef();
    }
    if (FAILED(receiver->ReceiveConnection(this, &type))) {
      ReleaseMediaTypeContents(type);
      Disconnect();
      return VFW_E_NO_ACCEPTABLE_TYPES;
    }
    ReleaseMediaTypeContents(type);
    ComRef<IMemInputPin> input;
    ComRef<IMemAllocator> allocator;
    if (FAILED(receiver->QueryInterface(IID_IMemInputPin, input.PutVoid()))) {
      receiver->Disconnect();
      Disconnect();
      return E_NOINTERFACE;
    }
    ALLOCATOR_PROPERTIES asked = {}, actual = {};
    input->GetAllocatorRequirements(&asked);
    if (FAILED(input->GetAllocator(allocator.Put())) &&
        FAILED(CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                allocator.PutVoid()))) {
      receiver->Disconnect();
      Disconnect();
      return VFW_E_NO_ALLOCATOR;
    }
    asked.cBuffers = asked.cBuffers < 2 ? 2 : asked.cBuffers;
    asked.cbBuffer = static_cast<long>(ImageBytes(width, height));
    asked.cbAlign = asked.cbAlign < 1 ? 1 : asked.cbAlign;
    if (FAILED(allocator->SetProperties(&asked, &actual)) || FAILED(input->NotifyAllocator(allocator.Get(), FALSE))) {
      receiver->Disconnect();
      Disconnect();
      return VFW_E_NO_ALLOCATOR;
    }
    std::lock_guard<std::mutex> hold(lock_);
    input_ = input.Get();
    input_->AddRef();
    allocator_ = allocator.Get();
    allocator_->AddRef();
    owner_.connectedWidth_.store(width);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE Disconnect() override {
    IPin* connected;
    IMemInputPin* input;
    IMemAllocator* allocator;
    {
      std::lock_guard<std::mutex> hold(lock_);
      connected = connected_;
      input = input_;
      allocator = allocator_;
      connected_ = nullptr;
      input_ = nullptr;
      allocator_ = nullptr;
      ReleaseMediaTypeContents(type_);
    }
    if (input != nullptr) input->Release();
    if (allocator != nullptr) allocator->Release();
    if (connected == nullptr) return S_FALSE;
    connected->Release();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ConnectedTo(IPin* pin[1]) override {
    if (pin == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> hold(lock_);
    *pin = connected_;
    if (connected_ == nullptr) return VFW_E_NOT_CONNECTED;
    connected_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* type) override {
    if (type == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> hold(lock_);
    if (connected_ == nullptr) {
      std::memset(type, 0, sizeof *type);
      return VFW_E_NOT_CONNECTED;
    }
    CopyType(type_, *type);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override {
    if (info == nullptr) return E_POINTER;
    info->pFilter = &owner_;
    owner_.AddRef();
    info->dir = PINDIR_OUTPUT;
    wcsncpy(info->achName, kPinName, MAX_PIN_NAME);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override {
    if (direction == nullptr) return E_POINTER;
    *direction = PINDIR_OUTPUT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override {
    if (id == nullptr) return E_POINTER;
    *id = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof kPinName));
    std::memcpy(*id, kPinName, sizeof kPinName);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override {
    if (type == nullptr) return E_POINTER;
    return IsEqualGUID(type->majortype, MEDIATYPE_Video) && IsEqualGUID(type->subtype, MEDIASUBTYPE_RGB24) ? S_OK
                                                                                                           : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override {
    if (types == nullptr) return E_POINTER;
    *types = new OneItemList<IEnumMediaTypes, AM_MEDIA_TYPE*>(
        [](void* self) { return static_cast<Pin*>(self)->CurrentType(); }, this);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EndOfStream() override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE BeginFlush() override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE EndFlush() override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

  // IAMStreamConfig: one capability, the camera's size.
  HRESULT STDMETHODCALLTYPE SetFormat(AM_MEDIA_TYPE* type) override {
    if (type == nullptr || type->pbFormat == nullptr || type->cbFormat < sizeof(VIDEOINFOHEADER)) return E_POINTER;
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
    std::lock_guard<std::mutex> hold(lock_);
    applied_.width = info->bmiHeader.biWidth;
    applied_.height = info->bmiHeader.biHeight;
    applied_.timePerFrame = info->AvgTimePerFrame;
    applied_.imageBytes = info->bmiHeader.biSizeImage;
    applied_.applied = true;
    if (connected_ != nullptr) return VFW_E_WRONG_STATE;
    const int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    if (!takesSize_ && (info->bmiHeader.biWidth != width_ || height != height_)) return VFW_E_INVALIDMEDIATYPE;
    width_ = info->bmiHeader.biWidth;
    height_ = height;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFormat(AM_MEDIA_TYPE** type) override {
    if (type == nullptr) return E_POINTER;
    *type = CurrentType();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetNumberOfCapabilities(int* count, int* size) override {
    if (count == nullptr || size == nullptr) return E_POINTER;
    *count = 1;
    *size = sizeof(VIDEO_STREAM_CONFIG_CAPS);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) override {
    if (type == nullptr || caps == nullptr) return E_POINTER;
    if (index != 0) return S_FALSE;
    *type = CurrentType();
    auto* c = reinterpret_cast<VIDEO_STREAM_CONFIG_CAPS*>(caps);
    std::memset(c, 0, sizeof *c);
    c->guid = FORMAT_VideoInfo;
    std::lock_guard<std::mutex> hold(lock_);
    c->InputSize = c->MinOutputSize = c->MaxOutputSize = SIZE{width_, height_};
    if (takesSize_) {
      c->MinOutputSize = SIZE{160, 120};
      c->MaxOutputSize = SIZE{1280, 1024};
    }
    c->MinFrameInterval = c->MaxFrameInterval = static_cast<LONGLONG>(10000000.0 / rate_);
    return S_OK;
  }

  // IKsPropertySet: the pin's category, capture.
  HRESULT STDMETHODCALLTYPE Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Get(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD bytes,
                                DWORD* returned) override {
    if (!IsEqualGUID(set, AMPROPSETID_Pin) || id != AMPROPERTY_PIN_CATEGORY) return E_PROP_ID_UNSUPPORTED;
    if (data == nullptr || bytes < sizeof(GUID)) return E_UNEXPECTED;
    *static_cast<GUID*>(data) = PIN_CATEGORY_CAPTURE;
    if (returned != nullptr) *returned = sizeof(GUID);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID set, DWORD id, DWORD* support) override {
    if (!IsEqualGUID(set, AMPROPSETID_Pin) || id != AMPROPERTY_PIN_CATEGORY) return E_PROP_ID_UNSUPPORTED;
    if (support != nullptr) *support = KSPROPERTY_SUPPORT_GET;
    return S_OK;
  }

  // The filter's side.
  AM_MEDIA_TYPE* CurrentType() {
    std::lock_guard<std::mutex> hold(lock_);
    return NewType(width_, height_, rate_);
  }
  // What the delivery needs, counted; false while not connected.
  bool Downstream(ComRef<IMemInputPin>& input, ComRef<IMemAllocator>& allocator, int& width, int& height) {
    std::lock_guard<std::mutex> hold(lock_);
    if (input_ == nullptr || allocator_ == nullptr) return false;
    input_->AddRef();
    *input.Put() = input_;
    allocator_->AddRef();
    *allocator.Put() = allocator_;
    width = width_;
    height = height_;
    return true;
  }
  AppliedFormat Applied() {
    std::lock_guard<std::mutex> hold(lock_);
    return applied_;
  }

 private:
  TestCamera& owner_;
  std::mutex lock_;  // guards everything below
  int width_, height_;
  const float rate_;
  const bool takesSize_;
  IPin* connected_ = nullptr;  // counted
  IMemInputPin* input_ = nullptr;
  IMemAllocator* allocator_ = nullptr;
  AM_MEDIA_TYPE type_ = {};  // the connection's
  AppliedFormat applied_;
};

TestCamera::TestCamera(const Options& options)
    : options_(options),
      pin_(std::make_unique<Pin>(*this, options)),
      endDelivery_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

// The last reference went: no graph holds the camera, and its Stop (if it
// ever ran) has ended the delivery.
TestCamera::~TestCamera() {
  EndDelivery();
  pin_.reset();
  CloseHandle(endDelivery_);
}

TestCamera::Owner TestCamera::Make(const Options& options) { return Owner(new TestCamera(options)); }

void TestCamera::LetGo::operator()(TestCamera* camera) const {
  camera->ReleaseStop();
  camera->Release();
}

ULONG STDMETHODCALLTYPE TestCamera::Release() {
  const long left = --references_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE TestCamera::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPersist) || IsEqualIID(riid, IID_IMediaFilter) ||
      IsEqualIID(riid, IID_IBaseFilter)) {
    *object = static_cast<IBaseFilter*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE TestCamera::GetClassID(CLSID* id) {
  if (id == nullptr) return E_POINTER;
  *id = GUID_NULL;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestCamera::Stop() {
  {
    std::unique_lock<std::mutex> hold(lock_);
    if (stopHeld_) {
      stopThread_.store(GetCurrentThreadId());
      stopEntered_ = true;
      changed_.notify_all();
      changed_.wait(hold, [this] { return !stopHeld_; });
    }
    state_ = State_Stopped;
  }
  EndDelivery();
  ComRef<IMemInputPin> input;
  ComRef<IMemAllocator> allocator;
  int w, h;
  if (pin_->Downstream(input, allocator, w, h)) allocator->Decommit();
  return S_OK;
}

// From running, the delivery thread stays: it sends nothing while paused,
// and a picture it is handing over may be held by a renderer the graph
// paused already, until the graph runs or stops that renderer. Stop ends it.
HRESULT STDMETHODCALLTYPE TestCamera::Pause() {
  FILTER_STATE was;
  {
    std::unique_lock<std::mutex> hold(lock_);
    was = state_;
    if (was == State_Running && options_.pictureAtPause) {
      // One handed over before the Pause may be held already, or the next
      // one leaves within a period.
      const unsigned seen = receivesBegun_;
      inFlightAtPause_ = changed_.wait_for(hold, std::chrono::milliseconds(orvo::test::ScaledWaitMs(10000)),
                                           [&] { return receiving_ || receivesBegun_ != seen; });
    }
    state_ = State_Paused;
  }
  ComRef<IMemInputPin> input;
  ComRef<IMemAllocator> allocator;
  int w, h;
  if (was == State_Stopped && pin_->Downstream(input, allocator, w, h)) allocator->Commit();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestCamera::Run(REFERENCE_TIME) {
  FILTER_STATE was;
  {
    std::lock_guard<std::mutex> hold(lock_);
    was = state_;
  }
  if (was == State_Stopped) Pause();
  {
    std::lock_guard<std::mutex> hold(lock_);
    state_ = State_Running;
  }
  StartDelivery();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestCamera::GetState(DWORD, FILTER_STATE* state) {
  if (state == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> hold(lock_);
  *state = state_;
  // A live source: paused, it has no picture to give, and the graph must
  // not wait for its renderers to get one.
  return state_ == State_Paused ? VFW_S_CANT_CUE : S_OK;
}

HRESULT STDMETHODCALLTYPE TestCamera::GetSyncSource(IReferenceClock** clock) {
  if (clock == nullptr) return E_POINTER;
  *clock = nullptr;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestCamera::EnumPins(IEnumPins** pins) {
  if (pins == nullptr) return E_POINTER;
  *pins = new OneItemList<IEnumPins, IPin*>(
      [](void* self) {
        IPin* pin = static_cast<Pin*>(self);
        pin->AddRef();
        return pin;
      },
      pin_.get());
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestCamera::FindPin(LPCWSTR id, IPin** pin) {
  if (id == nullptr || pin == nullptr) return E_POINTER;
  *pin = nullptr;
  if (std::wcscmp(id, kPinName) != 0) return VFW_E_NOT_FOUND;
  *pin = pin_.get();
  (*pin)->AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestCamera::QueryFilterInfo(FILTER_INFO* info) {
  if (info == nullptr) return E_POINTER;
  wcsncpy(info->achName, kFilterName, MAX_FILTER_NAME);
  std::lock_guard<std::mutex> hold(lock_);
  info->pGraph = graph_;
  if (graph_ != nullptr) graph_->AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestCamera::JoinFilterGraph(IFilterGraph* graph, LPCWSTR) {
  std::lock_guard<std::mutex> hold(lock_);
  graph_ = graph;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestCamera::QueryVendorInfo(LPWSTR* info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

TestCamera::AppliedFormat TestCamera::Applied() { return pin_->Applied(); }

void TestCamera::HoldStop() {
  std::lock_guard<std::mutex> hold(lock_);
  stopHeld_ = true;
  stopEntered_ = false;
}

void TestCamera::ReleaseStop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopHeld_ = false;
  }
  changed_.notify_all();
}

bool TestCamera::WaitStopEntered(DWORD ms) {
  std::unique_lock<std::mutex> hold(lock_);
  return changed_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return stopEntered_; });
}

bool TestCamera::PictureWasInFlightAtPause() {
  std::lock_guard<std::mutex> hold(lock_);
  return inFlightAtPause_;
}

void TestCamera::StartDelivery() {
  if (delivery_.joinable()) return;
  ResetEvent(endDelivery_);
  delivery_ = std::thread([this] { Deliver(); });
}

void TestCamera::EndDelivery() {
  if (!delivery_.joinable()) return;
  SetEvent(endDelivery_);
  // A delivery waiting for a free buffer is let go by the decommit.
  ComRef<IMemInputPin> input;
  ComRef<IMemAllocator> allocator;
  int w, h;
  if (pin_->Downstream(input, allocator, w, h)) allocator->Decommit();
  delivery_.join();
}

void TestCamera::Deliver() {
  const DWORD periodMs = static_cast<DWORD>(1000.0f / options_.rate);
  std::uint32_t number = 0;
  while (WaitForSingleObject(endDelivery_, 0) != WAIT_OBJECT_0) {
    DeliverPicture(number);
    WaitForSingleObject(endDelivery_, periodMs);
  }
}

void TestCamera::DeliverPicture(std::uint32_t& number) {
  ComRef<IMemInputPin> input;
  ComRef<IMemAllocator> allocator;
  int width = 0, height = 0;
  IMediaSample* sample = nullptr;
  if (!pin_->Downstream(input, allocator, width, height) ||
      FAILED(allocator->GetBuffer(&sample, nullptr, nullptr, 0)) || sample == nullptr)
    return;
  BYTE* data = nullptr;
  const DWORD bytes = ImageBytes(width, height);
  if (SUCCEEDED(sample->GetPointer(&data)) && data != nullptr && sample->GetSize() >= static_cast<long>(bytes)) {
    DrawTestPattern(number, width, height, RowBytes(width), data);
    sample->SetActualDataLength(static_cast<long>(bytes));
    sample->SetSyncPoint(TRUE);
    if (BeginReceive()) {
      ++number;
      const HRESULT received = input->Receive(sample);
      {
        std::lock_guard<std::mutex> hold(lock_);
        receiving_ = false;
      }
      if (SUCCEEDED(received)) ++delivered_;
    }
  }
  sample->Release();
}

bool TestCamera::BeginReceive() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (state_ != State_Running) return false;
    ++receivesBegun_;
    receiving_ = true;
  }
  changed_.notify_all();
  return true;
}

}  // namespace orvo::media::test
