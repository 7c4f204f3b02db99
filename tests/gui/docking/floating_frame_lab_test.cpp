// The library's floating frame on LAB's bars in this process: a floated
// bar lives in a CExtMiniDockFrameWnd that draws its own border and
// caption (no system caption, client area inside the border and the small
// caption), answers the hit test with its corner zones, comes back onto
// its monitor when moved off it, keeps docking state on a double click in
// its close button, opens the bars menu (event 5) on a caption right click
// and lays the caption buttons out in its caption; a frame that cannot be
// made leaves the bar docked, and the OLE routing pass visits the frames;
// a border resize lifts the frame's snapping to its bar, presses with the
// grow-box, minimise and maximise codes do nothing, and the bar repaints
// at once when the frame is activated. A floating frame is
// photographed in each look (floating-<look>.png in the test's folder).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ExtBarNcAreaButton.h"
#include "ExtMemoryDC.h"
#include "ExtMiniDockFrameWnd.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtPopupMenuWnd.h"
#include "behind_look.h"
#include "dib_canvas.h"
#include "lab_test_kit.h"
#include "message_recorder.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("FloatingFrameTest") {}
};
CTestApp theApp;

using labtest::At;
using labtest::Hex;
using labtest::Near;
using labtest::PixelsStandingOut;
using labtest::Probe;
using labtest::PumpUntilIdle;

constexpr const char* kLog = "floating_frame.log";

std::string Str(const RECT& rc) {
  return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom) + ")";
}

RECT WindowRect(HWND hWnd) {
  RECT rc{0, 0, 0, 0};
  if (hWnd != NULL) ::GetWindowRect(hWnd, &rc);
  return rc;
}

std::string ReadLog() {
  std::ifstream in(kLog);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Pumps until the condition holds or the bound (times the machine's speed
// factor) passes; the condition's last answer.
template <typename F>
bool PumpUntil(F condition, DWORD dwBoundMs) {
  const DWORD dwEnd = ::GetTickCount() + orvo::test::ScaledWaitMs(dwBoundMs);
  while (!condition()) {
    if (static_cast<LONG>(dwEnd - ::GetTickCount()) <= 0) return condition();
    PumpUntilIdle(50);
  }
  return true;
}

// LAB opened for one case, closed (with its log) on every way out.
struct Lab {
  CLabFrame* pFrame = nullptr;
  explicit Lab(int nLook = 0) { pFrame = labtest::OpenLab(kLog, nLook, CRect(20, 20, 820, 580), 1000); }
  ~Lab() {
    if (IsMenuTracking()) CancelMenuTracking();
    labtest::CloseLab(pFrame, 2000);
    std::remove(kLog);
  }
  CExtControlBar* Bar(UINT nId) { return pFrame->LabBar(nId); }
  // The bar floated at a screen point; its frame, or null.
  CExtMiniDockFrameWnd* Float(UINT nId, POINT pt) {
    CExtControlBar* pBar = Bar(nId);
    if (pBar == nullptr || !pBar->FloatBar(pt)) return nullptr;
    PumpUntilIdle(2000);
    return DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pBar->GetParentFrame());
  }
};

POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// A point of the frame's window coordinates on the screen.
POINT OnScreen(CWnd* pFrame, POINT ptWindow) {
  const RECT rc = WindowRect(pFrame->m_hWnd);
  return POINT{rc.left + ptWindow.x, rc.top + ptWindow.y};
}

TEST(FloatingFrame, AFloatedBarLivesInTheLibrarysFrameWithItsOwnCaption) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  ASSERT_NE(nullptr, pMini) << "the bar's frame is not the library's floating frame";
  EXPECT_EQ(pMini->GetExtBar(), lab.Bar(kLabTasks));
  EXPECT_TRUE(pMini->IsWindowVisible());
  EXPECT_EQ(pMini->GetStyle() & (WS_CAPTION | WS_THICKFRAME), 0u) << "the system caption and border stay off";
  // The client area lies inside the border and the small caption.
  const int cxFrame = ::GetSystemMetrics(SM_CXFRAME), cyFrame = ::GetSystemMetrics(SM_CYFRAME);
  const int cyCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
  const RECT rcWnd = WindowRect(pMini->m_hWnd);
  RECT rcClient;
  pMini->GetClientRect(&rcClient);
  pMini->ClientToScreen(&rcClient);
  EXPECT_EQ(rcClient.left - rcWnd.left, cxFrame) << Str(rcWnd) << " " << Str(rcClient);
  EXPECT_EQ(rcClient.top - rcWnd.top, cyFrame + cyCaption) << Str(rcWnd) << " " << Str(rcClient);
  EXPECT_EQ(rcWnd.right - rcClient.right, cxFrame);
  EXPECT_EQ(rcWnd.bottom - rcClient.bottom, cyFrame);
  // The bar fills the client area and shows no caption of its own.
  EXPECT_FALSE(lab.Bar(kLabTasks)->HasGripper());
  // The bar's close button lies in the frame's caption.
  CExtBarNcAreaButton* pClose = nullptr;
  for (int i = 0; i < lab.Bar(kLabTasks)->GetCaptionButtonCount() && pClose == nullptr; ++i) {
    CExtBarNcAreaButton* p = lab.Bar(kLabTasks)->GetCaptionButton(i);
    if (p != nullptr && p->IsVisible()) pClose = p;
  }
  ASSERT_NE(nullptr, pClose) << "no caption button shown";
  const RECT rcButton = pClose->GetRect(), rcCaption = pMini->GetCaptionRect();
  EXPECT_GE(rcButton.top, rcCaption.top - 2) << Str(rcButton) << " in " << Str(rcCaption);
  EXPECT_LE(rcButton.bottom, rcCaption.bottom + 2) << Str(rcButton) << " in " << Str(rcCaption);
  EXPECT_GT(rcButton.left, (rcCaption.left + rcCaption.right) / 2) << "at the caption's right end";
}

