// Keys of a tracked popup menu under Wine, against the "menuhost" receiver:
// navigation wraps, Escape closes one level, Right opens a sub-menu, the
// right-to-left swap of Left and Right, the menu bar's neighbours, mnemonics
// cycling over a shared letter, and the in-place edit of an item (typing,
// Enter, Escape, a refusing validator, Ctrl+V, no context menu, a
// receiver's own edit). Keys go through the keyboard hook as Windows calls
// it; a key the hook lets through is then given to the focus window as the
// system would. The edit by the mouse (a click on its field, typing and
// Return; Escape or a click elsewhere; a disabled item's field) runs on
// real input (SendInput). Writes menu_inplace_edit.png (the menu with its
// edit open by the keys) and menu_inplace_edit_clicked.png (by a click).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ExtPopupColorMenuWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "MenuTrackingState.h"
#include "dib_canvas.h"
#include "import_redirect.h"
#include "menu_host_kit.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

using menuhost::g_log;

long long ClockMs() { return static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC; }

// A key-down through the hook once the menu takes keys and the hook's
// 20 ms interval has passed; a key it lets through reaches the focus
// window as a key and its character. The hook's answer (1: eaten).
// The interval counts from the hook's own stamp, taken inside the call:
// the next key is spaced from the call's return, never from before it (a
// thread held up within the call, as on a loaded machine, would else
// bring the next key inside the interval, and the hook would drop it).
LRESULT Key(WORD vk, char ch = 0) {
  static long long s_nLast = 0;
  orvo::test::PumpMessagesUntil(
      [] { return ClockMs() - s_nLast > 30 && ExtMenuTrackingState().GetInputLock() == nullptr; }, 5000);
  const LRESULT lResult = menuhost::KeyDown(vk);
  s_nLast = ClockMs();
  const HWND hFocus = ::GetFocus();
  if (lResult == 0 && hFocus != NULL) {
    ::SendMessageA(hFocus, WM_KEYDOWN, vk, 1);
    if (ch != 0) ::SendMessageA(hFocus, WM_CHAR, static_cast<unsigned char>(ch), 1);
  }
  menuhost::PumpPosted();
  return lResult;
}

// Letters as the keyboard gives them; no layout needed.
char LetterOfKey(UINT nVirtKey, UINT) { return nVirtKey >= 'A' && nVirtKey <= 'Z' ? static_cast<char>(nVirtKey) : 0; }

// Ctrl held (the thread's keyboard state) while it lives.
class CtrlHeld {
 public:
  CtrlHeld() { Set(0x80); }
  ~CtrlHeld() { Set(0); }

 private:
  static void Set(BYTE nState) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = nState;
    ::SetKeyboardState(keys);
  }
};

// Item callbacks of the in-place edit.
void LogText(ExtMenuItemData*, const char* pszText, LPARAM) { g_log.push_back(std::string("text ") + pszText); }
bool NoDigits(ExtMenuItemData*, const char* pszText, LPARAM) {
  for (const char* p = pszText; *p != '\0'; ++p)
    if (*p >= '0' && *p <= '9') return false;
  return true;
}

class MenuKeys : public menuhost::MenuHostTest {
 protected:
  void SetUp() override {
    MenuHostTest::SetUp();
    CExtPopupMenuWnd::g_pfnKeyToChar = LetterOfKey;
  }
};

TEST_F(MenuKeys, DownWrapsAtTheEndAndUpAtTheStart) {
  ASSERT_TRUE(Track(NewMenu({"One", "Two", "Three"})));
  std::string s;
  for (WORD vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_UP}) {
    EXPECT_EQ(1, Key(vk));
    s += std::to_string(Tracked()->GetCurrentItem());
  }
  EXPECT_EQ("012021", s);
}

// Right opens the sub-menu with its first item; Escape there closes only
// that level and the parent keeps its item; Escape at the top ends it all.
// In a right-to-left layout the physical keys swap.
TEST_F(MenuKeys, RightOpensASubMenuEscapeClosesOneLevelAndRightToLeftSwaps) {
  struct Case {
    bool bRightToLeft;
    WORD vkOpen, vkClose;
  };
  for (const Case& c : {Case{false, VK_RIGHT, VK_ESCAPE}, Case{false, VK_RIGHT, VK_LEFT},
                        Case{true, VK_LEFT, VK_RIGHT}}) {
    SCOPED_TRACE(std::to_string(c.bRightToLeft) + " " + std::to_string(c.vkOpen) + " " + std::to_string(c.vkClose));
    ResourceManagerFromHolder()->SetLayoutSetting(c.bRightToLeft ? 1 : 0);
    ASSERT_TRUE(Track(NewMenu({"One", "*Sub"})));
    CExtPopupMenuWnd* pMenu = Tracked();
    Key(VK_DOWN);
    Key(VK_DOWN);
    ASSERT_EQ(1, pMenu->GetCurrentItem());
    Key(c.vkOpen);
    CExtPopupMenuWnd* pSub = pMenu->GetOpenChild();
    ASSERT_NE(nullptr, pSub);
    EXPECT_EQ(0, pSub->GetCurrentItem());
    EXPECT_EQ(pSub, CExtPopupMenuWnd::GetFocusMenu());
    Key(VK_DOWN);
    EXPECT_EQ(1, pSub->GetCurrentItem());
    Key(c.vkClose);
    EXPECT_EQ(nullptr, pMenu->GetOpenChild());
    EXPECT_TRUE(IsMenuTracking());
    EXPECT_EQ(1, pMenu->GetCurrentItem());
    EXPECT_EQ(pMenu, CExtPopupMenuWnd::GetFocusMenu());
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsMenuTracking());
    EXPECT_TRUE(menuhost::LinesStartingWith("WM_COMMAND").empty()) << menuhost::Joined(g_log);
  }
}

