// The menu bar's own rules without windows: its deferred work posted as
// WM_TIMER (every sequence of posts, deliveries, stray hand-posted timers
// and re-hooks keeps the pending bits equal to what is in the queue), the
// MDI popup name, the one-thread claim, track requests, the keyboard
// highlight, the walk between open menus and the caption buttons' place.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "MenuBarLayoutRules.h"
#include "MenuBarState.h"
#include "MenuBarTrackRules.h"

using namespace menubar;
using namespace menubartrack;

namespace {

TEST(MenuBarState, InitialFlags) {
  MenuBarTimers t;
  EXPECT_EQ(t.m_nFlags, 0xF2);
  EXPECT_EQ(t.m_nFlags, kFlagNoChevron | kFlagKeyboardNoAnimation | kFlagAltSpaceFrameMenu | kFlagAltMinusChildMenu |
                            kFlagDocDoubleClickCloses);
}

// Operations on the deferred work: post a sync, post a rebuild, deliver
// the oldest queued timer, a stray WM_TIMER 13 or 14 posted by someone
// else, and a hook handler that re-hooks the child itself.
enum Op { kPostSync, kPostRebuild, kDeliver, kStray13, kStray14, kClearSync, kOpCount };
const char* kOpNames[] = {"sync", "rebuild", "deliver", "stray13", "stray14", "clear"};

struct Machine {
  MenuBarTimers timers;
  std::deque<unsigned> queue;  // WM_TIMER ids posted by the bar, in order
  int nHooks = 0, nRebuilds = 0;

