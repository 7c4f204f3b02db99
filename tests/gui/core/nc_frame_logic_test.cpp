// The themed frame's decisions without a window: caption-button sequences
// (hover, press, release inside and outside, capture lost), button states,
// tips, the hit test's order and the client rectangle of tiny windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtNcFrameLogic.h"

using namespace ExtNcFrame;

namespace {

// A mouse step over the caption buttons.
struct Step {
  enum Kind { kMove, kDown, kUp, kLoseCapture } kind;
  UINT nOver;        // button under the pointer (0: none)
  UINT nSent;        // for kUp: the command expected
  UINT nHovered;     // after the step
  // Stays set while the pointer is off the button, until kUp or kLoseCapture clears it.
  UINT nPressed;
};

struct Sequence {
  const char* name;
  bool bMaximized;
  bool bEnabled;      // the pressed button's command
  bool bCounterpart;  // restore for maximize and the other way round
  std::vector<Step> steps;
};

// Rows that press without a move first expect nHovered to stay 0, since Press alone does not set
// the hover. A release clears both fields even with the pointer still on the button, and it sends
// a command only over the button that was pressed. After a lost capture no press is left, so the
// final kUp on close sends nothing.
const Sequence kSequences[] = {
    {"hover then leave", false, true, true,
     {{Step::kMove, kScClose, 0, kScClose, 0}, {Step::kMove, 0, 0, 0, 0}}},
    {"click on close", false, true, true,
     {{Step::kMove, kScClose, 0, kScClose, 0},
      {Step::kDown, kScClose, 0, kScClose, kScClose},
      {Step::kUp, kScClose, kScClose, 0, 0}}},
    {"press on close, release outside", false, true, true,
     {{Step::kMove, kScClose, 0, kScClose, 0},
      {Step::kDown, kScClose, 0, kScClose, kScClose},
      {Step::kMove, 0, 0, 0, kScClose},
      {Step::kUp, 0, 0, 0, 0}}},
    {"press on close, release on minimize", false, true, true,
     {{Step::kDown, kScClose, 0, 0, kScClose}, {Step::kUp, kScMinimize, 0, 0, 0}}},
    {"maximize of a maximized window restores", true, false, true,
     {{Step::kDown, kScMaximize, 0, 0, kScMaximize}, {Step::kUp, kScMaximize, kScRestore, 0, 0}}},
    {"maximize when neither is enabled sends nothing", false, false, false,
     {{Step::kDown, kScMaximize, 0, 0, kScMaximize}, {Step::kUp, kScMaximize, 0, 0, 0}}},
    {"disabled minimize sends nothing", false, false, true,
     {{Step::kDown, kScMinimize, 0, 0, kScMinimize}, {Step::kUp, kScMinimize, 0, 0, 0}}},
    {"capture lost clears hover and press", false, true, true,
     {{Step::kMove, kScClose, 0, kScClose, 0},
      {Step::kDown, kScClose, 0, kScClose, kScClose},
      {Step::kLoseCapture, 0, 0, 0, 0},
      {Step::kUp, kScClose, 0, 0, 0}}},
};

// Release gets the state of the pressed button's command and of its counterpart. The counterpart
// matters for maximize only: a maximized window sends kScRestore although bEnabled is false, while
// a disabled minimize sends nothing even with bCounterpart true.
TEST(NcFrameLogic, CaptionButtonSequences) {
  for (const Sequence& seq : kSequences) {
    ExtNcCaptionButtons buttons;
    int i = 0;
    for (const Step& step : seq.steps) {
      // Only kUp can change this, so the other steps must list 0 as nSent in the table.
      UINT nSent = 0;
      switch (step.kind) {
        case Step::kMove: buttons.Hover(step.nOver); break;
        case Step::kDown: buttons.Press(step.nOver); break;
        case Step::kUp:
          nSent = buttons.Release(step.nOver, seq.bMaximized, seq.bEnabled, seq.bCounterpart);
          break;
        case Step::kLoseCapture: buttons.CaptureLost(); break;
      }
      EXPECT_EQ(step.nSent, nSent) << seq.name << ", step " << i;
      EXPECT_EQ(step.nHovered, buttons.Hovered()) << seq.name << ", step " << i;
      EXPECT_EQ(step.nPressed, buttons.Pressed()) << seq.name << ", step " << i;
      ++i;
    }
  }
}

// The result tells whether the hovered button changed: moving from close straight to minimize
// counts as a change, while repeating a button, or leaving when already outside, does not.
TEST(NcFrameLogic, HoverReportsOnlyChanges) {
  ExtNcCaptionButtons buttons;
  EXPECT_TRUE(buttons.Hover(kScClose));
  EXPECT_FALSE(buttons.Hover(kScClose));
  EXPECT_TRUE(buttons.Hover(kScMinimize));
  EXPECT_TRUE(buttons.Hover(0));
  EXPECT_FALSE(buttons.Hover(0));
}

TEST(NcFrameLogic, ButtonStates) {
  ExtNcCaptionButtons buttons;
  // Either flag being false is enough for kAbsent; both must be true before hover and press are
  // looked at.
  EXPECT_EQ(kAbsent, buttons.StateOf(kScClose, false, true));
  EXPECT_EQ(kAbsent, buttons.StateOf(kScClose, true, false));
  EXPECT_EQ(kNormal, buttons.StateOf(kScClose, true, true));
  buttons.Hover(kScClose);
  EXPECT_EQ(kHot, buttons.StateOf(kScClose, true, true));
  EXPECT_EQ(kNormal, buttons.StateOf(kScMinimize, true, true));
  // Close was the last button hovered, yet it falls back to kNormal as soon as another button is
  // pressed.
  buttons.Press(kScMinimize);
  EXPECT_EQ(kNormal, buttons.StateOf(kScClose, true, true)) << "no hot button while one is pressed";
  EXPECT_EQ(kPressed, buttons.StateOf(kScMinimize, true, true));
}

TEST(NcFrameLogic, TipTexts) {
  EXPECT_EQ("Close", NcButtonTipText(kScClose, false));
  EXPECT_EQ("Minimize", NcButtonTipText(kScMinimize, true));
  EXPECT_EQ("Maximize", NcButtonTipText(kScMaximize, false));
  EXPECT_EQ("Restore", NcButtonTipText(kScMaximize, true));
  EXPECT_EQ("Restore", NcButtonTipText(kScRestore, true));
  EXPECT_EQ("", NcButtonTipText(kScContextHelp, false));
}

TEST(NcFrameLogic, HitTestOrder) {
  CaptionRects buttons;
  buttons.close = CRect(170, 4, 190, 22);
  buttons.maximize = CRect(150, 4, 170, 22);
  buttons.minimize = CRect(130, 4, 150, 22);
  // The caption buttons are tried before this list, and within the list the first match wins, so
  // narrow rectangles must precede the wide ones they overlap. The point (50, 2) lies in both the
  // top edge and the caption and gives kHtTop; with the caption listed first it would give
  // kHtCaption.
  const std::vector<HitRect> others = {
      {kHtTopRight, CRect(180, 0, 200, 8)},  // overlaps close: close wins
      {kHtTop, CRect(0, 0, 200, 4)},
      {kHtSysMenu, CRect(4, 4, 22, 22)},
      {kHtCaption, CRect(0, 0, 200, 26)},
  };
  struct Case {
    POINT pt;
    int nCode;
  } cases[] = {
      {{175, 10}, kHtClose}, {{185, 5}, kHtClose},   {{160, 10}, kHtMaxButton}, {{140, 10}, kHtMinButton},
      {{195, 2}, kHtTopRight}, {{50, 2}, kHtTop},    {{10, 10}, kHtSysMenu},    {{60, 12}, kHtCaption},
      {{60, 40}, kHtNowhere},  {{190, 10}, kHtCaption},  // right edges are outside
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.nCode, NcHitTest(c.pt, buttons, others)) << c.pt.x << "," << c.pt.y;
  // Tracking answers with the button's command, kScMaximize, where the hit test answers with a
  // code, kHtMaxButton.
  EXPECT_EQ(kScMaximize, buttons.TrackedButtonAt(CPoint(160, 10)));
  buttons.help = CRect(100, 4, 120, 22);
  EXPECT_EQ(0u, buttons.TrackedButtonAt(CPoint(110, 10))) << "help is not tracked";
  EXPECT_EQ(kHtHelp, NcHitTest(CPoint(110, 10), buttons, others));
}

// When the margins cross on either axis, the result collapses on both axes to the window's
// top-left corner. A width of 8 with margins of 4 and 4 gives left 4 and right 4, which is kept as
// an empty but valid span; a width of 7 gives 4 and 3, so all of it collapses. The last row does
// the same at the lowest coordinate, where left would become INT32_MIN + 4, past the right edge at
// INT32_MIN + 2.
TEST(NcFrameLogic, ClientRectOfTinyWindows) {
  struct Case {
    RECT window, margins, client;
  } cases[] = {
      {{0, 0, 300, 200}, {4, 30, 4, 4}, {4, 30, 296, 196}},
      {{100, 50, 110, 60}, {4, 30, 4, 4}, {100, 50, 100, 50}},  // caption taller than the window
      {{0, 0, 8, 100}, {4, 30, 4, 4}, {4, 30, 4, 96}},          // exactly no width
      {{0, 0, 7, 100}, {4, 30, 4, 4}, {0, 0, 0, 0}},
      {{INT32_MIN, 0, INT32_MIN + 2, 10}, {4, 0, 0, 0}, {INT32_MIN, 0, INT32_MIN, 0}},
  };
  for (const Case& c : cases) {
    const CRect rc = NcClientRect(c.window, c.margins);
    EXPECT_EQ(CRect(c.client), rc) << c.window.left << "," << c.window.top << " " << c.window.right;
    // An inverted rectangle would give a negative width or height, so the order of the edges is
    // checked apart from the exact values.
    EXPECT_LE(rc.left, rc.right);
    EXPECT_LE(rc.top, rc.bottom);
  }
}

}  // namespace

