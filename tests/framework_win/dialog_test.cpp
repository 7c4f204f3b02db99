// Dialogs from resource templates under Wine: the initialisation order
// (dialog-init data, WM_INITIALUPDATE, data exchange binding controls),
// modal runs ending with their codes, the idle messages of the modal loop,
// keyboard handling through the dialog manager, the system-font step, tool
// tips and owner drawing.
#include "afxcmn.h"

#include <gtest/gtest.h>

#include <functional>

#include "dialogs.h"
#include "win_test_util.h"

using orvo::test::EventLog;

namespace {

// Runs real dialogs from resource templates and checks both their results and the order of their
// steps. The fixture points this global at its own log, installs a message hook and creates an
// owner window; the hook, the test dialog and its bound list then all write to that one log. Tests
// steer a dialog through the function members they set before it is created or run. In a modal run
// the idle kick is where a test acts, since DoModal does not return until the dialog ends.
EventLog* g_log = nullptr;
void Log(const std::string& e) {
  if (g_log != nullptr) g_log->Add(e);
}

// Records WM_INITIALUPDATE as the children receive it.
HHOOK g_hook = nullptr;
// The children are plain system controls with no object here that could override a handler, so a
// thread hook watches the messages sent to them. The code is tested first because only with
// HC_ACTION does lParam point to a message structure. Other hooks in the chain still get their
// call.
LRESULT CALLBACK CallWndProcHook(int code, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && p->message == WM_INITIALUPDATE)
    Log("WM_INITIALUPDATE " + std::to_string(GetDlgCtrlID(p->hwnd)));
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

// The count is taken at the moment of binding, so the log shows whether the init data had already
// filled the list by then.
class CBoundList : public CListBox {
 public:
  void PreSubclassWindow() override { Log("list bound with " + std::to_string(GetCount()) + " items"); }
};

// A dialog whose behaviour each test sets through small hooks.
class CTestDialog : public CDialog {
 public:
  explicit CTestDialog(UINT nID, CWnd* pParent = nullptr) : CDialog(nID, pParent) {}

  CBoundList m_list;
  CString m_strEdit;
  std::function<void(CTestDialog*)> onInit;           // after the base initialisation
  // Runs inside the modal loop when its queue is empty. A hook that neither ends the dialog nor
  // posts a message leaves the loop waiting.
  std::function<void(CTestDialog*, LONG)> onKickIdle;  // each WM_KICKIDLE
  std::function<void(MSG*)> onPreTranslate;
  int m_nKicks = 0;
  // When false, the exchange leaves the list control without an object of its own.
  bool m_bBind = true;
  bool m_bAttachedAtFirstMessage = false;
  bool m_bSawFirstMessage = false;