// A look whose small caption is its own: lower, deeper and narrower than
// the base look's. It notes the window it was asked for.
class CDeepCaptionLook : public CExtPaintManager {
 public:
  static const CWnd* s_pAsked;
  bool GetSmallCaptionRect(RECT& rcOut, const CWnd* pWnd, LPARAM lParamA, LPARAM lParamB) const override {
    s_pAsked = pWnd;
    if (!CExtPaintManager::GetSmallCaptionRect(rcOut, pWnd, lParamA, lParamB)) return false;
    rcOut.left += 6;
    rcOut.right -= 2;
    rcOut.top += 1;
    rcOut.bottom += 9;
    return true;
  }
};
const CWnd* CDeepCaptionLook::s_pAsked = nullptr;

// The floating frame's caption is the look's small caption (the base
// look's: inside the border, SM_CYSMSIZE deep), and its close button sits
// at that caption's right end; a look of its own is asked at the next
// size change.
TEST(FloatingFrame, TheCaptionIsTheLooksSmallCaption) {
  const int cxFrame = ::GetSystemMetrics(SM_CXFRAME), cyFrame = ::GetSystemMetrics(SM_CYFRAME);
  const int cySmSize = ::GetSystemMetrics(SM_CYSMSIZE), cxSmSize = ::GetSystemMetrics(SM_CXSMSIZE);
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  ASSERT_TRUE(InstallPaintManager(new CExtPaintManager));
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  ASSERT_NE(nullptr, pMini);
  for (bool bDeep : {false, true}) {
    SCOPED_TRACE(bDeep ? "a look of its own" : "the base look");
    CDeepCaptionLook::s_pAsked = nullptr;
    if (bDeep) {
      ASSERT_TRUE(InstallPaintManager(new CDeepCaptionLook));
      const RECT rc = WindowRect(pMini->m_hWnd);
      pMini->SetWindowPos(nullptr, 0, 0, rc.right - rc.left + 10, rc.bottom - rc.top,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      PumpUntilIdle(500);
    }
    const RECT w = WindowRect(pMini->m_hWnd);
    RECT want{cxFrame, cyFrame, w.right - w.left - cxFrame, cyFrame + cySmSize};
    if (bDeep) want = RECT{want.left + 6, want.top + 1, want.right - 2, want.bottom + 9};
    EXPECT_EQ(Str(want), Str(pMini->GetCaptionRect()));
    if (bDeep) {
      EXPECT_EQ(static_cast<const CWnd*>(pMini), CDeepCaptionLook::s_pAsked) << "the look was asked for another window";
    }
    const RECT wantClose{want.right - cxSmSize, want.top + 2, want.right - 3, want.bottom - 2};
    EXPECT_EQ(Str(wantClose), Str(pMini->GetCloseButtonRect()));
  }
}

// A look that computes the floating frame's client area itself: 3 pixels
// of border on each side and 25 of caption. It notes the frame and bar it
// was asked for.
class CThinBorderLook : public CExtPaintManager {
 public:
  static CWnd* s_pFrame;
  static CObject* s_pBar;
  bool FrameNcCalcSize(RECT& rc, CWnd* pFrame, CObject* pBar, LPARAM) override {
    s_pFrame = pFrame;
    s_pBar = pBar;
    ::InflateRect(&rc, -3, -3);
    rc.top += 22;
    return true;
  }
};
CWnd* CThinBorderLook::s_pFrame = nullptr;
CObject* CThinBorderLook::s_pBar = nullptr;

// The client area is the look's where it computes one, else the border
// and the small caption of the system metrics.
TEST(FloatingFrame, TheLookMayComputeTheClientArea) {
  const int cxFrame = ::GetSystemMetrics(SM_CXFRAME), cyFrame = ::GetSystemMetrics(SM_CYFRAME);
  const int cyCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  ASSERT_TRUE(InstallPaintManager(new CExtPaintManager));
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  ASSERT_NE(nullptr, pMini);
  for (bool bOwn : {false, true}) {
    SCOPED_TRACE(bOwn ? "a look that computes it" : "the base look");
    if (bOwn) {
      ASSERT_TRUE(InstallPaintManager(new CThinBorderLook));
    }
    pMini->SetWindowPos(nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const RECT rcWnd = WindowRect(pMini->m_hWnd);
    RECT rcClient;
    pMini->GetClientRect(&rcClient);
    pMini->ClientToScreen(&rcClient);
    const RECT want = bOwn ? RECT{rcWnd.left + 3, rcWnd.top + 25, rcWnd.right - 3, rcWnd.bottom - 3}
                           : RECT{rcWnd.left + cxFrame, rcWnd.top + cyFrame + cyCaption, rcWnd.right - cxFrame,
                                  rcWnd.bottom - cyFrame};
    EXPECT_EQ(Str(want), Str(rcClient)) << "window " << Str(rcWnd);
    if (bOwn) {
      EXPECT_EQ(static_cast<CWnd*>(pMini), CThinBorderLook::s_pFrame) << "the look was asked for another window";
      EXPECT_EQ(static_cast<CObject*>(lab.Bar(kLabTasks)), CThinBorderLook::s_pBar) << "the look was not told the bar";
    }
  }
}

TEST(FloatingFrame, TheHitTestAnswersEdgesCornersCaptionAndButtons) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  ASSERT_NE(nullptr, pMini);
  const RECT w = WindowRect(pMini->m_hWnd);
  const int cyCaption = ::GetSystemMetrics(SM_CYSMCAPTION), cyFrame = ::GetSystemMetrics(SM_CYFRAME);
  struct Case {
    POINT pt;
    LRESULT nCode;
    const char* what;
  };
  const Case cases[] = {
      {{w.left + 40, w.top}, HTTOP, "top edge"},
      {{w.left + cyCaption - 1, w.top}, HTTOPLEFT, "top edge in the left corner zone"},
      {{w.right - cyFrame, w.top}, HTTOPRIGHT, "top edge in the right corner zone"},
      {{w.right - cyFrame - 1, w.top}, HTTOP, "top edge before the right corner zone"},
      {{w.left, (w.top + w.bottom) / 2}, HTLEFT, "left edge"},
      {{w.right - 1, w.bottom - 1}, HTBOTTOMRIGHT, "bottom-right corner"},
      {{w.left + 20, w.top + cyFrame + 2}, HTCAPTION, "caption"},
      {{w.left + 20, w.bottom - 30}, HTCLIENT, "client"},
      {{w.left - 5, w.top + 20}, HTNOWHERE, "outside"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.nCode) << c.what;
  // Over the close button the bar's button answers (not the caption).
  const POINT ptClose = OnScreen(pMini, Centre(pMini->GetCloseButtonRect()));
  EXPECT_NE(pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptClose.x, ptClose.y)), HTCAPTION);
}

