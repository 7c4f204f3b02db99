// The holder's UxTheme binding under Wine: each of the 48 wrappers reaches
// its own entry point (with the open theme's handle where the function
// takes one) and hands back its answer; without the entry points every
// wrapper gives its neutral answer; the kept theme of Open is reused for the
// same window and classes and closed only while its window exists; the
// group box frame draws through the theme or, without one, as two etched
// rings; the Windows XP colour scheme is read from the theme's real names.
// Entry points are replaced through the binding's seam by recording fakes
// of the same signature, and put back on every path.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ExtPaintManager.h"
#include "ExtPmColorRoles.h"
#include "ExtPmHolder.h"
#include "pm_probe.h"

namespace {

// An invented handle that no real UxTheme call can use, so the tests must keep the real
// CloseThemeData and drawing functions away from it.
const HTHEME kTheme = reinterpret_cast<HTHEME>(static_cast<uintptr_t>(0x7777));
// Differs from S_OK (0) and S_FALSE (1) and is not zero, so it cannot be mistaken for a neutral
// answer, and it reads as true where the entry returns BOOL.
const int kAnswer = 0x1234;

// What the last fake heard.
struct Heard {
  // Entry indexes start at 0, so -1 means that no fake has been called since the last reset.
  int nEntry = -1;
  uintptr_t first = 0;  // its first argument, as bits
  int nCalls = 0;
};
// Global because the fakes are plain functions called through a FARPROC and cannot carry state of
// their own. Tests assign a fresh Heard() before the call they want to observe.
Heard g_heard;

// Turns a handle, number or enum into an integer so that first arguments of different types can be
// compared in one field. Other types give 0. The branches are constexpr because each cast compiles
// only for its own kind of type.
template <typename T>
uintptr_t Bits(T value) {
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<uintptr_t>(value);
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
    return static_cast<uintptr_t>(value);
  else
    return 0;
}

// Chosen for entry points without parameters, such as IsThemeActive, where the argument pack is
// empty.
inline uintptr_t FirstBits() { return 0; }
// Keeps the first argument of the pack and ignores the others, whatever their number.
template <typename T, typename... Rest>
uintptr_t FirstBits(T first, Rest...) {
  return Bits(first);
}

// The same number in whatever type the entry point returns: a pointer with the bits 0x1234 for
// HBRUSH or HTHEME, the plain value 0x1234 for HRESULT, BOOL, int, DWORD or COLORREF.
template <typename R>
R Answer() {
  if constexpr (std::is_pointer_v<R>)
    return reinterpret_cast<R>(static_cast<uintptr_t>(kAnswer));
  else
    return static_cast<R>(kAnswer);
}

// A fake of entry point N with the signature of the published declaration.
template <int N, typename F>
struct Fake;
// Takes the pointer type of the published function apart into its result and arguments, so that
// Call gets the same signature and calling convention. N makes a separate function for each entry,
// which is how two entries with equal signatures are still told apart in g_heard.
template <int N, typename R, typename... A>
struct Fake<N, R(WINAPI*)(A...)> {
  static R WINAPI Call(A... args) {
    g_heard.nEntry = N;
    g_heard.first = FirstBits(args...);
    ++g_heard.nCalls;
    // SetThemeAppProperties returns void, and for it there is no answer to make.
    if constexpr (!std::is_void_v<R>) return Answer<R>();
  }
};
// OpenThemeData answers the test's theme handle.
HTHEME WINAPI FakeOpen(HWND, LPCWSTR) {
  // The arguments are not recorded: first keeps its old value, so tests check only the entry and
  // the number of calls after an open.
  ++g_heard.nCalls;
  g_heard.nEntry = UxThemeApi::kOpenThemeData;
  return kTheme;
}
// Records the handle, so a test can check that the wrapper closes the very theme that FakeOpen
// gave out.
HRESULT WINAPI FakeClose(HTHEME hTheme) {
  ++g_heard.nCalls;
  g_heard.nEntry = UxThemeApi::kCloseThemeData;
  g_heard.first = Bits(hTheme);
  return S_OK;
}

// The name serves twice: as the index constant k<name> and, through decltype, as the source of the
// signature, so a fake cannot drift from the SDK's declaration. GCC accepts void (*)() as a
// go-between for unrelated function pointer types, so the double cast raises no cast warning.
#define ORVO_FAKE(name) \
  reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&Fake<UxThemeApi::k##name, decltype(&::name)>::Call))

// For the handwritten fakes, which callers pass as void* because their signatures differ.
FARPROC AsProc(void* pfn) { return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(pfn)); }

// Puts every entry point back when the test ends, however it ends.
class EntryGuard {
 public:
  // ReplaceEntry hands back the entry it displaces. Each one is read by swapping in null and is
  // then put straight back, so the binding is unchanged once the guard is built.
  explicit EntryGuard(UxThemeApi& ux) : m_ux(ux) {
    for (int i = 0; i < UxThemeApi::kEntryCount; ++i) {
      m_saved[i] = ux.ReplaceEntry(i, nullptr);
      ux.ReplaceEntry(i, m_saved[i]);
    }
  }
  // Closing comes before restoring: a theme still held may be the invented handle, and it must go
  // to the fake or to an empty entry, not to the real CloseThemeData. The guard is a local of the
  // test body, so this runs before TearDown destroys the window.
  ~EntryGuard() {
    m_ux.Close(false);
    m_ux.CloseThemeData();
    for (int i = 0; i < UxThemeApi::kEntryCount; ++i) m_ux.ReplaceEntry(i, m_saved[i]);
  }
  // Leaves the whole binding empty until the guard's destructor. A test then binds just the
  // entries it needs, and a call to any other one shows up as a neutral answer.
  void ClearAll() {
    for (int i = 0; i < UxThemeApi::kEntryCount; ++i) m_ux.ReplaceEntry(i, nullptr);
  }

