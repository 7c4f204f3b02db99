// The tab control that owns child pages, on real windows: the commands,
// notifications and command-update requests of its pages go on to its
// parent as they came (the parent's answer comes back); a page is
// activated by program (refused at or past the tab count, nothing done for
// the current one, else the old page hidden and the new one shown in the
// display area, with the hooks in that order) and by a click on its tab;
// and each page keeps the window that had the focus in it, given back when
// the page or the control gets the focus again.
#include "PageTabCtrl.h"

#include "message_pump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class CPageTabTestApp : public CWinApp {
 public:
  CPageTabTestApp() : CWinApp("PageTabCtrlTest") {}
};
CPageTabTestApp theApp;

constexpr UINT kTabsId = 100;
constexpr UINT kCommandId = 0x8100;
constexpr LRESULT kNotifyAnswer = 42;

// The control's parent: records the commands and notifications that reach
// it (the tab control's own notifications still take the framework's way
// back to the control), answers a notification with kNotifyAnswer, and
// decides the state of one command in an update request.
class CRecordingParent : public CWnd {
 public:
  struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Seen> seen;
  int updates = 0;
  int commands = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) seen.push_back({message, wParam, lParam});
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom != kTabsId) {
        seen.push_back({message, wParam, lParam});
        return kNotifyAnswer;
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  afx_msg void OnUpdateCommand(CCmdUI* cmdUI) {
    ++updates;
    cmdUI->Enable(FALSE);
  }
  afx_msg void OnCommand() { ++commands; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingParent, CWnd)
ON_UPDATE_COMMAND_UI(kCommandId, CRecordingParent::OnUpdateCommand)
ON_COMMAND(kCommandId, CRecordingParent::OnCommand)
END_MESSAGE_MAP()

// The control with its hooks written down, in order.
class CHookedTabs : public CPageTabCtrl {
 public:
  std::vector<std::string> hooks;

 protected:
  void OnPageActivated(int index) override { hooks.push_back("activated " + std::to_string(index)); }
  void OnPageDeactivated(int index) override { hooks.push_back("deactivated " + std::to_string(index)); }
};

// A command-update request as the framework makes one, for one command.
class CTestCmdUI : public CCmdUI {
 public:
  explicit CTestCmdUI(UINT id) {
    m_nID = id;
    m_nIndexMax = 1;
  }
  void Enable(BOOL on) override {
    enabled = on != FALSE;
    m_bEnableChanged = TRUE;
  }
  bool enabled = true;
};

class PageTabCtrlTest : public ::testing::Test {
 protected:
  static constexpr int kPages = 3;

  void SetUp() override {
    const CString parentClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    ASSERT_TRUE(parent_.CreateEx(0, parentClass, "Tabs", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 520, 400),
                                 nullptr, 0));
    ASSERT_TRUE(tabs_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 450, 330), &parent_, kTabsId));
    outside_.Create(ES_AUTOHSCROLL | WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 335, 200, 355), &parent_, 200);
    const CString pageClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    for (int i = 0; i < kPages; ++i) {
      Page& page = pages_[i];
      ASSERT_TRUE(page.window.CreateEx(0, pageClass, "", WS_CHILD, CRect(0, 0, 10, 10), &tabs_, 300 + i));
      ASSERT_TRUE(page.first.Create(ES_AUTOHSCROLL | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                                    CRect(10, 10, 150, 30), &page.window, 1));
      ASSERT_TRUE(page.second.Create(ES_AUTOHSCROLL | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                                     CRect(10, 40, 150, 60), &page.window, 2));
      CString title;
      title.Format("Page %d", i);
      ASSERT_EQ(i, tabs_.AddPage(&page.window, title, 300 + i, false));
    }
    parent_.UpdateWindow();
    orvo::test::PumpMessagesUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (parent_.GetSafeHwnd() != nullptr) parent_.DestroyWindow();
  }

  std::vector<int> VisiblePages() const {
    std::vector<int> shown;
    for (int i = 0; i < kPages; ++i)
      if (pages_[i].window.IsWindowVisible()) shown.push_back(i);
    return shown;
  }
  // The display area in the pages' parent's (the control's) coordinates.
  CRect PlaceOf(int index) const {
    CRect r;
    pages_[index].window.GetWindowRect(&r);
    tabs_.ScreenToClient(&r);
    return r;
  }
  static std::string Describe(const CRect& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return out.str();
  }

  // Which of the test's windows has the focus.
  std::string FocusName() const {
    const HWND focus = ::GetFocus();
    if (focus == nullptr) return "none";
    if (focus == tabs_.GetSafeHwnd()) return "the control";
    if (focus == outside_.GetSafeHwnd()) return "the edit outside";
    for (int i = 0; i < kPages; ++i) {
      if (focus == pages_[i].window.GetSafeHwnd()) return "page " + std::to_string(i);
      if (focus == pages_[i].first.GetSafeHwnd()) return "page " + std::to_string(i) + "'s first edit";
      if (focus == pages_[i].second.GetSafeHwnd()) return "page " + std::to_string(i) + "'s second edit";
    }
    std::ostringstream out;
    out << "another window " << focus;
    return out.str();
  }
  // A click on tab `index`, as the mouse gives one.
  void ClickTab(int index) {
    CRect header;
    ASSERT_TRUE(tabs_.GetItemRect(index, &header));
    const LPARAM at = MAKELPARAM(header.CenterPoint().x, header.CenterPoint().y);
    tabs_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    tabs_.SendMessage(WM_LBUTTONUP, 0, at);
  }

  struct Page {
    CWnd window;
    CEdit first;
    CEdit second;
  };
  CRecordingParent parent_;
  CHookedTabs tabs_;
  CEdit outside_;
  Page pages_[kPages];
};

