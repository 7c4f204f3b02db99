// Orvo5AFRAX.dll as Internet Explorer and the system see it: registered with
// regsvr32 and read back with reg query, created through COM and scripted
// through IDispatch and from a JScript file run by wscript, activated in
// place in a host window (and photographed), drawn into a DIB, and removed
// again with regsvr32 /u. The recorder installed as Orvo5.exe shows what a
// Download call started.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host_window.h"
#include "png_file.h"
#include "recorder_install.h"
#include "screen_capture.h"
#include "test_support.h"
#include "version_block.h"

namespace {

using orvo::addons::test::Record;
using orvo::addons::test::RecorderInstall;
using orvo::addons::test::RunAndCapture;
using orvo::addons::test::RunAndWait;

// The identifiers the service's pages and the registry rely on.
const CLSID kClsid = {0x72D087AB, 0x69E9, 0x43B3, {0xA4, 0xE5, 0x32, 0xE0, 0x79, 0x73, 0xC8, 0x76}};
// The same identifier is spelled out as text in the proxy test below, so the two have to change
// together.
const IID kIidAfrax = {0xB511A395, 0x6CB2, 0x4CE6, {0x90, 0x76, 0xBB, 0x70, 0xB3, 0xC4, 0xC0, 0x29}};
// kClsid again, in the form reg.exe takes on its command line.
const char kClsidKey[] = "HKCR\\CLSID\\{72D087AB-69E9-43B3-A4E5-32E07973C876}";

// Registry names and Windows paths ignore case, so the tests lower both sides before they compare.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The DLL under test is named by an environment variable. When it is unset the result is an empty
// text, since a std::string must not be built from a null pointer.
std::string DllPath() {
  const char* path = std::getenv("ORVO_AFRAX");
  return path ? path : "";
}

// Any failure to open the key counts as absence, not just a missing key.
bool KeyExists(HKEY root, const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The tests share one registration of the DLL, made before the first and removed after the last. A
// test that changes it has to put it back, as the unregistration test does.
class IeControl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // CoInitialize makes this thread a single-threaded apartment. That matches the control's
    // Apartment threading model, so the tests call the object directly and not through a proxy.
    CoInitialize(nullptr);
    ASSERT_EQ(RunAndWait("regsvr32.exe /s \"" + DllPath() + "\""), 0) << DllPath();
  }
  static void TearDownTestSuite() {
    RunAndWait("regsvr32.exe /u /s \"" + DllPath() + "\"");
    // Has to come before CoUninitialize, as it needs COM still initialised to ask the loaded DLLs
    // whether they can go.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  // The caller owns the returned reference and must release it. After a failure the pointer is
  // null, so callers assert on it before use.
  IDispatch* Create() {
    IDispatch* d = nullptr;
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&d)), S_OK);
    return d;
  }

  // Download(peer, path) through IDispatch::Invoke; null texts as null BSTRs.
  static HRESULT Download(IDispatch* d, const wchar_t* peer, const wchar_t* path) {
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[1].vt = VT_BSTR;  // arguments go in reverse order
    args[1].bstrVal = peer ? SysAllocString(peer) : nullptr;
    args[0].vt = VT_BSTR;
    args[0].bstrVal = path ? SysAllocString(path) : nullptr;
    // Two positional arguments and no named ones. The 1 passed to Invoke below is Download's
    // dispatch id, which ScriptedDownloadStartsTheProgram checks against the name.
    DISPPARAMS params = {args, nullptr, 2, 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = d->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                           nullptr, nullptr);
    // Clearing the arguments frees the strings allocated above; a null BSTR is a valid empty
    // string and needs no special case.
    VariantClear(&args[0]);
    VariantClear(&args[1]);
    VariantClear(&result);
    return hr;
  }
};

