// A frame built only on the framework with one bar docked at its top, for
// real mouse drags through Wine's virtual desktop (dock_drag_test.sh). The
// program writes each change of the bar's dock bar to dock_drag.txt in the
// working folder, with the screen point the next step needs:
//   docked <dock bar id> <x> <y>     x y: a point on the bar's gripper
//   floating <dock bar id> <x> <y>   x y: a point on the floating caption
// and "target <x> <y>" once: where a drag re-docks the bar at the top. The
// first line "docked" comes once the frame is the foreground window (on a
// slow machine it is on the screen well before that), so the script's first
// drag meets an active frame. It ends after the fifth change, or after 90 s
// without one. Each mouse button message the program takes is written too,
//   input <message> <x> <y> <time>   (its screen point and message time)
// so that a step that changed nothing shows what reached the program.
#include "afxext.h"

#include <cstdio>

#include "test_support.h"

namespace {

const UINT kIdBar = AFX_IDW_TOOLBAR + 0x30;
const UINT_PTR kPollTimer = 1;
const int kMaxChanges = 5;
// How long the program waits for the script's next step before it ends
// itself: a minute and a half here, longer on a slower machine.
const DWORD kIdleLimitMs = orvo::test::ScaledWaitMs(90000);

class CGripBar : public CControlBar {
 public:
  BOOL Create(CWnd* pParent) {
    m_dwStyle = CBRS_TOP | CBRS_GRIPPER;
    return CWnd::Create(nullptr, "Grip bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 28), pParent, kIdBar);
  }
  CSize CalcFixedLayout(BOOL, BOOL bHorz) override { return bHorz ? CSize(160, 28) : CSize(28, 120); }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

class CDragFrame : public CFrameWnd {
 public:
  CStatusBar m_status;
  CGripBar m_bar;
  UINT m_nLastDock = 0;
  int m_nChanges = 0;
  DWORD m_dwLastChange = 0;
  FILE* m_pOut = nullptr;

  void Say(const char* pszFormat, int a, int b, int c) {
    std::fprintf(m_pOut, pszFormat, a, b, c);
    std::fflush(m_pOut);
  }
  void SayInput(const MSG& msg) {
    static const struct {
      UINT nMessage;
      const char* pszName;
    } kNames[] = {{WM_LBUTTONDOWN, "down"},     {WM_LBUTTONUP, "up"},         {WM_LBUTTONDBLCLK, "dblclk"},
                  {WM_NCLBUTTONDOWN, "ncdown"}, {WM_NCLBUTTONUP, "ncup"},     {WM_NCLBUTTONDBLCLK, "ncdblclk"}};
    for (const auto& name : kNames) {
      if (name.nMessage != msg.message || m_pOut == nullptr) continue;
      std::fprintf(m_pOut, "input %s %d %d %lu\n", name.pszName, static_cast<int>(msg.pt.x),
                   static_cast<int>(msg.pt.y), static_cast<unsigned long>(msg.time));
      std::fflush(m_pOut);
    }
  }
  afx_msg void OnTimer(UINT_PTR) {
    UINT nDock = m_bar.m_pDockBar != nullptr ? static_cast<UINT>(m_bar.m_pDockBar->GetDlgCtrlID()) : 0;
    bool bTimedOut = ::GetTickCount() - m_dwLastChange > kIdleLimitMs;
    // The first state once the frame is the foreground window.
    bool bMaySay = m_nChanges > 0 || ::GetForegroundWindow() == m_hWnd;
    if (bMaySay && nDock != m_nLastDock) {
      m_nLastDock = nDock;
      m_dwLastChange = ::GetTickCount();
      CRect rect;
      if (m_bar.IsFloating()) {
        CWnd* pMini = m_bar.GetParentFrame();
        CRect rectClient;
        pMini->GetWindowRect(&rect);
        pMini->GetClientRect(&rectClient);
        pMini->ClientToScreen(&rectClient);
        Say("floating %d %d %d\n", static_cast<int>(nDock), rect.left + 30, (rect.top + rectClient.top) / 2);
      } else {
        m_bar.GetWindowRect(&rect);
        Say("docked %d %d %d\n", static_cast<int>(nDock), rect.left + 10, rect.CenterPoint().y);
      }
      ++m_nChanges;
    }
    if (m_nChanges >= kMaxChanges || bTimedOut) {
      KillTimer(kPollTimer);
      std::fprintf(m_pOut, bTimedOut ? "timed out\n" : "end\n");
      std::fclose(m_pOut);
      m_pOut = nullptr;
      DestroyWindow();  // the main window: ends the program
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDragFrame, CFrameWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

LRESULT CALLBACK TakenMessage(int nCode, WPARAM wParam, LPARAM lParam);

class CDragApp : public CWinApp {
 public:
  CDragApp() : CWinApp("Dock drag") {}
  HHOOK m_hInputHook = nullptr;
  int ExitInstance() override {
    if (m_hInputHook != nullptr) ::UnhookWindowsHookEx(m_hInputHook);
    m_hInputHook = nullptr;
    return CWinApp::ExitInstance();
  }
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    FILE* pOut = std::fopen("dock_drag.txt", "w");
    if (pOut == nullptr) return FALSE;
    CDragFrame* pFrame = new CDragFrame;
    pFrame->m_pOut = pOut;
    if (!pFrame->Create(nullptr, "Dock drag", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 40, 540, 400))) {
      std::fclose(pOut);
      return FALSE;
    }
    m_pMainWnd = pFrame;
    pFrame->m_status.Create(pFrame);
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    pFrame->m_bar.Create(pFrame);
    pFrame->m_bar.EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&pFrame->m_bar, AFX_IDW_DOCKBAR_TOP);
    pFrame->ShowWindow(SW_SHOW);
    pFrame->RecalcLayout();
    pFrame->UpdateWindow();
    // A drop here meets the top dock bar (the top edge of the client area).
    CPoint target(250, 2);
    pFrame->ClientToScreen(&target);
    std::fprintf(pOut, "target %d %d\n", static_cast<int>(target.x), static_cast<int>(target.y));
    pFrame->m_dwLastChange = ::GetTickCount();
    m_hInputHook = ::SetWindowsHookExA(WH_GETMESSAGE, TakenMessage, nullptr, ::GetCurrentThreadId());
    pFrame->SetTimer(kPollTimer, 50, nullptr);
    return TRUE;  // runs the message loop
  }
};

CDragApp theApp;

// Every message the thread takes, the drag loops' own included.
LRESULT CALLBACK TakenMessage(int nCode, WPARAM wParam, LPARAM lParam) {
  auto* pFrame = static_cast<CDragFrame*>(theApp.m_pMainWnd);
  if (nCode == HC_ACTION && wParam == PM_REMOVE && pFrame != nullptr)
    pFrame->SayInput(*reinterpret_cast<const MSG*>(lParam));
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

}  // namespace
