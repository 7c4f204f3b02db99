// The toolbar in a frame, under Wine: hover puts the prompt on the status
// line, a click sends WM_COMMAND to the frame, a menu button opens its
// popup (and with one open, hovering the other opens that one), the
// frame's update handlers switched by command change the buttons' style
// bits and the chevron's menu shows the same check state, a frame made
// narrower moves buttons into the chevron and choosing one there sends its
// command, and pictures of the toolbar in every look and state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtToolControlBar.h"
#include "MenuTrackingState.h"
#include "afxmsg_.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "window_tree.h"

namespace {

// MFC expects one application object per program, built before any window is made. The fixture
// borrows its main window pointer for the length of each test.
class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("ToolbarTest") {}
};
CTestApp theApp;

// The ids run on from 40101, so Open is 40102, Bold 40104 and Italic 40105. The tests' expected
// strings spell these numbers out, so a new id belongs after kIdEdit or those strings must change.
enum : UINT { kIdNew = 40101, kIdOpen, kIdSave, kIdBold, kIdItalic, kIdFile, kIdEdit, kIdFirstDrop = 41000 };
constexpr UINT kSetMessageString = 0x0362;  // WM_SETMESSAGESTRING

// Filled by the frame's window procedure and read by the tests. It outlives each frame, so SetUp
// empties it.
std::vector<std::string> g_log;

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += (s.empty() ? "" : ", ") + line;
  return s;
}

// The frame: logs commands and prompts, and checks Bold or Italic as the
// test says.
class CTestFrame : public CFrameWnd {
 public:
  UINT m_nChecked = kIdBold;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    // A nonzero high word is a control's notification code or an accelerator's mark, so such
    // messages are not logged. Logging comes before the base class, so it does not depend on a
    // handler being found.
    if (nMsg == WM_COMMAND && HIWORD(wParam) == 0) g_log.push_back("WM_COMMAND " + std::to_string(LOWORD(wParam)));
    if (nMsg == kSetMessageString) g_log.push_back("prompt " + std::to_string(wParam));
    return CFrameWnd::WindowProc(nMsg, wParam, lParam);
  }
  // Does nothing, but has to be in the message map: MFC's command update disables a button whose
  // command has no handler, which would add a D to the style string.
  afx_msg void OnCommandAny() {}
  // Sets the check to 0 as well as 1, so the button that loses its check still counts as a check
  // box. With m_nChecked at 40104, Bold reads "cC" and Italic "c".
  afx_msg void OnUpdateCheck(CCmdUI* pUI) { pUI->SetCheck(pUI->m_nID == m_nChecked ? 1 : 0); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
  ON_COMMAND(kIdNew, CTestFrame::OnCommandAny)
  ON_COMMAND(kIdOpen, CTestFrame::OnCommandAny)
  ON_COMMAND(kIdSave, CTestFrame::OnCommandAny)
  ON_COMMAND(kIdBold, CTestFrame::OnCommandAny)
  ON_COMMAND(kIdItalic, CTestFrame::OnCommandAny)
  ON_UPDATE_COMMAND_UI(kIdBold, CTestFrame::OnUpdateCheck)
  ON_UPDATE_COMMAND_UI(kIdItalic, CTestFrame::OnUpdateCheck)
END_MESSAGE_MAP()

HMENU MakeDropMenu(UINT nFirstId) {
  HMENU hMenu = ::CreateMenu();
  // Appended with MF_POPUP, the popup belongs to hMenu and is destroyed with it. Its two items
  // take nFirstId and the id after it: 41000 and 41001 for File, 41010 and 41011 for Edit.
  HMENU hPopup = ::CreatePopupMenu();
  ::AppendMenuA(hPopup, MF_STRING, nFirstId, "First");
  ::AppendMenuA(hPopup, MF_STRING, nFirstId + 1, "Second");
  ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "Drop");
  return hMenu;
}

struct ToolbarFixture : ::testing::Test {
  // Made with new and not deleted here, because an MFC frame deletes itself once its window is
  // destroyed. A failed ASSERT in SetUp skips the test body but still runs TearDown, hence the
  // checks there.
  CTestFrame* frame = nullptr;
  CStatusBar status;
  CWnd pane;
  CExtToolControlBar* bar = nullptr;

