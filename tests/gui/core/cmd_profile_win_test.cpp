// Command profiles against windres-compiled resources, command delivery
// seen in the message queue, command-UI updates through the framework's
// routing, and profile names of windows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <commctrl.h>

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
    // A missing command is printed as absent and never dereferenced, so one text comparison covers
    // both the commands that must exist and those that must not.
    if (pItem == nullptr) {
      out << id << " absent\n";
      continue;
    }
    out << id << " '" << pItem->m_sMenuText << "' '" << pItem->m_sAccelText << "' '" << pItem->m_sTipStatus
        << "' '" << pItem->m_sTipTool << "'";
    // The icon part appears only for a command that has one. The menu test's expected lines end
    // after the tip, so they also show that a menu gives no icons.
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
  // Dump looks up only the ids it is given, so the count is what shows that the menu added no
  // further commands.
  EXPECT_EQ(6u, profile.Items().size());
  EXPECT_FALSE(profile.UpdateFromMenuResource(9999));
  EXPECT_FALSE(profile.UpdateFromMenu(NULL));
}

// Each button with its image becomes a command with that icon; a button
// whose image the bitmap does not hold (exit) is skipped, though the id
// list still names it.
TEST(CmdProfileResources, ToolBarResourceGivesIconsWithTheKeyColourClear) {
  CExtCmdProfile profile("bar");
  UINT* pIds = nullptr;
  UINT nCount = 0;
  ASSERT_TRUE(profile.UpdateFromToolBarResource(IDR_CMD_TOOLBAR, &pIds, &nCount, false, true, RGB(255, 0, 255)));
  // This has to stop the test on a mismatch: the loop below indexes both arrays up to nCount, and
  // expected holds five entries.
  ASSERT_EQ(5u, nCount);
  // The id list keeps the bar's order, with 0 standing for the separator. It is an array that the
  // caller must release with delete[].
  const UINT expected[] = {ID_CMD_OPEN, 0, ID_CMD_SAVE, ID_CMD_ABOUT, ID_CMD_EXIT};
  for (UINT i = 0; i < nCount; ++i) EXPECT_EQ(expected[i], pIds[i]) << i;
  delete[] pIds;
  // Menu text and accelerator stay empty because a tool bar has neither, while status and tip are
  // the same as those the menu test gets for these ids.
  EXPECT_EQ(
      "40001 '' '' 'Opens a document' 'Open' icon 16x15\n"
      "40002 '' '' 'Saves the document' '' icon 16x15\n"
      "40006 '' '' '' '' icon 16x15\n"
      "40003 absent\n",
      Dump(profile, {ID_CMD_OPEN, ID_CMD_SAVE, ID_CMD_ABOUT, ID_CMD_EXIT}));
  struct {
    UINT id;
    COLORREF clr;
  } const icons[] = {{ID_CMD_OPEN, RGB(255, 0, 0)}, {ID_CMD_SAVE, RGB(0, 255, 0)}, {ID_CMD_ABOUT, RGB(0, 0, 255)}};
  for (const auto& c : icons) {
    const CExtBitmap& bmp = profile.GetCommandIconPtr(c.id)->m_bmpNormal;
    // The start value differs from the expected one, so the check passes only if GetPixelColor
    // really writes alpha. For the same reason it is reset to 0 before 255 is expected.
    BYTE alpha = 0xAA;
    bmp.GetPixelColor(0, 0, &alpha);
    EXPECT_EQ(0, alpha) << c.id << ": the key colour's alpha";
    alpha = 0;
    EXPECT_EQ(c.clr, bmp.GetPixelColor(5, 5, &alpha)) << c.id;
    EXPECT_EQ(255, alpha) << c.id;
  }
  CExtCmdProfile refused("short");
  EXPECT_FALSE(refused.UpdateFromToolBarResource(IDR_CMD_TOOLBAR_SHORT, &pIds, &nCount));
  // pIds still holds the address freed above, so a null here shows that a refused call resets the
  // output pointer itself.
  EXPECT_EQ(nullptr, pIds);
  EXPECT_EQ(0u, refused.Items().size());
  EXPECT_FALSE(refused.UpdateFromToolBarResource(0));
}

