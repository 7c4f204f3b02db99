// OLE controls hosted by the framework: automation calls through
// COleDispatchDriver against a recording IDispatch, and the product's own
// control (Orvo5AFRAX.dll, registered with regsvr32) created by CLSID and by
// ProgID in windows and a dialog, called through CWnd::InvokeHelper, and
// released however its window or its parent goes.
#include "afxwin.h"
#include "afxocc.h"

#include <olectl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "png_file.h"
#include "recorder_install.h"
#include "screen_capture.h"
#include "win_test_util.h"
#include "window_tree.h"

namespace {

// Keeps the low byte of each character, which is enough for the ASCII texts used here. A null
// pointer gives an empty string.
std::string Narrow(const wchar_t* w) {
  std::string s;
  for (; w != nullptr && *w != 0; ++w) s += static_cast<char>(*w);
  return s;
}

// One argument as text: "I4:42", "BSTR:peer", "BYREF|VARIANT".
std::string Describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2: return "I2:" + std::to_string(v.iVal);
    case VT_I4: return "I4:" + std::to_string(v.lVal);
    case VT_R4: return "R4:" + std::to_string(v.fltVal);
    case VT_R8: return "R8:" + std::to_string(v.dblVal);
    case VT_UI1: return "UI1:" + std::to_string(v.bVal);
    case VT_BOOL: return "BOOL:" + std::to_string(v.boolVal);
    // The length is added because it is stored apart from the characters: "peer" gives
    // "BSTR:peer/4", and a null BSTR gives "BSTR:/0".
    case VT_BSTR: return "BSTR:" + Narrow(v.bstrVal) + "/" + std::to_string(SysStringLen(v.bstrVal));
    case VT_BYREF | VT_VARIANT: return "BYREF|VARIANT";
    case VT_BYREF | VT_I4: return "BYREF|I4:" + std::to_string(*v.plVal);
    default: return "vt" + std::to_string(v.vt);
  }
}

// An automation object that records each call and keeps its properties.
class Probe : public IDispatch {
 public:
  struct Call {
    DISPID id = 0;
    WORD flags = 0;
    std::vector<std::string> args;  // in call order
    std::vector<DISPID> named;
    bool wantsResult = false;
  };
  // Replaced as a whole at the start of each Invoke, so it describes the latest call and nothing
  // older.
  Call last;
  // With a failure code here Invoke still records the call, then returns the code without touching
  // the stored properties.
  HRESULT failWith = S_OK;
  // Address taken from a by-reference VARIANT argument, to show that the caller's own variable was
  // passed and not a copy. Later calls without such an argument leave it as it was.
  const VARIANT* byrefSeen = nullptr;

  // The stored values are deep copies and may own strings, which the map's destructor would not
  // free.
  ~Probe() {
    for (auto& p : props_) VariantClear(&p.second);
  }
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    // COM wants the out pointer null when an interface is refused; the comma expression sets it
    // and returns the code in one statement.
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch)) return *ppv = nullptr, E_NOINTERFACE;
    *ppv = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  // Counts without deleting, so the count can be read afterwards. It starts at 1, and finding 1
  // again shows that each AddRef was matched by a Release.
  STDMETHODIMP_(ULONG) Release() override { return --refs; }  // lives on the stack
  STDMETHODIMP GetTypeInfoCount(UINT* n) override { return *n = 0, S_OK; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  // Records first and acts afterwards, so that a failing call can be inspected too. Puts store a
  // value, gets return a copy of it, and a method answers with its number of arguments.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                      UINT*) override {
    last = Call();
    last.id = id;
    last.flags = flags;
    last.wantsResult = result != nullptr;
    // Automation passes arguments last first, so counting down restores the call order: with three
    // arguments the indices are 2, 1, 0. The decrement inside the test keeps the unsigned index
    // from wrapping when there are none.
    for (UINT i = params->cArgs; i-- > 0;) {
      last.args.push_back(Describe(params->rgvarg[i]));
      if (params->rgvarg[i].vt == (VT_BYREF | VT_VARIANT)) byrefSeen = params->rgvarg[i].pvarVal;
    }
    last.named.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
    if (failWith == DISP_E_EXCEPTION) {
      // The strings in EXCEPINFO pass to the caller, which has to free them; this object keeps no
      // pointer to them.
      info->wCode = 5;
      info->bstrDescription = SysAllocString(L"broken");
      info->bstrSource = SysAllocString(L"probe");
    }
    if (failWith != S_OK) return failWith;
    if (flags & DISPATCH_PROPERTYPUT) {
      // For a new id the map creates a zeroed VARIANT, which is VT_EMPTY and so valid to clear and
      // to copy into. In a put, rgvarg[0] is the new value.
      VariantClear(&props_[id]);
      return VariantCopy(&props_[id], &params->rgvarg[0]);
    }
    if (flags & DISPATCH_PROPERTYGET) {
      auto it = props_.find(id);
      if (it == props_.end()) return DISP_E_MEMBERNOTFOUND;
      // A caller may pass no place for the result; the property then merely has to exist.
      return result != nullptr ? VariantCopy(result, &it->second) : S_OK;
    }
    if (result != nullptr) {
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(params->cArgs);
    }
    return S_OK;
  }
  // Seeds a property without going through the driver, so a test can store one type and ask for
  // another. The caller keeps ownership of v.
  void Set(DISPID id, const VARIANT& v) {
    VariantClear(&props_[id]);
    VariantCopy(&props_[id], const_cast<VARIANT*>(&v));
  }

  ULONG refs = 1;

 private:
  std::map<DISPID, VARIANT> props_;
};

