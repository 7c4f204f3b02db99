// A frame built only on the framework: a status bar, two fixed test bars
// (top and left) and a view pane. Tables of WM_SIZEPARENT passes (query and
// move), layouts after resizing, delayed and immediate ShowControlBar, the
// idle update reaching the bars, prompts in status pane 0 read back with
// SB_GETTEXT; a screenshot for people to look at.
#include "afxext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "screen_capture.h"
#include "win_test_util.h"

// Rectangles printed as {l,t,r,b} in failures.
inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

const UINT kIdTopBar = AFX_IDW_TOOLBAR;
const UINT kIdLeftBar = AFX_IDW_TOOLBAR + 0x10;  // clear of the status bar's id
const UINT kCmdButton = 0x8500;
const UINT kCmdUnhandled = 0x8501;

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("FrameworkFrameTest") {}
};
CTestApp theApp;

std::string Str(const RECT& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

// A bar of a fixed thickness across its side; it records what the layout
// and the idle update asked of it.
class CTestBar : public CControlBar {
 public:
  explicit CTestBar(int nThickness) : m_nThickness(nThickness) {}
  ~CTestBar() override { ++s_nDeleted; }
  static int s_nDeleted;
  int m_nThickness;
  std::vector<std::string> m_sizeParent;  // "query {rect}" / "move {rect}"
  std::vector<std::string> m_updates;

  BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    return CWnd::Create(nullptr, nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 0, 0), pParent, nID);
  }
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override {
    if (bHorz) return CSize(bStretch ? 32767 : 120, m_nThickness);
    return CSize(m_nThickness, bStretch ? 32767 : 90);
  }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {
    m_updates.push_back(std::string(pTarget == GetParentFrame() ? "frame" : "other") +
                        (bDisableIfNoHndler ? " disable" : " keep"));
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
  }
  afx_msg LRESULT OnSizeParentLogged(WPARAM wParam, LPARAM lParam) {
    auto* p = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    m_sizeParent.push_back(std::string(p->hDWP == nullptr ? "query " : "move ") + Str(p->rect));
    return CControlBar::OnSizeParent(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};
int CTestBar::s_nDeleted = 0;

BEGIN_MESSAGE_MAP(CTestBar, CControlBar)
  ON_MESSAGE(WM_SIZEPARENT, CTestBar::OnSizeParentLogged)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
 public:
  int m_nButtonCommands = 0;
  CString m_strMruText = "first";
  afx_msg void OnButton() { ++m_nButtonCommands; }
  afx_msg void OnUpdateButton(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  afx_msg void OnUpdateMru(CCmdUI* pCmdUI) { pCmdUI->SetText(m_strMruText); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
  ON_COMMAND(kCmdButton, CTestFrame::OnButton)
  ON_UPDATE_COMMAND_UI(kCmdButton, CTestFrame::OnUpdateButton)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, CTestFrame::OnUpdateMru)
END_MESSAGE_MAP()

// The frame with its bars; a borderless popup so that client = window.
struct FrameFixture : ::testing::Test {
  CTestFrame* frame = nullptr;
  CStatusBar status;
  CTestBar top{26};
  CTestBar left{30};
  CWnd pane;
  CButton button, unhandled;

  void SetUp() override {
    frame = new CTestFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Frame test", WS_POPUP | WS_CLIPCHILDREN, CRect(20, 20, 420, 320)));
    ASSERT_TRUE(status.Create(frame));
    static const UINT indicators[] = {ID_SEPARATOR, ID_FILE_MRU_FILE1};
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    ASSERT_TRUE(top.Create(frame, WS_VISIBLE | CBRS_TOP, kIdTopBar));
    ASSERT_TRUE(left.Create(frame, WS_VISIBLE | CBRS_LEFT, kIdLeftBar));
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame,
                            AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(40, 2, 90, 22), &top, kCmdButton));
    ASSERT_TRUE(unhandled.Create("No", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 2, 150, 22), &top,
                                 kCmdUnhandled));
    theApp.m_pMainWnd = frame;
  }
  void TearDown() override {
    theApp.m_pMainWnd = nullptr;
    if (frame != nullptr && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();  // deletes the frame
    orvo::test::TakeQuit();
  }
  CRect InFrame(CWnd& wnd) const {
    CRect r;
    wnd.GetWindowRect(&r);
    frame->ScreenToClient(&r);
    return r;
  }
  int StatusHeight() { return status.CalcFixedLayout(TRUE, TRUE).cy; }
  CString Pane0() {
    char text[256] = "";
    status.SendMessage(SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return text;
  }
};

TEST_F(FrameFixture, BarsRegisterWithTheFrameAndAreFoundById) {
  EXPECT_EQ(frame->m_listControlBars.GetCount(), 3);
  EXPECT_EQ(frame->GetControlBar(AFX_IDW_STATUS_BAR), &status);
  EXPECT_EQ(frame->GetControlBar(kIdTopBar), &top);
  EXPECT_EQ(frame->GetControlBar(kIdLeftBar), &left);
  EXPECT_EQ(frame->GetMessageBar(), &status);
  EXPECT_EQ(top.m_pDockSite, frame);
  EXPECT_TRUE(status.IsKindOf(RUNTIME_CLASS(CControlBar)));
  EXPECT_EQ(status.GetBarStyle(), static_cast<DWORD>(CBRS_BOTTOM));
}

TEST_F(FrameFixture, SizeParentQueryAndMovePasses) {
  const int h = StatusHeight();
  ASSERT_GT(h, 10);
  const std::string afterStatus = "{0,0,400," + std::to_string(300 - h) + "}";
  const std::string afterTop = "{0,26,400," + std::to_string(300 - h) + "}";

  // Query with stretch: the free rectangle; nothing moves.
  CRect free;
  frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &free, nullptr, TRUE);
  EXPECT_EQ(Str(free), "{30,26,400," + std::to_string(300 - h) + "}");
  EXPECT_EQ(top.m_sizeParent, std::vector<std::string>{"query " + afterStatus});
  EXPECT_EQ(left.m_sizeParent, std::vector<std::string>{"query " + afterTop});
  EXPECT_EQ(InFrame(pane), CRect(0, 0, 1, 1));
  // Query without stretch: the bars' total size.
  CRect total;
  frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &total, nullptr, FALSE);
  EXPECT_EQ(total.left, 0);
  EXPECT_EQ(total.top, 0);
  // Side bars add up across, stack bars down; a side bar's height only
  // widens the total.
  EXPECT_EQ(total.Width(), 400 + 30);
  EXPECT_EQ(total.Height(), std::max(h + 26, 90));
  // The move pass: one batch, bars and the pane where the table says.
  top.m_sizeParent.clear();
  left.m_sizeParent.clear();
  frame->RecalcLayout();
  EXPECT_EQ(top.m_sizeParent, std::vector<std::string>{"move " + afterStatus});
  EXPECT_EQ(left.m_sizeParent, std::vector<std::string>{"move " + afterTop});
  struct Row {
    const char* name;
    CWnd* wnd;
    CRect rect;
  };
  const Row rows[] = {
      {"status", &status, CRect(0, 300 - h, 400, 300)},
      {"top", &top, CRect(0, 0, 400, 26)},
      {"left", &left, CRect(0, 26, 30, 300 - h)},
      {"pane", &pane, CRect(30, 26, 400, 300 - h)},
  };
  for (const Row& r : rows) EXPECT_EQ(InFrame(*r.wnd), r.rect) << r.name << " " << Str(InFrame(*r.wnd));
}