// At the top of a bar's menu Left and Right ask the bar for its neighbour
// (mirrored right to left); without the bar they do nothing.
TEST_F(MenuKeys, TheBarFlagGivesPopupPrevAndNext) {
  struct Case {
    bool bBar, bRightToLeft;
    WORD vk;
    const char* expected;
  };
  const Case kCases[] = {
      {true, false, VK_LEFT, "g_nMsgPopupPrev"}, {true, false, VK_RIGHT, "g_nMsgPopupNext"},
      {true, true, VK_LEFT, "g_nMsgPopupPrev"},  {true, true, VK_RIGHT, "g_nMsgPopupNext"},
      {false, false, VK_LEFT, ""},               {false, false, VK_RIGHT, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.bBar) + std::to_string(c.bRightToLeft) + " " + std::to_string(c.vk));
    ResourceManagerFromHolder()->SetLayoutSetting(c.bRightToLeft ? 1 : 0);
    ASSERT_TRUE(Track(NewMenu({"One", "Two"})));
    g_bExtMenuBarTracking = c.bBar;
    Key(VK_DOWN);
    g_log.clear();
    EXPECT_EQ(1, Key(c.vk));
    orvo::test::PumpMessagesUntil([] { return !g_log.empty(); }, 300);
    EXPECT_EQ(c.expected, menuhost::Joined(menuhost::LinesStartingWith("g_nMsgPopup")));
    EXPECT_TRUE(IsMenuTracking());
    g_bExtMenuBarTracking = false;
    CancelMenuTracking();
  }
}

TEST_F(MenuKeys, MnemonicsCycleOverASharedLetterAndAUniqueOnePicksItsCommand) {
  ASSERT_TRUE(Track(NewMenu({"&Apple", "&Bravo", "&Avocado", "&Charlie"})));
  CExtPopupMenuWnd* pMenu = Tracked();
  std::string s;
  for (int i = 0; i < 3; ++i) {
    Key('A');
    s += std::to_string(pMenu->GetCurrentItem());
  }
  EXPECT_EQ("020", s);
  EXPECT_TRUE(IsMenuTracking());
  Key('B');
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([] { return !menuhost::LinesStartingWith("WM_COMMAND").empty(); }, 10000))
      << menuhost::Joined(g_log);
  EXPECT_EQ("WM_COMMAND 101", menuhost::Joined(menuhost::LinesStartingWith("WM_COMMAND")));
  EXPECT_FALSE(IsMenuTracking());
}