 private:
  // Refers to the binding of the global paint manager, which outlives the guard.
  UxThemeApi& m_ux;
  FARPROC m_saved[UxThemeApi::kEntryCount];
};

// What the entry point's first argument should be: the open theme's handle, the window passed to
// the wrapper, or neither, in which case the main test does not compare it.
enum EFirst { kHandle, kWindow, kNothing };

// One wrapper's test data. The two functions make the same call and differ in the answer they
// accept, so one table serves both the bound and the unbound case.
struct Row {
  int nEntry;
  FARPROC pfnFake;
  EFirst eFirst;
  // Calls the wrapper; true when it handed back the fake's answer.
  std::function<bool(UxThemeApi&, HWND)> call;
  // Calls it with the entry missing; true when the answer is the neutral one.
  std::function<bool(UxThemeApi&, HWND)> neutral;
};

// Exact comparison rather than SUCCEEDED, because the neutral S_FALSE is a success code too and
// would pass.
bool Hr(HRESULT h) { return h == kAnswer; }
// S_FALSE is what the HRESULT wrappers give when they do not call an entry. No fake returns it.
bool Sf(HRESULT h) { return h == S_FALSE; }

// Builds the table anew on each call. The lambdas outlive this function, so rc and rcOut are
// captured by value, and the lambdas that write into their copy have to be mutable. The other
// buffers are static and need no capture; all rows share them, and no test reads what is in them.
std::vector<Row> Rows() {
  RECT rc{0, 0, 10, 10}, rcOut{};
  static SIZE size;
  static TEXTMETRICW tm;
  static HRGN hRgn;
  static WORD wCode;
  static COLORREF clr;
  static int n;
  static WCHAR sz[64];
  static BOOL b;
  static POINT pt;
  static LOGFONTW lf;
  static MARGINS margins;
  static INTLIST list;
  static PROPERTYORIGIN origin;
  static DTBGOPTS opts;
  using U = UxThemeApi;
  // A new wrapper needs a row here, or the size check in the first test fails. Rows marked
  // kNothing get no check of the first argument from the test, so EnableTheming and
  // SetThemeAppProperties compare the argument in their own lambda.
  return {
      {U::kDrawThemeBackground, ORVO_FAKE(DrawThemeBackground), kHandle,
       [=](U& u, HWND) { return Hr(u.DrawThemeBackground(NULL, 1, 1, &rc, &rc)); },
       [=](U& u, HWND) { return Sf(u.DrawThemeBackground(NULL, 1, 1, &rc, &rc)); }},
      {U::kDrawThemeText, ORVO_FAKE(DrawThemeText), kHandle,
       [=](U& u, HWND) { return Hr(u.DrawThemeText(NULL, 1, 1, L"x", 1, 0, 0, &rc)); },
       [=](U& u, HWND) { return Sf(u.DrawThemeText(NULL, 1, 1, L"x", 1, 0, 0, &rc)); }},
      {U::kGetThemeBackgroundContentRect, ORVO_FAKE(GetThemeBackgroundContentRect), kHandle,
       [=](U& u, HWND) mutable { return Hr(u.GetThemeBackgroundContentRect(NULL, 1, 1, &rc, &rcOut)); },
       [=](U& u, HWND) mutable { return Sf(u.GetThemeBackgroundContentRect(NULL, 1, 1, &rc, &rcOut)); }},
      {U::kGetThemeBackgroundExtent, ORVO_FAKE(GetThemeBackgroundExtent), kHandle,
       [=](U& u, HWND) mutable { return Hr(u.GetThemeBackgroundExtent(NULL, 1, 1, &rc, &rcOut)); },
       [=](U& u, HWND) mutable { return Sf(u.GetThemeBackgroundExtent(NULL, 1, 1, &rc, &rcOut)); }},
      {U::kGetThemePartSize, ORVO_FAKE(GetThemePartSize), kHandle,
       [=](U& u, HWND) mutable { return Hr(u.GetThemePartSize(NULL, 1, 1, &rc, TS_TRUE, &size)); },
       [=](U& u, HWND) mutable { return Sf(u.GetThemePartSize(NULL, 1, 1, &rc, TS_TRUE, &size)); }},
      {U::kGetThemeTextExtent, ORVO_FAKE(GetThemeTextExtent), kHandle,
       [=](U& u, HWND) mutable { return Hr(u.GetThemeTextExtent(NULL, 1, 1, L"x", 1, 0, &rc, &rcOut)); },
       [=](U& u, HWND) mutable { return Sf(u.GetThemeTextExtent(NULL, 1, 1, L"x", 1, 0, &rc, &rcOut)); }},
      {U::kGetThemeTextMetrics, ORVO_FAKE(GetThemeTextMetrics), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeTextMetrics(NULL, 1, 1, &tm)); },
       [](U& u, HWND) { return Sf(u.GetThemeTextMetrics(NULL, 1, 1, &tm)); }},
      {U::kGetThemeBackgroundRegion, ORVO_FAKE(GetThemeBackgroundRegion), kHandle,
       [=](U& u, HWND) { return Hr(u.GetThemeBackgroundRegion(NULL, 1, 1, &rc, &hRgn)); },
       [=](U& u, HWND) { return Sf(u.GetThemeBackgroundRegion(NULL, 1, 1, &rc, &hRgn)); }},
      {U::kHitTestThemeBackground, ORVO_FAKE(HitTestThemeBackground), kHandle,
       [=](U& u, HWND) {
         return Hr(u.HitTestThemeBackground(NULL, 1, 1, 0, &rc, NULL, POINT{1, 1}, &wCode));
       },
       [=](U& u, HWND) {
         return Sf(u.HitTestThemeBackground(NULL, 1, 1, 0, &rc, NULL, POINT{1, 1}, &wCode));
       }},
      {U::kDrawThemeEdge, ORVO_FAKE(DrawThemeEdge), kHandle,
       [=](U& u, HWND) mutable { return Hr(u.DrawThemeEdge(NULL, 1, 1, &rc, EDGE_RAISED, BF_RECT, &rcOut)); },
       [=](U& u, HWND) mutable { return Sf(u.DrawThemeEdge(NULL, 1, 1, &rc, EDGE_RAISED, BF_RECT, &rcOut)); }},
      {U::kDrawThemeIcon, ORVO_FAKE(DrawThemeIcon), kHandle,
       [=](U& u, HWND) { return Hr(u.DrawThemeIcon(NULL, 1, 1, &rc, NULL, 0)); },
       [=](U& u, HWND) { return Sf(u.DrawThemeIcon(NULL, 1, 1, &rc, NULL, 0)); }},
      {U::kIsThemePartDefined, ORVO_FAKE(IsThemePartDefined), kHandle,
       [](U& u, HWND) { return u.IsThemePartDefined(1, 1); }, [](U& u, HWND) { return !u.IsThemePartDefined(1, 1); }},
      {U::kIsThemeBackgroundPartiallyTransparent, ORVO_FAKE(IsThemeBackgroundPartiallyTransparent), kHandle,
       [](U& u, HWND) { return u.IsThemeBackgroundPartiallyTransparent(1, 1); },
       [](U& u, HWND) { return !u.IsThemeBackgroundPartiallyTransparent(1, 1); }},
      {U::kGetThemeColor, ORVO_FAKE(GetThemeColor), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeColor(1, 1, 3804, &clr)); },
       [](U& u, HWND) { return Sf(u.GetThemeColor(1, 1, 3804, &clr)); }},
      {U::kGetThemeMetric, ORVO_FAKE(GetThemeMetric), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeMetric(NULL, 1, 1, 1, &n)); },
       [](U& u, HWND) { return Sf(u.GetThemeMetric(NULL, 1, 1, 1, &n)); }},
      {U::kGetThemeString, ORVO_FAKE(GetThemeString), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeString(1, 1, 1, sz, 64)); },
       [](U& u, HWND) { return Sf(u.GetThemeString(1, 1, 1, sz, 64)); }},
      {U::kGetThemeBool, ORVO_FAKE(GetThemeBool), kHandle, [](U& u, HWND) { return Hr(u.GetThemeBool(1, 1, 1, &b)); },
       [](U& u, HWND) { return Sf(u.GetThemeBool(1, 1, 1, &b)); }},
      {U::kGetThemeInt, ORVO_FAKE(GetThemeInt), kHandle, [](U& u, HWND) { return Hr(u.GetThemeInt(1, 1, 1, &n)); },
       [](U& u, HWND) { return Sf(u.GetThemeInt(1, 1, 1, &n)); }},
      {U::kGetThemeEnumValue, ORVO_FAKE(GetThemeEnumValue), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeEnumValue(1, 1, 1, &n)); },
       [](U& u, HWND) { return Sf(u.GetThemeEnumValue(1, 1, 1, &n)); }},
      {U::kGetThemePosition, ORVO_FAKE(GetThemePosition), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemePosition(1, 1, 1, &pt)); },
       [](U& u, HWND) { return Sf(u.GetThemePosition(1, 1, 1, &pt)); }},
      {U::kGetThemeFont, ORVO_FAKE(GetThemeFont), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeFont(NULL, 1, 1, 1, &lf)); },
       [](U& u, HWND) { return Sf(u.GetThemeFont(NULL, 1, 1, 1, &lf)); }},
      {U::kGetThemeRect, ORVO_FAKE(GetThemeRect), kHandle,
       [=](U& u, HWND) mutable { return Hr(u.GetThemeRect(1, 1, 1, &rcOut)); },
       [=](U& u, HWND) mutable { return Sf(u.GetThemeRect(1, 1, 1, &rcOut)); }},
      {U::kGetThemeMargins, ORVO_FAKE(GetThemeMargins), kHandle,
       [=](U& u, HWND) mutable { return Hr(u.GetThemeMargins(NULL, 1, 1, 1, &rc, &margins)); },
       [=](U& u, HWND) mutable { return Sf(u.GetThemeMargins(NULL, 1, 1, 1, &rc, &margins)); }},
      {U::kGetThemeIntList, ORVO_FAKE(GetThemeIntList), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeIntList(1, 1, 1, &list)); },
       [](U& u, HWND) { return Sf(u.GetThemeIntList(1, 1, 1, &list)); }},
      {U::kGetThemePropertyOrigin, ORVO_FAKE(GetThemePropertyOrigin), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemePropertyOrigin(1, 1, 1, &origin)); },
       [](U& u, HWND) { return Sf(u.GetThemePropertyOrigin(1, 1, 1, &origin)); }},
      {U::kSetWindowTheme, ORVO_FAKE(SetWindowTheme), kWindow,
       [](U& u, HWND h) { return Hr(u.SetWindowTheme(h, L"", L"")); },
       [](U& u, HWND h) { return Sf(u.SetWindowTheme(h, L"", L"")); }},
      {U::kGetThemeFilename, ORVO_FAKE(GetThemeFilename), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeFilename(1, 1, 1, sz, 64)); },
       [](U& u, HWND) { return Sf(u.GetThemeFilename(1, 1, 1, sz, 64)); }},
      {U::kGetThemeSysColor, ORVO_FAKE(GetThemeSysColor), kHandle,
       [](U& u, HWND) { return u.GetThemeSysColor(COLOR_WINDOW) == COLORREF(kAnswer); },
       [](U& u, HWND) { return u.GetThemeSysColor(COLOR_WINDOW) == 0; }},
      {U::kGetThemeSysColorBrush, ORVO_FAKE(GetThemeSysColorBrush), kHandle,
       [](U& u, HWND) { return u.GetThemeSysColorBrush(COLOR_WINDOW) == Answer<HBRUSH>(); },
       [](U& u, HWND) { return u.GetThemeSysColorBrush(COLOR_WINDOW) == NULL; }},
      {U::kGetThemeSysBool, ORVO_FAKE(GetThemeSysBool), kHandle, [](U& u, HWND) { return u.GetThemeSysBool(1); },
       [](U& u, HWND) { return !u.GetThemeSysBool(1); }},
      {U::kGetThemeSysSize, ORVO_FAKE(GetThemeSysSize), kHandle,
       [](U& u, HWND) { return u.GetThemeSysSize(1) == kAnswer; },
       [](U& u, HWND) { return u.GetThemeSysSize(1) == 0; }},
      {U::kGetThemeSysFont, ORVO_FAKE(GetThemeSysFont), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeSysFont(1, &lf)); },
       [](U& u, HWND) { return Sf(u.GetThemeSysFont(1, &lf)); }},
      {U::kGetThemeSysString, ORVO_FAKE(GetThemeSysString), kHandle,
       [](U& u, HWND) { return Hr(u.GetThemeSysString(1, sz, 64)); },
       [](U& u, HWND) { return Sf(u.GetThemeSysString(1, sz, 64)); }},
      {U::kGetThemeSysInt, ORVO_FAKE(GetThemeSysInt), kHandle, [](U& u, HWND) { return Hr(u.GetThemeSysInt(1, &n)); },
       [](U& u, HWND) { return Sf(u.GetThemeSysInt(1, &n)); }},
      {U::kIsThemeActive, ORVO_FAKE(IsThemeActive), kNothing, [](U& u, HWND) { return u.IsThemeActive(); },
       [](U& u, HWND) { return !u.IsThemeActive(); }},
      {U::kIsAppThemed, ORVO_FAKE(IsAppThemed), kNothing, [](U& u, HWND) { return u.IsAppThemed(); },
       [](U& u, HWND) { return !u.IsAppThemed(); }},
      {U::kGetWindowTheme, ORVO_FAKE(GetWindowTheme), kWindow,
       [](U& u, HWND h) { return u.GetWindowTheme(h) == Answer<HTHEME>(); },
       [](U& u, HWND h) { return u.GetWindowTheme(h) == nullptr; }},
      {U::kEnableThemeDialogTexture, ORVO_FAKE(EnableThemeDialogTexture), kWindow,
       [](U& u, HWND h) { return Hr(u.EnableThemeDialogTexture(h, ETDT_ENABLETAB)); },
       [](U& u, HWND h) { return Sf(u.EnableThemeDialogTexture(h, ETDT_ENABLETAB)); }},
      {U::kIsThemeDialogTextureEnabled, ORVO_FAKE(IsThemeDialogTextureEnabled), kWindow,
       [](U& u, HWND h) { return u.IsThemeDialogTextureEnabled(h); },
       [](U& u, HWND h) { return !u.IsThemeDialogTextureEnabled(h); }},
      {U::kGetThemeAppProperties, ORVO_FAKE(GetThemeAppProperties), kNothing,
       [](U& u, HWND) { return u.GetThemeAppProperties() == DWORD(kAnswer); },
       [](U& u, HWND) { return u.GetThemeAppProperties() == 0; }},
      {U::kSetThemeAppProperties, ORVO_FAKE(SetThemeAppProperties), kNothing,
       [](U& u, HWND) {
         // The wrapper returns nothing, so the argument the fake recorded is the proof that the
         // call arrived.
         u.SetThemeAppProperties(STAP_ALLOW_CONTROLS);
         return g_heard.first == STAP_ALLOW_CONTROLS;
       },
       [](U& u, HWND) {
         // There is no answer to compare here; the test's own check that no fake was called is
         // what counts for this row.
         u.SetThemeAppProperties(STAP_ALLOW_CONTROLS);
         return true;
       }},
      {U::kGetCurrentThemeName, ORVO_FAKE(GetCurrentThemeName), kNothing,
       [](U& u, HWND) { return Hr(u.GetCurrentThemeName(sz, 64, sz, 64, nullptr, 0)); },
       [](U& u, HWND) { return Sf(u.GetCurrentThemeName(sz, 64, sz, 64, nullptr, 0)); }},
      {U::kGetThemeDocumentationProperty, ORVO_FAKE(GetThemeDocumentationProperty), kNothing,
       [](U& u, HWND) { return Hr(u.GetThemeDocumentationProperty(L"t", L"p", sz, 64)); },
       [](U& u, HWND) { return Sf(u.GetThemeDocumentationProperty(L"t", L"p", sz, 64)); }},
      {U::kDrawThemeParentBackground, ORVO_FAKE(DrawThemeParentBackground), kWindow,
       [=](U& u, HWND h) { return Hr(u.DrawThemeParentBackground(h, NULL, &rc)); },
       [=](U& u, HWND h) { return Sf(u.DrawThemeParentBackground(h, NULL, &rc)); }},
      {U::kEnableTheming, ORVO_FAKE(EnableTheming), kNothing,
       [](U& u, HWND) { return Hr(u.EnableTheming(true)) && g_heard.first == TRUE; },
       [](U& u, HWND) { return Sf(u.EnableTheming(true)); }},
      {U::kDrawThemeBackgroundEx, ORVO_FAKE(DrawThemeBackgroundEx), kHandle,
       [=](U& u, HWND) { return Hr(u.DrawThemeBackgroundEx(NULL, 1, 1, &rc, &opts)); },
       [=](U& u, HWND) { return Sf(u.DrawThemeBackgroundEx(NULL, 1, 1, &rc, &opts)); }},
  };
}