TEST(FloatingFrame, AFrameMovedOffItsMonitorComesBack) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  ASSERT_NE(nullptr, pMini);
  MonitorParamsInit parms;
  GetMonitorParmsForWindow(parms, pMini);
  const RECT rcWork = parms.m_rcWorkArea;
  ASSERT_GT(rcWork.right - rcWork.left, 0);
  RECT rc = WindowRect(pMini->m_hWnd);
  const int cx = rc.right - rc.left;
  // Fully left of the work area: back with its left edge at the work
  // area's left, the top and the size kept.
  pMini->SetWindowPos(nullptr, rcWork.left - cx - 200, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] { return WindowRect(pMini->m_hWnd).left == rcWork.left; }, 3000))
      << Str(WindowRect(pMini->m_hWnd));
  RECT rcBack = WindowRect(pMini->m_hWnd);
  EXPECT_EQ(rcBack.top, rc.top);
  EXPECT_EQ(rcBack.right - rcBack.left, cx);
  // Partly off the left edge is left alone.
  pMini->SetWindowPos(nullptr, rcWork.left - cx / 2, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpUntilIdle(500);
  EXPECT_EQ(WindowRect(pMini->m_hWnd).left, rcWork.left - cx / 2);
  // Wider than the work area: shrunk to its width.
  pMini->SetWindowPos(nullptr, rcWork.left + 10, rcWork.top + 10, rcWork.right - rcWork.left + 300, 200,
                      SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] {
    const RECT r = WindowRect(pMini->m_hWnd);
    return r.right - r.left <= rcWork.right - rcWork.left;
  }, 3000)) << Str(WindowRect(pMini->m_hWnd));
}

