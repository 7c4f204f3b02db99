// Tracking popup menus under Wine, against a "menuhost" receiver window that
// logs the registered menu messages by name, WM_COMMAND and the status-line
// prompt: the tracking state from idle to tracked and back, a second track
// closing the first, a cancelled prepare, the order of the messages, the
// command only in the result variable of a modal track, the thread hooks'
// answers (codes below 0, peeks, clicks and double-clicks outside, a click
// on an item tip, input during the opening animation, the key interval),
// one opening sound for two quick menus,
// the modal loop leaving on WM_QUIT, placement on the screen,
// and 100 open/close cycles against a handle baseline. The menus' input is
// given by calling the hook procedures as Windows does.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <string>
#include <vector>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtSoundPlayer.h"
#include "MenuTrackingState.h"
#include "PopupAnimation.h"
#include "deletion_watch.h"
#include "gdi_object_count.h"
#include "menu_host_kit.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

using menuhost::g_log;
using menuhost::Joined;
using menuhost::WaitInput;

// The receiver answers the prepare messages with the flags the test sets.
BYTE g_nPrepareAnswer = 0;

// The log without the painting messages (a repeated line once).
std::string Told() {
  std::vector<std::string> told;
  for (const std::string& line : g_log)
    if (line != "g_nMsgPopupDrawBackground" && line != "g_nMsgPopupDrawItem" &&
        (told.empty() || told.back() != line))
      told.push_back(line);
  return Joined(told);
}

long long ClockMs() { return static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC; }

LRESULT Mouse(int nCode, UINT nMessage, POINT ptScreen) { return menuhost::Mouse(nMessage, ptScreen, nCode); }
LRESULT KeyDown(WORD vk) { return menuhost::KeyDown(vk); }

class MenuTrack : public menuhost::MenuHostTest {
 public:
  using MenuHostTest::m_hHost;
  using MenuHostTest::NewMenu;
  CExtPopupMenuWnd* m_pParent = nullptr;  // a case's own menu around the one it tracks

 protected:
  MenuTrack() { m_bActivateHost = false; }
  void SetUp() override {
    MenuHostTest::SetUp();
    menuhost::g_bLogPainting = true;
    g_nPrepareAnswer = 0;
    menuhost::g_answer = [](const std::string& strName, WPARAM wParam, LPARAM) -> LRESULT {
      if (strName == "g_nMsgPrepareOneMenuLevel" || strName == "g_nMsgPrepareMenu")
        reinterpret_cast<CExtPopupMenuWnd::MenuPrepareRequest*>(wParam)->nFlags |= g_nPrepareAnswer;
      return 0;
    };
  }
};

TEST_F(MenuTrack, IdleTrackedIdleAndTheCloseIsTold) {
  EXPECT_FALSE(IsMenuTracking());
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
  EXPECT_TRUE(IsMenuTracking());
  CancelMenuTracking();
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_EQ(HHOOK(NULL), ExtMenuTrackingState().m_hMouseHook);
  EXPECT_EQ(HHOOK(NULL), ExtMenuTrackingState().m_hKeyboardHook);
  EXPECT_EQ("g_nMsgPrepareMenu, g_nMsgPrepareOneMenuLevel, g_nMsgPrepareDesktopBk, prompt 57345, "
            "g_nMsgNotifyMenuClosed",
            Told());
}

TEST_F(MenuTrack, ASecondTrackClosesTheFirst) {
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
  const HWND hFirst = Tracked()->GetSafeHwnd();
  g_log.clear();
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, 640, 440));
  EXPECT_FALSE(::IsWindow(hFirst));
  EXPECT_EQ("prompt 57345, g_nMsgNotifyMenuClosed, g_nMsgPrepareMenu, g_nMsgPrepareOneMenuLevel, "
            "g_nMsgPrepareDesktopBk",
            Told());
  EXPECT_TRUE(IsMenuTracking());
}

TEST_F(MenuTrack, ACancelledPrepareShowsNothingAndTracksNothing) {
  for (BYTE nAnswer : {BYTE(0x02)}) {
    g_nPrepareAnswer = nAnswer;
    EXPECT_FALSE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));  // the track owns the menu either way
    EXPECT_FALSE(IsMenuTracking());
    EXPECT_EQ(HHOOK(NULL), ExtMenuTrackingState().m_hKeyboardHook);
  }
}

// A menu whose command-UI pass runs a handler that ends every tracking.
class CEndingUpdateMenu : public CExtPopupMenuWnd {
 public:
  void UpdateCmdUI() override { CancelMenuTracking(); }
};

// The answer tells the caller what it still holds. Outside no-track mode
// every false answer has deleted the menu handed over, once; only a menu
// that was never the caller's to hand over (the tracked one itself, a
// sub-menu of another) stays where it was, undeleted. In no-track mode a
// refused menu stays the caller's.
TEST_F(MenuTrack, AFailedTrackHasDeletedTheMenuItWasHandedOnce) {
  struct Case {
    const char* name;
    // Makes the menu to hand over, and what stands around it.
    CExtPopupMenuWnd* (*make)(MenuTrack& t);
    UINT nFlags;
    int nDeletes;  // by the failed track
  };
  static const Case kCases[] = {
      {"the receiver cancels its preparing",
       [](MenuTrack& t) {
         g_nPrepareAnswer = CExtPopupMenuWnd::MenuPrepareRequest::kCancel;
         return t.NewMenu();
       },
       0, 1},
      {"an update handler ends the tracking",
       [](MenuTrack& t) -> CExtPopupMenuWnd* {
         CExtPopupMenuWnd* p = new CEndingUpdateMenu;
         p->CreatePopupMenu(t.m_hHost);
         p->ItemInsertCommand(100, -1, "Item");
         return p;
       },
       0, 1},
      {"shown already, in no-track mode",
       [](MenuTrack& t) {
         CExtPopupMenuWnd* p = t.NewMenu();
         return p->TrackPopupMenu(kExtTrackNoTrack, 620, 420) ? p : nullptr;
       },
       0, 1},
      {"the tracked menu itself",
       [](MenuTrack& t) {
         CExtPopupMenuWnd* p = t.NewMenu();
         return p->TrackPopupMenu(0, 620, 420) ? p : nullptr;
       },
       0, 0},
      {"a sub-menu of another menu",
       [](MenuTrack& t) {
         CExtPopupMenuWnd* pParent = t.NewMenu({"First", "*More"});
         t.m_pParent = pParent;
         return pParent->ItemGetPopup(1);
       },
       0, 0},
      {"no-track mode, the receiver cancels",
       [](MenuTrack& t) {
         g_nPrepareAnswer = CExtPopupMenuWnd::MenuPrepareRequest::kCancel;
         return t.NewMenu();
       },
       kExtTrackNoTrack, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_nPrepareAnswer = 0;
    m_pParent = nullptr;
    CExtPopupMenuWnd* pMenu = c.make(*this);
    ASSERT_NE(nullptr, pMenu);
    orvo::test::DeletionWatch watch;
    ASSERT_TRUE(watch.Active());
    const bool bTracked = pMenu->TrackPopupMenu(c.nFlags, 620, 420);
    EXPECT_FALSE(bTracked);
    EXPECT_EQ(c.nDeletes, watch.Deletes(pMenu)) << watch.Describe();
    // What was not deleted is still whose it was.
    if (pMenu == Tracked()) {
      EXPECT_NE(HWND(NULL), pMenu->GetSafeHwnd()) << "the tracked menu lost its window";
    }
    CancelMenuTracking();
    if (m_pParent != nullptr) {
      delete m_pParent;
    } else if (watch.Deletes(pMenu) == 0) {
      delete pMenu;  // the caller's still
    }
    EXPECT_EQ(1, watch.Deletes(pMenu)) << "in the end; " << watch.Describe();
  }
  g_nPrepareAnswer = 0;
}

struct SeenWindows {
  HWND hHost;
  std::vector<std::string> names;
};

BOOL CALLBACK NoteVisibleWindow(HWND hWnd, LPARAM lParam) {
  SeenWindows& s = *reinterpret_cast<SeenWindows*>(lParam);
  char szClass[64] = "";
  ::GetClassNameA(hWnd, szClass, sizeof(szClass));
  if (hWnd != s.hHost && ::IsWindowVisible(hWnd)) s.names.push_back(szClass);
  return TRUE;
}

// This thread's visible windows other than the host, by class name.
std::string OtherVisibleWindows(HWND hHost) {
  SeenWindows seen{hHost, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), NoteVisibleWindow, reinterpret_cast<LPARAM>(&seen));
  return Joined(seen.names);
}

