// Windows through the framework under Wine: creation order and the creation
// hook, message-map dispatch, command routing, reflection, handle maps and
// their idle clean-up, subclassing, destruction, and exceptions stopped at
// the window procedure.
#include "afxcmn.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "win_test_util.h"

using orvo::test::EventLog;

namespace {

constexpr UINT kAppMessage = WM_USER + 101;
constexpr UINT kThrowFramework = WM_USER + 201;
constexpr UINT kThrowOther = WM_USER + 202;
constexpr UINT kMenuCommand = 0x8123;
// Both ends belong to the range, so it holds ten ids; OnRange logs the offset from the first, and
// a command sent as kRangeFirst + 3 shows up as "range 3".
constexpr UINT kRangeFirst = 0x8200, kRangeLast = 0x8209;
constexpr UINT kButtonId = 1001;
constexpr UINT kTabId = 1002;

// The system hands out this number at run time, so it cannot be a constexpr like the ids above; it
// is fetched during static initialisation, before a window of these tests exists.
UINT g_registeredMessage = RegisterWindowMessageA("OrvoFrameworkTestRegistered");
// Points at the log of the running test and is null between tests. The windows reach the log
// through this global because they know nothing of the fixture.
EventLog* g_log = nullptr;
void Log(const std::string& e) {
  if (g_log != nullptr) g_log->Add(e);
}

// A window that records its creation and the messages of its map.
class CRecordingWnd : public CWnd {
 public:
  // Result of the ownership check that WindowProc makes during WM_NCCREATE; it stays FALSE if the
  // object was attached too late to see that message.
  BOOL m_bAttachedAtNcCreate = FALSE;

  // The base call does the real preparation of the creation data, so its result has to be
  // returned; the override adds just the log entry.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    Log("PreCreateWindow");
    return CWnd::PreCreateWindow(cs);
  }
  void PreSubclassWindow() override { Log("PreSubclassWindow"); }
  // Sees a message before the map is searched. WM_NCCREATE has no entry in the map below, so it is
  // recorded here; the base call then leads to the mapped handlers.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCCREATE) {
      Log("WM_NCCREATE");
      // The permanent map holds attached objects and no temporary ones, so this is true only if
      // the creation hook had tied the handle to this object before the message came.
      m_bAttachedAtNcCreate = CWnd::FromHandlePermanent(m_hWnd) == this;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Does not delete the object, which lets the tests keep these windows on the stack; a window
  // made with new has to be deleted by its test.
  void PostNcDestroy() override { Log("PostNcDestroy"); }

  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    Log("OnCreate");
    return CWnd::OnCreate(lpcs);
  }
  // Logs the client size. The popups here have no border or caption, so a window created 120 by 80
  // logs "OnSize 120x80".
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    Log("OnSize " + std::to_string(cx) + "x" + std::to_string(cy));
    CWnd::OnSize(nType, cx, cy);
  }
  afx_msg void OnDestroy() {
    Log("OnDestroy");
    CWnd::OnDestroy();
  }
  // The base handler has to run: it detaches the handle and then calls PostNcDestroy, which gives
  // the order OnNcDestroy, PostNcDestroy in the log.
  afx_msg void OnNcDestroy() {
    Log("OnNcDestroy");
    CWnd::OnNcDestroy();
  }
  // Uses both parameters so that a lost or swapped one changes the answer: 20 and 2 give 42, while
  // swapped they would give 24.
  afx_msg LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam) {
    return static_cast<LRESULT>(wParam * 2 + static_cast<WPARAM>(lParam));
  }
  afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam + 1000); }
  // Leaves by exception and so has no return value of its own; the 0 that the sender gets is
  // supplied by the window procedure that caught it.
  afx_msg LRESULT OnThrowFramework(WPARAM, LPARAM) { AfxThrowUserException(); }
  // The counterpart for a type outside the framework's exception classes, which a handler for
  // framework exceptions alone would let through.
  afx_msg LRESULT OnThrowOther(WPARAM, LPARAM) { throw std::runtime_error("not a framework exception"); }

  // Commands.
  afx_msg void OnMenuCommand() { Log("window: menu command"); }
  afx_msg void OnRange(UINT nID) { Log("window: range " + std::to_string(nID - kRangeFirst)); }
  afx_msg void OnButtonClicked() { Log("window: button clicked"); }
  // What is stored in *pResult becomes the return value of WM_NOTIFY; 7 is an arbitrary mark that
  // the sending test looks for.
  afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult) {
    Log("window: tab selchange from " + std::to_string(pNMHDR->idFrom));
    *pResult = 7;
  }
  // Consulted for more than the look of a menu item: while it disables the command, a WM_COMMAND
  // with that id does not reach OnMenuCommand either.
  afx_msg void OnUpdateMenuCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bMenuEnabled); }
  BOOL m_bMenuEnabled = TRUE;

  DECLARE_MESSAGE_MAP()
};

