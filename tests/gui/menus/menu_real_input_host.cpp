// The real-input menu host: its window, log, command file, input witness
// and message loop. What the log and the commands are: menu_real_input_host.h.
#include "menu_real_input_host.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "ExtCmdManager.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "ExtRegisteredMessages.h"
#include "menu_probe.h"
#include "pm_looks.h"

namespace realinput {

namespace {

CommandManagerHolder g_commands;

const char kLogFile[] = "menu_real_input.txt";
const char kCommandFile[] = "menu_real_input.in";
const UINT_PTR kPollTimer = 1;
const UINT kPollMs = 20;
const DWORD kIdleLimitMs = 60000;
const UINT_PTR kAnimationTimer = 0x29A;
const RECT kHostRect{0, 0, 800, 600};

// The log, written by the GUI thread and the witness thread.
class Log {
 public:
  bool Open() {
    m_pFile = std::fopen(kLogFile, "w");
    m_dwStart = ::GetTickCount();
    return m_pFile != nullptr;
  }
  void Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pFile != nullptr) std::fclose(m_pFile);
    m_pFile = nullptr;
  }
  void Say(const std::string& strLine) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pFile == nullptr) return;
    std::fprintf(m_pFile, "%s t=%lu\n", strLine.c_str(), static_cast<unsigned long>(::GetTickCount() - m_dwStart));
    std::fflush(m_pFile);
  }

 private:
  std::mutex m_mutex;
  FILE* m_pFile = nullptr;
  DWORD m_dwStart = 0;
};
Log g_log;

struct MessageNameEntry {
  UINT nMessage;
  const char* pszName;
};
const MessageNameEntry kMessageNames[] = {
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},         {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},         {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},     {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"}, {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
    {WM_MBUTTONUP, "WM_MBUTTONUP"},         {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},       {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},                 {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
};

bool IsButtonMessage(UINT nMessage) {
  return nMessage >= WM_LBUTTONDOWN && nMessage <= WM_MBUTTONDBLCLK;
}

// Low-level hooks on a thread of their own: every mouse button, move and
// key as the system queues it, before any hook of the GUI thread can eat it.
class InputWitness {
 public:
  bool Start() {
    m_hReady = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    if (m_hReady == NULL) return false;
    m_hThread = ::CreateThread(NULL, 0, ThreadMain, this, 0, &m_dwThreadId);
    if (m_hThread == NULL) return false;
    const HANDLE handles[] = {m_hReady, m_hThread};
    ::WaitForMultipleObjects(2, handles, FALSE, 10000);
    return m_bHooked;
  }
  void Stop() {
    if (m_hThread != NULL) {
      ::PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
      if (::WaitForSingleObject(m_hThread, 10000) != WAIT_OBJECT_0) g_log.Say("witness did not end");
      ::CloseHandle(m_hThread);
      m_hThread = NULL;
    }
    if (m_hReady != NULL) ::CloseHandle(m_hReady);
    m_hReady = NULL;
  }

 private:
  static DWORD WINAPI ThreadMain(LPVOID pParam) {
    InputWitness& self = *static_cast<InputWitness*>(pParam);
    MSG msg;
    ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
    const HINSTANCE hInstance = ::GetModuleHandleA(NULL);
    const HHOOK hMouse = ::SetWindowsHookExA(WH_MOUSE_LL, MouseProc, hInstance, 0);
    const HHOOK hKeys = ::SetWindowsHookExA(WH_KEYBOARD_LL, KeyProc, hInstance, 0);
    self.m_bHooked = hMouse != NULL && hKeys != NULL;
    ::SetEvent(self.m_hReady);
    while (self.m_bHooked && ::GetMessageA(&msg, NULL, 0, 0) > 0) ::DispatchMessageA(&msg);
    if (hMouse != NULL) ::UnhookWindowsHookEx(hMouse);
    if (hKeys != NULL) ::UnhookWindowsHookEx(hKeys);
    return 0;
  }
  static LRESULT CALLBACK MouseProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && lParam != 0) {
      const MSLLHOOKSTRUCT& info = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
      g_log.Say("input " + MessageName(static_cast<UINT>(wParam)) + " " + std::to_string(info.pt.x) + " " +
                std::to_string(info.pt.y));
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
  }
  static LRESULT CALLBACK KeyProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && lParam != 0) {
      const KBDLLHOOKSTRUCT& info = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
      const bool bUp = (info.flags & LLKHF_UP) != 0;
      g_log.Say("input key " + std::to_string(info.vkCode) + (bUp ? " up" : " down"));
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
  }

  HANDLE m_hThread = NULL;
  HANDLE m_hReady = NULL;
  DWORD m_dwThreadId = 0;
  bool m_bHooked = false;
};

