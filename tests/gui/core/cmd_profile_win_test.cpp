// Command profiles against windres-compiled resources, command delivery
// seen in the message queue, command-UI updates through the framework's
// routing, and profile names of windows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "afxwin.h"
#include "cmd_resources.h"

namespace {

// One line per command: id, menu text, accelerator, status, tip, icon size.
std::string Dump(CExtCmdProfile& profile, std::initializer_list<UINT> ids) {
  std::ostringstream out;
  for (UINT id : ids) {
    CExtCmdItem* pItem = profile.GetCommand(id);
    if (pItem == nullptr) {
      out << id << " absent\n";
      continue;
    }
    out << id << " '" << pItem->m_sMenuText << "' '" << pItem->m_sAccelText << "' '" << pItem->m_sTipStatus
        << "' '" << pItem->m_sTipTool << "'";
    if (CExtCmdIcon* pIcon = profile.GetCommandIconPtr(id))
      out << " icon " << pIcon->GetSize().cx << "x" << pIcon->GetSize().cy;
    out << "\n";
  }
  return out.str();
}

TEST(CmdProfileResources, MenuResourceFillsTextsAndStrings) {
  CExtCmdProfile profile("menu");
  ASSERT_TRUE(profile.UpdateFromMenuResource(IDR_CMD_MENU, false, true));
  EXPECT_EQ(
      "40001 '&Open...' 'Ctrl+O' 'Opens a document' 'Open'\n"
      "40002 '&Save' 'Ctrl+S' 'Saves the document' ''\n"
      "40003 'E&xit' '' '' ''\n"
      "40004 'Zoom &in' '' 'Zooms in' 'Zoom in'\n"
      "40005 'Zoom &out' 'Ctrl+-' '' ''\n"
      "40006 '&About' '' '' ''\n",
      Dump(profile, {ID_CMD_OPEN, ID_CMD_SAVE, ID_CMD_EXIT, ID_CMD_ZOOM_IN, ID_CMD_ZOOM_OUT, ID_CMD_ABOUT}));
  EXPECT_EQ(6u, profile.Items().size());
  EXPECT_FALSE(profile.UpdateFromMenuResource(9999));
  EXPECT_FALSE(profile.UpdateFromMenu(NULL));
}

TEST(CmdProfileResources, ToolBarResourceGivesIconsWithTheKeyColourClear) {
  CExtCmdProfile profile("bar");
  UINT* pIds = nullptr;
  UINT nCount = 0;
  ASSERT_TRUE(profile.UpdateFromToolBarResource(IDR_CMD_TOOLBAR, &pIds, &nCount, false, true, RGB(255, 0, 255)));
  ASSERT_EQ(5u, nCount);
  const UINT expected[] = {ID_CMD_OPEN, 0, ID_CMD_SAVE, ID_CMD_ABOUT, ID_CMD_EXIT};
  for (UINT i = 0; i < nCount; ++i) EXPECT_EQ(expected[i], pIds[i]) << i;
  delete[] pIds;
  EXPECT_EQ(
      "40001 '' '' 'Opens a document' 'Open' icon 16x15\n"
      "40002 '' '' 'Saves the document' '' icon 16x15\n"
      "40006 '' '' '' '' icon 16x15\n"
      "40003 '' '' '' ''\n",
      Dump(profile, {ID_CMD_OPEN, ID_CMD_SAVE, ID_CMD_ABOUT, ID_CMD_EXIT}));
  struct {
    UINT id;
    COLORREF clr;
  } const icons[] = {{ID_CMD_OPEN, RGB(255, 0, 0)}, {ID_CMD_SAVE, RGB(0, 255, 0)}, {ID_CMD_ABOUT, RGB(0, 0, 255)}};
  for (const auto& c : icons) {
    const CExtBitmap& bmp = profile.GetCommandIconPtr(c.id)->m_bmpNormal;
    BYTE alpha = 0xAA;
    bmp.GetPixelColor(0, 0, &alpha);
    EXPECT_EQ(0, alpha) << c.id << ": the key colour's alpha";
    alpha = 0;
    EXPECT_EQ(c.clr, bmp.GetPixelColor(5, 5, &alpha)) << c.id;
    EXPECT_EQ(255, alpha) << c.id;
  }
  CExtCmdProfile refused("short");
  EXPECT_FALSE(refused.UpdateFromToolBarResource(IDR_CMD_TOOLBAR_SHORT, &pIds, &nCount));
  EXPECT_EQ(nullptr, pIds);
  EXPECT_EQ(0u, refused.Items().size());
  EXPECT_FALSE(refused.UpdateFromToolBarResource(0));
}

HWND MakeWindow(HWND hParent) {
  return ::CreateWindowExA(0, "STATIC", "cmd", hParent != NULL ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, hParent, NULL,
                           ::GetModuleHandleA(nullptr), nullptr);
}

// What Deliver posted, as it sits in the window's queue.
std::string TakePosted(HWND hWnd) {
  std::ostringstream out;
  MSG msg;
  while (::PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE))
    if (msg.message == WM_COMMAND || msg.message == WM_SYSCOMMAND)
      out << (msg.message == WM_COMMAND ? "WM_COMMAND" : "WM_SYSCOMMAND") << "(0x" << std::hex << msg.wParam
          << ", 0x" << msg.lParam << ")\n";
  return out.str();
}

