// The menu content without windows: the item record, the item list, the
// building rules, the command-UI pass and the layout, against fakes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image_test_support.h"
#include "menu_fakes.h"

using menutest::DumpItems;
using menutest::FakeMenu;
using menutest::FakeRecentFiles;
using menutest::FakeServices;
using menutest::TableMenu;

namespace {

constexpr UINT kOpen = 100, kSave = 101, kClose = 102, kExit = 103;

// Fixture for tests that build records and menus on the stack and read them back as fields or as
// one DumpItems string. SetUp fills the command profile before the test body runs, and a menu left
// alive shows in TearDown, which runs after the body's own menus are gone. Only kOpen gets an
// accelerator here, so a dump shows "&Open|Ctrl+O" but plain "E&xit".
class MenuCore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The deletion count is static and would carry over from the test before, while some tests
    // expect an exact number such as 1. The live count is not reset: it must come back to 0 by
    // itself.
    FakeMenu::s_nDeleted = 0;
    m_services.AddCommand(kOpen, "&Open", "Ctrl+O");
    m_services.AddCommand(kSave, "&Save");
    m_services.AddCommand(kClose, "&Close");
    m_services.AddCommand(kExit, "E&xit");
  }
  // By now the test body's locals are destroyed, so a count above 0 means a child menu that
  // neither its item nor the test ended.
  void TearDown() override { EXPECT_EQ(FakeMenu::s_nLive, 0) << "menus left alive"; }
  // Records and menus reach these services without being handed them: setting m_bFirstLetter or
  // m_bLargeIcons here changes what the next record call does. Googletest makes a new fixture
  // object for each test, so such settings do not leak into the next one.
  FakeServices m_services;
};

// Record -------------------------------------------------------------------------------------------

TEST_F(MenuCore, RecordDefaults) {
  FakeMenu owner;
  ExtMenuItemData r(&owner);
  EXPECT_EQ(r.m_pSubPopup, nullptr);
  // -100 marks a record that has no place in a list yet; a refused UpdateFromCmdItem must leave it
  // so too.
  EXPECT_EQ(r.m_nPosition, -100);
  EXPECT_EQ(r.GetCmdID(), 0u);
  EXPECT_TRUE(r.m_iconOwn.IsEmpty());
  EXPECT_EQ(r.m_nDisplayFlags, 0);
  EXPECT_EQ(r.m_nStateFlags, 0x20);
  EXPECT_EQ(r.m_nDataFlags, 0);
  EXPECT_EQ(r.m_nEditFlags, 0x01);
  EXPECT_EQ(r.m_pOwner, &owner);
  int l = 0, t = 0, rr = 0, b = 0;
  r.GetSpacing(&l, &t, &rr, &b);
  // Left, top, right, bottom. The layout adds these around a row: a row 22 high takes 22 + 0 + 1 =
  // 23 pixels, and the content is 1 + 1 = 2 wider than its widest row.
  EXPECT_EQ(std::vector<int>({l, t, rr, b}), std::vector<int>({1, 0, 1, 1}));
  r.GetSpacing(nullptr, nullptr, nullptr, nullptr);  // null outs are allowed
}

// The child pointer is shared, not counted: copying a record copies the pointer, and destroying a
// record leaves the child alone. The copies live in an inner scope that ends before DestroyPopup,
// because that call clears the pointer of its own record only and a surviving copy would point to
// a deleted menu.
TEST_F(MenuCore, CopiesShareTheChildAndOnlyDestroyPopupDeletesIt) {
  FakeMenu owner;
  {
    ExtMenuItemData a(&owner);
    a.ConstructPopup(0, "&Sub", CExtCmdIcon(), nullptr);
    ASSERT_NE(a.m_pSubPopup, nullptr);
    // Two menus are alive: the owner on the stack and the child that ConstructPopup made.
    EXPECT_EQ(FakeMenu::s_nLive, 2);
    {
      ExtMenuItemData b(a);
      ExtMenuItemData c;
      c = a;
      EXPECT_EQ(b.m_pSubPopup, a.m_pSubPopup);
      EXPECT_EQ(c.m_pSubPopup, a.m_pSubPopup);
    }
    EXPECT_EQ(FakeMenu::s_nLive, 2) << "a copy's destructor deleted the shared child";
    a.DestroyPopup();
    EXPECT_EQ(a.m_pSubPopup, nullptr);
    EXPECT_EQ(FakeMenu::s_nLive, 1);
    a.DestroyPopup();  // a second call has nothing to delete
    EXPECT_EQ(FakeMenu::s_nDeleted, 1);
  }
}

// The item's own action and command callbacks, copied with the record.
void NoAction(CExtPopupMenuWnd*, ExtMenuItemData*) {}
// The copy test only compares the addresses of these two functions and calls neither, so the
// returned value plays no part.
bool NoCommand(CExtPopupMenuWnd*, ExtMenuItemData*) { return false; }

TEST_F(MenuCore, CopyTakesEveryField) {
  FakeMenu owner, child;
  CString bound("bound");
  ExtMenuItemData a(&owner);
  // This child is on the stack, so DestroyPopup must not be called on any record that holds it:
  // that would delete a local variable. Letting the records go out of scope is harmless, as their
  // destructors do not delete the child.
  a.m_pSubPopup = &child;
  a.m_nPosition = 7;
  a.m_nCmdId = 42;
  a.m_strText = "&Text";
  a.m_strAccelText = "F7";
  a.m_strTip = "tip";
  a.m_nWidth = 11;
  a.m_nHeight = 12;
  a.m_rcInner = RECT{1, 2, 3, 4};
  a.m_rcOuter = RECT{5, 6, 7, 8};
  a.m_nIconAreaWidth = 13;
  for (int i = 0; i < 4; ++i) a.m_nSpacing[i] = 20 + i;
  a.m_nDisplayFlags = 0xFF;
  a.m_nStateFlags = 0xDB;
  a.m_nDataFlags = 0x07;
  a.m_dwReserved1 = 0x1234;
  a.m_dwIconAreaCheckBox = 1;
  a.m_cAccessKey = 'T';
  a.m_hWndCmdReceiver = reinterpret_cast<HWND>(static_cast<intptr_t>(0x55));
  a.m_pBoundText = &bound;
  a.m_lCallbackCookie = 99;
  a.m_nEditWidth = 77;
  a.m_nEditFlags = 0x03;
  a.m_strEditBuffer = "buffer";
  a.m_dwReserved2 = 0x5678;
  a.m_pfnAction = &NoAction;
  a.m_pfnCommand = &NoCommand;
  // One set of checks serves both ways of copying, since the copy constructor and the assignment
  // could each miss a field. When a field is added to the record, give it a value of its own above
  // and a check here.
  auto same = [&](const ExtMenuItemData& b) {
    EXPECT_EQ(b.m_pSubPopup, &child);
    EXPECT_EQ(b.m_nPosition, 7);
    EXPECT_EQ(b.m_nCmdId, 42u);
    EXPECT_EQ(b.m_strText, "&Text");
    EXPECT_EQ(b.m_strAccelText, "F7");
    EXPECT_EQ(b.m_strTip, "tip");
    EXPECT_EQ(b.m_nWidth + b.m_nHeight + b.m_nIconAreaWidth, 11 + 12 + 13);
    EXPECT_EQ(b.m_rcInner.right + b.m_rcOuter.bottom, 3 + 8);
    EXPECT_EQ(std::vector<int>(b.m_nSpacing, b.m_nSpacing + 4), std::vector<int>({20, 21, 22, 23}));
    EXPECT_EQ(b.m_nDisplayFlags, 0xFF);
    EXPECT_EQ(b.m_nStateFlags, 0xDB);
    EXPECT_EQ(b.m_nDataFlags, 0x07);
    EXPECT_EQ(b.m_dwReserved1, 0x1234u);
    EXPECT_EQ(b.m_dwIconAreaCheckBox, 1u);
    EXPECT_EQ(b.m_cAccessKey, 'T');
    EXPECT_EQ(b.m_hWndCmdReceiver, a.m_hWndCmdReceiver);
    EXPECT_EQ(b.m_pBoundText, &bound);
    EXPECT_EQ(b.m_lCallbackCookie, 99);
    EXPECT_EQ(b.m_nEditWidth, 77);
    EXPECT_EQ(b.m_nEditFlags, 0x03);
    EXPECT_EQ(b.m_strEditBuffer, "buffer");
    EXPECT_EQ(b.m_dwReserved2, 0x5678u);
    EXPECT_EQ(b.m_pOwner, &owner);
    EXPECT_EQ(b.m_pfnAction, &NoAction);
    EXPECT_EQ(b.m_pfnCommand, &NoCommand);
  };
  same(ExtMenuItemData(a));
  ExtMenuItemData c;
  c = a;
  same(c);
  CString strBound;
  // The edit flags are 0x03, so bit 0x02 is set and the text comes from m_strEditBuffer, not from
  // the bound string, which holds "bound".
  c.GetBoundText(strBound);
  EXPECT_EQ(strBound, "buffer") << "edit flag 0x02: the buffer holds the text";
  a.m_pSubPopup = nullptr;  // the child is the test's
}