  void Apply(Op op) {
    switch (op) {
      case kPostSync:
        if (timers.PostMdiChildSync()) queue.push_back(kTimerChildSync);
        break;
      case kPostRebuild:
        if (timers.PostMenuRebuild()) queue.push_back(kTimerRebuild);
        break;
      case kDeliver:
        if (queue.empty()) break;
        Deliver(queue.front());
        queue.pop_front();
        break;
      case kStray13:
        Deliver(kTimerChildSync);
        break;
      case kStray14:
        Deliver(kTimerRebuild);
        break;
      case kClearSync:
        timers.ClearChildSync();
        break;
      default:
        break;
    }
  }
  void Deliver(unsigned nId) {
    const TimerStep s = timers.OnTimer(nId);
    EXPECT_TRUE(s.bKillTimer);
    if (s.eAction == TimerAction::kHookActiveChild) ++nHooks;
    if (s.eAction == TimerAction::kRebuild) ++nRebuilds;
  }
  bool Queued(unsigned nId) const {
    for (unsigned q : queue)
      if (q == nId) return true;
    return false;
  }
};

// Every sequence of up to six operations from every starting option set:
// a pending bit is set only while its timer is in the queue (a bit left
// set with nothing queued would stop every later synchronisation), a
// stray timer does nothing unless its work is pending anyway, and once the
// queue is drained a new sync request posts again.
TEST(MenuBarState, PendingBitsFollowTheQueueInEverySequence) {
  const int nLength = 6;
  int nTotal = 1;
  for (int i = 0; i < nLength; ++i) nTotal *= kOpCount;
  for (int seq = 0; seq < nTotal; ++seq) {
    Machine m;
    std::string trace;
    int code = seq;
    for (int i = 0; i < nLength; ++i) {
      const Op op = static_cast<Op>(code % kOpCount);
      code /= kOpCount;
      trace += std::string(kOpNames[op]) + " ";
      const int nHooksBefore = m.nHooks, nRebuildsBefore = m.nRebuilds;
      const bool bSyncWas = (m.timers.m_nFlags & kFlagChildSyncPending) != 0;
      const bool bRebuildWas = (m.timers.m_nFlags & kFlagRebuildPending) != 0;
      m.Apply(op);
      if (op == kStray13 && !bSyncWas) {
        EXPECT_EQ(m.nHooks, nHooksBefore) << trace;
      }
      if (op == kStray14 && !bRebuildWas) {
        EXPECT_EQ(m.nRebuilds, nRebuildsBefore) << trace;
      }
      if ((m.timers.m_nFlags & kFlagChildSyncPending) != 0) {
        EXPECT_TRUE(m.Queued(kTimerChildSync)) << trace;
      }
      if ((m.timers.m_nFlags & kFlagRebuildPending) != 0) {
        EXPECT_TRUE(m.Queued(kTimerRebuild)) << trace;
      }
      // The option bits never change.
      EXPECT_EQ(m.timers.m_nFlags & ~(kFlagChildSyncPending | kFlagRebuildPending), kFlagsInitial) << trace;
    }
    while (!m.queue.empty()) m.Apply(kDeliver);
    EXPECT_EQ(m.timers.m_nFlags, kFlagsInitial) << trace;
    EXPECT_TRUE(m.timers.PostMdiChildSync()) << trace;
  }
}

TEST(MenuBarState, RebuildIncludesTheChildSync) {
  Machine m;
  m.Apply(kPostSync);
  m.Apply(kPostRebuild);
  m.Apply(kPostSync);  // a rebuild is pending: nothing more is posted
  EXPECT_EQ(m.queue.size(), 2u);
  m.Apply(kDeliver);  // 13: dropped, the rebuild does it
  m.Apply(kDeliver);  // 14
  EXPECT_EQ(m.nHooks, 0);
  EXPECT_EQ(m.nRebuilds, 1);
  m.Apply(kPostRebuild);
  m.Apply(kPostRebuild);
  EXPECT_EQ(m.queue.size(), 1u);  // two rebuild requests, one rebuild
}

TEST(MenuBarState, TimerIds) {
  MenuBarTimers t;
  struct Case {
    unsigned nId;
    TimerAction want;
    bool bKill;
  } cases[] = {
      {kTimerChildSync, TimerAction::kNone, true},      {kTimerRebuild, TimerAction::kNone, true},
      {kTimerFindMdiClient, TimerAction::kNone, true},  {kTimerRemoveFrameMenu, TimerAction::kRemoveFrameMenu, true},
      {12, TimerAction::kToolbar, false},               {17, TimerAction::kToolbar, false},
      {0x1004, TimerAction::kToolbar, false},
  };
  for (const Case& c : cases) {
    const TimerStep s = t.OnTimer(c.nId);
    EXPECT_EQ(static_cast<int>(s.eAction), static_cast<int>(c.want)) << c.nId;
    EXPECT_EQ(s.bKillTimer, c.bKill) << c.nId;
  }
  // The MDI client search runs at its one armed tick, never at a stray one.
  t.ArmMdiClientSearch();
  EXPECT_EQ(static_cast<int>(t.OnTimer(kTimerFindMdiClient).eAction), static_cast<int>(TimerAction::kFindMdiClient));
  EXPECT_EQ(static_cast<int>(t.OnTimer(kTimerFindMdiClient).eAction), static_cast<int>(TimerAction::kNone));
}

TEST(MenuBarState, MdiPopupName) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {nullptr, ""},
      {"", ""},
      {"&Window", "Window"},
      {"  &Window \t", "Window"},
      {"W&indow&", "Window"},
      {"&& Window", "Window"},        // the blank after "&&" becomes an outer blank
      {"& &Window& ", "Window"},      // trimmed again after each removal
      {"Tile && Cascade", "Tile  Cascade"},
      {"&", ""},
      {" \r\n&\t ", ""},
      {"Fenster", "Fenster"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormalizeMdiPopupName(c.text), c.want) << (c.text != nullptr ? c.text : "(null)");
}

TEST(MenuBarState, OneGuiThread) {
  GuiThreadClaim claim;
  EXPECT_TRUE(claim.Claim(10));
  EXPECT_TRUE(claim.Claim(10));
  EXPECT_FALSE(claim.Claim(11));  // another thread while bars of 10 live
  claim.Release(11);              // a refused bar releases nothing
  EXPECT_EQ(claim.Owner(), 10u);
  claim.Release(10);
  EXPECT_FALSE(claim.Claim(11));
  claim.Release(10);
  EXPECT_EQ(claim.Owner(), 0u);
  EXPECT_TRUE(claim.Claim(11));  // all gone: the next thread may
  EXPECT_EQ(claim.Owner(), 11u);
}

