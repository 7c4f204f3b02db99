// Two rules of the resizable dialog's message handling, on real windows:
// - WM_PAINT: a dialog's own paint handler (an entry of its own class's
//   message map with the usual signature) runs after the themed background
//   in a dialog without a parent or owner, drawing into the whole region to
//   repaint, and instead of the background in an owned or child dialog; an entry
//   only in a base class's map, or one of another signature, is no own
//   handler: the background is painted and the entry is not called. The
//   look hears after each themed background that it was painted. An own
//   WM_ERASEBKGND entry is called with the DC.
// - Idle updates: when the thread's current message is one after which the
//   thread goes idle, the dialog sends the control bars among its children
//   WM_IDLEUPDATECMDUI (TRUE) after handling any message; never nested,
//   never while it is being destroyed, and without hiding a mouse move
//   from the thread's own idle check.
// - Control colours: the face brush, transparent statics, no brush over an
//   inherited background, the system's answer for the rest.
// - Keys: offered to the bar that holds a page, then to the page's bars.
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

// The dialog as a top-level window without a parent, as a popup owned by
// a host window, or as a child of it.
enum class Place { kTopLevel, kOwned, kChild };
bool CreateAs(CExtResizableDialog& dlg, CWnd& host, Place ePlace) {
  if (!dlg.Create(IDD_RESIZABLE, ePlace != Place::kTopLevel ? &host : nullptr)) return false;
  if (ePlace == Place::kChild) {
    dlg.ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    ::SetParent(dlg.m_hWnd, host.m_hWnd);
  }
  return true;
}

TEST_F(LookFixture, OwnPaintHandlerRunsAfterTheBackgroundOfATopLevelDialogAndInsteadOfItInAChild) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  const Place kTop = Place::kTopLevel, kOwned = Place::kOwned, kChild = Place::kChild;
  struct {
    const char* what;
    CExtResizableDialog* pDlg;
    Place ePlace;
    const char* expected;
  } const cases[] = {
      {"own, top-level", new COwnPaintDialog, kTop, "background, painted, own paint"},
      {"own, owned", new COwnPaintDialog, kOwned, "own paint"},
      {"own, child", new COwnPaintDialog, kChild, "own paint"},
      {"base's, top-level", new CInheritedPaintDialog, kTop, "background, painted"},
      {"base's, owned", new CInheritedPaintDialog, kOwned, "background, painted"},
      {"base's, child", new CInheritedPaintDialog, kChild, "background, painted"},
      {"other signature, top-level", new COtherSignatureDialog, kTop, "background, painted"},
      {"other signature, child", new COtherSignatureDialog, kChild, "background, painted"},
      {"none, owned", new CExtResizableDialog(IDD_RESIZABLE), kOwned, "background, painted"},
      {"none, child", new CExtResizableDialog(IDD_RESIZABLE), kChild, "background, painted"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(CreateAs(*c.pDlg, host, c.ePlace)) << c.what;
    g_log.clear();
    c.pDlg->SendMessage(WM_PAINT);
    EXPECT_EQ(c.expected, Joined()) << c.what;
    c.pDlg->DestroyWindow();
    delete c.pDlg;
  }
  host.DestroyWindow();
}

