// What every windowed control does for its container: sites, in-place
// activation, extent, view advise and drawing, and the control's window.
#include "atlctl.h"

namespace ATL {
namespace {

constexpr char kWindowClass[] = "Orvo5AtlControl";
// The class is registered while control windows exist, so that an unloaded
// module never leaves a class behind whose procedure is gone; a class left
// by an earlier load of the module is replaced, never reused.
LONG g_windows = 0;

// Windows refuses to unregister a class that still has windows, so this has to run after
// DestroyWindow has returned and WindowProc has lowered the count.
void UnregisterIfUnused() {
  if (g_windows == 0 && _pAtlModule)
    UnregisterClassA(kWindowClass, _pAtlModule->GetModuleInstance());
}

template <class I>
void ReleaseAndClear(I*& p) {
  // The member is cleared before Release, because Release can run foreign code that calls back
  // into the control and would otherwise find the old pointer.
  if (p) {
    I* old = p;
    p = nullptr;
    old->Release();
  }
}

HINSTANCE ModuleInstance() { return _pAtlModule ? _pAtlModule->GetModuleInstance() : nullptr; }

}  // namespace

// Extents are in HIMETRIC units, 2540 to the inch, so each side starts at 5080.
CComControlBase::CComControlBase() {
  // Two inches square until the container says otherwise.
  m_sizeExtent.cx = 2 * 2540;
  m_sizeExtent.cy = 2 * 2540;
}

CComControlBase::~CComControlBase() {
  if (m_hWndCD && IsWindow(m_hWndCD)) DestroyWindow(m_hWndCD);
  // Runs even without a window, since the window may have been destroyed along with its parent, a
  // path that lowers the count but does not unregister the class.
  UnregisterIfUnused();
  ReleaseAndClear(m_spInPlaceSite);
  ReleaseAndClear(m_spClientSite);
  ReleaseAndClear(m_spAdviseSink);
  ReleaseAndClear(m_spOleAdviseHolder);
}

// An active control repaints through its own window; otherwise the container draws it and has to
// be told through the view sink.
HRESULT CComControlBase::FireViewChange() {
  if (m_bInPlaceActive && m_hWndCD) {
    InvalidateRect(m_hWndCD, nullptr, TRUE);
    return S_OK;
  }
  if (m_spAdviseSink) m_spAdviseSink->OnViewChange(DVASPECT_CONTENT, -1);
  return S_OK;
}

HRESULT CComControlBase::IOleObject_SetClientSite(IOleClientSite* site) {
  // The new site is referenced before the old one is released, so setting the same site again
  // cannot drop its last reference.
  if (site) site->AddRef();
  ReleaseAndClear(m_spClientSite);
  m_spClientSite = site;
  return S_OK;
}

HRESULT CComControlBase::IOleObject_GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = m_spClientSite;
  if (m_spClientSite) m_spClientSite->AddRef();
  return S_OK;
}

HRESULT CComControlBase::IOleObject_Close(DWORD) {
  // Deactivation comes first, so that the window is gone before the advise sinks hear of the
  // close.
  IOleInPlaceObject_InPlaceDeactivate();
  if (m_spOleAdviseHolder) m_spOleAdviseHolder->SendOnClose();
  return S_OK;
}

HRESULT CComControlBase::IOleObject_DoVerb(LONG verb, HWND, LPCRECT) {
  switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
      return InPlaceActivate(verb);
    case OLEIVERB_HIDE:
      IOleInPlaceObject_UIDeactivate();
      if (m_hWndCD) ShowWindow(m_hWndCD, SW_HIDE);
      return S_OK;
    default:
      // An unknown positive verb gets a success code, while an unknown negative one, from the
      // range OLE predefines, fails.
      return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
  }
}

