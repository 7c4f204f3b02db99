// The resizable dialog as a program of its own, for real drags of its size
// gripper through Wine's virtual desktop (resizable_drag_test.sh). Its four
// controls are anchored: "Fixed" to the top-left corner, the edit box
// stretched from the top-left to the bottom-right corner, "Corner" to the
// bottom-right corner, "Right" from the middle of the top edge to its
// right end. The placement is kept in drag.ini in the working folder.
//
//   resizable_drag_app.exe STATES
//
// It writes to drag.txt in the working folder, each time the dialog has
// settled (at the start, once it is the foreground window, and after every
// sizing loop):
//   state <n> window <l> <t> <r> <b> client <x> <y> <cx> <cy> gripper <x> <y> min <cx> <cy>
// (screen coordinates; client: the client area's screen origin and size;
// gripper: the centre of the size gripper; min: the minimum tracking size),
// then the dialog's window tree between "tree <n>" and "end tree"; and
// "loop <n> entered" as the dialog enters its n-th sizing or moving loop. After
// STATES states the dialog closes itself (storing its placement) and the
// program writes "end"; after 90 s without a new state, "timed out".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExtResizableDialog.h"
#include "resizable_dialog.h"
#include "window_tree.h"
#include "test_support.h"

namespace {

// How long the program waits for the script's next step before it ends
// itself: a minute and a half here, longer on a slower machine.
const DWORD kIdleLimitMs = orvo::test::ScaledWaitMs(90000);
const UINT_PTR kWatchTimer = 7;
const UINT kMsgSettled = WM_APP + 1;

FILE* g_pOut = nullptr;

void Say(const std::string& strLine) {
  std::fprintf(g_pOut, "%s\n", strLine.c_str());
  std::fflush(g_pOut);
}

std::string Numbers(std::initializer_list<long> values) {
  std::string s;
  for (long v : values) s += " " + std::to_string(v);
  return s;
}

class CDragDialog : public CExtResizableDialog {
 public:
  CDragDialog() : CExtResizableDialog(IDD_RESIZABLE) {}
  int m_nStates = 0;
  int m_nLoops = 0;
  int m_nLastState = 1;
  DWORD m_dwLast = 0;

  BOOL OnInitDialog() override {
    CExtResizableDialog::OnInitDialog();
    AnchorChild(Item(IDC_RZ_FIXED), ExtAnchorPresets::kTopLeft, ExtAnchorPresets::kTopLeft);
    AnchorChild(Item(IDC_RZ_STRETCH), ExtAnchorPresets::kTopLeft, ExtAnchorPresets::kBottomRight);
    AnchorChild(Item(IDC_RZ_CORNER), ExtAnchorPresets::kBottomRight, ExtAnchorPresets::kBottomRight);
    AnchorChild(Item(IDC_RZ_RIGHT), SIZE{50, 0}, ExtAnchorPresets::kTopRight);
    EnablePlacementMemory("Placement", "Drag");
    m_dwLast = ::GetTickCount();
    SetTimer(kWatchTimer, 100, nullptr);
    return TRUE;
  }
  HWND Item(int nId) { return ::GetDlgItem(m_hWnd, nId); }

  void SayState() {
    ++m_nStates;
    m_dwLast = ::GetTickCount();
    CRect rcWindow, rcClient, rcGripper;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    GetGripper().GetWindowRect(&rcGripper);
    const CPoint ptGripper = rcGripper.CenterPoint();
    Say("state" + Numbers({m_nStates}) + " window" +
        Numbers({rcWindow.left, rcWindow.top, rcWindow.right, rcWindow.bottom}) + " client" +
        Numbers({rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height()}) + " gripper" +
        Numbers({ptGripper.x, ptGripper.y}) + " min" +
        Numbers({m_anchor.m_limits.cxMinTrack, m_anchor.m_limits.cyMinTrack}));
    Say("tree" + Numbers({m_nStates}));
    std::fputs(orvo::test::FormatWindowTree(orvo::test::ReadWindowTree(m_hWnd)).c_str(), g_pOut);
    Say("end tree");
    if (m_nStates >= m_nLastState) EndDialog(IDOK);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_ENTERSIZEMOVE:
        Say("loop" + Numbers({++m_nLoops}) + " entered");
        m_dwLast = ::GetTickCount();
        break;
      case WM_EXITSIZEMOVE:
        // The last WM_SIZE and its layout came before this.
        ::PostMessageA(m_hWnd, kMsgSettled, 0, 0);
        break;
      case kMsgSettled:
        SayState();
        return 0;
      case WM_TIMER:
        if (wParam != kWatchTimer) break;
        // The first state once the dialog shows as the active window: on a
        // slow machine it is on the screen well before that, and the
        // script's first drag comes after this state.
        if (m_nStates == 0 && IsWindowVisible() && ::GetForegroundWindow() == m_hWnd) SayState();
        if (::GetTickCount() - m_dwLast > kIdleLimitMs) {
          Say("timed out");
          EndDialog(IDABORT);
        }
        return 0;
    }
    return CExtResizableDialog::WindowProc(message, wParam, lParam);
  }
};

class CDragApp : public CWinApp {
 public:
  CDragApp() : CWinApp("ResizableDrag") {}
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    // The profile is an INI file in the working folder (the test's own).
    char szIni[MAX_PATH];
    if (::GetFullPathNameA("drag.ini", sizeof(szIni), szIni, nullptr) == 0) return FALSE;
    std::free(const_cast<LPTSTR>(m_pszProfileName));
    m_pszProfileName = _strdup(szIni);
    g_pOut = std::fopen("drag.txt", "w");
    if (g_pOut == nullptr) return FALSE;
    CDragDialog dlg;
    if (__argc > 1) dlg.m_nLastState = std::atoi(__argv[1]);
    const INT_PTR nResult = dlg.DoModal();
    Say(nResult == IDOK ? "end" : "end " + std::to_string(nResult));
    std::fclose(g_pOut);
    return FALSE;
  }
};

CDragApp theApp;

}  // namespace