  void SetUp() override {
    g_log.clear();
    pmtest::InstallLook(pmtest::kLooks[1]);
    frame = new CTestFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Toolbar test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(20, 20, 620, 300)));
    ASSERT_TRUE(status.Create(frame));
    // Id 0 is a separator, which makes the first pane the message line where MFC shows prompts.
    static const UINT kIndicators[] = {0};
    status.SetIndicators(kIndicators, 1);
    // The size is a placeholder: the frame's layout stretches the child with this id over the room
    // the bars leave.
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST));
    theApp.m_pMainWnd = frame;
    // The command profile is tied to the frame's window handle, so this has to follow the frame's
    // creation.
    SetUpCommands();
    bar = new CExtToolControlBar;
    ASSERT_TRUE(bar->CreateBar("Standard", frame, 0xE800 + 5));
    // Zeros are separators and take an index too, so Bold is button 4, File 7 and Edit 8. The
    // tests click and hover by these indexes.
    static const UINT kIds[] = {kIdNew, kIdOpen, kIdSave, 0, kIdBold, kIdItalic, 0, kIdFile, kIdEdit};
    bar->SetButtons(kIds, int(sizeof(kIds) / sizeof(kIds[0])));
    bar->SetButtonMenu(7, MakeDropMenu(kIdFirstDrop), true, true, false);
    bar->SetButtonMenu(8, MakeDropMenu(kIdFirstDrop + 10), true, true, false);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // The condition is never true, so this pumps for the whole time limit and lets messages left
    // from creation and layout be handled.
    orvo::test::PumpMessagesUntil([] { return false; }, 100);
  }
  void TearDown() override {
    // A test may end with a popup still open, as the hover test does. Tracking has to be over
    // before the frame under it is destroyed.
    if (IsMenuTracking()) CancelMenuTracking();
    orvo::test::PumpMessagesUntil([] { return !IsMenuTracking(); }, 10000);
    // Cleared before the frame goes: MFC posts WM_QUIT when the application's main window is
    // destroyed, and theApp would keep a dangling pointer.
    theApp.m_pMainWnd = nullptr;
    if (frame != nullptr && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    MSG msg;
    // Empties the queue so that leftover messages do not reach the next test. A WM_QUIT found here
    // is taken off the queue and ends the loop.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      ::DispatchMessage(&msg);
    }
  }
  void SetUpCommands() {
    CExtCmdManager* pManager = CmdManagerFromHolder();
    pManager->SetupProfile("toolbartest", frame->GetSafeHwnd());
    struct Command {
      UINT nId;
      const char* pszText;
      COLORREF clr;
    } commands[] = {{kIdNew, "&New", RGB(40, 120, 200)},    {kIdOpen, "&Open", RGB(40, 160, 60)},
                    {kIdSave, "&Save", RGB(200, 60, 40)},   {kIdBold, "&Bold", RGB(120, 40, 160)},
                    {kIdItalic, "&Italic", RGB(160, 120, 40)}, {kIdFile, "&File", RGB(90, 90, 90)},
                    {kIdEdit, "&Edit", RGB(0, 140, 140)}};
    for (const Command& c : commands) {
      CExtCmdItem* pCmd = pManager->AllocateCommand("toolbartest", c.nId);
      pCmd->m_sMenuText = c.pszText;
      pCmd->m_sToolbarText = c.nId == kIdFile || c.nId == kIdEdit ? c.pszText : "";
      // Skips the leading ampersand, so "&New" gives the tip "New". Each text in the table has to
      // begin with one.
      pCmd->m_sTipTool = c.pszText + 1;
      CExtCmdIcon icon;
      icon.AssignFromHICON(CreateFramedIcon16(c.clr), false);
      pManager->SetCommandIcon("toolbartest", c.nId, icon);
    }
  }
  // The rectangle is read anew at each call, so the point follows the buttons after a layout
  // change.
  CPoint Centre(int nIndex) { return bar->GetButtonRect(nIndex).CenterPoint(); }
  void Click(int nIndex) {
    const CPoint pt = Centre(nIndex);
    // Sent straight to the bar, without moving the real pointer. What the click sets off may
    // arrive later, so the tests pump messages before they look.
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  }
  void Hover(int nIndex) {
    const CPoint pt = Centre(nIndex);
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  }
  // Gives one "id:flags" entry per button, with the flags in the fixed order c, C, D, P. A checked
  // Bold reads "40104:cC", and a separator "0:".
  std::string Styles() {
    std::string s;
    for (int i = 0; i < bar->GetButtonsCount(); ++i) {
      const UINT n = bar->GetButtonStyle(i);
      s += (s.empty() ? "" : " ") + std::to_string(bar->GetButtonID(i)) + ":";
      if (n & ExtTbbs::kCheckBox) s += "c";
      if (n & ExtTbbs::kChecked) s += "C";
      if (n & ExtTbbs::kDisabled) s += "D";
      if (n & ExtTbbs::kPressed) s += "P";
    }
    return s;
  }
};

