// Our ATL-compatible layer, controls: the state and behaviour every windowed
// ActiveX control shares (CComControlBase), the window of the control
// (CComControl<T>) and the OLE interfaces a container talks to. The
// interface templates only forward to CComControlBase, which does the work
// once for every control.
//
// Classes in this file:
//   ATL_DRAWINFO                     what OnDraw gets
//   CComControlBase                  sites, in-place activation, extent, drawing
//   CComControl<T>                   the control's window and message map
//   BEGIN_MSG_MAP ... END_MSG_MAP    a message map in ATL's form
//   IOleObjectImpl, IOleInPlaceObjectWindowlessImpl, IOleInPlaceActiveObjectImpl,
//   IViewObjectExImpl, IPersistStreamInitImpl, IPersistStorageImpl,
//   IOleControlImpl, IQuickActivateImpl, IDataObjectImpl,
//   ISpecifyPropertyPagesImpl        the interfaces, each <T>
//   BEGIN_PROP_MAP / END_PROP_MAP    the (empty) persistent properties
#pragma once

#include <ocidl.h>
#include <olectl.h>

#include "atlcom.h"

namespace ATL {

// The WM_PAINT path in CComControl zeroes this struct and sets only some members, so an OnDraw
// must accept null for ptd, hicTargetDev and prcWBounds.
struct ATL_DRAWINFO {
  UINT cbSize;
  DWORD dwDrawAspect;
  LONG lindex;
  DVTARGETDEVICE* ptd;
  HDC hicTargetDev;
  HDC hdcDraw;
  LPCRECTL prcBounds;   // where to draw, in the DC's units
  LPCRECTL prcWBounds;  // metafile bounds
  BOOL bOptimize;
  BOOL bZoomed;
  BOOL bRectInHimetric;
  SIZEL ZoomNum;
  // Zero when drawing comes from WM_PAINT, so it must not be used as a divisor without a check.
  SIZEL ZoomDen;
};

// Not a template, so its code exists once. T derives from this class and from the interface
// templates; those cast themselves to T to call in here, and the pure virtuals lead back out to T.
class CComControlBase {
 public:
  CComControlBase();
  virtual ~CComControlBase();
  // The members are raw interface pointers and a window handle, which a member-by-member copy
  // would share between two controls without any counting.
  CComControlBase(const CComControlBase&) = delete;
  CComControlBase& operator=(const CComControlBase&) = delete;

  // Drawing: the control's OnDraw through the class's OnDrawAdvanced.
  virtual HRESULT OnDrawAdvanced(ATL_DRAWINFO& di) = 0;
  // Asks the container to show the control again.
  HRESULT FireViewChange();

  // Work behind the interfaces (one implementation for every control).
  HRESULT IOleObject_SetClientSite(IOleClientSite* site);
  HRESULT IOleObject_GetClientSite(IOleClientSite** site);
  HRESULT IOleObject_Close(DWORD save);
  HRESULT IOleObject_DoVerb(LONG verb, HWND parent, LPCRECT pos);
  HRESULT IOleObject_SetExtent(DWORD aspect, SIZEL* size);
  // Answers for IOleObject, IViewObjectEx and IQuickActivate alike, so a container gets the same
  // size whichever interface it asks.
  HRESULT IOleObject_GetExtent(DWORD aspect, SIZEL* size);
  HRESULT IOleObject_Advise(IAdviseSink* sink, DWORD* connection);
  HRESULT IOleObject_Unadvise(DWORD connection);
  HRESULT IOleObject_EnumAdvise(IEnumSTATDATA** e);
  HRESULT IOleWindow_GetWindow(HWND* hwnd);
  HRESULT IOleInPlaceObject_InPlaceDeactivate();
  HRESULT IOleInPlaceObject_UIDeactivate();
  HRESULT IOleInPlaceObject_SetObjectRects(LPCRECT pos, LPCRECT clip);
  HRESULT IViewObject_Draw(DWORD aspect, LONG lindex, DVTARGETDEVICE* ptd, HDC target, HDC dc,
                           LPCRECTL bounds, LPCRECTL wbounds);
  HRESULT IViewObject_SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink);
  HRESULT IViewObject_GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink);
  // The caller passes misc in because this class does not know T and so cannot call
  // T::_GetMiscStatus itself.
  HRESULT IQuickActivate_QuickActivate(QACONTAINER* container, QACONTROL* control, DWORD misc);

  // State, as ATL names it.
  IOleClientSite* m_spClientSite = nullptr;
  // Despite the prefix, the interface members here are plain pointers: assigning one neither adds
  // nor releases a reference, so code that stores or clears them must do the counting.
  IOleInPlaceSite* m_spInPlaceSite = nullptr;
  IAdviseSink* m_spAdviseSink = nullptr;  // view advise (IViewObject::SetAdvise)
  DWORD m_dwViewAdviseFlags = 0;
  // Separate from the view sink above: an OLE advise holder manages any number of connections,
  // each with its own number, while view advise has room for a single sink.
  IOleAdviseHolder* m_spOleAdviseHolder = nullptr;
  HWND m_hWndCD = nullptr;  // the control's window while in-place active
  RECT m_rcPos = {};        // its place in the container's window
  // Has no initializer here, unlike its neighbours, so the constructor must set it before it is
  // read. A HIMETRIC unit is 0.01 mm, so 2540 is one inch.
  SIZEL m_sizeExtent;       // HIMETRIC
  bool m_bInPlaceActive = false;
  bool m_bUIActive = false;
  // Both persistence interfaces answer IsDirty from this flag; IPersistStreamInit::Save clears it
  // on request.
  bool m_bRequiresSave = false;

 protected:
  // CComControl<T> returns the first entry of T's COM map. No reference is added, so a caller that
  // keeps the pointer must call AddRef.
  virtual IUnknown* ControlUnknown() = 0;
  virtual HWND CreateControlWindow(HWND parent, const RECT& pos) = 0;
  HRESULT InPlaceActivate(LONG verb);
  // The window of every control: messages go to the control's map.
  static HWND CreateWindowFor(CComControlBase* control, HWND parent, const RECT& pos);
  // TRUE means the message was handled and result holds the answer; FALSE means no map entry took
  // it.
  virtual BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) = 0;

 private:
  // Static because Windows calls a window procedure without an object pointer; the control has to
  // be found from the window handle.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

