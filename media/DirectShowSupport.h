// The small DirectShow layer the capture engine needs and MinGW's headers
// lack: the class ids of the Sample Grabber and the Null Renderer (qedit.dll
// registers them; qedit.h declares only the interfaces), freeing a media
// type's format block, finding a filter's pin, and a holder for COM
// references.
#ifndef ORVO_MEDIA_DIRECTSHOWSUPPORT_H
#define ORVO_MEDIA_DIRECTSHOWSUPPORT_H

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// strsafe.h (which dshow.h would include) poisons the C library names that
// the C++ library headers use.
#define NO_DSHOW_STRSAFE
#include <dshow.h>
#include <qedit.h>

namespace orvo::media {

// {C1F400A0-3F08-11D3-9F0B-006008039E37}
constexpr GUID kClsidSampleGrabber = {0xC1F400A0, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
// {C1F400A4-3F08-11D3-9F0B-006008039E37}
constexpr GUID kClsidNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

// A counted reference to a COM object, released when it goes.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() { Reset(); }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For the out-parameter of a creating call; releases what was held.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// Base of the sample callbacks that live inside the capture engine:
// AddRef and Release do not count (1 and 2), QueryInterface answers only
// IUnknown and ISampleGrabberCB, and BufferCB is not offered.
class EmbeddedSampleCallback : public ISampleGrabberCB {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 2; }
  HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, long) override { return E_NOTIMPL; }

 protected:
  EmbeddedSampleCallback() = default;
  ~EmbeddedSampleCallback() = default;
};

// Frees what a media type points to (its format block and its object),
// leaving the record itself; the same for a record the callee allocated,
// which is then freed too.
void ReleaseMediaTypeContents(AM_MEDIA_TYPE& type);
void DeleteMediaType(AM_MEDIA_TYPE* type);

// The first pin of a filter in that direction, or null.
IPin* FindFirstPin(IBaseFilter* filter, PIN_DIRECTION direction);

// Whether one of the media types a pin offers is of that major type.
bool PinOffers(IPin* pin, REFGUID majorType);

// Binds the first device of a category (video or audio input) as a filter;
// `name` gets its "Description", else its "FriendlyName". False when the
// category has no device or it cannot be bound.
bool BindFirstDevice(REFCLSID category, ComRef<IBaseFilter>& filter, BSTR* name);

// Shows a filter's property pages in a modal frame at (30, 30). Returns
// false, showing nothing, when the filter has no pages.
bool ShowFilterPropertyPages(IBaseFilter* filter);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_DIRECTSHOWSUPPORT_H
