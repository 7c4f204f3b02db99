// A tiny MDI program built only on the framework: a frame with a File and
// a Window menu and three children. The active child (MDIGetActive,
// MDIActivate, the maximised state), the window list the MDI client keeps
// in the Window menu (ids 0xFF00 up, chosen through WM_COMMAND), a child's
// own menu switched in by MDISetMenu while it is active, command routing
// through the active child, children leaving through the MDI client, and
// the titles that the frame and its children show after an idle update.
#include "afxext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "win_test_util.h"

namespace {

const UINT kCmdChildOnly = 0x8700;
const UINT kCmdFrameOnly = 0x8701;

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("FrameworkMdiTest") {}
};
CTestApp theApp;

class CTestChild : public CMDIChildWnd {
 public:
  ~CTestChild() override { ++s_nDeleted; }
  static int s_nDeleted;
  int m_nCommands = 0;
  afx_msg void OnChildOnly() { ++m_nCommands; }
  DECLARE_MESSAGE_MAP()
};
int CTestChild::s_nDeleted = 0;
BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
  ON_COMMAND(kCmdChildOnly, CTestChild::OnChildOnly)
END_MESSAGE_MAP()

class CTestMdiFrame : public CMDIFrameWnd {
 public:
  int m_nCommands = 0;
  afx_msg void OnFrameOnly() { ++m_nCommands; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestMdiFrame, CMDIFrameWnd)
  ON_COMMAND(kCmdFrameOnly, CTestMdiFrame::OnFrameOnly)
END_MESSAGE_MAP()

// File | Window menus; the Window one holds Cascade and Tile.
HMENU MakeMenu(const char* pszFirst) {
  HMENU hBar = ::CreateMenu();
  HMENU hFile = ::CreatePopupMenu();
  ::AppendMenu(hFile, MF_STRING, ID_FILE_CLOSE, pszFirst);
  HMENU hWindow = ::CreatePopupMenu();
  ::AppendMenu(hWindow, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
  ::AppendMenu(hWindow, MF_STRING, ID_WINDOW_TILE_HORZ, "&Tile");
  ::AppendMenu(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File");
  ::AppendMenu(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hWindow), "&Window");
  return hBar;
}

// The window list at the end of a Window popup: "id text" per child item.
std::vector<std::string> WindowList(HMENU hWindow) {
  std::vector<std::string> out;
  for (int i = 0, n = ::GetMenuItemCount(hWindow); i < n; ++i) {
    UINT nID = ::GetMenuItemID(hWindow, i);
    if (nID < AFX_IDM_FIRST_MDICHILD || nID == 0xFFFFFFFF) continue;
    char text[64] = "";
    ::GetMenuString(hWindow, i, text, sizeof text, MF_BYPOSITION);
    out.push_back(std::to_string(nID - AFX_IDM_FIRST_MDICHILD) + " " + text);
  }
  return out;
}

struct MdiFixture : ::testing::Test {
  CTestMdiFrame* frame = nullptr;
  CTestChild* child[3] = {};
  HMENU hFrameMenu = nullptr;

  void SetUp() override {
    frame = new CTestMdiFrame;
    hFrameMenu = MakeMenu("&Close");
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "MDI test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 30, 30, 600, 400,
                                nullptr, hFrameMenu));
    theApp.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNA);
    ASSERT_NE(frame->m_hWndMDIClient, nullptr);
    const char* names[] = {"Child 1", "Child 2", "Child 3"};
    for (int i = 0; i < 3; ++i) {
      child[i] = new CTestChild;
      ASSERT_TRUE(child[i]->Create(nullptr, names[i], WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                   CRect(10 * i, 10 * i, 10 * i + 200, 10 * i + 150), frame));
    }
  }
  void TearDown() override {
    theApp.m_pMainWnd = nullptr;
    if (frame != nullptr && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    orvo::test::TakeQuit();
  }
  HMENU WindowPopup() { return ::GetSubMenu(::GetMenu(frame->m_hWnd), 1); }
};