namespace {

// Equal minimum and maximum track sizes mean a fixed size and disable maximize and restore, with
// two exceptions. A nonzero lReply says the window did not handle the limits, so they are ignored,
// and a minimized window can be restored whatever its limits. Maximize and minimize also need
// their style box, which no reply replaces; restore and close are enabled here with no style bits
// at all.
TEST(NcFrameLogic, CommandsEnabledByStyleLimitsAndPlacement) {
  const DWORD kBoth = kWsMaximizeBox | kWsMinimizeBox;
  struct Case {
    const char* name;
    UINT nCmd;
    DWORD dwStyle;
    LRESULT lReply;
    SIZE minTrack, maxTrack;
    UINT nShow;
    bool enabled;
  } cases[] = {
      {"minimize box", kScMinimize, kBoth, 0, {0, 0}, {0, 0}, 1, true},
      {"no minimize box", kScMinimize, kWsMaximizeBox, 0, {0, 0}, {0, 0}, 1, false},
      {"no maximize box", kScMaximize, kWsMinimizeBox, 1, {10, 10}, {800, 600}, 1, false},
      {"maximize within limits", kScMaximize, kBoth, 0, {10, 10}, {800, 600}, 1, true},
      {"maximize, fixed size", kScMaximize, kBoth, 0, {800, 600}, {800, 600}, 1, false},
      {"maximize, window left the limits alone", kScMaximize, kBoth, 1, {800, 600}, {800, 600}, 1, true},
      {"restore of a minimized window", kScRestore, 0, 0, {800, 600}, {800, 600}, kSwShowMinimized, true},
      {"restore, fixed size", kScRestore, 0, 0, {800, 600}, {800, 600}, 1, false},
      {"restore without a maximize box", kScRestore, 0, 0, {10, 10}, {800, 600}, 1, true},
      {"close", kScClose, 0, 0, {0, 0}, {0, 0}, 1, true},
  };
  for (const Case& c : cases) {
    CommandFacts facts;
    facts.dwStyle = c.dwStyle;
    facts.lMinMaxReply = c.lReply;
    facts.minTrack = c.minTrack;
    facts.maxTrack = c.maxTrack;
    facts.nShowCmd = c.nShow;
    EXPECT_EQ(c.enabled, NcCommandEnabled(c.nCmd, facts)) << c.name;
  }
}

TEST(NcFrameLogic, DoubleClicks) {
  // On the caption of a window without a maximize box restore is still
  // "enabled", so SC_MAXIMIZE goes out, and the frame's own filter swallows
  // it (NcCommandEnabled(kScMaximize) is false): the window does not change.
  EXPECT_EQ(kScMaximize, NcDoubleClickCommand(kHtCaption, false, true, false, true));
  // The first flag picks the command on the caption: set, it gives restore, otherwise maximize.
  EXPECT_EQ(kScRestore, NcDoubleClickCommand(kHtCaption, true, true, true, true));
  // With both middle flags false the caption sends nothing, although the last flag is true.
  EXPECT_EQ(0u, NcDoubleClickCommand(kHtCaption, false, false, false, true));
  // On the system-menu icon the last flag decides: this row closes with the two middle flags
  // false, and the next one does nothing with both true.
  EXPECT_EQ(kScClose, NcDoubleClickCommand(kHtSysMenu, false, false, false, true));
  EXPECT_EQ(0u, NcDoubleClickCommand(kHtSysMenu, false, true, true, false));
  // A border code gives no command even with these three flags set.
  EXPECT_EQ(0u, NcDoubleClickCommand(kHtLeft, false, true, true, true));
}

}  // namespace
