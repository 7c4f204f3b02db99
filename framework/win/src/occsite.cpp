// The site of one OLE control: what the control sees of its container
// (client site, in-place site, control site, ambient properties), and the
// control's creation, activation and release.
#include "afxocc.h"

#include "occobjects.h"

#include <olectl.h>

namespace orvo_afx {

namespace {

// Hosts one OLE control in a container window and answers the calls the control makes back.
// COleControlSite creates the control, initialises it, activates it in place and subclasses its
// window, then tears all of this down again. SiteObject is the separately counted COM object the
// control talks to; it forwards to the site and through it to the container, until the site
// disconnects it. The table of ambient properties feeds its Invoke. Creation and teardown both
// follow a fixed order, because the control can call back in the middle of either.
struct Ambient {
  DISPID id;
  VARTYPE vt;
  LONG value;
};

// Ambient properties a control may ask its site for; others are unknown.
const Ambient kAmbients[] = {
    {DISPID_AMBIENT_USERMODE, VT_BOOL, TRUE},
    {DISPID_AMBIENT_UIDEAD, VT_BOOL, FALSE},
    {DISPID_AMBIENT_SHOWGRABHANDLES, VT_BOOL, FALSE},
    {DISPID_AMBIENT_SHOWHATCHING, VT_BOOL, FALSE},
    {DISPID_AMBIENT_MESSAGEREFLECT, VT_BOOL, FALSE},
    {DISPID_AMBIENT_DISPLAYASDEFAULT, VT_BOOL, FALSE},
};

}  // namespace

// The site's COM face. The control may keep references to it after the
// site is gone; it then answers as a site without a container.
class SiteObject final : public IOleClientSite, public IOleInPlaceSite, public IOleControlSite, public IDispatch {
 public:
  explicit SiteObject(COleControlSite* pSite) : m_pSite(pSite) {}
  // From here on methods that need the site fail or do nothing, while the object stays valid for
  // controls that still hold it.
  void Disconnect() { m_pSite = nullptr; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    // The four bases each carry their own IUnknown, so that request is tied to the IOleClientSite
    // one to give the object a single identity.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
      *ppv = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
      *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(iid, IID_IOleControlSite))
      *ppv = static_cast<IOleControlSite*>(this);
    else if (IsEqualIID(iid, IID_IDispatch))
      *ppv = static_cast<IDispatch*>(this);
    else
      return *ppv = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG n = --m_cRef;
    if (n == 0) delete this;
    return n;
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override {
    if (ppmk != nullptr) *ppmk = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** ppContainer) override {
    if (ppContainer == nullptr) return E_POINTER;
    *ppContainer = m_pSite != nullptr ? m_pSite->m_pCtrlCont->GetOleContainer() : nullptr;
    // GetOleContainer has already added the reference the caller must release. A disconnected site
    // has no container to give and reports E_NOINTERFACE.
    return *ppContainer != nullptr ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* phwnd) override {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = ContainerWindow();
    return *phwnd != nullptr ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return ContainerWindow() != nullptr ? S_OK : S_FALSE; }
  STDMETHODIMP OnInPlaceActivate() override {
    // This only records the state; the control does the activating itself, usually from within the
    // DoVerb call in ActivateInPlace.
    if (m_pSite != nullptr) m_pSite->m_bInPlaceActive = TRUE;
    return S_OK;
  }
  STDMETHODIMP OnUIActivate() override {
    if (m_pSite != nullptr) m_pSite->m_pCtrlCont->OnUIActivate(m_pSite);
    return S_OK;
  }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override {
    if (ppFrame == nullptr || ppDoc == nullptr || lprcPosRect == nullptr || lprcClipRect == nullptr)
      return E_POINTER;
    *ppFrame = nullptr;
    *ppDoc = nullptr;
    HWND hWndCont = ContainerWindow();
    // A window also proves that m_pSite is set, which the lines below rely on when they go through
    // it without a test. The out pointers are already null, as COM expects on failure.
    if (hWndCont == nullptr) return E_FAIL;
    *ppFrame = m_pSite->m_pCtrlCont->GetInPlaceFrame();
    *lprcPosRect = m_pSite->m_rect;
    ::GetClientRect(hWndCont, lprcClipRect);
    if (lpFrameInfo != nullptr) {
      lpFrameInfo->fMDIApp = FALSE;
      // The frame is the top-level window above the container, while positions and clipping are in
      // the client pixels of the container window itself. With a null ppDoc the control takes the
      // frame to be its document window too.
      lpFrameInfo->hwndFrame = ::GetAncestor(hWndCont, GA_ROOT);
      lpFrameInfo->haccel = nullptr;
      lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return S_FALSE; }
  STDMETHODIMP OnUIDeactivate(BOOL) override {
    if (m_pSite != nullptr) m_pSite->m_pCtrlCont->OnUIDeactivate(m_pSite);
    return S_OK;
  }
  STDMETHODIMP OnInPlaceDeactivate() override {
    if (m_pSite != nullptr) m_pSite->m_bInPlaceActive = FALSE;
    return S_OK;
  }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override {
    if (m_pSite != nullptr && m_pSite->m_pInPlaceObject != nullptr) m_pSite->m_pInPlaceObject->UIDeactivate();
    return S_OK;
  }
  STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override {
    if (lprcPosRect == nullptr) return E_POINTER;
    if (m_pSite == nullptr) return E_UNEXPECTED;
    // The control asks for a new place and the site grants it unchanged; SetControlRect then
    // reports the rectangle back through SetObjectRects, without which the control would not move.
    m_pSite->SetControlRect(*lprcPosRect);
    return S_OK;
  }

  // IOleControlSite
  STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
  STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
  STDMETHODIMP GetExtendedControl(IDispatch** ppDisp) override {
    if (ppDisp != nullptr) *ppDisp = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP TransformCoords(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags) override {
    if (pPtlHimetric == nullptr || pPtfContainer == nullptr) return E_POINTER;
    HDC hDC = ::GetDC(nullptr);
    // HIMETRIC counts 2540 units to the inch. At 96 pixels per inch, 1270 units become 1270 * 96 /
    // 2540 = 48 pixels, and 48 pixels become 1270 units again.
    int cx = ::GetDeviceCaps(hDC, LOGPIXELSX), cy = ::GetDeviceCaps(hDC, LOGPIXELSY);
    ::ReleaseDC(nullptr, hDC);
    // Position and size flags make no difference here, since both scale alike and no origin is
    // added. If both directions are set, this one wins.
    if (dwFlags & XFORMCOORDS_HIMETRICTOCONTAINER) {
      pPtfContainer->x = static_cast<float>(::MulDiv(pPtlHimetric->x, cx, 2540));
      pPtfContainer->y = static_cast<float>(::MulDiv(pPtlHimetric->y, cy, 2540));
    } else if (dwFlags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
      // The cast drops any fraction before scaling, so 48.9 pixels count as 48.
      pPtlHimetric->x = ::MulDiv(static_cast<int>(pPtfContainer->x), 2540, cx);
      pPtlHimetric->y = ::MulDiv(static_cast<int>(pPtfContainer->y), 2540, cy);
    } else {
      return E_INVALIDARG;
    }
    return S_OK;
  }
  STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
  STDMETHODIMP OnFocus(BOOL fGotFocus) override {
    if (m_pSite != nullptr) m_pSite->m_pCtrlCont->m_pSiteFocus = fGotFocus ? m_pSite : nullptr;
    return S_OK;
  }
  STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }

  // IDispatch: the ambient properties.
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS*, VARIANT* pVarResult, EXCEPINFO*,
                      UINT*) override {
    // Ambient properties are read-only: a put or a method call is turned away before the ID is
    // looked at.
    if ((wFlags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
    // The locale is asked for at each call, so it can't sit in the constant table with the others.
    if (dispid == DISPID_AMBIENT_LOCALEID) return Answer(pVarResult, VT_I4, static_cast<LONG>(::GetUserDefaultLCID()));
    for (const Ambient& a : kAmbients)
      if (a.id == dispid) return Answer(pVarResult, a.vt, a.value);
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  ~SiteObject() = default;

  // Returns null when the site is disconnected, the container has no window object, or the window
  // is already destroyed. Callers need only this one test.
  HWND ContainerWindow() const {
    if (m_pSite == nullptr || m_pSite->m_pCtrlCont->m_pWnd == nullptr) return nullptr;
    HWND hWnd = m_pSite->m_pCtrlCont->m_pWnd->m_hWnd;
    return ::IsWindow(hWnd) ? hWnd : nullptr;
  }

  // Writes a value in the form its type needs. VARIANT_TRUE is -1, not 1, so a table value of TRUE
  // has to be translated rather than copied.
  static HRESULT Answer(VARIANT* pVarResult, VARTYPE vt, LONG value) {
    if (pVarResult == nullptr) return S_OK;
    ::VariantInit(pVarResult);
    pVarResult->vt = vt;
    if (vt == VT_BOOL)
      pVarResult->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else
      pVarResult->lVal = value;
    return S_OK;
  }

  // The first reference is the site's own, given back in DisconnectSiteObject.
  ULONG m_cRef = 1;
  COleControlSite* m_pSite;
};

SiteObject* NewSiteObject(COleControlSite* pSite) { return new SiteObject(pSite); }
void DisconnectSiteObject(SiteObject* pObject) {
  // The link is cut before the reference is dropped, because the control may keep the object alive
  // after the site's memory is gone.
  pObject->Disconnect();
  pObject->Release();
}
IOleClientSite* ClientSiteOf(SiteObject* pObject) { return static_cast<IOleClientSite*>(pObject); }

}  // namespace orvo_afx

namespace {

// The pointer is cleared before Release, so code that runs during the release and looks at the
// member finds null instead of a dying object.
template <class I>
void ReleaseAndClear(I*& p) {
  if (p != nullptr) {
    I* old = p;
    p = nullptr;
    old->Release();
  }
}

// Turns a pixel rectangle into the HIMETRIC size that SetExtent takes. At 96 pixels per inch a
// width of 192 gives 192 * 2540 / 96 = 5080.
SIZEL HimetricOf(const RECT& rect) {
  HDC hDC = ::GetDC(nullptr);
  SIZEL size = {::MulDiv(rect.right - rect.left, 2540, ::GetDeviceCaps(hDC, LOGPIXELSX)),
                ::MulDiv(rect.bottom - rect.top, 2540, ::GetDeviceCaps(hDC, LOGPIXELSY))};
  ::ReleaseDC(nullptr, hDC);
  return size;
}

}  // namespace

// Every interface pointer starts null so that ReleaseControl can clean up after a creation that
// stopped at any step. The COM object exists from the start and stays until the destructor.
COleControlSite::COleControlSite(COleControlContainer* pCtrlCont)
    : m_pCtrlCont(pCtrlCont),
      m_pWndCtrl(nullptr),
      m_hWnd(nullptr),
      m_nID(0),
      m_clsid(CLSID_NULL),
      m_dwMiscStatus(0),
      m_bIsWindowless(FALSE),
      m_bInPlaceActive(FALSE),
      m_pObject(nullptr),
      m_pInPlaceObject(nullptr),
      m_pActiveObject(nullptr),
      m_pSiteObject(orvo_afx::NewSiteObject(this)),
      m_pStorage(nullptr),
      m_bDestroying(false) {}

COleControlSite::~COleControlSite() {
  // Set before the teardown, so that an OnWindowDestroyed call arriving while the window goes
  // returns at once from DestroyControl instead of deleting the site a second time.
  m_bDestroying = true;
  if (m_pWndCtrl != nullptr && m_pWndCtrl->m_pCtrlSite == this) m_pWndCtrl->m_pCtrlSite = nullptr;
  // After DestroyControl this runs a second time and finds the pointers already cleared. The site
  // object is disconnected only afterwards, so a closing control can still reach a live site.
  ReleaseControl();
  orvo_afx::DisconnectSiteObject(m_pSiteObject);
}

HRESULT COleControlSite::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR, DWORD dwStyle, const RECT& rect,
                                       UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  // The window object must be empty, since it is attached to the control's window by the
  // subclassing at the end.
  if (pWndCtrl == nullptr || pWndCtrl->m_hWnd != nullptr) return E_INVALIDARG;
  m_nID = nID;
  m_rect = rect;
  m_clsid = clsid;
  IOleClientSite* pClientSite = orvo_afx::ClientSiteOf(m_pSiteObject);
  HRESULT hr = CreateObject(clsid, bstrLicKey);
  if (SUCCEEDED(hr)) {
    m_pObject->GetMiscStatus(DVASPECT_CONTENT, &m_dwMiscStatus);
    // Some controls read ambient properties while they initialise and set this flag to get the
    // client site before InitObject. The others get it afterwards.
    if (m_dwMiscStatus & OLEMISC_SETCLIENTSITEFIRST) hr = m_pObject->SetClientSite(pClientSite);
  }
  if (SUCCEEDED(hr)) hr = InitObject(pPersist, bStorage);
  if (SUCCEEDED(hr) && !(m_dwMiscStatus & OLEMISC_SETCLIENTSITEFIRST)) hr = m_pObject->SetClientSite(pClientSite);
  if (SUCCEEDED(hr)) {
    SIZEL size = HimetricOf(rect);
    m_pObject->SetExtent(DVASPECT_CONTENT, &size);  // a control of fixed size may refuse
    // A control without IDispatch is still hosted, but InvokeHelperV then throws. The reference is
    // not released here; the driver keeps it until ReleaseControl.
    IDispatch* pDispatch = nullptr;
    if (SUCCEEDED(m_pObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch))))
      m_dispDriver.AttachDispatch(pDispatch);
    hr = ActivateInPlace(dwStyle);
  }
  // Subclassing has to wait for ActivateInPlace, which finds m_hWnd.
  if (SUCCEEDED(hr) && !pWndCtrl->SubclassWindow(m_hWnd)) hr = E_FAIL;
  if (FAILED(hr)) {
    // Undoes whatever steps succeeded. The site itself stays, and the container deletes it.
    ReleaseControl();
    return hr;
  }
  // The two objects are linked only after full success, so a failed attempt leaves no pointer to
  // the site in the window object.
  m_pWndCtrl = pWndCtrl;
  pWndCtrl->m_pCtrlSite = this;
  return S_OK;
}

