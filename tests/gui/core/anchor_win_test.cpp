// The anchoring layer on a real window: children placed by the formulas
// after resizes (direct children in one batch, a grandchild in its own
// parent's coordinates), dead children dropped, the minimum tracking size
// captured at the first WM_SIZE that is not a minimize, and hosted OLE
// controls told their new extent and place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtWA.h"
#include "afxocc.h"

namespace {

class CAnchored : public CExtWA<CWnd> {};

// A value no answer gives: what the caller put in a MINMAXINFO that the
// layer must leave alone.
constexpr LONG kUntouched = 7777;

RECT ClientRectOf(HWND hWnd, HWND hIn) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  ::MapWindowPoints(NULL, hIn, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

std::string Text(const RECT& rc) {
  return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom) + ")";
}

HWND Child(HWND hParent, int x, int y, int cx, int cy) {
  return ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, cx, cy, hParent, NULL,
                           ::GetModuleHandleA(nullptr), nullptr);
}

SIZE ClientSize(HWND hWnd) {
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  return SIZE{rc.right, rc.bottom};
}

TEST(AnchorLayer, ChildrenFollowTheFormulasAfterResizes) {
  CAnchored wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "anchored", WS_OVERLAPPEDWINDOW, 10, 10, 320, 240, nullptr,
                           nullptr));
  HWND hDlg = wnd.GetSafeHwnd();
  const SIZE size0 = ClientSize(hDlg);
  struct Case {
    const char* what;
    RECT rc;  // in the dialog's client area
    SIZE tl, br;
    HWND hWnd;
  } cases[] = {
      {"fixed", {10, 10, 60, 30}, ExtAnchorPresets::kTopLeft, ExtAnchorPresets::kTopLeft, NULL},
      {"bottom-right", {200, 150, 250, 170}, ExtAnchorPresets::kBottomRight, ExtAnchorPresets::kBottomRight, NULL},
      {"stretched", {10, 40, 250, 140}, ExtAnchorPresets::kTopLeft, ExtAnchorPresets::kBottomRight, NULL},
      {"centred half", {100, 10, 150, 30}, SIZE{50, 0}, SIZE{50, 0}, NULL},
  };
  for (Case& c : cases) {
    c.hWnd = Child(hDlg, c.rc.left, c.rc.top, c.rc.right - c.rc.left, c.rc.bottom - c.rc.top);
    ASSERT_TRUE(wnd.AnchorChild(c.hWnd, c.tl, c.br)) << c.what;
  }
  // A grandchild inside a fixed container at (20, 160), anchored to the
  // dialog's bottom edge.
  HWND hBox = Child(hDlg, 20, 150, 100, 60);
  HWND hGrandChild = Child(hBox, 5, 5, 30, 10);
  ASSERT_TRUE(wnd.AnchorChild(hGrandChild, ExtAnchorPresets::kBottomLeft));
  HWND hDead = Child(hDlg, 0, 0, 5, 5);
  ASSERT_TRUE(wnd.AnchorChild(hDead, ExtAnchorPresets::kBottomRight));
  ::DestroyWindow(hDead);
  // Not descendants, or no anchor: refused.
  HWND hOther = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, NULL, NULL, NULL, nullptr);
  EXPECT_FALSE(wnd.AnchorChild(hOther, ExtAnchorPresets::kTopLeft));
  EXPECT_FALSE(wnd.AnchorChild(cases[0].hWnd, SIZE{-1, -1}));
  ::DestroyWindow(hOther);

  for (SIZE grow : {SIZE{100, 60}, SIZE{31, 17}, SIZE{-40, -20}}) {
    ::SetWindowPos(hDlg, NULL, 0, 0, 320 + grow.cx, 240 + grow.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE size = ClientSize(hDlg);
    const int dx = size.cx - size0.cx, dy = size.cy - size0.cy;
    for (const Case& c : cases) {
      RDI_t rdi;
      ASSERT_TRUE(wnd.m_anchor.Lookup(c.hWnd, rdi));
      const RECT expected = {c.rc.left + ExtMulDiv(size.cx, c.tl.cx, 100) - c.tl.cx * size0.cx / 100,
                             c.rc.top + ExtMulDiv(size.cy, c.tl.cy, 100) - c.tl.cy * size0.cy / 100,
                             c.rc.right + ExtMulDiv(size.cx, c.br.cx, 100) - c.br.cx * size0.cx / 100,
                             c.rc.bottom + ExtMulDiv(size.cy, c.br.cy, 100) - c.br.cy * size0.cy / 100};
      EXPECT_EQ(Text(expected), Text(ClientRectOf(c.hWnd, hDlg))) << c.what << " grown by " << dx << "," << dy;
    }
    EXPECT_EQ(Text(RECT{25, 155 + dy, 55, 165 + dy}), Text(ClientRectOf(hGrandChild, hDlg))) << "grandchild";
    EXPECT_EQ(Text(RECT{5, 5 + dy, 35, 15 + dy}), Text(ClientRectOf(hGrandChild, hBox))) << "grandchild in its box";
  }
  EXPECT_EQ(5, wnd.m_anchor.GetCount()) << "the dead child is dropped at the layout";
  wnd.DestroyWindow();
  EXPECT_EQ(0, wnd.m_anchor.GetCount());
}

