// The menu tip window under Wine: its show delays (500 ms, then 20 ms when
// moving from one hot rectangle to the next), style 0, placement inside the
// work area with its flips at the corners (screenshots of the balloon and
// rectangle styles), GDI objects and windows back after many showings, and
// the hover test AreWindowsInOneTree.
//
// The first test measures the first tip of the process: a tip shown within
// 2 s of another appears at once, so it must run before the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "dib_canvas.h"
#include "gdi_object_count.h"
#include "import_redirect.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "popup_test_kit.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

using orvo::test::PumpMessagesUntil;

RECT WorkArea() {
  MonitorParamsInit parms;
  GetMonitorParmsForPoint(parms, POINT{1, 1});
  return parms.m_rcWorkArea;
}

RECT WindowRect(HWND hWnd) {
  RECT rc{};
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

std::string Text(const RECT& rc) {
  return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
         std::to_string(rc.bottom) + ")";
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool HasColor(const orvo::test::Image& image, COLORREF clr) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (popuptest::PixelOf(image, x, y) == clr)
        return true;
  return false;
}

POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// The show delays the tips arm (the period of their show-delay timer),
// taken from the program's own calls of SetTimer while a test records them.
using SetTimerFn = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
SetTimerFn g_pfnRealSetTimer = nullptr;
std::vector<UINT> g_showDelays;
UINT_PTR WINAPI RecordingSetTimer(HWND hWnd, UINT_PTR nIdEvent, UINT nElapse, TIMERPROC pfnTimer) {
  if (nIdEvent == CExtPopupBaseWnd::kTimerTipShowDelay) g_showDelays.push_back(nElapse);
  return g_pfnRealSetTimer(hWnd, nIdEvent, nElapse, pfnTimer);
}

std::string Joined(const std::vector<UINT>& values) {
  std::string s;
  for (UINT n : values) s += (s.empty() ? "" : " ") + std::to_string(n);
  return s;
}

class TipWin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  }
  void TearDown() override {
    m_tip.DestroyTip();
    if (m_owner.GetSafeHwnd() != NULL)
      m_owner.DestroyWindow();
  }
  // Shows the tip for rc with the cursor inside it and waits until it is
  // visible; false when it was not shown or never became visible.
  bool ShowAndWait(const RECT& rc, HWND hWndOwner = NULL) {
    ::SetCursorPos(Centre(rc).x, Centre(rc).y);
    if (!m_tip.Show(hWndOwner != NULL ? hWndOwner : m_owner.GetSafeHwnd(), rc)) return false;
    return PumpMessagesUntil([&] { return ::IsWindowVisible(m_tip.GetSafeHwnd()) != FALSE; }, 20000);
  }
  CWnd m_owner;
  CExtPopupMenuTipWnd m_tip;
};

// The first tip waits its full delay; the next one, shown while a tip is
// visible, comes at once. The delays are read from the timer the tip arms,
// not from a clock.
TEST_F(TipWin, FirstTipAfterHalfASecondTheNextAtOnce) {
  g_pfnRealSetTimer = reinterpret_cast<SetTimerFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetTimer")));
  ASSERT_NE(nullptr, g_pfnRealSetTimer);
  orvo::test::ImportRedirect timers("user32.dll", "SetTimer", reinterpret_cast<void*>(&RecordingSetTimer));
  ASSERT_TRUE(timers.Active());
  g_showDelays.clear();
  m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
  m_tip.SetText("  First item  ");
  EXPECT_EQ("First item", m_tip.GetText());
  const RECT rcFirst{200, 200, 300, 220}, rcNext{200, 220, 300, 240};
  ::SetCursorPos(250, 210);
  ASSERT_TRUE(m_tip.Show(m_owner.GetSafeHwnd(), rcFirst));
  EXPECT_TRUE(m_tip.IsShown());
  EXPECT_FALSE(::IsWindowVisible(m_tip.GetSafeHwnd())) << "visible before its delay";
  m_tip.Hide();
  // The hide above counts as a recent tip only when the tip was visible; it
  // was not, so this one waits its full delay.
  ASSERT_TRUE(ShowAndWait(rcFirst));
  m_tip.SetText("Next item");
  ASSERT_TRUE(ShowAndWait(rcNext));
  EXPECT_EQ("500 500 20", Joined(g_showDelays)) << "the show delays armed, in milliseconds";
  char sz[32] = {0};
  ::GetWindowTextA(m_tip.GetSafeHwnd(), sz, sizeof(sz));
  EXPECT_EQ(std::string("Next item"), sz);
}