// A colour menu under an item (a toolbar's colour button in a chevron menu)
// opens as any sub-menu does, by Right and by its access key; nothing is
// delivered for the item.
TEST_F(MenuKeys, AColourSubMenuOpensByRightAndByItsAccessKey) {
  struct Case {
    const char* pszWhat;
    std::vector<WORD> keys;
  };
  const Case kCases[] = {
      {"Right", {VK_DOWN, VK_DOWN, VK_RIGHT}},
      {"its access key", {'C'}},
      {"its access key on the current item", {VK_DOWN, VK_DOWN, 'C'}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    g_log.clear();
    CExtPopupMenuWnd* pMenu = NewMenu({"One"});
    CExtPopupColorMenuWnd* pColours = new CExtPopupColorMenuWnd();
    pColours->CreatePopupMenu(m_hHost);
    ASSERT_TRUE(pMenu->InsertSubMenu(pColours, -1, "&Colour"));
    // Shown expanded, as the program's menus are: a sub-menu without
    // records is one a collapsed menu hides.
    ASSERT_TRUE(Track(pMenu, CExtPopupMenuWnd::kExpandHidden));
    for (WORD vk : c.keys) Key(vk);
    menuhost::PumpPosted();
    ASSERT_TRUE(IsMenuTracking()) << menuhost::Joined(g_log);
    CExtPopupMenuWnd* pOpen = Tracked()->GetOpenChild();
    EXPECT_TRUE(pOpen != nullptr && pOpen->IsKindOf(RUNTIME_CLASS(CExtPopupColorMenuWnd)));
    EXPECT_EQ(1, Tracked()->GetCurrentItem());
    EXPECT_EQ("", menuhost::Joined(menuhost::LinesStartingWith("WM_COMMAND")));
    CancelMenuTracking();
  }
}

// A sub-menu whose class keeps it from showing stays closed, by key and by
// access key; the parent keeps its item and the tracking goes on.
class ClosedSubMenu : public CExtPopupMenuWnd {
 public:
  bool CanShowPopup() const override { return false; }
};

TEST_F(MenuKeys, ASubMenuThatCannotShowStaysClosed) {
  for (const std::vector<WORD>& keys : {std::vector<WORD>{VK_DOWN, VK_DOWN, VK_RIGHT}, std::vector<WORD>{'S'}}) {
    CExtPopupMenuWnd* pMenu = NewMenu({"One"});
    ClosedSubMenu* pSub = new ClosedSubMenu();
    pSub->ItemInsertCommand(200, -1, "Inner");
    ASSERT_TRUE(pMenu->InsertSubMenu(pSub, -1, "&Sub"));
    ASSERT_TRUE(Track(pMenu));
    for (WORD vk : keys) Key(vk);
    menuhost::PumpPosted();
    ASSERT_TRUE(IsMenuTracking()) << menuhost::Joined(g_log);
    EXPECT_EQ(nullptr, Tracked()->GetOpenChild()) << keys.size() << " keys";
    EXPECT_EQ(HWND(NULL), Tracked()->ItemGetPopup(1)->GetSafeHwnd()) << keys.size() << " keys";
    EXPECT_EQ(1, Tracked()->GetCurrentItem());
    CancelMenuTracking();
  }
}

// An item's own action runs instead of its command and the menu stays
// open; its command callback runs before its command and, answering true,
// keeps the command from the receiver (and the menu open). Enter, the
// item's access key and a click choose it alike; in help mode an item with
// an action gives its command.
bool g_bCommandTaken = false;
void LogAction(CExtPopupMenuWnd* pPopup, ExtMenuItemData* pItem) {
  g_log.push_back("action " + std::to_string(pItem->GetCmdID()) +
                  (pPopup == ExtMenuTrackingState().GetTrackedMenu() ? "" : " (not the menu)"));
}
bool LogCommand(CExtPopupMenuWnd* pPopup, ExtMenuItemData* pItem) {
  g_log.push_back("command " + std::to_string(pItem->GetCmdID()) +
                  (pPopup == ExtMenuTrackingState().GetTrackedMenu() ? "" : " (not the menu)"));
  return g_bCommandTaken;
}

TEST_F(MenuKeys, AnItemsActionAndCommandCallbacksRunWhenItIsChosen) {
  enum Way { kEnter, kAccessKey, kClick };
  struct Case {
    const char* pszWhat;
    Way eWay;
    bool bAction;  // else a command callback
    bool bTaken;   // the command callback's answer
    UINT nFlags;
    const char* pszExpected;
    bool bStillTracked;
  };
  const Case kCases[] = {
      {"action, Enter", kEnter, true, false, 0, "action 101", true},
      {"action, access key", kAccessKey, true, false, 0, "action 101", true},
      {"action, click", kClick, true, false, 0, "action 101", true},
      {"action in help mode, Enter", kEnter, true, false, CExtPopupMenuWnd::kHelpMode, "WM_COMMAND 101", false},
      {"command taken, Enter", kEnter, false, true, 0, "command 101", true},
      {"command taken, access key", kAccessKey, false, true, 0, "command 101", true},
      {"command taken, click", kClick, false, true, 0, "command 101", true},
      {"command passed on, Enter", kEnter, false, false, 0, "command 101, WM_COMMAND 101", false},
      {"command passed on, click", kClick, false, false, 0, "command 101, WM_COMMAND 101", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    g_log.clear();
    g_bCommandTaken = c.bTaken;
    CExtPopupMenuWnd* pMenu = NewMenu({"One", "&Two", "Three"});
    ExtMenuItemData* pItem = pMenu->ItemGetInfo(1);
    if (c.bAction)
      pItem->m_pfnAction = LogAction;
    else
      pItem->m_pfnCommand = LogCommand;
    ASSERT_TRUE(Track(pMenu, c.nFlags));
    switch (c.eWay) {
      case kEnter:
        Key(VK_DOWN);
        Key(VK_DOWN);
        Key(VK_RETURN);
        break;
      case kAccessKey: Key('T'); break;
      case kClick: {
        const POINT pt = CentreOf(Tracked(), 1);
        ::SetCursorPos(pt.x, pt.y);
        menuhost::Mouse(WM_MOUSEMOVE, pt);
        menuhost::Mouse(WM_LBUTTONDOWN, pt);
        menuhost::Mouse(WM_LBUTTONUP, pt);
        break;
      }
    }
    menuhost::PumpPosted();
    std::vector<std::string> seen;
    for (const std::string& line : g_log)
      if (line.rfind("action", 0) == 0 || line.rfind("command", 0) == 0 || line.rfind("WM_COMMAND", 0) == 0)
        seen.push_back(line);
    EXPECT_EQ(c.pszExpected, menuhost::Joined(seen));
    EXPECT_EQ(c.bStillTracked, IsMenuTracking());
    CancelMenuTracking();
  }
  g_bCommandTaken = false;
}

// The in-place edit ----------------------------------------------------------------------------------------

class MenuInplaceEdit : public MenuKeys {
 protected:
  // "Open", then the edit row "Find:" bound to m_strBound (index 1).
  CExtPopupMenuWnd* NewEditMenu(ExtMenuItemData::TextChangedCallback pfnChanged,
                                ExtMenuItemData::ValidateCallback pfnValidate = nullptr) {
    CExtPopupMenuWnd* p = NewMenu({"Open", "Find:"});
    ExtMenuItemData* pItem = p->ItemGetInfo(1);
    pItem->m_pBoundText = &m_strBound;
    pItem->m_nEditWidth = 90;
    pItem->m_pfnTextChanged = pfnChanged;
    pItem->m_pfnValidate = pfnValidate;
    pItem->MeasureItem();
    p->SyncLayout();
    return p;
  }
  // Down to the edit row and Enter: the edit shows with the focus.
  HWND OpenEdit() {
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    if (Tracked() == nullptr) {
      ADD_FAILURE() << "the menu closed on the way to its edit; log: " << menuhost::Joined(g_log);
      return NULL;
    }
    const ExtMenuItemData* pItem = Tracked()->ItemGetInfo(1);
    const HWND hEdit = pItem->m_pInplaceEdit != nullptr ? pItem->m_pInplaceEdit->GetSafeHwnd() : HWND(NULL);
    EXPECT_TRUE(hEdit != NULL && ::IsWindowVisible(hEdit));
    EXPECT_EQ(hEdit, ::GetFocus());
    return hEdit;
  }
  static std::string TextOf(HWND hWnd) {
    char sz[128] = {0};
    ::GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
  }
  CString m_strBound = "old";
};

// Typing "abc" and Enter in a menu that is not tracked modally (as a bar's
// drop-down or a context menu is): the text goes to the callback, or
// without one into the caller's bound string, and the menu closes.
TEST_F(MenuInplaceEdit, TypeAndEnterDeliversTheTextAndClosesTheMenu) {
  struct Case {
    ExtMenuItemData::TextChangedCallback pfn;
    const char* expectedLog;
    const char* expectedBound;
  };
  for (const Case& c : {Case{LogText, "text abc", "old"}, Case{nullptr, "", "abc"}}) {
    g_log.clear();
    m_strBound = "old";
    ASSERT_TRUE(Track(NewEditMenu(c.pfn)));
    const HWND hMenu = Tracked()->GetSafeHwnd();
    const HWND hEdit = OpenEdit();
    for (char ch : std::string("abc")) Key(static_cast<WORD>(ch - 'a' + 'A'), ch);
    EXPECT_EQ("abc", TextOf(hEdit));
    EXPECT_EQ(0, Key(VK_RETURN));
    EXPECT_TRUE(orvo::test::PumpMessagesUntil([] { return !IsMenuTracking(); }, 10000)) << menuhost::Joined(g_log);
    EXPECT_FALSE(::IsWindow(hMenu));
    EXPECT_EQ(c.expectedLog, menuhost::Joined(menuhost::LinesStartingWith("text")));
    EXPECT_EQ(c.expectedBound, std::string(m_strBound.GetString()));
    EXPECT_TRUE(menuhost::LinesStartingWith("WM_COMMAND").empty()) << menuhost::Joined(g_log);
  }
}

// In a modal track the caller waits: Enter writes its bound string (no
// callback). The keys come from a thread timer while the track runs.
std::vector<std::pair<WORD, char>> g_script;
long long g_nLastScriptKey = 0;
void CALLBACK ScriptKey(HWND, UINT, UINT_PTR, DWORD) {
  if (g_script.empty() || !IsMenuTracking() || ExtMenuTrackingState().GetInputLock() != nullptr) return;
  if (ClockMs() - g_nLastScriptKey < 40) return;
  g_nLastScriptKey = ClockMs();
  const std::pair<WORD, char> key = g_script.front();
  g_script.erase(g_script.begin());
  const HWND hFocus = ::GetFocus();
  const LRESULT lEaten = menuhost::KeyDown(key.first);
  g_nLastScriptKey = ClockMs();  // spaced from the hook's stamp too, as in Key
  if (lEaten == 0 && hFocus != NULL) {
    ::SendMessageA(hFocus, WM_KEYDOWN, key.first, 1);
    if (key.second != 0) ::SendMessageA(hFocus, WM_CHAR, static_cast<unsigned char>(key.second), 1);
  }
}

TEST_F(MenuInplaceEdit, InAModalTrackEnterWritesTheBoundString) {
  g_script = {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}, {'A', 'a'}, {'B', 'b'}, {VK_RETURN, 0}};
  const UINT_PTR nTimer = ::SetTimer(NULL, 0, 20, ScriptKey);
  UINT nResult = 77;
  EXPECT_TRUE(NewEditMenu(nullptr)->TrackPopupMenu(kExtTrackModal, 620, 420, NULL, NULL, NULL, &nResult));
  ::KillTimer(NULL, nTimer);
  EXPECT_TRUE(g_script.empty());
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_EQ(0u, nResult);
  EXPECT_EQ("ab", std::string(m_strBound.GetString()));
}

// Escape, or the menu taking the focus back (a click elsewhere in it),
// ends the editing: the edit hides, shows the bound text again, the item
// stays current and nothing is delivered.
TEST_F(MenuInplaceEdit, EscapeOrLosingTheFocusLeavesTheTextUnchanged) {
  for (bool bEscape : {true, false}) {
    g_log.clear();
    ASSERT_TRUE(Track(NewEditMenu(LogText)));
    CExtPopupMenuWnd* pMenu = Tracked();
    const HWND hEdit = OpenEdit();
    Key('X', 'x');
    EXPECT_EQ("x", TextOf(hEdit));
    if (bEscape)
      EXPECT_EQ(1, Key(VK_ESCAPE));
    else
      ::SetFocus(pMenu->GetSafeHwnd());
    orvo::test::PumpMessagesUntil([hEdit] { return !::IsWindowVisible(hEdit); }, 10000);
    EXPECT_FALSE(::IsWindowVisible(hEdit)) << bEscape;
    EXPECT_EQ("old", TextOf(hEdit)) << bEscape;
    EXPECT_TRUE(IsMenuTracking()) << bEscape;
    EXPECT_EQ(1, pMenu->GetCurrentItem()) << bEscape;
    EXPECT_EQ("", menuhost::Joined(menuhost::LinesStartingWith("text")));
    CancelMenuTracking();
  }
}

TEST_F(MenuInplaceEdit, ARefusedDigitLeavesTextAndSelectionAndCtrlVPastes) {
  ASSERT_TRUE(Track(NewEditMenu(LogText, NoDigits)));
  const HWND hEdit = OpenEdit();
  Key('A', 'a');
  Key('B', 'b');
  ::SendMessageA(hEdit, EM_SETSEL, 1, 1);
  Key('5', '5');
  DWORD dwStart = 0, dwEnd = 0;
  ::SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
  EXPECT_EQ("ab", TextOf(hEdit));
  EXPECT_EQ(1u, dwStart);
  EXPECT_EQ(1u, dwEnd);
  // Ctrl+V: the hook sends the paste itself and eats the key.
  ASSERT_TRUE(::OpenClipboard(NULL));
  ::EmptyClipboard();
  HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 7);
  ASSERT_NE(HGLOBAL(NULL), hText);
  memcpy(::GlobalLock(hText), "pasted", 7);
  ::GlobalUnlock(hText);
  ::SetClipboardData(CF_TEXT, hText);
  ::CloseClipboard();
  ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
  {
    CtrlHeld ctrl;
    EXPECT_EQ(1, Key('V'));
  }
  EXPECT_EQ("pasted", TextOf(hEdit));
  EXPECT_TRUE(IsMenuTracking());
}