// The bar's popups take commands of its profile allocated without an id
// (counting down from 65534), through the profile's guard against the
// framework's reserved ids: they never take an id of the MDI window list
// (0xFF00-0xFF09, the frame's "window N" commands). With every id from
// 65534 down to just above the list taken, the next comes from below it.
TEST(MenuBarState, PopupCommandIdsSkipTheMdiWindowList) {
  for (UINT nId = 0xFF00; nId <= 0xFF09; ++nId) EXPECT_TRUE(IsReservedCommandId(nId)) << std::hex << nId;
  for (UINT nId : {0xFEFFu, 0xFF0Au, 0xFFFEu}) EXPECT_FALSE(IsReservedCommandId(nId)) << std::hex << nId;
  CExtCmdManager manager;
  ASSERT_TRUE(manager.AddProfile("menu bar", nullptr));
  std::vector<UINT> ids;
  for (int i = 0; i < 246; ++i) {
    const CExtCmdItem* pItem = manager.AllocateCommand("menu bar", 0);
    ASSERT_NE(nullptr, pItem) << "allocation " << i;
    ids.push_back(pItem->m_nCmdId);
  }
  EXPECT_EQ(0xFFFEu, ids.front());
  EXPECT_EQ(0xFF0Au, ids[244]);
  EXPECT_EQ(0xFEFFu, ids[245]) << "after 0xFF0A comes " << std::hex << ids[245];
}

TEST(MenuBarTrack, TrackRequests) {
  struct Case {
    bool bTracked;
    int nTracked, nIndex;
    bool bShown;
    TrackRequest want;
  } cases[] = {
      {true, 2, 2, true, TrackRequest::kAlreadyOpen},  {true, 2, 2, false, TrackRequest::kAlreadyOpen},
      {true, 2, 1, true, TrackRequest::kPost},         {false, 2, 2, true, TrackRequest::kPost},
      {false, -1, 0, false, TrackRequest::kRefused},   {true, 1, 0, false, TrackRequest::kRefused},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(DecideTrackRequest(c.bTracked, c.nTracked, c.nIndex, c.bShown)),
              static_cast<int>(c.want))
        << c.bTracked << " " << c.nTracked << " " << c.nIndex << " " << c.bShown;
}

TEST(MenuBarTrack, PostedTrackMessage) {
  struct Case {
    const char* name;
    bool bEnabled;
    int nButtons, nIndex;
    bool bCanTrack, bPopup, bKeyboard;
    TrackMessageAction want;
    bool bCancelMode;
  } cases[] = {
      {"a disabled host (modal dialog running)", false, 4, 0, true, false, false, TrackMessageAction::kNothing, false},
      {"no buttons", true, 0, 0, true, false, false, TrackMessageAction::kNothing, false},
      {"index past the end", true, 4, 4, true, false, true, TrackMessageAction::kLeaveAndCancel, false},
      {"index -1", true, 4, -1, true, true, false, TrackMessageAction::kLeaveAndCancel, false},
      {"another menu is open: move to this one", true, 4, 2, true, true, false, TrackMessageAction::kOpenMenu, false},
      {"nothing open: light the button", true, 4, 0, true, false, false, TrackMessageAction::kLightButton, true},
      {"already in keyboard mode: no cancel to the focus", true, 4, 1, true, false, true,
       TrackMessageAction::kLightButton, false},
      {"a popup open but the button has no menu", true, 4, 1, false, true, false, TrackMessageAction::kLightButton,
       true},
  };
  for (const Case& c : cases) {
    TrackMessageFacts f;
    f.bHostEnabled = c.bEnabled;
    f.nButtons = c.nButtons;
    f.nIndex = c.nIndex;
    f.bCanTrack = c.bCanTrack;
    f.bPopupTracking = c.bPopup;
    f.bKeyboardMode = c.bKeyboard;
    const TrackMessageStep s = DecideTrackMessage(f);
    EXPECT_EQ(static_cast<int>(s.eAction), static_cast<int>(c.want)) << c.name;
    EXPECT_EQ(s.bCancelModeToFocus, c.bCancelMode) << c.name;
  }
}