// Gives each test a real window of class BUTTON with the group box style. The binding belongs to
// the global paint manager and is shared by all tests, so a test that changes entries needs an
// EntryGuard as well.
class UxThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hWnd = ::CreateWindowA("BUTTON", "group", WS_OVERLAPPED | BS_GROUPBOX, 0, 0, 100, 60, NULL, NULL, NULL, NULL);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // window.
    ASSERT_NE(m_hWnd, HWND(NULL));
    g_heard = Heard();
  }
  void TearDown() override {
    // The kept-theme test destroys the window itself and sets the member to NULL, which avoids
    // destroying it twice.
    if (m_hWnd != NULL) ::DestroyWindow(m_hWnd);
    // Undoes the 0 and 1 that the group box test sets, also when that test fails halfway.
    g_PaintManager.m_UxTheme.SetUsableOverride(-1);
  }
  UxThemeApi& Ux() { return g_PaintManager.m_UxTheme; }
  HWND m_hWnd = NULL;
};

// Binds one row's fake at a time while the other table entries stay null. A wrapper wired to the
// wrong entry therefore meets an empty slot and returns its neutral answer, instead of being
// answered by another row's fake.
TEST_F(UxThemeTest, EveryWrapperReachesItsOwnEntryWithTheOpenTheme) {
  EntryGuard guard(Ux());
  const std::vector<Row> rows = Rows();
  // The two entries not in the table open and close the theme.
  ASSERT_EQ(rows.size() + 2, size_t(UxThemeApi::kEntryCount));
  guard.ClearAll();
  Ux().ReplaceEntry(UxThemeApi::kOpenThemeData, AsProc(reinterpret_cast<void*>(&FakeOpen)));
  Ux().ReplaceEntry(UxThemeApi::kCloseThemeData, AsProc(reinterpret_cast<void*>(&FakeClose)));
  // Has to come before the loop, since the kHandle rows expect kTheme as their first argument.
  ASSERT_TRUE(Ux().OpenThemeData(m_hWnd, L"BUTTON"));
  EXPECT_EQ(Ux().GetCurrentTheme(), kTheme);
  for (const Row& row : rows) {
    const std::string name = UxThemeApi::kEntryNames[row.nEntry];
    Ux().ReplaceEntry(row.nEntry, row.pfnFake);
    // Cleared for each row, so that a count of exactly 1 belongs to this wrapper alone and the
    // opening of the theme is not counted.
    g_heard = Heard();
    EXPECT_TRUE(row.call(Ux(), m_hWnd)) << name << ": the fake's answer";
    EXPECT_EQ(g_heard.nEntry, row.nEntry) << name << " reached " << g_heard.nEntry;
    EXPECT_EQ(g_heard.nCalls, 1) << name;
    if (row.eFirst == kHandle) {
      EXPECT_EQ(g_heard.first, Bits(kTheme)) << name << ": the open theme";
    } else if (row.eFirst == kWindow) {
      EXPECT_EQ(g_heard.first, Bits(m_hWnd)) << name << ": the window";
    }
    // Emptied again before the next row, to keep a single table entry bound at any time.
    Ux().ReplaceEntry(row.nEntry, nullptr);
  }
  // The close is checked last because it ends the theme that the rows above rely on.
  g_heard = Heard();
  EXPECT_EQ(Ux().CloseThemeData(), S_OK);
  EXPECT_EQ(g_heard.nEntry, UxThemeApi::kCloseThemeData);
  EXPECT_EQ(g_heard.first, Bits(kTheme));
  EXPECT_FALSE(Ux().IsThemeOpen());
}

