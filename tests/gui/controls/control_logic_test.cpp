// The themed controls' decisions, natively: the button's parts, styles and
// mnemonics; which link texts may reach the shell and how they are handed
// over; the label's text format; the group box's caption box; the edit
// commands' enabled states.
#include <gtest/gtest.h>

#include "ExtControlLogic.h"

namespace {

// RECT has no equality operator of its own, so the caption test compares boxes as
// "left,top,right,bottom" strings. A failing case then prints readable coordinates instead of raw
// bytes.
std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// Part 0 is a miss, 1 the main face and 2 the arrow. The right and bottom edges are exclusive: on
// the 80 by 24 button, x 79 hits but x 80 misses, and y 23 hits but y 24 misses. Without the over
// flag the result is 0 even for a point inside.
TEST(ExtButtonLogic, HitPartsOfAPlainAndASplitButton) {
  const RECT rc{0, 0, 80, 24};
  struct {
    int x, y;
    bool bOver, bSplit;
    int nPart;
  } const cases[] = {
      {10, 10, true, false, 1},  {79, 10, true, false, 1}, {80, 10, true, false, 0}, {10, 10, false, false, 0},
      {68, 10, true, true, 1},   {69, 10, true, true, 2},  {79, 23, true, true, 2},  {79, 10, false, true, 0},
      {-1, 10, true, true, 0},   {10, 24, true, true, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.nPart, ExtButtonLogic::HitPart(rc, c.x, c.y, c.bOver, c.bSplit)) << c.x << "," << c.y;
  // This width fixes the boundary used in the table: 80 - 11 = 69, so x 68 is still the main part
  // and x 69 is the first arrow column. Changing the width means moving those rows too.
  EXPECT_EQ(11, ExtButtonLogic::SplitArrowWidth());
}

TEST(ExtButtonLogic, TextAlignmentFromTheStyle) {
  using L = ExtButtonLogic;
  // BS_LEFT 0x100, BS_RIGHT 0x200, BS_CENTER 0x300, BS_TOP 0x400,
  // BS_BOTTOM 0x800, BS_VCENTER 0xC00; the low bits are the button type.
  const unsigned kCentre = L::kTextAlignCentre, kLeft = L::kTextAlignLeft, kRight = L::kTextAlignRight;
  const unsigned kTop = L::kTextAlignTop, kMiddle = L::kTextAlignVCentre, kBottom = L::kTextAlignBottom;
  // Each axis is decided on its own and falls back to centred when its bits are absent. 0x600 is
  // 0x200 + 0x400, giving right and top; 0x900 is 0x100 + 0x800, giving left and bottom. 0xB has
  // only type bits, so it must give the same result as 0.
  struct {
    unsigned long dwStyle;
    unsigned nAlign;
  } const cases[] = {
      {0, kCentre | kMiddle},   {0x100, kLeft | kMiddle},   {0x200, kRight | kMiddle},  {0x300, kCentre | kMiddle},
      {0x400, kCentre | kTop},  {0x800, kCentre | kBottom}, {0xC00, kCentre | kMiddle}, {0x600, kRight | kTop},
      {0x900, kLeft | kBottom}, {0xB, kCentre | kMiddle},
  };
  // The style is printed in decimal on failure, so the 0x900 row appears as 2304.
  for (const auto& c : cases) EXPECT_EQ(c.nAlign, ExtButtonLogic::TextAlignFromStyle(c.dwStyle)) << c.dwStyle;
}

TEST(ExtButtonLogic, TypesAndMnemonics) {
  // The two families are not contiguous ranges: 9 belongs with the check types although 7 and 8 do
  // not, and 11 is a push type while 10 and 12 are neither. A simple range comparison would break
  // one of these loops.
  for (unsigned n : {2u, 3u, 4u, 5u, 6u, 9u}) EXPECT_TRUE(ExtButtonLogic::IsCheckType(n)) << n;
  for (unsigned n : {0u, 1u, 8u, 11u}) EXPECT_TRUE(ExtButtonLogic::IsPushType(n)) << n;
  for (unsigned n : {7u, 10u, 12u}) EXPECT_FALSE(ExtButtonLogic::IsPushType(n) || ExtButtonLogic::IsCheckType(n));
  // The mnemonic is the upper-cased character after a single "&", and 0 means there is none. A
  // doubled "&&" is a literal ampersand and is skipped as a pair, so "A&&B&c" yields C rather than
  // B. A trailing "&" has nothing to mark.
  struct {
    const char* text;
    char ch;
  } const cases[] = {
      {"&Push", 'P'}, {"Pu&sh", 'S'}, {"Push&", 0}, {"&&Push", 0}, {"A&&B&c", 'C'}, {"", 0}, {"No mark", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.ch, ExtButtonLogic::MnemonicOf(c.text)) << c.text;
  EXPECT_TRUE(ExtButtonLogic::IsMnemonicKey("&Push", 'P', false));
  // Same text and key as the line before: the third argument alone turns a matching key into a
  // refusal.
  EXPECT_FALSE(ExtButtonLogic::IsMnemonicKey("&Push", 'P', true));
  EXPECT_FALSE(ExtButtonLogic::IsMnemonicKey("&Push", 'Q', false));
}

TEST(ExtLinkLogic, OnlyWebAndMailAddressesReachTheShell) {
  struct {
    const char* text;
    int nKind;
  } const cases[] = {
      {"http://orvo.example/", 1},
      {"HTTP://X", 1},
      {"https://orvo.example/a?b=c&d", 1},
      {"www.orvo.example", 1},
      {"Web.orvo.example", 1},
      {"mailto:someone@orvo.example", 2},
      {"", 0},
      {"www.", 0},
      {"mailto:", 0},
      {"file:///c:/windows/notepad.exe", 0},
      {"C:\\windows\\notepad.exe", 0},
      {"notepad", 0},
      {"javascript:alert(1)", 0},
      {"http://orvo.example/\r\nx", 0},
      {"http://orvo.example/\tx", 0},
      {"http://orvo.example/\x7f", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.nKind, ExtLinkLogic::Classify(c.text)) << c.text;
}

TEST(ExtLinkLogic, TheAddressTravelsAsOneArgument) {
  struct {
    const char* url;
    const char* shell;
  } const cases[] = {
      {"http://orvo.example/a?b=c&d=e", "http://orvo.example/a?b=c&d=e"},
      {"www.orvo.example", "http://www.orvo.example"},
      {"http://x/\" --evil \"y", "http://x/%22%20--evil%20%22y"},
      {"http://x/a b", "http://x/a%20b"},
      {"http://x/end\\", "http://x/end%5C"},
      {"http://x/<|^`>", "http://x/%3C%7C%5E%60%3E"},
      {"http://x/\xc3\xa9", "http://x/%C3%A9"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shell, ExtLinkLogic::ShellText(c.url)) << c.url;
  // The URL ends up in quotes exactly once, whether the command has a quoted %1, a bare %1 or no
  // placeholder, in which case it is appended. With two placeholders the second is dropped, not
  // filled in again.
  struct {
    const char* command;
    const char* result;
  } const commands[] = {
      {"\"C:\\b\\rec.exe\" \"%1\"", "\"C:\\b\\rec.exe\" \"URL\""},
      {"C:\\b\\rec.exe -nohome %1", "C:\\b\\rec.exe -nohome \"URL\""},
      {"C:\\b\\rec.exe", "C:\\b\\rec.exe \"URL\""},
      {"C:\\b\\rec.exe %1 \"%1\"", "C:\\b\\rec.exe \"URL\""},
  };
  for (const auto& c : commands) EXPECT_EQ(c.result, ExtLinkLogic::HandlerCommand(c.command, "URL")) << c.command;
}

// Read the expected values as sums on the base 0x8014. Styles 1 and 2 add themselves, a tab in the
// text adds 0x40, style 0x200 adds 0x20 for one line, and 0x80 adds 0x800. So 0x280 gives 0x8014 +
// 0x20 + 0x800 = 0x8834. Style 12 instead loses 0x10.
TEST(ExtLabelLogic, TextFormatFromTheStyle) {
  struct {
    unsigned long dwStyle;
    const char* text;
    unsigned nFormat;
  } const cases[] = {
      {0, "a", 0x8014},          {1, "a", 0x8015},        {2, "a", 0x8016},     {12, "a", 0x8004},
      {0, "a\tb", 0x8054},       {0x200, "a", 0x8034},    {0x201, "a", 0x8035},
      // Two lines keep their wrapping and are not centred vertically.
      {0x200, "a\r\nb", 0x8014},
      // SS_NOPREFIX: "&" is drawn, not taken as an access key.
      {0x80, "a&b", 0x8814},     {0x280, "a&b", 0x8834},
  };
  for (const auto& c : cases) EXPECT_EQ(c.nFormat, ExtLabelLogic::TextFormat(c.dwStyle, c.text)) << c.dwStyle;
}

TEST(ExtGroupBoxLogic, CaptionBoxIsPlacedAndClamped) {
  typedef ExtGroupBoxLogic L;
  // A first argument of 0 leaves the choice to the style bits, where no bits mean left; a nonzero
  // first argument is used instead of them.
  EXPECT_EQ(L::kAlignLeft, L::EffectiveAlign(0, 0));
  EXPECT_EQ(L::kAlignRight, L::EffectiveAlign(0, 0x200));
  EXPECT_EQ(L::kAlignCenter, L::EffectiveAlign(0, 0x300));
  EXPECT_EQ(L::kAlignLeft, L::EffectiveAlign(0, 0x100));
  EXPECT_EQ(L::kAlignRight, L::EffectiveAlign(2, 0));
  const RECT rc{0, 0, 100, 40};
  // The box is 4 wider than the text and keeps 7 from either side. For a text width of 30 that is
  // 34: left gives 7 to 41, right gives 93 - 34 = 59 to 93, and centre gives (100 - 34) / 2 = 33
  // to 67.
  struct {
    RECT rcClient;
    SIZE size;
    L::EAlign eAlign;
    const char* box;
  } const cases[] = {
      {rc, {30, 13}, L::kAlignLeft, "7,0,41,13"},
      {rc, {30, 13}, L::kAlignRight, "59,0,93,13"},
      {rc, {30, 13}, L::kAlignCenter, "33,0,67,13"},
      // Wider than the box: cut to the room between the insets.
      {rc, {300, 13}, L::kAlignLeft, "7,0,93,13"},
      // Narrower than the insets: never outside the client area.
      {RECT{0, 0, 12, 8}, {30, 13}, L::kAlignRight, "7,0,11,8"},
      {RECT{0, 0, 0, 0}, {30, 13}, L::kAlignCenter, "0,0,0,0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.box, Text(L::CaptionRect(c.rcClient, c.size, c.eAlign))) << c.box;
}

TEST(ExtEditCommandLogic, ReadOnlyEditsRefuseWhatChangesTheText) {
  typedef ExtEditCommandLogic L;
  // The first flag is read-only, and the three numbers are selection start, selection end and text
  // length: here characters 1 to 3 of 5 are selected. The read-only set below differs in that
  // first flag alone, so any change in result comes from it.
  const L::Facts writable{false, true, true, 1, 3, 5};
  const L::Facts readOnly{true, true, true, 1, 3, 5};
  // Equal start and end mean a caret without a selection, which disables cut, copy and clear but
  // leaves Select All available.
  const L::Facts noSel{false, false, false, 2, 2, 5};
  const L::Facts all{false, false, false, 0, 5, 5};
  // With no text, the selection 0 to 0 already covers the whole length, so Select All is disabled
  // just as it is for a full selection.
  const L::Facts empty{false, false, false, 0, 0, 0};
  // The expected columns follow the order of the fact sets above: writable, read-only, no
  // selection, all selected, empty.
  struct {
    unsigned nCmd;
    bool w, r, n, a, e;
  } const cases[] = {
      {L::kUndo, true, false, false, false, false},   {L::kCut, true, false, false, true, false},
      {L::kCopy, true, true, false, true, false},     {L::kPaste, true, false, false, false, false},
      {L::kClear, true, false, false, true, false},   {L::kSelectAll, true, true, true, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(L::IsEditCommand(c.nCmd));
    EXPECT_EQ(c.w, L::IsEnabled(c.nCmd, writable)) << std::hex << c.nCmd;
    EXPECT_EQ(c.r, L::IsEnabled(c.nCmd, readOnly)) << std::hex << c.nCmd;
    EXPECT_EQ(c.n, L::IsEnabled(c.nCmd, noSel)) << std::hex << c.nCmd;
    EXPECT_EQ(c.a, L::IsEnabled(c.nCmd, all)) << std::hex << c.nCmd;
    EXPECT_EQ(c.e, L::IsEnabled(c.nCmd, empty)) << std::hex << c.nCmd;
  }
  // An identifier outside the table must not be claimed as an edit command.
  EXPECT_FALSE(L::IsEditCommand(0xE124));
}

}  // namespace

TEST(ExtButtonLogic, PaintStateFromTheWindowsFacts) {
  using L = ExtButtonLogic;
  // Button types: 0 push, 1 default push, 2 check box, 4 radio button.
  // Styles: BS_PUSHLIKE 0x1000, BS_FLAT 0x8000.
  const unsigned kFocusRect = L::kStateFocusRect, kBorder = L::kStateBorder, kHover = L::kStateHover,
                 kPushed = L::kStatePushed;
  struct Case {
    const char* pszWhat;
    L::PaintFacts f;
    L::PaintState s;
  };
  // Only three fields are set here; the rest keep the defaults of the struct. The rows rely on a
  // default of enabled, since only the "disabled" row changes it.
  auto facts = [](unsigned nType, unsigned long dwStyle, unsigned nBits) {
    L::PaintFacts f;
    f.nButtonType = nType;
    f.dwStyle = dwStyle;
    f.nStateBits = nBits;
    return f;
  };
  // The facts are taken by value, so each row alters its own copy.
  auto with = [](L::PaintFacts f, auto change) {
    change(f);
    return f;
  };
  // Starting from a default state lets a row name only what differs. Flags it leaves out are still
  // checked, because the whole state is compared.
  auto state = [](auto change) {
    L::PaintState s;
    change(s);
    return s;
  };
  // Neighbouring rows isolate one rule each. Focus shows only with both the fact and the state
  // bit, and a check box or control bar suppresses it. A checked box shows a glyph without an icon
  // but looks pushed with one. The push-like style 0x1000 makes type 2 paint as a push button
  // again: not flat, focus kept. For a split button the single pushed bit goes to the arrow or the
  // main part according to nPressedPart.
  const Case cases[] = {
      {"push at rest", facts(0, 0, kFocusRect | kBorder), state([](L::PaintState& s) { s.bBorder = true; })},
      {"focused push shows its focus frame",
       with(facts(0, 0, kFocusRect), [](L::PaintFacts& f) { f.bHasFocus = true; }),
       state([](L::PaintState& s) { s.bFocus = true; })},
      {"focus without the focus-frame bit", with(facts(0, 0, 0), [](L::PaintFacts& f) { f.bHasFocus = true; }),
       L::PaintState()},
      {"default push", facts(1, 0, 0), state([](L::PaintState& s) { s.bDefault = true; })},
      {"flat style", facts(0, 0x8000, 0), state([](L::PaintState& s) { s.bFlat = true; })},
      {"hover", facts(0, 0, kHover), state([](L::PaintState& s) { s.bHover = true; })},
      {"a tracked menu takes the hover", with(facts(0, 0, kHover), [](L::PaintFacts& f) { f.bMenuTracking = true; }),
       L::PaintState()},
      {"pushed", facts(0, 0, kPushed), state([](L::PaintState& s) { s.bPushed = true; })},
      {"disabled", with(facts(0, 0, 0), [](L::PaintFacts& f) { f.bEnabled = false; }),
       state([](L::PaintState& s) { s.bEnabled = false; })},
      {"check box without icon: flat, no focus, the glyph",
       with(facts(2, 0, kFocusRect), [](L::PaintFacts& f) { f.bHasFocus = f.bChecked = true; }),
       state([](L::PaintState& s) { s.bFlat = s.bCheckGlyph = true; })},
      {"checked check box with its icon shows pushed",
       with(facts(2, 0, 0), [](L::PaintFacts& f) { f.bChecked = f.bHasIcon = true; }),
       state([](L::PaintState& s) { s.bFlat = s.bPushed = true; })},
      {"unchecked radio with its icon", with(facts(4, 0, 0), [](L::PaintFacts& f) { f.bHasIcon = true; }),
       state([](L::PaintState& s) { s.bFlat = true; })},
      {"checked push-like check box: pushed, keeps its focus",
       with(facts(2, 0x1000, kFocusRect), [](L::PaintFacts& f) { f.bHasFocus = f.bChecked = true; }),
       state([](L::PaintState& s) { s.bPushed = s.bFocus = true; })},
      {"in a control bar: flat, no focus",
       with(facts(0, 0, kFocusRect), [](L::PaintFacts& f) { f.bHasFocus = f.bInControlBar = true; }),
       state([](L::PaintState& s) { s.bFlat = true; })},
      {"split, arrow pressed",
       with(facts(0, 0, kPushed), [](L::PaintFacts& f) { f.bSplit = true, f.nPressedPart = L::kPartArrow; }),
       state([](L::PaintState& s) { s.bPushedDropDown = true; })},
      {"split, main part pressed",
       with(facts(0, 0, kPushed), [](L::PaintFacts& f) { f.bSplit = true, f.nPressedPart = L::kPartMain; }),
       state([](L::PaintState& s) { s.bPushed = true; })},
  };
  for (const Case& c : cases) {
    const L::PaintState s = L::PaintStateOf(c.f);
    // The message lists the computed flags, not the expected ones; compare them with the row named
    // by pszWhat.
    EXPECT_TRUE(s == c.s) << c.pszWhat << ": focus " << s.bFocus << " default " << s.bDefault << " pushed " << s.bPushed
                          << " pushed drop-down " << s.bPushedDropDown << " flat " << s.bFlat << " hover " << s.bHover
                          << " enabled " << s.bEnabled << " border " << s.bBorder << " glyph " << s.bCheckGlyph;
  }
}