// A tip shown for a child window (a status bar's pane, a bar's caption
// button) belongs to the child's top-level window, as Windows makes a
// pop-up's owner. Shown again for the same spot, as those windows do on
// every mouse move, it keeps its window, placed with its size, and appears.
TEST_F(TipWin, AChildOwnerShowingTheSameSpotAgainKeepsTheTipPlaced) {
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5,
                             m_owner.GetSafeHwnd(), NULL));
  m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
  m_tip.SetText("Pane tip");
  const RECT rcHot{200, 200, 300, 220};
  ::SetCursorPos(Centre(rcHot).x, Centre(rcHot).y);
  ASSERT_TRUE(m_tip.Show(child.GetSafeHwnd(), rcHot));
  const HWND hFirst = m_tip.GetSafeHwnd();
  const RECT rcFirst = WindowRect(hFirst);
  ASSERT_GT(rcFirst.right - rcFirst.left, 0) << Text(rcFirst);
  EXPECT_EQ(m_owner.GetSafeHwnd(), ::GetWindow(hFirst, GW_OWNER));
  ASSERT_TRUE(m_tip.Show(child.GetSafeHwnd(), rcHot));
  EXPECT_EQ(hFirst, m_tip.GetSafeHwnd()) << "the tip's window was made anew";
  ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsWindowVisible(m_tip.GetSafeHwnd()) != FALSE; }, 20000));
  EXPECT_EQ(Text(rcFirst), Text(WindowRect(m_tip.GetSafeHwnd()))) << "the tip shows without its place or size";
  m_tip.DestroyTip();
  child.DestroyWindow();
}

TEST_F(TipWin, StyleZeroHidesAVisibleTipAndFails) {
  m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
  m_tip.SetText("Tip");
  ASSERT_TRUE(ShowAndWait(RECT{100, 100, 150, 120}));
  m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleNone);
  EXPECT_FALSE(m_tip.Show(m_owner.GetSafeHwnd(), RECT{100, 100, 150, 120}));
  EXPECT_FALSE(m_tip.IsShown());
  EXPECT_FALSE(::IsWindowVisible(m_tip.GetSafeHwnd()));
  for (UINT nId : {CExtPopupBaseWnd::kTimerTipShowDelay, CExtPopupBaseWnd::kTimerTipCursorCheck,
                   CExtPopupBaseWnd::kTimerTipStateCheck})
    EXPECT_FALSE(::KillTimer(m_tip.GetSafeHwnd(), nId)) << "timer " << nId << " still runs";
}

TEST_F(TipWin, HotRectangleIsSwappedIntoOrder) {
  m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
  m_tip.SetText("Tip");
  ASSERT_TRUE(m_tip.Show(m_owner.GetSafeHwnd(), RECT{150, 120, 100, 100}));
  const RECT& rc = m_tip.GetHotRect();
  EXPECT_EQ(Text(RECT{100, 100, 150, 120}), Text(rc));
}