TEST_F(IeControl, RegistryShowsAnApartmentControlSafeForPages) {
  std::string out;
  // With /s the output also holds the subkeys and their values, so one query serves all the texts
  // looked for below.
  ASSERT_EQ(RunAndCapture(std::string("reg.exe query \"") + kClsidKey + "\" /s", &out), 0) << out;
  const std::string text = Lower(out);
  std::string module = Lower(DllPath());
  std::replace(module.begin(), module.end(), '/', '\\');  // as the module names itself
  // The last two entries are the component categories CATID_SafeForScripting and
  // CATID_SafeForInitializing, by which a control tells Internet Explorer that pages may script it
  // and pass it parameters.
  const char* expected[] = {
      "afrax class",
      "inprocserver32",
      "apartment",
      module.c_str(),
      "orvo5afrax.afrax.1",
      "versionindependentprogid",
      "\\programmable",
      "\\control",
      "toolboxbitmap32",
      "{8b18e306-40a0-4349-821e-3a4509faf46b}",
      "miscstatus\\1",
      "131473",
      "{6de6a489-b257-4b08-abf0-ae066723222c}",
      "implemented categories\\{7dd95801-9882-11cf-9fa9-00aa006c42c4}",
      "implemented categories\\{7dd95802-9882-11cf-9fa9-00aa006c42c4}",
  };
  for (const char* e : expected) EXPECT_NE(text.find(e), std::string::npos) << e << " in:\n" << out;

  CLSID from_progid = {};
  // Checks the version-independent ProgID the way a script host uses it: COM itself has to resolve
  // the name to the class.
  EXPECT_EQ(CLSIDFromProgID(L"Orvo5AFRAX.AFRAX", &from_progid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(from_progid, kClsid));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\{6DE6A489-B257-4B08-ABF0-AE066723222C}"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "TypeLib\\{8B18E306-40A0-4349-821E-3A4509FAF46B}"));
}

// The merged proxy/stub: IAFRAX's key names the DLL's own proxy factory
// (its class id is the interface's), which the DLL's class object export
// hands out before it looks at its control classes.
TEST_F(IeControl, TheInterfaceIsMarshalledByTheDllsOwnProxy) {
  const std::string iid = "{B511A395-6CB2-4CE6-9076-BB70B3C4C029}";
  std::string out;
  ASSERT_EQ(RunAndCapture("reg.exe query \"HKCR\\Interface\\" + iid + "\" /s", &out), 0) << out;
  const std::string text = Lower(out);
  EXPECT_NE(text.find("iafrax"), std::string::npos) << out;
  // The interface's id is already part of the queried key's path, so a search from the start of
  // the output would match without the proxy entry. The search for the id therefore begins at this
  // subkey.
  const std::size_t proxyKey = text.find("\\proxystubclsid32");
  ASSERT_NE(proxyKey, std::string::npos) << out;
  EXPECT_NE(text.find(Lower(iid), proxyKey), std::string::npos) << "another proxy than the DLL's own:\n" << out;
  ASSERT_EQ(RunAndCapture("reg.exe query \"HKCR\\CLSID\\" + iid + "\\InprocServer32\"", &out), 0) << out;
  std::string module = Lower(DllPath());
  std::replace(module.begin(), module.end(), '/', '\\');
  EXPECT_NE(Lower(out).find(module), std::string::npos) << out;

  // Loading the DLL and calling its export directly leaves COM's own lookup out, so the answers
  // below are the DLL's.
  HMODULE dll = LoadLibraryA(DllPath().c_str());
  ASSERT_NE(dll, nullptr);
  using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  // The step through void* keeps compilers from warning about a cast between unrelated function
  // types.
  const auto get = reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")));
  ASSERT_NE(get, nullptr);
  IUnknown* factory = nullptr;
  EXPECT_EQ(get(kIidAfrax, IID_IPSFactoryBuffer, reinterpret_cast<void**>(&factory)), S_OK) << "no proxy factory";
  if (factory != nullptr) factory->Release();
  // Reset so that a failing call which leaves the pointer alone cannot lead to a second Release of
  // the previous factory.
  factory = nullptr;
  EXPECT_EQ(get(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK) << "no control class";
  if (factory != nullptr) factory->Release();
  factory = nullptr;
  // An id that is neither the proxy's nor a control's has to be refused by both lookups.
  EXPECT_EQ(get(IID_IUnknown, IID_IClassFactory, reinterpret_cast<void**>(&factory)), CLASS_E_CLASSNOTAVAILABLE);
  // The factories' code lives in the DLL, so they are released before it is let go.
  FreeLibrary(dll);
}

TEST_F(IeControl, ScriptedDownloadStartsTheProgram) {
  RecorderInstall install("install");
  ASSERT_TRUE(install.ok());
  ASSERT_TRUE(install.RegisterWithRegExe());
  IDispatch* d = Create();
  ASSERT_NE(d, nullptr);

  // GetIDsOfNames takes pointers to writable text, hence an array and not a pointer to the
  // literal.
  OLECHAR name[] = L"Download";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  ASSERT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  EXPECT_EQ(id, 1);

  // The peer and path given to the control, and the command line the recorder must then report. A
  // null path counts as empty: peer1 gives "peer1:".
  struct Case {
    const wchar_t* peer;
    const wchar_t* path;
    const char* args;
  };
  const Case cases[] = {
      {L"peer1", L"/x/y.doc", "peer1:/x/y.doc"},
      {L"peer1", nullptr, "peer1:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Download(d, c.peer, c.path), S_OK);
    std::vector<Record> records = install.WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u) << c.args;
    EXPECT_EQ(records[0].args, c.args);
    // Without this the next WaitForRecords(1) could be satisfied by the launch of the previous
    // case.
    install.ClearRecords();
  }
  // No peer: the page still sees success and nothing starts.
  EXPECT_EQ(Download(d, nullptr, L"/x"), S_OK);
  // Shows that the call before started nothing without a fixed wait: this second call does start
  // the program, and its record must be the only one.
  EXPECT_EQ(Download(d, L"sentinel", L"/s"), S_OK);
  std::vector<Record> records = install.WaitForRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].args, "sentinel:/s");

  // The module stays loaded while an object lives.
  using CanUnloadFn = HRESULT(STDAPICALLTYPE*)();
  // Finds the copy COM has already loaded and adds no reference to it, so there is nothing to free
  // afterwards.
  HMODULE module = GetModuleHandleA("Orvo5AFRAX.dll");
  ASSERT_NE(module, nullptr);
  auto can_unload = reinterpret_cast<CanUnloadFn>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  ASSERT_NE(can_unload, nullptr);
  EXPECT_EQ(can_unload(), S_FALSE);

  ISupportErrorInfo* errors = nullptr;
  ASSERT_EQ(d->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors)), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(kIidAfrax), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  errors->Release();

  IProvideClassInfo2* info = nullptr;
  ASSERT_EQ(d->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)), S_OK);
  ITypeInfo* coclass = nullptr;
  // The type information describes the coclass, not the interface, so its GUID has to be the class
  // id.
  ASSERT_EQ(info->GetClassInfo(&coclass), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, kClsid));
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  // The attribute block belongs to the type information and must be handed back to it before that
  // is released.
  coclass->ReleaseTypeAttr(attr);
  coclass->Release();
  info->Release();

  d->Release();
  // The DLL may go only now that the last reference is released. The interfaces queried above had
  // to be released first, or this would still be S_FALSE.
  EXPECT_EQ(can_unload(), S_OK);
}