TEST(FloatingFrame, ADoubleClickInTheCloseButtonTogglesNothing) {
  // A toolbar's double click docks it again: the toggle is seen.
  for (bool bInClose : {true, false}) {
    SCOPED_TRACE(bInClose ? "in the close button" : "on the caption");
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtMiniDockFrameWnd* pMini = lab.Float(kLabStandard, POINT{300, 300});
    ASSERT_NE(nullptr, pMini);
    CExtControlBar* pBar = lab.Bar(kLabStandard);
    const RECT rcCaption = pMini->GetCaptionRect(), rcClose = pMini->GetCloseButtonRect();
    const POINT pt = OnScreen(pMini, bInClose ? Centre(rcClose) : POINT{rcCaption.left + 6, Centre(rcCaption).y});
    pMini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(pt.x, pt.y));
    PumpUntilIdle(1000);
    EXPECT_EQ(pBar->BarIsFloating(), bInClose) << "at " << pt.x << "," << pt.y << " close " << Str(rcClose);
  }
}

TEST(FloatingFrame, ARightClickOnTheCaptionOpensTheBarsMenu) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  ASSERT_NE(nullptr, pMini);
  const RECT rcCaption = pMini->GetCaptionRect();
  const POINT pt = OnScreen(pMini, POINT{rcCaption.left + 10, Centre(rcCaption).y});
  ::SetCursorPos(pt.x, pt.y);
  pMini->SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
  EXPECT_TRUE(PumpUntil([] { return IsMenuTracking(); }, 3000)) << "no menu is tracked";
  const std::string strLog = ReadLog();
  EXPECT_NE(strLog.find("offer 5 before"), std::string::npos) << strLog;
  EXPECT_NE(strLog.find("offer 5 after"), std::string::npos) << strLog;
  // The menu lists LAB's bars.
  EXPECT_NE(strLog.find("Tasks"), std::string::npos) << strLog;
  CancelMenuTracking();
  PumpUntilIdle(500);
  EXPECT_TRUE(::IsWindow(pMini->m_hWnd));
}

// A floating-frame class whose frames cannot be made: the framework's
// CreateFloatingFrame throws its resource exception.
class CFailingFloatingFrame : public CExtMiniDockFrameWnd {
  DECLARE_DYNCREATE(CFailingFloatingFrame)