// The receiver may end the tracking while it is asked to prepare a level
// or the desktop beneath it: every level is deleted then, once, and the
// level being shown is left alone: no window is made for it and nothing
// more is sent for it, or painted; a track so ended answers false. A
// receiver that removes the row of the sub-menu being shown deletes that
// level alone; the rest stays tracked.
TEST_F(MenuTrack, ALevelWhoseReceiverEndsTheTrackingIsLeftAlone) {
  struct Case {
    const char* name;
    const char* message;  // answered by ending the tracking (or removing the row)
    bool bSubMenu;        // the level shown is the sub-menu, else the top level
    bool bRemoveRow;      // the answer removes the sub-menu's row instead
  };
  static const Case kCases[] = {
      {"the top level, preparing the menu", "g_nMsgPrepareMenu", false, false},
      {"the top level, preparing its level", "g_nMsgPrepareOneMenuLevel", false, false},
      {"the top level, the desktop beneath it", "g_nMsgPrepareDesktopBk", false, false},
      {"a sub-menu, preparing its level", "g_nMsgPrepareOneMenuLevel", true, false},
      {"a sub-menu, the desktop beneath it", "g_nMsgPrepareDesktopBk", true, false},
      {"a sub-menu whose row goes, preparing its level", "g_nMsgPrepareOneMenuLevel", true, true},
      {"a sub-menu whose row goes, the desktop beneath it", "g_nMsgPrepareDesktopBk", true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CExtPopupMenuWnd* pTop = NewMenu({"First", "*More"});
    CExtPopupMenuWnd* pSub = pTop->ItemGetPopup(1);
    ASSERT_NE(nullptr, pSub);
    if (c.bSubMenu) {
      ASSERT_TRUE(Track(pTop));
    }
    const CExtPopupMenuWnd* pLevel = c.bSubMenu ? pSub : pTop;
    orvo::test::DeletionWatch watch;
    ASSERT_TRUE(watch.Active());
    int nAnswered = 0;
    menuhost::g_answer = [&](const std::string& strName, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // The prepare messages carry the level in lParam, the desktop's in wParam.
      const LPARAM lLevel = strName == "g_nMsgPrepareDesktopBk" ? static_cast<LPARAM>(wParam) : lParam;
      if (strName != c.message || lLevel != reinterpret_cast<LPARAM>(pLevel) || nAnswered++ != 0) return 0;
      if (c.bRemoveRow) {
        pTop->ItemRemove(1);
      } else {
        CancelMenuTracking();
      }
      return 0;
    };
    g_log.clear();
    if (c.bSubMenu) {
      pTop->SelectItem(1, true, true, true);
    } else {
      EXPECT_FALSE(pTop->TrackPopupMenu(0, 620, 420));
    }
    menuhost::PumpPosted();
    menuhost::g_answer = nullptr;
    EXPECT_EQ(1, nAnswered) << Told();
    EXPECT_EQ(c.bRemoveRow, IsMenuTracking());
    EXPECT_EQ(c.bRemoveRow ? 0 : 1, watch.Deletes(pTop)) << watch.Describe();
    EXPECT_EQ(1, watch.Deletes(pSub)) << watch.Describe();
    EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
    // The host logs a message once it has answered it: the ending one
    // last, and after a removed row only the painting of the level that
    // stays.
    if (c.bRemoveRow) {
      const std::string strTold = Told();
      const size_t nLast = strTold.rfind(", ");
      EXPECT_EQ(c.message, nLast == std::string::npos ? strTold : strTold.substr(nLast + 2)) << "told: " << strTold;
    } else {
      EXPECT_EQ(c.message, g_log.empty() ? std::string() : g_log.back()) << "told: " << Told();
    }
    CExtPopupMenuWnd* pTracked = Tracked();
    const HWND hTracked = pTracked != nullptr ? pTracked->GetSafeHwnd() : NULL;
    CancelMenuTracking();
    EXPECT_EQ(1, watch.Deletes(pTop)) << "in the end; " << watch.Describe();
    EXPECT_EQ("", OtherVisibleWindows(m_hHost)) << "the tracked menu's was " << hTracked;
  }
}

// A track asked for while the tracking closes (here by the receiver, as
// it hears that the last menu closed) is refused, and its menu deleted
// once.
TEST_F(MenuTrack, ATrackWhileTheTrackingClosesIsRefusedAndItsMenuDeletedOnce) {
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(0, 620, 420));
  CExtPopupMenuWnd* pLate = NewMenu();
  orvo::test::DeletionWatch watch;
  ASSERT_TRUE(watch.Active());
  int nAnswer = -1;
  menuhost::g_answer = [&](const std::string& strName, WPARAM, LPARAM) -> LRESULT {
    if (strName == "g_nMsgNotifyMenuClosed" && nAnswer < 0) nAnswer = pLate->TrackPopupMenu(0, 640, 440) ? 1 : 0;
    return 0;
  };
  CancelMenuTracking();
  menuhost::g_answer = nullptr;
  EXPECT_EQ(0, nAnswer);
  EXPECT_EQ(1, watch.Deletes(pLate)) << watch.Describe();
  EXPECT_FALSE(IsMenuTracking());
}

TEST_F(MenuTrack, CustomDrawThenCommandThenClosedInThatOrder) {
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackCustomDraw, 620, 420));
  ASSERT_TRUE(WaitInput());
  orvo::test::PumpMessagesUntil([] { return false; }, 60);
  EXPECT_EQ(1, KeyDown(VK_DOWN));
  const long long t = ClockMs();
  orvo::test::PumpMessagesUntil([&] { return ClockMs() - t > 25; }, 10000);
  EXPECT_EQ(1, KeyDown(VK_RETURN));
  ASSERT_TRUE(orvo::test::PumpMessagesUntil(
      [] { return !IsMenuTracking() && !g_log.empty() && g_log.back() == "WM_COMMAND 100"; }, 10000))
      << Joined(g_log);
  orvo::test::PumpMessagesUntil([] { return false; }, 50);
  std::vector<std::string> order;
  for (const std::string& line : g_log)
    // The selection's own messages (the covering notice, the item's prompt)
    // are not part of the order checked here.
    if (line != "g_nMsgPopupDrawBackground" && line != "g_nMsgPrepareDesktopBk" && line.rfind("prompt ", 0) != 0 &&
        line != "g_nMsgItemCoveringNotification" && (order.empty() || order.back() != line))
      order.push_back(line);
  EXPECT_EQ("g_nMsgPrepareMenu, g_nMsgPrepareOneMenuLevel, g_nMsgPopupDrawItem, g_nMsgNotifyMenuClosed, "
            "WM_COMMAND 100",
            Joined(order));
}

