// Tearing a menu off under Wine, with real mouse input (SendInput) driven
// by a thread timer: the drag runs its own message loop from the press on
// the menu's tear-off bar until the release, so every later step of a
// test comes from the timer. The "menuhost" receiver answers the phase-0
// request with a control bar docked in a frame of the test (a window that
// is no control bar tears nothing off).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ExtControlBar.h"
#include "ExtMenuTearOff.h"
#include "ExtRegisteredMessages.h"
#include "MenuTrackingState.h"
#include "menu_host_kit.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

using menuhost::Joined;
using orvo::test::PumpMessagesUntil;
using orvo::test::ScaledWaitMs;

// The receiver: logs each phase; in phase 0 it makes its floating window
// when asked to.
bool g_bAnswerWithWindow = true;
HWND g_hFloating = NULL;
HWND g_hHost = NULL;
HWND g_hCaptureSeen = NULL;
HWND g_hShadowsSaw = NULL;

HWND MakeFloating() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.lpszClassName = "tornoff";
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
  ::RegisterClassA(&wc);
  return ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "tornoff", "torn off", WS_POPUP, 0, 0, 140, 70, g_hHost,
                           NULL, wc.hInstance, NULL);
}

LRESULT AnswerTearOff(const std::string& strName, WPARAM wParam, LPARAM lParam) {
  if (strName != "g_nMsgTearOff") return 0;
  if (!ExtIsOwnPointerMessage(ExtMsgId(kExtMsgTearOff), wParam, lParam)) {
    menuhost::g_log.push_back("tear-off not from this thread");
    return 0;
  }
  auto* pListener = reinterpret_cast<CExtPopupMenuWnd::TEAROFFNOTIFICATON*>(wParam);
  menuhost::g_log.push_back("phase " + std::to_string(pListener->GetPhase()));
  if (pListener->GetPhase() == 1 && ::GetCapture() != NULL) g_hCaptureSeen = ::GetCapture();
  if (pListener->GetPhase() == 0 && g_bAnswerWithWindow) {
    if (g_hFloating == NULL) g_hFloating = MakeFloating();
    pListener->m_hWndFloating = g_hFloating;
  }
  return 0;
}

// Real mouse input at a screen point.
void SendMouse(DWORD dwFlags) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = dwFlags;
  ::SendInput(1, &in, sizeof(in));
}
void MoveTo(POINT pt) {
  ::SetCursorPos(pt.x, pt.y);
  SendMouse(MOUSEEVENTF_MOVE);
}

// A script of input steps run by a thread timer: each step acts once, then
// waits (bounded) until its condition holds before the next one starts.
struct Step {
  std::string strWhat;
  std::function<void()> act;
  std::function<bool()> until;  // null: go on at the next tick
};
struct Script {
  std::vector<Step> steps;
  size_t nStep = 0;
  bool bActed = false;
  DWORD dwSince = 0;
  bool bDone = false;
  std::string strFailure;
};
Script* g_pScript = nullptr;

void CALLBACK RunScript(HWND, UINT, UINT_PTR, DWORD) {
  Script* s = g_pScript;
  if (s == nullptr || s->bDone) return;
  Step& step = s->steps[s->nStep];
  if (!s->bActed) {
    s->bActed = true;
    s->dwSince = ::GetTickCount();
    if (step.act) step.act();
  }
  if (step.until && !step.until()) {
    if (::GetTickCount() - s->dwSince < ScaledWaitMs(10000)) return;
    s->strFailure = "timed out at: " + step.strWhat;
    s->bDone = true;
    SendMouse(MOUSEEVENTF_LEFTUP);  // whatever runs, the drag ends
    return;
  }
  s->bActed = false;
  if (++s->nStep == s->steps.size()) s->bDone = true;
}

bool IsVisible(HWND hWnd) { return hWnd != NULL && ::IsWindow(hWnd) && ::IsWindowVisible(hWnd); }

POINT TopLeft(HWND hWnd) {
  RECT rc{0, 0, 0, 0};
  ::GetWindowRect(hWnd, &rc);
  return POINT{rc.left, rc.top};
}

// WM_QUIT messages that reached the test's own loop.
int g_nQuits = 0;

std::string Text(POINT pt) { return std::to_string(pt.x) + "," + std::to_string(pt.y); }