TEST(AnchorLayer, MinimumSizeIsTheSizeAtTheFirstLayout) {
  CAnchored wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "limits", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                           nullptr));
  // Before any WM_SIZE the layer leaves the caller's values alone.
  MINMAXINFO info;
  ZeroMemory(&info, sizeof(info));
  info.ptMinTrackSize = POINT{kUntouched, kUntouched};
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(kUntouched, info.ptMinTrackSize.x) << "answered before any WM_SIZE";
  EXPECT_EQ(kUntouched, info.ptMinTrackSize.y) << "answered before any WM_SIZE";
  // A hidden window has its first WM_SIZE when it is shown; here it is sent.
  const SIZE size = ClientSize(wnd.GetSafeHwnd());
  ::SendMessageA(wnd.GetSafeHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(300, info.ptMinTrackSize.x);
  EXPECT_EQ(200, info.ptMinTrackSize.y);
  // Later sizes do not change it.
  ::SetWindowPos(wnd.GetSafeHwnd(), NULL, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ZeroMemory(&info, sizeof(info));
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(300, info.ptMinTrackSize.x);
  wnd.DestroyWindow();
}

TEST(AnchorLayer, AMinimizedFirstSizeCapturesNothing) {
  CAnchored wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "limits", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                           nullptr));
  // Start again as if nothing was captured, then a minimize arrives first.
  wnd.m_anchor.m_nLimitFlags = ExtAnchorMap::kMinEnforced;
  ::SendMessageA(wnd.GetSafeHwnd(), WM_SIZE, SIZE_MINIMIZED, 0);
  MINMAXINFO info;
  ZeroMemory(&info, sizeof(info));
  info.ptMinTrackSize = POINT{kUntouched, kUntouched};
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(kUntouched, info.ptMinTrackSize.x) << "captured at a minimize";
  ::SetWindowPos(wnd.GetSafeHwnd(), NULL, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(260, info.ptMinTrackSize.x);
  EXPECT_EQ(180, info.ptMinTrackSize.y);
  wnd.DestroyWindow();
}