TEST_F(PageTabCtrlTest, PagesCommandsAndNotificationsReachTheParentUnchanged) {
  // A page's command and a notification that a page sends to the control.
  parent_.seen.clear();
  const WPARAM command = MAKEWPARAM(301, EN_CHANGE);
  const LPARAM from = reinterpret_cast<LPARAM>(pages_[1].window.GetSafeHwnd());
  tabs_.SendMessage(WM_COMMAND, command, from);
  NMHDR header = {pages_[2].window.GetSafeHwnd(), 302, NM_CLICK};
  const LRESULT answer = tabs_.SendMessage(WM_NOTIFY, 302, reinterpret_cast<LPARAM>(&header));
  ASSERT_EQ(2u, parent_.seen.size());
  EXPECT_EQ(UINT(WM_COMMAND), parent_.seen[0].message);
  EXPECT_EQ(command, parent_.seen[0].wParam);
  EXPECT_EQ(from, parent_.seen[0].lParam);
  EXPECT_EQ(UINT(WM_NOTIFY), parent_.seen[1].message);
  EXPECT_EQ(WPARAM(302), parent_.seen[1].wParam);
  EXPECT_EQ(reinterpret_cast<LPARAM>(&header), parent_.seen[1].lParam);
  EXPECT_EQ(kNotifyAnswer, answer) << "the parent's answer did not come back";

  // A control that is the tab control's child (as a page is) tells it of a
  // change, and the parent hears of it.
  CEdit direct;
  ASSERT_TRUE(direct.Create(WS_CHILD, CRect(0, 0, 50, 20), &tabs_, 399));
  parent_.seen.clear();
  direct.SetWindowText("typed");
  bool changed = false;
  for (const CRecordingParent::Seen& s : parent_.seen)
    changed |= s.message == WM_COMMAND && s.wParam == MAKEWPARAM(399, EN_CHANGE) &&
               s.lParam == reinterpret_cast<LPARAM>(direct.GetSafeHwnd());
  EXPECT_TRUE(changed) << parent_.seen.size() << " commands reached the parent, none the edit's change";
  direct.DestroyWindow();
}

TEST_F(PageTabCtrlTest, UpdateRequestsTakeTheParentsRouting) {
  CTestCmdUI update(kCommandId);
  EXPECT_TRUE(tabs_.OnCmdMsg(kCommandId, static_cast<int>(CN_UPDATE_COMMAND_UI), &update, nullptr));
  EXPECT_EQ(1, parent_.updates);
  EXPECT_FALSE(update.enabled) << "the parent's handler did not decide the command's state";
  // Commands themselves take the control's own route: the parent's handler
  // does not run from the control.
  EXPECT_FALSE(tabs_.OnCmdMsg(kCommandId, static_cast<int>(CN_COMMAND), nullptr, nullptr));
  EXPECT_EQ(0, parent_.commands);
}