TEST(CmdItemDelivery, PostedCommandsReachTheQueue) {
  HWND hWnd = MakeWindow(NULL);
  ASSERT_NE(HWND(NULL), hWnd);
  CExtCmdProfile profile;
  ASSERT_TRUE(profile.SetupCommand(CExtCmdItem(0x64)));
  ASSERT_TRUE(profile.SetupCommand(CExtCmdItem(0xF060)));
  ::SetCursorPos(30, 40);
  POINT pt;
  ::GetCursorPos(&pt);
  EXPECT_TRUE(profile.GetCommand(0x64)->Deliver(hWnd, false));
  EXPECT_TRUE(profile.GetCommand(0xF060)->Deliver(hWnd, false));
  EXPECT_FALSE(profile.GetCommand(0x64)->Deliver(NULL, false));
  std::ostringstream expected;
  expected << "WM_COMMAND(0x64, 0x0)\nWM_SYSCOMMAND(0xf060, 0x" << std::hex
           << ((static_cast<DWORD>(pt.y) & 0xFFFF) << 16 | (static_cast<DWORD>(pt.x) & 0xFFFF)) << ")\n";
  EXPECT_EQ(expected.str(), TakePosted(hWnd));
  // The delivered command counted, the system command did not.
  EXPECT_EQ(1u, profile.GetCommand(0x64)->GetUsageCount());
  EXPECT_EQ(0u, profile.GetCommand(0xF060)->GetUsageCount());
  ::DestroyWindow(hWnd);
}

class CUpdateTarget : public CWnd {
 public:
  afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(1);
  }
  afx_msg void OnMixed() {}
  afx_msg void OnUpdateNothing(CCmdUI*) {}
  afx_msg void OnUpdateMixed(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(2);
    pCmdUI->SetText("Mixed");
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateTarget, CWnd)
  ON_UPDATE_COMMAND_UI(0x100, CUpdateTarget::OnUpdateChecked)
  ON_UPDATE_COMMAND_UI(0x103, CUpdateTarget::OnUpdateNothing)
  ON_UPDATE_COMMAND_UI(0x101, CUpdateTarget::OnUpdateMixed)
  ON_COMMAND(0x101, CUpdateTarget::OnMixed)
END_MESSAGE_MAP()

TEST(CmdItemUpdate, FrameworkRoutingSetsTheItemState) {
  CUpdateTarget target;
  CExtCmdProfile profile;
  for (UINT id : {0x100u, 0x101u, 0x102u, 0x103u, 0xF060u, 0xFF03u}) ASSERT_TRUE(profile.SetupCommand(CExtCmdItem(id)));
  for (UINT id : {0xF060u, 0xFF03u}) profile.GetCommand(id)->Enable(false);
  struct {
    UINT id;
    bool bEnabled, bChecked, bIndeterminate;
    const char* text;
  } const cases[] = {
      {0x100, true, true, false, ""},
      {0x101, true, false, true, "Mixed"},
      {0x102, false, false, false, ""},  // no handler: disabled
      {0x103, false, false, false, ""},  // an update handler without a command handler that enables it
      {0xF060, true, false, false, ""},  // system and window-list commands are enabled
      {0xFF03, true, false, false, ""},
  };
  for (const auto& c : cases) {
    CExtCmdItem* pItem = profile.GetCommand(c.id);
    pItem->DoUpdate(&target, 0);
    EXPECT_EQ(c.bEnabled, pItem->IsEnabled()) << std::hex << c.id;
    EXPECT_EQ(c.bChecked, pItem->IsChecked()) << std::hex << c.id;
    EXPECT_EQ(c.bIndeterminate, pItem->IsIndeterminate()) << std::hex << c.id;
    EXPECT_STREQ(c.text, pItem->m_sMenuText) << std::hex << c.id;
  }
}

TEST(CmdManagerWindows, ProfileNamesFollowTheParentChain) {
  CommandManagerHolder holder;
  CExtCmdManager* pManager = CmdManagerFromHolder();
  HWND hTop = MakeWindow(NULL), hChild = MakeWindow(hTop), hGrandChild = MakeWindow(hChild), hOther = MakeWindow(NULL);
  ASSERT_TRUE(hTop && hChild && hGrandChild && hOther);
  EXPECT_FALSE(CmdManagerBindWindow("main", hTop));  // no such profile yet
  ASSERT_TRUE(pManager->SetupProfile("main", hTop));
  EXPECT_TRUE(CmdManagerBindWindow("main", hTop));
  EXPECT_FALSE(CmdManagerBindWindow("main", NULL));
  EXPECT_STREQ("main", CmdProfileNameForWindow(hGrandChild));
  EXPECT_STREQ("main", CmdProfileNameForWindow(hTop));
  EXPECT_EQ(nullptr, CmdProfileNameForWindow(hOther));
  EXPECT_EQ(nullptr, CmdProfileNameForWindow(NULL));
  // A window keeps the profile it was bound to first.
  EXPECT_TRUE(CmdManagerBindWindow(nullptr, hTop));
  EXPECT_STREQ("main", CmdProfileNameForWindow(hChild));
  ASSERT_TRUE(CmdManagerBindWindow(nullptr, hChild));
  EXPECT_STREQ("default", CmdProfileNameForWindow(hGrandChild));
  for (HWND h : {hGrandChild, hChild, hTop, hOther}) ::DestroyWindow(h);
}

}  // namespace