TEST_F(MenuCore, SeparatorKeepsNoTexts) {
  // A record made without a command id has id 0 and so is a separator. The fields are written
  // directly because the setters would ignore the texts; the getters then hide what is stored
  // without erasing it.
  ExtMenuItemData r;
  r.m_strText = "stored";
  r.m_strAccelText = "F1";
  EXPECT_EQ(r.GetText(), "");
  EXPECT_EQ(r.GetAccelText(), "");
  r.SetText("new");
  r.SetAccelText("F2");
  EXPECT_EQ(r.m_strText, "stored");
  EXPECT_EQ(r.m_strAccelText, "F1");
  // This setter skips the separator check that SetAccelText makes, so the stored text changes from
  // "F1" to "F3".
  EXPECT_TRUE(r.SetAccelTextAlways("F3"));
  EXPECT_EQ(r.m_strAccelText, "F3");
  EXPECT_FALSE(r.Enable(false)) << "a separator is left alone";
  EXPECT_EQ(r.m_nStateFlags, 0x20);
}

TEST_F(MenuCore, AccessKeys) {
  struct Case {
    const char* text;
    bool firstLetter;
    char key;
  } cases[] = {
      {"&File", false, 'F'}, {"Save &as", false, 'A'}, {"End&", false, 0},  {"plain", false, 0},
      {"plain", true, 'P'},  {"", true, 0},            {"a&b&c", false, 'B'}, {"&1 name", false, '1'},
  };
  // The first ampersand decides: "a&b&c" gives 'B', in upper case. An ampersand with nothing after
  // it gives 0. Without an ampersand the first letter counts only when the services ask for it, so
  // "plain" gives 0 or 'P', and an empty text gives 0 even then.
  for (const Case& c : cases) {
    m_services.m_bFirstLetter = c.firstLetter;
    ExtMenuItemData r;
    // Any id other than 0 will do: with 0 the record would be a separator and SetText would store
    // nothing.
    r.m_nCmdId = 5;
    r.SetText(c.text);
    r.UpdateAccessChar();
    EXPECT_EQ(r.GetAccessChar(), c.key) << c.text << " first letter " << c.firstLetter;
  }
}

TEST_F(MenuCore, PopupTextSplitsAtTheFirstTab) {
  ExtMenuItemData r;
  r.m_nCmdId = 7;
  // Only the first tab divides the text; the second one stays inside the accelerator part.
  EXPECT_TRUE(r.SetPopupText("&Print\tCtrl+P\tx"));
  EXPECT_EQ(r.m_strText, "&Print");
  EXPECT_EQ(r.m_strAccelText, "Ctrl+P\tx");
  r.SetPopupText(nullptr);
  EXPECT_EQ(r.m_strText, "");
}

TEST_F(MenuCore, MeasureRows) {
  // Text 7 px a character, 13 high; + 4; height at least 22; icon column
  // max(icon, height) + 2; width + 26 + icon column + 16.
  struct Case {
    const char* text;
    const char* accel;
    bool bold;
    int width, height, iconArea;
  } cases[] = {
      {"Open", "", false, 4 * 7 + 4 + 26 + 24 + 16, 22, 24},
      {"&Open", "Ctrl+O", false, 10 * 7 + 4 + 26 + 24 + 16, 22, 24},
      {"Open", "", true, 4 * 8 + 4 + 5 + 26 + 24 + 16, 22, 24},
  };
  // The ampersand takes no width: "&Open" with "Ctrl+O" counts 4 + 6 = 10 characters, so 70 + 4 +
  // 26 + 24 + 16 = 140. The text alone would be 13 + 4 = 17 high, so the row is raised to 22 and
  // the icon column becomes 22 + 2 = 24. Bold text counts 8 pixels a character and 5 more for the
  // row.
  for (const Case& c : cases) {
    ExtMenuItemData r;
    r.m_nCmdId = 9;
    r.m_nDataFlags = ExtMenuItemData::kDataOwn;
    r.SetText(c.text);
    r.SetAccelText(c.accel);
    if (c.bold) r.m_nDisplayFlags |= ExtMenuItemData::kDisplayBold;
    r.MeasureItem();
    EXPECT_EQ(r.m_nWidth, c.width) << c.text;
    EXPECT_EQ(r.m_nHeight, c.height) << c.text;
    EXPECT_EQ(r.m_nIconAreaWidth, c.iconArea) << c.text;
  }
  ExtMenuItemData sep;
  sep.MeasureItem();
  // With a width of 0 a separator never decides how wide the menu becomes.
  EXPECT_EQ(sep.m_nHeight, 6);
  EXPECT_EQ(sep.m_nWidth, 0);
  ExtMenuItemData check;
  check.m_nCmdId = 9;
  check.m_dwIconAreaCheckBox = 1;
  check.MeasureItem();
  EXPECT_EQ(check.m_nIconAreaWidth, 22 * 2 + 4 + 2) << "the check box doubles the icon column and adds 4";
}

// An icon of the given size (opaque grey).
CExtCmdIcon IconOfSize(LONG cx, LONG cy) {
  orvo::test::TestBitmap bmp(cx, cy, 32, ExtImageBlock::kMasks32Alpha);
  for (LONG y = 0; y < cy; ++y)
    for (LONG x = 0; x < cx; ++x) bmp.Put32(x, y, 128, 128, 128, 255);
  CExtCmdIcon icon;
  icon.m_bmpNormal.AssignFromOther(bmp);
  return icon;
}

