// Keyboard rules of a tracked menu without windows: the targets of the
// navigation keys over item lists (every small list exhaustively, the
// menu's own records, palettes by their rectangles), the key table with
// levels, right-to-left layouts and the bar's neighbour drop-downs, the
// keys of an in-place edit, Enter, and mnemonics that cycle over a shared
// letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuKeyRules.h"
#include "MenuNavigation.h"
#include "menu_fakes.h"

using namespace menunav;
using menukeys::KeyAction;
using menukeys::KeyContext;
using menutest::FakeMenu;
using menutest::FakeServices;

namespace {

// Builds a view from a pattern string, so an item's index is its position in the string: "..s.s"
// has the selectable items 2 and 4. The rectangles are all zero, so this helper suits only the
// codes that go by item order; the row codes need real rectangles, as in the palette test.
NavView ViewOf(const std::string& pattern, int nCurrent, bool bExpand = false) {
  // 's' selectable, '.' not (separator, disabled or hidden).
  NavView v;
  for (char c : pattern) v.items.push_back(NavItem{c == 's', RECT{0, 0, 0, 0}});
  v.nCurrent = nCurrent;
  v.bExpandAvailable = bExpand;
  return v;
}

// Each row gives a pattern, the current index, a navigation code and whether the expand row is on
// offer. For "s.s." with 2 current, Next finds item 3 not selectable and reaches the end: without
// an expand row it wraps to 0, with one it stops at kTargetExpand before any wrap.
TEST(MenuNavigation, Table) {
  struct Case {
    const char* name;
    const char* items;
    // The current value need not be an item index. The rows also pass -1 for nothing,
    // kTargetExpand, -3 for a scroll area and an index past the end, and the search has to accept
    // each of them as a starting point.
    int current, code;
    bool expand;
    // Either an index into the pattern or one of the special targets kTargetNone and
    // kTargetExpand.
    int want;
  } cases[] = {
      {"first selectable when nothing is current", "..s.s", -1, kCodeCurrentOrFirst, false, 2},
      {"the current item stays", "s.s.s", 2, kCodeCurrentOrFirst, false, 2},
      {"next skips what is not selectable", "s..s", 0, kCodeNext, false, 3},
      {"Down wraps at the end", "s.s.", 2, kCodeNext, false, 0},
      {"Down at the end selects the expand row", "s.s.", 2, kCodeNext, true, kTargetExpand},
      {"Down from the expand row starts again", "s.s", kTargetExpand, kCodeNext, true, 0},
      {"Up wraps to the last", ".s.s.", 1, kCodePrev, false, 3},
      {"Up from nothing gives the last", "ss.", -1, kCodePrev, false, 1},
      {"Up never selects the expand row", "s.s", 0, kCodePrev, true, 2},
      {"a lone current item has no other target", "..s..", 2, kCodeNext, false, kTargetNone},
      {"a lone current item, Up", "..s..", 2, kCodePrev, false, kTargetNone},
      {"a one-item menu has no next target", "s", -1, kCodeNext, false, kTargetNone},
      {"nothing selectable", "...", -1, kCodeNext, false, kTargetNone},
      {"nothing selectable but hidden items: expand", "...", -1, kCodePrev, true, kTargetExpand},
      {"scroll area as current counts as none", "s.s", -3, kCodeNext, false, 0},
      {"page keys have no target", "sss", 0, kCodePageDown, false, kTargetNone},
      {"page up", "sss", 0, kCodePageUp, false, kTargetNone},
      {"no code", "sss", 0, kCodeNone, false, kTargetNone},
      {"a current index past the end counts as none", "ss", 7, kCodeNext, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindNavigationTarget(ViewOf(c.items, c.current, c.expand), c.code), c.want) << c.name;
}

// Every list of up to 7 items: repeated Down from nothing visits each
// selectable item once in order (then the expand row) and comes round;
// repeated Up visits them in reverse; Down then Up comes back.
TEST(MenuNavigation, EveryShortListCyclesThroughItsSelectableItems) {
  // Lengths 0 to 7 give 255 patterns, and each is built with and without the expand row. Bit i of
  // the mask decides item i: length 3 with mask 5 gives "s.s" and the order {0, 2}.
  for (int n = 0; n <= 7; ++n) {
    for (int mask = 0; mask < (1 << n); ++mask) {
      for (int nExpand = 0; nExpand < 2; ++nExpand) {
        std::string pattern;
        std::vector<int> order;
        for (int i = 0; i < n; ++i) {
          const bool bSel = (mask >> i & 1) != 0;
          pattern += bSel ? 's' : '.';
          if (bSel) order.push_back(i);
        }
        // Down reaches the expand row after the last selectable item and before it wraps, so the
        // row goes at the end of the expected order.
        if (nExpand) order.push_back(kTargetExpand);
        const std::string label = pattern + (nExpand ? "+expand" : "");
        // The length is tested as well as the order, because a one-item menu yields no next
        // target. Longer lists with one selectable item plus the expand row still have two stops
        // and are walked.
        if (n < 2 || order.size() < 2) continue;  // fewer than two: no cycle to walk
        std::vector<int> seen;
        int cur = -1;
        // Two laps are walked, each result being fed back as the current item. The second lap
        // shows that the wrap returns to the first stop and that Down also works from the expand
        // row. "s.s" with expand must give 0, 2, expand, 0, 2, expand.
        for (size_t k = 0; k < 2 * order.size(); ++k) {
          cur = FindNavigationTarget(ViewOf(pattern, cur, nExpand != 0), kCodeNext);
          seen.push_back(cur);
        }
        std::vector<int> want = order;
        want.insert(want.end(), order.begin(), order.end());
        EXPECT_EQ(seen, want) << "Down through " << label;
        // Up: the items in reverse, never the expand row.
        std::vector<int> items(order.begin(), order.end() - nExpand);
        // With a single selectable item, Up from that item has no target, so there is no reverse
        // walk to compare.
        if (items.size() >= 2) {
          cur = -1;
          seen.clear();
          // One lap is enough here: starting from nothing, "s.s" must give 2 and then 0, whether
          // or not the expand row is on offer.
          for (size_t k = 0; k < items.size(); ++k) {
            cur = FindNavigationTarget(ViewOf(pattern, cur, nExpand != 0), kCodePrev);
            seen.push_back(cur);
          }
          EXPECT_EQ(seen, std::vector<int>(items.rbegin(), items.rend())) << "Up through " << label;
          for (int start : items) {
            const int down = FindNavigationTarget(ViewOf(pattern, start, nExpand != 0), kCodeNext);
            // A negative target is not an item index, so there is no item to come back from.
            if (down < 0) continue;
            // This also covers the wrap: in "s.s" without the expand row, Down from 2 gives 0, and
            // Up from 0 must give 2 again.
            EXPECT_EQ(FindNavigationTarget(ViewOf(pattern, down, nExpand != 0), kCodePrev), start)
                << "Down then Up from " << start << " in " << label;
          }
        }
      }
    }
  }
}

// A palette of three rows: 4, 2 (one disabled) and 3 buttons; rows told
// apart by the rectangles, the nearest item by horizontal centre.
TEST(MenuNavigation, PaletteRowsByRectangles) {
  NavView v;
  // Calls must follow item order, since the position in the vector is the index the cases use.
  // Buttons of one row share the same top and the fixed height of 20; only the width varies.
  auto add = [&](int x, int y, int w, bool bSel) { v.items.push_back(NavItem{bSel, RECT{x, y, x + w, y + 20}}); };
  for (int i = 0; i < 4; ++i) add(2 + 24 * i, 2, 22, true);   // 0-3
  add(2, 24, 22, false);                                      // 4 disabled
  add(26, 24, 70, true);                                      // 5 wide
  for (int i = 0; i < 3; ++i) add(2 + 24 * i, 46, 22, true);  // 6-8
  // Horizontal centres are 13, 37, 61 and 85 in the first row, 61 for item 5, and 13, 37 and 61 in
  // the last. So 5 goes down to 8 and up to 2, both centred at 61. Items 0 and 3 both land on 5,
  // the only selectable item of the middle row. Below the last row the search wraps to the first,
  // so 8 leads to 2; with nothing current it starts at the first or the last item.
  struct Case {
    int current, code, want;
  } cases[] = {
      {0, kCodeRowBelow, 5},  {3, kCodeRowBelow, 5},  {5, kCodeRowBelow, 8}, {8, kCodeRowBelow, 2},
      {6, kCodeRowBelow, 0},  {0, kCodeRowAbove, 6},  {5, kCodeRowAbove, 2}, {7, kCodeRowAbove, 5},
      {-1, kCodeRowBelow, 0}, {-1, kCodeRowAbove, 8},
  };
  for (const Case& c : cases) {
    // The same view serves every case; only the current item changes between them.
    v.nCurrent = c.current;
    EXPECT_EQ(FindNavigationTarget(v, c.code), c.want) << "from " << c.current << " code " << c.code;
  }
  // A single row: no row above or below.
  NavView row;
  // All three items share one top and bottom. The wrap between rows must not lead back into the
  // row it started from, so both directions have to report no target, even though items 0 and 2
  // are selectable.
  for (int i = 0; i < 3; ++i) row.items.push_back(NavItem{true, RECT{24 * i, 0, 24 * i + 22, 20}});
  row.nCurrent = 1;
  EXPECT_EQ(FindNavigationTarget(row, kCodeRowBelow), kTargetNone);
  EXPECT_EQ(FindNavigationTarget(row, kCodeRowAbove), kTargetNone);
}

// Runs the rules against real menu records instead of hand-made views. Members are destroyed in
// reverse order of declaration, so m_services is constructed before m_menu and outlives it; keep
// them in this order.
class MenuKeysOnRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    m_menu.CreatePopupMenuCore(nullptr);
    // Showing all items keeps the expand row out of the view. A test that wants the row has to
    // clear this flag itself.
    m_menu.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  }
  // The id comes from the current count, so the first record gets 300 and later ones differ as
  // long as no record is removed. The tests address records by index in the order they were added.
  void Add(const char* text) { m_menu.ItemInsertCommand(300 + m_menu.ItemGetCount(), -1, text); }
  FakeServices m_services;
  FakeMenu m_menu;
};