TEST_F(MenuInplaceEdit, ARightClickOpensNoMenuAndTheMenuWithItsEditIsPictured) {
  ASSERT_TRUE(Track(NewEditMenu(LogText)));
  CExtPopupMenuWnd* pMenu = Tracked();
  const HWND hEdit = OpenEdit();
  for (char ch : std::string("abc")) Key(static_cast<WORD>(ch - 'a' + 'A'), ch);
  RECT rcEdit;
  ::GetWindowRect(hEdit, &rcEdit);
  const POINT pt{(rcEdit.left + rcEdit.right) / 2, (rcEdit.top + rcEdit.bottom) / 2};
  const LPARAM lClient = MAKELPARAM(5, 5);
  ::SendMessageA(hEdit, WM_RBUTTONDOWN, MK_RBUTTON, lClient);
  ::SendMessageA(hEdit, WM_RBUTTONUP, 0, lClient);
  ::SendMessageA(hEdit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hEdit), MAKELPARAM(pt.x, pt.y));
  menuhost::PumpPosted();
  EXPECT_EQ(pMenu, Tracked());
  EXPECT_EQ(nullptr, pMenu->GetOpenChild());
  EXPECT_EQ(hEdit, ::GetFocus());
  EXPECT_EQ("abc", TextOf(hEdit));
  RECT rc;
  ::GetWindowRect(pMenu->GetSafeHwnd(), &rc);
  orvo::test::Image shot = orvo::test::CaptureScreen(rc);
  EXPECT_TRUE(orvo::test::WritePng("menu_inplace_edit.png", shot));
}

