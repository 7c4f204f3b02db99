// Menus built under Wine: from a test menu resource, with the recent-file
// list and the MDI window list, exported back to a Windows menu, measured
// in the look's font, and updated by a receiver's command-UI handlers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ColorMenuModel.h"
#include "ExtCmdManager.h"
#include "ExtMenuSourceWin.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupColorMenuWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "PopupAnimation.h"
#include "TearOffTracker.h"
#include "afxadv.h"
#include "afxext.h"
#include "import_redirect.h"
#include "menu_test.h"
#include "pm_looks.h"

namespace {

CommandManagerHolder g_commands;

std::string Dump(const ExtPopupMenuCore& menu, int nDepth = 0) {
  std::string out;
  for (int i = 0; i < menu.ItemGetCount(); ++i) {
    const ExtMenuItemData* p = menu.ItemGetInfo(i);
    out += std::string(static_cast<size_t>(nDepth) * 2, ' ');
    if (p->IsSeparator()) {
      out += "-\n";
      continue;
    }
    out += std::to_string(p->GetCmdID() == kMenuCmdSubPopup ? -1 : static_cast<int>(p->GetCmdID())) + " " +
           p->GetText().GetString();
    if (!p->GetAccelText().IsEmpty()) out += std::string(" [") + p->GetAccelText().GetString() + "]";
    if (!menu.ItemIsEnabled(i)) out += " disabled";
    if (p->m_nStateFlags & ExtMenuItemData::kStateChecked) out += " checked";
    out += "\n";
    if (p->IsPopup() && p->m_pSubPopup != nullptr) out += Dump(*p->m_pSubPopup, nDepth + 1);
  }
  return out;
}

class MenuWin : public ::testing::Test {
 protected:
  void SetUp() override {
    pmtest::InstallLook(pmtest::kLooks[4]);
    ASSERT_TRUE(m_receiver.CreateEx(0, AfxRegisterWndClass(0), "receiver", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  }
  void TearDown() override {
    if (m_receiver.GetSafeHwnd() != NULL) m_receiver.DestroyWindow();
    g_commands.GetManager()->RemoveAllCommands(nullptr);
  }
  CWnd m_receiver;
};

TEST_F(MenuWin, RecordDumpOfATestMenuResource) {
  CExtPopupMenuWnd popup;
  ASSERT_TRUE(popup.CreatePopupMenu(m_receiver.m_hWnd));
  ASSERT_TRUE(popup.LoadMenu(m_receiver.m_hWnd, IDR_TEST_MENU, true, false));
  // The doubled separator collapses; the recent-file placeholder goes (no
  // list), and the separators around it become one.
  EXPECT_EQ(Dump(popup),
            "200 &Open... [Ctrl+O]\n201 &Save [Ctrl+S]\n-\n-1 &Export\n  202 As &PDF\n-\n203 E&xit\n");
  CExtPopupMenuWnd own;
  ASSERT_TRUE(own.LoadMenu(m_receiver.m_hWnd, IDR_TEST_MENU_EDIT, true, true));
  EXPECT_EQ(Dump(own), "204 Cu&t [Ctrl+X]\n205 &Copy [Ctrl+C] checked\n206 &Paste [Ctrl+V] disabled\n-\n207 &Word wrap\n");
  EXPECT_FALSE(own.LoadMenu(m_receiver.m_hWnd, 999, true, true)) << "no such resource";
}

// Filling from a Windows menu answers false for no menu (and empties the
// popup, sub-menus and all), for a handle that is no menu, and for a popup
// part that the menu does not have; the receiver given is taken in each.
TEST_F(MenuWin, UpdateFromMenuAnswersFalseForWhatItCannotFillFrom) {
  CMenu full;
  ASSERT_TRUE(full.Attach(::LoadMenuA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TEST_MENU))));
  CMenu flat;
  ASSERT_TRUE(flat.Attach(::CreatePopupMenu()));
  ::AppendMenuA(flat.m_hMenu, MF_STRING, ID_T_OPEN, "&Open");
  CMenu notAMenu;
  notAMenu.m_hMenu = reinterpret_cast<HMENU>(m_receiver.m_hWnd);
  struct Case {
    const char* pszWhat;
    CMenu* pMenu;
    bool bPopupOnly, bResult;
  };
  const Case kCases[] = {
      {"no menu", nullptr, false, false},     {"a handle that is no menu", &notAMenu, false, false},
      {"no popup part", &flat, true, false},  {"the popup part", &full, true, true},
      {"the whole menu", &flat, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    CExtPopupMenuWnd popup;
    ASSERT_TRUE(popup.CreatePopupMenu(NULL));
    ASSERT_TRUE(popup.LoadMenu(NULL, IDR_TEST_MENU, true, true));
    ASSERT_GT(popup.ItemGetCount(), 0);
    EXPECT_EQ(c.bResult, popup.UpdateFromMenu(m_receiver.m_hWnd, c.pMenu, c.bPopupOnly, true, true));
    EXPECT_EQ(m_receiver.m_hWnd, popup.GetCmdReceiverHWND());
    if (c.pMenu == nullptr) {
      EXPECT_EQ(0, popup.ItemGetCount()) << "emptied";
    }
  }
  notAMenu.m_hMenu = NULL;
  flat.DestroyMenu();
  full.DestroyMenu();
}

TEST_F(MenuWin, MeasuredInTheLooksFontRowsAreAtLeast22High) {
  CExtPaintManager* pm = CurrentPaintManager();
  pm->SetOptions(pm->GetOptions() | CExtPaintManager::kOptionUseTahoma);
  pm->SyncSysColors();
  CExtPopupMenuWnd popup;
  popup.CreatePopupMenu(m_receiver.m_hWnd);
  ASSERT_TRUE(popup.ItemInsertCommand(300, -1, "&Properties", "Alt+Enter"));
  const ExtMenuItemData* p = popup.ItemGetInfo(0);
  HDC hDC = ::CreateCompatibleDC(NULL);
  HGDIOBJ hOld = ::SelectObject(hDC, pm->Font(CExtPaintManager::kFontNormal).GetSafeHandle());
  RECT rc{0, 0, 0, 0};
  ::DrawTextA(hDC, "PropertiesAlt+Enter", -1, &rc, DT_SINGLELINE | DT_CALCRECT);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  EXPECT_GE(p->m_nHeight, 22);
  EXPECT_EQ(p->m_nWidth, rc.right + 4 + 26 + p->m_nIconAreaWidth + 16) << "text " << rc.right;
  EXPECT_EQ(p->m_nIconAreaWidth, std::max<int>(22, rc.bottom + 4) + 2);
}

TEST_F(MenuWin, ExportToMenuRoundTrip) {
  CExtPopupMenuWnd popup;
  ASSERT_TRUE(popup.LoadMenu(m_receiver.m_hWnd, IDR_TEST_MENU, true, true));
  HMENU hMenu = popup.ExportToMenu(true);
  ASSERT_NE(hMenu, nullptr);
  CExtPopupMenuWnd back;
  CMenu wrap;
  wrap.Attach(hMenu);
  ASSERT_TRUE(back.UpdateFromMenu(m_receiver.m_hWnd, &wrap, false, true, true));
  EXPECT_EQ(Dump(back), Dump(popup));
  char sz[64] = {0};
  MENUITEMINFOA mii{};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU;
  mii.dwTypeData = sz;
  mii.cch = sizeof(sz) - 1;
  ASSERT_TRUE(::GetMenuItemInfoA(hMenu, 0, TRUE, &mii));
  EXPECT_STREQ(sz, "&Open...\tCtrl+O");
  EXPECT_EQ(mii.wID, static_cast<UINT>(ID_T_OPEN));
  mii.cch = sizeof(sz) - 1;
  ASSERT_TRUE(::GetMenuItemInfoA(hMenu, 3, TRUE, &mii));
  EXPECT_NE(mii.hSubMenu, nullptr);
  EXPECT_EQ(::GetMenuItemCount(mii.hSubMenu), 1);
  HMENU hShallow = popup.ExportToMenu(false);
  EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(hShallow, 3)), 0) << "not deep: an empty sub-menu";
  ::DestroyMenu(hShallow);
  wrap.DestroyMenu();
}