// While the opening animation runs (the input lock holds) presses and
// releases on an item and outside, and keys, do nothing; once it has
// ended the same click picks the item.
TEST_F(MenuTrack, InputDuringTheOpeningAnimationIsIgnored) {
  CExtPopupBaseWnd::g_nDefaultAnimationKind = popupanim::kFade;
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
  // Nothing was dispatched since: the animation's timer has not ticked.
  ASSERT_NE(nullptr, ExtMenuTrackingState().GetInputLock()) << "no opening animation";
  CExtPopupMenuWnd* pMenu = Tracked();
  RECT rcItem;
  ASSERT_TRUE(pMenu->GetItemRect(0, rcItem, false));
  ::MapWindowPoints(pMenu->GetSafeHwnd(), NULL, reinterpret_cast<POINT*>(&rcItem), 2);
  const POINT ptItem{(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
  const POINT ptOutside{610, 530};  // on the host, left of the menu
  g_log.clear();
  for (const POINT& pt : {ptItem, ptOutside}) {
    for (UINT nMessage : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP)}) {
      EXPECT_EQ(1, Mouse(HC_ACTION, nMessage, pt)) << nMessage << " at " << pt.x << "," << pt.y;
      EXPECT_TRUE(IsMenuTracking()) << nMessage << " at " << pt.x << "," << pt.y;
    }
  }
  EXPECT_EQ(1, KeyDown(VK_RETURN));
  EXPECT_EQ(1, KeyDown(VK_ESCAPE));
  EXPECT_TRUE(IsMenuTracking());
  ASSERT_NE(nullptr, ExtMenuTrackingState().GetInputLock()) << "the animation ended before the input came";
  ASSERT_TRUE(WaitInput());
  orvo::test::PumpMessagesUntil([] { return false; }, 50);
  EXPECT_TRUE(IsMenuTracking());
  EXPECT_EQ(std::string::npos, Joined(g_log).find("WM_COMMAND")) << Joined(g_log);
  // The same click now.
  Mouse(HC_ACTION, WM_LBUTTONDOWN, ptItem);
  Mouse(HC_ACTION, WM_LBUTTONUP, ptItem);
  EXPECT_TRUE(orvo::test::PumpMessagesUntil([] { return !g_log.empty() && g_log.back() == "WM_COMMAND 100"; }, 10000))
      << Joined(g_log);
}

// A press on the tip of an item, where the tip lies outside the menu, is
// the menu's: the menu stays and nothing is picked. The same press once
// the tip has gone lands outside and closes the menu.
TEST_F(MenuTrack, AClickOnTheItemTipKeepsTheMenu) {
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
  ASSERT_TRUE(WaitInput());
  CExtPopupMenuWnd* pMenu = Tracked();
  const HWND hMenu = pMenu->GetSafeHwnd();
  RECT rcItem;
  ASSERT_TRUE(pMenu->GetItemRect(0, rcItem, false));
  ::MapWindowPoints(hMenu, NULL, reinterpret_cast<POINT*>(&rcItem), 2);
  // The tip stays while the pointer is on its item.
  const POINT ptItem{(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
  ::SetCursorPos(ptItem.x, ptItem.y);
  // The move selects the item (which hides any tip) before the tip shows.
  Mouse(HC_ACTION, WM_MOUSEMOVE, ptItem);
  orvo::test::PumpMessagesUntil([] { return false; }, 50);
  ASSERT_EQ(0, pMenu->GetCurrentItem());
  CExtPopupMenuTipWnd& tip = pMenu->GetItemTip();
  tip.SetTipStyle(2);  // a balloon: above the first item, so above the menu
  tip.SetText("A tip long enough to reach past the menu's right edge");
  ASSERT_TRUE(tip.Show(hMenu, rcItem));
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([&] { return ::IsWindowVisible(tip.GetSafeHwnd()) != FALSE; }, 20000));
  // A point of the tip outside the menu.
  const RECT rcMenu = TrackedRect();
  RECT rcTip;
  ::GetWindowRect(tip.GetSafeHwnd(), &rcTip);
  POINT pt{-1, -1};
  for (int y = rcTip.top; y < rcTip.bottom && pt.x < 0; y += 2)
    for (int x = rcTip.left; x < rcTip.right && pt.x < 0; x += 2) {
      const POINT p{x, y};
      if (!::PtInRect(&rcMenu, p) && ::WindowFromPoint(p) == tip.GetSafeHwnd()) pt = p;
    }
  ASSERT_GE(pt.x, 0) << "no point of the tip lies outside the menu";
  g_log.clear();
  EXPECT_EQ(1, Mouse(HC_ACTION, WM_LBUTTONDOWN, pt));
  Mouse(HC_ACTION, WM_LBUTTONUP, pt);
  orvo::test::PumpMessagesUntil([] { return false; }, 50);
  EXPECT_TRUE(IsMenuTracking());
  EXPECT_TRUE(::IsWindow(hMenu));
  EXPECT_EQ(std::string::npos, Joined(g_log).find("WM_COMMAND")) << Joined(g_log);
  tip.Hide();
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([&] { return ::WindowFromPoint(pt) != tip.GetSafeHwnd(); }, 10000));
  EXPECT_EQ(0, Mouse(HC_ACTION, WM_LBUTTONDOWN, pt));
  EXPECT_FALSE(IsMenuTracking());
}

// The opening sound: a second menu whose opening ends while the first
// one's "MenuPopup" still plays gives no second sound (one worker at a
// time), and the worker ends once its sound has.
std::atomic<int> g_nPopupSounds{0};
HANDLE g_hSoundRelease = NULL;
BOOL WINAPI HeldPlaySound(LPCSTR pszSound, HMODULE, DWORD) {
  if (pszSound != nullptr && std::string(pszSound) == "MenuPopup") {
    ++g_nPopupSounds;
    ::WaitForSingleObject(g_hSoundRelease, 60000);
  }
  return TRUE;
}

TEST_F(MenuTrack, TwoQuickMenusPlayOneSoundAndTheWorkerEnds) {
  ASSERT_TRUE(ExtSoundThreadGate::Current()->WaitForWorker(60000)) << "an earlier menu's sound still plays";
  struct HeldSound {
    HeldSound() {
      g_hSoundRelease = ::CreateEventA(NULL, TRUE, FALSE, NULL);
      g_nPopupSounds = 0;
      CExtSoundPlayer::SetPlaySoundProc(&HeldPlaySound);
    }
    ~HeldSound() {  // on every way out: the worker is let go and awaited
      ::SetEvent(g_hSoundRelease);
      ExtSoundThreadGate::Current()->WaitForWorker(60000);
      CExtSoundPlayer::SetPlaySoundProc(nullptr);
      ::CloseHandle(g_hSoundRelease);
      g_hSoundRelease = NULL;
    }
  } held;
  CExtPopupBaseWnd::g_nDefaultAnimationKind = popupanim::kFade;
  for (int x : {620, 640}) {
    ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, x, 420));
    ASSERT_TRUE(WaitInput()) << "the opening never ended";
  }
  CancelMenuTracking();
  ::SetEvent(g_hSoundRelease);
  EXPECT_TRUE(ExtSoundThreadGate::Current()->WaitForWorker(60000)) << "the sound's worker never ended";
  EXPECT_EQ(1, g_nPopupSounds.load());
}

// A thread timer ends the tracked menu with command 101 once it takes
// input (once); the receiver opens another menu when that command reaches
// it.
bool g_bCommand101Chosen = false;
void CALLBACK ChooseCommand101(HWND, UINT, UINT_PTR, DWORD) {
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  if (g_bCommand101Chosen || pMenu == nullptr || ExtMenuTrackingState().GetInputLock() != nullptr) return;
  g_bCommand101Chosen = true;
  pMenu->EndTrackingWithCommand(101);
}
// The test's bound: a modal track that no command ended is cancelled.
void CALLBACK CancelAnyTrack(HWND, UINT, UINT_PTR, DWORD) { CancelMenuTracking(); }
WNDPROC g_pfnHostProc = nullptr;
CExtPopupMenuWnd* g_pOpenedByCommand = nullptr;
LRESULT CALLBACK OpenMenuOnCommand101(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_COMMAND && LOWORD(wParam) == 101 && g_pOpenedByCommand != nullptr) {
    CExtPopupMenuWnd* pMenu = g_pOpenedByCommand;
    g_pOpenedByCommand = nullptr;
    pMenu->TrackPopupMenu(kExtTrackNoAnimation, 640, 440);  // the tracking's now
  }
  return ::CallWindowProcA(g_pfnHostProc, hWnd, nMessage, wParam, lParam);
}