// Opens a function and an if block that END_MSG_MAP closes, so the two must be used as a pair.
// Entries between them become plain statements tried from top to bottom, and only for map 0.
#define BEGIN_MSG_MAP(theClass)                                                       \
 public:                                                                              \
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,        \
                            LRESULT& lResult, DWORD dwMsgMapID = 0) {                 \
    BOOL bHandled = TRUE;                                                             \
    (void)hWnd;                                                                       \
    (void)bHandled;                                                                   \
    if (dwMsgMapID == 0) {
// bHandled is set to TRUE before each handler runs. A handler that sets it to FALSE lets the
// message go on to later entries, and if none takes it the map returns FALSE.
#define MESSAGE_HANDLER(msg, func)                                                    \
  if (uMsg == (msg)) {                                                                \
    bHandled = TRUE;                                                                  \
    lResult = func(uMsg, wParam, lParam, bHandled);                                   \
    if (bHandled) return TRUE;                                                        \
  }
// Order matters: CComControl's map takes WM_PAINT, so a WM_PAINT handler placed after a chain to
// it would not run. The chained map is always entered with map 0, the default argument.
#define CHAIN_MSG_MAP(theChainClass)                                                  \
  if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult))       \
    return TRUE;
// Reached when no entry took the message or the map number was not 0.
#define END_MSG_MAP() \
  }                   \
  return FALSE;       \
  }

// Persistent properties: the controls here have none.
#define BEGIN_PROP_MAP(x)
// Both macros expand to nothing, so anything written between them is compiled as ordinary class
// body text.
#define END_PROP_MAP()

// T passes itself as the argument and must derive from this class, since the methods cast this to
// T. A message map in T hides the ProcessWindowMessage below, so T must chain to it to keep the
// default painting.
template <class T>
class CComControl : public CComControlBase {
 public:
  // The control's window: painted through OnDraw.
  BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD = 0) {
    if (msg != WM_PAINT) return FALSE;
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    // Each call needs the EndPaint below.
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // Copied field by field because ATL_DRAWINFO wants a RECTL. A client area of 320 by 240 pixels
    // gives {0, 0, 320, 240}.
    RECTL bounds = {client.left, client.top, client.right, client.bottom};
    ATL_DRAWINFO di = {};
    di.cbSize = sizeof di;
    di.dwDrawAspect = DVASPECT_CONTENT;
    // In OLE drawing calls -1 stands for the whole object.
    di.lindex = -1;
    di.hdcDraw = dc;
    // Points to a local variable, so OnDraw must not keep the pointer after it returns.
    di.prcBounds = &bounds;
    // The result is ignored so that EndPaint runs and the message counts as handled even when
    // drawing fails.
    OnDrawAdvanced(di);
    EndPaint(hwnd, &ps);
    result = 0;
    return TRUE;
  }
  // The cast picks T's OnDraw at compile time, although OnDraw is not virtual. A T that declares
  // none gets the empty one below.
  HRESULT OnDrawAdvanced(ATL_DRAWINFO& di) override { return static_cast<T*>(this)->OnDraw(di); }
  HRESULT OnDraw(ATL_DRAWINFO&) { return S_OK; }

 protected:
  IUnknown* ControlUnknown() override { return static_cast<T*>(this)->GetUnknown(); }
  HWND CreateControlWindow(HWND parent, const RECT& pos) override {
    return CreateWindowFor(this, parent, pos);
  }
  BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // The cast reaches T's own message map if it has one, otherwise the inherited WM_PAINT
    // handling.
    return static_cast<T*>(this)->ProcessWindowMessage(hwnd, msg, wp, lp, result, 0);
  }
};

