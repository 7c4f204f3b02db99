/*
 * Puts two fake COM classes in place of the system's browser control and HTML document, and
 * records how a container drives the control. RecordingBrowser clears the record and then
 * registers a factory for each class id; objects that COM makes through them write verbs, Invoke
 * calls and their window into globals under g_lock, which the static methods copy out. Because
 * that record is shared by the whole process, a second RecordingBrowser would wipe the first
 * one's. COM must be initialised on the thread before one is built, and must stay so until it is
 * destroyed.
 */
#include "recording_browser.h"

#include <objbase.h>
#include <ole2.h>
#include <oleidl.h>

#include <atomic>
#include <mutex>

namespace orvo::test {

namespace {

// {8856F961-340A-11D0-A96B-00C04FD705A2}: the system web browser control.
const CLSID kWebBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
// {25336920-03F9-11CF-8FD0-00AA00686F13}: the HTML document.
const CLSID kHtmlDocumentClsid = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

std::mutex g_lock;  // guards g_calls, g_window and g_place
std::vector<std::string> g_calls;
HWND g_window = nullptr;
RECT g_place = {};

void Note(const std::string& call) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_calls.push_back(call);
}

// Stops at the first zero and gives an empty string for null, which is a valid empty BSTR.
std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

// Writes an argument as type and value, such as "I4:5"; a type without a case of its own gives
// just its number, so VT_EMPTY becomes "vt0".
std::string Describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_BSTR: return "BSTR:" + Narrow(v.bstrVal);
    case VT_BYREF | VT_VARIANT: return "BYREF|VARIANT";
    case VT_I4: return "I4:" + std::to_string(v.lVal);
    default: return "vt" + std::to_string(v.vt);
  }
}

// Counts its references; deleted at the last release.
class Counted {
 protected:
  // Virtual because Down deletes through this base: the whole derived object must be destroyed.
  virtual ~Counted() = default;
  ULONG Up() { return ++refs_; }
  ULONG Down() {
    // The count is kept in a local, as refs_ is gone once the object is deleted.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  // Starts at 1 for the reference of whoever calls new; CreateInstance gives that one back.
  std::atomic<ULONG> refs_{1};
};

class FakeBrowser : public IOleObject, public IOleInPlaceObject, public IDispatch, private Counted {
 public:
  // Each interface is a separate base with its own table, so the cast must pick the matching one.
  // IUnknown always goes through IOleObject, because COM compares that pointer to tell whether two
  // interfaces belong to one object.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject)) {
      *out = static_cast<IOleObject*>(this);
    } else if (IsEqualIID(iid, IID_IOleInPlaceObject) || IsEqualIID(iid, IID_IOleWindow)) {
      *out = static_cast<IOleInPlaceObject*>(this);
    } else if (IsEqualIID(iid, IID_IDispatch)) {
      *out = static_cast<IDispatch*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    Up();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return Up(); }
  STDMETHOD_(ULONG, Release)() override { return Down(); }