// Brings the control up in stages: in-place site, active state, window, then UI activation for the
// primary and UI-activate verbs. Stages already reached are skipped, so a SHOW followed by a
// UIACTIVATE only adds the last one.
HRESULT CComControlBase::InPlaceActivate(LONG verb) {
  if (!m_spClientSite) return S_OK;
  if (!m_spInPlaceSite) {
    HRESULT hr = m_spClientSite->QueryInterface(IID_IOleInPlaceSite,
                                                reinterpret_cast<void**>(&m_spInPlaceSite));
    if (FAILED(hr) || !m_spInPlaceSite) return FAILED(hr) ? hr : E_FAIL;
  }
  if (!m_bInPlaceActive) {
    // CanInPlaceActivate refuses with S_FALSE, which SUCCEEDED would accept, hence the comparison
    // with S_OK.
    if (m_spInPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
    m_spInPlaceSite->OnInPlaceActivate();
    m_bInPlaceActive = true;
  }

  HWND parent = nullptr;
  if (FAILED(m_spInPlaceSite->GetWindow(&parent)) || !parent) return E_FAIL;
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* doc = nullptr;
  RECT pos = {}, clip = {};
  OLEINPLACEFRAMEINFO info = {};
  info.cb = sizeof info;
  if (FAILED(m_spInPlaceSite->GetWindowContext(&frame, &doc, &pos, &clip, &info))) return E_FAIL;

  HRESULT hr = S_OK;
  if (!m_hWndCD) {
    m_rcPos = pos;
    m_hWndCD = CreateControlWindow(parent, m_rcPos);
    if (!m_hWndCD) hr = E_FAIL;
  } else {
    IOleInPlaceObject_SetObjectRects(&pos, &clip);
  }
  // An existing window may have been hidden by OLEIVERB_HIDE, so it is shown here again.
  if (SUCCEEDED(hr)) ShowWindow(m_hWndCD, SW_SHOW);

  if (SUCCEEDED(hr) && (verb == OLEIVERB_PRIMARY || verb == OLEIVERB_UIACTIVATE) && !m_bUIActive) {
    // Set before the site and SetFocus are called, so that a nested activation skips this block.
    m_bUIActive = true;
    m_spInPlaceSite->OnUIActivate();
    SetFocus(m_hWndCD);
    IOleInPlaceActiveObject* active = nullptr;
    ControlUnknown()->QueryInterface(IID_IOleInPlaceActiveObject,
                                     reinterpret_cast<void**>(&active));
    if (frame) frame->SetActiveObject(active, nullptr);
    if (doc) doc->SetActiveObject(active, nullptr);
    if (frame) frame->SetBorderSpace(nullptr);
    if (active) active->Release();
  }
  // GetWindowContext returned both pointers with a reference, which is given back whether or not
  // the window could be created.
  if (frame) frame->Release();
  if (doc) doc->Release();
  return hr;
}

HRESULT CComControlBase::IOleInPlaceObject_UIDeactivate() {
  if (!m_bUIActive) return S_OK;
  // Cleared first, so a nested call made by the frame or the site returns at once.
  m_bUIActive = false;
  if (m_spInPlaceSite) {
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* doc = nullptr;
    RECT pos, clip;
    OLEINPLACEFRAMEINFO info = {};
    info.cb = sizeof info;
    if (SUCCEEDED(m_spInPlaceSite->GetWindowContext(&frame, &doc, &pos, &clip, &info))) {
      if (doc) doc->SetActiveObject(nullptr, nullptr);
      if (frame) frame->SetActiveObject(nullptr, nullptr);
    }
    if (frame) frame->Release();
    if (doc) doc->Release();
    m_spInPlaceSite->OnUIDeactivate(FALSE);
  }
  return S_OK;
}

// Undoes activation in reverse order: UI state, window, then the site. The site is released last
// because both notifications still need it, and the next activation queries the client site for it
// again.
HRESULT CComControlBase::IOleInPlaceObject_InPlaceDeactivate() {
  if (!m_bInPlaceActive) return S_OK;
  IOleInPlaceObject_UIDeactivate();
  // Cleared before the window goes, so a deactivation triggered by DestroyWindow ends at the first
  // test.
  m_bInPlaceActive = false;
  if (m_hWndCD) {
    DestroyWindow(m_hWndCD);
    m_hWndCD = nullptr;
    UnregisterIfUnused();
  }
  if (m_spInPlaceSite) m_spInPlaceSite->OnInPlaceDeactivate();
  ReleaseAndClear(m_spInPlaceSite);
  return S_OK;
}

// The rectangle is stored even without a window, and IViewObject_Draw falls back on it.
// SetWindowPos wants a size, not corners: left 10 and right 110 give a width of 100.
HRESULT CComControlBase::IOleInPlaceObject_SetObjectRects(LPCRECT pos, LPCRECT) {
  if (!pos) return E_POINTER;
  m_rcPos = *pos;
  if (m_hWndCD)
    SetWindowPos(m_hWndCD, nullptr, pos->left, pos->top, pos->right - pos->left,
                 pos->bottom - pos->top, SWP_NOZORDER | SWP_NOACTIVATE);
  return S_OK;
}

HRESULT CComControlBase::IOleWindow_GetWindow(HWND* hwnd) {
  if (!hwnd) return E_POINTER;
  *hwnd = m_hWndCD;
  return m_hWndCD ? S_OK : E_FAIL;
}

HRESULT CComControlBase::IOleObject_SetExtent(DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!size) return E_POINTER;
  // Only a real change marks the control as needing a save, though the view is refreshed either
  // way.
  if (size->cx != m_sizeExtent.cx || size->cy != m_sizeExtent.cy) m_bRequiresSave = true;
  m_sizeExtent = *size;
  FireViewChange();
  return S_OK;
}

HRESULT CComControlBase::IOleObject_GetExtent(DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!size) return E_POINTER;
  *size = m_sizeExtent;
  return S_OK;
}

HRESULT CComControlBase::IOleObject_Advise(IAdviseSink* sink, DWORD* connection) {
  // The holder is created with the first connection, so the other methods that use it have to
  // allow for a null one.
  if (!m_spOleAdviseHolder) {
    HRESULT hr = CreateOleAdviseHolder(&m_spOleAdviseHolder);
    if (FAILED(hr)) return hr;
  }
  return m_spOleAdviseHolder->Advise(sink, connection);
}