// The records are 0 Open, 1 separator, 2 Gray, 3 Hidden, 4 Sub and 5 Last. Items 1 to 4 are each
// ruled out for a different reason, so the pattern shows which check failed.
TEST_F(MenuKeysOnRecords, ViewOfTheMenuSkipsSeparatorsDisabledAndHiddenItems) {
  Add("&Open");
  m_menu.ItemInsert(kMenuCmdSeparator);
  Add("&Gray");
  Add("&Hidden");
  ExtPopupMenuCore* pChild = new FakeMenu;
  m_menu.ItemInsertSpecPopup(pChild, -1, "&Sub");
  Add("&Last");
  // The layout is synchronised before the records are altered by hand and not again afterwards, so
  // the view must be read from the flags as they stand after the next lines.
  m_menu.SyncLayout();
  m_menu.ItemEnable(2, false);
  m_menu.ItemGetInfo(3)->m_nDisplayFlags &= ~(ExtMenuItemData::kDisplayShown | ExtMenuItemData::kDisplayAlways);
  // The sub-menu item is not disabled through ItemEnable; this display flag alone has to make it
  // unselectable.
  m_menu.ItemGetInfo(4)->m_nDisplayFlags |= ExtMenuItemData::kDisplayPopupDisabled;
  m_menu.m_nSelected = 0;
  NavView v = NavViewFromMenu(m_menu);
  // Records that cannot be selected stay in the view, which keeps view indices equal to menu
  // indices. Without that, a target could not be used as a menu item index.
  ASSERT_EQ(v.items.size(), 6u);
  std::string got;
  for (const NavItem& item : v.items) got += item.bSelectable ? 's' : '.';
  EXPECT_EQ(got, "s....s");
  // From item 0 the search has to pass all four unselectable records to reach 5.
  EXPECT_EQ(FindNavigationTarget(v, kCodeNext), 5);
  EXPECT_FALSE(v.bExpandAvailable);
  // Hidden items not yet expanded: the expand row follows the last item.
  m_menu.m_dwMenuFlags = (m_menu.m_dwMenuFlags & ~ExtPopupMenuCore::kMenuShowAll) | ExtPopupMenuCore::kMenuHasHidden;
  // Starting at the last selectable item makes Next run off the end, the point where the expand
  // row comes in. From item 0 the target would be 5 either way.
  m_menu.m_nSelected = 5;
  EXPECT_EQ(FindNavigationTarget(NavViewFromMenu(m_menu), kCodeNext), kTargetExpand);
  // kMenuHasHidden stays set here, so this shows that kMenuShowAll alone withdraws the expand row,
  // and Next from 5 wraps to 0.
  m_menu.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;  // expanded
  EXPECT_EQ(FindNavigationTarget(NavViewFromMenu(m_menu), kCodeNext), 0);
}