// A frame with a dock site and the control bar the receiver answers with.
class CBarSiteFrame : public CFrameWnd {
 public:
  CExtControlBar m_bar;
};

class TearOffWin : public menuhost::MenuHostTest {
 protected:
  static constexpr UINT kBarId = 0xE900;
  void SetUp() override {
    MenuHostTest::SetUp();
    if (HasFatalFailure()) return;
    g_hHost = m_hHost;
    menuhost::g_answer = AnswerTearOff;
    g_bAnswerWithWindow = true;
    g_hFloating = NULL;
    g_hCaptureSeen = NULL;
    g_hShadowsSaw = NULL;
    // The receiver answers with a control bar docked in a frame.
    m_pSite = new CBarSiteFrame;  // deletes itself with its window
    ASSERT_TRUE(m_pSite->Create(nullptr, "dock site", WS_OVERLAPPEDWINDOW, CRect(20, 400, 420, 700)));
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(m_pSite));
    CExtControlBar& bar = m_pSite->m_bar;
    ASSERT_TRUE(
        bar.CreateBar("Torn", m_pSite, kBarId, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    m_pSite->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    m_pSite->RecalcLayout();
    m_pSite->ShowWindow(SW_SHOWNOACTIVATE);
    m_hBar = bar.m_hWnd;
    g_hFloating = m_hBar;
    // A menu with the tear-off bar.
    CExtPopupMenuWnd* pMenu = NewMenu(3);
    ASSERT_TRUE(pMenu->TrackPopupMenu(CExtPopupMenuWnd::kTearOff, 300, 200));
    ASSERT_TRUE(menuhost::WaitInput());
    m_hMenu = ExtMenuTrackingState().GetTrackedMenu()->GetSafeHwnd();
    RECT rc;
    ASSERT_TRUE(ExtMenuTrackingState().GetTrackedMenu()->GetTearOffRect(rc));
    m_ptBar = POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(m_hMenu, &m_ptBar);
    RECT rcMenu;
    ::GetWindowRect(m_hMenu, &rcMenu);
    m_ptOut = POINT{rcMenu.right + 100, m_ptBar.y + 40};
  }
  void TearDown() override {
    g_pScript = nullptr;
    SendMouse(MOUSEEVENTF_LEFTUP);
    CancelMenuTracking();
    // A window of a test's own goes; the bar goes with its dock site.
    if (g_hFloating != NULL && g_hFloating != m_hBar && ::IsWindow(g_hFloating)) ::DestroyWindow(g_hFloating);
    g_hFloating = NULL;
    if (m_pSite != nullptr && ::IsWindow(m_pSite->m_hWnd)) m_pSite->DestroyWindow();
    m_pSite = nullptr;
    MenuHostTest::TearDown();
    g_hHost = NULL;
  }
  // Dispatches messages until done (true) or the time-out; a WM_QUIT that
  // reaches this loop is counted in g_nQuits, not dispatched.
  static bool Pump(const std::function<bool()>& done, DWORD dwTimeoutMs) {
    const DWORD dwStart = ::GetTickCount();
    const DWORD dwBound = ScaledWaitMs(dwTimeoutMs);
    while (!done()) {
      if (::GetTickCount() - dwStart > dwBound) return false;
      MSG msg;
      if (!::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        continue;
      }
      if (msg.message == WM_QUIT) {
        ++g_nQuits;
        continue;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    return true;
  }
  // Runs the steps; true when all ran.
  static bool Run(Script& script) {
    g_nQuits = 0;
    g_pScript = &script;
    const UINT_PTR nTimer = ::SetTimer(NULL, 0, 25, RunScript);
    const bool bEnded = Pump([&] { return script.bDone; }, 60000);
    ::KillTimer(NULL, nTimer);
    g_pScript = nullptr;
    // The drag's loop ends with the release it saw.
    Pump([] { return g_pExtMenuTearOffListener == nullptr; }, 10000);
    return bEnded && script.strFailure.empty();
  }
  // The steps of a press on the bar and a drag out in four moves, then
  // (bTornOff) the wait until the bar shows where the drag put it.
  std::vector<Step> PressAndDragOut(bool bTornOff = true) const {
    const POINT a = m_ptBar, b = m_ptOut;
    std::vector<Step> steps;
    steps.push_back({"to the bar", [a] { MoveTo(a); }, nullptr});
    steps.push_back({"press", [] { SendMouse(MOUSEEVENTF_LEFTDOWN); },
                     [] { return g_pExtMenuTearOffListener != nullptr || !g_bAnswerWithWindow; }});
    for (int i = 1; i <= 4; ++i) {
      const POINT pt{a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4};
      steps.push_back({"move " + std::to_string(i), [pt] { MoveTo(pt); }, nullptr});
    }
    if (!bTornOff) return steps;
    const POINT ptWant{b.x - 30, b.y - 10};
    const HWND hMenu = m_hMenu;
    steps.push_back({"torn off", nullptr, [this, hMenu, ptWant] {
                       const POINT pt = TopLeft(PlacedWindow());
                       return !IsVisible(hMenu) && IsVisible(g_hFloating) && pt.x == ptWant.x && pt.y == ptWant.y;
                     }});
    // The menus' shadows see the window while it is being dragged.
    steps.push_back({"seen by the shadows", [] { g_hShadowsSaw = CExtPopupMenuWnd::GetTearOffWindow(); }, nullptr});
    return steps;
  }
  // The phases told, each run of one phase once.
  std::string Phases() const {
    std::vector<std::string> phases;
    for (const std::string& line : menuhost::LinesStartingWith("phase "))
      if (phases.empty() || phases.back() != line.substr(6)) phases.push_back(line.substr(6));
    return Joined(phases);
  }
  // The window the drag places (its top-left 30, 10 up-left of the
  // cursor): the bar's floating frame.
  HWND PlacedWindow() const {
    return ::IsWindow(m_hBar) && Bar().BarIsFloating() ? Bar().GetParentFrame()->m_hWnd : NULL;
  }
  CExtControlBar& Bar() const { return m_pSite->m_bar; }
  std::string BarState() const {
    if (!::IsWindow(m_hBar)) return "the bar is gone";
    const HWND hFrame = PlacedWindow();
    return std::string(Bar().BarIsFloating() ? "floating" : "docked") + (Bar().IsVisible() ? ", shown" : ", hidden") +
           (hFrame != NULL
                ? std::string(", frame at ") + Text(TopLeft(hFrame)) + (IsVisible(hFrame) ? " shown" : " hidden")
                : std::string());
  }
  // Out and ended there (by the release, or by a key while the button is
  // still down): the menu closes, the bar stays floating, shown, where it
  // was dragged (its frame's top-left 30, 10 up-left of the cursor).
  void ExpectTornOff(const Script& script, bool bRan) const {
    EXPECT_TRUE(bRan) << script.strFailure << "; menu shown " << IsVisible(m_hMenu) << "; bar " << BarState()
                      << "; log: " << Joined(menuhost::g_log);
    EXPECT_TRUE(PumpMessagesUntil([] { return !IsMenuTracking(); }, 10000)) << "the menu is still tracked";
    EXPECT_FALSE(::IsWindow(m_hMenu));
    ASSERT_TRUE(::IsWindow(m_hBar));
    EXPECT_TRUE(Bar().BarIsFloating()) << BarState();
    EXPECT_TRUE(Bar().IsVisible()) << BarState();
    const HWND hFrame = PlacedWindow();
    EXPECT_TRUE(IsVisible(hFrame)) << BarState();
    EXPECT_EQ(Text(POINT{m_ptOut.x - 30, m_ptOut.y - 10}), Text(TopLeft(hFrame))) << BarState();
    EXPECT_EQ(Bar().GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_TOP)) << "floated top-aligned";
    EXPECT_EQ("0, 1, 2", Phases());
    EXPECT_EQ(m_hBar, g_hCaptureSeen) << "the bar holds the mouse during the drag";
    EXPECT_EQ(m_hBar, g_hShadowsSaw) << "the shadows take the bar in during the drag";
    EXPECT_EQ(HWND(NULL), CExtPopupMenuWnd::GetTearOffWindow()) << "and not after it";
    EXPECT_EQ(HWND(NULL), ::GetCapture());
    EXPECT_EQ(nullptr, g_pExtMenuTearOffListener);
    // The frame's messages after the drag reach no listener that has gone.
    ::SetWindowPos(hFrame, NULL, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ("40,50", Text(TopLeft(hFrame)));
  }
  CBarSiteFrame* m_pSite = nullptr;
  HWND m_hBar = NULL;
  HWND m_hMenu = NULL;
  POINT m_ptBar{0, 0};
  POINT m_ptOut{0, 0};
};

TEST_F(TearOffWin, DraggedOffAndReleasedTheBarStaysAndTheMenuCloses) {
  Script script;
  script.steps = PressAndDragOut();
  script.steps.push_back({"release", [] { SendMouse(MOUSEEVENTF_LEFTUP); }, nullptr});
  const bool bRan = Run(script);
  ExpectTornOff(script, bRan);
}

// A bar's drop-down torn off ends the bars' tracking as well.
int g_nBarCancels = 0;
void CountBarCancel() { ++g_nBarCancels; }

TEST_F(TearOffWin, ABarsMenuTornOffEndsTheBarsTracking) {
  g_nBarCancels = 0;
  SetBarTrackingCanceller(&CountBarCancel);
  g_bExtMenuBarTracking = true;
  Script script;
  script.steps = PressAndDragOut();
  script.steps.push_back({"release", [] { SendMouse(MOUSEEVENTF_LEFTUP); }, nullptr});
  const bool bRan = Run(script);
  const bool bBarTracking = g_bExtMenuBarTracking;
  g_bExtMenuBarTracking = false;
  SetBarTrackingCanceller(nullptr);
  ExpectTornOff(script, bRan);
  EXPECT_EQ(1, g_nBarCancels);
  EXPECT_FALSE(bBarTracking);
}

TEST_F(TearOffWin, AKeyEndsTheDragWhereTheCursorIs) {
  Script script;
  script.steps = PressAndDragOut();
  script.steps.push_back({"key", [] { menuhost::KeyDown(VK_ESCAPE); }, nullptr});
  const bool bRan = Run(script);
  ExpectTornOff(script, bRan);
}

// Out and back onto the menu's bar: the menu shows again and the bar hides
// with its floating frame; released there, the menu stays tracked.
TEST_F(TearOffWin, DraggedBackTheBarHidesAndTheMenuShowsAgain) {
  Script script;
  script.steps = PressAndDragOut();
  const POINT ptBar = m_ptBar;
  const HWND hMenu = m_hMenu;
  script.steps.push_back({"back", [ptBar] { MoveTo(ptBar); }, [hMenu] { return IsVisible(hMenu); }});
  script.steps.push_back({"release", [] { SendMouse(MOUSEEVENTF_LEFTUP); }, nullptr});
  const bool bRan = Run(script);
  EXPECT_TRUE(bRan) << script.strFailure << "; bar " << BarState() << "; log: " << Joined(menuhost::g_log);
  EXPECT_TRUE(IsMenuTracking());
  EXPECT_TRUE(IsVisible(m_hMenu));
  EXPECT_FALSE(Bar().IsVisible()) << BarState();
  EXPECT_FALSE(IsVisible(PlacedWindow())) << BarState();
  EXPECT_EQ("0, 1, 2", Phases());
}

// The drag ends however its loop is left: the bar destroyed under it, the
// thread told to quit (the quit stays for the thread's own loop), or the
// menu destroyed (and deleted with the tracking) by the receiver. No
// listener, capture or tracked menu is left behind, and the finished phase
// is told only while the menu lives.
TEST_F(TearOffWin, EveryWayOutOfTheDragLeavesNoListenerNorCapture) {
  struct Way {
    const char* pszWhat;
    std::function<void()> act;
    int nQuits;
    const char* pszPhases;
  };
  const Way kWays[] = {
      {"the bar destroyed", [] { ::DestroyWindow(g_hFloating); }, 0, "0, 1, 2"},
      {"the thread quits", [] { ::PostQuitMessage(3); }, 1, "0, 1, 2"},
      {"the menu destroyed", [this] { ::DestroyWindow(m_hMenu); }, 0, "0, 1"},
  };
  bool bFirst = true;
  for (const Way& way : kWays) {
    if (!bFirst) SetUp();  // a fresh menu, bar and receiver for each way
    bFirst = false;
    Script script;
    script.steps = PressAndDragOut();
    script.steps.push_back({way.pszWhat, way.act, [] { return g_pExtMenuTearOffListener == nullptr; }});
    const bool bRan = Run(script);
    SendMouse(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(bRan) << way.pszWhat << ": " << script.strFailure << "; log: " << Joined(menuhost::g_log);
    EXPECT_EQ(nullptr, g_pExtMenuTearOffListener) << way.pszWhat;
    EXPECT_EQ(HWND(NULL), ::GetCapture()) << way.pszWhat;
    EXPECT_EQ(way.nQuits, g_nQuits) << way.pszWhat << ": the quit is kept, once, for the thread's loop";
    EXPECT_FALSE(IsMenuTracking()) << way.pszWhat << ": the menu was hidden by the drag, so it closes";
    EXPECT_EQ(way.pszPhases, Phases()) << way.pszWhat;
    TearDown();
  }
}

// A receiver that makes no window: the press tears nothing off.
TEST_F(TearOffWin, NoAnswerMeansNoTearOff) {
  g_bAnswerWithWindow = false;
  Script script;
  script.steps = PressAndDragOut(false);
  const HWND hMenu = m_hMenu;
  script.steps.push_back({"release", [] { SendMouse(MOUSEEVENTF_LEFTUP); }, nullptr});
  script.steps.push_back({"settled", nullptr, [] { return menuhost::LinesStartingWith("phase ").size() > 0; }});
  EXPECT_TRUE(Run(script)) << script.strFailure << "; log: " << Joined(menuhost::g_log);
  EXPECT_EQ("0", Phases());
  EXPECT_TRUE(IsMenuTracking());
  EXPECT_TRUE(IsVisible(hMenu));
  EXPECT_EQ(nullptr, g_pExtMenuTearOffListener);
}

// A window that is no control bar (a plain pop-up), or a bar without a
// dock site, cannot float: the drag ends at its first step, the menu stays
// and the window neither moves nor shows.
TEST_F(TearOffWin, AWindowThatCannotFloatTearsNothingOff) {
  CExtControlBar loose;
  ASSERT_TRUE(loose.CreateBar("Loose", CWnd::FromHandle(m_hHost), kBarId + 1, WS_CHILD | WS_VISIBLE | CBRS_TOP));
  ASSERT_EQ(nullptr, loose.m_pDockSite);
  const HWND hPlain = MakeFloating();
  ASSERT_NE(HWND(NULL), hPlain);
  struct Case {
    const char* pszWhat;
    HWND hWnd;
  };
  const Case kCases[] = {{"a plain window", hPlain}, {"a bar without a dock site", loose.m_hWnd}};
  // The menu stays tracked after each case: the next one drags it again.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    menuhost::g_log.clear();
    g_hFloating = c.hWnd;
    const bool bShownBefore = IsVisible(c.hWnd);
    const POINT ptBefore = TopLeft(c.hWnd);
    const POINT ptBar = m_ptBar, ptOut = m_ptOut;
    Script script;
    script.steps.push_back({"to the bar", [ptBar] { MoveTo(ptBar); }, nullptr});
    script.steps.push_back({"press", [] { SendMouse(MOUSEEVENTF_LEFTDOWN); },
                            [] { return !menuhost::LinesStartingWith("phase 2").empty(); }});
    script.steps.push_back({"out", [ptOut] { MoveTo(ptOut); }, nullptr});
    script.steps.push_back({"release", [] { SendMouse(MOUSEEVENTF_LEFTUP); }, nullptr});
    EXPECT_TRUE(Run(script)) << script.strFailure << "; log: " << Joined(menuhost::g_log);
    EXPECT_EQ("0, 1, 2", Phases());
    EXPECT_TRUE(IsMenuTracking());
    EXPECT_TRUE(IsVisible(m_hMenu));
    EXPECT_EQ(Text(ptBefore), Text(TopLeft(c.hWnd))) << "the window moved";
    EXPECT_EQ(bShownBefore, IsVisible(c.hWnd));
    EXPECT_EQ(nullptr, g_pExtMenuTearOffListener);
    EXPECT_EQ(HWND(NULL), ::GetCapture());
  }
  g_hFloating = NULL;  // the cases' windows are the test's, not the fixture's
  ::DestroyWindow(hPlain);
  loose.DestroyWindow();
}

// Hovering the bar shows the size-all cursor's tip: "Drag to make this
// menu float", in the tear-off tip style.
// The picture of the menu with its bar goes to test-output.
TEST_F(TearOffWin, TheBarShowsItsTip) {
  ::SetCursorPos(m_ptBar.x, m_ptBar.y);
  menuhost::Mouse(WM_MOUSEMOVE, m_ptBar);
  CExtPopupMenuTipWnd& tip = ExtMenuTrackingState().GetTrackedMenu()->GetItemTip();
  EXPECT_TRUE(tip.IsShown());
  EXPECT_EQ("Drag to make this menu float", tip.GetText());
  EXPECT_EQ(CExtPopupMenuWnd::g_nTearOffTipStyle, tip.GetTipStyle());
  // The tip shows after its delay; the picture takes the menu with it.
  EXPECT_TRUE(PumpMessagesUntil([&] { return IsVisible(tip.GetSafeHwnd()); }, 10000));
  RECT rcMenu, rcTip;
  ::GetWindowRect(m_hMenu, &rcMenu);
  ::GetWindowRect(tip.GetSafeHwnd(), &rcTip);
  RECT rcBoth;
  ::UnionRect(&rcBoth, &rcMenu, &rcTip);
  const HWND hTip = tip.GetSafeHwnd(), hMenu = m_hMenu;
  EXPECT_TRUE(PumpMessagesUntil(
      [=] { return !::GetUpdateRect(hTip, NULL, FALSE) && !::GetUpdateRect(hMenu, NULL, FALSE); }, 10000))
      << "the menu and its tip are painted";
  EXPECT_TRUE(orvo::test::WritePng("tear_off_bar.png", orvo::test::CaptureScreen(rcBoth)));
}

// The bar's tip leaves its style in the menu's tip window; an item's tip
// shown next is a balloon again, as every item tip of the menu is.
TEST_F(TearOffWin, AnItemTipAfterTheBarsTipIsABalloonAgain) {
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  pMenu->ItemGetInfo(0)->m_strTip = "The first item";
  CExtPopupMenuTipWnd& tip = pMenu->GetItemTip();
  ::SetCursorPos(m_ptBar.x, m_ptBar.y);
  menuhost::Mouse(WM_MOUSEMOVE, m_ptBar);
  ASSERT_TRUE(tip.IsShown());
  ASSERT_EQ(CExtPopupMenuWnd::g_nTearOffTipStyle, tip.GetTipStyle());
  const POINT ptItem = menuhost::ItemCentre(pMenu, 0);
  ::SetCursorPos(ptItem.x, ptItem.y);
  menuhost::Mouse(WM_MOUSEMOVE, ptItem);
  EXPECT_EQ(0, pMenu->GetCurrentItem());
  EXPECT_TRUE(tip.IsShown());
  EXPECT_EQ("The first item", tip.GetText());
  EXPECT_EQ(CExtPopupMenuTipWnd::kStyleBalloon, tip.GetTipStyle());
}

// Docked, hidden or floating in a frame of its own before the drag: torn
// off, the bar floats, shown, where the drag left it, and the menu closes.
// (The first step outside hides the bar before it floats it, so a bar
// that floated alone may float into a new frame; the old one hides.)
TEST_F(TearOffWin, TheTornOffBarFloatsShownWhereTheDragEnded) {
  struct Case {
    const char* pszBefore;
    std::function<void(CBarSiteFrame&)> prepare;
    bool bFloatedBefore;
  };
  const Case kCases[] = {
      {"docked", [](CBarSiteFrame&) {}, false},
      {"docked and hidden", [](CBarSiteFrame& site) { site.ShowControlBar(&site.m_bar, FALSE, FALSE); }, false},
      {"floating alone", [](CBarSiteFrame& site) { site.m_bar.FloatBar(POINT{40, 60}); }, true},
  };
  bool bFirst = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszBefore);
    if (!bFirst) SetUp();
    bFirst = false;
    c.prepare(*m_pSite);
    menuhost::PumpPosted();
    const HWND hFrameBefore = PlacedWindow();
    Script script;
    script.steps = PressAndDragOut();
    script.steps.push_back({"release", [] { SendMouse(MOUSEEVENTF_LEFTUP); }, nullptr});
    const bool bRan = Run(script);
    ExpectTornOff(script, bRan);
    const HWND hFrame = PlacedWindow();
    if (c.bFloatedBefore && hFrameBefore != hFrame) {
      EXPECT_FALSE(IsVisible(hFrameBefore)) << "the frame it left still shows";
    }
    TearDown();
  }
}

}  // namespace