// Entries here are tried before those of CWnd. The tab's TCN_SELCHANGING is deliberately absent
// from this map, so an answer to it can come from the tab's own map alone.
BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
  ON_MESSAGE(kAppMessage, CRecordingWnd::OnAppMessage)
  ON_REGISTERED_MESSAGE(g_registeredMessage, CRecordingWnd::OnRegistered)
  ON_MESSAGE(kThrowFramework, CRecordingWnd::OnThrowFramework)
  ON_MESSAGE(kThrowOther, CRecordingWnd::OnThrowOther)
  ON_COMMAND(kMenuCommand, CRecordingWnd::OnMenuCommand)
  ON_UPDATE_COMMAND_UI(kMenuCommand, CRecordingWnd::OnUpdateMenuCommand)
  ON_COMMAND_RANGE(kRangeFirst, kRangeLast, CRecordingWnd::OnRange)
  ON_BN_CLICKED(kButtonId, CRecordingWnd::OnButtonClicked)
  ON_NOTIFY(TCN_SELCHANGE, kTabId, CRecordingWnd::OnTabSelChange)
END_MESSAGE_MAP()

// A button that handles its own click first (reflection); with
// m_bPassOn the parent sees the click too.
class CReflectingButton : public CButton {
 public:
  BOOL m_bPassOn = FALSE;
  // The _EX form of the reflection macro makes the return value count: TRUE ends the routing at
  // the button, FALSE continues to the parent's ON_BN_CLICKED entry.
  afx_msg BOOL OnClickedReflect() {
    Log("button: reflected click");
    return !m_bPassOn;  // FALSE lets the parent handle it as well
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, CReflectingButton::OnClickedReflect)
END_MESSAGE_MAP()

class CReflectingTab : public CTabCtrl {
 public:
  // Uses the reflection form without a return value, so the answer travels through *pResult alone
  // and ends up as the result of the parent's WM_NOTIFY.
  afx_msg void OnSelChanging(NMHDR*, LRESULT* pResult) {
    Log("tab: reflected selchanging");
    *pResult = 1;  // refuse the change
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingTab, CTabCtrl)
  ON_NOTIFY_REFLECT(TCN_SELCHANGING, CReflectingTab::OnSelChanging)
END_MESSAGE_MAP()

// The application object receives the commands nobody else handled.
class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("FrameworkWinTest") {}
  afx_msg void OnAppCommand() { Log("app: command"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(0x8300, CTestApp::OnAppCommand)
END_MESSAGE_MAP()

CTestApp theApp;

// Gives each test an empty log and connects it to the windows for the length of that test.
class Fixture : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log_; }
  void TearDown() override {
    // Cut first, since log_ dies with the fixture and a later message would otherwise write
    // through a dangling pointer.
    g_log = nullptr;
    // Removes a WM_QUIT the test may have left in the thread's queue, so that it cannot end a
    // message loop in the next test.
    orvo::test::TakeQuit();
  }
  EventLog log_;
};

TEST_F(Fixture, CreationHookAttachesBeforeTheFirstMessage) {
  CRecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "rec", WS_POPUP, 10, 10, 120, 80, nullptr, nullptr));
  EXPECT_TRUE(wnd.m_bAttachedAtNcCreate);
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  // The class was registered with DefWindowProc; the hook put AfxWndProc in.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC)), AfxGetAfxWndProc());
  // The procedure found before the hook replaced it is kept here; messages without a handler are
  // passed on to it.
  EXPECT_NE(wnd.m_pfnSuper, nullptr);
  wnd.DestroyWindow();
  // The order is part of the check: PreSubclassWindow comes from the hook and so precedes
  // WM_NCCREATE, and PostNcDestroy has to be the last thing the object hears.
  const std::vector<std::string> expected = {
      "PreCreateWindow", "PreSubclassWindow", "WM_NCCREATE", "OnCreate", "OnSize 120x80",
      "OnDestroy",       "OnNcDestroy",       "PostNcDestroy"};
  EXPECT_EQ(log_.Only(expected), expected);
  EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(Fixture, MessagesReachTheirHandlers) {
  CRecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "rec", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_EQ(wnd.SendMessage(kAppMessage, 20, 2), 42);
  EXPECT_EQ(wnd.SendMessage(g_registeredMessage, 5, 0), 1005);
  // Unmapped messages go to the class procedure (DefWindowProc here).
  EXPECT_EQ(wnd.SendMessage(WM_GETTEXTLENGTH), 3);
  wnd.DestroyWindow();
}

TEST_F(Fixture, ExceptionsStopAtTheWindowProcedure) {
  CRecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "rec", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  // An exception must not unwind through the system's own frames between SendMessage and the
  // handler, so AfxWndProc has to catch it and answer 0.
  EXPECT_EQ(wnd.SendMessage(kThrowFramework), 0);
  EXPECT_EQ(wnd.SendMessage(kThrowOther), 0);
  // Still alive and answering, with the message record restored.
  EXPECT_EQ(wnd.SendMessage(kAppMessage, 1, 1), 3);
  // No message is being handled at this point, so the record must be back at its empty state even
  // though two handlers were left by exception.
  EXPECT_EQ(AfxGetThreadState()->m_lastSentMsg.message, 0u);
  wnd.DestroyWindow();
}

// Throws from the creation hook or from WM_CREATE, as configured.
class CThrowingWnd : public CWnd {
 public:
  // To be set before CreateEx, since both places that read it run inside that call.
  enum Where { kNowhere, kPreSubclass, kCreate } m_where = kNowhere;
  int m_nPostNcDestroy = 0;
  // Runs within the creation hook. A throw here is caught there and does not stop the creation,
  // which is why the table expects TRUE for it.
  void PreSubclassWindow() override {
    if (m_where == kPreSubclass) AfxThrowUserException();
  }
  afx_msg int OnCreate(LPCREATESTRUCT) {
    // A throw while WM_CREATE is handled has to count as a refusal, so the system destroys the
    // half-made window and CreateEx returns FALSE.
    if (m_where == kCreate) throw std::runtime_error("creation failed");
    return 0;
  }
  // A counter and not a flag, so that a second clean-up of the same object would show as 2.
  void PostNcDestroy() override { ++m_nPostNcDestroy; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(Fixture, ExceptionsDuringCreationLeaveNoHalfAttachedWindow) {
  const struct {
    CThrowingWnd::Where where;
    BOOL created;
  } cases[] = {{CThrowingWnd::kNowhere, TRUE}, {CThrowingWnd::kPreSubclass, TRUE}, {CThrowingWnd::kCreate, FALSE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.where));
    CThrowingWnd wnd;
    wnd.m_where = c.where;
    EXPECT_EQ(wnd.CreateEx(0, AfxRegisterWndClass(0), "t", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr), c.created);
    // After a refused creation the system has already destroyed the window, so there is nothing
    // left to check or destroy here.
    if (c.created) {
      EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC)), AfxGetAfxWndProc());
      wnd.DestroyWindow();
    }
    // Either way the object ends detached, through its own WM_NCDESTROY.
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // One call in each of the three cases: from DestroyWindow for the two windows that exist, and
    // from the system's own destruction for the refused one.
    EXPECT_EQ(wnd.m_nPostNcDestroy, 1);
  }
}