TEST_F(MenuWin, RecentFilesThreeAndTwelve) {
  char szDir[MAX_PATH] = {0};
  ::GetCurrentDirectoryA(MAX_PATH, szDir);
  CRecentFileList list(ID_T_MRU_FIRST, "Recent File List", "File%d", 12, 40);
  for (int i = 12; i >= 1; --i) list.Add((std::string(szDir) + "\\doc" + std::to_string(i) + ".txt").c_str());
  HMENU hMenu = ::CreatePopupMenu();
  ::AppendMenuA(hMenu, MF_STRING, ID_T_MRU_FIRST, "Recent");
  ::AppendMenuA(hMenu, MF_STRING, ID_T_EXIT, "E&xit");
  CExtPopupMenuWnd popup;
  popup.CreatePopupMenu(m_receiver.m_hWnd);
  g_commands.GetManager()->UpdateFromMenu(nullptr, hMenu, false, true, false);
  const ExtMenuSourceWin source(hMenu);
  const ExtMenuRecentFilesWin files(&list);
  ASSERT_TRUE(popup.BuildItems(&source, true, false, &files));
  ASSERT_EQ(popup.ItemGetCount(), 14);
  EXPECT_EQ(popup.ItemGetText(2), "&3 doc3.txt");
  EXPECT_EQ(popup.ItemGetText(11), "1&2 doc12.txt");
  EXPECT_TRUE(popup.ItemGetInfo(12)->IsSeparator());
  ::DestroyMenu(hMenu);
}

