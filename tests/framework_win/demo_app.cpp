// A dialog-based program built only on the framework: its application
// object shows a dialog with every control of the window layer. Run without
// arguments it takes a screenshot of the dialog (every_control.png in the
// working folder) and checks a few pixels; run with --keys it waits for the
// keyboard (Tab Tab Tab Space Return, sent by the test script through the
// virtual desktop) and writes what the keys did to keys.txt.
#include "afxcmn.h"

#include <cstdio>

#include "dialogs.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

const COLORREF kOwnerDrawFill = RGB(0x20, 0x90, 0x40);
constexpr UINT_PTR kTimeoutTimer = 1;
constexpr UINT_PTR kReadyTimer = 2;
// How long the screen may take to show the painted dialog.
constexpr DWORD kPaintWaitMs = 20000;

class COwnerDrawnButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    pDC->FillSolidRect(&rc, kOwnerDrawFill);
    pDC->Draw3dRect(&rc, RGB(255, 255, 255), RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    CString text;
    GetWindowText(text);
    pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

class CEveryControlDialog : public CDialog {
 public:
  CEveryControlDialog() : CDialog(IDD_ALL) {}
  CEdit m_edit;
  CComboBox m_combo;
  CListBox m_list;
  CButton m_check, m_radio1;
  COwnerDrawnButton m_ownerDrawn;
  CProgressCtrl m_progress;
  CTabCtrl m_tab;
  CListCtrl m_listView;
  CStatic m_label;
  CToolTipCtrl m_tips;
  std::vector<int> m_focusAfterTab;
  UINT m_nTimeoutMs = 0;
  int m_nCheckOnExit = -1;

  void OnOK() override {
    m_nCheckOnExit = m_check.GetCheck();
    CDialog::OnOK();
  }
  // With keys to come: "keys.ready" is written once the dialog is the
  // foreground window with the focus on one of its controls, so that the
  // script types only into a dialog that takes keys (on a slow machine the
  // window is on the screen well before that).
  bool m_bSayReady = false;

  afx_msg void OnTimer(UINT_PTR id) {
    if (id == kReadyTimer) {
      SayReadyOnceActive();
      return;
    }
    EndDialog(99);
  }

  void SayReadyOnceActive() {
    HWND hFocus = ::GetFocus();
    if (::GetForegroundWindow() != m_hWnd || hFocus == nullptr || !::IsChild(m_hWnd, hFocus)) return;
    KillTimer(kReadyTimer);
    if (FILE* f = std::fopen("keys.ready", "w")) std::fclose(f);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_EDIT, m_edit);
    DDX_Control(pDX, IDC_COMBO, m_combo);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_CHECK, m_check);
    DDX_Control(pDX, IDC_RADIO1, m_radio1);
    DDX_Control(pDX, IDC_OWNERDRAW, m_ownerDrawn);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_TAB, m_tab);
    DDX_Control(pDX, IDC_LISTVIEW, m_listView);
    DDX_Control(pDX, IDC_LABEL, m_label);
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_edit.SetWindowText("Orvo5");
    m_combo.SetCurSel(0);
    m_list.SetCurSel(1);
    m_radio1.SetCheck(BST_CHECKED);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(60);
    m_tab.InsertItem(0, "General");
    m_tab.InsertItem(1, "Network");
    m_listView.InsertColumn(0, "Name", LVCFMT_LEFT, 70);
    m_listView.InsertColumn(1, "State", LVCFMT_LEFT, 60);
    m_listView.InsertItem(0, "alice");
    m_listView.SetItemText(0, 1, "online");
    m_listView.InsertItem(1, "bob");
    m_listView.SetItemText(1, 1, "away");
    m_tips.Create(this);
    m_tips.AddTool(&m_edit, "Your name");
    m_tips.Activate(TRUE);
    if (m_nTimeoutMs != 0) SetTimer(kTimeoutTimer, m_nTimeoutMs, nullptr);
    if (m_bSayReady) SetTimer(kReadyTimer, 50, nullptr);
    return TRUE;
  }

  BOOL PreTranslateMessage(MSG* pMsg) override {
    BOOL bDone = CDialog::PreTranslateMessage(pMsg);
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
      HWND hFocus = ::GetFocus();
      m_focusAfterTab.push_back(hFocus != nullptr ? ::GetDlgCtrlID(hFocus) : 0);
    }
    return bDone;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEveryControlDialog, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

void Pump(DWORD ms) {
  DWORD end = ::GetTickCount() + ms;
  while (static_cast<LONG>(end - ::GetTickCount()) > 0) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    ::Sleep(10);
  }
}

class CDemoApp : public CWinApp {
 public:
  CDemoApp() : CWinApp("Every control") {}
  int m_nResult = 1;