// The letters by index are C, U, C, P, C and a disabled G. A letter shared by several enabled
// items only moves the selection to the next of them after the current one: 0, 2, 4, then 0 again.
// A letter with one enabled owner also activates it.
TEST_F(MenuKeysOnRecords, MnemonicsCycleOverASharedLetterAndActivateAUniqueOne) {
  for (const char* text : {"&Copy", "C&ut", "&Close", "&Paste", "&Clear", "&Gray"}) Add(text);
  m_menu.SyncLayout();
  m_menu.ItemEnable(5, false);
  struct Case {
    const char* name;
    char ch;
    int current;
    // Here -1 means no change of selection and no activation. When U is pressed while item 1 is
    // already current, select is -1 but activate is still 1, so the two results have to be handled
    // separately.
    int select, activate;
    // True when no enabled item owns the letter, which includes the letter of a disabled item; the
    // key is then not used up by the menu.
    bool passOn;
  } cases[] = {
      {"first C from nothing: select, no activation", 'c', -1, 0, -1, false},
      {"next C", 'c', 0, 2, -1, false},
      {"next C after Close", 'C', 2, 4, -1, false},
      {"C wraps round", 'c', 4, 0, -1, false},
      {"unique P is selected and activated", 'p', -1, 3, 3, false},
      {"unique U from another item", 'u', 0, 1, 1, false},
      {"the current item is the only U: activated again", 'u', 1, -1, 1, false},
      {"a disabled item's letter", 'g', -1, -1, -1, true},
      {"no such letter", 'z', 2, -1, -1, true},
      {"no letter at all", '\0', -1, -1, -1, true},
  };
  for (const Case& c : cases) {
    const menukeys::MnemonicDecision d = menukeys::DecideMnemonic(m_menu, c.ch, c.current);
    EXPECT_EQ(d.nSelect, c.select) << c.name;
    EXPECT_EQ(d.nActivate, c.activate) << c.name;
    EXPECT_EQ(d.bPassOn, c.passOn) << c.name;
  }
}