// A command chosen in a modal menu may open another menu, tracked without
// waiting: that menu is still open when the modal track returns. The end
// of the modal track closes its own menu, no other.
TEST_F(MenuTrack, AMenuOpenedByTheCommandOfAModalMenuStaysOpen) {
  g_pOpenedByCommand = NewMenu();
  g_bCommand101Chosen = false;
  g_pfnHostProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(m_hHost, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OpenMenuOnCommand101)));
  const UINT_PTR nTimer = ::SetTimer(NULL, 0, 30, ChooseCommand101);
  const UINT_PTR nBound = ::SetTimer(NULL, 0, orvo::test::ScaledWaitMs(30000), CancelAnyTrack);
  UINT nResult = 0;
  const bool bTracked =
      NewMenu()->TrackPopupMenu(kExtTrackModal | kExtTrackNoAnimation, 620, 420, NULL, NULL, NULL, &nResult);
  ::KillTimer(NULL, nTimer);
  ::KillTimer(NULL, nBound);
  ::SetWindowLongPtrA(m_hHost, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnHostProc));
  EXPECT_TRUE(bTracked);
  EXPECT_EQ(101u, nResult);
  EXPECT_EQ(nullptr, g_pOpenedByCommand) << "the command never reached the receiver: " << Told();
  EXPECT_TRUE(IsMenuTracking()) << "the menu the command opened was closed with the modal one: " << Told();
  CancelMenuTracking();
  delete g_pOpenedByCommand;  // not tracked when the command never came
  g_pOpenedByCommand = nullptr;
}

// A modal track: the keys come from a thread timer, through the hook.
std::vector<WORD> g_keys;
long long g_nLastKey = 0;
void CALLBACK TypeKey(HWND, UINT, UINT_PTR, DWORD) {
  if (g_keys.empty() || ExtMenuTrackingState().GetInputLock() != nullptr || !IsMenuTracking()) return;
  if (ClockMs() - g_nLastKey < 40) return;
  g_nLastKey = ClockMs();
  KeyDown(g_keys.front());
  g_keys.erase(g_keys.begin());
  // Spaced again from the call's return: the hook stamps the key inside the
  // call, and a thread held up there (a loaded machine) must not bring the
  // next key inside the hook's interval.
  g_nLastKey = ClockMs();
}

TEST_F(MenuTrack, ModalTrackGivesTheIdAndWithFlag200NoCommand) {
  struct Case {
    UINT nFlags;
    const char* expected;
  };
  for (const Case& c : {Case{0x80, "101 WM_COMMAND 101"}, Case{0x280, "101"}}) {
    g_log.clear();
    g_keys = {VK_DOWN, VK_DOWN, VK_RETURN};
    const UINT_PTR nTimer = ::SetTimer(NULL, 0, 20, TypeKey);
    UINT nResult = 77;
    EXPECT_TRUE(NewMenu()->TrackPopupMenu(c.nFlags, 620, 420, NULL, NULL, NULL, &nResult));
    ::KillTimer(NULL, nTimer);
    EXPECT_FALSE(IsMenuTracking());
    orvo::test::PumpMessagesUntil([] { return false; }, 50);
    std::string s = std::to_string(nResult);
    for (const std::string& line : g_log)
      if (line.rfind("WM_COMMAND", 0) == 0) s += " " + line;
    EXPECT_EQ(c.expected, s) << Joined(g_log);
  }
}

TEST_F(MenuTrack, ANonModalTrackClearsTheResultAndKeepsNoPointer) {
  UINT nResult = 77;
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackReturnCommand, 620, 420, NULL, NULL, NULL, &nResult));
  EXPECT_EQ(0u, nResult);
  EXPECT_EQ(nullptr, ExtMenuTrackingState().GetResultSlot());
}

TEST_F(MenuTrack, HookCodesBelowZeroAndPeeksAreNotEvents) {
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
  ASSERT_TRUE(WaitInput());
  const POINT ptOutside{610, 530};  // on the host, below the menu
  for (int nCode : {-1, HC_NOREMOVE}) {
    Mouse(nCode, WM_LBUTTONDOWN, ptOutside);
    EXPECT_TRUE(IsMenuTracking()) << nCode;
    MenuHookProcKeyboard(nCode, VK_ESCAPE, 1);
    EXPECT_TRUE(IsMenuTracking()) << nCode;
  }
  // A double-click outside passes untouched and keeps the menu.
  EXPECT_EQ(0, Mouse(HC_ACTION, WM_LBUTTONDBLCLK, ptOutside));
  EXPECT_TRUE(IsMenuTracking());
  // A click on the menu is eaten and keeps it; a press outside closes it
  // and goes on to the window under the cursor.
  const RECT rc = TrackedRect();
  EXPECT_EQ(1, Mouse(HC_ACTION, WM_LBUTTONDOWN, POINT{rc.left + 5, rc.top + 5}));
  EXPECT_TRUE(IsMenuTracking());
  EXPECT_EQ(0, Mouse(HC_ACTION, WM_LBUTTONDOWN, ptOutside));
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_EQ(HHOOK(NULL), ExtMenuTrackingState().m_hMouseHook);
}

TEST_F(MenuTrack, KeysComingSoonerThan20msAreEaten) {
  ASSERT_TRUE(NewMenu(8)->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
  ASSERT_TRUE(WaitInput());
  CExtPopupMenuWnd* pMenu = Tracked();
  // Downs 5 ms apart for about 100 ms: the selection moves one step per
  // 20 ms at most.
  int nSteps = 0, nKeys = 0, nLast = pMenu->GetCurrentItem();
  const long long t0 = ClockMs();
  long long tNext = t0, tStep = t0;
  while (ClockMs() - t0 < 100) {
    if (ClockMs() < tNext) continue;
    tNext += 5;
    KeyDown(VK_DOWN);
    ++nKeys;
    if (pMenu->GetCurrentItem() != nLast) ++nSteps, tStep = ClockMs();
    nLast = pMenu->GetCurrentItem();
  }
  const long long nElapsed = ClockMs() - t0;
  EXPECT_LE(nSteps, nElapsed / 20 + 1) << nKeys << " keys in " << nElapsed << " ms";
  // Not every key is eaten: one well after the last step moves the
  // selection. (On a loaded machine the burst's keys may all come within
  // a few milliseconds of one step, so its own count proves nothing.)
  while (ClockMs() - tStep < 60) {
  }
  KeyDown(VK_DOWN);
  EXPECT_NE(nLast, pMenu->GetCurrentItem()) << nKeys << " keys, " << nSteps << " steps before";
}

// The modal loop leaves on WM_QUIT, closes the menu and leaves one WM_QUIT
// for the thread's own loop.
void CALLBACK PostQuit(HWND, UINT, UINT_PTR nId, DWORD) {
  ::KillTimer(NULL, nId);
  ::PostQuitMessage(7);
}

TEST_F(MenuTrack, ModalLoopLeavesOnQuitAndPostsItOnce) {
  const UINT_PTR nTimer = ::SetTimer(NULL, 0, 50, PostQuit);
  const DWORD dwStart = ::GetTickCount();
  EXPECT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackModal, 620, 420));
  ::KillTimer(NULL, nTimer);
  EXPECT_LT(::GetTickCount() - dwStart, orvo::test::ScaledWaitMs(10000));
  EXPECT_FALSE(IsMenuTracking());
  int nQuits = 0;
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) {
      ++nQuits;
      EXPECT_EQ(7u, msg.wParam);
    }
  EXPECT_EQ(1, nQuits);
}