  // IOleObject: what a container calls to make and place it.
  STDMETHOD(SetClientSite)(IOleClientSite*) override { return S_OK; }
  // SetClientSite keeps nothing, so there is no site to hand back.
  STDMETHOD(GetClientSite)(IOleClientSite** site) override {
    *site = nullptr;
    return E_NOTIMPL;
  }
  STDMETHOD(SetHostNames)(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHOD(Close)(DWORD) override { return S_OK; }
  STDMETHOD(SetMoniker)(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHOD(GetMoniker)(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHOD(InitFromData)(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetClipboardData)(DWORD, IDataObject**) override { return E_NOTIMPL; }
  STDMETHOD(DoVerb)(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT place) override {
    // Noted before the check, so refused verbs show up in the record too; in-place activation
    // reads "verb -5".
    Note("verb " + std::to_string(verb));
    if (verb != OLEIVERB_INPLACEACTIVATE || parent == nullptr || place == nullptr) return E_NOTIMPL;
    // A repeated activation keeps the first window where it is and only updates the recorded
    // place.
    if (window_ == nullptr) {
      window_ =
          ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, place->left, place->top, place->right - place->left,
                            place->bottom - place->top, parent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    }
    // Taken only after the window is made: creating a child can send messages to the parent, and
    // code run from there that reached Note would lock the same mutex twice.
    std::lock_guard<std::mutex> hold(g_lock);
    g_window = window_;
    g_place = *place;
    return window_ != nullptr ? S_OK : E_FAIL;
  }
  STDMETHOD(EnumVerbs)(IEnumOLEVERB**) override { return E_NOTIMPL; }
  STDMETHOD(Update)() override { return S_OK; }
  STDMETHOD(IsUpToDate)() override { return S_OK; }
  STDMETHOD(GetUserClassID)(CLSID* id) override {
    *id = kWebBrowserClsid;
    return S_OK;
  }
  STDMETHOD(GetUserType)(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  STDMETHOD(SetExtent)(DWORD, SIZEL*) override { return S_OK; }
  STDMETHOD(GetExtent)(DWORD, SIZEL*) override { return E_NOTIMPL; }
  STDMETHOD(Advise)(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHOD(Unadvise)(DWORD) override { return E_NOTIMPL; }
  STDMETHOD(EnumAdvise)(IEnumSTATDATA**) override { return E_NOTIMPL; }
  STDMETHOD(GetMiscStatus)(DWORD, DWORD* status) override {
    *status = 0;
    return S_OK;
  }
  STDMETHOD(SetColorScheme)(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleInPlaceObject.
  STDMETHOD(GetWindow)(HWND* window) override {
    *window = window_;
    return window_ != nullptr ? S_OK : E_FAIL;
  }
  STDMETHOD(ContextSensitiveHelp)(BOOL) override { return E_NOTIMPL; }
  STDMETHOD(InPlaceDeactivate)() override { return S_OK; }
  STDMETHOD(UIDeactivate)() override { return S_OK; }
  STDMETHOD(SetObjectRects)(LPCRECT, LPCRECT) override { return S_OK; }
  STDMETHOD(ReactivateAndUndo)() override { return E_NOTIMPL; }

  // IDispatch: every call is noted.
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // No name is ever resolved, so a caller reaches Invoke only with dispatch ids it already knows.
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    std::string call = "invoke " + std::to_string(id) + ((flags & DISPATCH_METHOD) != 0 ? " method" : " other");
    // COM passes arguments last first, so the loop runs backwards to note them in calling order:
    // with two, rgvarg[1] is written before rgvarg[0]. Testing before the decrement keeps the
    // unsigned index from running below zero.
    for (UINT i = params->cArgs; i-- > 0;) call += " " + Describe(params->rgvarg[i]);
    Note(call);
    return S_OK;
  }

 private:
  HWND window_ = nullptr;  // destroyed by the container that hosts it
};

// The HTML document: only that it can be made.
class FakeDocument : public IUnknown, private Counted {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!IsEqualIID(iid, IID_IUnknown)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IUnknown*>(this);
    Up();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return Up(); }
  STDMETHOD_(ULONG, Release)() override { return Down(); }
};

// One factory serves either fake; Object needs a default constructor and must start with one
// reference.
template <class Object>
class Factory : public IClassFactory {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  // Static objects: COM's references do not count.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* made = new Object;
    // On success the count goes from 1 to 2 and the Release below leaves 1, the caller's. For an
    // unsupported interface it stays at 1, so that Release deletes the object and *out is null.
    const HRESULT result = made->QueryInterface(iid, out);
    made->Release();
    return result;
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }
};

// These live until the program ends, so they outlast the registrations that point at them.
Factory<FakeBrowser> g_browserFactory;
Factory<FakeDocument> g_documentFactory;

}  // namespace

RecordingBrowser::RecordingBrowser() {
  {
    // The old record is cleared before either class is registered, so no new call can be lost; the
    // inner block frees the lock before COM is called.
    std::lock_guard<std::mutex> hold(g_lock);
    g_calls.clear();
    g_window = nullptr;
    g_place = RECT{};
  }
  if (FAILED(::CoRegisterClassObject(kWebBrowserClsid, &g_browserFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                     &browserCookie_)))
    browserCookie_ = 0;
  if (FAILED(::CoRegisterClassObject(kHtmlDocumentClsid, &g_documentFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                     &documentCookie_)))
    documentCookie_ = 0;
}

RecordingBrowser::~RecordingBrowser() {
  // A cookie of 0 marks a class that was not registered, so each one is revoked independently of
  // the other.
  if (browserCookie_ != 0) ::CoRevokeClassObject(browserCookie_);
  if (documentCookie_ != 0) ::CoRevokeClassObject(documentCookie_);
}

std::vector<std::string> RecordingBrowser::Calls() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_calls;
}

HWND RecordingBrowser::Window() {
  // The handle is not reset when the container destroys the window; only the next RecordingBrowser
  // clears it.
  std::lock_guard<std::mutex> hold(g_lock);
  return g_window;
}

RECT RecordingBrowser::Place() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_place;
}

}  // namespace orvo::test
