// menu_bar_real_input_host: a frame or a dialog with the menu bar, for real
// input from xdotool (menu_bar_real_input_test.sh) through Wine's virtual
// desktop. It runs the program's own plain message loop (GetMessage,
// TranslateMessage, DispatchMessage: nothing pre-translated) and logs to
// menu_bar_real_input.txt, each line ending with " t=<ms>":
//   at NAME X Y      a screen point: button0.. (the buttons' centres), edit
//   ready            the host is up and active; commands are read from now
//   state kbd=K lit=L tracked=T menu=M focus=F closed=C
//                    whenever one of them changes: keyboard mode, the lit
//                    button, the button whose menu is tracked, a popup menu
//                    tracked, where the focus is (edit, bar, host, popup,
//                    none, other), and whether the dialog got Cancel or OK
//   cmd ID           a command that reached the host
//   to-edit MSG VK   a key message that reached the edit's window procedure
//                    (WM_CHAR and WM_SYSCHAR with the character's byte in hex)
//   edit HEX         the edit's text changed (its bytes in hex)
//   window CLASS L T R B
//                    answer to "tree?": the visible top-level windows of
//                    the thread other than the host (a popup menu's as
//                    ExtPopupMenuWnd), then "tree end"
//   input ...        mouse and keys as the system queued them
//   synced N         answer to "sync N" once the input before it is handled
//   end REASON
// Commands (menu_bar_real_input.in): sync N, tree?, stop.
//
//   menu_bar_real_input_host.exe frame|dialog [LOOK]
#include <windows.h>

#include <cstdio>
#include <string>

#include "ExtBarButton.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "menu_bar_host_kit.h"
#include "pm_looks.h"
#include "real_input_kit.h"
#include "test_support.h"

namespace {

class CHostApp : public CWinApp {
 public:
  CHostApp() : CWinApp("MenuBarTest") {}
};
CHostApp theApp;

const char kLogFile[] = "menu_bar_real_input.txt";
const char kCommandFile[] = "menu_bar_real_input.in";
const UINT kPollMs = 20;
// A host left without commands this long (scaled to the machine) ends
// itself: its script has gone.
const DWORD kIdleLimitMs = 60000;

orvo::test::RealInputLog g_log;
orvo::test::RealInputCommands g_commands(kCommandFile);

struct Host {
  menubarkit::CBarFrame* pFrame = nullptr;
  menubarkit::CBarDialog* pDialog = nullptr;
  CExtMenuControlBar* pBar = nullptr;
  HWND hWnd = NULL;
  std::string strState, strEdit;
  size_t nCommandsSeen = 0;
  std::vector<std::string> pendingSyncs;
  DWORD dwLastCommand = 0;
  bool bEnded = false;
};
Host g_host;

void Say(const std::string& s) { g_log.Say(s); }

void SayPoint(const std::string& strName, POINT pt) {
  Say("at " + strName + " " + std::to_string(pt.x) + " " + std::to_string(pt.y));
}

std::string FocusName() {
  const HWND hFocus = ::GetFocus();
  if (hFocus == NULL) return "none";
  if (g_host.pDialog != nullptr && hFocus == g_host.pDialog->Edit()) return "edit";
  if (hFocus == g_host.pBar->m_hWnd) return "bar";
  if (hFocus == g_host.hWnd) return "host";
  if (CWnd::FromHandlePermanent(hFocus) != nullptr &&
      CWnd::FromHandlePermanent(hFocus)->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd)))
    return "popup";
  return "other";
}

void SayState() {
  CExtMenuControlBar& bar = *g_host.pBar;
  const int nClosed = g_host.pDialog != nullptr ? g_host.pDialog->m_nCancel + g_host.pDialog->m_nOk : 0;
  const std::string s = "state kbd=" + std::to_string(bar.IsKeyboardMode() ? 1 : 0) +
                        " lit=" + std::to_string(bar.GetHighlightedIndex()) +
                        " tracked=" + std::to_string(g_bExtMenuBarTracking ? bar.GetTrackedIndex() : -1) +
                        " menu=" + std::to_string(IsMenuTracking() ? 1 : 0) + " focus=" + FocusName() +
                        " closed=" + std::to_string(nClosed);
  if (s != g_host.strState) Say(s);
  g_host.strState = s;
}

void SayCommandsAndEdit() {
  const std::vector<UINT>& cmds = g_host.pDialog != nullptr ? g_host.pDialog->m_commands : g_host.pFrame->m_commands;
  for (; g_host.nCommandsSeen < cmds.size(); ++g_host.nCommandsSeen)
    Say("cmd " + std::to_string(cmds[g_host.nCommandsSeen]));
  if (g_host.pDialog == nullptr) return;
  char sz[64] = {0};
  ::GetWindowTextA(g_host.pDialog->Edit(), sz, sizeof(sz));
  std::string strHex;
  for (const char* p = sz; *p != '\0'; ++p) {
    char hex[4];
    std::snprintf(hex, sizeof(hex), "%02x", static_cast<unsigned char>(*p));
    strHex += hex;
  }
  if (strHex != g_host.strEdit) Say("edit " + (strHex.empty() ? std::string("-") : strHex));
  g_host.strEdit = strHex;
}

WNDPROC g_pfnEditProc = nullptr;