TEST_F(Fixture, CommandsAndNotificationsAreRoutedAndReflected) {
  CRecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "rec", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CReflectingButton button;
  ASSERT_TRUE(button.Create("Press", WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 80, 30), &wnd, kButtonId));
  CReflectingTab tab;
  ASSERT_TRUE(tab.Create(WS_VISIBLE, CRect(5, 40, 200, 120), &wnd, kTabId));
  tab.InsertItem(0, "One");
  tab.InsertItem(1, "Two");

  // The actions capture the windows by reference, so the steps have to run while wnd, button and
  // tab are alive. An empty expected list means that no handler may have logged.
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  const std::vector<Step> steps = {
      {"menu command", [&] { wnd.SendMessage(WM_COMMAND, kMenuCommand, 0); }, {"window: menu command"}},
      {"disabled menu command is swallowed",
       [&] {
         // The flag is put back after the send because the steps share one window and a later
         // command should not find it disabled.
         wnd.m_bMenuEnabled = FALSE;
         wnd.SendMessage(WM_COMMAND, kMenuCommand, 0);
         wnd.m_bMenuEnabled = TRUE;
       },
       {}},
      {"command range", [&] { wnd.SendMessage(WM_COMMAND, kRangeFirst + 3, 0); }, {"window: range 3"}},
      {"reflected click consumed by the button",
       [&] { wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd)); },
       {"button: reflected click"}},
      {"reflected click passed on",
       [&] {
         button.m_bPassOn = TRUE;
         wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
         button.m_bPassOn = FALSE;
       },
       {"button: reflected click", "window: button clicked"}},
      {"notify reaches the parent's map",
       [&] {
         // Built by hand since the selection does not really change. CReflectingTab has no entry
         // for this code, so it goes on to the parent, whose 7 must come back.
         NMHDR nm = {tab.m_hWnd, kTabId, static_cast<UINT>(TCN_SELCHANGE)};
         EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&nm)), 7);
       },
       {"window: tab selchange from 1002"}},
      {"reflected notify answers for the control",
       [&] {
         NMHDR nm = {tab.m_hWnd, kTabId, static_cast<UINT>(TCN_SELCHANGING)};
         EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&nm)), 1);
       },
       {"tab: reflected selchanging"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Drops what the creation of the three windows and the previous step logged, so that the whole
    // log can be compared and an unexpected event is caught too.
    log_.events.clear();
    step.act();
    EXPECT_EQ(log_.events, step.expected);
  }
  wnd.DestroyWindow();
}