TEST_F(IeControl, JScriptCreatesTheControlByItsProgId) {
  RecorderInstall install("install");
  ASSERT_TRUE(install.ok());
  ASSERT_TRUE(install.RegisterWithRegExe());
  {
    // The inner block closes the file at its end, so the script is complete on disk before wscript
    // opens it.
    std::ofstream js("download.js");
    // The blank in the path checks that it reaches the program as part of one text and is not cut
    // there.
    js << "new ActiveXObject(\"Orvo5AFRAX.AFRAX\").Download(\"peer1\", \"/js/a b.txt\");\n";
  }
  std::string out;
  // In batch mode (//B) wscript shows no error boxes, which would otherwise hold up the test until
  // someone closed them.
  EXPECT_EQ(RunAndCapture("wscript.exe //B download.js", &out), 0) << out;
  std::vector<Record> records = install.WaitForRecords(1);
  ASSERT_EQ(records.size(), 1u) << out;
  EXPECT_EQ(records[0].args, "peer1:/js/a b.txt");
  DeleteFileA("download.js");
}

// A container's site, as small as in-place activation allows.
class Site : public IOleClientSite, public IOleInPlaceSite {
 public:
  // The rectangle is in client coordinates of the host window; GetWindowContext hands it to the
  // control.
  Site(HWND host, RECT pos) : host_(host), pos_(pos) {}
  bool activated = false, deactivated = false;