TEST_F(MdiFixture, ClientChildrenAndTheActiveOne) {
  // The MDI client fills the frame's client area as its pane.
  CRect rcClient, rcMdi;
  frame->GetClientRect(&rcClient);
  ::GetWindowRect(frame->m_hWndMDIClient, &rcMdi);
  frame->ScreenToClient(&rcMdi);
  EXPECT_EQ(rcMdi, rcClient);
  EXPECT_EQ(::GetDlgCtrlID(frame->m_hWndMDIClient), AFX_IDW_PANE_FIRST);
  for (CTestChild* c : child) {
    EXPECT_EQ(::GetParent(c->m_hWnd), frame->m_hWndMDIClient);
    EXPECT_EQ(CWnd::FromHandlePermanent(c->m_hWnd), c);  // attached by the creation hook
    EXPECT_EQ(c->GetMDIFrame(), frame);
  }
  BOOL bMaximized = TRUE;
  EXPECT_EQ(frame->MDIGetActive(&bMaximized), child[2]);  // the last one made
  EXPECT_FALSE(bMaximized);
  frame->MDIActivate(child[0]);
  EXPECT_EQ(frame->MDIGetActive(), child[0]);
  child[1]->MDIActivate();
  EXPECT_EQ(frame->MDIGetActive(), child[1]);
  child[1]->MDIMaximize();
  EXPECT_EQ(frame->MDIGetActive(&bMaximized), child[1]);
  EXPECT_TRUE(bMaximized);
  child[1]->MDIRestore();
  frame->MDIGetActive(&bMaximized);
  EXPECT_FALSE(bMaximized);
}

TEST_F(MdiFixture, TheWindowListActivatesChildren) {
  const std::vector<std::string> list = {"0 &1 Child 1", "1 &2 Child 2", "2 &3 Child 3"};
  EXPECT_EQ(WindowList(WindowPopup()), list);
  frame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 0);
  EXPECT_EQ(frame->MDIGetActive(), child[0]);
  frame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 1);
  EXPECT_EQ(frame->MDIGetActive(), child[1]);
  // A child that goes leaves the list (through the MDI client).
  int deleted = CTestChild::s_nDeleted;
  child[0]->DestroyWindow();
  EXPECT_EQ(CTestChild::s_nDeleted, deleted + 1);
  EXPECT_EQ(WindowList(WindowPopup()), (std::vector<std::string>{"0 &1 Child 2", "1 &2 Child 3"}));
  // Closed by the system's WM_CLOSE too.
  child[2]->SendMessage(WM_CLOSE);
  EXPECT_EQ(CTestChild::s_nDeleted, deleted + 2);
  EXPECT_EQ(frame->MDIGetActive(), child[1]);
}

TEST_F(MdiFixture, MDISetMenuAndAChildsOwnMenu) {
  HMENU hOther = MakeMenu("&Other");
  CMenu* pOld = frame->MDISetMenu(CMenu::FromHandle(hOther), CMenu::FromHandle(::GetSubMenu(hOther, 1)));
  EXPECT_EQ(pOld->GetSafeHmenu(), hFrameMenu);
  EXPECT_EQ(::GetMenu(frame->m_hWnd), hOther);
  EXPECT_EQ(WindowList(::GetSubMenu(hOther, 1)).size(), 3u);  // the list moves to the new Window menu
  frame->MDISetMenu(CMenu::FromHandle(hFrameMenu), CMenu::FromHandle(::GetSubMenu(hFrameMenu, 1)));
  EXPECT_EQ(::GetMenu(frame->m_hWnd), hFrameMenu);
  // A child with a menu of its own shows it while active.
  child[0]->m_hMenuShared = hOther;
  child[0]->MDIActivate();
  EXPECT_EQ(::GetMenu(frame->m_hWnd), hOther);
  child[1]->MDIActivate();  // no menu of its own: the frame's stays ...
  EXPECT_EQ(::GetMenu(frame->m_hWnd), hOther);
  child[0]->m_hMenuShared = nullptr;
  frame->MDISetMenu(CMenu::FromHandle(hFrameMenu), CMenu::FromHandle(::GetSubMenu(hFrameMenu, 1)));
  ::DestroyMenu(hOther);
}

TEST_F(MdiFixture, CommandsGoThroughTheActiveChildThenTheFrame) {
  frame->MDIActivate(child[0]);
  frame->SendMessage(WM_COMMAND, kCmdChildOnly);
  frame->SendMessage(WM_COMMAND, kCmdFrameOnly);
  EXPECT_EQ(child[0]->m_nCommands, 1);
  EXPECT_EQ(child[1]->m_nCommands, 0);
  EXPECT_EQ(frame->m_nCommands, 1);
  // Cascade through the Window menu's command: handled, children moved.
  CRect before;
  child[2]->GetWindowRect(&before);
  frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
  CRect after;
  child[2]->GetWindowRect(&after);
  EXPECT_NE(before, after);
}