TEST_F(Fixture, CommandUiUpdateDisablesWhatNobodyHandles) {
  CRecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "rec", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  // Records the decision and leaves any menu alone. The override must set m_bEnableChanged, as
  // DoUpdate reads it to see whether a handler has decided already; without it the automatic
  // disabling could overrule the handler.
  struct TestUI : CCmdUI {
    int enabled = -1;
    void Enable(BOOL bOn) override {
      enabled = bOn ? 1 : 0;
      m_bEnableChanged = TRUE;
    }
  };
  const struct {
    UINT id;
    BOOL auto_disable;
    int enabled;  // -1: untouched
  } cases[] = {
      {kMenuCommand, TRUE, 1},      // update handler enables
      {kRangeFirst + 1, TRUE, 1},   // a command handler but no update handler
      {0x8999, TRUE, 0},            // no handler at all
      {0x8999, FALSE, -1},          // ... without auto-disable
  };
  for (const auto& c : cases) {
    // A fresh object per case, so that neither the recorded state nor the changed flag carries
    // over.
    TestUI ui;
    ui.m_nID = c.id;
    ui.DoUpdate(&wnd, c.auto_disable);
    EXPECT_EQ(ui.enabled, c.enabled) << std::hex << c.id;
  }
  wnd.DestroyWindow();
}