 public:
  BOOL Create(CWnd*, DWORD) override {
    delete this;  // nothing else owns a frame without a window
    return FALSE;
  }
};
IMPLEMENT_DYNCREATE(CFailingFloatingFrame, CExtMiniDockFrameWnd)

TEST(FloatingFrame, AFrameThatCannotBeMadeLeavesTheBarDocked) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CRuntimeClass* pWas = lab.pFrame->m_pFloatingFrameClass;
  lab.pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CFailingFloatingFrame);
  // A resizable bar floated by the library, a toolbar toggled through the
  // framework's dock context.
  for (UINT nId : {kLabTasks, kLabStandard}) {
    CExtControlBar* pBar = lab.Bar(nId);
    bool bThrew = false;
    bool bResult = true;
    try {
      bResult = nId == kLabTasks ? pBar->FloatBar(POINT{300, 200}) : pBar->ToggleFloating();
    } catch (...) {
      bThrew = true;
    }
    PumpUntilIdle(500);
    EXPECT_FALSE(bThrew) << nId;
    EXPECT_FALSE(bResult) << nId;
    EXPECT_TRUE(pBar->IsDocked()) << nId;
    EXPECT_TRUE(pBar->IsWindowVisible()) << nId;
  }
  lab.pFrame->m_pFloatingFrameClass = pWas;
  EXPECT_NE(nullptr, lab.Float(kLabTasks, POINT{300, 200})) << "floating works again";
}

// A window whose message runs a probe: the resize loop pumps it.
class CProbeWnd : public CWnd {
 public:
  explicit CProbeWnd(std::function<void()> probe) : m_probe(std::move(probe)) {
    CreateEx(0, "Static", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
  }
  ~CProbeWnd() override {
    if (m_hWnd != NULL) DestroyWindow();
  }
  int m_nRuns = 0;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg != WM_APP) return CWnd::WindowProc(nMsg, wParam, lParam);
    ++m_nRuns;
    m_probe();
    return 0;
  }

 private:
  std::function<void()> m_probe;
};

// While its border is dragged the frame does not snap to its bar's size
// (FWS_SNAPTOBARS, 0x2000, is off); it snaps again when the resize ends.
// Its other style bits stay as they are.
TEST(FloatingFrame, ABorderResizeLiftsTheFramesSnappingToItsBar) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  ASSERT_NE(nullptr, pMini);
  const DWORD dwBefore = pMini->GetStyle();
  ASSERT_NE(0u, dwBefore & FWS_SNAPTOBARS);
  DWORD dwDuring = 0;
  CProbeWnd probe([&] { dwDuring = pMini->GetStyle(); });
  probe.PostMessage(WM_APP);
  pMini->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);  // ends the resize
  const RECT rc = WindowRect(pMini->m_hWnd);
  pMini->TrackFrameResize(HTRIGHT, POINT{rc.right - 1, (rc.top + rc.bottom) / 2});
  ASSERT_EQ(1, probe.m_nRuns) << "the resize loop did not run";
  EXPECT_EQ(0u, dwDuring & FWS_SNAPTOBARS) << std::hex << dwDuring;
  EXPECT_EQ(dwBefore & ~static_cast<DWORD>(FWS_SNAPTOBARS), dwDuring) << std::hex << dwDuring;
  EXPECT_EQ(dwBefore, pMini->GetStyle()) << std::hex << pMini->GetStyle();
  EXPECT_EQ(0u, pMini->GetResizeMode());
}

// Steps run one by one as a loop pumps their messages: Post(i) queues
// step i behind whatever is queued.
class CStepsWnd : public CWnd {
 public:
  explicit CStepsWnd(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
    CreateEx(0, "Static", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
  }
  ~CStepsWnd() override {
    if (m_hWnd != NULL) DestroyWindow();
  }
  void Post(size_t i) { PostMessage(WM_APP, i); }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg != WM_APP || wParam >= m_steps.size()) return CWnd::WindowProc(nMsg, wParam, lParam);
    m_steps[wParam]();
    return 0;
  }

 private:
  std::vector<std::function<void()>> m_steps;
};

