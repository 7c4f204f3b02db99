#include "DirectShowSupport.h"

namespace orvo::media {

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
    if (SUCCEEDED(pin->QueryDirection(&d)) && d == direction) return pin;
    pin->Release();
    pin = nullptr;
  }
  return nullptr;
}

}  // namespace orvo::media