TEST_F(MenuTrack, PlacedOnScreenAtTheCornersBelowARectangleAndScrolledWhenTall) {
  RECT rcWork;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
  struct Corner {
    POINT pt;
    bool bUp, bLeft;
  };
  const Corner kCorners[] = {{{rcWork.left + 1, rcWork.top + 1}, false, false},
                             {{rcWork.right - 2, rcWork.top + 1}, false, true},
                             {{rcWork.left + 1, rcWork.bottom - 2}, true, false},
                             {{rcWork.right - 2, rcWork.bottom - 2}, true, true}};
  for (const Corner& c : kCorners) {
    ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, c.pt.x, c.pt.y));
    const RECT rc = TrackedRect();
    EXPECT_TRUE(rc.left >= rcWork.left && rc.top >= rcWork.top && rc.right <= rcWork.right &&
                rc.bottom <= rcWork.bottom)
        << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    EXPECT_EQ(c.bUp, rc.bottom <= c.pt.y) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(c.bLeft, rc.right <= c.pt.x) << c.pt.x << "," << c.pt.y;
    CancelMenuTracking();
  }
  // Alignment 4 with the point (-1, -1): below the rectangle, left edges
  // level.
  const RECT rcButton{300, 200, 380, 224};
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignBelow, -1, -1, &rcButton));
  RECT rc = TrackedRect();
  EXPECT_EQ(rcButton.left, rc.left);
  EXPECT_EQ(rcButton.bottom, rc.top);
  CancelMenuTracking();
  // A menu taller than the screen gets scroll areas and ends at the bottom.
  ASSERT_TRUE(NewMenu(120)->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
  rc = TrackedRect();
  EXPECT_LE(rc.bottom, rcWork.bottom);
  EXPECT_GE(rc.top, rcWork.top);
  EXPECT_NE(0u, Tracked()->m_dwMenuFlags & ExtPopupMenuCore::kMenuNeedsScrolling);
}

// The receiver is offered every row of the tracked menu and of its
// sub-menus, which are shown without the flag themselves, as long as the
// tracked top level asked for it; a top level that did not ask offers no
// row anywhere.
TEST_F(MenuTrack, SubMenuRowsAreOfferedToTheReceiverWhenTheTrackedMenuAsks) {
  for (UINT nFlags : {UINT(kExtTrackCustomDraw), 0u}) {
    SCOPED_TRACE(nFlags);
    std::vector<const CExtPopupMenuWnd*> offeredBy;
    menuhost::g_answer = [&](const std::string& strName, WPARAM, LPARAM lParam) -> LRESULT {
      if (strName == "g_nMsgPopupDrawItem")
        offeredBy.push_back(reinterpret_cast<const CExtPopupMenuWnd::DRAWITEMDATA*>(lParam)->pPopup);
      return 0;
    };
    ASSERT_TRUE(Track(NewMenu({"First", "*More"}), nFlags));
    CExtPopupMenuWnd* pTop = Tracked();
    CExtPopupMenuWnd* pSub = pTop->ItemGetPopup(1);
    ASSERT_NE(nullptr, pSub);
    pTop->SelectItem(1, true, true, false);
    ASSERT_TRUE(pSub->GetSafeHwnd() != NULL && ::IsWindowVisible(pSub->GetSafeHwnd()));
    ::RedrawWindow(pSub->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ::RedrawWindow(pTop->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    const size_t nBySub = std::count(offeredBy.begin(), offeredBy.end(), pSub);
    const size_t nByTop = std::count(offeredBy.begin(), offeredBy.end(), pTop);
    if (nFlags != 0) {
      EXPECT_GE(nBySub, 2u) << "both rows of the sub-menu";
      EXPECT_GE(nByTop, 2u) << "both rows of the top level";
    } else {
      EXPECT_EQ(0u, offeredBy.size());
    }
    CancelMenuTracking();
    menuhost::g_answer = nullptr;
  }
}

// A menu shown in no-track mode (0x4000) is not tracked; neither it nor
// the sub-menus it opens mark rows as rarely used, however little their
// commands were used, and no row is offered to the receiver.
TEST_F(MenuTrack, ANoTrackMenuAndItsSubMenusMarkNoRowRarelyUsed) {
  int nOffered = 0;
  menuhost::g_answer = [&](const std::string& strName, WPARAM, LPARAM) -> LRESULT {
    if (strName == "g_nMsgPopupDrawItem") ++nOffered;
    return 0;
  };
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
  ASSERT_TRUE(pMenu->CreatePopupMenu(m_hHost));
  ASSERT_TRUE(menuhost::AddUsedAndNeverUsedCommands(pMenu));
  // The same commands, two used and two never used.
  CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd;
  for (UINT nId = 100; nId < 104; ++nId) ASSERT_TRUE(pSub->InsertCommandItem(nId));
  ASSERT_TRUE(pMenu->InsertSubMenu(pSub, -1, "More"));
  ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackNoTrack | kExtTrackCustomDraw, 620, 420));
  EXPECT_FALSE(IsMenuTracking());
  pMenu->SelectItem(4, true, true, false);
  ASSERT_TRUE(pSub->GetSafeHwnd() != NULL && ::IsWindowVisible(pSub->GetSafeHwnd()));
  for (CExtPopupMenuWnd* p : {pMenu, pSub}) {
    ::RedrawWindow(p->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    std::vector<ExtVisibleItem> list;
    p->BuildVisibleItemList(list);
    ASSERT_GE(list.size(), 4u);
    for (const ExtVisibleItem& entry : list)
      EXPECT_EQ(0, entry.nKind & (ExtVisibleItem::kRarelyUsed | ExtVisibleItem::kRarelyUsedPrev |
                                  ExtVisibleItem::kRarelyUsedNext))
          << (p == pMenu ? "menu" : "sub-menu") << " row " << entry.nIndex;
  }
  EXPECT_EQ(0, nOffered);
  // A menu that was never tracked is its caller's.
  delete pMenu;
  menuhost::g_answer = nullptr;
}

// Before a menu shows, its system commands (size, move, minimise,
// maximise, restore, close) follow the window they act on, whose handle the
// row carries: their enabled states go to the commands of the receiver's
// profile, and to the rows.
TEST_F(MenuTrack, SystemCommandsAreEnabledByTheStateOfTheirWindow) {
  struct Case {
    const char* pszWhat;
    DWORD dwAddStyle, dwRemoveStyle;
    bool bGreyClose;
    const char* pszEnabled;  // size, move, minimise, maximise, restore, close
  };
  const Case kCases[] = {
      {"restored, both boxes", 0, 0, false, "111101"},
      {"maximised", WS_MAXIMIZE, 0, false, "001011"},
      {"minimised", WS_MINIMIZE, 0, false, "000111"},
      {"no boxes", 0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, false, "110001"},
      {"close greyed in its system menu", 0, 0, true, "111100"},
  };
  const UINT kCommands[] = {SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE};
  CExtCmdManager* pManager = menuhost::g_commands.GetManager();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    const HWND hTarget = ::CreateWindowExA(0, "menuhost", "target", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL,
                                           ::GetModuleHandleA(NULL), NULL);
    ASSERT_NE(HWND(NULL), hTarget);
    const LONG nStyle =
        (::GetWindowLongA(hTarget, GWL_STYLE) | static_cast<LONG>(c.dwAddStyle)) & ~static_cast<LONG>(c.dwRemoveStyle);
    ::SetWindowLongA(hTarget, GWL_STYLE, nStyle);
    if (c.bGreyClose) ::EnableMenuItem(::GetSystemMenu(hTarget, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(m_hHost));
    for (UINT nId : kCommands) {
      CExtCmdItem* pCmd = pManager->AllocateCommand(nullptr, nId);
      ASSERT_NE(nullptr, pCmd);
      pCmd->Enable(nId == SC_RESTORE);  // the opposite of a restored window's
      ASSERT_TRUE(pMenu->ItemInsert(nId, -1, nullptr, nullptr, hTarget));
    }
    ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
    std::string enabled, rows;
    for (UINT nId : kCommands) enabled += pManager->GetCommand(nullptr, nId)->IsEnabled() ? '1' : '0';
    for (int i = 0; i < Tracked()->ItemGetCount(); ++i) rows += Tracked()->ItemIsEnabled(i) ? '1' : '0';
    EXPECT_EQ(c.pszEnabled, enabled) << "the commands";
    EXPECT_EQ(c.pszEnabled, rows) << "the rows";
    CancelMenuTracking();
    ::DestroyWindow(hTarget);
    pManager->RemoveAllCommands(nullptr);
  }
}

// A system command's row shows the window's own system menu entry: the
// text before the tab, the accelerator after it (none without a tab), and
// the menu's default entry as the row's default; closing an MDI child
// window is Ctrl+F4 whatever its entry says.
LRESULT CALLBACK MdiChildProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProcA(hWnd, nMessage, wParam, lParam);
}