// At each corner of the work area the tip stays inside it, flipped away
// from the edges it would cross; the pictures are kept to look at.
TEST_F(TipWin, TipsAtTheCornersStayOnTheWorkAreaAndFlip) {
  const RECT rcArea = WorkArea();
  popuptest::Backdrop backdrop;
  ASSERT_TRUE(backdrop.Create(rcArea, RGB(236, 233, 216)));
  struct Corner {
    const char* pszName;
    RECT rcHot;
  };
  const int hw = 60, hh = 18;
  const Corner corners[] = {
      {"tl", RECT{rcArea.left + 2, rcArea.top + 2, rcArea.left + 2 + hw, rcArea.top + 2 + hh}},
      {"tr", RECT{rcArea.right - 2 - hw, rcArea.top + 2, rcArea.right - 2, rcArea.top + 2 + hh}},
      {"bl", RECT{rcArea.left + 2, rcArea.bottom - 2 - hh, rcArea.left + 2 + hw, rcArea.bottom - 2}},
      {"br", RECT{rcArea.right - 2 - hw, rcArea.bottom - 2 - hh, rcArea.right - 2, rcArea.bottom - 2}},
  };
  struct Style {
    const char* pszName;
    int nStyle;
  };
  const Style styles[] = {{"balloon", CExtPopupMenuTipWnd::kStyleBalloon},
                          {"rectangle", CExtPopupMenuTipWnd::kStyleBox}};
  for (const Style& st : styles) {
    for (const Corner& c : corners) {
      const std::string what = std::string(st.pszName) + "_" + c.pszName;
      m_tip.SetTipStyle(st.nStyle);
      m_tip.SetText("Drag to make this menu float");
      ASSERT_TRUE(ShowAndWait(c.rcHot)) << what;
      const RECT rcTip = WindowRect(m_tip.GetSafeHwnd());
      EXPECT_TRUE(Inside(rcTip, rcArea)) << what << ": " << Text(rcTip) << " outside " << Text(rcArea);
      HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
      EXPECT_NE(ERROR, ::GetWindowRgn(m_tip.GetSafeHwnd(), hRgn)) << what << ": the window has no region";
      ::DeleteObject(hRgn);
      const bool bRight = c.pszName[1] == 'r', bBottom = c.pszName[0] == 'b';
      const int nFlags = m_tip.GetPlacementFlags();
      if (st.nStyle == CExtPopupMenuTipWnd::kStyleBalloon) {
        // The balloon hangs above and left of its tail unless that crosses
        // the top or the left edge.
        EXPECT_EQ(!bRight, (nFlags & menutip::kFlipHorizontal) != 0) << what;
        EXPECT_EQ(!bBottom, (nFlags & menutip::kFlipVertical) != 0) << what;
      } else {
        EXPECT_EQ(bBottom, (nFlags & menutip::kFlipVertical) != 0) << what;
        if (bBottom) {
          EXPECT_LE(rcTip.bottom, c.rcHot.top) << what << ": the tip covers its hot rectangle";
        }
      }
      // Once painted, the picture of the tip and its surroundings.
      EXPECT_TRUE(PumpMessagesUntil(
          [&] { return HasColor(orvo::test::CaptureScreen(rcTip), ::GetSysColor(COLOR_INFOBK)); }, 10000))
          << what << ": the tip was never painted";
      RECT rcShot = rcTip;
      ::InflateRect(&rcShot, 8, 8);
      ::IntersectRect(&rcShot, &rcShot, &rcArea);
      orvo::test::WritePng("tip_" + what + ".png", orvo::test::CaptureScreen(rcShot));
      m_tip.Hide();
    }
  }
}

TEST_F(TipWin, ManyShowingsLeaveNoGdiObjectOrWindowBehind) {
  ASSERT_TRUE(orvo::test::GdiObjectCount::Install());
  m_tip.SetText("Tip");
  m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBalloon);
  ASSERT_TRUE(m_tip.Show(m_owner.GetSafeHwnd(), RECT{300, 300, 360, 320}));
  m_tip.Hide();
  const orvo::test::GdiObjectCount::Snapshot before = orvo::test::GdiObjectCount::Take();
  const long nWindowsBefore = orvo::test::GdiObjectCount::ThreadWindows();
  for (int i = 0; i < 20; ++i) {
    m_tip.SetTipStyle(i % 2 == 0 ? CExtPopupMenuTipWnd::kStyleBalloon : CExtPopupMenuTipWnd::kStyleBox);
    ASSERT_TRUE(m_tip.Show(m_owner.GetSafeHwnd(), RECT{300, 300 + i, 360, 320 + i}));
    m_tip.Hide();
  }
  EXPECT_TRUE(before == orvo::test::GdiObjectCount::Take()) << orvo::test::GdiObjectCount::Describe(before);
  EXPECT_EQ(nWindowsBefore, orvo::test::GdiObjectCount::ThreadWindows());
}