TEST(DispatchDriver, ArgumentsReachTheObjectInOrderWithTheirTypes) {
  struct Case {
    const char* what;
    std::function<void(COleDispatchDriver&, VARIANT*)> call;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"narrow and wide strings",
       [](COleDispatchDriver& d, VARIANT*) {
         // The VTS_ macros are adjacent string literals that the compiler joins into one list of
         // parameter types; its order has to match the arguments that follow.
         static BYTE parms[] = VTS_BSTR VTS_WBSTR VTS_BSTR;
         // The cast matters: in a variable argument list a bare nullptr has no character type, and
         // the driver reads an LPCSTR at this place.
         d.InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, "peer", L"wide", static_cast<LPCSTR>(nullptr));
       },
       {"BSTR:peer/4", "BSTR:wide/4", "BSTR:/0"}},
      {"numbers widened by the call",
       [](COleDispatchDriver& d, VARIANT*) {
         static BYTE parms[] = VTS_I2 VTS_I4 VTS_R4 VTS_R8 VTS_UI1;
         // Passed through a variable argument list, short and BYTE arrive as int and float as
         // double. The driver must read the wide type and store the narrow one, so -3 has to come
         // out as I2 again.
         d.InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, static_cast<short>(-3), 42L, 1.5f, 2.25,
                        static_cast<BYTE>(200));
       },
       {"I2:-3", "I4:42", "R4:1.500000", "R8:2.250000", "UI1:200"}},
      {"BOOL and by-reference arguments",
       [](COleDispatchDriver& d, VARIANT* var) {
         static BYTE parms[] = VTS_BOOL VTS_BOOL VTS_PVARIANT VTS_VARIANT;
         // The same pointer is passed twice. VTS_PVARIANT forwards the address, while VTS_VARIANT
         // sends the content, which shows as "I4:9". TRUE becomes -1, the automation form of true.
         d.InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, TRUE, FALSE, var, var);
       },
       {"BOOL:-1", "BOOL:0", "BYREF|VARIANT", "I4:9"}},
  };
  for (const Case& c : cases) {
    Probe probe;
    // FALSE tells the driver not to take over the reference, as the probe lives on the stack and
    // belongs to the test.
    COleDispatchDriver driver(&probe, FALSE);
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = 9;
    c.call(driver, &var);
    EXPECT_EQ(probe.last.id, 7) << c.what;
    EXPECT_EQ(probe.last.flags, DISPATCH_METHOD) << c.what;
    EXPECT_EQ(probe.last.args, c.args) << c.what;
    EXPECT_TRUE(probe.last.named.empty()) << c.what;
    EXPECT_FALSE(probe.last.wantsResult) << c.what;  // VT_EMPTY asks for none
    // Indexing is valid because each row of the table lists at least three arguments.
    if (c.args[2] == "BYREF|VARIANT") {
      EXPECT_EQ(probe.byrefSeen, &var);
    }
    EXPECT_EQ(probe.refs, 1u) << c.what;
  }
}

