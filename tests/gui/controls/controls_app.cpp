// The themed controls' modal test dialog as a program of its own, for real
// input from xdotool through Wine's virtual desktop (controls_keys_test.sh).
// It writes to controls.txt in the working folder: "at <name> <x> <y>"
// lines with the screen points the script clicks, then "ready" once the
// dialog is the foreground window with the focus on one of its controls
// (input before that may reach no dialog on a slow machine); every
// WM_COMMAND the dialog receives as "cmd <id> <code>"; "menu open" when a
// drop-down takes keys and "menu closed" when it is gone; "end <result>" when the
// dialog has ended (Escape), or after 90 s without a command.
#include <cstdio>

#include "ExtCmdManager.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "controls_dialog.h"
#include "controls_test_kit.h"
#include "test_support.h"

namespace {

// How long the program waits for the script's next step before it ends
// itself: a minute and a half here, longer on a slower machine.
const DWORD kIdleLimitMs = orvo::test::ScaledWaitMs(90000);

class CControlsApp : public CWinApp {
 public:
  CControlsApp() : CWinApp("ControlsApp") {}
  BOOL InitInstance() override;
};
CControlsApp theApp;

FILE* g_pOut = nullptr;
DWORD g_dwLast = 0;

void Say(const std::string& strLine) {
  std::fprintf(g_pOut, "%s\n", strLine.c_str());
  std::fflush(g_pOut);
}

class CLoggingDialog : public orvo::test::CControlsDialog {
 public:
  bool m_bMenuOpen = false;
  bool m_bReady = false;
  BOOL OnInitDialog() override {
    orvo::test::CControlsDialog::OnInitDialog();
    SetTimer(7, 50, nullptr);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    Say("cmd " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
    g_dwLast = ::GetTickCount();
    return orvo::test::CControlsDialog::OnCommand(wParam, lParam);
  }
  void SayPoint(const char* pszName, POINT pt) {
    Say(std::string("at ") + pszName + " " + std::to_string(pt.x) + " " + std::to_string(pt.y));
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == 7) {
      if (g_dwLast == 0) {
        g_dwLast = ::GetTickCount();
        SayPoint("push", orvo::test::CentreOf(Item(IDC_CT_PUSH)));
        SayPoint("check", orvo::test::CentreOf(Item(IDC_CT_CHECK)));
        RECT rc;
        ::GetWindowRect(Item(IDC_CT_SPLIT), &rc);
        SayPoint("split-arrow", POINT{rc.right - 5, (rc.top + rc.bottom) / 2});
        SayPoint("split-main", POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
        SayPoint("edit", orvo::test::CentreOf(Item(IDC_CT_EDIT)));
        SayPoint("away", orvo::test::ClientPoint(m_hWnd, 5, 400));
      }
      const HWND hFocus = ::GetFocus();
      if (!m_bReady && ::GetForegroundWindow() == m_hWnd && hFocus != NULL && ::IsChild(m_hWnd, hFocus)) {
        m_bReady = true;
        Say("ready");
      }
      // "menu open" once the menu takes keys (its opening animation holds
      // them back until it ends), "menu closed" once its hooks are gone:
      // the script's next key then reaches the dialog.
      const MenuTrackingState& state = ExtMenuTrackingState();
      const bool bOpen = IsMenuTracking() && state.GetInputLock() == nullptr;
      const bool bClosed = !IsMenuTracking() && state.m_hKeyboardHook == NULL;
      if (!m_bMenuOpen && bOpen) {
        m_bMenuOpen = true;
        Say("menu open");
      } else if (m_bMenuOpen && bClosed) {
        m_bMenuOpen = false;
        Say("menu closed");
      }
      if (::GetTickCount() - g_dwLast > kIdleLimitMs) EndDialog(IDABORT);
      return 0;
    }
    return orvo::test::CControlsDialog::WindowProc(message, wParam, lParam);
  }
};

BOOL CControlsApp::InitInstance() {
  g_pOut = std::fopen("controls.txt", "w");
  if (g_pOut == nullptr) return FALSE;
  CLoggingDialog dlg;
  const INT_PTR nResult = dlg.DoModal();
  Say("end " + std::to_string(nResult));
  std::fclose(g_pOut);
  return FALSE;
}

}  // namespace