// While the recent-file texts load, the resource handle is the program's
// own module, whatever module the application gave it (a language
// module); the application's handle is back afterwards. Each string table
// lookup's module is recorded.
using FindResourceFn = HRSRC(WINAPI*)(HMODULE, LPCSTR, LPCSTR);
FindResourceFn g_pfnRealFindResource = nullptr;
std::vector<HMODULE> g_recentFileBlockModules;
HRSRC WINAPI RecordingFindResource(HMODULE hModule, LPCSTR pszName, LPCSTR pszType) {
  // Strings 30004 and 30005 lie in table block 30004 / 16 + 1.
  if (pszType == MAKEINTRESOURCEA(6) && pszName == MAKEINTRESOURCEA(30004 / 16 + 1))
    g_recentFileBlockModules.push_back(hModule);
  return g_pfnRealFindResource(hModule, pszName, pszType);
}

TEST_F(MenuWin, RecentFileTextsLoadFromTheProgramsOwnModule) {
  g_pfnRealFindResource = reinterpret_cast<FindResourceFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "FindResourceA")));
  ASSERT_NE(nullptr, g_pfnRealFindResource);
  orvo::test::ImportRedirect find("kernel32.dll", "FindResourceA", reinterpret_cast<void*>(&RecordingFindResource));
  ASSERT_TRUE(find.Active());
  // A module without the program's strings, as a language module would be.
  const HINSTANCE hOther = ::GetModuleHandleA("kernel32.dll");
  const HINSTANCE hBefore = AfxGetResourceHandle();
  AfxSetResourceHandle(hOther);
  CRecentFileList list(ID_T_MRU_FIRST, "Recent File List", "File%d", 4, 40);
  list.Add("C:\\doc1.txt");
  HMENU hMenu = ::CreatePopupMenu();
  ::AppendMenuA(hMenu, MF_STRING, ID_T_MRU_FIRST, "Recent");
  CExtPopupMenuWnd popup;
  popup.CreatePopupMenu(m_receiver.m_hWnd);
  g_commands.GetManager()->UpdateFromMenu(nullptr, hMenu, false, true, false);
  const ExtMenuSourceWin source(hMenu);
  const ExtMenuRecentFilesWin files(&list);
  g_recentFileBlockModules.clear();
  const bool bBuilt = popup.BuildItems(&source, true, false, &files);
  const HINSTANCE hAfter = AfxGetResourceHandle();
  AfxSetResourceHandle(hBefore);
  ::DestroyMenu(hMenu);
  ASSERT_TRUE(bBuilt);
  EXPECT_EQ(hOther, hAfter) << "the application's resource handle is back";
  ASSERT_EQ(2u, g_recentFileBlockModules.size()) << "the two texts of one file";
  for (HMODULE hModule : g_recentFileBlockModules) EXPECT_EQ(AfxGetInstanceHandle(), hModule);
}

