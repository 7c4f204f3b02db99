// Two rules of the resizable dialog's message handling, on real windows:
// - WM_PAINT: a dialog's own paint handler (an entry of its own class's
//   message map with the usual signature) runs after the themed background
//   in a top-level dialog and instead of it in a child dialog; an entry
//   only in a base class's map, or one of another signature, is no own
//   handler: the background is painted and the entry is not called. The
//   look hears after each themed background that it was painted. An own
//   WM_ERASEBKGND entry is called with the DC.
// - Idle updates: when the thread's current message is one after which the
//   thread goes idle, the dialog sends the control bars among its children
//   WM_IDLEUPDATECMDUI (TRUE) after handling any message; never nested,
//   never while it is being destroyed, and without hiding a mouse move
//   from the thread's own idle check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtResizableDialog.h"
#include "resizable_dialog.h"

namespace {

std::vector<std::string> g_log;

std::string Joined() {
  std::string s;
  for (const std::string& line : g_log) s += (s.empty() ? "" : ", ") + line;
  return s;
}

// A look whose backgrounds are inherited; it notes each background it paints
// and each after-paint notice a dialog sends.
class CRecordingLook : public CExtPaintManagerXP {
 public:
  bool IsBackgroundInherited(CObject*, LPARAM) override { return true; }
  bool PaintInheritedBackground(bool, CDC*, CObject* pHelperSrc, LPARAM) override {
    if (pHelperSrc != nullptr && pHelperSrc->IsKindOf(RUNTIME_CLASS(CDialog))) g_log.push_back("background");
    return true;
  }
  void OnPaintSessionComplete(CObject* pSource, LPARAM) override {
    if (pSource != nullptr && pSource->IsKindOf(RUNTIME_CLASS(CDialog))) g_log.push_back("painted");
  }
};

class LookFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallPaintManager(new CRecordingLook));
    g_log.clear();
  }
  void TearDown() override { InstallPaintManager(new CExtPaintManagerXP); }
};

// Own handlers in its own map.
class COwnPaintDialog : public CExtResizableDialog {
 public:
  COwnPaintDialog() : CExtResizableDialog(IDD_RESIZABLE) {}
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    g_log.push_back("own paint");
  }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
    g_log.push_back(pDC != nullptr && pDC->m_hDC != NULL ? "own erase with DC" : "own erase without DC");
    return 7;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnPaintDialog, CExtResizableDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The handlers only in its base's map.
class CInheritedPaintDialog : public COwnPaintDialog {
 public:
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CInheritedPaintDialog, COwnPaintDialog)
END_MESSAGE_MAP()

// A WM_PAINT entry of another signature.
class COtherSignatureDialog : public CExtResizableDialog {
 public:
  COtherSignatureDialog() : CExtResizableDialog(IDD_RESIZABLE) {}
  afx_msg LRESULT OnPaintMessage(WPARAM, LPARAM) {
    g_log.push_back("other-signature paint");
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COtherSignatureDialog, CExtResizableDialog)
  ON_MESSAGE(WM_PAINT, COtherSignatureDialog::OnPaintMessage)
END_MESSAGE_MAP()

// The dialog as a top-level window or as a child of a host window.
bool CreateAs(CExtResizableDialog& dlg, CWnd& host, bool bChild) {
  if (!dlg.Create(IDD_RESIZABLE, bChild ? &host : nullptr)) return false;
  if (bChild) {
    dlg.ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    ::SetParent(dlg.m_hWnd, host.m_hWnd);
  }
  return true;
}

TEST_F(LookFixture, OwnPaintHandlerRunsAfterTheBackgroundOfATopLevelDialogAndInsteadOfItInAChild) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  struct {
    const char* what;
    CExtResizableDialog* pDlg;
    bool bChild;
    const char* expected;
  } const cases[] = {
      {"own, top-level", new COwnPaintDialog, false, "background, painted, own paint"},
      {"own, child", new COwnPaintDialog, true, "own paint"},
      {"base's, top-level", new CInheritedPaintDialog, false, "background, painted"},
      {"base's, child", new CInheritedPaintDialog, true, "background, painted"},
      {"other signature, top-level", new COtherSignatureDialog, false, "background, painted"},
      {"other signature, child", new COtherSignatureDialog, true, "background, painted"},
      {"none, child", new CExtResizableDialog(IDD_RESIZABLE), true, "background, painted"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(CreateAs(*c.pDlg, host, c.bChild)) << c.what;
    g_log.clear();
    c.pDlg->SendMessage(WM_PAINT);
    EXPECT_EQ(c.expected, Joined()) << c.what;
    c.pDlg->DestroyWindow();
    delete c.pDlg;
  }
  host.DestroyWindow();
}

TEST_F(LookFixture, OwnEraseHandlerGetsTheDc) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  COwnPaintDialog own;
  CInheritedPaintDialog inherited;
  ASSERT_TRUE(CreateAs(own, host, false));
  ASSERT_TRUE(CreateAs(inherited, host, false));
  HDC hDC = ::GetDC(own.m_hWnd);
  // With clipped children and an inherited background a dialog does not
  // erase at all, unless its own class erases.
  own.ModifyStyle(0, WS_CLIPCHILDREN);
  inherited.ModifyStyle(0, WS_CLIPCHILDREN);
  EXPECT_EQ(7, own.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC)));
  EXPECT_EQ("own erase with DC", Joined());
  g_log.clear();
  EXPECT_EQ(1, inherited.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC)));
  EXPECT_EQ("", Joined());
  // Otherwise the message goes on as for any window: the base's entry.
  inherited.ModifyStyle(WS_CLIPCHILDREN, 0);
  EXPECT_EQ(7, inherited.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC)));
  EXPECT_EQ("own erase with DC", Joined());
  ::ReleaseDC(own.m_hWnd, hDC);
  own.DestroyWindow();
  inherited.DestroyWindow();
  host.DestroyWindow();
}