TEST_F(TipWin, ANewOwnerGetsANewWindowWithoutTheOldTimers) {
  m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
  m_tip.SetText("Tip");
  ASSERT_TRUE(m_tip.Show(m_owner.GetSafeHwnd(), RECT{100, 100, 150, 120}));
  const HWND hFirst = m_tip.GetSafeHwnd();
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  ASSERT_TRUE(m_tip.Show(other.GetSafeHwnd(), RECT{100, 130, 150, 150}));
  EXPECT_FALSE(::IsWindow(hFirst));
  EXPECT_EQ(other.GetSafeHwnd(), ::GetWindow(m_tip.GetSafeHwnd(), GW_OWNER));
  ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsWindowVisible(m_tip.GetSafeHwnd()) != FALSE; }, 20000));
  m_tip.DestroyTip();
  other.DestroyWindow();
}

// The balloon and the rectangle with its shadow in each look, kept as
// pictures; the rectangle's shadow darkens the screen beneath in every look.
TEST_F(TipWin, TipsInEachLook) {
  const RECT rcArea = WorkArea();
  const COLORREF clrBack = RGB(236, 233, 216);
  popuptest::Backdrop backdrop;
  ASSERT_TRUE(backdrop.Create(rcArea, clrBack));
  const RECT rcHot{300, 300, 380, 320};
  for (const pmtest::Look& look : pmtest::kLooks) {
    ASSERT_NE(nullptr, pmtest::InstallLook(look)) << look.name;
    for (int nStyle : {CExtPopupMenuTipWnd::kStyleBalloon, CExtPopupMenuTipWnd::kStyleRect}) {
      const std::string what = std::string(look.name) + (nStyle == 1 ? "_balloon" : "_rectangle");
      m_tip.SetTipStyle(nStyle);
      m_tip.SetText("Send the file to the contact");
      ASSERT_TRUE(ShowAndWait(rcHot)) << what;
      const RECT rcTip = WindowRect(m_tip.GetSafeHwnd());
      EXPECT_TRUE(PumpMessagesUntil(
          [&] { return HasColor(orvo::test::CaptureScreen(rcTip), ::GetSysColor(COLOR_INFOBK)); }, 10000))
          << what << ": the tip was never painted";
      if (nStyle == CExtPopupMenuTipWnd::kStyleRect) {
        // Deepest band, below the middle of the body: 70 percent of the
        // background, lighter where the look tints its shadows.
        const POINT pt{(rcTip.left + rcTip.right) / 2, rcTip.bottom - 3};
        EXPECT_TRUE(PumpMessagesUntil(
            [&] {
              const COLORREF clr =
                  popuptest::PixelOf(orvo::test::CaptureScreen(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}), 0, 0);
              return GetRValue(clr) < GetRValue(clrBack) && GetGValue(clr) < GetGValue(clrBack);
            },
            10000))
            << what << ": no shadow below the tip";
      }
      RECT rcShot = rcTip;
      ::InflateRect(&rcShot, 8, 8);
      orvo::test::WritePng("tip_look_" + what + ".png", orvo::test::CaptureScreen(rcShot));
      m_tip.Hide();
    }
  }
  pmtest::InstallLook(pmtest::kLooks[1]);  // the default look of the other tests
}

// The library's switch that keeps pop-ups in the monitor's work area
// decides the tip's room too: with it off a tip may go over the task bar's
// band, below the work area, where with it on it flips above its hot
// rectangle. (Wine's monitors keep a work area as large as the monitor:
// the monitor's answer is given a band of 100 pixels at the bottom.)
using GetMonitorInfoFn = BOOL(WINAPI*)(HMONITOR, LPMONITORINFO);
GetMonitorInfoFn g_pfnRealGetMonitorInfo = nullptr;
BOOL WINAPI MonitorWithTaskBand(HMONITOR hMonitor, LPMONITORINFO pInfo) {
  if (!g_pfnRealGetMonitorInfo(hMonitor, pInfo)) return FALSE;
  pInfo->rcWork.bottom = pInfo->rcMonitor.bottom - 100;
  return TRUE;
}