// The copies into a DC while a test counts them: the off-screen paint puts
// its whole content into the DC with one copy.
HDC g_hCountedDC = NULL;
SIZE g_sizeCounted{0, 0};
int g_nWholeCopies = 0;
BOOL WINAPI CountingBitBlt(HDC hDC, int x, int y, int cx, int cy, HDC hSrc, int x1, int y1, DWORD rop) {
  if (hDC == g_hCountedDC && cx == g_sizeCounted.cx && cy == g_sizeCounted.cy) ++g_nWholeCopies;
  using Fn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, DWORD);
  static const Fn pfn =
      reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("gdi32.dll"), "BitBlt")));
  return pfn(hDC, x, y, cx, cy, hSrc, x1, y1, rop);
}

// While its edit is shown the menu may repaint (a hover, the receiver's
// own redraw): the rows are painted around the live edit, never over it,
// off-screen (the content copied into the DC once) or straight into the DC
// alike. (Painted over, the field would show the bound text over what is
// being typed.)
TEST_F(MenuInplaceEdit, ARepaintWhileTheEditIsShownLeavesTheEditAlone) {
  ASSERT_TRUE(Track(NewEditMenu(LogText)));
  CExtPopupMenuWnd* pMenu = Tracked();
  const HWND hMenu = pMenu->GetSafeHwnd();
  const HWND hEdit = OpenEdit();
  ASSERT_NE(HWND(NULL), hEdit);
  for (char ch : std::string("abc")) Key(static_cast<WORD>(ch - 'a' + 'A'), ch);
  RECT rcEdit, rcClient;
  ::GetWindowRect(hEdit, &rcEdit);
  ::MapWindowPoints(NULL, hMenu, reinterpret_cast<POINT*>(&rcEdit), 2);
  ::GetClientRect(hMenu, &rcClient);
  RECT rcRow;
  ASSERT_TRUE(pMenu->GetItemRect(1, rcRow, true));
  const COLORREF kUntouched = RGB(255, 0, 255);
  for (bool bOffScreen : {true, false}) {
    SCOPED_TRACE(bOffScreen ? "off-screen" : "straight");
    orvo::test::DibCanvas canvas(rcClient.right, rcClient.bottom);
    ASSERT_TRUE(canvas.ok());
    canvas.Fill(kUntouched);
    const RECT rcContent = pMenu->GetContentRect();
    g_hCountedDC = canvas.dc();
    g_sizeCounted = SIZE{rcContent.right - rcContent.left, rcContent.bottom - rcContent.top};
    g_nWholeCopies = 0;
    {
      orvo::test::ImportRedirect bitBlt("gdi32.dll", "BitBlt", reinterpret_cast<void*>(&CountingBitBlt));
      ASSERT_TRUE(bitBlt.Active());
      pMenu->PaintContent(*CDC::FromHandle(canvas.dc()), bOffScreen);
    }
    g_hCountedDC = NULL;
    EXPECT_EQ(bOffScreen ? 1 : 0, g_nWholeCopies) << "copies of the whole content into the DC";
    int nPainted = 0;
    for (int y = rcEdit.top; y < rcEdit.bottom; ++y)
      for (int x = rcEdit.left; x < rcEdit.right; ++x)
        if (canvas.Color(x, y) != kUntouched) ++nPainted;
    EXPECT_EQ(0, nPainted) << "pixels painted under the edit at " << rcEdit.left << "," << rcEdit.top << " - "
                           << rcEdit.right << "," << rcEdit.bottom;
    // The rest of the row is the menu's.
    EXPECT_NE(kUntouched, canvas.Color(rcRow.left + 2, (rcRow.top + rcRow.bottom) / 2));
    EXPECT_NE(kUntouched, canvas.Color((rcRow.left + rcEdit.left) / 2, rcRow.top + 1));
  }
  EXPECT_EQ("abc", TextOf(hEdit));
}