// A frame styled FWS_ADDTOTITLE names its active child after its own
// title (FWS_PREFIXTITLE: before it; a maximised child the system names
// itself), and a child styled so shows its own title again; each change
// shows at the next idle update, not before. A frame not styled so keeps
// its text.
TEST_F(MdiFixture, TitlesChangeAtTheIdleUpdate) {
  frame->SetTitle("MDI test");
  frame->ModifyStyle(0, FWS_ADDTOTITLE);
  const struct Step {
    const char* name;
    std::function<void(MdiFixture&)> act;
    int nWindow;  // whose text: -1 the frame, else a child
    const char* before;
    const char* after;
  } steps[] = {
      {"child 1 active", [](MdiFixture& f) { f.child[0]->MDIActivate(); }, -1, "MDI test", "MDI test - Child 1"},
      {"child 2 active", [](MdiFixture& f) { f.child[1]->MDIActivate(); }, -1, "MDI test - Child 1",
       "MDI test - Child 2"},
      {"prefixed",
       [](MdiFixture& f) {
         f.frame->ModifyStyle(0, FWS_PREFIXTITLE);
         f.frame->DelayUpdateFrameTitle();
       },
       -1, "MDI test - Child 2", "Child 2 - MDI test"},
      {"child 2 maximised",
       [](MdiFixture& f) {
         f.frame->ModifyStyle(FWS_PREFIXTITLE, 0);
         f.child[1]->MDIMaximize();
       },
       -1, "Child 2 - MDI test - [Child 2]", "MDI test - [Child 2]"},
      {"child 3 renamed",
       [](MdiFixture& f) {
         f.child[1]->MDIRestore();
         f.child[2]->ModifyStyle(0, FWS_ADDTOTITLE);
         f.child[2]->SetWindowText("renamed");
         f.child[2]->DelayUpdateFrameTitle();
       },
       2, "renamed", "Child 3"},
      {"frame not styled",
       [](MdiFixture& f) {
         f.frame->ModifyStyle(FWS_ADDTOTITLE, 0);
         f.frame->SetWindowText("kept");
         f.child[0]->MDIActivate();
       },
       -1, "kept", "kept"},
  };
  auto text = [this](int nWindow) {
    CString str;
    (nWindow < 0 ? static_cast<CWnd*>(frame) : child[nWindow])->GetWindowText(str);
    return std::string(str);
  };
  for (const Step& step : steps) {
    step.act(*this);
    EXPECT_EQ(step.before, text(step.nWindow)) << step.name << ": before the idle update";
    theApp.OnIdle(0);
    EXPECT_EQ(step.after, text(step.nWindow)) << step.name << ": after the idle update";
  }
}

// A child that cannot be made goes as its window would have: the object is
// deleted once, whatever stopped it (no MDI frame to hold it, a frame
// without its client, a creation that PreCreateWindow refused).
class CRefusedChild : public CTestChild {
 public:
  BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};

TEST_F(MdiFixture, AChildThatCannotBeMadeIsDeletedOnce) {
  CTestMdiFrame unmade;  // no window, so no client
  struct Case {
    const char* name;
    std::function<CTestChild*()> make;
    CMDIFrameWnd* pParent;
    CWnd* pMainWnd;
  };
  const Case cases[] = {
      {"no MDI frame given and none is the main window", [] { return new CTestChild; }, nullptr, nullptr},
      {"an MDI frame without its client", [] { return new CTestChild; }, &unmade, frame},
      {"the main window without its client", [] { return new CTestChild; }, nullptr, &unmade},
      {"PreCreateWindow refuses", [] { return new CRefusedChild; }, nullptr, frame},
  };
  for (const Case& c : cases) {
    theApp.m_pMainWnd = c.pMainWnd;
    const int nDeletedBefore = CTestChild::s_nDeleted;
    CTestChild* pChild = c.make();
    EXPECT_FALSE(pChild->Create(nullptr, "Unmade", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                                c.pParent))
        << c.name;
    EXPECT_EQ(1, CTestChild::s_nDeleted - nDeletedBefore) << c.name << ": deletes of the object";
  }
  theApp.m_pMainWnd = frame;
}

}  // namespace