TEST_F(UxThemeTest, WithoutItsEntryEveryWrapperGivesItsNeutralAnswer) {
  EntryGuard guard(Ux());
  guard.ClearAll();
  // A theme "open" through a fake that is then taken away again: the
  // theme-data wrappers have a handle and still find no entry.
  Ux().ReplaceEntry(UxThemeApi::kOpenThemeData, AsProc(reinterpret_cast<void*>(&FakeOpen)));
  ASSERT_TRUE(Ux().OpenThemeData(m_hWnd, L"BUTTON"));
  Ux().ReplaceEntry(UxThemeApi::kOpenThemeData, nullptr);
  for (const Row& row : Rows()) {
    // The count must stay 0: a neutral answer alone would not show that nothing was called.
    g_heard = Heard();
    EXPECT_TRUE(row.neutral(Ux(), m_hWnd)) << UxThemeApi::kEntryNames[row.nEntry];
    EXPECT_EQ(g_heard.nCalls, 0) << UxThemeApi::kEntryNames[row.nEntry];
  }
  // The entry was taken away above, so this second open must fail even though an earlier one
  // succeeded.
  EXPECT_FALSE(Ux().OpenThemeData(m_hWnd, L"BUTTON")) << "no OpenThemeData, no theme";
  // CloseThemeData is unbound here as well, so the S_OK comes from the wrapper itself.
  EXPECT_EQ(Ux().CloseThemeData(), S_OK) << "nothing open";
  // With the entries but no theme open, the theme-data wrappers do not call.
  for (const Row& row : Rows()) {
    // This pass covers only the kHandle entries numbered below kGetThemeSysColor; those from there
    // on are not asked to stay silent without a theme.
    if (row.eFirst != kHandle || row.nEntry >= UxThemeApi::kGetThemeSysColor) continue;
    Ux().ReplaceEntry(row.nEntry, row.pfnFake);
    g_heard = Heard();
    EXPECT_TRUE(row.neutral(Ux(), m_hWnd)) << UxThemeApi::kEntryNames[row.nEntry] << " without a theme";
    EXPECT_EQ(g_heard.nCalls, 0) << UxThemeApi::kEntryNames[row.nEntry];
    Ux().ReplaceEntry(row.nEntry, nullptr);
  }
}