// Rows beyond plain text (text 7 pixels a character and 13 high): an icon
// raises the row and its icon column; large icons count twice their size;
// a tool button adds its icon's width to its own and, opening a sub-menu,
// room for the drop-down arrow (not when it shows only its icon); an edit
// field adds its width (and 12 in a menu row, plus the icon column with
// large icons, one row 2 pixels lower without them). The palette of the
// chevron lays its buttons out from these widths.
TEST_F(MenuCore, MeasureRowsWithIconsToolButtonsAndEdits) {
  // Worked from the table: a 24 pixel icon makes the row 24 + 4 = 28 high and its column 28 + 2 =
  // 30 wide. With large icons a 16 pixel icon counts as 32, which gives 36 and 38. A tool button
  // has no icon column; its 16 pixel icon adds 16 + 4 = 20 to the button's width instead, so
  // "Open" takes 32 + 20 + 2 = 54.
  struct Case {
    const char* pszWhat;
    const char* pszText;
    LONG nIcon;  // icon size, 0 none
    bool bToolButton, bPopup, bIconOnly, bLarge;
    int nEditWidth;  // 0: no edit field
    int width, height, iconArea;
  };
  const Case kCases[] = {
      {"24 x 24 icon in a row", "Open", 24, false, false, false, false, 0, 32 + 26 + 30 + 16, 28, 30},
      {"16 x 16 icon, large icons", "Open", 16, false, false, false, true, 0, 32 + 26 + 38 + 16, 36, 38},
      {"tool button with its icon", "Open", 16, true, false, false, false, 0, 32 + 20 + 2, 22, 0},
      {"tool button opening a sub-menu", "More", 0, true, true, false, false, 0, 32 + 12 + 3 + 2, 20, 0},
      {"icon-only tool button opening a sub-menu", "", 16, true, true, true, false, 0, 20 + 12 + 2, 22, 0},
      {"edit field in a row", "Find:", 0, false, false, false, false, 90, 39 + 26 + 90 + 12, 20, 24},
      {"edit field in a row, large icons", "Find:", 0, false, false, false, true, 90, 39 + 26 + 90 + 12 + 24, 22, 24},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    m_services.m_bLargeIcons = c.bLarge;
    CString strBound("bound");
    ExtMenuItemData r;
    r.m_nCmdId = c.bPopup ? UINT(kMenuCmdSubPopup) : 9u;
    r.m_nDataFlags = ExtMenuItemData::kDataOwn | (c.bIconOnly ? ExtMenuItemData::kDataEmptyText : 0);
    r.m_strText = c.pszText;
    // The accelerator is set in every case on purpose: a tool button or an edit row that measured
    // it would come out 2 * 7 = 14 pixels too wide.
    r.m_strAccelText = "F3";  // measured only in a plain menu row
    if (c.nIcon > 0) r.m_iconOwn = IconOfSize(c.nIcon, c.nIcon);
    if (c.bToolButton) r.m_nDisplayFlags |= ExtMenuItemData::kDisplayToolButton;
    if (c.nEditWidth > 0) {
      r.m_pBoundText = &strBound;
      r.m_nEditWidth = c.nEditWidth;
    }
    r.MeasureItem();
    m_services.m_bLargeIcons = false;
    // A plain row with an icon also measures its accelerator text ("F3").
    const int nAccel = !c.bToolButton && c.nEditWidth == 0 ? 2 * 7 : 0;
    EXPECT_EQ(c.width + nAccel, r.m_nWidth);
    EXPECT_EQ(c.height, r.m_nHeight);
    EXPECT_EQ(c.iconArea, r.m_nIconAreaWidth);
  }
}

// The receiver goes to the command rows of this level only, or to those of
// the sub-menus one level down as well.
TEST_F(MenuCore, SetCmdReceiverForThisLevelOrTheSubMenusToo) {
  const HWND hFirst = reinterpret_cast<HWND>(static_cast<intptr_t>(0x11));
  // Both handles are made-up numbers; the test only compares them, so no window has to exist.
  const HWND hSecond = reinterpret_cast<HWND>(static_cast<intptr_t>(0x22));
  FakeMenu popup;
  popup.CreatePopupMenuCore(nullptr);
  popup.ItemInsert(kOpen);
  popup.ItemInsert(kMenuCmdSubPopup, -1, "&Sub");
  ExtPopupMenuCore* pSub = popup.ItemGetPopupCore(1);
  ASSERT_NE(nullptr, pSub);
  pSub->ItemInsertCommand(kSave, -1, "&Save");
  pSub->ItemInsert(kMenuCmdSubPopup, -1, "&Deeper");
  ExtPopupMenuCore* pDeeper = pSub->ItemGetPopupCore(1);
  ASSERT_NE(nullptr, pDeeper);
  pDeeper->ItemInsertCommand(kExit, -1, "E&xit");
  auto receivers = [&] {
    auto name = [&](HWND h) { return h == hFirst ? "first" : h == hSecond ? "second" : "none"; };
    return std::string(name(popup.ItemGetInfo(0)->m_hWndCmdReceiver)) + " " +
           name(pSub->ItemGetInfo(0)->m_hWndCmdReceiver) + " " + name(pDeeper->ItemGetInfo(0)->m_hWndCmdReceiver);
  };
  // With true as the second argument only this menu's own command rows change, so the row in the
  // sub-menu still has no receiver.
  popup.SetCmdReceiver(hFirst, true);
  EXPECT_EQ("first none none", receivers());
  EXPECT_EQ(hFirst, popup.GetCmdReceiverHWND());
  // With false the call goes one level down and stops there: the sub-menu and its row get the
  // second handle, and the menu below it keeps none.
  popup.SetCmdReceiver(hSecond, false);
  EXPECT_EQ("second second none", receivers());
  EXPECT_EQ(hSecond, pSub->GetCmdReceiverHWND());
  EXPECT_EQ(nullptr, pDeeper->GetCmdReceiverHWND());
}

TEST_F(MenuCore, UpdateFromCmdItemRejectsBadIds) {
  ExtMenuItemData r;
  // An id with the top bit set is refused before anything is written, which is why the record is
  // still a separator at position -100 and can be used for the next call.
  CExtCmdItem bad(0x80000000u);
  bad.m_sMenuText = "x";
  EXPECT_FALSE(r.UpdateFromCmdItem(&bad, 3));
  EXPECT_TRUE(r.IsSeparator());
  EXPECT_EQ(r.m_nPosition, -100);
  EXPECT_TRUE(r.UpdateFromCmdItem(m_services.GetCommand(nullptr, kOpen), 3));
  EXPECT_EQ(r.m_strText, "&Open");
  EXPECT_EQ(r.m_strAccelText, "Ctrl+O");
  EXPECT_EQ(r.GetAccessChar(), 'O');
  EXPECT_EQ(r.m_nPosition, 3);
}

TEST_F(MenuCore, SystemCommandTipIsThePromptAfterItsLineFeed) {
  m_services.AddCommand(0xF060, "&Close")->m_sTipTool = "own tip";
  // 61190 is 0xEF06, the id under which MFC keeps the prompt of the system command 0xF060. The tip
  // is the part after the line feed, and it wins over the command's own tip as long as the string
  // exists.
  m_services.m_strings.push_back({61190, "Closes the window\nClose window"});
  ExtMenuItemData r;
  r.m_nCmdId = 0xF060;
  CString strTip;
  r.GetTip(strTip);
  EXPECT_EQ(strTip, "Close window");
  m_services.m_strings.clear();
  r.GetTip(strTip);
  EXPECT_EQ(strTip, "own tip") << "a missing prompt falls back to the command's tip";
}

// Item list ----------------------------------------------------------------------------------------