std::string Describe(const HighlightStep& s) {
  std::ostringstream out;
  if (s.bOnlyLeaveKeyboardMode) return "leave only";
  out << "clear " << s.nClear << "/0x" << std::hex << s.nClearMask << std::dec << " set " << s.nSet
      << (s.bRedrawButtons ? " redraw" : "") << (s.bUpdateBar ? " update" : "") << " -> " << s.nNewHighlighted << ","
      << s.nNewKeyboardIndex;
  return out.str();
}

TEST(MenuBarTrack, KeyboardHighlight) {
  struct Case {
    bool bMode;
    int nKeyboard, nHighlighted;
    bool bRepaint;
    const char* want;
  } cases[] = {
      {true, -1, -1, true, "leave only"},
      {false, -1, -1, true, "leave only"},
      {true, 0, -1, true, "clear -1/0x30000 set 0 redraw update -> 0,0"},
      {true, 2, 0, true, "clear 0/0x30000 set 2 redraw update -> 2,2"},
      {true, 2, 0, false, "clear 0/0x30000 set 2 update -> 2,2"},
      {true, 2, 2, true, "clear -1/0x0 set -1 -> 2,2"},
      {false, 2, 2, true, "clear 2/0x20000 set -1 redraw update -> -1,-1"},
      {false, 2, 2, false, "clear 2/0x20000 set -1 -> -1,-1"},
      {false, -1, 3, true, "clear 3/0x20000 set -1 redraw update -> -1,-1"},
  };
  for (const Case& c : cases) {
    HighlightFacts f{c.bMode, c.nKeyboard, c.nHighlighted, c.bRepaint};
    const HighlightStep s = DecideHighlight(f);
    EXPECT_EQ(Describe(s), c.want) << c.bMode << " " << c.nKeyboard << " " << c.nHighlighted << " " << c.bRepaint;
    if (!s.bOnlyLeaveKeyboardMode) {
      EXPECT_TRUE(s.bCloseDroppedCombo);
    }
  }
}

std::string Describe(const WalkStep& s) {
  std::ostringstream out;
  out << (s.bConsumed ? "eat" : "pass");
  switch (s.eStop) {
    case WalkStop::kNone: break;
    case WalkStop::kButton: out << " button " << s.nIndex; break;
    case WalkStop::kFrameSystemMenu: out << " frame-menu"; break;
    case WalkStop::kChildSystemMenu: out << " child-menu"; break;
  }
  if (s.bPassOnWhenNotShown) out << " (or pass on)";
  return out.str();
}