TEST_F(MenuWin, GeneratedItemStringsComeFromTheResources) {
  ExtMenuInstallServices();
  ExtMenuServices* pServices = ExtMenuServicesCurrent();
  struct Case {
    UINT id;
    const char* text;
  } cases[] = {{30004, "Recent file %d"},
               {30005, "Recent file %d (\"%s\")"},
               {30006, "Document \"%s\""},
               {30007, "More Windows"},
               {30008, "Manage opened document windows"}};
  for (const Case& c : cases) {
    CString str;
    ASSERT_TRUE(pServices->LoadResourceString(c.id, str)) << c.id;
    EXPECT_EQ(str, c.text) << c.id;
  }
}

TEST_F(MenuWin, ColourMenuAndTearOffStringsComeFromTheResources) {
  ExtMenuInstallServices();
  ExtMenuServices* pServices = ExtMenuServicesCurrent();
  // Each colour's name resource says what the table says when it is missing.
  for (const colormenu::ColorEntry& entry : colormenu::kLibraryColors) {
    CString str;
    ASSERT_TRUE(pServices->LoadResourceString(entry.nNameId, str)) << entry.nNameId;
    EXPECT_EQ(str, entry.pszDefaultName) << entry.nNameId;
  }
  struct Case {
    UINT id;
    const char* text;
  } cases[] = {{colormenu::kStrCustomColor, colormenu::kCustomColorText},
               {colormenu::kStrDefaultColor, colormenu::kDefaultColorText},
               {tearoff::kStrTearOffTip, tearoff::kTearOffTipText}};
  for (const Case& c : cases) {
    CString str;
    ASSERT_TRUE(pServices->LoadResourceString(c.id, str)) << c.id;
    EXPECT_EQ(str, c.text) << c.id;
  }
  colormenu::ColorMenuModel model;
  EXPECT_EQ(model.GetColorName(35), "Pale green ") << "the resource keeps the name's trailing space";
}

// A menu class's table names exactly the library's registered messages
// of that class ("<class>::g_nMsg..."), in registration order; the colour
// menu's table adds its notifications and names the menu's as its base.
TEST_F(MenuWin, TheClassTablesNameTheMessagesRegisteredUnderEachClass) {
  CExtPopupMenuWnd menu;
  CExtPopupColorMenuWnd colours;
  for (const CExtPopupMenuWnd* pMenu :
       {static_cast<const CExtPopupMenuWnd*>(&menu), static_cast<const CExtPopupMenuWnd*>(&colours)}) {
    std::vector<std::string> classes;
    for (const CExtPopupMenuWnd::ClassTable* pTable = &pMenu->GetClassTable(); pTable != nullptr;
         pTable = pTable->pBase) {
      classes.push_back(pTable->pszClassName);
      const std::string strPrefix = std::string(pTable->pszClassName) + "::g_nMsg";
      std::vector<std::string> listed, registered;
      for (int i = 0; i < pTable->nMessages; ++i) listed.push_back(g_ExtMsgNames[pTable->pMessages[i]]);
      for (int i = 0; i < kExtMsgCount; ++i)
        if (std::string(g_ExtMsgNames[i]).rfind(strPrefix, 0) == 0) registered.push_back(g_ExtMsgNames[i]);
      EXPECT_EQ(registered, listed) << pTable->pszClassName;
    }
    EXPECT_EQ(std::string(pMenu->GetRuntimeClass()->m_lpszClassName), classes.front());
    EXPECT_EQ("CExtPopupMenuWnd", classes.back());
  }
  EXPECT_EQ(&menu.GetClassTable(), colours.GetClassTable().pBase);
}