// The real UxTheme of the prefix answers through the wrappers too.
TEST_F(UxThemeTest, TheSystemsEntriesAnswerThroughTheWrappers) {
  // No guard and no fakes here: the test relies on earlier tests having put the real entries back.
  ASSERT_TRUE(Ux().IsEntryBound(UxThemeApi::kGetThemePartSize));
  ASSERT_TRUE(Ux().IsThemeActive()) << "the test prefix keeps a visual style on";
  ASSERT_TRUE(Ux().Open(m_hWnd, L"BUTTON"));
  // Starts at zero, so the positive sizes below prove that the call filled it in.
  SIZE size{0, 0};
  EXPECT_EQ(Ux().GetThemePartSize(NULL, 3 /* BP_CHECKBOX */, 1, nullptr, TS_TRUE, &size), S_OK);
  EXPECT_GT(size.cx, 0);
  EXPECT_GT(size.cy, 0);
  EXPECT_EQ(Ux().GetThemeSysColor(COLOR_WINDOWTEXT), Ux().GetThemeSysColor(COLOR_WINDOWTEXT));
  // Closed while the window still exists, because Close does not call CloseThemeData for a window
  // that is gone.
  Ux().Close(false);
  EXPECT_FALSE(Ux().IsThemeOpen());
}

TEST_F(UxThemeTest, TheKeptThemeIsReusedAndClosedOnlyWhileItsWindowExists) {
  EntryGuard guard(Ux());
  guard.ClearAll();
  Ux().ReplaceEntry(UxThemeApi::kOpenThemeData, AsProc(reinterpret_cast<void*>(&FakeOpen)));
  Ux().ReplaceEntry(UxThemeApi::kCloseThemeData, AsProc(reinterpret_cast<void*>(&FakeClose)));
  std::string strLog;
  // Runs one action and adds a line to the log: "-" for no call, otherwise the last entry called,
  // with "+" when there was more than one call. The other class gives a close and then an open,
  // two calls with the open last, hence "open+".
  auto step = [&](const char* what, const std::function<void()>& act) {
    g_heard = Heard();
    act();
    strLog += std::string(what) + ":";
    if (g_heard.nCalls == 0) strLog += " -";
    if (g_heard.nCalls > 0) strLog += g_heard.nEntry == UxThemeApi::kCloseThemeData ? " close" : " open";
    strLog += g_heard.nCalls > 1 ? "+" : "";
    strLog += "\n";
  };
  step("open", [&] { EXPECT_TRUE(Ux().Open(m_hWnd, L"BUTTON")); });
  // Class names are compared without regard to case, so the kept theme serves again and neither
  // fake is called.
  step("same", [&] { EXPECT_TRUE(Ux().Open(m_hWnd, L"button")); });
  step("class name", [&] { EXPECT_TRUE(Ux().Open(m_hWnd, L"")); });
  step("other class", [&] { EXPECT_TRUE(Ux().Open(m_hWnd, L"EDIT")); });
  // Close(true) keeps the theme for a later Open, so no entry is called and the theme stays open.
  step("keep", [&] { Ux().Close(true); });
  EXPECT_TRUE(Ux().IsThemeOpen());
  step("close", [&] { Ux().Close(false); });
  EXPECT_FALSE(Ux().IsThemeOpen());
  // Opens a theme once more, so that there is one to drop after the window has been destroyed.
  step("again", [&] { EXPECT_TRUE(Ux().Open(m_hWnd, L"BUTTON")); });
  ::DestroyWindow(m_hWnd);
  // Keeps the value of the dead handle for a later step, while m_hWnd becomes NULL so that
  // TearDown leaves it alone.
  const HWND hGone = m_hWnd;
  m_hWnd = NULL;
  // The theme is forgotten without a call to CloseThemeData, and the remembered window is cleared
  // with it.
  step("gone window", [&] { Ux().Close(false); });
  EXPECT_FALSE(Ux().IsThemeOpen());
  EXPECT_EQ(Ux().GetThemeWindow(), HWND(NULL));
  step("no class", [&] { EXPECT_FALSE(Ux().Open(hGone, L"")); });
  // A null window is accepted when a class is named, and its theme is closed normally in the next
  // step.
  step("no window", [&] { EXPECT_TRUE(Ux().Open(NULL, L"TASKBAND")); });
  step("close it", [&] { Ux().Close(false); });
  // "open+" is a close of the kept theme followed by the new open.
  EXPECT_EQ(strLog,
            "open: open\nsame: -\nclass name: -\nother class: open+\nkeep: -\nclose: close\nagain: open\n"
            "gone window: -\nno class: -\nno window: open\nclose it: close\n");
}