TEST(DispatchDriver, PropertiesRoundTripAndResultsAreConverted) {
  Probe probe;
  COleDispatchDriver driver(&probe, FALSE);
  static BYTE putI4[] = VTS_I4;
  driver.InvokeHelper(3, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, putI4, 77L);
  // A property put has to name its value argument with this reserved id; the get below must leave
  // the list empty.
  EXPECT_EQ(probe.last.named, std::vector<DISPID>{DISPID_PROPERTYPUT});
  EXPECT_EQ(probe.last.args, std::vector<std::string>{"I4:77"});
  long n = 0;
  driver.InvokeHelper(3, DISPATCH_PROPERTYGET, VT_I4, &n, VTS_NONE);
  EXPECT_EQ(n, 77);
  EXPECT_TRUE(probe.last.named.empty());

  driver.SetProperty(4, VT_BSTR, "caption text");
  CString text;
  driver.GetProperty(4, VT_BSTR, &text);
  EXPECT_EQ(std::string(text), "caption text");
  // Asked for as another type: converted ("caption text" is no number).
  struct Conversion {
    const wchar_t* stored;
    VARTYPE asked;
    std::string expected;
  };
  // Each row is stored as text, so the driver has to convert it. "-1" becomes VARIANT_TRUE, which
  // is -1, and must reach the caller as the BOOL value 1.
  for (const Conversion& c : {Conversion{L"42", VT_I4, "42"}, Conversion{L"-1", VT_BOOL, "1"},
                              Conversion{L"2.5", VT_R8, "2.500000"}}) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(c.stored);
    probe.Set(5, v);
    // The probe has its own copy by now, so the string allocated above is freed here.
    VariantClear(&v);
    std::string got;
    if (c.asked == VT_I4) {
      long i = 0;
      driver.GetProperty(5, VT_I4, &i);
      got = std::to_string(i);
    } else if (c.asked == VT_BOOL) {
      BOOL b = FALSE;
      driver.GetProperty(5, VT_BOOL, &b);
      got = std::to_string(b);
    } else {
      double d = 0;
      driver.GetProperty(5, VT_R8, &d);
      got = std::to_string(d);
    }
    EXPECT_EQ(got, c.expected) << Narrow(c.stored);
  }
  long bad = 0;
  try {
    // Property 4 still holds the text from the round trip above. A failed conversion must throw
    // and not leave the caller with a made-up number.
    driver.GetProperty(4, VT_I4, &bad);
    ADD_FAILURE() << "a text that is no number became " << bad;
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    // Framework exceptions are thrown by pointer, and the one who catches them has to free them.
    e->Delete();
  }
  // A method's VARIANT result passes to the caller.
  VARIANT result;
  VariantInit(&result);
  static BYTE two[] = VTS_I4 VTS_I4;
  // VT_VARIANT asks for the result as it is, without conversion; the probe answers a method with
  // its argument count, hence "I4:2" for two arguments.
  driver.InvokeHelper(8, DISPATCH_METHOD, VT_VARIANT, &result, two, 1L, 2L);
  EXPECT_EQ(Describe(result), "I4:2");
  EXPECT_EQ(probe.refs, 1u);
}

TEST(DispatchDriver, FailuresThrowWhatTheObjectSaid) {
  Probe probe;
  COleDispatchDriver driver(&probe, FALSE);
  probe.failWith = DISP_E_MEMBERNOTFOUND;
  try {
    driver.InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_MEMBERNOTFOUND);
    e->Delete();
  }
  // This code means that the details are in EXCEPINFO, so the driver has to throw the richer type
  // with code, description and source filled in from there.
  probe.failWith = DISP_E_EXCEPTION;
  static BYTE parms[] = VTS_BSTR;
  try {
    driver.InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, "x");
    ADD_FAILURE() << "no exception";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(e->m_wCode, 5);
    EXPECT_EQ(std::string(e->m_strDescription), "broken");
    EXPECT_EQ(std::string(e->m_strSource), "probe");
    char message[64];
    EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
    EXPECT_STREQ(message, "broken");
    e->Delete();
  }
  // Without an object: nothing to call.
  COleDispatchDriver empty;
  try {
    // A driver that was never given an object must throw and not call through a null pointer.
    empty.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, E_UNEXPECTED);
    e->Delete();
  }
}