// Sets just the key and leaves the rest at the defaults of KeyContext. The tables rely on those
// defaults meaning a top-level menu, left to right, with no modifier held and no edit focused.
KeyContext Key(int nKey) {
  KeyContext ctx;
  ctx.nKey = nKey;
  return ctx;
}

TEST(MenuKeyRules, MenuKeys) {
  using namespace menukeys;
  struct Case {
    const char* name;
    KeyContext ctx;
    KeyAction want;
    // Compared only when the wanted action is kNavigate; the 0 in the other rows is a filler.
    int code;
  };
  // Takes the key's default context and lets the setup change what the case needs. The parameter
  // is auto because every lambda has a type of its own.
  auto with = [](int nKey, auto setup) {
    KeyContext c = Key(nKey);
    setup(c);
    return c;
  };
  auto sub = [](KeyContext& c) { c.bTopLevel = false; };
  auto bar = [](KeyContext& c) { c.bBarTracking = true; };
  // Together with bar, this shows that moving along the bar is not mirrored: physical Left posts
  // previous and Right posts next in both directions of layout.
  auto rtlBar = [](KeyContext& c) {
    c.bBarTracking = true;
    c.bRightToLeft = true;
  };
  // Inside sub-menus the keys are mirrored: physical Right closes the level and Left opens the
  // current item, the reverse of the left-to-right cases.
  auto rtlSub = [](KeyContext& c) {
    c.bRightToLeft = true;
    c.bTopLevel = false;
    c.eCurrent = kItemSubMenu;
  };
  auto subItem = [](KeyContext& c) { c.eCurrent = kItemSubMenu; };
  // The context is still top level and the current item's sub-menu is already open, so Right has
  // nothing left to open and moves to the bar's next menu.
  auto openSub = [](KeyContext& c) {
    c.eCurrent = kItemSubMenu;
    c.bCurrentSubMenuOpen = true;
    c.bBarTracking = true;
  };
  auto palette = [](KeyContext& c) {
    c.bPalette = true;
    c.eCurrent = kItemCommand;
  };
  // Differs from palette only in the icon-only flag, and that flag changes Down from the next item
  // in order to the row below. With nothing current in a palette, Up goes by rows as well.
  auto paletteIcon = [](KeyContext& c) {
    c.bPalette = true;
    c.eCurrent = kItemCommand;
    c.bCurrentIconOnly = true;
  };
  // Both flags are needed to tell this case from plain Down, which navigates.
  auto ctrlExpand = [](KeyContext& c) {
    c.bCtrl = true;
    c.bExpandShown = true;
  };
  auto shift = [](KeyContext& c) { c.bShift = true; };
  auto editDrop = [](KeyContext& c) {
    c.eCurrent = kItemInplaceEdit;
    c.bCurrentEditDropDown = true;
  };
  auto none = [](KeyContext&) {};
  const Case cases[] = {
      {"Down", Key(kKeyDown), KeyAction::kNavigate, kCodeNext},
      {"Up", Key(kKeyUp), KeyAction::kNavigate, kCodePrev},
      {"Ctrl+Down with the expand row", with(kKeyDown, ctrlExpand), KeyAction::kExpand, 0},
      {"Escape at the top level", Key(kKeyEscape), KeyAction::kEndTracking, 0},
      {"Escape in a sub-menu closes one level", with(kKeyEscape, sub), KeyAction::kCloseLevel, 0},
      {"Alt", Key(kKeyAlt), KeyAction::kEndTracking, 0},
      {"Space", Key(kKeySpace), KeyAction::kConsume, 0},
      {"Page Down is passed on", Key(kKeyPageDown), KeyAction::kPassOn, 0},
      {"Enter", Key(kKeyEnter), KeyAction::kEnter, 0},
      {"Left in a context menu does nothing", Key(kKeyLeft), KeyAction::kConsume, 0},
      {"Right on a command does nothing", with(kKeyRight, [](KeyContext& c) { c.eCurrent = kItemCommand; }),
       KeyAction::kConsume, 0},
      {"Left in a sub-menu closes it", with(kKeyLeft, sub), KeyAction::kCloseLevel, 0},
      {"Left at the top of a bar's menu", with(kKeyLeft, bar), KeyAction::kPostPrev, 0},
      {"Right at the top of a bar's menu", with(kKeyRight, bar), KeyAction::kPostNext, 0},
      {"right to left: physical Left posts previous", with(kKeyLeft, rtlBar), KeyAction::kPostPrev, 0},
      {"right to left: physical Right posts next", with(kKeyRight, rtlBar), KeyAction::kPostNext, 0},
      {"right to left: physical Right closes a sub-menu", with(kKeyRight, rtlSub), KeyAction::kCloseLevel, 0},
      {"right to left: physical Left opens a sub-menu", with(kKeyLeft, rtlSub), KeyAction::kOpenCurrent, 0},
      {"Right opens a sub-menu", with(kKeyRight, subItem), KeyAction::kOpenCurrent, 0},
      {"Right on an open sub-menu moves along the bar", with(kKeyRight, openSub), KeyAction::kPostNext, 0},
      {"palette Right", with(kKeyRight, palette), KeyAction::kNavigate, kCodeNext},
      {"palette Left", with(kKeyLeft, palette), KeyAction::kNavigate, kCodePrev},
      {"palette Down on a text item", with(kKeyDown, palette), KeyAction::kNavigate, kCodeNext},
      {"palette Down on an icon-only item", with(kKeyDown, paletteIcon), KeyAction::kNavigate, kCodeRowBelow},
      {"palette Up on an icon-only item", with(kKeyUp, paletteIcon), KeyAction::kNavigate, kCodeRowAbove},
      {"palette Up with nothing current", with(kKeyUp, [](KeyContext& c) { c.bPalette = true; }), KeyAction::kNavigate,
       kCodeRowAbove},
      {"F4 drops an edit's list down", with(kKeyF4, editDrop), KeyAction::kOpenCurrent, 0},
      {"F4 elsewhere", with(kKeyF4, none), KeyAction::kPassOn, 0},
      {"a letter is a mnemonic", Key('O'), KeyAction::kMnemonic, 0},
      {"Shift+letter is not", with('O', shift), KeyAction::kPassOn, 0},
      {"Ctrl+letter is not", with('O', [](KeyContext& c) { c.bCtrl = true; }), KeyAction::kPassOn, 0},
  };
  for (const Case& c : cases) {
    const KeyDecision d = DecideKey(c.ctx);
    // The enum values are compared as integers so that a failure prints plain numbers.
    EXPECT_EQ(static_cast<int>(d.eAction), static_cast<int>(c.want)) << c.name;
    if (c.want == KeyAction::kNavigate) {
      EXPECT_EQ(d.nCode, c.code) << c.name;
    }
  }
}