  BOOL InitInstance() override {
    CWinApp::InitInstance();
    if (CString(m_lpCmdLine).Find("--keys") >= 0) {
      m_nResult = RunKeys();
    } else {
      m_nResult = RunScreenshot();
    }
    return FALSE;  // all done inside InitInstance
  }
  int ExitInstance() override {
    CWinApp::ExitInstance();
    return m_nResult;
  }

  // Until the screen shows the painted dialog (a loaded machine may take
  // seconds to paint it), then once more for the picture and the checks.
  int RunScreenshot() {
    CEveryControlDialog dlg;
    if (!dlg.Create(IDD_ALL)) {
      std::fprintf(stderr, "demo: the dialog could not be created (error %lu)\n", ::GetLastError());
      return 2;
    }
    m_pMainWnd = &dlg;
    dlg.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    const DWORD deadline = ::GetTickCount() + orvo::test::ScaledWaitMs(kPaintWaitMs);
    orvo::test::Image shot;
    int result = 0;
    do {
      Pump(100);
      shot = TakeShot(dlg);
      result = CheckShot(dlg, shot, false);
    } while (result != 0 && static_cast<LONG>(deadline - ::GetTickCount()) > 0);
    if (!orvo::test::WritePng("every_control.png", shot)) {
      std::fprintf(stderr, "demo: every_control.png could not be written\n");
      return 3;
    }
    result = CheckShot(dlg, shot, true);
    dlg.DestroyWindow();  // clears m_pMainWnd and posts WM_QUIT
    return result;
  }

  static orvo::test::Image TakeShot(CWnd& dlg) {
    CRect rc;
    dlg.GetWindowRect(&rc);
    return orvo::test::CaptureScreen(rc);
  }

  // 0 when the picture shows the owner-drawn button's fill and a progress
  // bar whose filled part differs from its empty part; else 4 or 5, and
  // with say, what was seen on the standard error.
  static int CheckShot(CWnd& dlg, const orvo::test::Image& shot, bool say) {
    CRect rc;
    dlg.GetWindowRect(&rc);
    CRect rcButton;
    dlg.GetDlgItem(IDC_OWNERDRAW)->GetWindowRect(&rcButton);
    CPoint c(rcButton.CenterPoint().x - rc.left, rcButton.CenterPoint().y - rc.top);
    std::size_t at = (static_cast<std::size_t>(c.y + 6) * shot.width + c.x) * 3;
    if (at + 2 >= shot.pixels.size()) {
      if (say) std::fprintf(stderr, "demo: the screenshot (%dx%d) misses the button\n", shot.width, shot.height);
      return 4;
    }
    if (shot.pixels[at] != GetRValue(kOwnerDrawFill) || shot.pixels[at + 1] != GetGValue(kOwnerDrawFill) ||
        shot.pixels[at + 2] != GetBValue(kOwnerDrawFill)) {
      if (say)
        std::fprintf(stderr, "demo: the owner-drawn button shows %d,%d,%d at (%ld,%ld), expected %d,%d,%d\n",
                     shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2], c.x, c.y + 6,
                     GetRValue(kOwnerDrawFill), GetGValue(kOwnerDrawFill), GetBValue(kOwnerDrawFill));
      return 4;
    }
    CRect rcProgress;
    dlg.GetDlgItem(IDC_PROGRESS)->GetWindowRect(&rcProgress);
    int y = rcProgress.CenterPoint().y - rc.top;
    std::size_t filled = (static_cast<std::size_t>(y) * shot.width + (rcProgress.left - rc.left + 10)) * 3;
    std::size_t empty = (static_cast<std::size_t>(y) * shot.width + (rcProgress.right - rc.left - 10)) * 3;
    if (shot.pixels[filled] == shot.pixels[empty] && shot.pixels[filled + 1] == shot.pixels[empty + 1] &&
        shot.pixels[filled + 2] == shot.pixels[empty + 2]) {
      if (say)
        std::fprintf(stderr, "demo: the progress bar shows %d,%d,%d filled and empty alike\n", shot.pixels[filled],
                     shot.pixels[filled + 1], shot.pixels[filled + 2]);
      return 5;
    }
    return 0;
  }

  int RunKeys() {
    CEveryControlDialog dlg;
    dlg.m_nTimeoutMs = orvo::test::ScaledWaitMs(30000);  // ends itself when no key comes
    dlg.m_bSayReady = true;
    INT_PTR result = dlg.DoModal();
    FILE* f = std::fopen("keys.txt", "w");
    if (f == nullptr) return 6;
    std::fprintf(f, "result %d\n", static_cast<int>(result));
    std::fprintf(f, "focus");
    for (int id : dlg.m_focusAfterTab) std::fprintf(f, " %d", id);
    std::fprintf(f, "\ncheck %d\n", dlg.m_nCheckOnExit);
    std::fclose(f);
    return 0;
  }
};

CDemoApp theApp;

}  // namespace