// ---------------------------------------------------------------------------
// The product's control.

using orvo::addons::test::Record;
using orvo::addons::test::RecorderInstall;
using orvo::addons::test::RunAndWait;

// Class and interface ids have to agree with those the control's DLL implements: the first creates
// the control, the second proves by QueryInterface that the right object was created.
const CLSID kAfrax = {0x72D087AB, 0x69E9, 0x43B3, {0xA4, 0xE5, 0x32, 0xE0, 0x79, 0x73, 0xC8, 0x76}};
const IID kIidAfrax = {0xB511A395, 0x6CB2, 0x4CE6, {0x90, 0x76, 0xBB, 0x70, 0xB3, 0xC4, 0xC0, 0x29}};
const char kControlClass[] = "Orvo5AtlControl";  // the window class of our ATL controls

std::string DllPath() {
  const char* path = std::getenv("ORVO_AFRAX");
  // The variable may be unset, and building a std::string from a null pointer is undefined, hence
  // the test.
  return path ? path : "";
}

// The control's module: S_OK from DllCanUnloadNow when no object lives.
HRESULT CanUnload() {
  HMODULE module = GetModuleHandleA("Orvo5AFRAX.dll");
  if (module == nullptr) return S_OK;  // never loaded or already gone
  using Fn = HRESULT(STDAPICALLTYPE*)();
  auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  return fn != nullptr ? fn() : E_FAIL;
}

class HostedControl : public ::testing::Test {
 public:
  // The control's class has to be registered before a test can create it by CLSID or ProgID, and
  // COM must be initialised on this thread before that.
  static void SetUpTestSuite() {
    CoInitialize(nullptr);
    ASSERT_EQ(RunAndWait("regsvr32.exe /s \"" + DllPath() + "\""), 0) << DllPath();
    AfxEnableControlContainer();
  }
  static void TearDownTestSuite() {
    RunAndWait("regsvr32.exe /u /s \"" + DllPath() + "\"");
    // Unloads the control's DLL while COM is still up; after CoUninitialize this call would come
    // too late.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  // A top-level window with a child pane that hosts the controls.
  void MakeHost() {
    ASSERT_TRUE(top_.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                              "host", WS_POPUP | WS_VISIBLE, 40, 40, 420, 300, nullptr, nullptr));
    // The pane sits between the top-level window and the controls, so the tests can tell what the
    // direct parent gets from what a remoter ancestor gets.
    ASSERT_TRUE(pane_.Create(AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 280), &top_, 7));
  }
  // A test may have destroyed the window already. Otherwise this takes the pane and its controls
  // down before the CWnd members are destroyed.
  void TearDown() override {
    if (top_.m_hWnd != nullptr) top_.DestroyWindow();
  }

  CWnd top_;
  CWnd pane_;
};