TEST_F(MenuCore, InsertsCheckTheirPositionAndCommand) {
  // ItemInsert looks the command up in the profile and so refuses 999, while ItemInsertCommand
  // brings its own text and accepts 555 as own data. An index may be at most the item count: in an
  // empty menu 1 is already past the end. Index 0 puts "E&xit" in front of what is there and -1
  // appends.
  FakeMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenuCore(nullptr));
  EXPECT_FALSE(menu.ItemInsert(kOpen, 1)) << "past the end";
  EXPECT_FALSE(menu.ItemInsert(999)) << "unknown command";
  EXPECT_EQ(menu.ItemGetCount(), 0);
  EXPECT_TRUE(menu.ItemInsert(kOpen));
  EXPECT_TRUE(menu.ItemInsert(kMenuCmdSeparator));
  EXPECT_TRUE(menu.ItemInsert(kExit, 0));
  EXPECT_TRUE(menu.ItemInsertCommand(555, -1, "&Own", "F5", nullptr, 3));
  EXPECT_EQ(DumpItems(menu), "E&xit,&Open|Ctrl+O,-,&Own|F5");
  const ExtMenuItemData* pOwn = menu.ItemGetInfo(3);
  EXPECT_TRUE(pOwn->IsOwnData());
  EXPECT_EQ(pOwn->m_nStateFlags & 0x10, 0x10) << "check kind 3 is the radio";
  EXPECT_FALSE(menu.CreatePopupMenuCore(nullptr)) << "already top level";
}

TEST_F(MenuCore, BadIndexesGiveNeutralResults) {
  FakeMenu menu;
  menu.CreatePopupMenuCore(nullptr);
  menu.ItemInsert(kOpen);
  // The menu holds one item, so 1 is the first index past the end. Each call must answer with
  // null, 0, an empty value or false instead of reaching into the list.
  for (int nBad : {-1, 1, 100}) {
    EXPECT_EQ(menu.ItemGetInfo(nBad), nullptr);
    EXPECT_EQ(menu.ItemGetCmdID(nBad), 0u);
    EXPECT_TRUE(menu.ItemGetIcon(nBad).IsEmpty());
    EXPECT_EQ(menu.ItemGetText(nBad), "");
    EXPECT_FALSE(menu.ItemSetDisplayed(nBad, true));
    EXPECT_FALSE(menu.ItemSetBold(nBad, true));
    EXPECT_FALSE(menu.ItemEnable(nBad, false));
    EXPECT_FALSE(menu.ItemIsEnabled(nBad));
    EXPECT_EQ(menu.ItemGetPopupCore(nBad), nullptr);
  }
}

TEST_F(MenuCore, NegativeIndexNeverRemovesAll) {
  FakeMenu menu;
  menu.CreatePopupMenuCore(nullptr);
  menu.ItemInsert(kOpen);
  menu.ItemInsert(kMenuCmdSubPopup, -1, "&More");
  menu.ItemInsert(kExit);
  // A failed look-up gives -1: removing it must not wipe the menu.
  EXPECT_FALSE(menu.ItemRemove(menu.ItemFindPosForCmdID(999)));
  EXPECT_FALSE(menu.ItemRemove(3));
  EXPECT_EQ(menu.ItemGetCount(), 3);
  EXPECT_EQ(FakeMenu::s_nLive, 2);
  EXPECT_TRUE(menu.ItemRemove(1));
  EXPECT_EQ(FakeMenu::s_nLive, 1) << "the sub-menu's child is destroyed with its item";
  EXPECT_EQ(FakeMenu::s_nDeleted, 1);
  // A sub-menu is added again so that ItemRemoveAll has a child to end; afterwards only the menu
  // itself is alive.
  menu.ItemInsert(kMenuCmdSubPopup, 0, "&Again");
  menu.ItemRemoveAll();
  EXPECT_EQ(menu.ItemGetCount(), 0);
  EXPECT_EQ(FakeMenu::s_nLive, 1);
}

TEST_F(MenuCore, RemoveAllSeparators) {
  FakeMenu menu;
  menu.CreatePopupMenuCore(nullptr);
  menu.ItemInsert(kOpen);
  EXPECT_EQ(menu.ItemRemoveAllSeparators(), 0);
  menu.ItemInsertCommand(kMenuCmdSeparator, 0);
  menu.ItemInsertCommand(kMenuCmdSeparator, -1);
  // Row 1 is "&Open" between the two separators. It survives the removal, but its index becomes 0,
  // so the old selection would name a wrong row and is dropped to -1.
  menu.m_nSelected = 1;
  EXPECT_EQ(menu.ItemRemoveAllSeparators(), 2);
  EXPECT_EQ(DumpItems(menu), "&Open|Ctrl+O");
  EXPECT_EQ(menu.m_nSelected, -1);
}

TEST_F(MenuCore, CreatePopupMenuOnAFilledMenuChangesNothing) {
  FakeMenu menu;
  // This insertion works without CreatePopupMenuCore, which leaves a menu that has items but is
  // not top level. The later call must then refuse and not set the flag halfway.
  menu.ItemInsertCommand(5, -1, "x");
  EXPECT_FALSE(menu.CreatePopupMenuCore(nullptr));
  EXPECT_EQ(menu.m_dwMenuFlags & ExtPopupMenuCore::kMenuTopLevel, 0u);
  EXPECT_EQ(menu.ItemGetCount(), 1);
}

// Each kind of row has its own rule: a sub-menu row looks only at kDisplayPopupDisabled, a
// separator is never enabled, and for a command kStateAlwaysEnabled outweighs ItemEnable(false).
TEST_F(MenuCore, EnabledStates) {
  FakeMenu menu;
  menu.CreatePopupMenuCore(nullptr);
  menu.ItemInsert(kOpen);
  menu.ItemInsert(kMenuCmdSubPopup, -1, "&Sub");
  menu.ItemInsert(kMenuCmdSeparator);
  menu.ItemInsert(kSave);
  ExtMenuItemData* pSub = menu.ItemGetInfo(1);
  pSub->m_nStateFlags = 0;  // state flags do not matter for a sub-menu
  EXPECT_TRUE(menu.ItemIsEnabled(1));
  pSub->m_nDisplayFlags |= ExtMenuItemData::kDisplayPopupDisabled;
  EXPECT_FALSE(menu.ItemIsEnabled(1));
  EXPECT_FALSE(menu.ItemIsEnabled(2)) << "separator";
  menu.ItemEnable(3, false);
  EXPECT_FALSE(menu.ItemIsEnabled(3));
  menu.ItemGetInfo(3)->m_nStateFlags |= ExtMenuItemData::kStateAlwaysEnabled;
  EXPECT_TRUE(menu.ItemIsEnabled(3));
}