// The names a settings page lists for the opening animations, by kind.
TEST_F(MenuWin, AnimationNamesComeFromTheResources) {
  ExtMenuInstallServices();
  ExtMenuServices* pServices = ExtMenuServicesCurrent();
  const char* const kNames[] = {
      "(none)", "Random select", "Roll",    "Slide", "Fade", "Roll and stretch", "Slide and stretch",
      "Noise",  "Boxes",         "Circles", "Holes"};
  for (int nKind = popupanim::kNone; nKind <= popupanim::kHoles; ++nKind) {
    const UINT nId = popupanim::KindNameStringId(nKind);
    CString str;
    ASSERT_TRUE(pServices->LoadResourceString(nId, str)) << nId;
    EXPECT_EQ(str, kNames[nKind]) << nId;
  }
  EXPECT_EQ(0u, popupanim::KindNameStringId(popupanim::kExpand)) << "the expand effect has no name";
  EXPECT_EQ(0u, popupanim::KindNameStringId(popupanim::kInstant));
}

// The library's two menu options have their switches in the Windows build:
// a text without '&' takes its first letter as its access key, and large
// icons double a row's icon (measured, and drawn twice as large).
TEST_F(MenuWin, FirstLetterAndLargeIconOptionsAreTheLibrarySwitches) {
  struct Case {
    bool bFirstLetter, bLarge;
    int nFoundByO;  // the row found by 'O' ("Open" has no '&')
    int nIconArea;  // the icon column of a row with a 16 x 16 icon
  };
  const Case kCases[] = {{false, false, -1, 24}, {true, false, 0, 24}, {false, true, -1, 38}};
  HICON hIcon = CreateFramedIcon16(RGB(200, 40, 40));
  ASSERT_NE(HICON(NULL), hIcon);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.bFirstLetter ? "first letter" : "") + (c.bLarge ? " large icons" : ""));
    CExtPopupMenuWnd::g_bMenuFirstLetterAccessKey = c.bFirstLetter;
    CExtPopupMenuWnd::g_bMenuLargeIcons = c.bLarge;
    CExtPopupMenuWnd popup;
    popup.CreatePopupMenu(m_receiver.m_hWnd);
    const bool bBuilt =
        popup.ItemInsertCommand(300, -1, "Open") && popup.ItemInsertExWithIcon(301, -1, "&Iconic", nullptr, hIcon);
    const int nFound = popup.ItemFindByAccessChar('O');
    const int nIconArea = popup.ItemGetInfo(1) != nullptr ? popup.ItemGetInfo(1)->m_nIconAreaWidth : 0;
    CExtPopupMenuWnd::g_bMenuFirstLetterAccessKey = false;
    CExtPopupMenuWnd::g_bMenuLargeIcons = false;
    ASSERT_TRUE(bBuilt);
    EXPECT_EQ(c.nFoundByO, nFound);
    EXPECT_EQ(c.nIconArea, nIconArea);
  }
  ::DestroyIcon(hIcon);
}

// Inserts with a Windows icon: a command row and a sub-menu row carry a
// copy of it; the caller's icon stays its own.
TEST_F(MenuWin, InsertsWithAWindowsIconCarryACopyOfIt) {
  ExtMenuInstallServices();
  HICON hIcon = CreateFramedIcon16(RGB(30, 160, 60));
  ASSERT_NE(HICON(NULL), hIcon);
  CExtPopupMenuWnd popup;
  popup.CreatePopupMenu(m_receiver.m_hWnd);
  ASSERT_TRUE(popup.ItemInsertExWithIcon(300, -1, "&Green", "F3", hIcon, 1));
  ASSERT_TRUE(popup.ItemInsertWithIcon(kMenuCmdSubPopup, -1, "&More", hIcon));
  ASSERT_TRUE(popup.ItemInsertExWithIcon(301, -1, "&Plain"));
  for (int i : {0, 1}) {
    const CExtCmdIcon& icon = popup.ItemGetIcon(i);
    EXPECT_FALSE(icon.IsEmpty()) << i;
    EXPECT_EQ(CSize(16, 16), icon.GetSize()) << i;
  }
  EXPECT_TRUE(popup.ItemGetIcon(2).IsEmpty());
  EXPECT_EQ("F3", std::string(popup.ItemGetAccelText(0).GetString()));
  EXPECT_NE(0, popup.ItemGetInfo(0)->m_nStateFlags & ExtMenuItemData::kStateChecked);
  EXPECT_NE(nullptr, popup.ItemGetPopup(1));
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(hIcon, &info)) << "the caller's icon is still there";
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  ::DestroyIcon(hIcon);
}