  // Logs before the base call, because the base class fills the controls and runs the data
  // exchange. The test's hook comes last and so finds the controls filled and bound.
  BOOL OnInitDialog() override {
    Log("OnInitDialog");
    BOOL bResult = CDialog::OnInitDialog();
    if (onInit) onInit(this);
    return bResult;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    Log(pDX->m_bSaveAndValidate ? "DoDataExchange save" : "DoDataExchange load");
    if (m_bBind) DDX_Control(pDX, IDC_LIST, m_list);
    // The edit is exchanged only if the template has one, so the same class can serve templates
    // without it.
    if (GetDlgItem(IDC_EDIT) != nullptr) DDX_Text(pDX, IDC_EDIT, m_strEdit);
  }
  // The hook runs ahead of the base class and outside any window procedure, so what it throws goes
  // to the message loop.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (onPreTranslate) onPreTranslate(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Looks only at the first message and does so before the base class handles it. This tells
    // whether the object was attached to its handle from the very start of the window's life.
    if (!m_bSawFirstMessage) {
      m_bSawFirstMessage = true;
      m_bAttachedAtFirstMessage = CWnd::FromHandlePermanent(m_hWnd) == this;
    }
    // A nonzero wParam means the window is being shown; hiding is not logged.
    if (message == WM_SHOWWINDOW && wParam) Log("shown");
    return CDialog::WindowProc(message, wParam, lParam);
  }
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM lCount) {
    // Counted before the hook runs, so the hook sees a number that includes the current kick.
    ++m_nKicks;
    if (onKickIdle) onKickIdle(this, static_cast<LONG>(lCount));
    return FALSE;  // no more idle work: wait for the next message
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
  ON_MESSAGE(WM_KICKIDLE, CTestDialog::OnKickIdle)
END_MESSAGE_MAP()

// The owner of modal dialogs: counts WM_ENTERIDLE.
class COwnerWnd : public CWnd {
 public:
  int m_nEnterIdle = 0;
  // Only counts; the message still goes on to the base class.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENTERIDLE) ++m_nEnterIdle;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class CDialogTestApp : public CWinApp {
 public:
  CDialogTestApp() : CWinApp("FrameworkDialogTest") {}
};
CDialogTestApp theApp;

class DialogFixture : public ::testing::Test {
 protected:
  // The log is set before the hook and the owner exist, so that neither can report into nothing.
  // The hook is limited to this thread. If the owner cannot be created the test body is skipped,
  // but TearDown still runs.
  void SetUp() override {
    g_log = &log_;
    g_hook = SetWindowsHookExA(WH_CALLWNDPROC, CallWndProcHook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                nullptr));
  }
  void TearDown() override {
    owner_.DestroyWindow();
    UnhookWindowsHookEx(g_hook);
    // The log is a member of the fixture and dies with it, so the global must not keep pointing
    // there.
    g_log = nullptr;
    orvo::test::TakeQuit();
  }
  EventLog log_;
  COwnerWnd owner_;
};

TEST_F(DialogFixture, ModelessDialogInitialisesInOrder) {
  CTestDialog dlg(IDD_PLAIN);
  ASSERT_TRUE(dlg.Create(IDD_PLAIN, &owner_));
  EXPECT_TRUE(dlg.m_bAttachedAtFirstMessage);
  // Every child receives the initial update before the load begins, and the list is bound within
  // that load. Its 3 items show that the init data was applied even earlier.
  const std::vector<std::string> expected = {
      "OnInitDialog",         "WM_INITIALUPDATE 1001", "WM_INITIALUPDATE 1002",       "WM_INITIALUPDATE 1003",
      "WM_INITIALUPDATE 1004", "WM_INITIALUPDATE 1",   "WM_INITIALUPDATE 2",          "DoDataExchange load",
      "list bound with 3 items"};
  EXPECT_EQ(log_.events, expected);
  // The records went to the controls they name.
  EXPECT_EQ(dlg.m_list.GetCount(), 3);
  CString text;
  dlg.m_list.GetText(2, text);
  EXPECT_EQ(text, "Gamma");
  EXPECT_EQ(dlg.SendDlgItemMessage(IDC_COMBO, CB_GETCOUNT), 2);
  EXPECT_EQ(dlg.m_nIDHelp, static_cast<UINT>(IDD_PLAIN));
  // Bound controls are permanent objects; the others are found as temporaries.
  EXPECT_EQ(CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_LIST)->m_hWnd), &dlg.m_list);
  // The combo was not bound, so the object GetDlgItem returns for it is a temporary one and is
  // missing from the permanent map.
  EXPECT_EQ(CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_COMBO)->m_hWnd), nullptr);
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogFixture, DialogInitDataInMemoryReplacesTheResource) {
  HRSRC hRes = FindResourceA(nullptr, MAKEINTRESOURCE(IDD_PLAIN), RT_DIALOG);
  ASSERT_NE(hRes, nullptr);
  LPCDLGTEMPLATE lpTemplate = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(nullptr, hRes)));
  // One combo string, then the end of the list.
  const unsigned char init[] = {0xEB, 0x03, 0x43, 0x01, 4, 0, 0, 0, 'O', 'n', 'e', 0, 0, 0};
  CTestDialog dlg(0);
  // No resource name is held, so the init data can come only from the pointer given to
  // CreateIndirect.
  dlg.m_lpszTemplateName = nullptr;
  dlg.m_bBind = false;
  ASSERT_TRUE(dlg.CreateIndirect(lpTemplate, &owner_, const_cast<unsigned char*>(init)));
  EXPECT_EQ(dlg.SendDlgItemMessage(IDC_COMBO, CB_GETCOUNT), 1);
  // The template is the one whose resource data puts three strings in the list. An empty list
  // shows that the data in memory replaced that data and was not added to it.
  EXPECT_EQ(dlg.SendDlgItemMessage(IDC_LIST, LB_GETCOUNT), 0);
  dlg.DestroyWindow();
}