// An OLE control object that notes the extent and the place its site gives
// it, and counts its references.
class CFakeControl : public IOleObject, public IOleInPlaceObject {
 public:
  LONG m_nRefs = 0;
  std::vector<std::string> m_calls;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleObject)
      *ppv = static_cast<IOleObject*>(this);
    else if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
      *ppv = static_cast<IOleInPlaceObject*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_nRefs); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_nRefs); }
  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite*) override { return S_OK; }
  STDMETHODIMP GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD) override { return S_OK; }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  STDMETHODIMP DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return E_NOTIMPL; }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID*) override { return E_NOTIMPL; }
  STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  STDMETHODIMP SetExtent(DWORD dwAspect, SIZEL* pSize) override {
    m_calls.push_back("extent " + std::to_string(dwAspect) + " " + std::to_string(pSize->cx) + "x" +
                      std::to_string(pSize->cy));
    return S_OK;
  }
  STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  STDMETHODIMP GetMiscStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
  // IOleInPlaceObject
  STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP UIDeactivate() override { return S_OK; }
  STDMETHODIMP SetObjectRects(LPCRECT prcPos, LPCRECT prcClip) override {
    m_calls.push_back("rects " + Text(*prcPos) + " clip " + Text(*prcClip));
    return S_OK;
  }
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
};

TEST(AnchorLayer, HostedOleControlsAreToldTheirNewExtentAndPlace) {
  CAnchored wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "ole", WS_OVERLAPPEDWINDOW, 10, 10, 320, 240, nullptr,
                           nullptr));
  HWND hDlg = wnd.GetSafeHwnd();
  HWND hControl = Child(hDlg, 10, 10, 100, 50);
  HWND hGone = Child(hDlg, 10, 70, 100, 50);
  HWND hPlain = Child(hDlg, 10, 130, 100, 50);
  // The window's container with two sites: one holds the control object,
  // the other's object is gone.
  CFakeControl control;
  COleControlContainer* pCont = new COleControlContainer(&wnd);
  wnd.m_pCtrlCont = pCont;
  COleControlSite* pSite = new COleControlSite(pCont);
  control.QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pSite->m_pObject));
  control.QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pSite->m_pInPlaceObject));
  pCont->m_siteMap.SetAt(hControl, pSite);
  pCont->m_siteMap.SetAt(hGone, new COleControlSite(pCont));
  for (HWND hWnd : {hControl, hGone, hPlain})
    ASSERT_TRUE(wnd.AnchorChild(hWnd, ExtAnchorPresets::kTopLeft, ExtAnchorPresets::kBottomRight));
  const LONG nRefs = control.m_nRefs;

  // Not marked as hosting OLE controls: the sites are not asked.
  ::SetWindowPos(hDlg, NULL, 0, 0, 360, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(control.m_calls.empty()) << control.m_calls.front();

  wnd.m_nFlags |= WF_OLECTLCONTAINER;
  ::SetWindowPos(hDlg, NULL, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The extent in HIMETRIC at the resolution of the control's client DC;
  // the place in the window's client area, clipped to it.
  const RECT rc = ClientRectOf(hControl, hDlg);
  HDC hDC = ::GetDC(hControl);
  const int nDpiX = ::GetDeviceCaps(hDC, LOGPIXELSX), nDpiY = ::GetDeviceCaps(hDC, LOGPIXELSY);
  ::ReleaseDC(hControl, hDC);
  const SIZE client = ClientSize(hDlg);
  const std::vector<std::string> expected = {
      "extent " + std::to_string(DVASPECT_CONTENT) + " " + std::to_string(::MulDiv(rc.right - rc.left, 2540, nDpiX)) +
          "x" + std::to_string(::MulDiv(rc.bottom - rc.top, 2540, nDpiY)),
      "rects " + Text(rc) + " clip " + Text(RECT{0, 0, client.cx, client.cy})};
  EXPECT_EQ(expected, control.m_calls);
  EXPECT_EQ(Text(RECT{10, 10, 110 + 100, 60 + 60}), Text(rc)) << "the control was laid out first";
  EXPECT_EQ(nRefs, control.m_nRefs) << "an interface taken for the layout was kept";
  // The container goes with the window and releases the control.
  wnd.DestroyWindow();
  EXPECT_EQ(0, control.m_nRefs);
}

}  // namespace