TEST_F(FrameFixture, ResizingTheFrameLaysItOutAgain) {
  const int h = StatusHeight();
  struct Size {
    int cx, cy;
  };
  for (Size s : {Size{500, 350}, Size{260, 180}, Size{400, 300}}) {
    frame->SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(InFrame(status), CRect(0, s.cy - h, s.cx, s.cy)) << s.cx;
    EXPECT_EQ(InFrame(top), CRect(0, 0, s.cx, 26)) << s.cx;
    EXPECT_EQ(InFrame(left), CRect(0, 26, 30, s.cy - h)) << s.cx;
    EXPECT_EQ(InFrame(pane), CRect(30, 26, s.cx, s.cy - h)) << s.cx;
  }
}

TEST_F(FrameFixture, ShowControlBarNowAndDelayed) {
  const int h = StatusHeight();
  frame->RecalcLayout();
  // Hidden at once: the pane takes the top strip.
  frame->ShowControlBar(&top, FALSE, FALSE);
  EXPECT_FALSE(top.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(InFrame(pane), CRect(30, 0, 400, 300 - h));
  EXPECT_EQ(InFrame(left), CRect(0, 0, 30, 300 - h));
  // Shown with delay: nothing happens until the frame's idle update.
  frame->ShowControlBar(&top, TRUE, TRUE);
  EXPECT_FALSE(top.GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(top.IsVisible());
  EXPECT_EQ(top.m_nStateFlags & CControlBar::delayShow, static_cast<UINT>(CControlBar::delayShow));
  EXPECT_TRUE(frame->m_nIdleFlags & CFrameWnd::idleLayout);
  CRect free;
  frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &free, nullptr, TRUE);
  EXPECT_EQ(free, CRect(30, 26, 400, 300 - h));  // the query counts it shown
  EXPECT_FALSE(top.GetStyle() & WS_VISIBLE);      // ... without showing it
  frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_TRUE(top.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(top.m_nStateFlags & (CControlBar::delayShow | CControlBar::delayHide), 0u);
  EXPECT_EQ(frame->m_nIdleFlags, 0u);
  EXPECT_EQ(InFrame(pane), CRect(30, 26, 400, 300 - h));
  // Hidden with delay, then shown at once before the idle: the later call wins.
  frame->ShowControlBar(&left, FALSE, TRUE);
  EXPECT_FALSE(left.IsVisible());
  frame->ShowControlBar(&left, TRUE, FALSE);
  frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_TRUE(left.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(InFrame(pane), CRect(30, 26, 400, 300 - h));
}

TEST_F(FrameFixture, IdleUpdateReachesTheBarsAndTheirButtons) {
  frame->ShowWindow(SW_SHOWNA);
  theApp.OnIdle(0);
  EXPECT_EQ(top.m_updates, std::vector<std::string>{"frame disable"});
  EXPECT_EQ(left.m_updates, std::vector<std::string>{"frame disable"});
  // A button with a handler in the frame stays enabled; one without is
  // disabled (the frame auto-disables).
  EXPECT_TRUE(button.IsWindowEnabled());
  EXPECT_FALSE(unhandled.IsWindowEnabled());
  // The status bar's pane got its text from the frame's update handler.
  int nIndex = status.CommandToIndex(ID_FILE_MRU_FILE1);
  ASSERT_EQ(nIndex, 1);
  EXPECT_EQ(status.GetPaneText(nIndex), "first");
  frame->m_strMruText = "second";
  theApp.OnIdle(0);
  EXPECT_EQ(status.GetPaneText(nIndex), "second");
  // A hidden bar is not updated.
  frame->ShowControlBar(&left, FALSE, FALSE);
  theApp.OnIdle(0);
  EXPECT_EQ(left.m_updates.size(), 2u);
  EXPECT_EQ(top.m_updates.size(), 3u);
}

TEST_F(FrameFixture, CommandsOfABarsChildrenReachItsOwner) {
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(frame->m_nButtonCommands, 1);
  top.SendMessage(WM_COMMAND, MAKEWPARAM(kCmdButton, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
  EXPECT_EQ(frame->m_nButtonCommands, 2);
}

TEST_F(FrameFixture, PromptsAndTheIdleTextInStatusPaneZero) {
  struct Case {
    WPARAM id;
    const char* text;  // shown text; nullptr: lParam carries it
    const char* shown;
  };
  const Case cases[] = {
      {ID_EDIT_COPY, nullptr, "Copy the selection and put it on the Clipboard"},
      {AFX_IDS_IDLEMESSAGE, nullptr, "Ready"},
      {AFX_IDS_SCCLOSE, nullptr, "Close the active window and prompts to save the documents"},
      {0, "Own words", "Own words"},
      {0xFFF0, nullptr, ""},  // no such string: an empty line
  };
  for (const Case& c : cases) {
    frame->SendMessage(WM_SETMESSAGESTRING, c.id, reinterpret_cast<LPARAM>(c.text));
    EXPECT_EQ(Pane0(), c.shown) << c.id;
    EXPECT_EQ(frame->m_nIDLastMessage, static_cast<UINT>(c.id));
  }
  frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
  EXPECT_EQ(Pane0(), "Ready");
  // The window text of the status bar is pane 0.
  CString text;
  status.GetWindowText(text);
  EXPECT_EQ(text, "Ready");
}

TEST_F(FrameFixture, StatusBarPanes) {
  EXPECT_EQ(status.GetCount(), 2);
  EXPECT_EQ(status.CommandToIndex(ID_SEPARATOR), 0);
  EXPECT_EQ(status.CommandToIndex(0x1234), -1);
  EXPECT_EQ(status.GetItemID(1), static_cast<UINT>(ID_FILE_MRU_FILE1));
  UINT nID = 0, nStyle = 0;
  int cx = 0;
  status.GetPaneInfo(0, nID, nStyle, cx);
  EXPECT_EQ(nStyle, static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS));
  EXPECT_EQ(cx, 0);
  status.GetPaneInfo(1, nID, nStyle, cx);
  EXPECT_EQ(nID, static_cast<UINT>(ID_FILE_MRU_FILE1));
  EXPECT_GT(cx, 20);  // "Open this document" in the bar's font
  EXPECT_EQ(status.GetPaneText(1), "Open this document");
  frame->RecalcLayout();
  CRect r0, r1;
  status.GetItemRect(0, &r0);
  status.GetItemRect(1, &r1);
  EXPECT_LT(r0.right, r1.left + 1);
  EXPECT_GE(r1.Width(), cx);
  EXPECT_GT(r0.Width(), 200);  // the stretching pane takes the rest
  for (int bad : {2, -1}) {
    bool thrown = false;
    try {
      status.GetPaneInfo(bad, nID, nStyle, cx);
    } catch (CInvalidArgException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown) << bad;
  }
  // A disabled pane shows no text.
  status.SetPaneStyle(1, SBPS_DISABLED);
  char text[64] = "x";
  status.SendMessage(SB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "");
}

TEST(ControlBarLifetime, AutoDeleteBarLeavesTheFrameOnce) {
  CTestFrame* frame = new CTestFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_POPUP, CRect(0, 0, 200, 100)));
  CTestBar* bar = new CTestBar(20);
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->Create(frame, WS_VISIBLE | CBRS_TOP, kIdTopBar));
  EXPECT_EQ(frame->GetControlBar(kIdTopBar), bar);
  int deleted = CTestBar::s_nDeleted;
  bar->DestroyWindow();
  EXPECT_EQ(CTestBar::s_nDeleted, deleted + 1);
  EXPECT_EQ(frame->m_listControlBars.GetCount(), 0);
  frame->RecalcLayout();  // nothing left that could be touched
  // A bar destroyed together with its frame is deleted once too.
  CTestBar* bar2 = new CTestBar(20);
  bar2->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar2->Create(frame, WS_VISIBLE | CBRS_BOTTOM, kIdLeftBar));
  frame->DestroyWindow();
  EXPECT_EQ(CTestBar::s_nDeleted, deleted + 2);
  orvo::test::TakeQuit();
}

