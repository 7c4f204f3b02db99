// The toolbar button's state and rules without windows: command ids and
// the separator bit, the style invariants, the check-box cycle of a click,
// the command update's style bits, measuring, the arrow part, the side a
// drop-down opens to and the tip text.
#include <gtest/gtest.h>

#include "ExtBarButtonRules.h"

using namespace ExtTbbs;

namespace {

// The flag of SetCmdID and GetCmdID picks the effective id. Setting with false writes both ids, as
// the two reads of 5 show; setting with true leaves the creation id alone.
TEST(BarButtonState, ZeroIdIsSeparatorAndSetCmdIdMakesACommand) {
  ExtBarButtonState b(0, 0);
  EXPECT_TRUE(b.IsSeparator());
  EXPECT_TRUE(b.Bit1(ExtBarButtonState::kVisible));
  EXPECT_TRUE(b.SetCmdID(5, false));
  EXPECT_FALSE(b.IsSeparator());
  EXPECT_EQ(5u, b.GetCmdID(false));
  EXPECT_EQ(5u, b.GetCmdID(true));
  // Only the effective id: the creation id stays.
  EXPECT_TRUE(b.SetCmdID(7, true));
  EXPECT_EQ(5u, b.GetCmdID(false));
  EXPECT_EQ(7u, b.GetCmdID(true));
  // The result tells whether anything changed, so setting 7 a second time answers false.
  EXPECT_FALSE(b.SetCmdID(7, true));
  // Back to 0: a separator again.
  b.SetCmdID(0, false);
  EXPECT_TRUE(b.IsSeparator());
}

TEST(BarButtonState, StyleInvariants) {
  ExtBarButtonState b(9, kPressed);
  // The arrow bit is kept in a second flag word, apart from the style, so SetStyle has to keep the
  // two in step.
  b.SetBit2(ExtBarButtonState::kArrowPressed, true);
  b.SetStyle(kPressed | kChecked);
  EXPECT_TRUE(b.Bit2(ExtBarButtonState::kArrowPressed)) << "pressed kept: the arrow part stays pressed";
  b.SetStyle(kChecked);
  // The arrow part cannot stay pressed on a button that is not: dropping kPressed clears it.
  EXPECT_FALSE(b.Bit2(ExtBarButtonState::kArrowPressed));
  // Taking the separator style wipes both ids, though the button was created with 9, because a
  // separator is a button with id 0.
  b.SetStyle(kSeparator);
  EXPECT_EQ(0u, b.GetCmdID(false));
  EXPECT_EQ(0u, b.GetCmdID(true));
}

// Bits are added first and removed second, so removal wins. In the last case kChecked and
// kIndeterminate are both added, then kIndeterminate goes, leaving kCheckBox | kChecked.
TEST(BarButtonState, ModifyStyle) {
  struct Case {
    DWORD dwStyle, dwAdd, dwRemove, dwExpected;
  } cases[] = {
      {kChecked | kDisabled, kDisabled, kDisabled, kChecked},  // add and remove the same bit: cleared
      {0, kPressed, 0, kPressed},
      {kPressed | kHidden, 0, kPressed, kHidden},
      {kCheckBox, kChecked | kIndeterminate, kIndeterminate, kCheckBox | kChecked},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.dwExpected, ExtBarButtonState::ModifiedStyle(c.dwStyle, c.dwAdd, c.dwRemove))
        << std::hex << c.dwStyle << " +" << c.dwAdd << " -" << c.dwRemove;
}

// Each layout has its own wrap bit, and setting one must not show in the others.
TEST(BarButtonState, WrapBitsPerLayout) {
  ExtBarButtonState b(3);
  b.SetWrap(kTbLayoutVert, true);
  EXPECT_FALSE(b.IsWrap(kTbLayoutHorz));
  EXPECT_TRUE(b.IsWrap(kTbLayoutVert));
  EXPECT_FALSE(b.IsWrap(kTbLayoutFloat));
  b.SetWrap(7, true);  // any other layout value is the floating one
  EXPECT_TRUE(b.IsWrap(kTbLayoutFloat));
  // Comparing the whole word also proves that the initial visible bit survived and that no
  // horizontal wrap bit slipped in.
  EXPECT_EQ(ExtBarButtonState::kVisible | ExtBarButtonState::kWrapVert | ExtBarButtonState::kWrapFloat, b.m_nFlags1);
}

// bSame says whether the mouse was released on the button that was pressed. kPressed goes in every
// case; only a release on the same, enabled check box changes the check bits as well.
TEST(BarButtonRules, ReleaseKeepsEveryOtherBitAndCyclesCheckBoxes) {
  struct Case {
    DWORD dwStyle;
    bool bSame;
    DWORD dwExpected;
  } cases[] = {
      // Released elsewhere: only the pressed bit goes.
      {kPressed | kHidden | kDisabled | kCheckBox | kChecked, false, kHidden | kDisabled | kCheckBox | kChecked},
      {kPressed | kCheckBox, false, kCheckBox},
      // The cycle of a check box: unchecked -> checked -> unchecked;
      // indeterminate -> checked.
      {kPressed | kCheckBox, true, kCheckBox | kChecked},
      {kPressed | kCheckBox | kChecked, true, kCheckBox},
      {kPressed | kCheckBox | kIndeterminate, true, kCheckBox | kChecked},
      // Disabled check boxes and plain buttons do not toggle.
      {kPressed | kCheckBox | kDisabled, true, kCheckBox | kDisabled},
      {kPressed, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.dwExpected, ExtBarReleaseStyle(c.dwStyle, c.bSame)) << std::hex << c.dwStyle << " same " << c.bSame;
}

TEST(BarButtonRules, CommandUpdateBits) {
  // Enabling touches kDisabled alone, so the check survives in both directions.
  EXPECT_EQ(kDisabled | kChecked, ExtBarCmdUiEnable(kChecked, false));
  EXPECT_EQ(kChecked, ExtBarCmdUiEnable(kChecked | kDisabled, true));
  // Setting a check always turns the button into a check box and replaces the old check bits,
  // while kDisabled stays. 1 means checked and 2 indeterminate; 0 and the out-of-range 5 leave it
  // unchecked.
  struct Case {
    DWORD dwStyle;
    int nCheck;
    DWORD dwExpected;
  } cases[] = {
      {0, 2, kCheckBox | kIndeterminate},  // a plain button becomes an indeterminate check box
      {kCheckBox | kIndeterminate, 1, kCheckBox | kChecked},
      {kChecked | kDisabled, 0, kCheckBox | kDisabled},
      {kChecked, 5, kCheckBox},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.dwExpected, ExtBarCmdUiCheck(c.dwStyle, c.nCheck)) << std::hex << c.dwStyle << " check " << c.nCheck;
  // SetCheck(2), then a click: checked.
  EXPECT_EQ(kCheckBox | kChecked, ExtBarReleaseStyle(ExtBarCmdUiCheck(0, 2) | kPressed, true));
}

TEST(BarButtonRules, Measure) {
  // The shared start is a 23 x 22 default size and an arrow 5 long in either direction. Each case
  // changes only what it is about.
  auto base = [] {
    ExtBarMeasureInput in;
    in.sizePreCalc = CSize(23, 22);
    in.sizeArrowHorz = CSize(5, 3);
    in.sizeArrowVert = CSize(3, 5);
    return in;
  };
  struct Case {
    const char* name;
    ExtBarMeasureInput in;
    CSize expected;
  };
  std::vector<Case> cases;
  {
    ExtBarMeasureInput in = base();
    in.bSeparator = true;
    // A separator takes 6 along the bar and the default size across it. The vector holds a copy,
    // so changing "in" afterwards leaves this case as it was.
    cases.push_back({"separator horizontal", in, CSize(6, 22)});
    in.bHorizontal = false;
    cases.push_back({"separator vertical", in, CSize(23, 6)});
  }
  {
    ExtBarMeasureInput in = base();
    in.bHasCmdItem = false;
    in.sizeIcon = CSize(16, 16);
    cases.push_back({"no command item", in, CSize(23, 22)});
  }
  {
    ExtBarMeasureInput in = base();
    in.sizeIcon = CSize(16, 16);
    cases.push_back({"icon only", in, CSize(23, 22)});
    in.bLargeIcon = true;
    // The icon is doubled and gets 6 around it: 2 * 16 + 6 = 38 both ways, which outgrows the
    // default.
    cases.push_back({"large icon", in, CSize(38, 38)});
  }
  {
    ExtBarMeasureInput in = base();
    in.sizeIcon = CSize(16, 16);
    in.sizeText = CSize(40, 13);
    // Along the bar the parts add up to 68. Across it the default 22 holds, as the text needs
    // less.
    cases.push_back({"icon and text", in, CSize(16 + 6 + 40 + 6, 22)});
    in.bHorizontal = false;
    // The text size is still given unrotated, so its width of 40 now counts down the bar: 16 + 3 +
    // 40 + 6 = 65.
    cases.push_back({"icon and rotated text", in, CSize(23, 16 + 3 + 40 + 6)});
  }
  {
    ExtBarMeasureInput in = base();
    in.sizeIcon = CSize(16, 16);
    in.bArrowRoom = true;
    // The arrow adds its length plus 6 to the finished size: 34 wide here, and 33 high in the
    // vertical case.
    cases.push_back({"drop-down", in, CSize(23 + 5 + 6, 22)});
    in.bHorizontal = false;
    cases.push_back({"drop-down vertical", in, CSize(23, 22 + 5 + 6)});
  }
  {
    ExtBarMeasureInput in = base();
    in.sizeIcon = CSize(16, 16);
    in.sizeExtra = CSize(2, 30);
    // The extra size is added along the bar, 23 + 2, but across it only the larger of 22 and 30
    // counts.
    cases.push_back({"extra size", in, CSize(25, 30)});
  }
  {
    ExtBarMeasureInput in = base();
    in.bCtrlShown = true;
    in.sizeCtrl = CSize(80, 18);
    // The control's width replaces the default one, while its height of 18 is raised to the row's
    // 22.
    cases.push_back({"hosted control", in, CSize(80, 22)});
  }
  for (const Case& c : cases) {
    const CSize s = ExtBarMeasure(c.in);
    EXPECT_TRUE(s == c.expected) << c.name << ": expected " << c.expected.cx << "x" << c.expected.cy << ", got " << s.cx
                                 << "x" << s.cy;
  }
}

// The arrow part is 11 deep, the arrow's 5 plus 6, matching the room Measure adds. In this 34 x 22
// button it covers x 33 to 44; the second flag moves it to the left end, the first to the bottom,
// y 16 to 27.
TEST(BarButtonRules, DropDownRect) {
  const CRect rc(10, 5, 44, 27);
  EXPECT_EQ(CRect(10 + 34 - 11, 5, 44, 27), ExtBarDropDownRect(rc, false, false, CSize(5, 3), CSize(3, 5)));
  EXPECT_EQ(CRect(10, 5, 21, 27), ExtBarDropDownRect(rc, false, true, CSize(5, 3), CSize(3, 5)));
  EXPECT_EQ(CRect(10, 27 - 11, 44, 27), ExtBarDropDownRect(rc, true, false, CSize(5, 3), CSize(3, 5)));
}

// When docked, the id decides and the style is ignored: 59423 gives 4 even with 0x4000, which
// gives 3 when not docked.
TEST(BarButtonRules, TrackAlignment) {
  struct Case {
    bool bDocked;
    UINT nId;
    DWORD dwStyle;
    int nExpected;
  } cases[] = {
      {true, 59419, 0, 4}, {true, 59420, 0, 1}, {true, 59421, 0, 3}, {true, 59422, 0, 6}, {true, 59423, 0x4000, 4},
      {false, 0, 0x4000, 3}, {false, 0, 0x1000, 1}, {false, 0, 0x8000, 6}, {false, 0, 0x2000, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.nExpected, ExtBarTrackAlignment(c.bDocked, c.nId, c.dwStyle)) << c.bDocked << " " << c.nId;
}

// A palette adds 0x10000. A combined chevron adds 0x20 and drops 0x10, so 0x14 becomes 0x24, and
// 0x34 with both becomes 0x10024. With neither, the base passes through unchanged, 0x10 included.
TEST(BarButtonRules, ChevronTrackAlignment) {
  struct Case {
    int nBase;
    bool bPalette, bCombined;
    int nExpected;
  } cases[] = {
      {4, false, false, 4},       {4, true, false, 0x10004},       {4, false, true, 0x24},
      {6, true, true, 0x10026},   {0x14, false, true, 0x24},       {0x34, true, true, 0x10024},
      {0x11, false, false, 0x11}, {0x10003, true, false, 0x10003},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.nExpected, ExtChevronTrackAlignment(c.nBase, c.bPalette, c.bCombined))
        << std::hex << c.nBase << " palette " << c.bPalette << " combined " << c.bCombined;
}

TEST(BarButtonRules, TipTextAndTexts) {
  EXPECT_EQ(CString("Open (Ctrl+O)"), ExtBarTipText("Open", "Ctrl+O", true));
  EXPECT_EQ(CString("Open"), ExtBarTipText("Open", "Ctrl+O", false));
  EXPECT_EQ(CString("Open"), ExtBarTipText("Open", "", true));
  EXPECT_EQ(CString(""), ExtBarTipText("", "Ctrl+O", true)) << "an accelerator never stands alone";
  // A doubled ampersand stands for one real one, while a single one only marks the next letter and
  // disappears, even at the very end.
  EXPECT_EQ(CString("Save & Exit"), ExtBarStripMnemonics("&Save && E&xit"));
  EXPECT_EQ(CString("a"), ExtBarStripMnemonics("a&"));
  // The button text ends at the tab that starts the accelerator, but keeps its mnemonic mark.
  EXPECT_EQ(CString("&Open"), ExtBarButtonTextOf("&Open\tCtrl+O"));
  EXPECT_EQ('O', ExtBarMnemonicOf("&Open"));
  // A mark with no letter after it gives 0, the same answer as no mark at all.
  EXPECT_EQ(0, ExtBarMnemonicOf("Open&"));
  EXPECT_EQ(0, ExtBarMnemonicOf("Open"));
}

}  // namespace