HRESULT COleControlSite::CreateObject(REFCLSID clsid, BSTR bstrLicKey) {
  if (bstrLicKey == nullptr)
    return ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                              IID_IOleObject, reinterpret_cast<void**>(&m_pObject));
  // A licence key can only be passed through IClassFactory2, so with a key given, a class that
  // lacks this interface fails to be created.
  IClassFactory2* pFactory = nullptr;
  HRESULT hr = ::CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                  nullptr, IID_IClassFactory2, reinterpret_cast<void**>(&pFactory));
  if (FAILED(hr)) return hr;
  hr = pFactory->CreateInstanceLic(nullptr, nullptr, IID_IOleObject, bstrLicKey, reinterpret_cast<void**>(&m_pObject));
  pFactory->Release();
  return hr;
}

HRESULT COleControlSite::InitObject(CFile* pPersist, BOOL bStorage) {
  // A control starts new here; loading a saved state is not offered.
  if (pPersist != nullptr) return E_NOTIMPL;
  IPersistStreamInit* pStreamInit = nullptr;
  // Stream initialisation is tried first unless the caller asks for storage. Once the interface is
  // found its result stands, with no second try through storage.
  if (!bStorage &&
      SUCCEEDED(m_pObject->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&pStreamInit)))) {
    HRESULT hr = pStreamInit->InitNew();
    pStreamInit->Release();
    return hr;
  }
  IPersistStorage* pPersistStorage = nullptr;
  if (FAILED(m_pObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&pPersistStorage))))
    return S_OK;  // nothing to initialise
  ILockBytes* pBytes = nullptr;
  // The storage lives in memory that is freed with the last reference to the byte array. The
  // storage holds its own reference, so pBytes can be released below.
  HRESULT hr = ::CreateILockBytesOnHGlobal(nullptr, TRUE, &pBytes);
  if (SUCCEEDED(hr))
    hr = ::StgCreateDocfileOnILockBytes(pBytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &m_pStorage);
  // The control may keep using the storage after InitNew, so m_pStorage stays open until
  // ReleaseControl.
  if (SUCCEEDED(hr)) hr = pPersistStorage->InitNew(m_pStorage);
  if (pBytes != nullptr) pBytes->Release();
  pPersistStorage->Release();
  return hr;
}