// With the edit focused, the editing shortcuts act on the edit and the remaining plain keys go
// through to it. Insert and Delete change meaning with the modifier: Shift+Insert pastes,
// Ctrl+Insert copies, Shift+Delete cuts and Delete alone removes the selection.
TEST(MenuKeyRules, KeysOfAnInplaceEditWithTheFocus) {
  using namespace menukeys;
  struct Case {
    int key;
    bool ctrl, shift, alt;
    KeyAction want;
  } cases[] = {
      {'V', true, false, false, KeyAction::kEditPaste},
      {kKeyInsert, false, true, false, KeyAction::kEditPaste},
      {'C', true, false, false, KeyAction::kEditCopy},
      {kKeyInsert, true, false, false, KeyAction::kEditCopy},
      {'X', true, false, false, KeyAction::kEditCut},
      {kKeyDelete, false, true, false, KeyAction::kEditCut},
      {kKeyDelete, false, false, false, KeyAction::kEditDeleteSelection},
      {'A', true, false, false, KeyAction::kEditSelectAll},
      {kKeyEscape, false, false, false, KeyAction::kEditFocusMenu},
      {kKeyAlt, false, false, false, KeyAction::kEditCancelMode},
      {'V', false, false, true, KeyAction::kEditCancelMode},  // any key with Alt
      {'V', false, false, false, KeyAction::kLetThrough},     // a plain V is typed
      {kKeyLeft, false, false, false, KeyAction::kLetThrough},
      {kKeyEnter, false, false, false, KeyAction::kLetThrough},
  };
  for (const Case& c : cases) {
    KeyContext ctx = Key(c.key);
    ctx.bCtrl = c.ctrl;
    ctx.bShift = c.shift;
    ctx.bAlt = c.alt;
    // The current item is left at its default, so the focus alone selects these rules. That is why
    // Enter in the table is let through rather than answered with kEnter.
    ctx.bEditHasFocus = true;
    EXPECT_EQ(static_cast<int>(DecideKey(ctx).eAction), static_cast<int>(c.want))
        << "key " << c.key << " ctrl " << c.ctrl << " shift " << c.shift << " alt " << c.alt;
  }
  // Enter on the item that owns the edit takes the menu's Enter rule,
  // which lets the key through to the visible edit.
  KeyContext enter = Key(kKeyEnter);
  // The decision takes two steps: DecideKey answers kEnter because the current item is the edit's
  // own, then DecideEnter sees an existing, enabled and visible edit and lets the key through.
  enter.bEditHasFocus = true;
  enter.eCurrent = kItemInplaceEdit;
  EXPECT_EQ(static_cast<int>(DecideKey(enter).eAction), static_cast<int>(KeyAction::kEnter));
  EnterContext e;
  e.eCurrent = kItemInplaceEdit;
  e.bEditExists = e.bEditEnabled = e.bEditVisible = true;
  EXPECT_EQ(static_cast<int>(DecideEnter(e)), static_cast<int>(EnterAction::kEditLetThrough));
}