// A bar that destroys another auto-deleting bar while the frame lays out.
class CKillerBar : public CTestBar {
 public:
  CKillerBar() : CTestBar(10) {}
  CControlBar* m_pVictim = nullptr;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override {
    if (m_pVictim != nullptr) {
      CControlBar* pVictim = m_pVictim;
      m_pVictim = nullptr;
      pVictim->DestroyWindow();
    }
    return CTestBar::CalcDynamicLayout(nLength, nMode);
  }
};

TEST(ControlBarLifetime, BarDestroyedDuringRecalcLayoutIsDeletedOnce) {
  CTestFrame* frame = new CTestFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_POPUP, CRect(0, 0, 200, 100)));
  CKillerBar killer;
  ASSERT_TRUE(killer.Create(frame, WS_VISIBLE | CBRS_TOP, kIdTopBar));
  CTestBar* victim = new CTestBar(12);
  victim->m_bAutoDelete = TRUE;
  ASSERT_TRUE(victim->Create(frame, WS_VISIBLE | CBRS_BOTTOM, kIdLeftBar));
  killer.m_pVictim = victim;
  int deleted = CTestBar::s_nDeleted;
  frame->RecalcLayout();
  EXPECT_EQ(CTestBar::s_nDeleted, deleted + 1);
  EXPECT_EQ(frame->GetControlBar(kIdLeftBar), nullptr);
  frame->RecalcLayout();
  frame->DestroyWindow();
  orvo::test::TakeQuit();
}

TEST_F(FrameFixture, Screenshot) {
  frame->ShowWindow(SW_SHOW);
  frame->RecalcLayout();
  frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  theApp.OnIdle(0);
  frame->UpdateWindow();
  CRect rc;
  frame->GetWindowRect(&rc);
  // The top bar's face is the button-face colour between its buttons.
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  orvo::test::Image shot =
      orvo::test::CaptureWhen(rc, [&](const orvo::test::Image& s) { return orvo::test::PixelAt(s, 200, 13) == face; });
  ASSERT_TRUE(orvo::test::WritePng("frame_with_bars.png", shot));
  EXPECT_EQ(orvo::test::PixelAt(shot, 200, 13), face);
}

}  // namespace