HRESULT COleControlSite::ActivateInPlace(DWORD dwStyle) {
  HWND hWndCont = m_pCtrlCont->m_pWnd->m_hWnd;
  // During this call the control usually creates its window and calls back for GetWindowContext
  // and OnInPlaceActivate, so the client site must already work.
  HRESULT hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, orvo_afx::ClientSiteOf(m_pSiteObject), 0,
                                 hWndCont, &m_rect);
  if (FAILED(hr)) return hr;
  hr = m_pObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_pInPlaceObject));
  if (FAILED(hr)) return hr;
  HWND hWnd = nullptr;
  // Only controls with a window of their own are hosted.
  if (FAILED(m_pInPlaceObject->GetWindow(&hWnd)) || hWnd == nullptr || !::IsChild(hWndCont, hWnd)) return E_FAIL;
  m_hWnd = hWnd;
  // This interface is optional and its absence no error; TranslateAccelerator then returns FALSE.
  m_pObject->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&m_pActiveObject));
  ::SetWindowLongPtr(hWnd, GWLP_ID, static_cast<LONG_PTR>(m_nID));
  // The control has made its window by now, so the style is applied afterwards, and only these two
  // bits count. A style without WS_VISIBLE hides the window.
  if (dwStyle & WS_DISABLED) ::EnableWindow(hWnd, FALSE);
  if (!(dwStyle & WS_VISIBLE)) ::ShowWindow(hWnd, SW_HIDE);
  return S_OK;
}