// Besides CComControlBase, T must supply the static GetObjectCLSID and _GetMiscStatus, which
// CComCoClass provides.
template <class T>
class IOleObjectImpl : public IOleObject {
 public:
  STDMETHOD(SetClientSite)(IOleClientSite* site) override {
    return Self()->IOleObject_SetClientSite(site);
  }
  STDMETHOD(GetClientSite)(IOleClientSite** site) override {
    return Self()->IOleObject_GetClientSite(site);
  }
  STDMETHOD(SetHostNames)(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHOD(Close)(DWORD save) override { return Self()->IOleObject_Close(save); }
  STDMETHOD(SetMoniker)(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHOD(GetMoniker)(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHOD(InitFromData)(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetClipboardData)(DWORD, IDataObject**) override { return E_NOTIMPL; }
  // Only the verb, the parent window and the position are passed on; the message, the site given
  // here and the index are dropped.
  STDMETHOD(DoVerb)(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT pos) override {
    return Self()->IOleObject_DoVerb(verb, parent, pos);
  }
  STDMETHOD(EnumVerbs)(IEnumOLEVERB** e) override {
    // The verbs are read from the registry under the CLSID, so what a container sees depends on
    // the coclass's registration. GetUserType works the same way.
    return OleRegEnumVerbs(T::GetObjectCLSID(), e);
  }
  STDMETHOD(Update)() override { return S_OK; }
  STDMETHOD(IsUpToDate)() override { return S_OK; }
  STDMETHOD(GetUserClassID)(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = T::GetObjectCLSID();
    return S_OK;
  }
  STDMETHOD(GetUserType)(DWORD form, LPOLESTR* type) override {
    return OleRegGetUserType(T::GetObjectCLSID(), form, type);
  }
  STDMETHOD(SetExtent)(DWORD aspect, SIZEL* size) override {
    return Self()->IOleObject_SetExtent(aspect, size);
  }
  STDMETHOD(GetExtent)(DWORD aspect, SIZEL* size) override {
    return Self()->IOleObject_GetExtent(aspect, size);
  }
  STDMETHOD(Advise)(IAdviseSink* sink, DWORD* connection) override {
    return Self()->IOleObject_Advise(sink, connection);
  }
  STDMETHOD(Unadvise)(DWORD connection) override { return Self()->IOleObject_Unadvise(connection); }
  STDMETHOD(EnumAdvise)(IEnumSTATDATA** e) override { return Self()->IOleObject_EnumAdvise(e); }
  // The aspect is ignored. The value is the one that also fills %OLEMISC% at registration and goes
  // to QuickActivate, so changing DECLARE_OLEMISC_STATUS changes all three.
  STDMETHOD(GetMiscStatus)(DWORD, DWORD* status) override {
    if (!status) return E_POINTER;
    *status = T::_GetMiscStatus();
    return S_OK;
  }
  STDMETHOD(SetColorScheme)(LOGPALETTE*) override { return E_NOTIMPL; }

 private:
  // A static_cast moves the pointer from this base to the start of T, which is valid only while T
  // really derives from this template, and not virtually.
  T* Self() { return static_cast<T*>(this); }
};

template <class T>
class IOleInPlaceObjectWindowlessImpl : public IOleInPlaceObjectWindowless {
 public:
  STDMETHOD(GetWindow)(HWND* hwnd) override { return Self()->IOleWindow_GetWindow(hwnd); }
  STDMETHOD(ContextSensitiveHelp)(BOOL) override { return E_NOTIMPL; }
  STDMETHOD(InPlaceDeactivate)() override { return Self()->IOleInPlaceObject_InPlaceDeactivate(); }
  STDMETHOD(UIDeactivate)() override { return Self()->IOleInPlaceObject_UIDeactivate(); }
  STDMETHOD(SetObjectRects)(LPCRECT pos, LPCRECT clip) override {
    return Self()->IOleInPlaceObject_SetObjectRects(pos, clip);
  }
  STDMETHOD(ReactivateAndUndo)() override { return E_NOTIMPL; }
  // S_FALSE reports the message as not processed. The control has a real window, whose messages
  // arrive through WindowProc instead.
  STDMETHOD(OnWindowMessage)(UINT, WPARAM, LPARAM, LRESULT*) override { return S_FALSE; }
  STDMETHOD(GetDropTarget)(IDropTarget**) override { return E_NOTIMPL; }

 private:
  T* Self() { return static_cast<T*>(this); }
};

template <class T>
class IOleInPlaceActiveObjectImpl : public IOleInPlaceActiveObject {
 public:
  // IOleWindow is inherited through this interface and through the in-place object one; both
  // versions of GetWindow go to the same base method.
  STDMETHOD(GetWindow)(HWND* hwnd) override {
    return static_cast<T*>(this)->IOleWindow_GetWindow(hwnd);
  }
  STDMETHOD(ContextSensitiveHelp)(BOOL) override { return E_NOTIMPL; }
  // S_FALSE tells the container that the key was not used, so it can go on handling it.
  STDMETHOD(TranslateAccelerator)(LPMSG) override { return S_FALSE; }
  STDMETHOD(OnFrameWindowActivate)(BOOL) override { return S_OK; }
  STDMETHOD(OnDocWindowActivate)(BOOL) override { return S_OK; }
  STDMETHOD(ResizeBorder)(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHOD(EnableModeless)(BOOL) override { return S_OK; }
};

template <class T>
class IViewObjectExImpl : public IViewObjectEx {
 public:
  // The continue callback is dropped, so a container cannot interrupt a long drawing.
  STDMETHOD(Draw)(DWORD aspect, LONG lindex, void*, DVTARGETDEVICE* ptd, HDC target, HDC dc,
                  LPCRECTL bounds, LPCRECTL wbounds, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR),
                  ULONG_PTR) override {
    return Self()->IViewObject_Draw(aspect, lindex, ptd, target, dc, bounds, wbounds);
  }
  STDMETHOD(GetColorSet)(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
    return E_NOTIMPL;
  }
  STDMETHOD(Freeze)(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  STDMETHOD(Unfreeze)(DWORD) override { return E_NOTIMPL; }
  STDMETHOD(SetAdvise)(DWORD aspects, DWORD flags, IAdviseSink* sink) override {
    return Self()->IViewObject_SetAdvise(aspects, flags, sink);
  }
  STDMETHOD(GetAdvise)(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override {
    return Self()->IViewObject_GetAdvise(aspects, flags, sink);
  }
  STDMETHOD(GetExtent)(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override {
    return Self()->IOleObject_GetExtent(aspect, size);
  }
  STDMETHOD(GetRect)(DWORD, LPRECTL) override { return E_NOTIMPL; }
  // Promises the container that the control covers its whole rectangle with a solid background. An
  // OnDraw that leaves gaps would break this, as the container may skip painting behind it.
  STDMETHOD(GetViewStatus)(DWORD* status) override {
    if (!status) return E_POINTER;
    *status = VIEWSTATUS_SOLIDBKGND | VIEWSTATUS_OPAQUE;
    return S_OK;
  }
  // PtInRect leaves out the right and bottom edges: with bounds {0, 0, 100, 50}, point (99, 49) is
  // a hit and (100, 50) is outside.
  STDMETHOD(QueryHitPoint)(DWORD aspect, LPCRECT bounds, POINT pt, LONG, DWORD* result) override {
    if (!bounds || !result) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return E_FAIL;
    *result = PtInRect(bounds, pt) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
  }
  // Any overlap counts as a hit, but touching edges do not: a rectangle starting at x = 100 is
  // outside bounds that end at 100. The intersection itself is thrown away.
  STDMETHOD(QueryHitRect)(DWORD aspect, LPCRECT bounds, LPCRECT loc, LONG, DWORD* result) override {
    if (!bounds || !loc || !result) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return E_FAIL;
    RECT r;
    *result = IntersectRect(&r, bounds, loc) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
  }
  STDMETHOD(GetNaturalExtent)(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL) override {
    return E_NOTIMPL;
  }

 private:
  T* Self() { return static_cast<T*>(this); }
};

// No persistent properties: nothing is read or written.
template <class T>
class IPersistStreamInitImpl : public IPersistStreamInit {
 public:
  STDMETHOD(GetClassID)(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = T::GetObjectCLSID();
    return S_OK;
  }
  // S_FALSE is a success code, so callers must compare with S_OK rather than use SUCCEEDED.
  STDMETHOD(IsDirty)() override { return static_cast<T*>(this)->m_bRequiresSave ? S_OK : S_FALSE; }
  STDMETHOD(Load)(LPSTREAM stream) override { return stream ? S_OK : E_POINTER; }
  STDMETHOD(Save)(LPSTREAM stream, BOOL clear_dirty) override {
    if (!stream) return E_POINTER;
    // A container that saves a copy passes FALSE, and the control then stays dirty.
    if (clear_dirty) static_cast<T*>(this)->m_bRequiresSave = false;
    return S_OK;
  }
  STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) override {
    if (!size) return E_POINTER;
    // Matches Save, which writes no bytes; if Save ever writes data, this must give an upper bound
    // for it.
    size->QuadPart = 0;
    return S_OK;
  }
  STDMETHOD(InitNew)() override { return S_OK; }
};

template <class T>
class IPersistStorageImpl : public IPersistStorage {
 public:
  STDMETHOD(GetClassID)(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = T::GetObjectCLSID();
    return S_OK;
  }
  STDMETHOD(IsDirty)() override { return static_cast<T*>(this)->m_bRequiresSave ? S_OK : S_FALSE; }
  STDMETHOD(InitNew)(IStorage* storage) override { return storage ? S_OK : E_POINTER; }
  STDMETHOD(Load)(IStorage* storage) override { return storage ? S_OK : E_POINTER; }
  STDMETHOD(Save)(IStorage* storage, BOOL) override { return storage ? S_OK : E_POINTER; }
  STDMETHOD(SaveCompleted)(IStorage*) override { return S_OK; }
  // Nothing to release, because InitNew, Load and Save only check the storage pointer and do not
  // keep it.
  STDMETHOD(HandsOffStorage)() override { return S_OK; }
};

template <class T>
class IOleControlImpl : public IOleControl {
 public:
  STDMETHOD(GetControlInfo)(CONTROLINFO*) override { return E_NOTIMPL; }
  STDMETHOD(OnMnemonic)(MSG*) override { return E_NOTIMPL; }
  // Ambient changes are accepted but not acted on; a control that follows the container's font or
  // colours must override this.
  STDMETHOD(OnAmbientPropertyChange)(DISPID) override { return S_OK; }
  STDMETHOD(FreezeEvents)(BOOL) override { return S_OK; }
};

template <class T>
class IQuickActivateImpl : public IQuickActivate {
 public:
  STDMETHOD(QuickActivate)(QACONTAINER* container, QACONTROL* control) override {
    return static_cast<T*>(this)->IQuickActivate_QuickActivate(container, control,
                                                               T::_GetMiscStatus());
  }
  // Always the content aspect, and the same base method as IOleObject::SetExtent, so both routes
  // follow the same rules.
  STDMETHOD(SetContentExtent)(LPSIZEL size) override {
    return static_cast<T*>(this)->IOleObject_SetExtent(DVASPECT_CONTENT, size);
  }
  STDMETHOD(GetContentExtent)(LPSIZEL size) override {
    return static_cast<T*>(this)->IOleObject_GetExtent(DVASPECT_CONTENT, size);
  }
};

// The control offers no data formats.
template <class T>
class IDataObjectImpl : public IDataObject {
 public:
  STDMETHOD(GetData)(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  STDMETHOD(GetDataHere)(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  // Must agree with GetData: a format accepted here has to be delivered there.
  STDMETHOD(QueryGetData)(FORMATETC*) override { return DV_E_FORMATETC; }
  STDMETHOD(GetCanonicalFormatEtc)(FORMATETC*, FORMATETC* out) override {
    // COM callers may look at ptd even after a failure, so it is cleared rather than left with a
    // stray value.
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  STDMETHOD(SetData)(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHOD(EnumFormatEtc)(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHOD(DAdvise)(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  STDMETHOD(DUnadvise)(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHOD(EnumDAdvise)(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// No property pages.
template <class T>
class ISpecifyPropertyPagesImpl : public ISpecifyPropertyPages {
 public:
  STDMETHOD(GetPages)(CAUUID* pages) override {
    if (!pages) return E_POINTER;
    // The structure belongs to the caller and may be uninitialized. A zero count with a null array
    // is a valid empty list, and CoTaskMemFree accepts the null pointer.
    pages->cElems = 0;
    pages->pElems = nullptr;
    return S_OK;
  }
};

}  // namespace ATL
