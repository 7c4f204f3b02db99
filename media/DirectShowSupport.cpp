/*
 * Wraps the COM chores of building a graph: finding devices and pins, looking at media types and
 * showing property pages. The functions share no state, and failures come back as null or false
 * rather than as exceptions. Ownership is the thing to watch: pins and device names returned here
 * belong to the caller, while enumerators and other helper interfaces are held in ComRef and go
 * when the function ends.
 */
#include "DirectShowSupport.h"

#include <olectl.h>

namespace orvo::media {

// No reference is added for the caller, as the object's lifetime is its owner's. An unknown
// interface leaves the caller's pointer null.
HRESULT STDMETHODCALLTYPE EmbeddedSampleCallback::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, __uuidof(ISampleGrabberCB))) {
    *object = static_cast<ISampleGrabberCB*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOTIMPL;
}

// The fields are cleared after freeing, so a second call on the same record does nothing.
void ReleaseMediaTypeContents(AM_MEDIA_TYPE& type) {
  if (type.cbFormat != 0 && type.pbFormat != nullptr) CoTaskMemFree(type.pbFormat);
  type.cbFormat = 0;
  type.pbFormat = nullptr;
  if (type.pUnk != nullptr) type.pUnk->Release();
  type.pUnk = nullptr;
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
  if (type == nullptr) return;
  ReleaseMediaTypeContents(*type);
  CoTaskMemFree(type);
}

IPin* FindFirstPin(IBaseFilter* filter, PIN_DIRECTION direction) {
  if (filter == nullptr) return nullptr;
  ComRef<IEnumPins> pins;
  if (FAILED(filter->EnumPins(pins.Put())) || !pins) return nullptr;
  IPin* pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION d;
    // The matching pin leaves with the reference that Next gave it; pins passed over are released
    // on the way.
    if (SUCCEEDED(pin->QueryDirection(&d)) && d == direction) return pin;
    pin->Release();
    pin = nullptr;
  }
  return nullptr;
}

bool PinOffers(IPin* pin, REFGUID majorType) {
  ComRef<IEnumMediaTypes> types;
  if (pin == nullptr || FAILED(pin->EnumMediaTypes(types.Put())) || !types) return false;
  AM_MEDIA_TYPE* type = nullptr;
  bool found = false;
  while (!found && types->Next(1, &type, nullptr) == S_OK) {
    found = type != nullptr && IsEqualGUID(type->majortype, majorType);
    // Each record is freed right after the comparison, the matching one too; null is accepted.
    DeleteMediaType(type);
    type = nullptr;
  }
  return found;
}

// The name is read before the filter is bound, so it may be set even when the result is false; the
// caller frees it with SysFreeString either way.
bool BindFirstDevice(REFCLSID category, ComRef<IBaseFilter>& filter, BSTR* name) {
  ComRef<ICreateDevEnum> devices;
  ComRef<IEnumMoniker> monikers;
  ComRef<IMoniker> moniker;
  // An empty category makes CreateClassEnumerator return S_FALSE with no enumerator, so FAILED
  // would not catch it.
  if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                              devices.PutVoid())) ||
      devices->CreateClassEnumerator(category, monikers.Put(), 0) != S_OK || !monikers ||
      monikers->Next(1, moniker.Put(), nullptr) != S_OK || !moniker)
    return false;
  ComRef<IPropertyBag> bag;
  if (name != nullptr && SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.PutVoid()))) {
    VARIANT value;
    VariantInit(&value);
    if ((SUCCEEDED(bag->Read(L"Description", &value, nullptr)) ||
         SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr))) &&
        value.vt == VT_BSTR) {
      *name = value.bstrVal;  // handed over
      // Marks the variant empty so that VariantClear below doesn't free the string the caller now
      // owns.
      value.vt = VT_EMPTY;
    }
    VariantClear(&value);
  }
  return SUCCEEDED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, filter.PutVoid())) && filter;
}

bool ShowFilterPropertyPages(IBaseFilter* filter) {
  ComRef<ISpecifyPropertyPages> pages;
  if (filter == nullptr || FAILED(filter->QueryInterface(IID_ISpecifyPropertyPages, pages.PutVoid())) || !pages)
    return false;
  CAUUID ids = {0, nullptr};
  if (FAILED(pages->GetPages(&ids))) return false;
  // A frame without a page would wait for a click on nothing.
  const bool any = ids.cElems > 0 && ids.pElems != nullptr;
  if (any) {
    FILTER_INFO info = {};
    filter->QueryFilterInfo(&info);
    IUnknown* object = filter;
    OleCreatePropertyFrame(nullptr, 30, 30, info.achName, 1, &object, ids.cElems, ids.pElems, 0, 0, nullptr);
    // QueryFilterInfo added a reference to the graph, which has to be given back.
    if (info.pGraph != nullptr) info.pGraph->Release();
  }
  if (ids.pElems != nullptr) CoTaskMemFree(ids.pElems);
  return any;
}

}  // namespace orvo::media