// WS_CHILD needs a parent, so a window without one is made a popup, which ends the parent chain.
// STATIC is a system class and needs no registration. The window is never shown, and the caller
// destroys it.
HWND MakeWindow(HWND hParent) {
  return ::CreateWindowExA(0, "STATIC", "cmd", hParent != NULL ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, hParent, NULL,
                           ::GetModuleHandleA(nullptr), nullptr);
}

// What Deliver posted, as it sits in the window's queue.
std::string TakePosted(HWND hWnd) {
  std::ostringstream out;
  MSG msg;
  // All messages of the window are removed but only the two command kinds are printed, so
  // unrelated ones cannot disturb the comparison. Sent messages would not show up here, only
  // posted ones. std::hex stays set on the stream and so covers lParam too.
  while (::PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE))
    if (msg.message == WM_COMMAND || msg.message == WM_SYSCOMMAND)
      out << (msg.message == WM_COMMAND ? "WM_COMMAND" : "WM_SYSCOMMAND") << "(0x" << std::hex << msg.wParam
          << ", 0x" << msg.lParam << ")\n";
  return out.str();
}

// A 16 x 16 bitmap of one colour, for an image list.
HBITMAP SolidBitmap(COLORREF clr) {
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 16;
  bmi.bmiHeader.biHeight = 16;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* pvBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  DWORD* p = static_cast<DWORD*>(pvBits);
  // If the section could not be created, p is null and nothing is written. A 32-bit DIB pixel is
  // 0xAARRGGBB while a COLORREF is 0x00BBGGRR, so the channels are put together anew: RGB(255, 0,
  // 0), which is 0x000000FF, becomes 0xFFFF0000. The top byte makes the pixel opaque.
  for (int i = 0; p != nullptr && i < 16 * 16; ++i)
    p[i] = 0xFF000000u | GetRValue(clr) << 16 | GetGValue(clr) << 8 | GetBValue(clr);
  return hBitmap;
}