// A dialog whose own paint handler draws: what the window has to repaint
// reaches the handler's paint DC whole, also after the themed background
// of a parentless dialog.
class CDrawingDialog : public CExtResizableDialog {
 public:
  CDrawingDialog() : CExtResizableDialog(IDD_RESIZABLE) {}
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    m_nClip = ::GetClipBox(dc.m_hDC, &m_rcClip);
    dc.FillSolidRect(&m_rcClip, RGB(200, 0, 0));
  }
  int m_nClip = -1;
  RECT m_rcClip = {};
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDrawingDialog, CExtResizableDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(LookFixture, OwnPaintHandlerDrawsIntoTheWholeUpdateRegion) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  // Both shown at once: only the first becomes active, and only hiding the
  // active one waits on the display (without a window manager).
  CDrawingDialog parentless, owned;
  ASSERT_TRUE(CreateAs(parentless, host, Place::kTopLevel));
  ASSERT_TRUE(CreateAs(owned, host, Place::kOwned));
  const struct {
    const char* what;
    CDrawingDialog* pDlg;
  } cases[] = {{"parentless", &parentless}, {"owned", &owned}};
  for (const auto& c : cases) {
    c.pDlg->SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    c.pDlg->UpdateWindow();
  }
  for (const auto& c : cases) {
    CDrawingDialog& dlg = *c.pDlg;
    const RECT rcPart = {10, 10, 60, 40};
    dlg.InvalidateRect(&rcPart, TRUE);
    g_log.clear();
    dlg.m_nClip = -1;
    dlg.UpdateWindow();
    EXPECT_TRUE(dlg.m_nClip == SIMPLEREGION || dlg.m_nClip == COMPLEXREGION)
        << c.what << ": the handler's clip region " << dlg.m_nClip << ", its box " << dlg.m_rcClip.left << ","
        << dlg.m_rcClip.top << "-" << dlg.m_rcClip.right << "," << dlg.m_rcClip.bottom << " after " << Joined();
    EXPECT_TRUE(::EqualRect(&rcPart, &dlg.m_rcClip)) << c.what;
    // Painted once: nothing is left to repaint.
    EXPECT_FALSE(::GetUpdateRect(dlg.m_hWnd, nullptr, FALSE)) << c.what;
  }
  owned.DestroyWindow();
  parentless.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(LookFixture, OwnEraseHandlerGetsTheDc) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  COwnPaintDialog own;
  CInheritedPaintDialog inherited;
  ASSERT_TRUE(CreateAs(own, host, Place::kTopLevel));
  ASSERT_TRUE(CreateAs(inherited, host, Place::kTopLevel));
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

namespace {

// Control colours ---------------------------------------------------------------

// An XP look whose dialog face (colour 1000) the test chooses, and whether
// backgrounds are inherited.
class CFaceLook : public CExtPaintManagerXP {
 public:
  COLORREF m_clrFace = RGB(10, 200, 30);
  bool m_bInherited = false;
  COLORREF GetColor(int nColorId, CObject* pHelperSrc, LPARAM lParam) override {
    if (nColorId == kExtClr3dFaceOut) return m_clrFace;
    return CExtPaintManagerXP::GetColor(nColorId, pHelperSrc, lParam);
  }
  bool IsBackgroundInherited(CObject*, LPARAM) override { return m_bInherited; }
};

COLORREF BrushColour(LRESULT lBrush) {
  LOGBRUSH lb = {};
  if (lBrush == 0 || ::GetObjectA(reinterpret_cast<HBRUSH>(lBrush), sizeof(lb), &lb) == 0) return CLR_INVALID;
  return lb.lbColor;
}

// WM_CTLCOLOR*: dialogs, message boxes and plain statics get the one face
// brush of the look's colour 1000 (made again when that colour changes),
// statics drawn transparently; a static of a child page with an inherited
// background gets no brush at all; edits, list boxes, buttons and scroll
// bars, and statics of another class, keep the system's answer.
TEST(ControlColours, FaceBrushTransparentStaticsAndTheSystemsAnswerForTheRest) {
  CFaceLook* pLook = new CFaceLook;
  ASSERT_TRUE(InstallPaintManager(pLook));
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  CExtResizableDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
  HWND hStatic = dlg.GetDlgItem(IDC_RZ_FIXED)->m_hWnd;
  HWND hButton = dlg.GetDlgItem(IDC_RZ_CORNER)->m_hWnd;
  HDC hDC = ::GetDC(dlg.m_hWnd);
  auto ask = [&](CWnd& wnd, UINT message, HWND hControl, int* pnMode) {
    ::SetBkMode(hDC, OPAQUE);
    const LRESULT lResult = wnd.SendMessage(message, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hControl));
    if (pnMode != nullptr) *pnMode = ::GetBkMode(hDC);
    return lResult;
  };
  int nMode = 0;
  const LRESULT lFace = ask(dlg, WM_CTLCOLORDLG, dlg.m_hWnd, nullptr);
  EXPECT_EQ(RGB(10, 200, 30), BrushColour(lFace));
  EXPECT_EQ(lFace, ask(dlg, WM_CTLCOLORMSGBOX, dlg.m_hWnd, nullptr));
  EXPECT_EQ(lFace, ask(dlg, WM_CTLCOLORSTATIC, hStatic, &nMode));
  EXPECT_EQ(TRANSPARENT, nMode);
  // A button's static colour message: not of class "static".
  EXPECT_NE(lFace, ask(dlg, WM_CTLCOLORSTATIC, hButton, &nMode));
  EXPECT_EQ(OPAQUE, nMode);
  for (UINT message : {WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_CTLCOLORSCROLLBAR})
    EXPECT_NE(lFace, ask(dlg, message, hButton, nullptr)) << message;
  // Another face colour: the brush is made anew in it; the same colour
  // keeps the brush.
  pLook->m_clrFace = RGB(250, 240, 10);
  const LRESULT lNewFace = ask(dlg, WM_CTLCOLORDLG, dlg.m_hWnd, nullptr);
  EXPECT_EQ(RGB(250, 240, 10), BrushColour(lNewFace));
  EXPECT_EQ(lNewFace, ask(dlg, WM_CTLCOLORDLG, dlg.m_hWnd, nullptr));
  // A child page over an inherited background: its statics get no brush.
  pLook->m_bInherited = true;
  dlg.ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
  ::SetParent(dlg.m_hWnd, host.m_hWnd);
  EXPECT_EQ(reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)), ask(dlg, WM_CTLCOLORSTATIC, hStatic, &nMode));
  EXPECT_EQ(TRANSPARENT, nMode);
  EXPECT_EQ(RGB(250, 240, 10), BrushColour(ask(dlg, WM_CTLCOLORDLG, dlg.m_hWnd, nullptr)));
  ::ReleaseDC(dlg.m_hWnd, hDC);
  dlg.DestroyWindow();
  host.DestroyWindow();
  InstallPaintManager(new CExtPaintManagerXP);
}