TEST_F(MenuTrack, SystemCommandRowsShowTheirWindowsSystemMenuEntries) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MdiChildProc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.lpszClassName = "menutrack_mdichild";
  ::RegisterClassA(&wc);
  const HWND hFrame = ::CreateWindowExA(0, "menuhost", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL,
                                        ::GetModuleHandleA(NULL), NULL);
  ASSERT_NE(HWND(NULL), hFrame);
  CLIENTCREATESTRUCT ccs = {NULL, 0xFF00};
  const HWND hClient = ::CreateWindowExA(0, "MDICLIENT", NULL, WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, hFrame, NULL,
                                         ::GetModuleHandleA(NULL), &ccs);
  ASSERT_NE(HWND(NULL), hClient);
  const HWND hChild = ::CreateWindowExA(WS_EX_MDICHILD, "menutrack_mdichild", "child", WS_OVERLAPPEDWINDOW, 0, 0, 150,
                                        100, hClient, NULL, ::GetModuleHandleA(NULL), NULL);
  ASSERT_NE(HWND(NULL), hChild);
  struct Case {
    const char* pszWhat;
    HWND hWnd;
    const char* pszExpected;  // size, move, close: text|accelerator, " default" for the default row
  };
  const Case kCases[] = {
      {"a frame", hFrame, "Re&size|, &Shift it|Ctrl+M, &Shut|Alt+F4 default"},
      {"an MDI child", hChild, "Re&size|, &Shift it|Ctrl+M, &Shut|Ctrl+F4 default"},
  };
  const UINT kCommands[] = {SC_SIZE, SC_MOVE, SC_CLOSE};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    const HMENU hSys = ::GetSystemMenu(c.hWnd, FALSE);
    ASSERT_NE(HMENU(NULL), hSys);
    ASSERT_TRUE(::ModifyMenuA(hSys, SC_SIZE, MF_BYCOMMAND | MF_STRING, SC_SIZE, "Re&size"));
    ASSERT_TRUE(::ModifyMenuA(hSys, SC_MOVE, MF_BYCOMMAND | MF_STRING, SC_MOVE, "&Shift it\tCtrl+M"));
    ASSERT_TRUE(::ModifyMenuA(hSys, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, "&Shut\tAlt+F4"));
    ASSERT_TRUE(::SetMenuDefaultItem(hSys, SC_CLOSE, FALSE));
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(m_hHost));
    for (UINT nId : kCommands) ASSERT_TRUE(pMenu->ItemInsertCommand(nId, -1, "Old", "Old key", nullptr, 0, c.hWnd));
    ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
    std::vector<std::string> rows;
    for (int i = 0; i < Tracked()->ItemGetCount(); ++i)
      rows.push_back(std::string(Tracked()->ItemGetText(i).GetString()) + "|" +
                     Tracked()->ItemGetAccelText(i).GetString() + (Tracked()->ItemIsDefault(i) ? " default" : ""));
    EXPECT_EQ(c.pszExpected, menuhost::Joined(rows));
    CancelMenuTracking();
  }
  ::DestroyWindow(hFrame);
}

// A menu that counts its paintings (a level painted at once calls this).
class CountingMenu : public CExtPopupMenuWnd {
 public:
  using CExtPopupMenuWnd::PaintContent;
  void PaintContent(CDC& dc, bool bOffScreen) override {
    ++m_nPaints;
    CExtPopupMenuWnd::PaintContent(dc, bOffScreen);
  }
  int m_nPaints = 0;
};

// Three levels: "Top" with a sub-menu row "Middle", whose sub-menu row
// "Inner" opens the third level; every level counts its paintings.
struct ThreeLevels {
  CountingMenu* pTop = new CountingMenu;
  CountingMenu* pMiddle = new CountingMenu;
  CountingMenu* pInner = new CountingMenu;
  explicit ThreeLevels(HWND hWndReceiver) {
    pTop->CreatePopupMenu(hWndReceiver);
    pTop->ItemInsertCommand(100, -1, "Top");
    pMiddle->ItemInsertCommand(200, -1, "Middle");
    pInner->ItemInsertCommand(300, -1, "Inner");
    pMiddle->InsertSubMenu(pInner, -1, "Third");
    pTop->InsertSubMenu(pMiddle, -1, "Second");
  }
  // Opens the second and the third level.
  bool Open() {
    pTop->SelectItem(1, true, true, false);
    if (pMiddle->GetSafeHwnd() == NULL) return false;
    pMiddle->SelectItem(1, true, true, false);
    return pInner->GetSafeHwnd() != NULL && ::IsWindowVisible(pInner->GetSafeHwnd());
  }
  void ResetCounts() { pTop->m_nPaints = pMiddle->m_nPaints = pInner->m_nPaints = 0; }
  std::string Counts() const {
    return std::to_string(pTop->m_nPaints) + " " + std::to_string(pMiddle->m_nPaints) + " " +
           std::to_string(pInner->m_nPaints);
  }
};

// Painting at once: a level alone, a level and its parents, or the whole
// open chain below a level, each before anything is dispatched.
TEST_F(MenuTrack, RepaintsPaintTheirLevelsAtOnce) {
  ThreeLevels levels(m_hHost);
  ASSERT_TRUE(levels.pTop->TrackPopupMenu(kExtTrackNoAnimation, 620, 420));
  ASSERT_TRUE(levels.Open());
  // The sub-menus' openings over: they paint as menus, not as frames.
  ASSERT_TRUE(orvo::test::PumpMessagesUntil(
      [&] { return levels.pMiddle->IsAnimationEnded() && levels.pInner->IsAnimationEnded(); }, 20000));
  struct Case {
    const char* pszWhat;
    void (*pfnRepaint)(ThreeLevels&);
    const char* pszCounts;
  };
  const Case kCases[] = {
      {"the middle level now", [](ThreeLevels& l) { l.pMiddle->RepaintNow(); }, "0 1 0"},
      {"the middle level's chain", [](ThreeLevels& l) { l.pMiddle->RepaintChain(); }, "1 1 0"},
      {"the open chain from the top", [](ThreeLevels& l) { l.pTop->RepaintOpenChain(); }, "1 1 1"},
  };
  for (const Case& c : kCases) {
    levels.ResetCounts();
    c.pfnRepaint(levels);
    EXPECT_EQ(c.pszCounts, levels.Counts()) << c.pszWhat;
  }
}

// A click on a menu shown in no-track mode never activates it: the open
// chain of levels below the clicked one is painted at once instead. A
// tracked menu is not painted by the click.
TEST_F(MenuTrack, AClickOnANoTrackMenuRepaintsItsOpenChain) {
  for (bool bNoTrack : {true, false}) {
    SCOPED_TRACE(bNoTrack ? "no-track" : "tracked");
    ThreeLevels levels(m_hHost);
    CountingMenu* pTop = levels.pTop;
    ASSERT_TRUE(pTop->TrackPopupMenu(bNoTrack ? kExtTrackNoTrack : kExtTrackNoAnimation, 620, 420));
    ASSERT_TRUE(levels.Open());
    levels.ResetCounts();
    const HWND hTop = pTop->GetSafeHwnd();
    const LRESULT lAnswer =
        ::SendMessageA(hTop, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hTop), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(bNoTrack ? MA_NOACTIVATE : MA_NOACTIVATEANDEAT, lAnswer);
    EXPECT_EQ(bNoTrack ? "1 1 1" : "0 0 0", levels.Counts());
    if (bNoTrack)
      delete pTop;
    else
      CancelMenuTracking();
  }
}