// A receiver that answers the creation request with its own window gets no
// CInPlaceEditWnd: its window is the item's edit, shown by Enter.
TEST_F(MenuInplaceEdit, AReceiversOwnEditMakesNoInplaceEditWnd) {
  std::unique_ptr<CEdit> pOwn(new CEdit);
  int nRequests = 0;
  menuhost::g_answer = [&](const std::string& strName, WPARAM wParam, LPARAM) -> LRESULT {
    if (strName != "g_nMsgCreateInplaceEdit") return 0;
    ++nRequests;
    auto* pRequest = reinterpret_cast<CExtPopupMenuWnd::InplaceEditCreateRequest*>(wParam);
    if (pOwn->Create(WS_CHILD | ES_AUTOHSCROLL, pRequest->rcEdit, pRequest->pPopup, 4242))
      *pRequest->ppEditWnd = pOwn.get();
    return 0;
  };
  ASSERT_TRUE(Track(NewEditMenu(LogText)));
  CExtPopupMenuWnd* pMenu = Tracked();
  EXPECT_EQ(1, nRequests);
  EXPECT_EQ(static_cast<CWnd*>(pOwn.get()), pMenu->ItemGetInfo(1)->m_pInplaceEdit);
  int nEdits = 0;
  for (HWND h = ::GetWindow(pMenu->GetSafeHwnd(), GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) ++nEdits;
  EXPECT_EQ(1, nEdits);
  EXPECT_EQ(pOwn->GetSafeHwnd(), OpenEdit());
  CancelMenuTracking();
  // The menu's window took the receiver's with it; the item forgot it.
  EXPECT_EQ(HWND(NULL), ::IsWindow(pOwn->GetSafeHwnd()) ? pOwn->GetSafeHwnd() : HWND(NULL));
}

// An edit row whose receiver is not a window is not asked to make the
// edit: the row makes its own CInPlaceEditWnd.
TEST_F(MenuInplaceEdit, ARowWhoseReceiverIsNotAWindowMakesItsOwnEditUnasked) {
  CWnd gone;
  ASSERT_TRUE(gone.CreateEx(0, AfxRegisterWndClass(0), "gone", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  const HWND hGone = gone.Detach();
  ::DestroyWindow(hGone);
  CExtPopupMenuWnd* pNew = NewEditMenu(LogText);
  pNew->ItemGetInfo(1)->m_hWndCmdReceiver = hGone;
  g_log.clear();
  ASSERT_TRUE(Track(pNew));
  EXPECT_TRUE(menuhost::LinesStartingWith("g_nMsgCreateInplaceEdit").empty()) << menuhost::Joined(g_log);
  CWnd* pEdit = Tracked()->ItemGetInfo(1)->m_pInplaceEdit;
  ASSERT_NE(nullptr, pEdit);
  EXPECT_NE(nullptr, dynamic_cast<CExtPopupMenuWnd::CInPlaceEditWnd*>(pEdit));
  EXPECT_TRUE(::IsWindow(pEdit->GetSafeHwnd()));
}

// When the edit window cannot be made the row keeps no edit (and the menu
// shows without it); asked again, the row says it has none.
HWND WINAPI NoEditWindows(DWORD dwExStyle, LPCSTR pszClass, LPCSTR pszName, DWORD dwStyle, int x, int y, int cx, int cy,
                          HWND hParent, HMENU hMenu, HINSTANCE hInstance, LPVOID pParam) {
  if (HIWORD(reinterpret_cast<ULONG_PTR>(pszClass)) != 0 && lstrcmpiA(pszClass, "Edit") == 0) return NULL;
  using CreateFn = HWND(WINAPI*)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID);
  static const CreateFn pfnReal = reinterpret_cast<CreateFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "CreateWindowExA")));
  return pfnReal(dwExStyle, pszClass, pszName, dwStyle, x, y, cx, cy, hParent, hMenu, hInstance, pParam);
}

TEST_F(MenuInplaceEdit, AnEditThatCannotBeMadeLeavesTheRowWithoutOne) {
  orvo::test::ImportRedirect noEdits("user32.dll", "CreateWindowExA", reinterpret_cast<void*>(&NoEditWindows));
  ASSERT_TRUE(noEdits.Active());
  ASSERT_TRUE(Track(NewEditMenu(LogText)));
  CExtPopupMenuWnd* pMenu = Tracked();
  ExtMenuItemData* pItem = pMenu->ItemGetInfo(1);
  EXPECT_EQ(nullptr, pItem->m_pInplaceEdit);
  EXPECT_EQ(HWND(NULL), ::GetWindow(pMenu->GetSafeHwnd(), GW_CHILD)) << "no child window left";
  RECT rcItem, rcEdit;
  ASSERT_TRUE(pMenu->GetItemRect(1, rcItem, true));
  pItem->CalcEditRect(rcEdit, rcItem, false);
  EXPECT_FALSE(pItem->CreateInplaceEdit(pMenu, rcEdit));
  EXPECT_EQ(nullptr, pItem->m_pInplaceEdit);
  EXPECT_TRUE(IsMenuTracking());
}

// Enter with no current item selects the menu's default item without
// acting on it (a second Enter does); without a default item it changes
// nothing.
TEST_F(MenuKeys, EnterWithNoCurrentItemSelectsTheDefaultItem) {
  for (bool bDefault : {true, false}) {
    SCOPED_TRACE(bDefault ? "a default item" : "no default item");
    g_log.clear();
    CExtPopupMenuWnd* pMenu = NewMenu(3);
    if (bDefault) pMenu->ItemSetDefault(2, true);
    ASSERT_TRUE(Track(pMenu));
    ASSERT_EQ(-1, Tracked()->GetCurrentItem());
    EXPECT_EQ(1, Key(VK_RETURN));
    ASSERT_TRUE(IsMenuTracking());
    EXPECT_EQ(bDefault ? 2 : -1, Tracked()->GetCurrentItem());
    EXPECT_TRUE(menuhost::LinesStartingWith("WM_COMMAND").empty());
    if (bDefault) {
      Key(VK_RETURN);
      EXPECT_TRUE(
          orvo::test::PumpMessagesUntil([] { return !menuhost::LinesStartingWith("WM_COMMAND").empty(); }, 10000))
          << menuhost::Joined(g_log);
      EXPECT_EQ("WM_COMMAND 102", menuhost::Joined(menuhost::LinesStartingWith("WM_COMMAND")));
    }
    CancelMenuTracking();
  }
}

// The modifier test of the keyboard hook: Alt held (bit 29 of the key
// data), or any Alt, Ctrl or Shift key down.
TEST_F(MenuKeys, ModifierOrAltKeys) {
  const int kModifiers[] = {VK_MENU,     VK_RMENU, VK_LMENU,  VK_CONTROL, VK_RCONTROL,
                            VK_LCONTROL, VK_SHIFT, VK_RSHIFT, VK_LSHIFT};
  BYTE saved[256];
  ASSERT_TRUE(::GetKeyboardState(saved));
  BYTE keys[256];
  std::memcpy(keys, saved, sizeof(keys));
  for (int nKey : kModifiers) keys[nKey] = 0;
  keys['A'] = 0x80;
  ::SetKeyboardState(keys);
  EXPECT_FALSE(IsModifierOrAltKey(0)) << "a letter alone";
  EXPECT_TRUE(IsModifierOrAltKey(LPARAM(1) << 29)) << "Alt held";
  for (int nKey : kModifiers) {
    keys[nKey] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(IsModifierOrAltKey(0)) << "key " << nKey;
    keys[nKey] = 0;
  }
  ::SetKeyboardState(saved);
}