TEST_F(MenuCore, FindByAccessCharWrapsAround) {
  FakeMenu menu;
  menu.CreatePopupMenuCore(nullptr);
  // The four rows share the id 200, so a search can tell them apart only by their text.
  for (const char* text : {"&Alpha", "&Beta", "&Apple", "&Zed"}) menu.ItemInsertCommand(200, -1, text);
  menu.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  menu.SyncLayout();
  struct Case {
    char ch;
    int startAfter, expected;
  } cases[] = {
      {'a', -1, 0}, {'a', 0, 2}, {'A', 2, 0}, {'a', 3, 0}, {'b', 1, -1}, {'z', 3, -1},
      {'q', -1, -1}, {'0', -1, -1}, {'b', 2, 1},
  };
  // The search starts at the row after the given one, wraps at the end and stops before the given
  // row. For 'a' after 2 it tries row 3, "&Zed", and then finds row 0; for 'b' after 1 it passes
  // the other three rows and gives -1, as "&Beta" is the start itself. Upper and lower case count
  // the same.
  for (const Case& c : cases)
    EXPECT_EQ(menu.ItemFindByAccessChar(c.ch, c.startAfter), c.expected) << c.ch << " after " << c.startAfter;
  menu.ItemEnable(2, false);
  // After row 1 come row 2, now disabled, then "&Zed", then "&Alpha" in row 0.
  EXPECT_EQ(menu.ItemFindByAccessChar('a', 1), 0) << "a disabled item is skipped";
  menu.ItemGetInfo(2)->m_nStateFlags |= ExtMenuItemData::kStateAlwaysEnabled;
  EXPECT_EQ(menu.ItemFindByAccessChar('a', 1), 2) << "an always-enabled item is found";
  EXPECT_EQ(menu.ItemFindByText("&APPLE", 2), -1) << "the start item never matches";
  EXPECT_EQ(menu.ItemFindByText("&APPLE", 3), 2);
  EXPECT_EQ(menu.ItemFindByText("", -1), -1);
}

// Building -------------------------------------------------------------------------------------------

// A separator after a separator goes; an item whose record cannot be built
// (a command the receiver's profile does not know) keeps its row, with its
// id and nothing more, so the rows stay in step with the source's items.
TEST_F(MenuCore, BuildCollapsesSeparatorsAndKeepsRecordsThatFailed) {
  // The sub-menu's table comes first because the outer table keeps a pointer to it, and both must
  // live until the last BuildItems.
  TableMenu sub({{ExtMenuSource::kCommand, kSave, "sub save"}});
  TableMenu menu({
      {ExtMenuSource::kSeparator, 0, ""},
      {ExtMenuSource::kCommand, kOpen, "menu open\tF9"},
      {ExtMenuSource::kSeparator, 0, ""},
      {ExtMenuSource::kSeparator, 0, ""},
      {ExtMenuSource::kCommand, 999, "unknown"},
      {ExtMenuSource::kSubMenu, 0, "&Sub\tX", false, false, &sub},
      {ExtMenuSource::kCommand, kExit, "menu exit"},
  });
  FakeMenu popup;
  ASSERT_TRUE(popup.BuildItems(&menu, true, false));
  // The seven source items give six rows, as the second of two neighbouring separators is dropped;
  // a leading separator stays. Without own data the profile's texts win, "&Open|Ctrl+O" over "menu
  // open\tF9", and the unknown command shows as an empty text between two commas.
  EXPECT_EQ(DumpItems(popup), "-,&Open|Ctrl+O,-,,>&Sub|X,E&xit");
  EXPECT_EQ(popup.ItemGetCmdID(3), 999u) << "the unknown command's row";
  ASSERT_NE(popup.ItemGetPopupCore(4), nullptr);
  EXPECT_EQ(DumpItems(*popup.ItemGetPopupCore(4)), "&Save");
  EXPECT_EQ(popup.ItemGetPopupCore(4)->m_pParent, &popup);
  EXPECT_EQ(FakeMenu::s_nLive, 2) << "no child left over from dropped separators";
  // Rebuilding ends the old children.
  ASSERT_TRUE(popup.BuildItems(&menu, true, true));
  EXPECT_EQ(FakeMenu::s_nLive, 2);
  EXPECT_EQ(DumpItems(popup), "-,menu open|F9,-,unknown,>&Sub|X,menu exit");
}

// Inserting a popup of one's own: it stops being a top-level menu, its row
// shows at once, and the popup is its parent; a top-level menu lays itself
// out again. A place past the end inserts nothing.
TEST_F(MenuCore, ASpecPopupJoinsItsParent) {
  const HWND hReceiver = reinterpret_cast<HWND>(static_cast<intptr_t>(0x33));
  // The child must come from the heap, since the popup deletes it together with its item. A
  // refused insertion does not take it over, so the same pointer can be offered again below.
  FakeMenu* pChild = new FakeMenu;
  // Made top level first, so that the loss of that flag on insertion can be seen.
  pChild->CreatePopupMenuCore(nullptr);
  pChild->ItemInsert(kSave);
  FakeMenu popup;
  popup.CreatePopupMenuCore(hReceiver);
  popup.ItemInsert(kOpen);
  const int nHeightBefore = popup.m_nContentHeight;
  EXPECT_FALSE(popup.ItemInsertSpecPopup(pChild, 3, "&Far"));
  EXPECT_EQ(1, popup.ItemGetCount());
  ASSERT_TRUE(popup.ItemInsertSpecPopup(pChild, 0, "&Own\tF4"));
  // DumpItems marks a sub-menu row with a leading '>', which is skipped here; "&Own|F4" is 7
  // characters long.
  EXPECT_EQ("&Own|F4", DumpItems(popup).substr(1, 7));
  EXPECT_EQ(pChild, popup.ItemGetPopupCore(0));
  EXPECT_EQ(0u, pChild->m_dwMenuFlags & ExtPopupMenuCore::kMenuTopLevel);
  EXPECT_EQ(&popup, pChild->m_pParent);
  EXPECT_EQ(hReceiver, pChild->GetCmdReceiverHWND());
  EXPECT_TRUE(popup.ItemIsDisplayed(0));
  EXPECT_GT(popup.m_nContentHeight, nHeightBefore) << "laid out again";
}

// A record is not made from a menu item that cannot be read, a command the
// receiver's profile does not know, an item of another kind, or an id of 0.
TEST_F(MenuCore, UpdateFromMenuRefusesWhatItCannotUse) {
  TableMenu menu({{ExtMenuSource::kCommand, kOpen, "open"},
                  {ExtMenuSource::kCommand, 999, "unknown"},
                  {ExtMenuSource::kOther, 5, "other"},
                  {ExtMenuSource::kCommand, 0, "no id"}});
  struct Case {
    const char* pszWhat;
    int nPos;
    bool bOwnData, bResult;
  };
  const Case kCases[] = {
      {"a known command", 0, false, true},         {"past the end", 4, false, false},
      {"unknown to the profile", 1, false, false}, {"unknown, own data", 1, true, true},
      {"another kind, own data", 2, true, false},  {"id 0", 3, true, false},
  };
  FakeMenu owner;
  // Own data needs no look-up, so the unknown 999 is accepted with it. It does not help an item of
  // another kind or the id 0, which is the id of a separator. Position 4 is the first one past the
  // four items.
  for (const Case& c : kCases) {
    ExtMenuItemData r(&owner);
    EXPECT_EQ(c.bResult, r.UpdateFromMenu(nullptr, menu, c.nPos, c.bOwnData)) << c.pszWhat;
  }
}

TEST_F(MenuCore, OwnDataKeepsGrayedAndChecked) {
  // The two flags after the first text are grayed and checked; the second item leaves them out and
  // stays enabled.
  TableMenu menu({{ExtMenuSource::kCommand, kOpen, "x", true, true}, {ExtMenuSource::kCommand, kSave, "y"}});
  FakeMenu popup;
  ASSERT_TRUE(popup.BuildItems(&menu, true, true));
  EXPECT_FALSE(popup.ItemIsEnabled(0));
  EXPECT_TRUE(popup.ItemGetInfo(0)->m_nStateFlags & ExtMenuItemData::kStateChecked);
  EXPECT_TRUE(popup.ItemIsEnabled(1));
}