// A live common-controls toolbar fills a profile: each button's command
// with the button's text as its tool bar text and the button's image as its
// icon; separators are skipped, a button without an image gets no icon, and
// a command that has an icon keeps it. Without a window or an image list
// nothing is done.
TEST(CmdProfileToolBar, ALiveToolBarGivesTextsAndIcons) {
  // The tool bar window class must be registered before CreateWindowExA can find it.
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
  ASSERT_TRUE(::InitCommonControlsEx(&icc));
  HWND hBar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_POPUP | TBSTYLE_LIST, 0, 0, 300, 30, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(nullptr, hBar);
  CExtCmdProfile profile("live bar");
  EXPECT_FALSE(profile.UpdateFromToolBar(nullptr));
  // This check has to come before TB_SETIMAGELIST, while the bar still has no images.
  EXPECT_FALSE(profile.UpdateFromToolBar(CWnd::FromHandle(hBar))) << "a bar without an image list";
  HIMAGELIST hImages = ::ImageList_Create(16, 16, ILC_COLOR32, 2, 1);
  // The order fixes the image indices that the rows below use: red is 0, blue is 1. ImageList_Add
  // copies the pixels, so each bitmap can be deleted at once.
  for (COLORREF clr : {RGB(255, 0, 0), RGB(0, 0, 255)}) {
    HBITMAP hBitmap = SolidBitmap(clr);
    ::ImageList_Add(hImages, hBitmap, nullptr);
    ::DeleteObject(hBitmap);
  }
  ::SendMessageA(hBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImages));
  ::SendMessageA(hBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBBUTTON buttons[5] = {};
  const struct {
    int nImage;
    int nId;
    BYTE style;
    const char* text;
  } rows[] = {{0, 7001, BTNS_BUTTON, "Red"},
              {0, 0, BTNS_SEP, ""},
              {1, 7002, BTNS_BUTTON, "Blue"},
              {I_IMAGENONE, 7003, BTNS_BUTTON, "None"},
              {0, 7004, BTNS_BUTTON, "Keep"}};
  for (int i = 0; i < 5; ++i) {
    buttons[i].iBitmap = rows[i].nImage;
    buttons[i].idCommand = rows[i].nId;
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = rows[i].style;
    // iString can hold a string index or a pointer to the text. Here it is a pointer to a narrow
    // literal, which is why the A form of TB_ADDBUTTONS is used.
    buttons[i].iString = reinterpret_cast<INT_PTR>(rows[i].text);
  }
  ASSERT_TRUE(::SendMessageA(hBar, TB_ADDBUTTONSA, 5, reinterpret_cast<LPARAM>(buttons)));
  // 7004 has a green icon already.
  ASSERT_TRUE(profile.SetupCommand(CExtCmdItem(7004)));
  CExtCmdIcon* pGreen = new CExtCmdIcon;
  HBITMAP hGreen = SolidBitmap(RGB(0, 255, 0));
  pGreen->AssignFromHBITMAP(hGreen);
  ASSERT_TRUE(profile.SetCommandIcon(7004, pGreen, true));
  ASSERT_TRUE(profile.UpdateFromToolBar(CWnd::FromHandle(hBar), false, false));
  std::ostringstream out;
  for (UINT id : {7001u, 7002u, 7003u, 7004u}) {
    const CExtCmdItem* pItem = profile.GetCommand(id);
    if (pItem == nullptr) {
      out << id << " absent\n";
      continue;
    }
    out << id << " '" << pItem->m_sToolbarText << "'";
    if (CExtCmdIcon* pIcon = profile.GetCommandIconPtr(id)) {
      const COLORREF clr = pIcon->m_bmpNormal.GetPixelColor(8, 8);
      // The channel macros give a BYTE, which the stream would print as a character, hence the
      // casts to int.
      out << " icon " << pIcon->GetSize().cx << "x" << pIcon->GetSize().cy << " " << int(GetRValue(clr)) << ","
          << int(GetGValue(clr)) << "," << int(GetBValue(clr));
    }
    out << "\n";
  }
  // The button of 7004 offers image 0, red, and the text "Keep", but the command existed before
  // the call: its icon stays green and its tool bar text stays empty.
  EXPECT_EQ(
      "7001 'Red' icon 16x16 255,0,0\n"
      "7002 'Blue' icon 16x16 0,0,255\n"
      "7003 'None'\n"
      "7004 '' icon 16x16 0,255,0\n",
      out.str());
  EXPECT_EQ(nullptr, profile.GetCommand(0));
  // Five rows less the separator leave four commands, and 7004 is not entered twice.
  EXPECT_EQ(4u, profile.Items().size());
  ::DestroyWindow(hBar);
  ::ImageList_Destroy(hImages);
}