// With the hooks in place but no live menu window, a released Shift (here
// pressed and released by real input) ends the tracking; another key does
// not and is eaten.
TEST_F(MenuKeys, AModifierReleasedWithNoLiveMenuEndsTheTracking) {
  CExtPopupMenuWnd* pWithoutWindow = new CExtPopupMenuWnd;  // the state's once tracked
  pWithoutWindow->CreatePopupMenu(m_hHost);
  ExtMenuTrackingState().SetTrackedMenu(pWithoutWindow);
  ASSERT_NE(HHOOK(NULL), ExtMenuTrackingState().m_hKeyboardHook);
  ::SetFocus(m_hHost);
  g_log.clear();
  INPUT in[2] = {};
  for (INPUT& i : in) i.type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = 'Q';
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  menuhost::InputWatch watch;
  ASSERT_EQ(2u, ::SendInput(2, in, sizeof(INPUT)));
  ASSERT_TRUE(watch.WaitForKeyUp('Q')) << "the key never reached the hooks";
  EXPECT_EQ(pWithoutWindow, ExtMenuTrackingState().GetTrackedMenu()) << "a letter changes nothing";
  in[0].ki.wVk = in[1].ki.wVk = VK_SHIFT;
  ASSERT_EQ(2u, ::SendInput(2, in, sizeof(INPUT)));
  EXPECT_TRUE(orvo::test::PumpMessagesUntil([] { return ExtMenuTrackingState().GetTrackedMenu() == nullptr; }, 10000));
  EXPECT_EQ(HHOOK(NULL), ExtMenuTrackingState().m_hKeyboardHook);
}

// The in-place edit by the mouse, with real input ---------------------------------------------------------

// The pointer, its left button and keys as a user gives them (SendInput):
// they reach the menu through its thread hooks and the edit through the
// thread's message loop.
void RealMouse(DWORD dwFlags) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = dwFlags;
  ::SendInput(1, &in, sizeof(in));
}
void RealMoveTo(POINT pt) {
  ::SetCursorPos(pt.x, pt.y);
  RealMouse(MOUSEEVENTF_MOVE);
}
void RealClick(POINT pt) {
  RealMoveTo(pt);
  RealMouse(MOUSEEVENTF_LEFTDOWN);
  RealMouse(MOUSEEVENTF_LEFTUP);
}
// One key pressed and released, no sooner than 30 ms after the last one
// (a tracked menu takes one key per 20 ms).
void RealKey(WORD vk) {
  static ULONGLONG s_nLast = 0;
  orvo::test::PumpMessagesUntil([] { return ::GetTickCount64() - s_nLast > 30; }, 1000);
  s_nLast = ::GetTickCount64();
  INPUT in[2] = {};
  for (INPUT& i : in) {
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
  }
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, in, sizeof(INPUT));
}

class MenuInplaceEditByMouse : public MenuInplaceEdit {
 protected:
  // The centre of the edit field of the tracked menu's edit row (index 1),
  // on the screen.
  static POINT FieldCentre() {
    const RECT rcField = FieldRect();
    return ToScreen(POINT{(rcField.left + rcField.right) / 2, (rcField.top + rcField.bottom) / 2});
  }
  // The field in the menu's client coordinates.
  static RECT FieldRect() {
    CExtPopupMenuWnd* pMenu = Tracked();
    RECT rcItem{0, 0, 0, 0}, rcField{0, 0, 0, 0};
    pMenu->GetItemRect(1, rcItem, true);
    pMenu->ItemGetInfo(1)->CalcEditRect(rcField, rcItem, false);
    return rcField;
  }
  static POINT ToScreen(POINT pt) {
    ::ClientToScreen(Tracked()->GetSafeHwnd(), &pt);
    return pt;
  }
  static HWND EditWindow() {
    const ExtMenuItemData* pItem = Tracked() != nullptr ? Tracked()->ItemGetInfo(1) : nullptr;
    return pItem != nullptr && pItem->m_pInplaceEdit != nullptr ? pItem->m_pInplaceEdit->GetSafeHwnd() : HWND(NULL);
  }
  // A click on the edit field: the edit shows there with the focus.
  static HWND ClickIntoEdit() {
    RealClick(FieldCentre());
    const bool bShown = orvo::test::PumpMessagesUntil(
        [] {
          const HWND hEdit = EditWindow();
          return hEdit != NULL && ::IsWindowVisible(hEdit) && ::GetFocus() == hEdit;
        },
        10000);
    EXPECT_TRUE(bShown) << "edit " << EditWindow() << " visible " << ::IsWindowVisible(EditWindow()) << " focus "
                        << ::GetFocus() << "; log: " << menuhost::Joined(g_log);
    return bShown ? EditWindow() : HWND(NULL);
  }
  // Letters typed one by one, each waited for in the edit.
  static bool Type(HWND hEdit, const std::string& strLetters) {
    const std::string strBefore = TextOf(hEdit);
    for (size_t i = 0; i < strLetters.size(); ++i) {
      RealKey(static_cast<WORD>(strLetters[i] - 'a' + 'A'));
      const std::string strWanted = strLetters.substr(0, i + 1);
      if (!orvo::test::PumpMessagesUntil([&] { return TextOf(hEdit) == strWanted; }, 10000)) {
        ADD_FAILURE() << "typed \"" << strWanted << "\" over \"" << strBefore << "\", the edit shows \""
                      << TextOf(hEdit) << "\"";
        return false;
      }
    }
    return true;
  }
};