// A level shown in no-track mode paints itself as it is shown, before any
// paint message is dispatched; a tracked one waits for its paint message.
TEST_F(MenuTrack, ANoTrackMenuPaintsItselfWhenShown) {
  for (bool bNoTrack : {true, false}) {
    SCOPED_TRACE(bNoTrack ? "no-track" : "tracked");
    CountingMenu* pMenu = new CountingMenu;
    pMenu->CreatePopupMenu(m_hHost);
    pMenu->ItemInsertCommand(100, -1, "Item");
    ASSERT_TRUE(pMenu->TrackPopupMenu(bNoTrack ? kExtTrackNoTrack : kExtTrackNoAnimation, 620, 420));
    const HWND hMenu = pMenu->GetSafeHwnd();
    ::ShowWindow(hMenu, SW_HIDE);
    orvo::test::PumpMessagesUntil([] { return false; }, 30);
    pMenu->m_nPaints = 0;
    ::ShowWindow(hMenu, SW_SHOWNA);
    EXPECT_EQ(bNoTrack ? 1 : 0, pMenu->m_nPaints);
    if (bNoTrack)
      delete pMenu;
    else
      CancelMenuTracking();
  }
}

// Refreshing without the animation: the menu goes, what waits to be painted
// beneath it (the receiver, made to wait here: Wine repaints uncovered
// windows from their own surfaces) is painted, the menu comes back where it
// was and is painted at once.
std::vector<std::string> g_refreshSteps;
HWND g_hRefreshMenu = NULL, g_hRefreshHost = NULL;
HHOOK g_hRefreshCall = NULL, g_hRefreshGet = NULL;
LRESULT CALLBACK RefreshCallProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (nCode == HC_ACTION && p->hwnd == g_hRefreshMenu && p->message == WM_WINDOWPOSCHANGED) {
    const UINT nFlags = reinterpret_cast<const WINDOWPOS*>(p->lParam)->flags;
    if ((nFlags & SWP_HIDEWINDOW) != 0) g_refreshSteps.push_back("menu hidden");
    if ((nFlags & SWP_SHOWWINDOW) != 0) g_refreshSteps.push_back("menu shown");
  }
  return ::CallNextHookEx(g_hRefreshCall, nCode, wParam, lParam);
}
LRESULT CALLBACK RefreshGetProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const MSG* p = reinterpret_cast<const MSG*>(lParam);
  if (nCode == HC_ACTION && wParam == PM_REMOVE && p->hwnd == g_hRefreshHost && p->message == WM_PAINT)
    g_refreshSteps.push_back("receiver painted");
  return ::CallNextHookEx(g_hRefreshGet, nCode, wParam, lParam);
}

TEST_F(MenuTrack, RefreshWithoutAnimationLetsTheOwnerPaintBeneathThenShowsThePaintedMenu) {
  CountingMenu* pMenu = new CountingMenu;
  pMenu->CreatePopupMenu(m_hHost);
  pMenu->ItemInsertCommand(100, -1, "Item over the receiver");
  ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackNoAnimation, 620, 420));
  const HWND hMenu = pMenu->GetSafeHwnd();
  orvo::test::PumpMessagesUntil([] { return false; }, 50);
  RECT rcBefore;
  ::GetWindowRect(hMenu, &rcBefore);
  pMenu->m_nPaints = 0;
  g_refreshSteps.clear();
  g_hRefreshMenu = hMenu;
  g_hRefreshHost = m_hHost;
  ::InvalidateRect(m_hHost, NULL, TRUE);
  g_hRefreshCall = ::SetWindowsHookExA(WH_CALLWNDPROC, RefreshCallProc, NULL, ::GetCurrentThreadId());
  g_hRefreshGet = ::SetWindowsHookExA(WH_GETMESSAGE, RefreshGetProc, NULL, ::GetCurrentThreadId());
  pMenu->RefreshWithoutAnimation();
  const int nPaints = pMenu->m_nPaints;
  ::UnhookWindowsHookEx(g_hRefreshCall);
  ::UnhookWindowsHookEx(g_hRefreshGet);
  EXPECT_EQ("menu hidden, receiver painted, menu shown", Joined(g_refreshSteps));
  EXPECT_EQ(1, nPaints) << "painted at once";
  EXPECT_TRUE(::IsWindowVisible(hMenu));
  RECT rcAfter;
  ::GetWindowRect(hMenu, &rcAfter);
  EXPECT_TRUE(::EqualRect(&rcBefore, &rcAfter));
  EXPECT_TRUE(IsMenuTracking());
}

// A tick of the animation timer that comes after the animation ended
// changes nothing but the input lock, which it clears.
TEST_F(MenuTrack, ALateAnimationTickOnlyClearsTheInputLock) {
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackNoAnimation, 620, 420));
  CExtPopupMenuWnd* pMenu = Tracked();
  ASSERT_TRUE(pMenu->IsAnimationEnded());
  const int nKind = pMenu->GetAnimationKind(), nStep = pMenu->GetAnimationStep();
  ExtMenuTrackingState().SetInputLock(pMenu);
  ::SendMessageA(pMenu->GetSafeHwnd(), WM_TIMER, popupanim::kTimerId, 0);
  EXPECT_EQ(nullptr, ExtMenuTrackingState().GetInputLock());
  EXPECT_TRUE(pMenu->IsAnimationEnded());
  EXPECT_EQ(nKind, pMenu->GetAnimationKind());
  EXPECT_EQ(nStep, pMenu->GetAnimationStep());
  EXPECT_TRUE(IsMenuTracking());
}

// While a tear-off drag listens, neither a cancel nor WM_CANCELMODE ends
// the tracking; once it has stopped, each does.
class ListeningTearOff : public CExtPopupMenuTearOffListener {
 public:
  bool OnMouseMove(UINT, int, int) override { return false; }
  bool OnMouseButton(UINT, int, int) override { return false; }
  bool OnMouseWheel(UINT, const MOUSEHOOKSTRUCT*) override { return false; }
  bool OnKey(UINT, UINT, UINT) override { return false; }
};

TEST_F(MenuTrack, CancellingDoesNothingWhileATearOffListens) {
  ListeningTearOff listener;
  struct Way {
    const char* pszWhat;
    void (*pfnCancel)(HWND hMenu);
  };
  const Way kWays[] = {
      {"CancelMenuTracking", [](HWND) { CancelMenuTracking(); }},
      {"WM_CANCELMODE", [](HWND hMenu) { ::SendMessageA(hMenu, WM_CANCELMODE, 0, 0); }},
  };
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.pszWhat);
    ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackNoAnimation, 620, 420));
    const HWND hMenu = Tracked()->GetSafeHwnd();
    g_pExtMenuTearOffListener = &listener;
    way.pfnCancel(hMenu);
    g_pExtMenuTearOffListener = nullptr;
    EXPECT_TRUE(IsMenuTracking());
    EXPECT_TRUE(::IsWindow(hMenu));
    way.pfnCancel(hMenu);
    EXPECT_FALSE(IsMenuTracking());
    EXPECT_FALSE(::IsWindow(hMenu));
  }
}