TEST_F(MenuCore, RecentFiles) {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("file" + std::to_string(i) + ".txt");
  names[4] = "a&b.txt";
  names[6] = "";  // no name: left out without a gap
  FakeRecentFiles files(names);
  TableMenu menu({{ExtMenuSource::kCommand, kOpen, ""},
                  {ExtMenuSource::kCommand, 0xE110, "placeholder"},
                  {ExtMenuSource::kCommand, 0xE111, "placeholder"},
                  {ExtMenuSource::kCommand, kExit, ""}});
  FakeMenu popup;
  ASSERT_TRUE(popup.BuildItems(&menu, true, false, &files));
  // The rows are kOpen, 11 of the 12 files, one separator and kExit. The two placeholders together
  // give a single list and leave no row of their own.
  ASSERT_EQ(popup.ItemGetCount(), 1 + 11 + 1 + 1);
  EXPECT_EQ(popup.ItemGetText(3), "&3 file3.txt");
  EXPECT_EQ(popup.ItemGetText(5), "&5 a&&b.txt") << "& in a file name is doubled";
  // The seventh file has no name, so file 12 sits in row 11 while its number and its command id
  // still count from its place in the list: 0xE10F + 12. From ten on, the last digit is the access
  // key, here '2'.
  EXPECT_EQ(popup.ItemGetText(11), "1&2 file12.txt");
  EXPECT_EQ(popup.ItemGetInfo(11)->GetAccessChar(), '2');
  EXPECT_EQ(popup.ItemGetCmdID(11), 0xE10Fu + 12);
  EXPECT_TRUE(popup.ItemGetInfo(12)->IsSeparator());
  // SetUp did not add this command: building the list entered it in the profile, with texts made
  // from the file's number and name.
  const CExtCmdItem* pCmd = m_services.GetCommand(nullptr, 0xE10F + 3);
  ASSERT_NE(pCmd, nullptr);
  EXPECT_EQ(pCmd->m_sToolbarText, "Recent file 3");
  EXPECT_EQ(pCmd->m_sTipTool, "Recent file 3 (\"file3.txt\")");

  FakeRecentFiles none({});
  TableMenu onlyPlaceholders({{ExtMenuSource::kCommand, 0xE110, "x"}});
  ASSERT_TRUE(popup.BuildItems(&onlyPlaceholders, true, false, &none));
  EXPECT_EQ(popup.ItemGetCount(), 0) << "no files: no separator either";
  ASSERT_TRUE(popup.BuildItems(&onlyPlaceholders, true, true, &files));
  EXPECT_EQ(popup.ItemGetCount(), 0) << "own data: the list is not expanded";
  m_services.m_bFailAllocate = true;
  FakeRecentFiles fresh({"new.txt"});
  // The earlier build already put the command of the first file into the profile. It has to be
  // removed, or nothing would be allocated and the failure set above would not show.
  m_services.m_manager.RemoveCommand(nullptr, 0xE10F + 1);
  EXPECT_FALSE(popup.BuildItems(&onlyPlaceholders, true, false, &fresh));
}

TEST_F(MenuCore, MdiWindowList) {
  std::vector<ExtMdiChildInfo> children;
  for (UINT i = 0; i < 11; ++i)
    children.push_back({0xFF00 + i, CString("Doc ") + CString(static_cast<char>('A' + i)), true, i == 4});
  children[2].strTitle = "R&D";
  FakeMenu popup;
  popup.CreatePopupMenuCore(nullptr);
  ASSERT_TRUE(popup.AppendMdiWindowList(children));
  // Eleven rows, but not one for each child: nine numbered windows, a separator and "More
  // Windows". The menu was empty, so no separator comes first.
  ASSERT_EQ(popup.ItemGetCount(), 11);
  EXPECT_EQ(popup.ItemGetText(0), "&1 Doc A");
  EXPECT_EQ(popup.ItemGetText(2), "&3 R&&D");
  EXPECT_EQ(popup.ItemGetText(8), "&9 Doc I");
  EXPECT_TRUE(popup.ItemGetInfo(9)->IsSeparator());
  EXPECT_EQ(popup.ItemGetText(10), "More Windows");
  EXPECT_EQ(popup.ItemGetCmdID(10), 0xFF09u);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ((popup.ItemGetInfo(i)->m_nStateFlags & ExtMenuItemData::kStateRadio) != 0, i == 4) << i;

  // A hidden child before the tenth: still "More Windows" under 0xFF09.
  children[1].bVisible = false;
  FakeMenu second;
  second.CreatePopupMenuCore(nullptr);
  second.ItemInsert(kOpen);
  second.ItemInsert(kMenuCmdSeparator);
  ASSERT_TRUE(second.AppendMdiWindowList(children));
  // The two rows already there, nine windows, and then a separator with "More Windows" make 13.
  EXPECT_EQ(second.ItemGetCount(), 2 + 9 + 2) << "no second separator after one that ends the menu";
  EXPECT_EQ(second.ItemGetCmdID(second.ItemGetCount() - 1), 0xFF09u);
}

// Command-UI pass -----------------------------------------------------------------------------------

// Disables what no handler claims; a handler for kSave removes the item
// after it and enables its own.
class Handlers : public ExtMenuCmdUISink {
 public:
  void DoUpdate(ExtPopupMenuCore& menu, int nIndex, UINT nCmdId) override {
    m_seen.push_back(nCmdId);
    if (nCmdId == kSave) {
      // The row after goes first: removing the row before it would shift the indexes, and nIndex +
      // 1 would then name a different row.
      menu.ItemRemove(nIndex + 1);
      menu.ItemRemove(nIndex - 1);  // the item before it: the index now names another record
      // A handler's writes reach its own command's record.
      menu.CmdUIEnable(nIndex, nCmdId, true);
      menu.CmdUISetText(nIndex, nCmdId, "&Saved");
      return;
    }
    menu.CmdUIEnable(nIndex, nCmdId, false);
    menu.CmdUISetCheck(nIndex, nCmdId, true);
  }
  std::vector<UINT> m_seen;
};

TEST_F(MenuCore, CommandUiPass) {
  m_services.AddCommand(0xF060, "&Close window");
  m_services.AddCommand(0xFF00, "&1 doc");
  FakeMenu popup;
  popup.CreatePopupMenuCore(nullptr);
  for (UINT id : {kOpen, kSave, kClose, 0xF060u, 0xFF00u, kExit}) popup.ItemInsert(id);
  popup.ItemInsertCommand(300, -1, "&Own");
  // Row 5 is kExit. The handler tries to disable it like any other command, and the flag must
  // prevent that while its check mark still goes through.
  popup.ItemGetInfo(5)->m_nStateFlags |= ExtMenuItemData::kStateAlwaysEnabled;
  Handlers handlers;
  popup.m_dwTrackFlags = ExtPopupMenuCore::kTrackNoCmdUI;
  popup.UpdateCmdUICore(handlers);
  EXPECT_TRUE(handlers.m_seen.empty()) << "flag 0x400 skips the pass";
  popup.m_dwTrackFlags = 0;
  popup.UpdateCmdUICore(handlers);
  // kOpen removed by kSave's handler (index 0); kClose removed after it.
  EXPECT_EQ(handlers.m_seen, (std::vector<UINT>{kOpen, kSave, kExit}));
  EXPECT_EQ(DumpItems(popup), "&Saved,&Close window,&1 doc,E&xit,&Own");
  EXPECT_TRUE(popup.ItemIsEnabled(0));
  EXPECT_TRUE(popup.ItemIsEnabled(1)) << "SC_CLOSE untouched";
  EXPECT_TRUE(popup.ItemIsEnabled(2)) << "MDI window command untouched";
  const ExtMenuItemData* pExit = popup.ItemGetInfo(3);
  EXPECT_TRUE(popup.ItemIsEnabled(3)) << "always enabled stays enabled";
  EXPECT_TRUE(pExit->m_nStateFlags & ExtMenuItemData::kStateEnabled);
  EXPECT_TRUE(pExit->m_nStateFlags & ExtMenuItemData::kStateChecked);
  EXPECT_TRUE(popup.ItemIsEnabled(4)) << "own data is not updated";
}