TEST(CmdItemDelivery, PostedCommandsReachTheQueue) {
  HWND hWnd = MakeWindow(NULL);
  ASSERT_NE(HWND(NULL), hWnd);
  CExtCmdProfile profile;
  ASSERT_TRUE(profile.SetupCommand(CExtCmdItem(0x64)));
  ASSERT_TRUE(profile.SetupCommand(CExtCmdItem(0xF060)));
  ::SetCursorPos(30, 40);
  // The position is read back because the system may confine the cursor to the screen, so the
  // expected value must use where it really is.
  POINT pt;
  ::GetCursorPos(&pt);
  // With false the message is posted, so it waits in the queue until TakePosted reads it.
  EXPECT_TRUE(profile.GetCommand(0x64)->Deliver(hWnd, false));
  EXPECT_TRUE(profile.GetCommand(0xF060)->Deliver(hWnd, false));
  // This failed delivery must neither post anything nor count as a use: the count of 0x64 is still
  // 1 at the end.
  EXPECT_FALSE(profile.GetCommand(0x64)->Deliver(NULL, false));
  std::ostringstream expected;
  // A system command carries the cursor position, x in the low word and y in the high word: (30,
  // 40) gives 0x28001e. The masks keep a negative coordinate from spilling into the other word.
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
  // The body is empty because only the entry in the message map matters: having a command handler
  // is what makes 0x101 enabled, as OnUpdateMixed never calls Enable.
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
  // The target never gets a window, as the updates are routed through its message map alone.
  CUpdateTarget target;
  CExtCmdProfile profile;
  for (UINT id : {0x100u, 0x101u, 0x102u, 0x103u, 0xF060u, 0xFF03u}) ASSERT_TRUE(profile.SetupCommand(CExtCmdItem(id)));
  // These two start disabled, so finding them enabled later must be the work of DoUpdate.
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
    // SetCheck(2) has to give the indeterminate state without the checked one, so the two flags
    // are compared separately.
    EXPECT_EQ(c.bIndeterminate, pItem->IsIndeterminate()) << std::hex << c.id;
    EXPECT_STREQ(c.text, pItem->m_sMenuText) << std::hex << c.id;
  }
}

TEST(CmdManagerWindows, ProfileNamesFollowTheParentChain) {
  CommandManagerHolder holder;
  CExtCmdManager* pManager = CmdManagerFromHolder();
  // The declarators are initialised from left to right, so each parent exists before its child is
  // made. hOther stands outside the chain.
  HWND hTop = MakeWindow(NULL), hChild = MakeWindow(hTop), hGrandChild = MakeWindow(hChild), hOther = MakeWindow(NULL);
  ASSERT_TRUE(hTop && hChild && hGrandChild && hOther);
  EXPECT_FALSE(CmdManagerBindWindow("main", hTop));  // no such profile yet
  ASSERT_TRUE(pManager->SetupProfile("main", hTop));
  // A second profile object under the taken name is refused whole: the
  // window is not bound and the object stays the caller's.
  CExtCmdProfile offered("main again");
  EXPECT_FALSE(pManager->SetupProfile("main", hOther, &offered));
  EXPECT_EQ(nullptr, CmdProfileNameForWindow(hOther));
  EXPECT_TRUE(offered.SetupCommand(CExtCmdItem(7)));
  EXPECT_TRUE(CmdManagerBindWindow("main", hTop));
  EXPECT_FALSE(CmdManagerBindWindow("main", NULL));
  // hGrandChild was never bound itself: the name is found by going up through hChild to hTop.
  EXPECT_STREQ("main", CmdProfileNameForWindow(hGrandChild));
  EXPECT_STREQ("main", CmdProfileNameForWindow(hTop));
  EXPECT_EQ(nullptr, CmdProfileNameForWindow(hOther));
  EXPECT_EQ(nullptr, CmdProfileNameForWindow(NULL));
  // A window keeps the profile it was bound to first.
  EXPECT_TRUE(CmdManagerBindWindow(nullptr, hTop));
  EXPECT_STREQ("main", CmdProfileNameForWindow(hChild));
  // A null name stands for the profile "default". hChild had only inherited "main" and was not
  // bound itself, so this binding takes effect, and hGrandChild then meets hChild before hTop.
  ASSERT_TRUE(CmdManagerBindWindow(nullptr, hChild));
  EXPECT_STREQ("default", CmdProfileNameForWindow(hGrandChild));
  // Children go first, because destroying a parent also destroys its children and would leave
  // their handles invalid for the later calls.
  for (HWND h : {hGrandChild, hChild, hTop, hOther}) ::DestroyWindow(h);
}

}  // namespace