// The group box frame: two etched rings without a usable theme, the theme's
// group-box part (enabled state 1, disabled 2) with one.
Heard g_drawn;
// Packs what it hears into two numbers: part 4 in state 1 becomes 41, and the handle plus the
// right edge becomes 0x7777 + 38. It records in g_drawn because the open and close fakes around
// the drawing overwrite g_heard.
HRESULT WINAPI FakeDrawBackground(HTHEME hTheme, HDC, int iPartId, int iStateId, const RECT* pRect, const RECT*) {
  ++g_drawn.nCalls;
  g_drawn.nEntry = iPartId * 10 + iStateId;
  g_drawn.first = Bits(hTheme) + static_cast<uintptr_t>(pRect->right);
  return S_OK;
}

TEST_F(UxThemeTest, GroupBoxFrameThroughTheThemeOrAsTwoEtchedRings) {
  CExtPaintManager* pm = CurrentPaintManager();
  CWnd* pWnd = CWnd::FromHandle(m_hWnd);
  // Forces the path without a theme, even though the system has a visual style on.
  Ux().SetUsableOverride(0);
  pmtest::ProbeCanvas plain(40, 30);
  EXPECT_TRUE(pm->PaintGroupBoxFrame(plain.dc, RECT{2, 3, 38, 28}, pWnd));
  const COLORREF clrShadow = pm->GetColor(COLOR_3DSHADOW), clrWindow = pm->GetColor(COLOR_WINDOW);
  // The rectangle covers columns 2 to 37 and rows 3 to 27, since right and bottom are exclusive.
  // The outer ring is shadow at left and top and window colour at right and bottom; the inner
  // ring, one pixel further in, swaps the two, so (3,4) is window colour and (36,15) shadow. The
  // last two probes, inside and outside the frame, must still show the paper.
  struct Probe {
    int x, y;
    COLORREF clr;
  } const probes[] = {{2, 3, clrShadow},          {20, 3, clrShadow},
                      {2, 15, clrShadow},         {37, 15, clrWindow},
                      {20, 27, clrWindow},        {3, 4, clrWindow},
                      {20, 4, clrWindow},         {36, 15, clrShadow},
                      {20, 26, clrShadow},        {20, 15, pmtest::kProbePaper},
                      {1, 3, pmtest::kProbePaper}};
  for (const Probe& p : probes) EXPECT_EQ(plain.At(p.x, p.y), p.clr) << p.x << "," << p.y;
  EntryGuard guard(Ux());
  Ux().ReplaceEntry(UxThemeApi::kOpenThemeData, AsProc(reinterpret_cast<void*>(&FakeOpen)));
  Ux().ReplaceEntry(UxThemeApi::kCloseThemeData, AsProc(reinterpret_cast<void*>(&FakeClose)));
  // Left unbound so that the wrapper answers false; the real function would be handed the invented
  // theme handle.
  Ux().ReplaceEntry(UxThemeApi::kIsThemeBackgroundPartiallyTransparent, nullptr);
  Ux().ReplaceEntry(UxThemeApi::kDrawThemeBackground, AsProc(reinterpret_cast<void*>(&FakeDrawBackground)));
  Ux().SetUsableOverride(1);
  for (bool bEnabled : {true, false}) {
    ::EnableWindow(m_hWnd, bEnabled ? TRUE : FALSE);
    pmtest::ProbeCanvas themed(40, 30);
    // Reset for each state, so that the count of 1 is this drawing's alone.
    g_drawn = Heard();
    EXPECT_TRUE(pm->PaintGroupBoxFrame(themed.dc, RECT{2, 3, 38, 28}, pWnd));
    EXPECT_EQ(g_drawn.nCalls, 1);
    EXPECT_EQ(g_drawn.nEntry, bEnabled ? 41 : 42) << "part 4, state " << (bEnabled ? 1 : 2);
    EXPECT_EQ(g_drawn.first, Bits(kTheme) + 38) << "drawn into the frame's rectangle with the opened theme";
    // The fake draws nothing, so any ink would mean that the etched rings were painted as well.
    EXPECT_EQ(pmtest::InkOf(themed, RECT{0, 0, 40, 30}).nCount, 0) << "nothing but the theme's drawing";
    EXPECT_FALSE(Ux().IsThemeOpen()) << "closed again";
  }
}