// A row of buttons 0-4 whose first visible is 0 and last visible 3 (4 is
// the MDI right button, which the visible-button search skips).
TEST(MenuBarTrack, WalkBetweenOpenMenus) {
  struct Case {
    const char* name;
    bool bNext;
    int nTracked;
    bool bSysShown, bFrame, bPreview, bFrameOpt, bChildOpt, bChild, bDoc;
    int nStep;
    const char* want;
  } cases[] = {
      {"Right in a dialog", true, 1, false, false, false, true, true, false, false, 2, "eat button 2"},
      {"Right on the last in a dialog wraps", true, 3, false, false, false, true, true, false, false, 0,
       "eat button 0"},
      {"Left on the first in a dialog wraps", false, 0, false, false, false, true, true, false, false, 3,
       "eat button 3"},
      {"the walk comes back to the same button", true, 2, false, false, false, true, true, false, false, 2, "eat"},
      {"no visible button", true, 2, false, false, false, true, true, false, false, -1, "eat"},
      {"Right on the last in a frame: the host's system menu", true, 3, false, true, false, true, true, false, false, 0,
       "eat frame-menu (or pass on)"},
      {"without the option the frame wraps", true, 3, false, true, false, false, true, false, false, 0,
       "eat button 0"},
      {"print preview: no system-menu stops", true, 3, false, true, true, true, true, true, false, 0, "eat button 0"},
      {"Left on the first: the maximised child's menu", false, 0, false, true, false, true, true, true, false, 3,
       "eat child-menu (or pass on)"},
      {"Left on the first without a maximised child: the host's", false, 0, false, true, false, true, true, false,
       false, 3, "eat frame-menu (or pass on)"},
      {"Left on the document button: the host's", false, 0, false, true, false, true, true, true, true, 3,
       "eat frame-menu (or pass on)"},
      {"Left on the first without options wraps", false, 0, false, true, false, false, false, true, false, 3,
       "eat button 3"},
      {"no button open, a system menu was: Right to the child's", true, -1, true, true, false, true, true, true,
       false, -1, "eat child-menu (or pass on)"},
      // A stop that cannot open passes the message on to the host, also on
      // a row of one button.
      {"the host's menu on a row of one button", true, 3, false, true, false, true, true, false, false, 3,
       "eat frame-menu (or pass on)"},
      {"no button open, a system menu was: Right to the first", true, -1, true, true, false, true, true, false, false,
       -1, "eat button 0"},
      {"no button open, a system menu was: Left to the last", false, -1, true, true, false, true, true, true, false,
       -1, "eat button 3"},
      {"no button open and no system menu: nothing", true, -1, false, true, false, true, true, true, false, -1, "eat"},
  };
  for (const Case& c : cases) {
    WalkFacts f;
    f.bNext = c.bNext;
    f.nTracked = c.nTracked;
    f.bSystemMenuShown = c.bSysShown;
    f.bInFrame = c.bFrame;
    f.bPrintPreview = c.bPreview;
    f.bFrameMenuOption = c.bFrameOpt;
    f.bChildMenuOption = c.bChildOpt;
    f.bChildMaximised = c.bChild;
    f.bFirstIsDocButton = c.bDoc;
    f.nFirstVisible = 0;
    f.nLastVisible = 3;
    f.nStepTarget = c.nStep;
    EXPECT_EQ(Describe(DecideWalk(f)), c.want) << c.name;
  }
}

TEST(MenuBarLayout, RightButtonPlacement) {
  using menubarlayout::PlaceRightButton;
  using menubarlayout::RightButtonRow;
  struct Case {
    const char* name;
    bool bHorizontal;
    RECT rcButton;
    bool bChevron;
    RECT rcChevron;
    RECT want;
  } cases[] = {
      {"moves to the client's end less one pixel", true, {100, 2, 160, 22}, false, {}, {239, 2, 299, 22}},
      {"already at the edge", true, {239, 2, 299, 22}, false, {}, {239, 2, 299, 22}},
      {"past the edge: never moved back", true, {250, 2, 310, 22}, false, {}, {250, 2, 310, 22}},
      {"just before a chevron", true, {100, 2, 160, 22}, true, {286, 0, 300, 24}, {226, 2, 286, 22}},
      {"vertical row", false, {2, 40, 22, 100}, false, {}, {2, 139, 22, 199}},
      {"vertical before a chevron", false, {2, 40, 22, 100}, true, {0, 186, 24, 200}, {2, 126, 22, 186}},
  };
  for (const Case& c : cases) {
    RightButtonRow row;
    row.bHorizontal = c.bHorizontal;
    row.rcClient = c.bHorizontal ? RECT{0, 0, 300, 24} : RECT{0, 0, 24, 200};
    row.rcButton = c.rcButton;
    row.bChevronAfter = c.bChevron;
    row.rcChevron = c.rcChevron;
    const RECT got = PlaceRightButton(row);
    EXPECT_TRUE(got.left == c.want.left && got.top == c.want.top && got.right == c.want.right &&
                got.bottom == c.want.bottom)
        << c.name << ": got " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  }
}

}  // namespace