  // Both bases contain an IUnknown, and COM requires one object to answer IUnknown with the same
  // pointer each time, so that question goes to the IOleClientSite side. An unknown interface
  // clears the output pointer as well as failing.
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
      *ppv = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
      *ppv = static_cast<IOleInPlaceSite*>(this);
    else
      return *ppv = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override { return --refs_; }  // lives on the stack
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP GetContainer(IOleContainer** c) override { return *c = nullptr, E_NOINTERFACE; }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
  STDMETHODIMP GetWindow(HWND* h) override { return *h = host_, S_OK; }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // Agreeing here lets the activation go on; OnInPlaceActivate then records that it took place.
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return activated = true, S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  // Offers no frame or document interface and gives the same rectangle for position and clipping,
  // so that no part of the control is cut off.
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    *frame = nullptr;
    *doc = nullptr;
    *pos = pos_;
    *clip = pos_;
    info->fMDIApp = FALSE;
    info->hwndFrame = host_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return deactivated = true, S_OK; }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

 private:
  HWND host_;
  RECT pos_;
  ULONG refs_ = 1;
};

// Counts the pixels of a half-open rectangle whose red is below 128. Red is enough because the
// pictures are black, white and grey, and the stock grey brush, at exactly 128, does not count as
// dark.
int DarkPixels(const orvo::test::Image& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (GetRValue(PixelAt(img, x, y)) < 128) ++n;
  return n;
}

TEST_F(IeControl, DrawsItsPlaceholderIntoADib) {
  IDispatch* d = Create();
  ASSERT_NE(d, nullptr);
  IViewObject* view = nullptr;
  // The control is drawn without a site or a window, as a container does for an object that is not
  // active.
  ASSERT_EQ(d->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)), S_OK);

  constexpr int kW = 200, kH = 80;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kW;
  // A negative height stores the rows from the top down, so pixel i lies at x = i % 200, y = i /
  // 200. At 32 bits a pixel the rows have no padding.
  bi.bmiHeader.biHeight = -kH;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  RECT all = {0, 0, kW, kH};
  // Grey differs from both colours the control draws with, so an untouched pixel can be told from
  // a painted one.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  // Spans 10 to 190 across and 10 to 70 down. The right side is exclusive, so the right edge is
  // drawn at x = 189, which is kW - 11.
  RECTL bounds = {10, 10, kW - 10, kH - 10};
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr,
                       nullptr, 0), S_OK);
  // GDI may hold drawing calls back in a batch; they have to be carried out before the bits are
  // read from memory.
  GdiFlush();

  orvo::test::Image img;
  img.width = kW;
  img.height = kH;
  for (int i = 0; i < kW * kH; ++i) {
    const auto* p = static_cast<const unsigned char*>(bits) + i * 4;  // BGRA
    img.pixels.insert(img.pixels.end(), {p[2], p[1], p[0]});
  }
  // Written before the pixel checks, so the picture is there to look at when one of them fails.
  ASSERT_TRUE(orvo::test::WritePng("afrax_draw.png", img));
  // Outside the bounds: untouched (the drawing is clipped).
  EXPECT_EQ(PixelAt(img, 5, 40), PixelAt(img, 0, 0));
  // The rectangle's edge in the default black pen, white inside.
  EXPECT_EQ(PixelAt(img, 10, 40), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(img, kW - 11, 40), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(img, 100, 10), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(img, 12, 12), RGB(255, 255, 255));
  // "ATL 8.0 : AFRAX" centred on the middle line.
  EXPECT_GT(DarkPixels(img, 30, 25, kW - 30, 42), 30);

  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
  view->Release();
  d->Release();
}

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST_F(IeControl, ActivatesInPlaceInAHostWindow) {
  // Declared before the site, so the window is destroyed after it. A popup window without a border
  // has its client area at its own corner, so the control at 20, 30 appears on the display at 80,
  // 90.
  orvo::addons::test::HostWindow window("OrvoControlHost", HostProc, GRAY_BRUSH, {60, 60, 460, 260});
  HWND host = window.hwnd();
  ASSERT_NE(host, nullptr) << GetLastError();
  RECT pos = {20, 30, 260, 130};
  Site site(host, pos);

  IDispatch* d = Create();
  ASSERT_NE(d, nullptr);
  IOleObject* object = nullptr;
  ASSERT_EQ(d->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
  DWORD misc = 0;
  EXPECT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK);
  // The same number the registry test finds, so a container gets one answer whether it asks the
  // object or reads the key.
  EXPECT_EQ(misc, 131473u);
  // Must come before DoVerb: activation asks the site for the parent window and the rectangle.
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, host, &pos), S_OK);
  EXPECT_TRUE(site.activated);

  IOleInPlaceObject* inplace = nullptr;
  ASSERT_EQ(d->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inplace)), S_OK);
  HWND control = nullptr;
  ASSERT_EQ(inplace->GetWindow(&control), S_OK);
  ASSERT_TRUE(IsWindow(control));
  EXPECT_EQ(GetParent(control), host);
  RECT r;
  GetWindowRect(control, &r);
  // A RECT is laid out as two POINTs, so both corners are turned from display to host coordinates
  // in one call.
  MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, pos.left);
  EXPECT_EQ(r.top, pos.top);
  EXPECT_EQ(r.right, pos.right);
  EXPECT_EQ(r.bottom, pos.bottom);

  // Read again because the mapping above overwrote it, and the capture needs display coordinates.
  GetWindowRect(control, &r);
  orvo::test::Image shot;
  DWORD start = GetTickCount();
  // Painting may reach the display late, so the control is redrawn and captured until its left
  // edge is black or the time is up. The unsigned subtraction stays right when the tick count
  // wraps round to 0.
  do {
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    GdiFlush();
    shot = orvo::test::CaptureScreen(r);
  } while (PixelAt(shot, 0, 50) != RGB(0, 0, 0) && GetTickCount() - start < orvo::test::ScaledWaitMs(10000));
  ASSERT_TRUE(orvo::test::WritePng("afrax_inplace.png", shot));
  EXPECT_EQ(PixelAt(shot, 0, 50), RGB(0, 0, 0));
  // The control is 260 - 20 = 240 pixels wide, so 239 is its last column.
  EXPECT_EQ(PixelAt(shot, 239, 50), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(shot, 5, 5), RGB(255, 255, 255));
  EXPECT_GT(DarkPixels(shot, 40, 35, 200, 52), 30);

  // Deactivation has to tell the site and destroy the control's window, while the object itself
  // lives on.
  EXPECT_EQ(inplace->InPlaceDeactivate(), S_OK);
  EXPECT_TRUE(site.deactivated);
  EXPECT_FALSE(IsWindow(control));
  EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
  // Makes the control let go of the site, which lives on this function's stack and must not be
  // used after the return.
  EXPECT_EQ(object->SetClientSite(nullptr), S_OK);
  inplace->Release();
  object->Release();
  d->Release();
}