// Every virtual key with every modifier in every menu state: an edit with
// the focus only ever gets edit actions (or Enter for its own item), the
// menu never does, navigation codes are real codes, and mnemonics never
// come with Shift or Ctrl.
TEST(MenuKeyRules, EveryKeyInEveryStateGivesAnActionOfItsKind) {
  using namespace menukeys;
  // Relies on the order of the enumerators: every edit action, kLetThrough included, must come at
  // or after kEditCancelMode, and every menu action before it. A new action put on the wrong side
  // breaks this test.
  const auto isEdit = [](KeyAction a) { return a >= KeyAction::kEditCancelMode; };
  for (int nKey = 0; nKey < 256; ++nKey) {
    // Nine bits are flags and the top two give the item kind, 2048 states for each key. The state
    // number in a failure message can be read back the same way: 129 is 128 + 1, an edit with the
    // focus and Ctrl held.
    for (int bits = 0; bits < (1 << 11); ++bits) {
      KeyContext ctx = Key(nKey);
      ctx.bCtrl = bits & 1;
      ctx.bShift = bits & 2;
      ctx.bAlt = bits & 4;
      ctx.bRightToLeft = bits & 8;
      ctx.bTopLevel = bits & 16;
      ctx.bPalette = bits & 32;
      ctx.bBarTracking = bits & 64;
      ctx.bEditHasFocus = bits & 128;
      ctx.bCurrentSubMenuOpen = bits & 256;
      ctx.eCurrent = static_cast<ItemKind>((bits >> 9) & 3);
      const KeyDecision d = DecideKey(ctx);
      // The one exception to the focus rule: Enter on the edit's own item is decided by the menu,
      // so it must pass the menu checks below instead.
      const bool bOwnEnter = nKey == kKeyEnter && ctx.eCurrent == kItemInplaceEdit;
      if (ctx.bEditHasFocus && !bOwnEnter) {
        // A fatal assertion ends the test at the first bad state; otherwise one broken rule could
        // report thousands of the 524288 combinations.
        ASSERT_TRUE(isEdit(d.eAction)) << "key " << nKey << " state " << bits;
        continue;
      }
      ASSERT_FALSE(isEdit(d.eAction)) << "key " << nKey << " state " << bits;
      const bool bNavigate = d.eAction == KeyAction::kNavigate;
      // Written as an implication, so it holds trivially for other actions. The bounds depend on
      // kCodeCurrentOrFirst being the highest navigation code and kCodePageDown the lowest; a code
      // added outside them needs this range changed.
      ASSERT_TRUE(!bNavigate || (d.nCode <= kCodeCurrentOrFirst && d.nCode >= kCodePageDown))
          << "key " << nKey << " state " << bits;
      ASSERT_TRUE(d.eAction != KeyAction::kMnemonic || !(ctx.bCtrl || ctx.bShift))
          << "key " << nKey << " state " << bits;
      const bool bBar = d.eAction == KeyAction::kPostPrev || d.eAction == KeyAction::kPostNext;
      // Neighbour drop-downs can be asked for only from the top level of a menu tracked by a bar;
      // a context menu has no neighbours and a sub-menu closes or opens levels instead.
      ASSERT_TRUE(!bBar || (ctx.bTopLevel && ctx.bBarTracking)) << "key " << nKey << " state " << bits;
      // The top level has no parent level to return to, so leaving it is kEndTracking.
      ASSERT_TRUE(d.eAction != KeyAction::kCloseLevel || !ctx.bTopLevel) << "key " << nKey << " state " << bits;
    }
  }
}