LRESULT CALLBACK EditProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage >= WM_KEYDOWN && nMessage <= WM_SYSDEADCHAR) {
    char sz[8];
    const bool bChar = nMessage == WM_CHAR || nMessage == WM_SYSCHAR;
    std::snprintf(sz, sizeof(sz), bChar ? "%02x" : "%u", static_cast<unsigned>(wParam & 0xFF));
    const char* pszName = nMessage == WM_CHAR      ? "WM_CHAR"
                          : nMessage == WM_SYSCHAR ? "WM_SYSCHAR"
                                                   : nullptr;
    Say("to-edit " + (pszName != nullptr ? std::string(pszName) : orvo::test::RealInputMessageName(nMessage)) + " " +
        sz);
  }
  return ::CallWindowProcA(g_pfnEditProc, hWnd, nMessage, wParam, lParam);
}

BOOL CALLBACK SayWindow(HWND hWnd, LPARAM) {
  if (hWnd == g_host.hWnd || !::IsWindowVisible(hWnd)) return TRUE;
  char szClass[64] = {0};
  ::GetClassNameA(hWnd, szClass, sizeof(szClass));
  // The menus' window class has a generated name: they are named by kind.
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd)))
    std::snprintf(szClass, sizeof(szClass), "ExtPopupMenuWnd");
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  Say(std::string("window ") + szClass + " " + std::to_string(rc.left) + " " + std::to_string(rc.top) + " " +
      std::to_string(rc.right) + " " + std::to_string(rc.bottom));
  return TRUE;
}

void End(const std::string& strReason) {
  if (g_host.bEnded) return;
  g_host.bEnded = true;
  Say("end " + strReason);
  ::PostQuitMessage(0);
}

void RunCommand(const std::string& strCommand) {
  if (strCommand.rfind("sync ", 0) == 0) {
    g_host.pendingSyncs.push_back(strCommand.substr(5));
  } else if (strCommand == "tree?") {
    ::EnumThreadWindows(::GetCurrentThreadId(), SayWindow, 0);
    Say("tree end");
  } else if (strCommand == "stop") {
    End("stop");
  } else {
    Say("unknown command " + strCommand);
  }
}

void CALLBACK OnPoll(HWND, UINT, UINT_PTR, DWORD) {
  // Timers come only when no input waits: the input before this tick has
  // been handled.
  for (const std::string& s : g_host.pendingSyncs) Say("synced " + s);
  g_host.pendingSyncs.clear();
  SayState();
  SayCommandsAndEdit();
  for (const std::string& strCommand : g_commands.TakeNew()) {
    g_host.dwLastCommand = ::GetTickCount();
    RunCommand(strCommand);
  }
  if (::GetTickCount() - g_host.dwLastCommand > orvo::test::ScaledWaitMs(kIdleLimitMs)) End("timeout");
  if (!::IsWindow(g_host.hWnd)) End("host gone");
}

void SayPoints() {
  CExtMenuControlBar& bar = *g_host.pBar;
  for (int i = 0; i < bar.GetButtonsCount(); ++i) {
    CRect rc = bar.ToolbarGetButton(i)->GetRect();
    POINT pt = rc.CenterPoint();
    bar.ClientToScreen(&pt);
    SayPoint("button" + std::to_string(i), pt);
  }
  if (g_host.pDialog != nullptr) {
    RECT rc;
    ::GetWindowRect(g_host.pDialog->Edit(), &rc);
    SayPoint("edit", POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  }
}

bool MakeHost(const std::string& strKind) {
  if (strKind == "frame") {
    g_host.pFrame = new menubarkit::CBarFrame;
    if (!g_host.pFrame->CreateWithBar(RECT{20, 20, 620, 420}, true)) return false;
    g_host.pBar = &g_host.pFrame->m_bar;
    g_host.hWnd = g_host.pFrame->m_hWnd;
  } else if (strKind == "dialog") {
    g_host.pDialog = new menubarkit::CBarDialog;
    if (!g_host.pDialog->CreateAt(POINT{20, 20})) return false;
    g_host.pBar = &g_host.pDialog->m_bar;
    g_host.hWnd = g_host.pDialog->m_hWnd;
  } else {
    return false;
  }
  ::SetForegroundWindow(g_host.hWnd);
  if (g_host.pDialog != nullptr) {
    const HWND hEdit = g_host.pDialog->Edit();
    g_pfnEditProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
    ::SetFocus(hEdit);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string strKind = argc > 1 ? argv[1] : "";
  const int nLook = argc > 2 ? std::atoi(argv[2]) : 3;
  if (!g_log.Open(kLogFile)) return 2;
  pmtest::InstallLook(pmtest::kLooks[nLook >= 0 && nLook < 5 ? nLook : 3]);
  CExtPopupMenuWnd::g_bMenuHideRarely = false;
  CExtPopupMenuWnd::g_bMenuHighlightRarely = false;
  orvo::test::RealInputWitness witness(g_log);
  if (!witness.Start()) Say("no input witness");
  if (!MakeHost(strKind)) {
    Say("end no host");
    g_log.Close();
    return 1;
  }
  SayPoints();
  g_host.dwLastCommand = ::GetTickCount();
  ::SetTimer(NULL, 0, kPollMs, OnPoll);
  Say("ready");
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  CancelMenuTracking();
  if (::IsWindow(g_host.hWnd)) ::DestroyWindow(g_host.hWnd);
  delete g_host.pDialog;
  witness.Stop();
  g_log.Close();
  return 0;
}
