// The drag loop of a resizable bar on LAB's frame in this process, driven
// by a script of messages that the loop itself pumps (the pointer put with
// SetCursorPos, the left button held in the thread's key state): the idle
// work in both phases when the library asks for it and none when it does
// not, a press and release without a move (a click), every way to cancel,
// Ctrl pressed or let go changing the target while the pointer rests (also
// a key that comes right after the loop looked at another message), a bar
// floated out of a shared row giving its length to its nearest
// neighbour, drops on the central area making ring c + 1 at each side, the
// classic outline erased at every change and at the end, and a press in a
// floating bar's own window handed to its floating frame's caption drag.
// The real drags are bar_drag_input_test.sh.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ExtDockBar.h"
#include "ExtDraggingState.h"
#include "ExtDynDockMarkerWnd.h"
#include "ExtMiniDockFrameWnd.h"
#include "FloatingFrameRules.h"
#include "behind_look.h"
#include "lab_test_kit.h"
#include "test_support.h"

namespace {

// The idle work the loops offer the thread, noted while a test counts it:
// "t<count>" in the threshold phase, "d<count>" in the drag phase. It asks
// for three turns each time. Once a whole run of the drag phase was seen,
// Escape ends the drag (when asked to).
class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("DragLoopTest") {}
  BOOL OnIdle(LONG lCount) override {
    if (!m_bCounting) return CWinApp::OnIdle(lCount);
    CExtControlBar* pDragged = CExtControlBar::GetDraggedBar();
    m_strIdle += (m_strIdle.empty() ? "" : " ") + std::string(pDragged != nullptr ? "d" : "t") + std::to_string(lCount);
    const bool bMore = lCount < 2;
    if (!bMore && pDragged != nullptr && m_bEscapeAfterDragIdle) {
      m_bEscapeAfterDragIdle = false;
      ::PostMessage(pDragged->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
    }
    return bMore ? TRUE : FALSE;
  }
  // The thread's filter: notes each message of the watched window that it
  // sees, "t" in the threshold phase and "d" in the drag phase.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (m_hWndFiltered != NULL && pMsg->hwnd == m_hWndFiltered)
      m_strFiltered += CExtControlBar::GetDraggedBar() != nullptr ? "d" : "t";
    return CWinApp::PreTranslateMessage(pMsg);
  }
  bool m_bCounting = false;
  bool m_bEscapeAfterDragIdle = false;
  std::string m_strIdle;
  HWND m_hWndFiltered = NULL;
  std::string m_strFiltered;
};
CTestApp theApp;

using labtest::PumpUntilIdle;
using DragState = CExtControlBar::InternalDraggingState_t;

constexpr const char* kLog = "drag_loop.log";

std::string Str(const RECT& rc) {
  return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom) + ")";
}

RECT WindowRect(HWND hWnd) {
  RECT rc{0, 0, 0, 0};
  if (hWnd != NULL) ::GetWindowRect(hWnd, &rc);
  return rc;
}

std::vector<std::string> ReadLogLines() {
  std::ifstream in(kLog);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// LAB opened for one case, closed (with its log) on every way out.
struct Lab {
  CLabFrame* pFrame = nullptr;
  explicit Lab(int nLook = 0) { pFrame = labtest::OpenLab(kLog, nLook, CRect(20, 20, 820, 580), 1000); }
  ~Lab() {
    labtest::CloseLab(pFrame, 2000);
    std::remove(kLog);
  }
  CExtControlBar* Bar(UINT nId) { return pFrame->LabBar(nId); }
  void Layout() {
    pFrame->RecalcLayout();
    PumpUntilIdle(2000);
  }
  // The frame's area left to its view (the central area), on the screen.
  RECT CentralArea() { return WindowRect(::GetDlgItem(pFrame->m_hWnd, AFX_IDW_PANE_FIRST)); }
};

// The left button held in this thread's key state for the scope, as a
// real drag holds it: the loop cancels at a message that comes while the
// button is up.
struct HeldLeftButton {
  HeldLeftButton() { Set(true); }
  ~HeldLeftButton() { Set(false); }
  static void Set(bool bDown) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_LBUTTON] = bDown ? 0x80 : 0;
    ::SetKeyboardState(keys);
  }
};