TEST_F(DialogFixture, ModalRunsEndWithTheirCodes) {
  struct Case {
    const char* name;
    UINT nID;
    std::function<void(CTestDialog&)> setup;
    INT_PTR expected;
    bool shown;
  };
  // The codes differ from case to case except for the two cancel paths, so a run that ends by
  // another route is noticed.
  const std::vector<Case> cases = {
      {"EndDialog in OnInitDialog never shows the window", IDD_PLAIN,
       [](CTestDialog& d) { d.onInit = [](CTestDialog* p) { p->EndDialog(1013); }; }, 1013, false},
      {"EndDialog at the first idle kick", IDD_PLAIN,
       [](CTestDialog& d) { d.onKickIdle = [](CTestDialog* p, LONG) { p->EndDialog(1014); }; }, 1014, true},
      {"OK reads the edit back", IDD_PLAIN,
       [](CTestDialog& d) {
         // The load writes this value to the edit and the kick overwrites it there, so "typed" can
         // reach the member only through the save on OK.
         d.m_strEdit = "before";
         d.onKickIdle = [](CTestDialog* p, LONG) {
           p->SetDlgItemText(IDC_EDIT, "typed");
           p->PostMessage(WM_COMMAND, IDOK);
         };
       },
       IDOK, true},
      {"Escape through the dialog manager cancels", IDD_PLAIN,
       [](CTestDialog& d) {
         // The key is posted, not sent, because the dialog manager sees only messages the loop
         // takes from the queue. If nothing has the focus, the dialog itself receives it.
         d.onKickIdle = [](CTestDialog* p, LONG) {
           ::PostMessage(::GetFocus() != nullptr ? ::GetFocus() : p->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
         };
       },
       IDCANCEL, true},
      {"exception in OnInitDialog: the dialog still runs", IDD_PLAIN,
       [](CTestDialog& d) {
         // Thrown while a window message is being handled, this is caught on the way and the
         // dialog carries on until the kick ends it with 7.
         d.onInit = [](CTestDialog*) { AfxThrowUserException(); };
         d.onKickIdle = [](CTestDialog* p, LONG) { p->EndDialog(7); };
       },
       7, true},
      {"close box reaches OnCancel", IDD_PLAIN,
       [](CTestDialog& d) { d.onKickIdle = [](CTestDialog* p, LONG) { p->PostMessage(WM_CLOSE); }; }, IDCANCEL,
       true},
      {"framework exception in the loop gives -1", IDD_PLAIN,
       [](CTestDialog& d) {
         // The message serves as a marker: the loop fetches it and the hook throws before it is
         // dispatched. No message handler is active then, so the exception ends the run itself
         // with -1, unlike the one from OnInitDialog.
         d.onKickIdle = [](CTestDialog* p, LONG) { p->PostMessage(WM_USER + 5); };
         d.onPreTranslate = [](MSG* pMsg) {
           if (pMsg->message == WM_USER + 5) AfxThrowUserException();
         };
       },
       -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.events.clear();
    CTestDialog dlg(c.nID, &owner_);
    c.setup(dlg);
    bool ownerDisabledDuringRun = false;
    // The case's own hook is copied before it is replaced. Calling dlg.onKickIdle from inside the
    // new hook would call the new hook again without end.
    auto userKick = dlg.onKickIdle;
    dlg.onKickIdle = [&](CTestDialog* p, LONG n) {
      // Sampled before the case's hook, which may end the dialog. The owner can be seen disabled
      // only during the run, as DoModal enables it again before returning.
      ownerDisabledDuringRun = !owner_.IsWindowEnabled();
      if (userKick) userKick(p, n);
    };
    EXPECT_EQ(dlg.DoModal(), c.expected);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(owner_.IsWindowEnabled());
    EXPECT_EQ(!log_.Only({"shown"}).empty(), c.shown);
    // A dialog ended during its initialisation gets no kick, so there is no sample to check.
    if (c.shown) {
      EXPECT_TRUE(ownerDisabledDuringRun);
    }
    if (c.expected == IDOK) {
      EXPECT_EQ(dlg.m_strEdit, "typed");
    }
  }
}

TEST_F(DialogFixture, ModalLoopTellsTheOwnerWhenIdleUnlessAskedNotTo) {
  const struct {
    UINT nID;
    bool expectEnterIdle;
  } cases[] = {{IDD_PLAIN, true}, {IDD_NOIDLE, false}};
  for (const auto& c : cases) {
    owner_.m_nEnterIdle = 0;
    CTestDialog dlg(c.nID, &owner_);
    dlg.m_bBind = false;
    // Kicks 1 and 2 post an empty message, which wakes the loop and lets it go idle again; kick 3
    // ends the run. Both templates have to get their kicks, and only the message to the owner
    // differs.
    dlg.onKickIdle = [](CTestDialog* p, LONG) {
      // Let the loop go idle a few times before ending it.
      if (p->m_nKicks >= 3) p->EndDialog(IDOK); else p->PostMessage(WM_NULL);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_GE(dlg.m_nKicks, 3);
    EXPECT_EQ(owner_.m_nEnterIdle > 0, c.expectEnterIdle) << c.nID;
  }
}

TEST_F(DialogFixture, TabMovesTheFocusThroughTheDialogManager) {
  CTestDialog dlg(IDD_PLAIN, &owner_);
  std::vector<int> focus;
  dlg.onKickIdle = [&](CTestDialog* p, LONG) {
    HWND hFocus = ::GetFocus();
    focus.push_back(hFocus != nullptr ? ::GetDlgCtrlID(hFocus) : 0);
    // The first reading is taken before any key, so four readings need three Tabs: sizes 1, 2 and
    // 3 post one and size 4 ends the run.
    if (focus.size() < 4) {
      // A key as the keyboard would queue it for the focused control.
      ::PostMessage(hFocus != nullptr ? hFocus : p->m_hWnd, WM_KEYDOWN, VK_TAB, 0x000F0001);
    } else {
      p->EndDialog(IDOK);
    }
  };
  dlg.DoModal();
  // Edit -> list -> combo -> check box, in tab order.
  const std::vector<int> expected = {IDC_EDIT, IDC_LIST, IDC_COMBO, IDC_CHECK};
  EXPECT_EQ(focus, expected);
}

TEST_F(DialogFixture, ResourceScriptsUseTheFrameworkIds) {
  CString text;
  ASSERT_TRUE(text.LoadString(AFX_IDS_IDLEMESSAGE));
  EXPECT_EQ(text, "Ready");
}

TEST_F(DialogFixture, TemplateWithoutFontGetsTheSystemFont) {
  LOGFONTA guiFont = {};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof guiFont, &guiFont);
  CTestDialog noFont(IDD_NOFONT);
  noFont.m_bBind = false;
  ASSERT_TRUE(noFont.Create(IDD_NOFONT, &owner_));
  LOGFONTA lf = {};
  // A window that was never given a font answers with a null handle, for which GetObject returns
  // 0, so this check fails before the names are compared.
  ASSERT_TRUE(GetObjectA(reinterpret_cast<HFONT>(noFont.SendMessage(WM_GETFONT)), sizeof lf, &lf));
  EXPECT_STREQ(lf.lfFaceName, guiFont.lfFaceName);
  // The label got the same font from the dialog manager.
  EXPECT_EQ(noFont.SendDlgItemMessage(IDC_LABEL, WM_GETFONT), noFont.SendMessage(WM_GETFONT));
  noFont.DestroyWindow();
}

TEST_F(DialogFixture, ToolTipsFollowTheChildUnderThePointer) {
  CTestDialog dlg(IDD_PLAIN);
  ASSERT_TRUE(dlg.Create(IDD_PLAIN, &owner_));
  dlg.ShowWindow(SW_SHOWNA);
  dlg.EnableToolTips(TRUE);
  // Builds the mouse message by hand and passes it straight to the pretranslate walk, so the real
  // pointer plays no part. As in a genuine message, pt holds screen coordinates and lParam those
  // of the target's client area.
  auto MoveTo = [&](HWND hTarget, POINT ptScreen) {
    MSG msg = {};
    msg.hwnd = hTarget;
    msg.message = WM_MOUSEMOVE;
    msg.pt = ptScreen;
    POINT ptClient = ptScreen;
    ::ScreenToClient(hTarget, &ptClient);
    msg.lParam = MAKELPARAM(ptClient.x, ptClient.y);
    CWnd::WalkPreTranslateTree(dlg.m_hWnd, &msg);
  };
  CRect rcOk;
  dlg.GetDlgItem(IDOK)->GetWindowRect(&rcOk);
  MoveTo(dlg.GetDlgItem(IDOK)->m_hWnd, rcOk.CenterPoint());
  // Read only after the first move, since the tip control is shared through the thread state and
  // may not exist earlier.
  CToolTipCtrl* pTip = AfxGetThreadState()->m_pToolTip;
  ASSERT_NE(pTip, nullptr);
  EXPECT_EQ(pTip->GetToolCount(), 1);
  TOOLINFO ti = {};
  ti.cbSize = sizeof ti;
  ASSERT_TRUE(pTip->SendMessage(TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&ti)));
  // The tool is identified by the child's window handle, while the dialog is the window that owns
  // it.
  EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(dlg.GetDlgItem(IDOK)->m_hWnd));
  EXPECT_EQ(ti.hwnd, dlg.m_hWnd);
  EXPECT_EQ(dlg.OnToolHitTest(CPoint(1, 1), nullptr), -1);  // the dialog's corner: no child
  // Over a part of the dialog without a control the tool goes away.
  CRect rcDlg;
  dlg.GetWindowRect(&rcDlg);
  CRect rcClient;
  dlg.GetClientRect(&rcClient);
  // MoveTo expects screen coordinates, so the client rectangle is converted before a point near
  // its lower left corner is taken.
  dlg.ClientToScreen(&rcClient);
  MoveTo(dlg.m_hWnd, CPoint(rcClient.left + 2, rcClient.bottom - 2));
  EXPECT_EQ(pTip->GetToolCount(), 0);
  dlg.DestroyWindow();
}