TEST_F(TipWin, TheWorkAreaSwitchGivesTheTipTheWholeMonitor) {
  g_pfnRealGetMonitorInfo = reinterpret_cast<GetMonitorInfoFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetMonitorInfoA")));
  ASSERT_NE(nullptr, g_pfnRealGetMonitorInfo);
  orvo::test::ImportRedirect band("user32.dll", "GetMonitorInfoA", reinterpret_cast<void*>(&MonitorWithTaskBand));
  ASSERT_TRUE(band.Active());
  MonitorParamsInit parms;
  GetMonitorParmsForPoint(parms, POINT{1, 1});
  ASSERT_EQ(parms.m_rcMonitor.bottom - 100, parms.m_rcWorkArea.bottom);
  const RECT rcHot{200, parms.m_rcWorkArea.bottom - 40, 300, parms.m_rcWorkArea.bottom - 20};
  RECT rcTips[2];
  for (bool bWorkArea : {true, false}) {
    CExtPopupMenuWnd::g_bUseWorkArea = bWorkArea;
    m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
    m_tip.SetText("Below its hot rectangle, if it fits");
    ::SetCursorPos(2, 2);
    const bool bShown = m_tip.Show(m_owner.GetSafeHwnd(), rcHot);
    rcTips[bWorkArea ? 0 : 1] = WindowRect(m_tip.GetSafeHwnd());
    m_tip.Hide();
    CExtPopupMenuWnd::g_bUseWorkArea = true;
    EXPECT_TRUE(bShown);
  }
  EXPECT_LE(rcTips[0].bottom, rcHot.top) << "in the work area: above the hot rectangle, " << Text(rcTips[0]);
  EXPECT_GE(rcTips[1].top, rcHot.bottom) << "on the whole monitor: below it, " << Text(rcTips[1]);
  EXPECT_GT(rcTips[1].bottom, parms.m_rcWorkArea.bottom);
  EXPECT_LE(rcTips[1].bottom, parms.m_rcMonitor.bottom);
}