// Reads the file alone and needs neither COM nor the registration, so it does not use the fixture.
TEST(IeControlFile, DescribesItselfInItsVersionBlockAndStrings) {
  orvo::addons::test::VersionBlock block;
  ASSERT_TRUE(orvo::addons::test::ReadVersionBlock(DllPath().c_str(), block));
  EXPECT_EQ(block.String("FileDescription"), "Orvo5 File Receiver For IE");
  // Four 16-bit parts, highest first: 1, 0, 0, 1.
  EXPECT_EQ(block.FileVersion(), 0x0001000000000001ull);
  // Mapped as data the DLL's code does not run, yet its string table can still be read.
  HMODULE file = LoadLibraryExA(DllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(file, nullptr);
  char name[64] = {};
  EXPECT_GT(LoadStringA(file, 100, name, sizeof name), 0);
  EXPECT_STREQ(name, "Orvo5AFRAX");
  FreeLibrary(file);
}

TEST_F(IeControl, UnregistrationRemovesTheClassAndKeepsSharedKeys) {
  ASSERT_EQ(RunAndWait("regsvr32.exe /u /s \"" + DllPath() + "\""), 0);
  std::string out;
  // reg.exe ends with a non-zero code when the key does not exist.
  EXPECT_NE(RunAndCapture(std::string("reg.exe query \"") + kClsidKey + "\"", &out), 0) << out;
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "CLSID\\{72D087AB-69E9-43B3-A4E5-32E07973C876}"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Orvo5AFRAX.AFRAX"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Orvo5AFRAX.AFRAX.1"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\{6DE6A489-B257-4B08-ABF0-AE066723222C}"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\Orvo5AFRAX.DLL"));
  // These two parents hold other programs' entries as well, so they have to outlive the control's
  // own keys.
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "AppID"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "CLSID"));
  // Registered again for the tests that may follow.
  EXPECT_EQ(RunAndWait("regsvr32.exe /s \"" + DllPath() + "\""), 0);
}

}  // namespace