TEST_F(Fixture, HandleMapsGiveTemporaryObjectsUntilIdle) {
  // A window nobody attached: a raw Win32 window.
  HWND hWnd = CreateWindowExA(0, "STATIC", "raw", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
  CWnd* pTemp = CWnd::FromHandle(hWnd);
  ASSERT_NE(pTemp, nullptr);
  EXPECT_EQ(pTemp->m_hWnd, hWnd);
  // Repeated lookups must share one object, or pointers obtained in the same message could not be
  // compared.
  EXPECT_EQ(CWnd::FromHandle(hWnd), pTemp);  // the same object until clean-up
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

  HDC hDC = GetDC(hWnd);
  CDC* pTempDC = CDC::FromHandle(hDC);
  CGdiObject* pOldFont = pTempDC->SelectStockObject(ANSI_VAR_FONT);
  ASSERT_NE(pOldFont, nullptr);
  // A fresh device context has the system font selected, so the object returned for the previous
  // selection must wrap exactly that handle.
  EXPECT_EQ(pOldFont->m_hObject, GetStockObject(SYSTEM_FONT));

  // The clean-up deletes temporary objects, so pTemp, pTempDC and pOldFont must not be used after
  // these two calls; the raw handles stay usable.
  theApp.OnIdle(0);
  EXPECT_FALSE(theApp.OnIdle(1));  // nothing left to do after the clean-up
  // New temporaries: the old ones were deleted (their handles live on).
  CWnd* pAgain = CWnd::FromHandle(hWnd);
  // Compares handles and not object addresses, since a new temporary may be allocated where the
  // deleted one was.
  EXPECT_EQ(pAgain->m_hWnd, hWnd);
  EXPECT_TRUE(IsWindow(hWnd));
  // Attaching makes the object permanent and drops the temporary one.
  CWnd wnd;
  ASSERT_TRUE(wnd.Attach(hWnd));
  EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
  // Hands the window back before wnd goes out of scope, so that the raw DestroyWindow below is the
  // one that ends it.
  EXPECT_EQ(wnd.Detach(), hWnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
  ReleaseDC(hWnd, hDC);
  DestroyWindow(hWnd);
  theApp.OnIdle(1);
}

TEST_F(Fixture, SubclassingRoutesAnExistingWindowThroughTheObject) {
  HWND hWnd = CreateWindowExA(0, "STATIC", "abc", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
  {
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    // An existing window gets no creation messages, so the hook method is the whole log.
    EXPECT_EQ(log_.events, std::vector<std::string>{"PreSubclassWindow"});
    EXPECT_EQ(wnd.SendMessage(kAppMessage, 1, 2), 4);
    EXPECT_EQ(wnd.SendMessage(WM_GETTEXTLENGTH), 3);  // the static's own procedure answers
    // Has to come before the block ends and before the procedure is compared: it puts the static's
    // own procedure back and leaves the window alive without an object.
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
  }
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_WNDPROC)), original);
  EXPECT_TRUE(IsWindow(hWnd));
  DestroyWindow(hWnd);
}

TEST_F(Fixture, MainWindowDestructionEndsTheLoopAndClearsTheRecord) {
  CRecordingWnd* pWnd = new CRecordingWnd;
  ASSERT_TRUE(pWnd->CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  theApp.m_pMainWnd = pWnd;
  EXPECT_EQ(AfxGetMainWnd(), pWnd);
  pWnd->DestroyWindow();
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  // Starts at a value the quit does not carry, so reading 0 proves that a WM_QUIT was found and
  // its code written.
  int code = -1;
  EXPECT_TRUE(orvo::test::TakeQuit(&code));
  EXPECT_EQ(code, 0);
  // Still valid after DestroyWindow because PostNcDestroy of this class does not free it.
  delete pWnd;
}

TEST_F(Fixture, DescendantsReceiveMessagesShallowOrDeep) {
  CRecordingWnd top;
  ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  CRecordingWnd child, grandchild;
  ASSERT_TRUE(child.Create(nullptr, "c", WS_VISIBLE, CRect(0, 0, 100, 100), &top, 1));
  ASSERT_TRUE(grandchild.Create(nullptr, "g", WS_VISIBLE, CRect(0, 0, 50, 50), &child, 2));
  // A shallow send reaches the children only, a deep one every descendant.
  top.SendMessageToDescendants(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"), FALSE);
  CString text;
  child.GetWindowText(text);
  EXPECT_EQ(text, "x");
  grandchild.GetWindowText(text);
  EXPECT_EQ(text, "g");
  top.SendMessageToDescendants(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("y"), TRUE);
  grandchild.GetWindowText(text);
  EXPECT_EQ(text, "y");
  // Takes child and grandchild down with it, so all three objects are detached before they are
  // destroyed.
  top.DestroyWindow();
}

TEST_F(Fixture, SelectObjectReturnsThePreviousObject) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateBitmap(16, 16, 1, 32, nullptr));
  // The memory context's original bitmap, wrapped in an object. It is kept to be selected again at
  // the end.
  CBitmap* pOld = dc.SelectObject(&bmp);
  ASSERT_NE(pOld, nullptr);
  EXPECT_NE(pOld, &bmp);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* pOldPen = dc.SelectObject(&pen);
  CPen* pBack = dc.SelectObject(pOldPen);
  EXPECT_EQ(pBack, &pen);  // a permanent object comes back as itself

  // Draw3dRect: top and left in the first colour, bottom and right in the
  // second; FillSolidRect leaves its colour as the background colour.
  dc.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 0));
  // The rectangle covers x 2 to 11 and y 2 to 9. The second colour owns the corners where the
  // sides meet, so (11,2) and (2,9) are blue; (5,5) inside and (12,5) outside stay black.
  dc.Draw3dRect(2, 2, 10, 8, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetBkColor(), RGB(0, 0, 255));
  const struct {
    int x, y;
    COLORREF c;
  } pixels[] = {{2, 2, RGB(255, 0, 0)},  {10, 2, RGB(255, 0, 0)}, {2, 8, RGB(255, 0, 0)}, {11, 2, RGB(0, 0, 255)},
                {11, 9, RGB(0, 0, 255)}, {2, 9, RGB(0, 0, 255)},  {5, 5, RGB(0, 0, 0)},   {12, 5, RGB(0, 0, 0)}};
  for (const auto& p : pixels) EXPECT_EQ(dc.GetPixel(p.x, p.y), p.c) << p.x << "," << p.y;
  // bmp is destroyed before dc, as locals go in reverse order, and GDI does not delete a bitmap
  // that is still selected.
  dc.SelectObject(pOld);
}