// The tip keeps a layout of its own, as the menus do.
TEST_F(TipWin, TheTipWindowDoesNotInheritItsLayout) {
  m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
  m_tip.SetText("Tip");
  ASSERT_TRUE(m_tip.Show(m_owner.GetSafeHwnd(), RECT{100, 100, 150, 120}));
  EXPECT_NE(0, ::GetWindowLongA(m_tip.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_NOINHERITLAYOUT);
}

// A rectangular tip follows the cursor in its hot rectangle, right of the
// cursor's image: at most 16 pixels wide unless the library's large-cursor
// option counts the image's whole width.
TEST_F(TipWin, TheLargeCursorOptionCountsTheWholeCursorImage) {
  const int cxCursor = ::GetSystemMetrics(SM_CXCURSOR);
  ASSERT_GT(cxCursor, 16) << "this system's cursor is not larger than 16 pixels";
  const RECT rcHot{200, 200, 400, 220};
  ::SetCursorPos(250, 210);
  ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
  int nLeft[2] = {0, 0};
  for (bool bLarge : {false, true}) {
    CExtPopupMenuTipWnd::g_bLargeCursor = bLarge;
    m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
    m_tip.SetText("Tip");
    const bool bShown = m_tip.Show(m_owner.GetSafeHwnd(), rcHot);
    nLeft[bLarge ? 1 : 0] = WindowRect(m_tip.GetSafeHwnd()).left;
    m_tip.Hide();
    CExtPopupMenuTipWnd::g_bLargeCursor = false;
    ASSERT_TRUE(bShown);
  }
  EXPECT_EQ(250 + 16 / 2, nLeft[0]);
  EXPECT_EQ(250 + cxCursor / 2, nLeft[1]);
}

// The tip's own checks, every 200 ms once it shows: the state check (timer
// 0x2A1) hides it on a mouse button, Alt or a bar being dragged, and while
// a menu is tracked keeps only a tip that belongs to a menu; the cursor
// check (0x29F) hides it when the cursor left its hot rectangle. Switching
// applications hides it as well.
bool g_bBarDragged = false;
bool BarDragged() { return g_bBarDragged; }

// A key held in the thread's keyboard state while it lives.
class KeyHeld {
 public:
  explicit KeyHeld(int nKey) : m_nKey(nKey) { Set(0x80); }
  ~KeyHeld() { Set(0); }

 private:
  void Set(BYTE nState) {
    if (m_nKey == 0) return;
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[m_nKey] = nState;
    ::SetKeyboardState(keys);
  }
  int m_nKey;
};

TEST_F(TipWin, TheTipsOwnChecksHideIt) {
  CExtPopupMenuTipWnd::SetBarDraggedQuery(BarDragged);
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;  // the tracking's once tracked
  pMenu->CreatePopupMenu(m_owner.GetSafeHwnd());
  pMenu->ItemInsertCommand(100, -1, "Item");
  struct Case {
    const char* pszWhat;
    UINT nMessage;  // WM_TIMER or WM_ACTIVATEAPP
    WPARAM wParam;  // the timer, or the activation
    int nKeyDown;   // held in the keyboard state
    bool bBarDragged;
    bool bMenuTracked;
    bool bOwnerIsMenu;  // the tip belongs to the tracked menu's window
    bool bCursorInside;
    bool bHidden;
  };
  const UINT kState = CExtPopupBaseWnd::kTimerTipStateCheck, kCursor = CExtPopupBaseWnd::kTimerTipCursorCheck;
  const Case kCases[] = {
      {"nothing", WM_TIMER, kState, 0, false, false, false, true, false},
      {"left button", WM_TIMER, kState, VK_LBUTTON, false, false, false, true, true},
      {"middle button", WM_TIMER, kState, VK_MBUTTON, false, false, false, true, true},
      {"right button", WM_TIMER, kState, VK_RBUTTON, false, false, false, true, true},
      {"Alt", WM_TIMER, kState, VK_MENU, false, false, false, true, true},
      {"a bar dragged", WM_TIMER, kState, 0, true, false, false, true, true},
      {"a menu tracked, the tip not a menu's", WM_TIMER, kState, 0, false, true, false, true, true},
      {"a menu tracked, the tip a menu's", WM_TIMER, kState, 0, false, true, true, true, false},
      {"the cursor in the hot rectangle", WM_TIMER, kCursor, 0, false, false, false, true, false},
      {"the cursor outside it", WM_TIMER, kCursor, 0, false, false, false, false, true},
      {"activation", WM_ACTIVATEAPP, TRUE, 0, false, false, false, true, true},
      {"deactivation", WM_ACTIVATEAPP, FALSE, 0, false, false, false, true, true},
  };
  const RECT rcHot{300, 300, 380, 320};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    if (c.bMenuTracked && !IsMenuTracking()) {
      ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackNoAnimation, 600, 100));
      pMenu = nullptr;
    }
    if (!c.bMenuTracked) CancelMenuTracking();
    const HWND hOwner = c.bOwnerIsMenu ? ExtMenuTrackingState().GetTrackedMenu()->GetSafeHwnd() : m_owner.GetSafeHwnd();
    m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
    m_tip.SetText("Tip");
    ::SetCursorPos(Centre(rcHot).x, Centre(rcHot).y);
    ASSERT_TRUE(m_tip.Show(hOwner, rcHot));
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsWindowVisible(m_tip.GetSafeHwnd()) != FALSE; }, 20000));
    if (!c.bCursorInside) ::SetCursorPos(rcHot.right + 40, rcHot.bottom + 40);
    g_bBarDragged = c.bBarDragged;
    {
      KeyHeld key(c.nKeyDown);
      ::SendMessageA(m_tip.GetSafeHwnd(), c.nMessage, c.wParam, 0);
    }
    g_bBarDragged = false;
    EXPECT_EQ(c.bHidden, !::IsWindowVisible(m_tip.GetSafeHwnd()));
    EXPECT_EQ(c.bHidden, !m_tip.IsShown());
    m_tip.DestroyTip();
  }
  CancelMenuTracking();
  delete pMenu;
  CExtPopupMenuTipWnd::SetBarDraggedQuery(nullptr);
}