HRESULT CComControlBase::IOleObject_Unadvise(DWORD connection) {
  return m_spOleAdviseHolder ? m_spOleAdviseHolder->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT CComControlBase::IOleObject_EnumAdvise(IEnumSTATDATA** e) {
  if (!e) return E_POINTER;
  *e = nullptr;
  return m_spOleAdviseHolder ? m_spOleAdviseHolder->EnumAdvise(e) : E_FAIL;
}

HRESULT CComControlBase::IViewObject_Draw(DWORD aspect, LONG lindex, DVTARGETDEVICE* ptd,
                                          HDC target, HDC dc, LPCRECTL bounds,
                                          LPCRECTL wbounds) {
  if (!dc) return E_INVALIDARG;
  RECTL own = {m_rcPos.left, m_rcPos.top, m_rcPos.right, m_rcPos.bottom};
  // Without bounds the control draws into its in-place rectangle, which has a meaning only while
  // it is active.
  if (!bounds) {
    if (!m_bInPlaceActive) return E_INVALIDARG;
    bounds = &own;
  }
  ATL_DRAWINFO di = {};
  di.cbSize = sizeof di;
  di.dwDrawAspect = aspect;
  di.lindex = lindex;
  di.ptd = ptd;
  di.hicTargetDev = target;
  di.hdcDraw = dc;
  di.prcBounds = bounds;
  di.prcWBounds = wbounds;
  di.bOptimize = FALSE;
  return OnDrawAdvanced(di);
}

HRESULT CComControlBase::IViewObject_SetAdvise(DWORD, DWORD flags, IAdviseSink* sink) {
  // Takes the new reference before dropping the old one, as for the client site. A null sink ends
  // the connection.
  if (sink) sink->AddRef();
  ReleaseAndClear(m_spAdviseSink);
  m_spAdviseSink = sink;
  m_dwViewAdviseFlags = flags;
  return S_OK;
}

// Each output is optional, and a sink that is returned carries a reference for the caller.
HRESULT CComControlBase::IViewObject_GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  if (aspects) *aspects = DVASPECT_CONTENT;
  if (flags) *flags = m_dwViewAdviseFlags;
  if (sink) {
    *sink = m_spAdviseSink;
    if (m_spAdviseSink) m_spAdviseSink->AddRef();
  }
  return S_OK;
}

// Does in one call what a container would otherwise do in several. The structures must have at
// least the expected size, since fields up to their end may be used. Without a view sink, one set
// earlier stays connected.
HRESULT CComControlBase::IQuickActivate_QuickActivate(QACONTAINER* container, QACONTROL* control,
                                                      DWORD misc) {
  if (!container || !control) return E_POINTER;
  if (container->cbSize < sizeof(QACONTAINER) || control->cbSize < sizeof(QACONTROL))
    return E_UNEXPECTED;
  IOleObject_SetClientSite(container->pClientSite);
  if (container->pAdviseSink) IViewObject_SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
  control->dwMiscStatus = misc;
  control->dwViewStatus = VIEWSTATUS_SOLIDBKGND | VIEWSTATUS_OPAQUE;
  control->dwEventCookie = 0;
  control->dwPropNotifyCookie = 0;
  control->dwPointerActivationPolicy = 0;
  return S_OK;
}

// Registers the class for the first window and passes the control as the creation parameter, which
// WindowProc picks up in WM_NCCREATE. The handle is only returned, so storing it is up to the
// caller.
HWND CComControlBase::CreateWindowFor(CComControlBase* control, HWND parent, const RECT& pos) {
  HINSTANCE module = ModuleInstance();
  if (g_windows == 0) {
    UnregisterClassA(kWindowClass, module);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CComControlBase::WindowProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Win32 takes a system color plus one here, so that color 0 is not mistaken for a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassA(&wc)) return nullptr;
  }
  HWND hwnd = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                              WS_CLIPCHILDREN, pos.left, pos.top, pos.right - pos.left,
                              pos.bottom - pos.top, parent, nullptr, module, control);
  // If creation fails for the first window, the class just registered would otherwise remain with
  // no window to account for it.
  if (!hwnd) UnregisterIfUnused();
  return hwnd;
}

LRESULT CALLBACK CComControlBase::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    ++g_windows;  // counted until WM_NCDESTROY
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    // From here on the window finds its control through the user data, so messages sent during
    // creation already reach RouteMessage.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* control = reinterpret_cast<CComControlBase*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // This also covers a window destroyed by its parent, where the control would otherwise keep a
    // dead handle. The comparison protects the handle of a different window.
    if (control && control->m_hWndCD == hwnd) control->m_hWndCD = nullptr;
    --g_windows;
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  LRESULT result = 0;
  // A message that RouteMessage does not handle, or that arrives while no control is attached,
  // gets the default treatment.
  if (control && control->RouteMessage(hwnd, msg, wp, lp, result)) return result;
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace ATL