// An edit that colours itself through the reflected WM_CTLCOLOR.
class CColouredEdit : public CEdit {
 public:
  CBrush m_brush{RGB(10, 20, 30)};
  BOOL m_bColour = TRUE;
  UINT m_nLastType = 0xFFFF;
  // The brush stays owned by the edit and is only lent to the caller, so it has to outlive the
  // painting. The text colour is set on the context passed in, where the test reads it back.
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
    m_nLastType = nCtlColor;
    if (!m_bColour) return nullptr;  // the parent decides
    pDC->SetTextColor(RGB(200, 0, 0));
    return m_brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredEdit, CEdit)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(Fixture, ControlsColourThemselvesThroughReflection) {
  CRecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "rec", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  CColouredEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(0, 0, 100, 20), &wnd, 1));
  HDC hDC = GetDC(edit.m_hWnd);
  // Sent by hand to the parent, as the control does when it paints; the parent reflects it to the
  // edit named in lParam and returns the brush it gets.
  LRESULT r = wnd.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(edit.m_hWnd));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(r), static_cast<HBRUSH>(edit.m_brush));
  EXPECT_EQ(edit.m_nLastType, static_cast<UINT>(CTLCOLOR_EDIT));
  EXPECT_EQ(GetTextColor(hDC), RGB(200, 0, 0));
  // Without a brush from the control, the parent's default answers.
  edit.m_bColour = FALSE;
  r = wnd.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(edit.m_hWnd));
  // The changed type shows that the edit was asked first and declined, so the brush checked next
  // is a fallback and not a skipped reflection.
  EXPECT_EQ(edit.m_nLastType, static_cast<UINT>(CTLCOLOR_STATIC));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(r),
            reinterpret_cast<HBRUSH>(DefWindowProcA(wnd.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                                    reinterpret_cast<LPARAM>(edit.m_hWnd))));
  ReleaseDC(edit.m_hWnd, hDC);
  wnd.DestroyWindow();
}

TEST_F(Fixture, BorderMetricsAreKeptDoubled) {
  // With a border one pixel wide the stored value is 2, one pixel for each of two opposite sides.
  EXPECT_EQ(afxData.cxBorder2, 2 * GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(afxData.cyBorder2, 2 * GetSystemMetrics(SM_CYBORDER));
}

TEST_F(Fixture, RegisteredClassNamesDescribeTheClass) {
  HCURSOR hArrow = LoadCursor(nullptr, IDC_ARROW);
  // A system colour index plus one may stand in for a brush handle in a window class, so no brush
  // is created or freed here.
  CString a = AfxRegisterWndClass(CS_DBLCLKS, hArrow, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  CString b = AfxRegisterWndClass(CS_DBLCLKS, hArrow, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  CString c = AfxRegisterWndClass(CS_SAVEBITS, hArrow, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // Equal properties must give the same name, so registering again is harmless; the style takes
  // part in the name, which separates c from a.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.Left(4), "Afx:");
  WNDCLASSA wc;
  ASSERT_TRUE(GetClassInfoA(AfxGetInstanceHandle(), c, &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_SAVEBITS));
  EXPECT_EQ(wc.hCursor, hArrow);
}

}  // namespace