// Idle updates ------------------------------------------------------------------

// A control bar that counts its idle updates; it may call back into its
// dialog from one, as a bar's command handlers can.
class CProbeBar : public CControlBar {
 public:
  int m_nUpdates = 0, m_nDepth = 0, m_nMaxDepth = 0;
  WPARAM m_wLast = 0;
  bool m_bCallBack = false;
  BOOL Create(CWnd* pParent) {
    m_dwStyle = CBRS_TOP;
    return CWnd::Create(nullptr, "probe bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), pParent, 0xE811);
  }
  CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(100, 20); }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IDLEUPDATECMDUI) {
      ++m_nUpdates;
      m_wLast = wParam;
      m_nMaxDepth = std::max(m_nMaxDepth, ++m_nDepth);
      if (m_bCallBack) GetParent()->SendMessage(WM_APP + 9);
      --m_nDepth;
      return 0;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
  }
};

// A child window that is not a bar, counting the same message.
class CProbeChild : public CWnd {
 public:
  int m_nUpdates = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IDLEUPDATECMDUI) ++m_nUpdates;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Notes the bar's updates so far when its destruction starts.
class CIdleDialog : public CExtResizableDialog {
 public:
  CIdleDialog() : CExtResizableDialog(IDD_RESIZABLE) {}
  CProbeBar* m_pBar = nullptr;
  int m_nUpdatesAtDestroy = -1;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DESTROY && m_pBar != nullptr) m_nUpdatesAtDestroy = m_pBar->m_nUpdates;
    return CExtResizableDialog::WindowProc(message, wParam, lParam);
  }
};

class IdleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dlg.Create(IDD_RESIZABLE, nullptr));
    ASSERT_TRUE(m_bar.Create(&m_dlg));
    ASSERT_TRUE(m_child.Create(AfxRegisterWndClass(0), "child", WS_CHILD, CRect(0, 30, 50, 50), &m_dlg, 7));
    m_dlg.m_pBar = &m_bar;
    m_msgSaved = AfxGetThreadState()->m_msgCur;
  }
  void TearDown() override {
    AfxGetThreadState()->m_msgCur = m_msgSaved;
    if (m_dlg.GetSafeHwnd() != NULL) m_dlg.DestroyWindow();
  }
  // As the thread's loop does: the message becomes the current one and is
  // handled (here by a plain sent message to the dialog), then the loop asks
  // whether it goes idle after it.
  bool Handle(UINT nCurrent, POINT pt) {
    MSG& msg = AfxGetThreadState()->m_msgCur;
    msg = MSG{m_dlg.m_hWnd, nCurrent, 0, 0, 0, pt};
    m_dlg.SendMessage(WM_NULL);
    return AfxIsIdleMessage(&msg) != FALSE;
  }

  CIdleDialog m_dlg;
  CProbeBar m_bar;
  CProbeChild m_child;
  MSG m_msgSaved = {};
};

TEST_F(IdleFixture, BarsAreUpdatedAfterMessagesThatMakeTheThreadIdle) {
  struct {
    const char* what;
    UINT nCurrent;
    POINT pt;
    int nUpdates;  // of the bar while the dialog handled a message
  } const cases[] = {
      {"a command", WM_COMMAND, {5, 5}, 1},
      {"a paint", WM_PAINT, {5, 5}, 0},
      {"the caret blink", 0x0118, {5, 5}, 0},
      {"a move to a new place", WM_MOUSEMOVE, {40, 50}, 1},
      {"a move to the same place", WM_MOUSEMOVE, {40, 50}, 0},
      {"a move elsewhere", WM_MOUSEMOVE, {41, 50}, 1},
      {"a key", WM_KEYDOWN, {41, 50}, 1},
  };
  for (const auto& c : cases) {
    const int nBefore = m_bar.m_nUpdates;
    const bool bLoopIdle = Handle(c.nCurrent, c.pt);
    EXPECT_EQ(c.nUpdates, m_bar.m_nUpdates - nBefore) << c.what;
    if (c.nUpdates > 0) {
      EXPECT_EQ(WPARAM(TRUE), m_bar.m_wLast) << c.what;
    }
    // The thread's own loop sees the message as the dialog did.
    EXPECT_EQ(c.nUpdates > 0, bLoopIdle) << c.what;
  }
  EXPECT_EQ(0, m_child.m_nUpdates);
}

TEST_F(IdleFixture, AnUpdateIsNeverNested) {
  m_bar.m_bCallBack = true;
  m_bar.m_nUpdates = 0;
  Handle(WM_COMMAND, POINT{5, 5});
  EXPECT_EQ(1, m_bar.m_nUpdates);
  EXPECT_EQ(1, m_bar.m_nMaxDepth);
}

TEST_F(IdleFixture, NoUpdateWhileTheDialogIsDestroyed) {
  AfxGetThreadState()->m_msgCur = MSG{m_dlg.m_hWnd, WM_COMMAND, 0, 0, 0, {5, 5}};
  m_dlg.DestroyWindow();
  // (Messages before WM_DESTROY, such as the hiding, still update.)
  EXPECT_EQ(m_dlg.m_nUpdatesAtDestroy, m_bar.m_nUpdates);
  EXPECT_NE(-1, m_dlg.m_nUpdatesAtDestroy);
}

}  // namespace