// The Windows XP colour scheme from the theme's own names: only the Luna
// style file names a scheme, by its colour name in any case; all seven
// task-band colours make the visual-styles flag.
const wchar_t* g_pszThemeFile = L"";
const wchar_t* g_pszThemeColor = L"";
// How many colour reads succeed before FakeThemeColor starts to fail; 6 makes the last of the
// seven fail.
int g_nColorsReadable = 7;
int g_nColorsRead = 0;

BOOL WINAPI FakeIsAppThemed() { return TRUE; }
// lstrcpynW cuts the text to the caller's buffer size, terminator included.
HRESULT WINAPI FakeThemeName(LPWSTR pszFile, int cchFile, LPWSTR pszColor, int cchColor, LPWSTR, int) {
  ::lstrcpynW(pszFile, g_pszThemeFile, cchFile);
  ::lstrcpynW(pszColor, g_pszThemeColor, cchColor);
  return S_OK;
}
// Answers only for part 2 in state 0. The property number less 3800 becomes the red value, so 3804
// gives RGB(4,0,0) and 3823 gives RGB(23,0,0), and a colour stored in the wrong slot is noticed.
HRESULT WINAPI FakeThemeColor(HTHEME, int iPartId, int iStateId, int iPropId, COLORREF* pColor) {
  if (iPartId != 2 || iStateId != 0 || g_nColorsRead >= g_nColorsReadable) return E_FAIL;
  // Counts successful reads only, which makes it the measure for the limit above.
  ++g_nColorsRead;
  *pColor = RGB(iPropId - 3800, 0, 0);
  return S_OK;
}