// A receiver that changes the items while it prepares the menu answers so
// (bit 0): the menu runs the command-UI pass again (and lays its items out
// again, as the showing does anyway). Without the answer an added command
// keeps the state it was added with.
TEST_F(MenuTrack, AnItemsChangedAnswerRunsTheCommandUiPassAgain) {
  for (bool bAnswer : {true, false}) {
    SCOPED_TRACE(bAnswer ? "answered" : "not answered");
    CExtCmdItem* pCmd = menuhost::g_commands.GetManager()->AllocateCommand(nullptr, 105);
    ASSERT_NE(nullptr, pCmd);
    pCmd->m_sMenuText = "Added";
    CExtPopupMenuWnd* pMenu = NewMenu(1);
    menuhost::g_answer = [&](const std::string& strName, WPARAM wParam, LPARAM) -> LRESULT {
      if (strName != "g_nMsgPrepareMenu") return 0;
      // A command that no handler serves, added behind the menu's back.
      ExtMenuItemData record(pMenu);
      record.m_hWndCmdReceiver = pMenu->GetCmdReceiver();
      record.UpdateFromCmdItem(pCmd, 1);
      pMenu->ItemInsertRecord(-1, record);
      if (bAnswer) reinterpret_cast<CExtPopupMenuWnd::MenuPrepareRequest*>(wParam)->nFlags |= 0x01;
      return 0;
    };
    ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackNoAnimation | kExtTrackShowAll, 620, 420));
    ASSERT_EQ(2, pMenu->ItemGetCount());
    EXPECT_TRUE(pMenu->ItemIsDisplayed(1));
    EXPECT_EQ(bAnswer, !pMenu->ItemIsEnabled(1)) << "no handler serves the added command";
    CancelMenuTracking();
    menuhost::g_answer = nullptr;
    menuhost::g_commands.GetManager()->RemoveAllCommands(nullptr);
  }
}

// A menu asked to track while the tracked one is being closed (by code the
// close runs, here the receiver told of the end) is refused, and is not
// left behind.
TEST_F(MenuTrack, ATrackAskedForWhileTheMenuClosesIsRefused) {
  int nAnswers = 0;
  bool bSecondTracked = true;
  menuhost::g_answer = [&](const std::string& strName, WPARAM, LPARAM) -> LRESULT {
    if (strName == "g_nMsgNotifyMenuClosed" && nAnswers++ == 0)
      bSecondTracked = NewMenu()->TrackPopupMenu(kExtTrackNoAnimation, 640, 440);
    return 0;
  };
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackNoAnimation, 620, 420));
  CancelMenuTracking();
  menuhost::g_answer = nullptr;
  EXPECT_EQ(1, nAnswers);
  EXPECT_FALSE(bSecondTracked);
  EXPECT_FALSE(IsMenuTracking());
}

// Another application activated, or the system cancelling modes: the
// tracked menu goes.
TEST_F(MenuTrack, ActivateAppAndCancelModeEndTheTrackedMenu) {
  const UINT kMessages[] = {WM_ACTIVATEAPP, WM_CANCELMODE};
  for (UINT nMessage : kMessages) {
    SCOPED_TRACE(nMessage == WM_ACTIVATEAPP ? "WM_ACTIVATEAPP" : "WM_CANCELMODE");
    ASSERT_TRUE(NewMenu({"First", "*More"})->TrackPopupMenu(kExtTrackNoAnimation, 620, 420));
    CExtPopupMenuWnd* pMenu = Tracked();
    pMenu->SelectItem(1, true, true, false);
    const HWND hMenu = pMenu->GetSafeHwnd(), hSub = pMenu->ItemGetPopup(1)->GetSafeHwnd();
    ASSERT_NE(HWND(NULL), hSub);
    ::SendMessageA(hMenu, nMessage, FALSE, 0);
    EXPECT_TRUE(orvo::test::PumpMessagesUntil([] { return !IsMenuTracking(); }, 10000));
    EXPECT_FALSE(::IsWindow(hMenu));
    EXPECT_FALSE(::IsWindow(hSub));
  }
}

// The rarely-used marks of the rows reach the receiver's drawing only while
// the library's highlighting switch is on (the program turns it off); the
// rows keep their marks either way.
TEST_F(MenuTrack, RarelyUsedMarksReachTheReceiverOnlyWithTheHighlightSwitch) {
  const BYTE kMarks = CExtPopupMenuWnd::DRAWITEMDATA::kRare | CExtPopupMenuWnd::DRAWITEMDATA::kRarePrev |
                      CExtPopupMenuWnd::DRAWITEMDATA::kRareNext;
  for (bool bSwitch : {true, false}) {
    SCOPED_TRACE(bSwitch ? "switch on" : "switch off");
    int nMarked = 0, nOffered = 0;
    menuhost::g_answer = [&](const std::string& strName, WPARAM, LPARAM lParam) -> LRESULT {
      if (strName != "g_nMsgPopupDrawItem") return 0;
      ++nOffered;
      if ((reinterpret_cast<const CExtPopupMenuWnd::DRAWITEMDATA*>(lParam)->nFlags & kMarks) != 0) ++nMarked;
      return 0;
    };
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(m_hHost));
    ASSERT_TRUE(menuhost::AddUsedAndNeverUsedCommands(pMenu));
    CExtPopupMenuWnd::g_bMenuHighlightRarely = bSwitch;
    const bool bTracked =
        pMenu->TrackPopupMenu(kExtTrackNoAnimation | kExtTrackShowAll | kExtTrackCustomDraw, 620, 420);
    if (bTracked) ::RedrawWindow(pMenu->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    CExtPopupMenuWnd::g_bMenuHighlightRarely = true;
    ASSERT_TRUE(bTracked);
    std::vector<ExtVisibleItem> list;
    pMenu->BuildVisibleItemList(list);
    int nListMarked = 0;
    for (const ExtVisibleItem& entry : list) nListMarked += (entry.nKind & ExtVisibleItem::kRarelyUsed) != 0 ? 1 : 0;
    EXPECT_EQ(2, nListMarked) << "the two never-used commands";
    EXPECT_GE(nOffered, 4);
    EXPECT_EQ(bSwitch, nMarked > 0) << nMarked << " of " << nOffered;
    CancelMenuTracking();
    menuhost::g_answer = nullptr;
    menuhost::g_commands.GetManager()->RemoveAllCommands(nullptr);
  }
}

// A menu with a left band asks its receiver to draw it: the band is the
// content's left strip inside the frame's margins.
TEST_F(MenuTrack, TheLeftBandIsOfferedToTheReceiver) {
  std::vector<RECT> bands;
  menuhost::g_answer = [&](const std::string& strName, WPARAM, LPARAM lParam) -> LRESULT {
    if (strName == "g_nMsgPopupDrawLeftArea")
      bands.push_back(*reinterpret_cast<const CExtPopupMenuWnd::DRAWLEFTAREADATA*>(lParam)->pRect);
    return 0;
  };
  CExtPopupMenuWnd* pMenu = NewMenu(2);
  pMenu->SetLeftAreaWidth(24);
  ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackNoAnimation, 620, 420));
  ::RedrawWindow(pMenu->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  menuhost::g_answer = nullptr;
  ASSERT_FALSE(bands.empty());
  RECT m{0, 0, 0, 0};
  CurrentPaintManager()->GetMenuBorderMargins(m, nullptr);
  const RECT rcContent = pMenu->GetContentRect();
  const RECT& rc = bands.back();
  EXPECT_EQ(std::vector<LONG>({rcContent.left + m.left, rcContent.top + m.top, rcContent.left + m.left + 24,
                               rcContent.bottom - m.bottom}),
            std::vector<LONG>({rc.left, rc.top, rc.right, rc.bottom}));
  RECT rcItem;
  ASSERT_TRUE(pMenu->GetItemRect(0, rcItem, false));
  EXPECT_GE(rcItem.left, rc.right) << "the rows start right of the band";
}

TEST_F(MenuTrack, HundredTrackCyclesComeBackToTheBaseline) {
  ASSERT_TRUE(orvo::test::GdiObjectCount::Install());
  // One cycle first: what is made once (classes, fonts) is not a leak.
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackCustomDraw, 620, 420));
  CancelMenuTracking();
  orvo::test::PumpMessagesUntil([] { return false; }, 30);
  const auto before = orvo::test::GdiObjectCount::Take();
  for (int i = 0; i < 100; ++i) {
    CExtPopupBaseWnd::g_nDefaultAnimationKind = i % 2 == 0 ? 0 : 4;
    ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackCustomDraw, 620 + i % 7, 420));
    WaitInput();
    CancelMenuTracking();
  }
  orvo::test::PumpMessagesUntil([] { return false; }, 30);
  EXPECT_EQ(before, orvo::test::GdiObjectCount::Take()) << orvo::test::GdiObjectCount::Describe(before);
}

}  // namespace