// A key ends a border resize where it is: the frame keeps the size the
// last step gave it and later moves change nothing. So also when the key
// comes right after the loop looked at another message (a timer's, which
// input and posted messages overtake): the loop hands on the message it
// looked at and meets the key next (Shift: a key that makes no character,
// whose WM_CHAR the loop would meet all the same). A quit ends the resize too and stays
// queued, with its exit code, for the application's own loop.
TEST(FloatingFrame, AKeyOrAQuitEndsABorderResizeWhereItIs) {
  enum class End { kKey, kKeyBehindTimer, kQuit };
  struct Case {
    const char* what;
    End end;
    WPARAM nKey;
  };
  const Case kCases[] = {
      {"Escape", End::kKey, VK_ESCAPE},
      {"Escape right after a look at a timer's message", End::kKeyBehindTimer, VK_ESCAPE},
      {"Shift right after a look at a timer's message", End::kKeyBehindTimer, VK_SHIFT},
      {"a quit", End::kQuit, 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->m_hWnd;
    const RECT rc = WindowRect(hMini);
    const POINT ptStart{rc.right - 1, (rc.top + rc.bottom) / 2};
    auto width = [hMini] { return WindowRect(hMini).right - WindowRect(hMini).left; };
    auto moveBy = [hMini, ptStart](int dx) {
      ::SetCursorPos(ptStart.x + dx, ptStart.y);
      ::PostMessage(hMini, WM_MOUSEMOVE, MK_LBUTTON, 0);
    };
    const WPARAM nKey = k.nKey;
    auto key = [hMini, nKey] { ::PostMessage(hMini, WM_KEYDOWN, nKey, 1); };
    int cxAtEnd = -1;
    std::unique_ptr<orvo::test::BehindTimerLook> pBehind;
    CStepsWnd* pSteps = nullptr;
    // Wider by 30; the end (once that move was taken); wider by 60 and the
    // button let go, which a resize that went on would take.
    CStepsWnd steps({[&] {
                       moveBy(30);
                       pSteps->Post(1);
                     },
                     [&] {
                       cxAtEnd = width();
                       if (k.end == End::kKey) {
                         key();
                         pSteps->Post(2);
                       } else if (k.end == End::kKeyBehindTimer) {
                         pBehind = std::make_unique<orvo::test::BehindTimerLook>(key, [&] { pSteps->Post(2); });
                       } else {
                         ::PostQuitMessage(3);
                       }
                     },
                     [&] {
                       moveBy(60);
                       ::PostMessage(hMini, WM_LBUTTONUP, 0, 0);
                     }});
    pSteps = &steps;
    steps.Post(0);
    pMini->TrackFrameResize(HTRIGHT, ptStart);
    MSG quit;
    const bool bQuit = ::PeekMessage(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    PumpUntilIdle(500);
    ASSERT_TRUE(::IsWindow(hMini));
    if (k.end == End::kKeyBehindTimer) {
      ASSERT_TRUE(pBehind != nullptr && pBehind->Ran()) << "the loop never looked at the timer's message";
    }
    EXPECT_EQ(0u, pMini->GetResizeMode());
    ASSERT_NE(-1, cxAtEnd) << "the resize ended before its first step";
    EXPECT_GT(cxAtEnd, rc.right - rc.left) << "the step before the end did not widen the frame";
    EXPECT_EQ(cxAtEnd, width()) << "the resize went on after its end";
    if (k.end == End::kQuit) {
      EXPECT_TRUE(bQuit) << "the quit was not put back";
      EXPECT_EQ(3, bQuit ? static_cast<int>(quit.wParam) : -1) << "the quit's exit code";
    } else {
      EXPECT_FALSE(bQuit) << "a quit with code " << quit.wParam;
    }
  }
}

// A floating frame whose default handling of a non-client press is noted
// (and not carried out: the system's own menu or sizing would follow).
class CNotingFloatingFrame : public CExtMiniDockFrameWnd {
  DECLARE_DYNCREATE(CNotingFloatingFrame)

 public:
  static std::vector<WPARAM> s_defaults;  // hit codes the default handling got
  LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_NCLBUTTONDOWN) {
      s_defaults.push_back(wParam);
      return 0;
    }
    return CExtMiniDockFrameWnd::DefWindowProc(nMsg, wParam, lParam);
  }
};
IMPLEMENT_DYNCREATE(CNotingFloatingFrame, CExtMiniDockFrameWnd)
std::vector<WPARAM> CNotingFloatingFrame::s_defaults;