TEST_F(HostedControl, CreatedByClassIdItIsAChildOfItsParentWithASite) {
  MakeHost();
  CWnd control;
  // The last argument is the child window id; the window tree and the container's FindItem are
  // both expected to know the control by it.
  ASSERT_TRUE(control.CreateControl(kAfrax, "afrax", WS_CHILD | WS_VISIBLE, CRect(20, 30, 260, 130), &pane_, 1049));
  ASSERT_TRUE(IsWindow(control.m_hWnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(control.m_hWnd), &control);

  std::vector<orvo::test::WindowInfo> tree = orvo::test::ReadWindowTree(top_.m_hWnd);
  const std::string dump = orvo::test::FormatWindowTree(tree);
  const orvo::test::WindowInfo* info = orvo::test::FindInTree(tree, kControlClass, "");
  ASSERT_NE(info, nullptr) << dump;
  EXPECT_EQ(info->hwnd, control.m_hWnd) << dump;
  EXPECT_EQ(info->depth, 2) << dump;  // top, pane, control
  EXPECT_EQ(info->id, 1049) << dump;
  EXPECT_TRUE(info->visible) << dump;
  EXPECT_EQ(::GetParent(control.m_hWnd), pane_.m_hWnd);
  CRect r;
  control.GetWindowRect(&r);
  pane_.ScreenToClient(&r);
  // The rectangle given to CreateControl is in the parent's client coordinates, so the screen
  // rectangle is converted back before comparing.
  EXPECT_EQ(r, CRect(20, 30, 260, 130)) << dump;

  // The container and the site, each knowing the other.
  ASSERT_NE(pane_.m_pCtrlCont, nullptr);
  EXPECT_EQ(pane_.m_pCtrlCont->m_pWnd, &pane_);
  EXPECT_EQ(pane_.m_pCtrlCont->m_siteMap.GetCount(), 1);
  COleControlSite* site = control.m_pCtrlSite;
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(control.GetControlSite(), site);
  EXPECT_EQ(site->m_pWndCtrl, &control);
  EXPECT_EQ(site->m_hWnd, control.m_hWnd);
  EXPECT_EQ(pane_.m_pCtrlCont->FindItem(1049), site);
  EXPECT_EQ(pane_.m_pCtrlCont->FindItem(1050), nullptr);
  EXPECT_TRUE(site->m_bInPlaceActive);
  // These bits come from the registration, so the value changes when the control is registered
  // with other status flags.
  EXPECT_EQ(site->m_dwMiscStatus, 131473u);  // the control's registered status bits
  // The routing flag on the parent and on its ancestors; only the parent
  // keeps a container.
  EXPECT_TRUE(pane_.m_nFlags & WF_OLECTLCONTAINER);
  EXPECT_TRUE(top_.m_nFlags & WF_OLECTLCONTAINER);
  // A container is created where a control is placed directly; the top-level window merely passes
  // messages on and needs the flag alone.
  EXPECT_EQ(top_.m_pCtrlCont, nullptr);

  // The control itself.
  IUnknown* unknown = control.GetControlUnknown();
  ASSERT_NE(unknown, nullptr);
  IUnknown* afrax = nullptr;
  EXPECT_EQ(unknown->QueryInterface(kIidAfrax, reinterpret_cast<void**>(&afrax)), S_OK);
  // A successful QueryInterface hands out a reference that has to be given back, or the control
  // could not be released at the end.
  if (afrax != nullptr) afrax->Release();
  SIZEL extent = {};
  EXPECT_EQ(site->m_pObject->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  HDC screen = GetDC(nullptr);
  // Extents are in hundredths of a millimetre, 2540 to the inch. At 96 dpi the width of 240 pixels
  // gives 6350 and the height of 100 gives 2646 after rounding.
  EXPECT_EQ(extent.cx, MulDiv(240, 2540, GetDeviceCaps(screen, LOGPIXELSX)));
  EXPECT_EQ(extent.cy, MulDiv(100, 2540, GetDeviceCaps(screen, LOGPIXELSY)));
  ReleaseDC(nullptr, screen);

  // Moving the control through its site moves its window.
  site->SetControlRect(CRect(5, 6, 105, 56));
  control.GetWindowRect(&r);
  pane_.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(5, 6, 105, 56));

  // A second creation into the same CWnd is refused.
  EXPECT_FALSE(control.CreateControl(kAfrax, "again", WS_CHILD, CRect(0, 0, 10, 10), &pane_, 1050));
  EXPECT_EQ(pane_.m_pCtrlCont->m_siteMap.GetCount(), 1);
}

TEST_F(HostedControl, AMethodCallThroughInvokeHelperReachesTheControl) {
  // Has to be in place before the control is called: the control starts an installed program, and
  // this one writes down the arguments it was given.
  RecorderInstall install("install");
  ASSERT_TRUE(install.ok());
  ASSERT_TRUE(install.RegisterWithRegExe());
  MakeHost();
  CWnd control;
  ASSERT_TRUE(control.CreateControl(kAfrax, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 80), &pane_, 1049));

  struct Case {
    const char* what;
    std::function<void()> call;
    const char* args;
  };
  const Case cases[] = {
      {"narrow texts",
       [&] {
         static BYTE parms[] = VTS_BSTR VTS_BSTR;
         // The two texts travel from the type list through the control to the recorded command
         // line, where they appear joined by a colon.
         control.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, "peer1", "/x/y.doc");
       },
       "peer1:/x/y.doc"},
      {"wide texts",
       [&] {
         static BYTE parms[] = VTS_WBSTR VTS_WBSTR;
         control.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, L"peer2", L"/a b.txt");
       },
       "peer2:/a b.txt"},
  };
  for (const Case& c : cases) {
    c.call();
    // The record comes from another process, so it is waited for and not read at once. Clearing
    // after each case keeps the expected count at exactly one.
    std::vector<Record> records = install.WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u) << c.what;
    EXPECT_EQ(records[0].args, c.args) << c.what;
    install.ClearRecords();
  }

  // What the control does not have fails with its own code.
  for (WORD flags : {static_cast<WORD>(DISPATCH_METHOD), static_cast<WORD>(DISPATCH_PROPERTYGET)}) {
    try {
      long n = 0;
      control.InvokeHelper(99, flags, VT_I4, &n, VTS_NONE);
      ADD_FAILURE() << "no exception for flags " << flags;
    } catch (COleException* e) {
      EXPECT_TRUE(FAILED(e->m_sc)) << std::hex << e->m_sc;
      e->Delete();
    }
  }
  // A window without a control ignores the call.
  CWnd plain;
  static BYTE parms[] = VTS_BSTR VTS_BSTR;
  plain.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, "peer1", "/none");
  EXPECT_EQ(plain.GetControlUnknown(), nullptr);
  // Proves that nothing happened, which takes a wait: a record that turned up within this limit
  // would mean the call had reached a control after all.
  EXPECT_TRUE(install.WaitForRecords(1, 500).empty());
}