TEST_F(UxThemeTest, TheColourSchemeComesFromTheRealThemeNames) {
  // Saved to be put back at the end, as the paint manager is shared with other tests.
  const int nOldOverride = g_PaintManager.GetSchemeOverride();
  {
    // The inner block ends the guard's life before the final detection, which must run on the real
    // entries.
    EntryGuard guard(Ux());
    guard.ClearAll();
    Ux().ReplaceEntry(UxThemeApi::kIsAppThemed, AsProc(reinterpret_cast<void*>(&FakeIsAppThemed)));
    Ux().ReplaceEntry(UxThemeApi::kGetCurrentThemeName, AsProc(reinterpret_cast<void*>(&FakeThemeName)));
    Ux().ReplaceEntry(UxThemeApi::kOpenThemeData, AsProc(reinterpret_cast<void*>(&FakeOpen)));
    Ux().ReplaceEntry(UxThemeApi::kCloseThemeData, AsProc(reinterpret_cast<void*>(&FakeClose)));
    Ux().ReplaceEntry(UxThemeApi::kGetThemeColor, AsProc(reinterpret_cast<void*>(&FakeThemeColor)));
    // With -1 the result follows from the theme names, as the differing schemes expected below
    // show.
    g_PaintManager.SetSchemeOverride(-1);
    // Scheme and flag are independent: Metallic2 gives scheme 0 but keeps the flag, while six
    // readable colours give scheme 1 without it.
    struct Case {
      const wchar_t* file;
      const wchar_t* color;
      int nReadable;
      int nScheme;
      bool bThemed;
    } const cases[] = {
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", 7, 1, true},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\LUNA.MSSTYLES", L"HomeStead", 7, 2, true},
        {L"c:\\windows\\resources\\themes\\luna\\luna.msstyles", L"Metallic", 7, 3, true},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"Metallic2", 7, 0, true},
        {L"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", L"NormalColor", 7, 0, true},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", 6, 1, false},
    };
    for (const Case& c : cases) {
      g_pszThemeFile = c.file;
      g_pszThemeColor = c.color;
      g_nColorsReadable = c.nReadable;
      // Must go back to 0 before each detection, or the limit would already be used up by the
      // previous case.
      g_nColorsRead = 0;
      g_PaintManager.DetectXpColorScheme();
      const std::string what = std::to_string(c.nScheme) + "/" + std::to_string(c.nReadable);
      EXPECT_EQ(g_PaintManager.m_nXpColorScheme, c.nScheme) << what;
      EXPECT_EQ(g_PaintManager.m_bIsAppThemed, c.bThemed) << what;
      EXPECT_FALSE(Ux().IsThemeOpen()) << what << ": the task band's theme is closed again";
      if (c.bThemed) {
        // In the order of m_clrTaskBand: index 0 holds property 3804 and index 6 holds 3823.
        const int kProps[7] = {3804, 3805, 3806, 3807, 3808, 3821, 3823};
        for (int i = 0; i < 7; ++i)
          EXPECT_EQ(g_PaintManager.m_clrTaskBand[i], RGB(kProps[i] - 3800, 0, 0)) << what << " colour " << i;
      }
    }
    // Without visual styles nothing is read.
    Ux().ReplaceEntry(UxThemeApi::kIsAppThemed, nullptr);
    // The Luna file and NormalColor from the last case are still set and the other fakes still
    // bound, so scheme 0 and a count of 0 show that detection stopped at IsAppThemed.
    g_nColorsRead = 0;
    g_PaintManager.DetectXpColorScheme();
    EXPECT_EQ(g_PaintManager.m_nXpColorScheme, 0);
    EXPECT_FALSE(g_PaintManager.m_bIsAppThemed);
    EXPECT_EQ(g_nColorsRead, 0);
  }
  // The system's own scheme again.
  g_PaintManager.SetSchemeOverride(nOldOverride);
  // Overwrites the scheme, flag and colours that the fakes left in the global paint manager.
  g_PaintManager.DetectXpColorScheme();
}

}  // namespace