// Only the kind matters for most rows. Help mode turns an action callback into a plain command,
// and for an in-place edit the three edit flags decide: a hidden one is shown, a visible one
// receives the key, and a disabled or absent one yields nothing.
TEST(MenuKeyRules, Enter) {
  using namespace menukeys;
  struct Case {
    ItemKind kind;
    bool help, exists, enabled, visible;
    EnterAction want;
  } cases[] = {
      {kItemNone, false, false, false, false, EnterAction::kSelectDefault},
      {kItemCommand, false, false, false, false, EnterAction::kCommand},
      {kItemSubMenu, false, false, false, false, EnterAction::kOpenSubMenu},
      {kItemActionCallback, false, false, false, false, EnterAction::kRunAction},
      {kItemActionCallback, true, false, false, false, EnterAction::kCommand},
      {kItemInplaceEdit, false, true, true, false, EnterAction::kEditShow},
      {kItemInplaceEdit, false, true, true, true, EnterAction::kEditLetThrough},
      {kItemInplaceEdit, false, true, false, false, EnterAction::kNothing},
      {kItemInplaceEdit, false, false, false, false, EnterAction::kNothing},
  };
  for (const Case& c : cases) {
    EnterContext e;
    e.eCurrent = c.kind;
    e.bHelpMode = c.help;
    e.bEditExists = c.exists;
    e.bEditEnabled = c.enabled;
    e.bEditVisible = c.visible;
    EXPECT_EQ(static_cast<int>(DecideEnter(e)), static_cast<int>(c.want)) << "kind " << c.kind << " help " << c.help;
  }
}

}  // namespace