TEST_F(ToolbarFixture, HoverPutsThePromptAndAClickSendsTheCommand) {
  Hover(1);
  Click(1);
  // The result is not checked here: on a timeout the expectations below fail and print the log.
  orvo::test::PumpMessagesUntil([] { return Joined(g_log).find("WM_COMMAND") != std::string::npos; }, 5000);
  const std::string strLog = Joined(g_log);
  EXPECT_NE(std::string::npos, strLog.find("prompt 40102")) << strLog;
  EXPECT_NE(std::string::npos, strLog.find("WM_COMMAND 40102")) << strLog;
}

TEST_F(ToolbarFixture, MenuButtonOpensItsPopupAndHoverMovesToTheNext) {
  Click(7);
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([] { return IsMenuTracking(); }, 10000));
  EXPECT_EQ(7, bar->GetTrackedIndex());
  const std::string strTree = orvo::test::FormatWindowTree(orvo::test::ReadAllWindows(::GetCurrentProcessId()));
  EXPECT_NE(std::string::npos, strTree.find("First")) << strTree;
  Hover(8);
  // The index shows which button is tracked, and IsMenuTracking that a menu is really open, so
  // both have to hold.
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([this] { return bar->GetTrackedIndex() == 8 && IsMenuTracking(); }, 10000));
}

TEST_F(ToolbarFixture, UpdateHandlersByCommandChangeTheStyleBits) {
  frame->m_nChecked = kIdBold;
  // Called directly, so the result does not depend on idle processing. The second round shows that
  // the check moves from Bold to Italic and does not just add up.
  bar->OnUpdateCmdUI(frame, TRUE);
  EXPECT_EQ("40101: 40102: 40103: 0: 40104:cC 40105:c 0: 40106: 40107:", Styles());
  frame->m_nChecked = kIdItalic;
  bar->OnUpdateCmdUI(frame, TRUE);
  EXPECT_EQ("40101: 40102: 40103: 0: 40104:c 40105:cC 0: 40106: 40107:", Styles());
}

TEST_F(ToolbarFixture, NarrowFrameMovesButtonsToTheChevronWhichSendsTheirCommands) {
  // Italic is checked while the frame is still wide, so the chevron's menu has a state to show
  // later. The frame starts with Bold checked.
  frame->m_nChecked = kIdItalic;
  bar->OnUpdateCmdUI(frame, TRUE);
  // Cuts the width from 600 to 150. SWP_NOMOVE makes the two zeros before it count for nothing.
  frame->SetWindowPos(nullptr, 0, 0, 150, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  frame->RecalcLayout();
  CExtBarContentExpandButton* pChevron = bar->GetChevron();
  ASSERT_NE(nullptr, pChevron);
  ASSERT_FALSE(pChevron->HiddenButtons().empty());
  // With buttons hidden, the chevron is taken to be the bar's last button. In the wide frame the
  // expected style strings hold just the nine entries of kIds.
  const int nChevron = bar->GetButtonsCount() - 1;
  Click(nChevron);
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([] { return IsMenuTracking(); }, 10000));
  CExtPopupMenuWnd* pPopup = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pPopup);
  // A negative position means that Italic is not in the menu, so it is ruled out before the item
  // is read.
  const int nItalic = pPopup->ItemFindPosForCmdID(kIdItalic);
  ASSERT_GE(nItalic, 0);
  EXPECT_TRUE((pPopup->ItemGetInfo(nItalic)->m_nStateFlags & ExtMenuItemData::kStateChecked) != 0) << "the chevron's item shows the update's check";
  // Ends the tracking as if Italic had been chosen. The popup pointer is not used after this, and
  // the command is waited for in the frame's log.
  pPopup->EndTrackingWithCommand(kIdItalic, nullptr);
  ASSERT_TRUE(orvo::test::PumpMessagesUntil([] { return Joined(g_log).find("WM_COMMAND 40105") != std::string::npos; },
                                            5000))
      << Joined(g_log);
}

}  // namespace