// The pass goes down into the sub-menus (whose rows no handler ever
// disables), leaves rows with an icon-area check box to themselves (and
// lays the menu out again), and takes every command row's accelerator text
// from the profile anew.
TEST_F(MenuCore, CommandUiPassRecursesSkipsCheckBoxRowsAndRefreshesAccelerators) {
  FakeMenu popup;
  popup.CreatePopupMenuCore(nullptr);
  popup.ItemInsert(kOpen);
  popup.ItemInsert(kMenuCmdSubPopup, -1, "&Sub");
  ExtPopupMenuCore* pSub = popup.ItemGetPopupCore(1);
  ASSERT_NE(nullptr, pSub);
  pSub->ItemInsert(kSave);
  popup.ItemInsert(kClose);
  popup.ItemGetInfo(2)->m_dwIconAreaCheckBox = 1;
  // Changed after the row was inserted, so the row still holds "Ctrl+O" until the pass fetches the
  // text again. The new text has 12 characters instead of 6, which makes the row wider.
  m_services.GetCommand(nullptr, kOpen)->m_sAccelText = "Ctrl+Shift+O";
  const int nWidthBefore = popup.ItemGetInfo(0)->m_nWidth;
  popup.m_nContentHeight = 0;  // undone by a new layout
  struct Seen : ExtMenuCmdUISink {
    void DoUpdate(ExtPopupMenuCore& menu, int nIndex, UINT nCmdId) override {
      seen.push_back(nCmdId);
      menu.CmdUIEnable(nIndex, nCmdId, false);
      // Aimed at the sub-menu's row: left as it is.
      if (&menu != pTop) pTop->CmdUIEnable(1, kMenuCmdSubPopup, false);
    }
    ExtPopupMenuCore* pTop = nullptr;
    std::vector<UINT> seen;
  } sink;
  // The sink needs the outer menu to tell the levels apart: when called for the sub-menu's kSave
  // it also tries to disable the row that opens the sub-menu.
  sink.pTop = &popup;
  popup.UpdateCmdUICore(sink);
  EXPECT_EQ(sink.seen, (std::vector<UINT>{kOpen, kSave})) << "no handler for the check-box row";
  EXPECT_FALSE(pSub->ItemIsEnabled(0)) << "the sub-menu's command was updated";
  EXPECT_TRUE(popup.ItemIsEnabled(1)) << "a sub-menu row is never disabled by a handler";
  EXPECT_TRUE(popup.ItemIsEnabled(2)) << "the check-box row is left alone";
  EXPECT_GT(popup.m_nContentHeight, 0) << "laid out again for the check-box row";
  EXPECT_EQ("Ctrl+Shift+O", std::string(popup.ItemGetAccelText(0).GetString()));
  EXPECT_GT(popup.ItemGetInfo(0)->m_nWidth, nWidthBefore) << "measured again";
}

// Layout -----------------------------------------------------------------------------------------------

TEST_F(MenuCore, LayoutOfRows) {
  FakeMenu popup;
  popup.CreatePopupMenuCore(nullptr);
  popup.ItemInsert(kOpen);
  popup.ItemInsert(kMenuCmdSeparator);
  popup.ItemInsert(kExit);
  // The rows are 22, 6 and 22 high, and each gets its 1 pixel of spacing below: 23 + 7 + 23 = 53.
  EXPECT_EQ(popup.m_nContentHeight, 23 + 7 + 23);
  EXPECT_EQ(popup.m_nContentWidth, 10 * 7 + 4 + 26 + 24 + 16 + 2);
  RECT rc;
  // With false the whole cell is returned, with true the part inside the spacing. The content is
  // 142 wide and starts at 2, and row 2 starts at 2 + 23 + 7 = 32, so the cell is 2, 32, 144, 55
  // and the inner part 3, 32, 143, 54.
  ASSERT_TRUE(popup.GetItemRect(2, rc, false));
  EXPECT_EQ(std::vector<LONG>({rc.left, rc.top, rc.right, rc.bottom}),
            std::vector<LONG>({2, 2 + 23 + 7, 2 + popup.m_nContentWidth, 2 + 23 + 7 + 23}));
  ASSERT_TRUE(popup.GetItemRect(2, rc, true));
  EXPECT_EQ(std::vector<LONG>({rc.left, rc.top, rc.right, rc.bottom}),
            std::vector<LONG>({3, 32, 1 + popup.m_nContentWidth, 54}));
  FakeMenu empty;
  empty.SyncLayout();
  EXPECT_EQ(empty.m_nContentWidth, 80);
}

TEST_F(MenuCore, RecentlyUsedLayout) {
  // The last argument marks the command as rarely used, which hides its row until the menu shows
  // everything.
  m_services.AddCommand(400, "&Rare", "", true);
  FakeMenu popup;
  popup.CreatePopupMenuCore(nullptr);
  popup.ItemInsert(kMenuCmdSeparator);
  popup.ItemInsert(kOpen);
  popup.ItemInsert(kMenuCmdSeparator);
  popup.ItemInsert(400);
  popup.ItemInsert(kMenuCmdSeparator);
  popup.ItemInsert(kExit);
  popup.ItemInsert(kMenuCmdSeparator);
  std::string shown;
  for (int i = 0; i < popup.ItemGetCount(); ++i) shown += popup.ItemIsDisplayed(i) ? '1' : '0';
  // The leading separator, the rare command, one of the two separators
  // around it and the trailing separator are hidden.
  EXPECT_EQ(shown, "0110010");
  EXPECT_TRUE(popup.m_dwMenuFlags & ExtPopupMenuCore::kMenuHasHidden);
  // The expand row lies below the last shown item, inside the frame.
  RECT rcExpand, rcLast;
  ASSERT_TRUE(popup.GetExpandRect(rcExpand));
  ASSERT_TRUE(popup.GetItemRect(5, rcLast, false));
  EXPECT_EQ(rcExpand.top, rcLast.bottom);
  EXPECT_EQ(rcExpand.bottom, popup.GetContentRect().bottom - 2);
  popup.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  popup.SyncLayout();
  EXPECT_FALSE(popup.GetExpandRect(rcExpand));

  FakeMenu onlySeparators;
  onlySeparators.CreatePopupMenuCore(nullptr);
  onlySeparators.ItemInsert(kMenuCmdSeparator);
  onlySeparators.ItemInsert(400);
  // A separator alone is not worth showing, so no row is displayed; the hidden flag still tells
  // that the menu has something to expand.
  EXPECT_TRUE(onlySeparators.IsNothingDisplayed());
  EXPECT_TRUE(onlySeparators.m_dwMenuFlags & ExtPopupMenuCore::kMenuHasHidden);
}