TEST_F(HostedControl, TheControlIsReleasedHoweverItsWindowGoes) {
  struct Case {
    // The end function gets the owning pointer itself, because one case deletes the CWnd and the
    // checks afterwards must be able to see that.
    const char* what;
    // Ends the control (or its parent); the CWnd may be deleted.
    std::function<void(HostedControl&, std::unique_ptr<CWnd>&)> end;
    // Selects the checks on the container: it goes with its window, but stays with an empty site
    // list when the control alone goes.
    bool parentGoes;
  };
  const Case cases[] = {
      {"the control's DestroyWindow", [](HostedControl&, std::unique_ptr<CWnd>& c) { c->DestroyWindow(); }, false},
      {"the control's window destroyed directly",
       [](HostedControl&, std::unique_ptr<CWnd>& c) { ::DestroyWindow(c->m_hWnd); }, false},
      {"the control's object deleted", [](HostedControl&, std::unique_ptr<CWnd>& c) { c.reset(); }, false},
      {"the parent destroyed", [](HostedControl& t, std::unique_ptr<CWnd>&) { t.pane_.DestroyWindow(); }, true},
      {"the top-level window destroyed", [](HostedControl& t, std::unique_ptr<CWnd>&) { t.top_.DestroyWindow(); },
       true},
  };
  for (const Case& c : cases) {
    // Rebuilds just what the previous case destroyed: the first three cases leave both windows
    // standing, the fourth takes the pane, the fifth takes both.
    if (top_.m_hWnd == nullptr) MakeHost();
    if (pane_.m_hWnd == nullptr) {
      ASSERT_TRUE(pane_.Create(AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 280),
                               &top_, 7));
    }
    auto control = std::make_unique<CWnd>();
    // Here the control is named by its ProgID, which has to be looked up in the registry, while
    // the earlier tests pass the class id.
    ASSERT_TRUE(control->CreateControl("Orvo5AFRAX.AFRAX", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 60),
                                       &pane_, 1049)) << c.what;
    // Remembered now because the CWnd clears its handle, or is deleted, when the control ends.
    HWND hWnd = control->m_hWnd;
    ASSERT_TRUE(IsWindow(hWnd)) << c.what;
    // Without this check the S_OK expected at the end would prove nothing, since CanUnload also
    // gives it when the module was never loaded.
    EXPECT_EQ(CanUnload(), S_FALSE) << c.what;  // the control lives

    c.end(*this, control);
    EXPECT_FALSE(IsWindow(hWnd)) << c.what;
    // Empty after the case that deletes the object; then only the window, the container and the
    // module can be checked.
    if (control) {
      EXPECT_EQ(control->m_hWnd, nullptr) << c.what;
      EXPECT_EQ(control->m_pCtrlSite, nullptr) << c.what;
      EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr) << c.what;
    }
    if (c.parentGoes) {
      EXPECT_EQ(pane_.m_hWnd, nullptr) << c.what;
      EXPECT_EQ(pane_.m_pCtrlCont, nullptr) << c.what;
    } else {
      ASSERT_NE(pane_.m_pCtrlCont, nullptr) << c.what;
      EXPECT_EQ(pane_.m_pCtrlCont->m_siteMap.GetCount(), 0) << c.what;
    }
    // Released: no object of the module lives, no control window is left.
    EXPECT_EQ(CanUnload(), S_OK) << c.what;
    // Searches all windows of the process and not just the host's tree, which in some cases is
    // gone, so a control window left under another parent is found too.
    std::vector<orvo::test::WindowInfo> all = orvo::test::ReadAllWindows(GetCurrentProcessId());
    EXPECT_EQ(orvo::test::FindInTree(all, kControlClass, ""), nullptr)
        << c.what << "\n" << orvo::test::FormatWindowTree(all);
  }
}