// Keys offered to bars ---------------------------------------------------------

std::vector<std::string> g_keyLog;

// A bar that notes each message offered to it and may take it.
class CKeyBar : public CControlBar {
 public:
  explicit CKeyBar(const char* pszName) : m_pszName(pszName) {}
  const char* m_pszName;
  bool m_bTakes = false;
  BOOL Create(CWnd* pParent, const RECT& rc) {
    m_dwStyle = CBRS_TOP;
    return CWnd::Create(nullptr, m_pszName, WS_CHILD | WS_VISIBLE, rc, pParent, 0xE812);
  }
  CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(100, 20); }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  BOOL PreTranslateMessage(MSG*) override {
    g_keyLog.push_back(m_pszName);
    return m_bTakes ? TRUE : FALSE;
  }
};

// A page inside a bar, with two bars of its own: a key goes first to the
// bar that holds the page (not Tab, and only while the page is a visible
// child), then to the page's own bars in order, until one takes it; other
// messages go to no bar.
TEST(BarKeys, TheParentBarFirstThenTheChildBars) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
  CKeyBar parent("parent"), first("first"), second("second");
  ASSERT_TRUE(parent.Create(&host, CRect(0, 0, 390, 290)));
  CExtResizableDialog page;
  ASSERT_TRUE(page.Create(IDD_RESIZABLE, &parent));
  page.ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
  ::SetParent(page.m_hWnd, parent.m_hWnd);
  page.ShowWindow(SW_SHOWNA);
  ASSERT_TRUE(first.Create(&page, CRect(0, 0, 100, 20)));
  ASSERT_TRUE(second.Create(&page, CRect(0, 20, 100, 40)));
  const struct {
    const char* what;
    UINT message;
    WPARAM key;
    bool bParentTakes, bFirstTakes, bVisible;
    const char* offered;
    bool bTaken;
  } cases[] = {
      {"parent takes", WM_KEYDOWN, 'A', true, true, true, "parent", true},
      {"first takes", WM_KEYDOWN, 'A', false, true, true, "parent first", true},
      {"none takes", WM_KEYUP, 'A', false, false, true, "parent first second", false},
      {"tab", WM_KEYDOWN, VK_TAB, true, false, true, "first second", false},
      {"system key", WM_SYSKEYDOWN, 'A', true, false, true, "parent", true},
      {"hidden page", WM_KEYDOWN, 'A', true, false, false, "first second", false},
      {"no key", WM_MOUSEMOVE, 0, true, true, true, "", false},
  };
  for (const auto& c : cases) {
    parent.m_bTakes = c.bParentTakes;
    first.m_bTakes = c.bFirstTakes;
    page.ShowWindow(c.bVisible ? SW_SHOWNA : SW_HIDE);
    g_keyLog.clear();
    // A message for the host: the dialog manager of the page leaves it alone.
    MSG msg = {host.m_hWnd, c.message, c.key, 1, 0, {0, 0}};
    const BOOL bTaken = page.PreTranslateMessage(&msg);
    std::string offered;
    for (const std::string& s : g_keyLog) offered += (offered.empty() ? "" : " ") + s;
    EXPECT_EQ(c.offered, offered) << c.what;
    EXPECT_EQ(c.bTaken, bTaken != FALSE) << c.what;
  }
  page.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