// Presses with the grow-box, minimise and maximise codes do nothing; the
// system-menu code, like other codes the frame does not know, gets the
// default handling.
TEST(FloatingFrame, PressesWithTheGrowBoxMinimiseAndMaximiseCodesDoNothing) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CRuntimeClass* pWas = lab.pFrame->m_pFloatingFrameClass;
  lab.pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CNotingFloatingFrame);
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  lab.pFrame->m_pFloatingFrameClass = pWas;
  ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CNotingFloatingFrame, pMini));
  const RECT rcCaption = pMini->GetCaptionRect();
  const POINT pt = OnScreen(pMini, POINT{rcCaption.left + 6, Centre(rcCaption).y});
  const RECT rcBefore = WindowRect(pMini->m_hWnd);
  const struct {
    UINT nCode;
    bool bDefault;
  } cases[] = {{HTSYSMENU, true}, {HTGROWBOX, false}, {HTMINBUTTON, false}, {HTMAXBUTTON, false}, {HTHELP, true}};
  for (const auto& c : cases) {
    CNotingFloatingFrame::s_defaults.clear();
    pMini->SendMessage(WM_NCLBUTTONDOWN, c.nCode, MAKELPARAM(pt.x, pt.y));
    PumpUntilIdle(200);
    EXPECT_EQ(c.bDefault ? 1u : 0u, CNotingFloatingFrame::s_defaults.size()) << "code " << c.nCode;
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar()) << "code " << c.nCode;
    EXPECT_EQ(Str(rcBefore), Str(WindowRect(pMini->m_hWnd))) << "code " << c.nCode;
  }
}

// Activated, the frame has its bar and the bar's content painted at once,
// not at some later turn of the message loop.
TEST(FloatingFrame, ActivationRepaintsTheBarAtOnce) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  ASSERT_NE(nullptr, pMini);
  CExtControlBar* pBar = lab.Bar(kLabTasks);
  const HWND hList = ::GetDlgItem(pBar->m_hWnd, kLabPanelChild);
  ASSERT_NE(nullptr, hList);
  pMini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpUntilIdle(300);
  orvo::test::MessageRecorder recorder({WM_PAINT}, pBar->m_hWnd);
  pMini->SendMessage(WM_NCACTIVATE, TRUE, 0);
  bool bBar = false, bList = false;
  for (const orvo::test::RecordedMessage& r : recorder.Records()) {
    if (r.kind != orvo::test::RecordedMessage::kSent) continue;
    bBar = bBar || r.hwnd == pBar->m_hWnd;
    bList = bList || r.hwnd == hList;
  }
  EXPECT_TRUE(bBar) << recorder.Table();
  EXPECT_TRUE(bList) << recorder.Table();
  EXPECT_FALSE(::GetUpdateRect(pBar->m_hWnd, nullptr, FALSE)) << "the bar waits for its paint";
  // Deactivated, the frame leaves the bar alone.
  recorder.Clear();
  pMini->SendMessage(WM_NCACTIVATE, FALSE, 0);
  EXPECT_TRUE(recorder.Records().empty()) << recorder.Table();
}

TEST(FloatingFrame, TheOleRoutingPassVisitsTheFloatingFrames) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 200});
  ASSERT_NE(nullptr, pMini);
  // No OLE control in LAB: a flag left set on the floating frame is wrong.
  pMini->m_nFlags |= WF_OLECTLCONTAINER;
  EXPECT_FALSE(UpdateOleControlContainerFlags(lab.pFrame));
  EXPECT_EQ(pMini->m_nFlags & WF_OLECTLCONTAINER, 0u);
}