// A shadow size of 0 gives a rectangle without a shadow: no room for one
// and no shadow painted.
TEST_F(TipWin, ShadowSizeZeroDrawsNoShadow) {
  SIZE sizes[2] = {};
  for (int nShadow : {-1, 0}) {
    SCOPED_TRACE(nShadow);
    m_tip.SetShadowSize(nShadow);
    m_tip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
    m_tip.SetText("No shadow here");
    ASSERT_TRUE(m_tip.Show(m_owner.GetSafeHwnd(), RECT{100, 100, 150, 120}));
    const RECT rc = WindowRect(m_tip.GetSafeHwnd());
    const SIZE size{rc.right - rc.left, rc.bottom - rc.top};
    sizes[nShadow == 0 ? 1 : 0] = size;
    if (nShadow == 0) {
      // Painted over a known colour: the frame is black on the right and at
      // the bottom, and nothing else lies there.
      orvo::test::DibCanvas canvas(size.cx, size.cy);
      ASSERT_TRUE(canvas.ok());
      canvas.Fill(RGB(255, 0, 255));
      m_tip.PaintContent(*CDC::FromHandle(canvas.dc()), false);
      for (int y = 0; y < size.cy; ++y)
        EXPECT_EQ(RGB(0, 0, 0), canvas.Color(size.cx - 1, y)) << "right edge, row " << y;
      for (int x = 0; x < size.cx; ++x)
        EXPECT_EQ(RGB(0, 0, 0), canvas.Color(x, size.cy - 1)) << "bottom edge, column " << x;
    }
    m_tip.Hide();
  }
  const int nLook = CurrentPaintManager()->GetPopupShadowSize();
  EXPECT_EQ(sizes[0].cx - nLook, sizes[1].cx);
  EXPECT_EQ(sizes[0].cy - nLook, sizes[1].cy);
}

TEST(AreWindowsInOneTree, AChildIsInItsFramesTreeNotInAnothers) {
  CWnd frameA, frameB, child;
  // Hidden frames: a pop-up ancestor counts without WS_VISIBLE (and hidden
  // windows close at once without a window manager).
  ASSERT_TRUE(frameA.CreateEx(0, AfxRegisterWndClass(0), "a", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
  ASSERT_TRUE(frameB.CreateEx(0, AfxRegisterWndClass(0), "b", WS_POPUP, 60, 0, 50, 50, NULL, NULL));
  ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frameA.m_hWnd,
                             NULL));
  struct Case {
    const char* what;
    HWND a, b;
    bool bExpected;
  };
  const Case cases[] = {
      {"child in its own frame", child.m_hWnd, frameA.m_hWnd, true},
      {"child in another frame", child.m_hWnd, frameB.m_hWnd, false},
      {"a frame without a parent", frameA.m_hWnd, frameA.m_hWnd, false},
      {"a null window", NULL, frameA.m_hWnd, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.bExpected, AreWindowsInOneTree(c.a, c.b, true, false, false)) << c.what;
  EXPECT_FALSE(AreWindowsInOneTree(child.m_hWnd, frameA.m_hWnd, false, true, false)) << "hidden frame, visible asked";
  child.EnableWindow(FALSE);
  EXPECT_FALSE(AreWindowsInOneTree(child.m_hWnd, frameA.m_hWnd, true, false, false)) << "disabled, enabled asked";
  EXPECT_TRUE(AreWindowsInOneTree(child.m_hWnd, frameA.m_hWnd, false, false, false)) << "disabled, not asked";
  child.DestroyWindow();
  frameB.DestroyWindow();
  frameA.DestroyWindow();
}

}  // namespace