// A drag's script: each step runs when the loop pumps the script window's
// message, and the next step's message is posted behind what the step
// posted, so the loop meets them in order. A watchdog cancels a drag that
// the script did not end (the test then fails).
class CDragScript : public CWnd {
 public:
  using Step = std::function<void()>;
  // A step that is not done yet (false) runs again at the loop's next turn.
  using Wait = std::function<bool()>;
  explicit CDragScript(CExtControlBar* pBar) : m_pBar(pBar) {
    CreateEx(0, "Static", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
  }
  ~CDragScript() override {
    if (m_hWnd != NULL) DestroyWindow();
  }
  CDragScript& Then(Step step) {
    m_steps.push_back([step] {
      step();
      return true;
    });
    return *this;
  }
  // Goes on once pred holds, or after nTurns turns of the loop without it
  // (the next steps then show what the loop did instead).
  CDragScript& WaitUntil(std::function<bool()> pred, int nTurns) {
    auto turns = std::make_shared<int>(0);
    m_steps.push_back([pred, nTurns, turns] { return pred() || ++*turns >= nTurns; });
    return *this;
  }
  // Runs fn right after the loop's first look at a timer's message, and
  // goes on once the loop has handed that message on (a timer's comes only
  // when nothing posted or input waits). What fn queues came just after
  // the look, as input that Wine reads from the display in the next peek
  // does, and overtakes the timer's message (behind_look.h).
  CDragScript& BehindTimerLook(Step fn) {
    return Then([this, fn] {
      m_bHeld = true;
      m_pBehind = std::make_unique<orvo::test::BehindTimerLook>(fn, [this] {
        m_bHeld = false;
        PostMessage(WM_APP);
      });
    });
  }
  bool RanBehindTimerLook() const { return m_pBehind != nullptr && m_pBehind->Ran(); }
  // The pointer to a screen point, and a move there posted to the bar.
  CDragScript& MoveTo(POINT pt) {
    return Then([this, pt] {
      ::SetCursorPos(pt.x, pt.y);
      POINT ptClient = pt;
      ::ScreenToClient(m_pBar->m_hWnd, &ptClient);
      ::PostMessage(m_pBar->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
    });
  }
  CDragScript& Post(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return Then([this, nMsg, wParam, lParam] { ::PostMessage(m_pBar->m_hWnd, nMsg, wParam, lParam); });
  }
  // A message for another window (the frame): the loop looks at every
  // message of the thread.
  CDragScript& PostTo(CWnd* pWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
    const HWND hWnd = pWnd->m_hWnd;
    return Then([hWnd, nMsg, wParam, lParam] { ::PostMessage(hWnd, nMsg, wParam, lParam); });
  }
  // The left button let go where the pointer is.
  CDragScript& Release() {
    return Then([this] {
      POINT pt;
      ::GetCursorPos(&pt);
      ::ScreenToClient(m_pBar->m_hWnd, &pt);
      ::PostMessage(m_pBar->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    });
  }
  // Runs fn (the press that starts the loop) with the script posted ahead
  // and the pointer at ptPress; false when the watchdog had to end it.
  bool Run(POINT ptPress, const std::function<void()>& fn) {
    ::SetCursorPos(ptPress.x, ptPress.y);
    PumpUntilIdle(200);
    g_pWatched = this;
    m_bWatchdogFired = false;
    const UINT_PTR nWatchdog = ::SetTimer(NULL, 0, orvo::test::ScaledWaitMs(15000), Watchdog);
    PostMessage(WM_APP);
    fn();
    ::KillTimer(NULL, nWatchdog);
    g_pWatched = nullptr;
    return !m_bWatchdogFired;
  }
  size_t StepsRun() const { return m_nNext; }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg != WM_APP) return CWnd::WindowProc(nMsg, wParam, lParam);
    if (m_nNext < m_steps.size()) {
      if (m_steps[m_nNext]()) ++m_nNext;
      if (m_hWnd != NULL && !m_bHeld) PostMessage(WM_APP);
    }
    return 0;
  }

 private:
  static void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD) {
    if (g_pWatched == nullptr) return;
    g_pWatched->m_bWatchdogFired = true;
    CExtControlBar* pBar = g_pWatched->m_pBar;
    if (pBar->m_hWnd != NULL) ::PostMessage(pBar->m_hWnd, WM_CANCELMODE, 0, 0);
  }
  static CDragScript* g_pWatched;

  CExtControlBar* m_pBar;
  std::vector<Wait> m_steps;
  size_t m_nNext = 0;
  bool m_bHeld = false;  // a step waits for the loop to hand a timer's message on
  std::unique_ptr<orvo::test::BehindTimerLook> m_pBehind;
  bool m_bWatchdogFired = false;
};
CDragScript* CDragScript::g_pWatched = nullptr;