// Command-UI handlers ------------------------------------------------------------------------------

CExtPopupMenuWnd* g_pUpdating = nullptr;

class CUpdateReceiver : public CWnd {
 public:
  afx_msg void OnCommand() {}
  afx_msg void OnUpdateOpen(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
  afx_msg void OnUpdateSave(CCmdUI* pCmdUI) {
    // Removes the item after it while the pass runs.
    g_pUpdating->ItemRemove(static_cast<int>(pCmdUI->m_nIndex) + 1);
    pCmdUI->SetText("&Save all");
  }
  afx_msg void OnUpdateExit(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUpdateReceiver, CWnd)
  ON_COMMAND(ID_T_OPEN, CUpdateReceiver::OnCommand)
  ON_COMMAND(ID_T_SAVE, CUpdateReceiver::OnCommand)
  ON_UPDATE_COMMAND_UI(ID_T_OPEN, CUpdateReceiver::OnUpdateOpen)
  ON_UPDATE_COMMAND_UI(ID_T_SAVE, CUpdateReceiver::OnUpdateSave)
  ON_UPDATE_COMMAND_UI(ID_T_EXIT, CUpdateReceiver::OnUpdateExit)
END_MESSAGE_MAP()

TEST_F(MenuWin, UpdateHandlersInAReceiver) {
  CUpdateReceiver receiver;
  ASSERT_TRUE(receiver.CreateEx(0, AfxRegisterWndClass(0), "updates", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  CExtPopupMenuWnd popup;
  g_pUpdating = &popup;
  popup.CreatePopupMenu(receiver.m_hWnd);
  for (UINT id : {ID_T_OPEN, ID_T_SAVE, ID_T_PDF, ID_T_CUT, ID_T_EXIT}) {
    CExtCmdItem cmd(id);
    cmd.m_sMenuText.Format("cmd %u", id);
    g_commands.GetManager()->SetupCommand(nullptr, cmd);
    ASSERT_TRUE(popup.ItemInsert(id));
  }
  g_commands.GetManager()->SetupCommand(nullptr, CExtCmdItem(SC_CLOSE));
  ASSERT_TRUE(popup.ItemInsert(SC_CLOSE));
  popup.ItemEnable(5, false);  // SC_CLOSE stays as it is
  popup.ItemGetInfo(4)->m_nStateFlags |= ExtMenuItemData::kStateAlwaysEnabled;
  popup.m_dwTrackFlags = kExtTrackNoCmdUI;
  popup.UpdateCmdUI();
  EXPECT_EQ(Dump(popup), "200 cmd 200\n201 cmd 201\n202 cmd 202\n204 cmd 204\n203 cmd 203\n61536  disabled\n")
      << "flag 0x400 leaves the records as built";
  popup.m_dwTrackFlags = 0;
  popup.UpdateCmdUI();
  // Open checked (and enabled: it has a command handler); Save re-texted
  // after removing PDF; Cut has no handler: disabled; Exit's handler
  // disables it, but it is always enabled; SC_CLOSE untouched.
  EXPECT_EQ(Dump(popup), "200 cmd 200 checked\n201 &Save all\n204 cmd 204 disabled\n203 cmd 203\n61536  disabled\n");
  g_pUpdating = nullptr;
  receiver.DestroyWindow();
}

// A menu class of its own that counts its passes.
class CCountingMenu : public CExtPopupMenuWnd {
 public:
  void UpdateCmdUI() override {
    ++m_nPasses;
    CExtPopupMenuWnd::UpdateCmdUI();
  }
  int m_nPasses = 0;
};

// The pass reaches a sub-menu through the sub-menu's own UpdateCmdUI, and
// the sub-menu's rows get their handlers (Open checked, PDF without one
// disabled). The row that opens the sub-menu is never disabled: the pass
// gives it no handler, and enable, check, radio and text aimed at it leave
// it as it is (the enable still counts as given).
TEST_F(MenuWin, TheCommandUiPassRunsTheSubMenusOwnPassAndNeverDisablesItsRow) {
  CUpdateReceiver receiver;
  ASSERT_TRUE(receiver.CreateEx(0, AfxRegisterWndClass(0), "updates", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  for (UINT id : {ID_T_OPEN, ID_T_PDF, ID_T_CUT}) {
    CExtCmdItem cmd(id);
    cmd.m_sMenuText.Format("cmd %u", id);
    g_commands.GetManager()->SetupCommand(nullptr, cmd);
  }
  CExtPopupMenuWnd popup;
  popup.CreatePopupMenu(receiver.m_hWnd);
  ASSERT_TRUE(popup.ItemInsert(ID_T_CUT));
  CCountingMenu* pSub = new CCountingMenu;
  pSub->CreatePopupMenu(receiver.m_hWnd);
  ASSERT_TRUE(pSub->ItemInsert(ID_T_OPEN));
  ASSERT_TRUE(pSub->ItemInsert(ID_T_PDF));
  ASSERT_TRUE(popup.InsertSubMenu(pSub, -1, "&More"));
  popup.UpdateCmdUI();
  EXPECT_EQ(1, pSub->m_nPasses) << "the sub-menu's own pass";
  EXPECT_EQ(Dump(popup), "204 cmd 204 disabled\n-1 &More\n  200 cmd 200 checked\n  202 cmd 202 disabled\n");

  CExtPopupMenuWnd::CExtPopupMenuCmdUI cmdUI(popup, receiver.m_hWnd);
  cmdUI.m_nIndex = 1;
  cmdUI.m_nID = kMenuCmdSubPopup;
  cmdUI.Enable(FALSE);
  EXPECT_TRUE(cmdUI.m_bEnableChanged);
  cmdUI.SetCheck(1);
  cmdUI.SetRadio(TRUE);
  cmdUI.SetText("&Other");
  EXPECT_EQ(Dump(popup).substr(0, 30), "204 cmd 204 disabled\n-1 &More\n");
  EXPECT_TRUE(popup.ItemIsEnabled(1));
  EXPECT_EQ(0, popup.ItemGetInfo(1)->m_nStateFlags & (ExtMenuItemData::kStateChecked | ExtMenuItemData::kStateRadio));
  receiver.DestroyWindow();
}

// MDI window list ----------------------------------------------------------------------------------

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("MenuWinTest") {}
};
CTestApp theApp;

TEST_F(MenuWin, ElevenMdiChildren) {
  CMDIFrameWnd* pFrame = new CMDIFrameWnd;
  HMENU hBar = ::CreateMenu();
  HMENU hWindow = ::CreatePopupMenu();
  ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
  ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hWindow), "&Window");
  ASSERT_TRUE(pFrame->CreateEx(0, nullptr, "MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 500, 400, nullptr, hBar));
  std::vector<CMDIChildWnd*> children;
  for (int i = 0; i < 11; ++i) {
    CMDIChildWnd* pChild = new CMDIChildWnd;
    const std::string title = "Doc " + std::to_string(i + 1);
    ASSERT_TRUE(pChild->Create(nullptr, title.c_str(), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CRect(0, 0, 100, 80), pFrame));
    children.push_back(pChild);
  }
  pFrame->MDIActivate(children[3]);
  CExtPopupMenuWnd popup;
  popup.CreatePopupMenu(pFrame->m_hWnd);
  ASSERT_TRUE(popup.UpdateMdiWindowsMenu(pFrame));
  ASSERT_EQ(popup.ItemGetCount(), 11) << Dump(popup);
  EXPECT_EQ(popup.ItemGetText(0), "&1 Doc 1");
  EXPECT_EQ(popup.ItemGetText(8), "&9 Doc 9");
  EXPECT_TRUE(popup.ItemGetInfo(9)->IsSeparator());
  EXPECT_EQ(popup.ItemGetText(10), "More Windows");
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ((popup.ItemGetInfo(i)->m_nStateFlags & ExtMenuItemData::kStateRadio) != 0, i == 3) << i;
  pFrame->DestroyWindow();
}

}  // namespace