// Owner drawing reaches the control's own object through reflection.
class COwnerDrawButton : public CButton {
 public:
  int m_nDrawn = 0;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    ++m_nDrawn;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    pDC->FillSolidRect(&lpDIS->rcItem, RGB(200, 40, 40));
  }
};

class COwnerDrawList : public CListBox {
 public:
  int m_nMeasured = 0, m_nDrawn = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
    ++m_nMeasured;
    // GetItemHeight has to return this same number, which shows that the list used the answer of
    // its own object.
    lpMIS->itemHeight = 23;
  }
  void DrawItem(LPDRAWITEMSTRUCT) override { ++m_nDrawn; }
};

TEST_F(DialogFixture, OwnerDrawnControlsDrawThemselves) {
  CTestDialog dlg(IDD_ALL);
  dlg.m_bBind = false;
  ASSERT_TRUE(dlg.Create(IDD_ALL, &owner_));
  COwnerDrawButton button;
  // The button already exists in the template and is subclassed afterwards, which is early enough
  // because it has not been painted yet.
  ASSERT_TRUE(button.SubclassDlgItem(IDC_OWNERDRAW, &dlg));
  // A list created through the framework is attached before it asks for
  // its item height (during its own creation).
  COwnerDrawList list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 80, 80), &dlg, 4000));
  list.AddString("one");
  EXPECT_GE(list.m_nMeasured, 1);
  EXPECT_EQ(list.GetItemHeight(0), 23);
  dlg.ShowWindow(SW_SHOWNA);
  dlg.UpdateWindow();
  // Painting depends on messages still in the queue, so the test pumps until both have drawn or
  // ten seconds pass. The checks after it report which one did not.
  orvo::test::PumpMessagesUntil([&] { return button.m_nDrawn >= 1 && list.m_nDrawn >= 1; }, 10000);
  EXPECT_GE(button.m_nDrawn, 1);
  EXPECT_GE(list.m_nDrawn, 1);
  dlg.DestroyWindow();
}

}  // namespace