// A point of a bar's caption on the screen (its middle, away from the
// buttons at its end) and the press there as the window gets it.
POINT CaptionPoint(CExtControlBar* pBar) {
  const RECT rcWnd = WindowRect(pBar->m_hWnd), rcCaption = pBar->GetCaptionRect();
  return POINT{rcWnd.left + rcCaption.left + 12, rcWnd.top + (rcCaption.top + rcCaption.bottom) / 2};
}
void PressAt(CExtControlBar* pBar, POINT ptScreen) {
  POINT pt = ptScreen;
  ::ScreenToClient(pBar->m_hWnd, &pt);
  pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

// The classic look's drag outlines in LAB's log: every outline drawn is
// erased before the next one is drawn and at the end. "" when so, else
// what broke it.
std::string OutlinePairing(const std::vector<std::string>& lines) {
  std::string strDrawn;
  int nDraws = 0;
  for (const std::string& line : lines) {
    if (line.rfind("outline 2 ", 0) != 0) continue;
    const bool bDraw = line.compare(10, 5, "draw ") == 0;
    const std::string strRect = line.substr(bDraw ? 15 : 16);
    if (bDraw) {
      if (!strDrawn.empty()) return "drawn over " + strDrawn + " without erasing it: " + line;
      strDrawn = strRect;
      ++nDraws;
    } else {
      if (strRect != strDrawn) return "erased " + strRect + " while " + strDrawn + " was drawn";
      strDrawn.clear();
    }
  }
  if (nDraws == 0) return "no outline drawn";
  if (!strDrawn.empty()) return strDrawn + " left drawn at the end";
  return "";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Idle work -------------------------------------------------------------------------------------

void CALLBACK PostEscapeToDraggedBar(HWND, UINT, UINT_PTR, DWORD) {
  if (CExtControlBar* pBar = CExtControlBar::GetDraggedBar()) ::PostMessage(pBar->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
}

TEST(DragLoop, IdleWorkRunsInBothPhasesOnlyWhenAskedFor) {
  struct Case {
    const char* name;
    bool bOn;
    bool bDrag;        // the drag phase; else a click ends the threshold phase
    const char* want;  // what the noted idle work must begin with ("" none at all)
  };
  const Case cases[] = {
      {"threshold phase, asked for", true, false, "t0 t1 t2"},
      {"threshold phase, not asked for", false, false, ""},
      {"drag phase, asked for", true, true, "d0 d1 d2"},
      {"drag phase, not asked for", false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtControlBar* pBar = lab.Bar(kLabTasks);
    const POINT ptPress = CaptionPoint(pBar);
    ASSERT_TRUE(CExtControlBar::SetIdleDuringTracking(c.bOn));
    HeldLeftButton held;
    ASSERT_LT(::GetKeyState(VK_LBUTTON), 0) << "the key state does not hold the button";
    CDragScript script(pBar);
    // One pumped message in the threshold phase, then the click or the move
    // that starts the drag.
    script.Then([] {});
    if (c.bDrag)
      script.MoveTo(POINT{ptPress.x - 40, ptPress.y + 30});
    else
      script.Release();
    // Without idle work nothing ends the drag: Escape comes once the queue
    // has run empty many times (the loop's step timer comes every 50 ms).
    const UINT_PTR nEscape =
        c.bDrag && !c.bOn ? ::SetTimer(NULL, 0, orvo::test::ScaledWaitMs(400), PostEscapeToDraggedBar) : 0;
    theApp.m_strIdle.clear();
    theApp.m_bCounting = true;
    theApp.m_bEscapeAfterDragIdle = c.bDrag;
    const bool bEnded = script.Run(ptPress, [&] { pBar->DragDockTrackingLoop(ptPress, POINT{12, 8}, 1, 1); });
    theApp.m_bCounting = false;
    if (nEscape != 0) ::KillTimer(NULL, nEscape);
    CExtControlBar::SetIdleDuringTracking(false);
    EXPECT_TRUE(bEnded) << "the watchdog ended the loop; idle work seen: " << theApp.m_strIdle;
    if (*c.want == '\0') {
      EXPECT_EQ("", theApp.m_strIdle);
    } else {
      EXPECT_NE(std::string::npos, theApp.m_strIdle.find(c.want)) << theApp.m_strIdle;
      if (!c.bDrag) {
        EXPECT_EQ(std::string::npos, theApp.m_strIdle.find('d')) << theApp.m_strIdle;
      }
    }
    EXPECT_EQ(0, pBar->GetTrackFlags() & (CExtControlBar::kTrackDragging | CExtControlBar::kTrackDragPending));
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
  }
}

// The loop hands every message it does not handle itself to the thread's
// pump, so the thread's filters see it in both phases.
TEST(DragLoop, PumpedMessagesPassTheThreadsFilters) {
  const struct {
    const char* name;
    bool bDrag;
    const char* want;  // the phases in which the filter saw the script's messages
  } cases[] = {
      {"threshold phase", false, "tt"},
      {"drag phase", true, "ttdd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtControlBar* pBar = lab.Bar(kLabTasks);
    const POINT ptPress = CaptionPoint(pBar);
    HeldLeftButton held;
    CDragScript script(pBar);
    script.Then([] {});
    if (c.bDrag)
      script.MoveTo(POINT{ptPress.x - 40, ptPress.y + 30}).Then([] {}).Post(WM_KEYDOWN, VK_ESCAPE, 1);
    else
      script.Release();
    theApp.m_strFiltered.clear();
    theApp.m_hWndFiltered = script.m_hWnd;
    const bool bEnded = script.Run(ptPress, [&] { pBar->DragDockTrackingLoop(ptPress, POINT{12, 8}, 1, 1); });
    theApp.m_hWndFiltered = NULL;
    EXPECT_TRUE(bEnded) << "the watchdog ended the loop; the filter saw: " << theApp.m_strFiltered;
    EXPECT_EQ(c.want, theApp.m_strFiltered.substr(0, std::string(c.want).size()));
    EXPECT_EQ(0, pBar->GetTrackFlags() & (CExtControlBar::kTrackDragging | CExtControlBar::kTrackDragPending));
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
  }
}

// Clicks and cancels ----------------------------------------------------------------------------------

// A press and release without a move is a click: the bar's content takes
// the focus, the capture goes, the pending bit is cleared and nothing moves.
// So also when the release comes right after the loop looked at another
// message.
TEST(DragLoop, AClickWithoutAMoveFocusesTheBarsContent) {
  for (bool bBehindTimer : {false, true}) {
    SCOPED_TRACE(bBehindTimer ? "released right after a look at a timer's message" : "released");
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtControlBar* pBar = lab.Bar(kLabProperties);
    const HWND hList = ::GetDlgItem(pBar->m_hWnd, kLabPanelChild);
    ASSERT_NE(nullptr, hList);
    const HWND hView = ::GetDlgItem(lab.pFrame->m_hWnd, AFX_IDW_PANE_FIRST);
    ::SetFocus(hView);
    ASSERT_EQ(hView, ::GetFocus());
    const RECT rcBefore = WindowRect(pBar->m_hWnd);
    const POINT ptPress = CaptionPoint(pBar);
    HeldLeftButton held;
    CDragScript script(pBar);
    if (bBehindTimer) {
      script.BehindTimerLook([pBar, ptPress] {
        POINT pt = ptPress;
        ::ScreenToClient(pBar->m_hWnd, &pt);
        ::PostMessage(pBar->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
      });
    } else {
      script.Release();
    }
    // The loop itself, as a caller that has not moved the focus calls it.
    EXPECT_TRUE(script.Run(ptPress, [&] {
      pBar->DragDockTrackingLoop(ptPress, POINT{12, 8}, 1, 1);
    })) << "the loop went on until the watchdog cancelled it";
    EXPECT_EQ(hList, ::GetFocus()) << "the focus is on " << ::GetFocus();
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(0, pBar->GetTrackFlags() & (CExtControlBar::kTrackDragging | CExtControlBar::kTrackDragPending));
    EXPECT_TRUE(DragState::Current().IsEmpty());
    EXPECT_EQ(Str(rcBefore), Str(WindowRect(pBar->m_hWnd)));
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, pBar->GetDockBarId());
  }
}

// Every way out of a drag but the release cancels it: the bar stays where
// it was, the outline goes, the capture is released and the frame gets a
// delayed layout. A quit does so too, and stays queued with its code for
// the application's own loop.
TEST(DragLoop, EveryOtherWayOutCancelsTheDrag) {
  struct Case {
    const char* name;
    std::function<void(CDragScript&, CExtControlBar*)> end;
    bool bQuit = false;
  };
  const Case cases[] = {
      {"Escape", [](CDragScript& s, CExtControlBar*) { s.Post(WM_KEYDOWN, VK_ESCAPE, 1); }},
      {"Escape right after the loop looked at a timer's message",
       [](CDragScript& s, CExtControlBar* p) {
         s.BehindTimerLook([p] { ::PostMessage(p->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1); });
       }},
      {"another key", [](CDragScript& s, CExtControlBar*) { s.Post(WM_KEYDOWN, 'A', 1); }},
      {"the right button", [](CDragScript& s, CExtControlBar*) { s.Post(WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON); }},
      {"the middle button", [](CDragScript& s, CExtControlBar*) { s.Post(WM_MBUTTONDOWN, MK_MBUTTON | MK_LBUTTON); }},
      {"a release in a non-client area", [](CDragScript& s, CExtControlBar*) { s.Post(WM_NCLBUTTONUP, HTCAPTION); }},
      {"WM_CANCELMODE", [](CDragScript& s, CExtControlBar*) { s.Post(WM_CANCELMODE); }},
      {"a context menu for the frame",
       [](CDragScript& s, CExtControlBar* p) { s.PostTo(p->m_pDockSite, WM_CONTEXTMENU); }},
      {"another application",
       [](CDragScript& s, CExtControlBar* p) { s.PostTo(p->m_pDockSite, WM_ACTIVATEAPP, FALSE); }},
      {"the capture lost",
       [](CDragScript& s, CExtControlBar* p) {
         s.Then([p] {
           ::ReleaseCapture();
           ::PostMessage(p->m_hWnd, WM_NULL, 0, 0);
         });
       }},
      {"the button let go elsewhere",
       [](CDragScript& s, CExtControlBar* p) {
         s.Then([p] {
           HeldLeftButton::Set(false);
           ::PostMessage(p->m_hWnd, WM_NULL, 0, 0);
         });
       }},
      {"a quit", [](CDragScript& s, CExtControlBar*) { s.Then([] { ::PostQuitMessage(3); }); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtControlBar* pBar = lab.Bar(kLabProperties);
    const RECT rcBefore = WindowRect(pBar->m_hWnd), rcArea = lab.CentralArea();
    const POINT ptPress = CaptionPoint(pBar);
    HeldLeftButton held;
    CDragScript script(pBar);
    // Over the view, then over its left strip: two targets shown.
    script.MoveTo(POINT{(rcArea.left + rcArea.right) / 2, (rcArea.top + rcArea.bottom) / 2})
        .MoveTo(POINT{rcArea.left + 8, (rcArea.top + rcArea.bottom) / 2})
        .Then([&lab] { lab.pFrame->m_nIdleFlags = 0; });
    c.end(script, pBar);
    const bool bEnded = script.Run(ptPress, [&] { PressAt(pBar, ptPress); });
    MSG quit;
    const bool bQuit = ::PeekMessage(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    EXPECT_EQ(c.bQuit, bQuit) << "a quit with code " << (bQuit ? static_cast<int>(quit.wParam) : -1);
    if (c.bQuit && bQuit) {
      EXPECT_EQ(3, static_cast<int>(quit.wParam)) << "the quit's exit code";
    }
    EXPECT_TRUE(bEnded) << "the drag went on until the watchdog cancelled it";
    EXPECT_EQ(0, pBar->GetTrackFlags() & CExtControlBar::kTrackDragging);
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(DragState::Current().IsEmpty());
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, pBar->GetDockBarId());
    EXPECT_EQ(Str(rcBefore), Str(WindowRect(pBar->m_hWnd)));
    EXPECT_NE(0u, lab.pFrame->m_nIdleFlags & CFrameWnd::idleLayout) << "no delayed layout";
    const std::vector<std::string> lines = ReadLogLines();
    EXPECT_EQ("", OutlinePairing(lines)) << Joined(lines);
  }
}

// Ctrl ------------------------------------------------------------------------------------------------

// Ctrl held in this thread's key state, as the loop reads it, or let go;
// let go at the end of the scope.
struct CtrlKey {
  ~CtrlKey() { Set(false); }
  static void Set(bool bDown) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = bDown ? 0x80 : 0;
    ::SetKeyboardState(keys);
  }
};

// Ctrl pressed or let go while the pointer rests over the top edge's band
// re-runs the step: floating with Ctrl, the top edge without. So also when
// the key comes right after the loop looked at another message (a timer's,
// which input overtakes): the loop hands on the message it looked at, and
// meets the key itself next.
TEST(DragLoop, CtrlPressedOrLetGoWhileThePointerRestsChangesTheTarget) {
  struct Case {
    const char* name;
    bool bHeldBefore;   // Ctrl down before the change
    bool bBehindTimer;  // the change comes right after a look at a timer
    int nAfter;         // the kind shown after the change
  };
  const Case cases[] = {
      {"Ctrl pressed", false, false, 0},
      {"Ctrl let go", true, false, 9},
      {"Ctrl pressed behind a timer", false, true, 0},
      {"Ctrl let go behind a timer", true, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtControlBar* pBar = lab.Bar(kLabTasks);
    auto dockBar = [&lab](UINT nId) { return WindowRect(lab.pFrame->GetControlBar(nId)->m_hWnd); };
    // In the top edge's band: 2 pixels inside the outer dock bars' inner
    // edge, away from the sides.
    const RECT rcInside{dockBar(AFX_IDW_DOCKBAR_LEFT).right, dockBar(AFX_IDW_DOCKBAR_TOP).bottom,
                        dockBar(AFX_IDW_DOCKBAR_RIGHT).left, dockBar(AFX_IDW_DOCKBAR_BOTTOM).top};
    const POINT ptBand{(rcInside.left + rcInside.right) / 2 + 40, rcInside.top + 2};
    const POINT ptPress = CaptionPoint(pBar);
    HeldLeftButton held;
    CtrlKey ctrl;
    CDragScript script(pBar);
    const bool bDownAfter = !c.bHeldBefore;
    auto changeCtrl = [pBar, bDownAfter] {
      CtrlKey::Set(bDownAfter);
      ::PostMessage(pBar->m_hWnd, bDownAfter ? WM_KEYDOWN : WM_KEYUP, VK_CONTROL, bDownAfter ? 1 : 0xC0000001);
    };
    auto kindIs = [](int nKind) { return [nKind] { return DragState::Current().m_nKind == nKind; }; };
    const int nBefore = c.bHeldBefore ? 0 : 9;
    int nKindAtBand = -1, nKindBefore = -1, nKindAfter = -1;
    script.MoveTo(POINT{(rcInside.left + rcInside.right) / 2, (rcInside.top + rcInside.bottom) / 2})
        .MoveTo(ptBand)
        .WaitUntil(kindIs(9), 20)
        .Then([&] { nKindAtBand = DragState::Current().m_nKind; });
    if (c.bHeldBefore) {
      script
          .Then([pBar] {
            CtrlKey::Set(true);
            ::PostMessage(pBar->m_hWnd, WM_KEYDOWN, VK_CONTROL, 1);
          })
          .WaitUntil(kindIs(0), 20);
    }
    script.Then([&] { nKindBefore = DragState::Current().m_nKind; });
    if (c.bBehindTimer)
      script.BehindTimerLook(changeCtrl);
    else
      script.Then(changeCtrl);
    script.WaitUntil(kindIs(c.nAfter), 20)
        .Then([&] { nKindAfter = DragState::Current().m_nKind; })
        .Post(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(script.Run(ptPress, [&] { PressAt(pBar, ptPress); }))
        << "the drag went on until the watchdog cancelled it";
    ASSERT_EQ(9, nKindAtBand) << "the fixture's point " << ptBand.x << "," << ptBand.y << " is not in the top band";
    ASSERT_EQ(nBefore, nKindBefore) << "before the change";
    if (c.bBehindTimer) {
      ASSERT_TRUE(script.RanBehindTimerLook()) << "the loop never looked at the timer's message before taking it";
    }
    EXPECT_EQ(c.nAfter, nKindAfter) << "after the change the target did not follow Ctrl";
    EXPECT_EQ(0, pBar->GetTrackFlags() & CExtControlBar::kTrackDragging);
    EXPECT_EQ(nullptr, ::GetCapture());
  }
}

// In the marker look a cancel counts as the drop: the bar stays floating
// where the drag left it.
TEST(DragLoop, EscapeInTheMarkerLookLeavesTheBarFloatingWhereItIs) {
  Lab lab(3);
  ASSERT_NE(nullptr, lab.pFrame);
  CExtControlBar* pBar = lab.Bar(kLabOutput);
  const RECT rcArea = lab.CentralArea();
  const POINT ptPress = CaptionPoint(pBar);
  const POINT ptThere{(rcArea.left + rcArea.right) / 2 + 40, (rcArea.top + rcArea.bottom) / 2 - 40};
  HeldLeftButton held;
  CDragScript script(pBar);
  RECT rcDragged{0, 0, 0, 0};
  script.MoveTo(POINT{ptThere.x - 20, ptThere.y}).MoveTo(ptThere).Then([&] {
    rcDragged = WindowRect(pBar->GetParentFrame()->m_hWnd);
  });
  script.Post(WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(script.Run(ptPress, [&] { PressAt(pBar, ptPress); }));
  PumpUntilIdle(500);
  EXPECT_TRUE(pBar->BarIsFloating());
  EXPECT_EQ(Str(rcDragged), Str(WindowRect(pBar->GetParentFrame()->m_hWnd)));
  EXPECT_EQ(nullptr, ::GetCapture());
}

// In the marker look the outer markers stand round the area inside the
// frame's outer dock bars. Output, docked in the bottom one, stays docked
// while the pointer is over its dock bar and floats when the pointer leaves
// it: the markers then stand round the room it left too, the bottom one at
// the area's bottom edge, not where Output's top edge was.
TEST(DragLoop, TheOuterMarkersStandRoundTheRoomAFloatedBarLeft) {
  Lab lab(3);
  ASSERT_NE(nullptr, lab.pFrame);
  CExtControlBar* pBar = lab.Bar(kLabOutput);
  ASSERT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM), pBar->GetDockBarId());
  const RECT rcDocked = WindowRect(pBar->m_hWnd);
  const RECT rcArea = lab.CentralArea();
  const POINT ptPress = CaptionPoint(pBar);
  const POINT ptThere{(rcArea.left + rcArea.right) / 2 + 40, (rcArea.top + rcArea.bottom) / 2 - 40};
  auto dockBar = [&lab](UINT nId) { return WindowRect(lab.pFrame->GetControlBar(nId)->m_hWnd); };
  HeldLeftButton held;
  CDragScript script(pBar);
  bool bFloating = false;
  RECT rcInside{0, 0, 0, 0}, rcBottomMarker{0, 0, 0, 0};
  int nOuter = 0;
  script.MoveTo(POINT{ptPress.x + 20, ptPress.y + 10}).MoveTo(ptThere).Then([&] {
    bFloating = pBar->BarIsFloating();
    rcInside = RECT{dockBar(AFX_IDW_DOCKBAR_LEFT).right, dockBar(AFX_IDW_DOCKBAR_TOP).bottom,
                    dockBar(AFX_IDW_DOCKBAR_RIGHT).left, dockBar(AFX_IDW_DOCKBAR_BOTTOM).top};
    for (const auto& p : ExtDockMarkers::Outer()) {
      ++nOuter;
      if (p->GetMarkerType() == 1 && p->GetSafeHwnd() != NULL) rcBottomMarker = WindowRect(p->GetSafeHwnd());
    }
  });
  script.Post(WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(script.Run(ptPress, [&] { PressAt(pBar, ptPress); }));
  PumpUntilIdle(500);
  ASSERT_TRUE(bFloating) << "Output did not float as the pointer left its dock bar";
  EXPECT_EQ(4, nOuter);
  ASSERT_LE(rcInside.bottom, rcDocked.bottom) << "the area: " << Str(rcInside);
  EXPECT_GT(rcInside.bottom, rcDocked.top + 20) << "the bottom dock bar kept Output's room: " << Str(rcInside);
  EXPECT_LE(rcBottomMarker.bottom, rcInside.bottom) << Str(rcBottomMarker) << " in " << Str(rcInside);
  EXPECT_GT(rcBottomMarker.top, rcDocked.top) << "the bottom marker is where Output was docked: " << Str(rcBottomMarker)
                                              << ", Output at " << Str(rcDocked);
  EXPECT_EQ(nullptr, ::GetCapture());
}

// Drops ---------------------------------------------------------------------------------------------------

// A bar floated out of a row it shares gives its length to the nearest
// visible bar of the row, looking forward first, then backward.
TEST(DragLoop, ABarFloatedOutOfASharedRowLeavesItsLengthToItsNeighbour) {
  struct Case {
    const char* name;
    bool bTasksBeforeOutput;  // else Output comes before Tasks in the column
    UINT nExpectedHeir;       // the bar that takes Tasks' length
  };
  const Case cases[] = {
      {"Tasks between Properties and Output", true, kLabOutput},
      {"Tasks last, below Output", false, kLabOutput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtControlBar* pProps = lab.Bar(kLabProperties);
    CExtControlBar* pTasks = lab.Bar(kLabTasks);
    CExtControlBar* pOutput = lab.Bar(kLabOutput);
    CExtDockBar* pLeft = DYNAMIC_DOWNCAST(CExtDockBar, pProps->m_pDockBar);
    ASSERT_NE(nullptr, pLeft);
    // Into Properties' column, right after it (and Output after Tasks).
    auto dockBelow = [&](CExtControlBar* pBar, CExtControlBar* pAbove) {
      RECT rc = WindowRect(pAbove->m_hWnd);
      rc.top = rc.bottom - 10;
      CRect rcDrop(rc);
      pLeft->DockControlBar(pBar, &rcDrop);
      lab.Layout();
    };
    if (c.bTasksBeforeOutput) {
      dockBelow(pTasks, pProps);
      dockBelow(pOutput, pTasks);
    } else {
      dockBelow(pOutput, pProps);
      dockBelow(pTasks, pOutput);
    }
    for (CExtControlBar* p : {pTasks, pOutput}) {
      ASSERT_EQ(pLeft, p->m_pDockBar);
      ASSERT_EQ(pProps->GetRowIndex(), p->GetRowIndex()) << "not in Properties' column";
    }
    // The column shared in thirds, every bar above its minimum (the row's
    // layout then shares a change among them all).
    const RECT rcColumn = WindowRect(pLeft->m_hWnd);
    for (CExtControlBar* p : {pProps, pTasks, pOutput})
      p->SetSizeVertDocked(SIZE{p->GetSizeVertDocked().cx, (rcColumn.bottom - rcColumn.top) / 3});
    lab.Layout();
    for (CExtControlBar* p : {pProps, pTasks, pOutput})
      ASSERT_GT(p->GetSizeVertDocked().cy, p->GetMinExtentVert() + 20) << "a bar at its minimum";
    CExtControlBar* pHeir = lab.Bar(c.nExpectedHeir);
    CExtControlBar* pOther = pProps;
    const int nTasks = pTasks->GetSizeVertDocked().cy;
    const int nHeir = pHeir->GetSizeVertDocked().cy;
    const int nOther = pOther->GetSizeVertDocked().cy;
    int nHeirAtDrop = 0, nOtherAtDrop = 0;
    // Dropped off the frame: it floats there.
    const RECT rcFrame = WindowRect(lab.pFrame->m_hWnd);
    const POINT ptPress = CaptionPoint(pTasks);
    HeldLeftButton held;
    CDragScript script(pTasks);
    script.MoveTo(POINT{rcFrame.right + 60, rcFrame.bottom - 100})
        .MoveTo(POINT{rcFrame.right + 80, rcFrame.bottom - 80})
        .Release()
        .Then([&] {
          // Right after the drop.
          nHeirAtDrop = pHeir->GetSizeVertDocked().cy;
          nOtherAtDrop = pOther->GetSizeVertDocked().cy;
        });
    EXPECT_TRUE(script.Run(ptPress, [&] { PressAt(pTasks, ptPress); }));
    PumpUntilIdle(500);
    ASSERT_TRUE(pTasks->BarIsFloating());
    EXPECT_EQ(nHeir + nTasks, nHeirAtDrop) << "Tasks' length " << nTasks << " did not go to the heir";
    EXPECT_EQ(nOther, nOtherAtDrop) << "Properties took a share";
  }
}

// What a drag of a bar to the strip along one side of the central area (0
// top, 1 bottom, 2 left, 3 right) showed there, and where its drop put it.
struct CentralDrop {
  bool bEnded = false;
  int nKindSeen = -1;
  UINT nRingSeen = 0;
  UINT nDockBarId = 0;
  int nRing = -1;  // of the bar's dock bar after the drop; -1 not docked
  std::string strWhere;
};
CentralDrop DropOnCentralStrip(Lab& lab, CExtControlBar* pBar, int nSide) {
  CentralDrop out;
  const RECT a = lab.CentralArea();
  const int xMid = (a.left + a.right) / 2, yMid = (a.top + a.bottom) / 2;
  const POINT ptStrip[] = {{xMid, a.top + 8}, {xMid, a.bottom - 9}, {a.left + 8, yMid}, {a.right - 9, yMid}};
  const POINT pt = ptStrip[nSide];
  out.strWhere = "at " + std::to_string(pt.x) + "," + std::to_string(pt.y) + " of " + Str(a);
  const POINT ptPress = CaptionPoint(pBar);
  HeldLeftButton held;
  CDragScript script(pBar);
  script.MoveTo(POINT{xMid, yMid}).MoveTo(pt).Then([&] {
    out.nKindSeen = DragState::Current().m_nKind;
    out.nRingSeen = DragState::Current().m_nRing;
  });
  script.Release();
  out.bEnded = script.Run(ptPress, [&] { PressAt(pBar, ptPress); });
  PumpUntilIdle(500);
  out.nDockBarId = pBar->GetDockBarId();
  if (CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar))
    out.nRing = static_cast<int>(pDock->GetRingNo());
  return out;
}

// A drop on a strip along an edge of the central area docks the bar in a
// new ring inside that side's innermost one; the classic outline shown on
// the way is erased at every change and at the drop.
TEST(DragLoop, ADropOnTheCentralAreaMakesTheNextRingOfThatSide) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  struct Case {
    UINT nBar;
    int nSide;  // 0 top, 1 bottom, 2 left, 3 right
    int nKind;
    UINT nDockBarId;
    UINT nRing;
  };
  // In turn on one frame. A ring spans the four sides, so each drop makes
  // the ring inside the innermost one, whichever side it is at.
  const Case cases[] = {
      {kLabTasks, 2, 7, AFX_IDW_DOCKBAR_LEFT, 1},   {kLabOutput, 2, 7, AFX_IDW_DOCKBAR_LEFT, 2},
      {kLabOutput, 0, 5, AFX_IDW_DOCKBAR_TOP, 3},   {kLabProperties, 3, 8, AFX_IDW_DOCKBAR_RIGHT, 4},
      {kLabTasks, 1, 6, AFX_IDW_DOCKBAR_BOTTOM, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bar " + std::to_string(c.nBar) + " to side " + std::to_string(c.nSide));
    std::remove(kLog);
    const CentralDrop drop = DropOnCentralStrip(lab, lab.Bar(c.nBar), c.nSide);
    EXPECT_TRUE(drop.bEnded);
    EXPECT_EQ(c.nKind, drop.nKindSeen) << drop.strWhere;
    EXPECT_EQ(c.nRing, drop.nRingSeen) << drop.strWhere;
    EXPECT_EQ(c.nDockBarId, drop.nDockBarId);
    EXPECT_EQ(static_cast<int>(c.nRing), drop.nRing);
    const std::vector<std::string> lines = ReadLogLines();
    EXPECT_EQ("", OutlinePairing(lines)) << Joined(lines);
  }
}

// Far inside the bar's own ring, with no bar in that ring at the two
// neighbouring sides, the drop joins the innermost ring instead of making
// a new one.
TEST(DragLoop, ADropFarInsideJoinsTheInnermostRingWhenItsNeighboursAreEmpty) {
  for (bool bNeighbour : {false, true}) {
    SCOPED_TRACE(bNeighbour ? "Tasks in ring 3 at the right" : "ring 3 empty at the left and right");
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    // Rings 1 to 3, empty; Output stays in ring 0 at the bottom.
    ASSERT_NE(nullptr, CExtDockBar::FindRingDockBar(lab.pFrame, 3, AFX_IDW_DOCKBAR_TOP, true));
    if (bNeighbour)
      CExtDockBar::FindRingDockBar(lab.pFrame, 3, AFX_IDW_DOCKBAR_RIGHT, true)->DockControlBar(lab.Bar(kLabTasks));
    lab.Layout();
    const CentralDrop drop = DropOnCentralStrip(lab, lab.Bar(kLabOutput), 0);
    EXPECT_TRUE(drop.bEnded);
    EXPECT_EQ(5, drop.nKindSeen) << drop.strWhere;
    EXPECT_EQ(bNeighbour ? 4u : 3u, drop.nRingSeen) << drop.strWhere;
    EXPECT_EQ(AFX_IDW_DOCKBAR_TOP, drop.nDockBarId);
    EXPECT_EQ(bNeighbour ? 4 : 3, drop.nRing);
  }
}

// Floating bars -------------------------------------------------------------------------------------------

// A press in a floating bar's own window (beside its content) is the
// frame's caption press: the frame comes forward and active, and the drag
// holds the bar by the frame's caption; a frame made for several bars
// starts no drag.
TEST(DragLoop, APressInAFloatingBarIsItsFramesCaptionDrag) {
  for (bool bMulti : {false, true}) {
    SCOPED_TRACE(bMulti ? "a frame for several bars" : "a frame for one bar");
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtControlBar* pBar = lab.Bar(kLabTasks);
    CExtControlBar* pOther = lab.Bar(kLabOutput);
    ASSERT_TRUE(pBar->FloatBar(POINT{300, 200}));
    ASSERT_TRUE(pOther->FloatBar(POINT{330, 230}));  // above Tasks' frame
    PumpUntilIdle(1000);
    auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pBar->GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    if (bMulti) pMini->m_wndDockBar.m_dwStyle |= CBRS_FLOAT_MULTI;
    lab.pFrame->SetActiveWindow();
    PumpUntilIdle(300);
    // The bar's own client area beside its list box.
    RECT rcClient;
    pBar->GetClientRect(&rcClient);
    pBar->ClientToScreen(&rcClient);
    const POINT ptPress{rcClient.left + 1, rcClient.top + 1};
    ASSERT_EQ(pBar->m_hWnd, ::WindowFromPoint(ptPress))
        << "no room of the bar's own at " << ptPress.x << "," << ptPress.y;
    const RECT rcFrame = WindowRect(pMini->m_hWnd);
    const POINT ptGrab = floatframe::CaptionGrabOffset(ptPress, rcFrame, pBar->GetCaptionRect());
    POINT ptGrabSeen{-1, -1};
    bool bDragged = false;
    HeldLeftButton held;
    CDragScript script(pBar);
    script.MoveTo(POINT{ptPress.x + 30, ptPress.y + 20}).Then([&] {
      bDragged = CExtControlBar::GetDraggedBar() == pBar;
      ptGrabSeen = pBar->GetGrabOffset(CExtControlBar::kGrabFloating);
    });
    script.Post(WM_KEYDOWN, VK_ESCAPE, 1);
    const bool bEnded = script.Run(ptPress, [&] { PressAt(pBar, ptPress); });
    EXPECT_EQ(pMini->m_hWnd, ::GetActiveWindow());
    bool bAbove = false;
    for (HWND h = ::GetWindow(pMini->m_hWnd, GW_HWNDNEXT); h != NULL && !bAbove; h = ::GetWindow(h, GW_HWNDNEXT))
      bAbove = h == pOther->GetParentFrame()->m_hWnd;
    EXPECT_TRUE(bAbove) << "Tasks' frame did not come above Output's";
    if (bMulti) {
      EXPECT_EQ(0u, script.StepsRun()) << "a drag loop ran";
      EXPECT_FALSE(bDragged);
      PumpUntilIdle(300);  // the script runs out here
      continue;
    }
    EXPECT_TRUE(bEnded);
    EXPECT_TRUE(bDragged);
    EXPECT_EQ(ptGrab.x, ptGrabSeen.x) << "the grab offset is not the caption's";
    EXPECT_EQ(ptGrab.y, ptGrabSeen.y) << "the grab offset is not the caption's";
  }
}

// Wherever a floating frame was taken (its caption, its bar's own window),
// it keeps that place under the pointer: dropped away from the frame's
// bars in the classic look it has moved exactly as the pointer did. In the
// marker look a docked bar that the drag floats keeps its place under the
// pointer from the step that floated it on.
TEST(DragLoop, AFloatingFrameKeepsThePlaceThePointerTookItBy) {
  struct Case {
    const char* name;
    int nLook;
    bool bCaption;  // the frame's caption, else the bar's own window
    bool bDocked;   // a docked bar floated by the drag
  };
  const Case cases[] = {
      {"the caption, classic look", 0, true, false},
      {"the bar's own window, classic look", 0, false, false},
      {"a docked bar floated by the drag, marker look", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab(c.nLook);
    ASSERT_NE(nullptr, lab.pFrame);
    CExtControlBar* pBar = lab.Bar(kLabTasks);
    const RECT rcLab = WindowRect(lab.pFrame->m_hWnd);
    // Away from LAB's frame: over the desktop nothing docks.
    const POINT ptAway{rcLab.right + 40, rcLab.top + 120};
    if (!c.bDocked) {
      ASSERT_TRUE(pBar->FloatBar(ptAway));
    }
    PumpUntilIdle(1000);
    auto frameRect = [pBar] {
      CFrameWnd* pFrame = pBar->BarIsFloating() ? pBar->GetParentFrame() : nullptr;
      return pFrame != nullptr ? WindowRect(pFrame->m_hWnd) : RECT{0, 0, 0, 0};
    };
    POINT ptPress = CaptionPoint(pBar);
    auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pBar->GetParentFrame());
    if (!c.bDocked) {
      ASSERT_NE(nullptr, pMini);
      RECT rcClient;
      pBar->GetClientRect(&rcClient);
      pBar->ClientToScreen(&rcClient);
      const RECT rcMini = WindowRect(pMini->m_hWnd), rcCaption = pMini->GetCaptionRect();
      ptPress = c.bCaption
                    ? POINT{rcMini.left + rcCaption.left + 20, rcMini.top + (rcCaption.top + rcCaption.bottom) / 2}
                    : POINT{rcClient.left + 1, rcClient.top + 1};
    }
    const RECT rcBefore = frameRect();
    RECT rcFirst{0, 0, 0, 0}, rcSecond{0, 0, 0, 0};
    const POINT ptFirst = c.bDocked ? ptAway : POINT{ptPress.x + 100, ptPress.y + 60};
    const POINT ptSecond{ptFirst.x + 50, ptFirst.y + 30};
    HeldLeftButton held;
    CDragScript script(pBar);
    script.MoveTo(ptFirst).Then([&] { rcFirst = frameRect(); }).MoveTo(ptSecond).Then([&] { rcSecond = frameRect(); });
    if (c.nLook == 0)
      script.Release();
    else
      script.Post(WM_KEYDOWN, VK_ESCAPE, 1);
    const bool bEnded = script.Run(ptPress, [&] {
      if (c.bCaption) {
        pMini->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptPress.x, ptPress.y));
      } else {
        PressAt(pBar, ptPress);
      }
    });
    PumpUntilIdle(500);
    EXPECT_TRUE(bEnded);
    ASSERT_TRUE(pBar->BarIsFloating());
    const RECT rcAfter = frameRect();
    if (c.bDocked) {
      // From the first step on the frame moves with the pointer.
      EXPECT_EQ(Str(RECT{rcFirst.left + 50, rcFirst.top + 30, rcFirst.right + 50, rcFirst.bottom + 30}), Str(rcSecond))
          << "first step's frame " << Str(rcFirst);
      EXPECT_EQ(Str(rcSecond), Str(rcAfter));
      continue;
    }
    const int dx = ptSecond.x - ptPress.x, dy = ptSecond.y - ptPress.y;
    EXPECT_EQ(Str(RECT{rcBefore.left + dx, rcBefore.top + dy, rcBefore.right + dx, rcBefore.bottom + dy}), Str(rcAfter))
        << "taken at " << ptPress.x << "," << ptPress.y << " of " << Str(rcBefore) << ", let go at " << ptSecond.x
        << "," << ptSecond.y;
  }
}

}  // namespace