void COleControlSite::ReleaseControl() {
  // The window goes before the object that runs it.
  if (m_pInPlaceObject != nullptr) m_pInPlaceObject->InPlaceDeactivate();
  // Deactivation often destroys the window already, hence the second test.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  if (m_pObject != nullptr) {
    // Close comes while the client site is still set, so the control can call it one last time.
    // Setting the site to null then makes the control drop its reference, which breaks the cycle
    // between the two.
    m_pObject->Close(OLECLOSE_NOSAVE);
    m_pObject->SetClientSite(nullptr);
  }
  m_dispDriver.ReleaseDispatch();
  ReleaseAndClear(m_pActiveObject);
  ReleaseAndClear(m_pInPlaceObject);
  ReleaseAndClear(m_pObject);
  // The storage goes last, as the control may use it until its own final release.
  ReleaseAndClear(m_pStorage);
  m_bInPlaceActive = FALSE;
}

// Ends the site and deletes it, so the caller must not touch it afterwards. A nested call during
// the teardown returns TRUE without doing anything.
BOOL COleControlSite::DestroyControl() {
  if (m_bDestroying) return TRUE;
  m_bDestroying = true;
  if (m_pWndCtrl != nullptr && m_pWndCtrl->m_pCtrlSite == this) m_pWndCtrl->m_pCtrlSite = nullptr;
  // The container forgets the site before the control is released, so FindItem can't return a site
  // that is half torn down.
  m_pCtrlCont->RemoveSite(this);
  ReleaseControl();
  delete this;
  return TRUE;
}