// A modeless dialog that makes its control in OnInitDialog, as a page does.
class ControlDialog : public CDialog {
 public:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The dialog is the parent and so becomes the container. The result is kept in a member
    // because the test can look at it only after CreateIndirect has returned.
    created = m_browser.CreateControl("Orvo5AFRAX.AFRAX", "browser", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      CRect(10, 10, 250, 110), this, 1049);
    return TRUE;
  }
  CWnd m_browser;
  BOOL created = FALSE;
};

TEST_F(HostedControl, ADialogHostsTheControlAndShowsIt) {
  // A dialog template in memory. The three zero words have to follow the header directly: no menu,
  // the default dialog class and an empty title. The style asks for no font, so no font data
  // follows.
  struct {
    DLGTEMPLATE dlg;
    WORD menu, cls, title;
  } tpl = {{WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 20, 20, 180, 90}, 0, 0, 0};
  ControlDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(&tpl.dlg, nullptr));
  ASSERT_TRUE(dlg.created);
  EXPECT_TRUE(dlg.m_nFlags & WF_OLECTLCONTAINER);
  ASSERT_NE(dlg.m_pCtrlCont, nullptr);
  EXPECT_EQ(dlg.GetDlgItem(1049), &dlg.m_browser);
  // The pixels are read from the screen, so another window on top would spoil them. The zero size
  // is ignored because of SWP_NOSIZE.
  dlg.SetWindowPos(&CWnd::wndTopMost, 30, 30, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);

  // The control paints its frame and text into the dialog.
  CRect r;
  dlg.m_browser.GetWindowRect(&r);
  orvo::test::Image shot;
  // Reads the latest capture, since shot is held by reference. Rows follow each other with three
  // bytes per pixel: at a width of 240, the point (5,5) starts at byte (5 * 240 + 5) * 3 = 3615.
  auto at = [&](int x, int y) {
    std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 3;
    return RGB(shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]);
  };
  DWORD start = GetTickCount();
  // What is painted may reach the screen late, so it repaints and captures until both the frame
  // and the background pixel are right or the time is up. The unsigned tick difference stays
  // correct when the counter wraps.
  do {
    dlg.m_browser.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    orvo::test::PumpFor(20);
    GdiFlush();
    shot = orvo::test::CaptureScreen(r);
  } while ((at(0, 50) != RGB(0, 0, 0) || at(5, 5) != RGB(255, 255, 255)) &&
           GetTickCount() - start < orvo::test::ScaledWaitMs(10000));
  // Written before the pixel checks, so the picture is there to look at when one of them fails.
  ASSERT_TRUE(orvo::test::WritePng("control_in_dialog.png", shot));
  EXPECT_EQ(at(0, 50), RGB(0, 0, 0));
  // The capture covers the control's window rectangle exactly, so Width() - 1 is its rightmost
  // column.
  EXPECT_EQ(at(r.Width() - 1, 50), RGB(0, 0, 0));
  EXPECT_EQ(at(5, 5), RGB(255, 255, 255));

  HWND hWnd = dlg.m_browser.m_hWnd;
  // The browser is a member and outlives its window, so the test can still ask it whether the site
  // is gone.
  dlg.DestroyWindow();
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(dlg.m_browser.m_pCtrlSite, nullptr);
  EXPECT_EQ(dlg.m_pCtrlCont, nullptr);
  EXPECT_EQ(CanUnload(), S_OK);
}

}  // namespace