// What a floating frame paints of its border and caption, into a DIB of its
// window's size, through a memory DC as its own non-client painting does.
void PaintFrameNcInto(CExtMiniDockFrameWnd& frame, orvo::test::DibCanvas& canvas) {
  const RECT rcWindow = WindowRect(frame.m_hWnd);
  RECT rcClient;
  frame.GetClientRect(&rcClient);
  frame.ClientToScreen(&rcClient);
  ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
  CDC dc;
  dc.Attach(canvas.dc());
  {
    const RECT rcWhole{0, 0, canvas.width(), canvas.height()};
    CExtMemoryDC memory(&dc, &rcWhole, CExtMemoryDC::kDefault);
    frame.PaintFrameNc(memory, rcWhole, rcClient);
  }
  dc.Detach();
}

// Both floating frames (a resizable bar's, a toolbar's) in each look,
// photographed; each must show on the screen what its look paints of its
// border and caption, the cross of its close button and its title.
TEST(FloatingFrame, AFloatingFrameInEachLookPhotographed) {
  for (int nLook = 0; nLook < 5; ++nLook) {
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    Lab lab(nLook);
    ASSERT_NE(nullptr, lab.pFrame);
    CExtMiniDockFrameWnd* pMini = lab.Float(kLabTasks, POINT{300, 150});
    ASSERT_NE(nullptr, pMini);
    CExtMiniDockFrameWnd* pTool = lab.Float(kLabStandard, POINT{300, 450});
    ASSERT_NE(nullptr, pTool);
    pMini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pTool->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle(1000);
    RECT rcShot = WindowRect(pMini->m_hWnd);
    const RECT rcTool = WindowRect(pTool->m_hWnd);
    ::UnionRect(&rcShot, &rcShot, &rcTool);
    ::InflateRect(&rcShot, 8, 8);
    const orvo::test::Image shot = orvo::test::CaptureScreen(rcShot);
    const std::string strPng = std::string("floating-") + pmtest::kLooks[nLook].name + ".png";
    EXPECT_TRUE(orvo::test::WritePng(strPng, shot)) << strPng;
    for (CExtMiniDockFrameWnd* pFrame : {pMini, pTool}) {
      const char* pszFrame = pFrame == pMini ? "Tasks' frame" : "Standard's frame";
      const RECT rcWindow = WindowRect(pFrame->m_hWnd);
      const int dx = rcWindow.left - rcShot.left, dy = rcWindow.top - rcShot.top;
      orvo::test::DibCanvas canvas(rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top);
      ASSERT_TRUE(canvas.ok());
      PaintFrameNcInto(*pFrame, canvas);
      const RECT rcCaption = pFrame->GetCaptionRect(), rcClose = pFrame->GetCloseButtonRect();
      const int yMiddle = (rcCaption.top + rcCaption.bottom) / 2;
      const Probe probes[] = {
          {"caption start", {rcCaption.left + 1, yMiddle}},
          {"caption before the close button", {rcClose.left - 3, yMiddle}},
          {"close button centre", Centre(rcClose)},
          {"left border", {0, (rcWindow.bottom - rcWindow.top) / 2}},
          {"bottom-right corner", {rcWindow.right - rcWindow.left - 1, rcWindow.bottom - rcWindow.top - 1}},
      };
      for (const Probe& p : probes) {
        const COLORREF clrPainted = canvas.Color(p.pt.x, p.pt.y), clrScreen = At(shot, dx + p.pt.x, dy + p.pt.y);
        // Gradients may be drawn a step apart by the screen's and the
        // DIB's renderers.
        EXPECT_TRUE(Near(clrPainted, clrScreen, 6)) << pszFrame << ", " << p.name << " at " << p.pt.x << ","
                                                    << p.pt.y << ": painted " << Hex(clrPainted) << ", screen "
                                                    << Hex(clrScreen);
      }
      EXPECT_GE(PixelsStandingOut(shot, rcClose, dx, dy), 10)
          << pszFrame << ": the close button's cross in " << Str(rcClose);
      // The title starts at the caption's left end.
      const RECT rcTitle{rcCaption.left + 1, rcCaption.top + 1, rcCaption.left + 31, rcCaption.bottom - 1};
      EXPECT_GE(PixelsStandingOut(shot, rcTitle, dx, dy), 10) << pszFrame << ": the title in " << Str(rcTitle);
    }
  }
}

}  // namespace