TEST_F(PageTabCtrlTest, SetActivePage) {
  EXPECT_EQ(0, tabs_.GetCurSel());
  EXPECT_EQ(std::vector<int>{0}, VisiblePages());
  // Refused: at or past the count, and below 0; nothing changes.
  for (int refused : {kPages, kPages + 5, -1}) {
    EXPECT_FALSE(tabs_.SetActivePage(refused)) << refused;
    EXPECT_EQ(0, tabs_.GetCurSel()) << refused;
    EXPECT_EQ(std::vector<int>{0}, VisiblePages()) << refused;
  }
  // The current one: done, nothing called.
  EXPECT_TRUE(tabs_.SetActivePage(0));
  EXPECT_TRUE(tabs_.hooks.empty());
  // Another: the old hidden, the new shown in the display area.
  EXPECT_TRUE(tabs_.SetActivePage(2));
  EXPECT_EQ(2, tabs_.GetCurSel());
  EXPECT_EQ(std::vector<int>{2}, VisiblePages());
  EXPECT_EQ((std::vector<std::string>{"deactivated 0", "activated 2"}), tabs_.hooks);
  EXPECT_EQ(Describe(tabs_.PageArea()), Describe(PlaceOf(2)));
  // The display area: the client area less 4 pixels a side and the row of
  // tabs at the top.
  CRect client, header;
  tabs_.GetClientRect(&client);
  tabs_.GetItemRect(0, &header);
  EXPECT_EQ(Describe(CRect(client.left + 4, client.top + 4 + header.Height(), client.right - 4, client.bottom - 4)),
            Describe(tabs_.PageArea()));
}

TEST_F(PageTabCtrlTest, AClickOnATabShowsItsPage) {
  CRect header;
  ASSERT_TRUE(tabs_.GetItemRect(1, &header));
  const LPARAM at = MAKELPARAM(header.CenterPoint().x, header.CenterPoint().y);
  tabs_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  tabs_.SendMessage(WM_LBUTTONUP, 0, at);
  orvo::test::PumpMessagesUntil([] { return false; }, 50);
  EXPECT_EQ(1, tabs_.GetCurSel());
  EXPECT_EQ(std::vector<int>{1}, VisiblePages());
  EXPECT_EQ((std::vector<std::string>{"deactivated 0", "activated 1"}), tabs_.hooks);
  EXPECT_EQ(Describe(tabs_.PageArea()), Describe(PlaceOf(1)));
}

// Each page gives the focus back to the window that had it in that page
// when the control last lost the focus or the page was left: when the page
// is shown again, and when the control gets the focus.
TEST_F(PageTabCtrlTest, EachPageKeepsItsFocus) {
  parent_.SetForegroundWindow();
  // Nothing noted for page 0 yet: the control keeps the focus it gets.
  tabs_.SetFocus();
  ASSERT_EQ(tabs_.GetSafeHwnd(), ::GetFocus());
  // From the control into page 0's second edit, then out of the control's
  // pages: the focus given to the control goes on to that edit.
  pages_[0].second.SetFocus();
  outside_.SetFocus();
  ASSERT_EQ(outside_.GetSafeHwnd(), ::GetFocus());
  tabs_.SetFocus();
  EXPECT_EQ(pages_[0].second.GetSafeHwnd(), ::GetFocus()) << "the control did not give the focus to page 0's edit";

  // Pages switched: the page left notes its focus, the page shown gets its
  // own back.
  ASSERT_TRUE(tabs_.SetActivePage(1));
  pages_[1].first.SetFocus();
  ASSERT_TRUE(tabs_.SetActivePage(0));
  EXPECT_EQ(pages_[0].second.GetSafeHwnd(), ::GetFocus()) << "page 0 did not get its edit's focus back";
  ASSERT_TRUE(tabs_.SetActivePage(1));
  EXPECT_EQ(pages_[1].first.GetSafeHwnd(), ::GetFocus()) << "page 1 did not get its edit's focus back";
  outside_.SetFocus();
  tabs_.SetFocus();
  EXPECT_EQ(pages_[1].first.GetSafeHwnd(), ::GetFocus()) << "the control did not give the focus to page 1's edit";
}

// A click on a tab: the page shown gets back the focus it had when it was
// left (the page is shown first; a hidden window takes no focus).
TEST_F(PageTabCtrlTest, AClickOnATabGivesThePageItsFocusBack) {
  parent_.SetForegroundWindow();
  ASSERT_TRUE(tabs_.SetActivePage(1));
  pages_[1].second.SetFocus();
  ASSERT_TRUE(tabs_.SetActivePage(0));
  pages_[0].first.SetFocus();
  // Page 0 notes its edit as it is left; page 1 gets its own back.
  ASSERT_TRUE(tabs_.SetActivePage(1));
  ASSERT_EQ("page 1's second edit", FocusName());

  ClickTab(0);
  ASSERT_EQ(0, tabs_.GetCurSel());
  EXPECT_EQ(std::vector<int>{0}, VisiblePages());
  EXPECT_EQ("page 0's first edit", FocusName()) << "after a click on page 0's tab";
  ClickTab(1);
  ASSERT_EQ(1, tabs_.GetCurSel());
  EXPECT_EQ("page 1's second edit", FocusName()) << "after a click on page 1's tab";
}

}  // namespace