// A click on the field opens the edit with its whole text selected, so
// that typing replaces it; Return hands the text to the item's callback
// and closes the menu. The caller's string is not written outside a modal
// track.
TEST_F(MenuInplaceEditByMouse, AClickOnTheFieldThenTypingAndReturnDeliverTheText) {
  ASSERT_TRUE(Track(NewEditMenu(LogText)));
  const HWND hMenu = Tracked()->GetSafeHwnd();
  const HWND hEdit = ClickIntoEdit();
  ASSERT_NE(HWND(NULL), hEdit);
  EXPECT_EQ(1, Tracked()->GetCurrentItem());
  RECT rcEdit;
  ::GetWindowRect(hEdit, &rcEdit);
  EXPECT_TRUE(::PtInRect(&rcEdit, FieldCentre())) << "the edit lies over the field that was clicked";
  ASSERT_TRUE(Type(hEdit, "abc"));
  RECT rcMenu;
  ::GetWindowRect(hMenu, &rcMenu);
  EXPECT_TRUE(orvo::test::WritePng("menu_inplace_edit_clicked.png", orvo::test::CaptureScreen(rcMenu)));
  RealKey(VK_RETURN);
  EXPECT_TRUE(orvo::test::PumpMessagesUntil([] { return !IsMenuTracking(); }, 10000)) << menuhost::Joined(g_log);
  EXPECT_FALSE(::IsWindow(hMenu));
  EXPECT_EQ("text abc", menuhost::Joined(menuhost::LinesStartingWith("text")));
  EXPECT_EQ("old", std::string(m_strBound.GetString()));
  EXPECT_TRUE(menuhost::LinesStartingWith("WM_COMMAND").empty()) << menuhost::Joined(g_log);
}

// Typed text that is not committed with Return goes nowhere: Escape, a
// click on a disabled item (the edit's item is dropped) or on another
// command (which is picked) leave the caller's string and the callback
// alone; a shown edit gives its text back.
TEST_F(MenuInplaceEditByMouse, EscapeOrAClickElsewhereInTheMenuLeavesTheTextUnchanged) {
  enum How { kEscape, kDisabledItem, kOtherCommand };
  struct Case {
    const char* pszWhat;
    How eHow;
    int nCurrentAfter;  // -2: the menu closed
    const char* pszCommands;
  };
  const Case kCases[] = {
      {"Escape", kEscape, 1, ""},
      {"a click on a disabled item", kDisabledItem, -1, ""},
      {"a click on Open", kOtherCommand, -2, "WM_COMMAND 100"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    g_log.clear();
    m_strBound = "old";
    CExtPopupMenuWnd* pNew = NewEditMenu(LogText);
    pNew->ItemInsertCommand(102, -1, "Gone");
    pNew->ItemEnable(2, false);
    ASSERT_TRUE(Track(pNew));
    CExtPopupMenuWnd* pMenu = Tracked();
    const HWND hEdit = ClickIntoEdit();
    ASSERT_NE(HWND(NULL), hEdit);
    ASSERT_TRUE(Type(hEdit, "x"));
    switch (c.eHow) {
      case kEscape: RealKey(VK_ESCAPE); break;
      case kDisabledItem: RealClick(CentreOf(pMenu, 2)); break;
      case kOtherCommand: RealClick(CentreOf(pMenu, 0)); break;
    }
    const auto done = [&] {
      return c.nCurrentAfter == -2 ? !IsMenuTracking()
                                   : IsMenuTracking() && !::IsWindowVisible(hEdit) &&
                                         pMenu->GetCurrentItem() == c.nCurrentAfter;
    };
    EXPECT_TRUE(orvo::test::PumpMessagesUntil(done, 10000))
        << "tracking " << IsMenuTracking() << ", edit visible " << ::IsWindowVisible(hEdit) << "; log "
        << menuhost::Joined(g_log);
    if (c.nCurrentAfter != -2 && IsMenuTracking()) {
      EXPECT_NE(hEdit, ::GetFocus());
      EXPECT_EQ("old", TextOf(hEdit));
    }
    EXPECT_EQ("", menuhost::Joined(menuhost::LinesStartingWith("text")));
    EXPECT_EQ(c.pszCommands, menuhost::Joined(menuhost::LinesStartingWith("WM_COMMAND")));
    EXPECT_EQ("old", std::string(m_strBound.GetString()));
    CancelMenuTracking();
    orvo::test::PumpMessagesUntil([] { return !IsMenuTracking(); }, 10000);
  }
}

// The edit of a disabled item never opens: a click on its field leaves the
// menu as it was. The pointer then goes on to "Open", whose selection shows
// that the click before it has been handled.
TEST_F(MenuInplaceEditByMouse, AClickOnTheFieldOfADisabledItemDoesNothing) {
  CExtPopupMenuWnd* pNew = NewEditMenu(LogText);
  pNew->ItemEnable(1, false);
  ASSERT_TRUE(Track(pNew));
  CExtPopupMenuWnd* pMenu = Tracked();
  RealMoveTo(CentreOf(pMenu, 0));
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([&] { return pMenu->GetCurrentItem() == 0; }, 10000));
  RealClick(FieldCentre());
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([&] { return pMenu->GetCurrentItem() == -1; }, 10000));
  RealMoveTo(CentreOf(pMenu, 0));
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([&] { return pMenu->GetCurrentItem() == 0; }, 10000));
  EXPECT_TRUE(IsMenuTracking());
  const HWND hEdit = EditWindow();
  EXPECT_FALSE(hEdit != NULL && ::IsWindowVisible(hEdit));
  EXPECT_NE(hEdit, ::GetFocus());
  EXPECT_EQ("", menuhost::Joined(menuhost::LinesStartingWith("text")));
  EXPECT_TRUE(menuhost::LinesStartingWith("WM_COMMAND").empty()) << menuhost::Joined(g_log);
}

}  // namespace