TEST_F(MenuCore, RarelyUsedMarks) {
  m_services.AddCommand(401, "&A", "", true);
  m_services.AddCommand(402, "&B", "", true);
  FakeMenu popup;
  popup.CreatePopupMenuCore(nullptr);
  popup.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  for (UINT id : {kOpen, 401u, 0u, 402u, kExit}) popup.ItemInsert(id);
  std::vector<ExtVisibleItem> list;
  // As the expected values show, 0x01 marks a rare row, 0x02 one whose predecessor is rare, 0x04
  // one whose successor is rare, and 0x08 a separator. A separator between two rare rows counts as
  // rare itself, so the row before it gets 0x04 and the row after it 0x02.
  popup.BuildVisibleItemList(list);
  ASSERT_EQ(list.size(), 5u);
  // P, A, S, B, N.
  const BYTE expected[5] = {0x04, 0x01 | 0x04, 0x08 | 0x01 | 0x02 | 0x04, 0x01 | 0x02, 0x02};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(list[k].nKind, expected[k]) << "row " << k;
  popup.m_bNoTrack = true;
  popup.BuildVisibleItemList(list);
  // The mask leaves out 0x08, because the separator keeps that bit even without tracking.
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(list[k].nKind & 0x07, 0) << "no marks without tracking, row " << k;
  // Rare on one side only: the separator stays unmarked.
  popup.m_bNoTrack = false;
  // Without "&B" the separator stands between the rare "&A" and kExit: it keeps 0x02 for its
  // predecessor but loses 0x01 and 0x04.
  popup.ItemRemove(3);
  popup.BuildVisibleItemList(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2].nKind, 0x08 | 0x02);
}

// Where a palette's rows break: the row limit is a quarter of the widths
// (each + 6) but at least 150; a separator starts a new count; the button
// whose width reaches the limit ends its row (the first of the range wraps
// itself). Buttons "ab": 2 x 7 + 4 + 2 = 20 wide, + 6 = 26 each.
TEST_F(MenuCore, WrapToolButtonsBreaksRowsAtTheLimit) {
  FakeMenu palette;
  palette.CreatePopupMenuCore(nullptr);
  palette.m_dwTrackFlags = ExtPopupMenuCore::kTrackPalette;
  for (int i = 0; i < 16; ++i) palette.ItemInsertCommand(500 + i, -1, "ab");
  palette.SyncLayout();
  const int nStep = palette.ItemGetInfo(0)->m_nWidth + 6;
  // Each button takes 20 + 6 = 26, so a quarter of the sum is 16 * 26 / 4 = 104 and the minimum of
  // 150 applies. The row counts below rest on that.
  ASSERT_LT(16 * nStep / 4, 150) << "the limit is the least one, 150";
  auto wraps = [&] {
    std::string out;
    for (int i = 0; i < palette.ItemGetCount(); ++i) out += palette.ItemIsWrap(i) ? '1' : '0';
    return out;
  };
  palette.WrapToolButtons(true);
  // Counted up to the first width at or past 150: six buttons (156), then
  // the seventh ends that row as its predecessor's wrap.
  const int nPerRow = (150 + nStep - 1) / nStep;
  std::string expected(16, '0');
  // Rounding 150 / 26 up gives 6 buttons a row, so the wraps are at 5 and 11. The next would be
  // 17, past the end, and the loop stops before 15 because the last button has no row to follow
  // it.
  for (int i = nPerRow - 1; i < 15; i += nPerRow) expected[static_cast<size_t>(i)] = '1';
  EXPECT_EQ(expected, wraps());
  palette.WrapToolButtons(false);
  EXPECT_EQ(std::string(16, '0'), wraps()) << "without wrapping every flag is cleared";
  // A separator restarts the count.
  palette.ItemInsert(kMenuCmdSeparator, 3);
  palette.WrapToolButtons(true);
  const std::string withSeparator = wraps();
  EXPECT_EQ('0', withSeparator[2]);
  // The separator is row 3 and the count starts again at row 4, so the sixth button from there is
  // row 9 = 3 + 6.
  EXPECT_EQ('1', withSeparator[static_cast<size_t>(3 + nPerRow)]) << withSeparator;
}

// The edit field of a row: at the row's right end, 1 pixel inside it (the
// left end right to left), 2 pixels in from top and bottom; a sub-menu row
// leaves the drop-down arrow's 15 pixels on its right in both layouts.
TEST_F(MenuCore, EditRectOfRowsAndSubMenuRowsInBothLayouts) {
  CString strBound("x");
  struct Case {
    bool bPopup, bRightToLeft;
    RECT expected;
  };
  const RECT rcItem{10, 20, 210, 42};
  const Case kCases[] = {
      {false, false, RECT{119, 22, 209, 40}},
      {false, true, RECT{11, 22, 101, 40}},
      {true, false, RECT{119, 22, 194, 40}},
      {true, true, RECT{11, 22, 86, 40}},
  };
  for (const Case& c : kCases) {
    ExtMenuItemData r;
    r.m_nCmdId = c.bPopup ? UINT(kMenuCmdSubPopup) : 9u;
    r.m_pBoundText = &strBound;
    r.m_nEditWidth = 90;
    RECT rc;
    // For a plain row the right end is 210 - 1 = 209 and the left end 209 - 90 = 119; right to
    // left it runs from 11 to 101. A sub-menu row makes the field narrower instead of moving it:
    // the right end drops by 15 to 194 or 86, and the field is left with 75 pixels.
    r.CalcEditRect(rc, rcItem, c.bRightToLeft);
    EXPECT_EQ(std::vector<LONG>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}),
              std::vector<LONG>({rc.left, rc.top, rc.right, rc.bottom}))
        << (c.bPopup ? "sub-menu row" : "row") << (c.bRightToLeft ? ", right to left" : "");
  }
}

TEST_F(MenuCore, PaletteUnder150NeverWraps) {
  FakeMenu palette;
  palette.CreatePopupMenuCore(nullptr);
  palette.m_dwTrackFlags = ExtPopupMenuCore::kTrackPalette;
  for (int i = 0; i < 3; ++i) palette.ItemInsertCommand(500 + i, -1, "ab");
  int nSum = 0;
  for (int i = 0; i < 3; ++i) nSum += palette.ItemGetInfo(i)->m_nWidth + 6;
  // Three buttons take 3 * 26 = 78, below the least limit of 150.
  ASSERT_LT(nSum, 150);
  palette.WrapToolButtons(true);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(palette.ItemIsWrap(i)) << i;
  // Each longer button measures 8 * 7 + 4 + 2 = 62, or 68 with its 6. The sum is 78 + 9 * 68 =
  // 690, and a quarter of that is above 150, so here the sum sets the limit.
  for (int i = 3; i < 12; ++i) palette.ItemInsertCommand(500 + i, -1, "abcdefgh");
  palette.WrapToolButtons(true);
  int nWraps = 0;
  for (int i = 0; i < palette.ItemGetCount(); ++i) nWraps += palette.ItemIsWrap(i) ? 1 : 0;
  EXPECT_GT(nWraps, 0);
  // The wrap flags only mark the row ends; the layout has to run after them before the rectangles
  // show the new rows.
  palette.SyncLayout();
  RECT rc0, rcLast;
  ASSERT_TRUE(palette.CalcItemRect(0, rc0, true));
  ASSERT_TRUE(palette.CalcItemRect(palette.ItemGetCount() - 1, rcLast, true));
  EXPECT_GT(rcLast.top, rc0.top) << "wrapped rows go down";
  EXPECT_GE(palette.m_nContentWidth, 20);
}

}  // namespace