void COleControlSite::OnWindowDestroyed() {
  // The window is already going, and clearing the handle keeps ReleaseControl from destroying it
  // again. The site no longer exists when this returns, unless a teardown was already running.
  m_hWnd = nullptr;
  DestroyControl();
}

void COleControlSite::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                    const BYTE* pbParamInfo, va_list argList) {
  if (m_dispDriver.m_lpDispatch == nullptr) AfxThrowOleException(E_NOINTERFACE);
  m_dispDriver.InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
}

void COleControlSite::SetControlRect(const RECT& rect) {
  // The rectangle is in client pixels of the container window. It is kept even without a control,
  // as GetWindowContext and activation read it later.
  m_rect = rect;
  if (m_pObject != nullptr) {
    SIZEL size = HimetricOf(rect);
    m_pObject->SetExtent(DVASPECT_CONTENT, &size);
  }
  if (m_pInPlaceObject != nullptr) {
    RECT clip = {};
    ::GetClientRect(m_pCtrlCont->m_pWnd->m_hWnd, &clip);
    // The clip is the container's whole client area, so only the window's edge cuts the control
    // off.
    m_pInPlaceObject->SetObjectRects(&rect, &clip);
  }
}

BOOL COleControlSite::TranslateAccelerator(MSG* pMsg) {
  // Only S_OK means that the control used the key; S_FALSE is a success code too, so a SUCCEEDED
  // test would swallow every message.
  return m_pActiveObject != nullptr && m_pActiveObject->TranslateAccelerator(pMsg) == S_OK;
}