// The commands the script appends to the command file; each line once.
class CommandFile {
 public:
  std::vector<std::string> TakeNew() {
    std::vector<std::string> lines;
    std::ifstream in(kCommandFile, std::ios::binary);
    if (!in) return lines;
    std::string strAll((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only whole lines: the script may be writing the last one.
    const size_t nEnd = strAll.rfind('\n');
    if (nEnd == std::string::npos || nEnd + 1 <= m_nTaken) return lines;
    std::istringstream text(strAll.substr(m_nTaken, nEnd + 1 - m_nTaken));
    m_nTaken = nEnd + 1;
    std::string strLine;
    while (std::getline(text, strLine)) {
      if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
      if (!strLine.empty()) lines.push_back(strLine);
    }
    return lines;
  }

 private:
  size_t m_nTaken = 0;
};

enum class MenuState { kNone, kAnimating, kOpen, kClosed };

struct Host {
  const Scenario* pScenario = nullptr;
  HWND hWnd = NULL;
  CommandFile commands;
  MenuState eState = MenuState::kNone;
  bool bHold = false;
  HWND hTipShown = NULL;
  DWORD dwLastCommand = 0;
  std::vector<std::string> pendingSyncs;  // answered on the next tick
};
Host g_host;

MenuState CurrentMenuState() {
  const MenuTrackingState& state = ExtMenuTrackingState();
  if (IsMenuTracking()) return state.GetInputLock() != nullptr ? MenuState::kAnimating : MenuState::kOpen;
  if (state.m_hMouseHook == NULL && state.m_hKeyboardHook == NULL) return MenuState::kClosed;
  return MenuState::kNone;
}

void SayMenuState() {
  const MenuState eNow = CurrentMenuState();
  if (eNow == MenuState::kNone || eNow == g_host.eState) return;
  // Nothing to tell before the first menu.
  if (!(eNow == MenuState::kClosed && g_host.eState == MenuState::kNone)) {
    static const char* const kNames[] = {"", "menu animating", "menu open", "menu closed"};
    Say(kNames[static_cast<int>(eNow)]);
  }
  g_host.eState = eNow;
}

std::string RectText(const RECT& rc) {
  return std::to_string(rc.left) + " " + std::to_string(rc.top) + " " + std::to_string(rc.right) + " " +
         std::to_string(rc.bottom);
}

// A point of the tip window that lies outside the menu, {-1, -1} if none.
POINT TipPointOutside(HWND hTip, const RECT& rcMenu) {
  RECT rcTip;
  ::GetWindowRect(hTip, &rcTip);
  for (int y = rcTip.top; y < rcTip.bottom; y += 2)
    for (int x = rcTip.left; x < rcTip.right; x += 2) {
      const POINT pt{x, y};
      if (!::PtInRect(&rcMenu, pt) && ::WindowFromPoint(pt) == hTip) return pt;
    }
  return POINT{-1, -1};
}

// "tip shown L T R B" (and "at tip X Y", a point of it outside the menu)
// when the tracked menu's item tip becomes visible, "tip hidden" when it
// goes.
void SayTipState() {
  CExtPopupMenuWnd* pMenu = IsMenuTracking() ? ExtMenuTrackingState().GetTrackedMenu() : nullptr;
  const HWND hTip = pMenu != nullptr ? pMenu->GetItemTip().GetSafeHwnd() : HWND(NULL);
  const HWND hShown = hTip != NULL && ::IsWindowVisible(hTip) ? hTip : HWND(NULL);
  if (hShown == g_host.hTipShown) return;
  g_host.hTipShown = hShown;
  if (hShown == NULL) {
    Say("tip hidden");
    return;
  }
  RECT rcTip, rcMenu;
  ::GetWindowRect(hShown, &rcTip);
  ::GetWindowRect(pMenu->GetSafeHwnd(), &rcMenu);
  Say("tip shown " + RectText(rcTip));
  const POINT pt = TipPointOutside(hShown, rcMenu);
  if (pt.x >= 0) SayPoint("tip", pt);
}

void RunCommand(const std::string& strCommand) {
  if (strCommand == "track") {
    if (!g_host.pScenario->pfnTrack()) Say("track failed");
    SayMenuState();
  } else if (strCommand == "hold") {
    g_host.bHold = true;
  } else if (strCommand == "release") {
    g_host.bHold = false;
  } else if (strCommand.rfind("sync ", 0) == 0) {
    g_host.pendingSyncs.push_back(strCommand.substr(5));
  } else if (strCommand == "stop") {
    Say("end stop");
    ::DestroyWindow(g_host.hWnd);
  } else if (g_host.pScenario->pfnCommand == nullptr || !g_host.pScenario->pfnCommand(strCommand)) {
    Say("unknown command " + strCommand);
  }
}

void OnPoll() {
  // Input queued before this tick has been handled: timers come only when
  // no input waits.
  for (const std::string& strSync : g_host.pendingSyncs) Say("synced " + strSync);
  g_host.pendingSyncs.clear();
  SayMenuState();
  SayTipState();
  for (const std::string& strCommand : g_host.commands.TakeNew()) {
    g_host.dwLastCommand = ::GetTickCount();
    RunCommand(strCommand);
    if (!::IsWindow(g_host.hWnd)) return;
  }
  if (::GetTickCount() - g_host.dwLastCommand > kIdleLimitMs) {
    Say("end timeout");
    ::DestroyWindow(g_host.hWnd);
  }
}

void SayButton(HWND hWnd, UINT nMessage, LPARAM lParam) {
  POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ClientToScreen(hWnd, &pt);
  Say("under " + MessageName(nMessage) + " " + std::to_string(pt.x) + " " + std::to_string(pt.y) +
      " tracking=" + (IsMenuTracking() ? "1" : "0"));
}

LRESULT CALLBACK HostProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  const Scenario* pScenario = g_host.pScenario;
  if (pScenario != nullptr && pScenario->pfnMessage != nullptr &&
      pScenario->pfnMessage(hWnd, nMessage, wParam, lParam, &lResult))
    return lResult;
  if (IsButtonMessage(nMessage)) SayButton(hWnd, nMessage, lParam);
  if (nMessage == WM_KEYDOWN || nMessage == WM_KEYUP || nMessage == WM_SYSKEYDOWN || nMessage == WM_SYSKEYUP)
    Say("under " + MessageName(nMessage) + " " + std::to_string(wParam) + " tracking=" + (IsMenuTracking() ? "1" : "0"));
  switch (nMessage) {
    case WM_TIMER:
      if (wParam == kPollTimer) {
        OnPoll();
        return 0;
      }
      break;
    case WM_COMMAND:
      Say("cmd " + std::to_string(LOWORD(wParam)));
      return 0;
    case WM_DESTROY:
      ::KillTimer(hWnd, kPollTimer);
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  const std::string strName = menuhost::NameOf(nMessage);
  if (!strName.empty()) {
    static std::string s_strLast;
    if (strName != "g_nMsgPopupDrawBackground" && strName != "g_nMsgPopupDrawItem" &&
        strName != "g_nMsgPopupDrawLeftArea" && strName != s_strLast)
      Say("msg " + strName);
    s_strLast = strName;
    return 0;
  }
  return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

HWND MakeHostWindow() {
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = HostProc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "menu_real_input";
  ::RegisterClassA(&wc);
  const RECT& rc = kHostRect;
  return ::CreateWindowExA(0, wc.lpszClassName, "menu real input", WS_POPUP | WS_VISIBLE, rc.left, rc.top,
                           rc.right - rc.left, rc.bottom - rc.top, NULL, NULL, wc.hInstance, NULL);
}

// The loop; while held, the opening animations' ticks are dropped.
void RunLoop() {
  MSG msg;
  while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
    if (g_host.bHold && msg.message == WM_TIMER && msg.wParam == kAnimationTimer && msg.hwnd != NULL &&
        msg.hwnd != g_host.hWnd)
      continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

}  // namespace

void Say(const std::string& strLine) { g_log.Say(strLine); }

void SayPoint(const char* pszName, POINT ptScreen) {
  Say(std::string("at ") + pszName + " " + std::to_string(ptScreen.x) + " " + std::to_string(ptScreen.y));
}

HWND HostWindow() { return g_host.hWnd; }

std::string MessageName(UINT nMessage) {
  for (const MessageNameEntry& entry : kMessageNames)
    if (entry.nMessage == nMessage) return entry.pszName;
  return "0x" + [nMessage] {
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%04X", nMessage);
    return std::string(sz);
  }();
}

}  // namespace realinput

int main(int argc, char** argv) {
  using namespace realinput;
  const Scenario* pScenario = argc > 1 ? FindScenario(argv[1]) : nullptr;
  if (pScenario == nullptr) {
    std::fprintf(stderr, "usage: menu_real_input_host SCENARIO (unknown: %s)\n", argc > 1 ? argv[1] : "none");
    return 2;
  }
  if (!g_log.Open()) return 2;
  pmtest::InstallLook(pmtest::kLooks[1]);
  // As the program: every item shown (its commands keep no usage counts).
  CExtPopupMenuWnd::g_bMenuHideRarely = false;
  g_host.pScenario = pScenario;
  InputWitness witness;
  if (!witness.Start()) Say("no input witness");
  g_host.hWnd = MakeHostWindow();
  if (g_host.hWnd == NULL) {
    Say("end no window");
    witness.Stop();
    g_log.Close();
    return 1;
  }
  ::SetForegroundWindow(g_host.hWnd);
  ::SetFocus(g_host.hWnd);
  g_host.dwLastCommand = ::GetTickCount();
  ::SetTimer(g_host.hWnd, kPollTimer, kPollMs, NULL);
  Say("ready");
  RunLoop();
  CancelMenuTracking();
  witness.Stop();
  g_log.Close();
  return 0;
}
