// The real-input menu host: its window, log, command file, input witness
// and message loop. What the log and the commands are: menu_real_input_host.h.
#include "menu_real_input_host.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ExtCmdManager.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "ExtRegisteredMessages.h"
#include "menu_probe.h"
#include "pm_looks.h"
#include "real_input_kit.h"
#include "test_support.h"

namespace realinput {

namespace {

CommandManagerHolder g_commands;

const char kLogFile[] = "menu_real_input.txt";
const char kCommandFile[] = "menu_real_input.in";
const UINT_PTR kPollTimer = 1;
const UINT kPollMs = 20;
// Without input or commands for this long (at this machine's speed: a
// slow machine's menu scrolls a minute and more with the pointer at rest)
// the host ends itself.
const DWORD kIdleLimitMs = 60000;
const UINT_PTR kAnimationTimer = 0x29A;
const RECT kHostRect{0, 0, 800, 600};

orvo::test::RealInputLog g_log;

// The range takes in the down, up and double-click messages of the left, right and middle buttons.
// Moves lie below it, the wheel and the X buttons above.
bool IsButtonMessage(UINT nMessage) {
  return nMessage >= WM_LBUTTONDOWN && nMessage <= WM_MBUTTONDBLCLK;
}

// The order matters: SayMenuState uses the value as an index into its line texts.
enum class MenuState { kNone, kAnimating, kOpen, kClosed };

struct Host {
  const Scenario* pScenario = nullptr;
  HWND hWnd = NULL;
  orvo::test::RealInputCommands commands{kCommandFile};
  MenuState eState = MenuState::kNone;
  bool bHold = false;
  HWND hTipShown = NULL;
  DWORD dwLastActivity = 0;  // the script's latest command or input
  std::vector<std::string> pendingSyncs;  // answered on the next tick
};
Host g_host;

// While a menu is tracked, a held input lock means its animation still runs. Once tracking ends,
// kClosed needs both hooks gone; with either one left the answer is kNone, which SayMenuState
// passes over, so "menu closed" is not logged too early.
MenuState CurrentMenuState() {
  const MenuTrackingState& state = ExtMenuTrackingState();
  if (IsMenuTracking()) return state.GetInputLock() != nullptr ? MenuState::kAnimating : MenuState::kOpen;
  if (state.m_hMouseHook == NULL && state.m_hKeyboardHook == NULL) return MenuState::kClosed;
  return MenuState::kNone;
}

// Logs changes only, by comparing with the last state told. It samples, so a state that begins and
// ends between two calls leaves no line.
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
  // Tries every second pixel, row by row from the top left. WindowFromPoint also rejects points
  // where another window covers the tip, so a click at the result reaches the tip itself.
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
  // With no tracked menu the tip handle becomes NULL, so the end of tracking is also reported as
  // "tip hidden" if a tip was showing.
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

// The host's own commands are matched first, so a scenario cannot redefine them. The rest go to
// pfnCommand, whose false result means the command is unknown.
void RunCommand(const std::string& strCommand) {
  if (strCommand == "track") {
    if (!g_host.pScenario->pfnTrack()) Say("track failed");
    // Told at once instead of on the next tick, so the state line comes before the output of later
    // commands in the same batch.
    SayMenuState();
  } else if (strCommand == "hold") {
    g_host.bHold = true;
  } else if (strCommand == "release") {
    g_host.bHold = false;
  } else if (strCommand.rfind("sync ", 0) == 0) {
    // Drops the five characters of "sync ": "sync a1" is kept as "a1" and answered as "synced a1".
    g_host.pendingSyncs.push_back(strCommand.substr(5));
  } else if (strCommand == "stop") {
    Say("end stop");
    ::DestroyWindow(g_host.hWnd);
  } else if (g_host.pScenario->pfnCommand == nullptr || !g_host.pScenario->pfnCommand(strCommand)) {
    Say("unknown command " + strCommand);
  }
}

// Old syncs are answered before new commands are taken, so a sync read in this tick waits for the
// next one. Answering it directly would overtake input still in the queue.
void OnPoll() {
  // Input queued before this tick has been handled: timers come only when
  // no input waits.
  for (const std::string& strSync : g_host.pendingSyncs) Say("synced " + strSync);
  g_host.pendingSyncs.clear();
  SayMenuState();
  SayTipState();
  for (const std::string& strCommand : g_host.commands.TakeNew()) {
    g_host.dwLastActivity = ::GetTickCount();
    RunCommand(strCommand);
    // After "stop" the window is gone: the rest of the batch is dropped, and the idle check below
    // cannot log a second end line.
    if (!::IsWindow(g_host.hWnd)) return;
  }
  const DWORD dwInput = orvo::test::RealInputWitness::LastInputTick();
  // The signed difference keeps the order right when the tick count wraps: input at 5 against
  // activity at 0xFFFFFFFB gives 10, so it counts as later.
  if (dwInput != 0 && static_cast<LONG>(dwInput - g_host.dwLastActivity) > 0) g_host.dwLastActivity = dwInput;
  if (::GetTickCount() - g_host.dwLastActivity > orvo::test::ScaledWaitMs(kIdleLimitMs)) {
    Say("end timeout");
    ::DestroyWindow(g_host.hWnd);
  }
}

void SayButton(HWND hWnd, UINT nMessage, LPARAM lParam) {
  // The casts to short keep the sign: a low word of 0xFFFB is x = -5, a point left of the client
  // area, not 65531.
  POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ClientToScreen(hWnd, &pt);
  Say("under " + MessageName(nMessage) + " " + std::to_string(pt.x) + " " + std::to_string(pt.y) +
      " tracking=" + (IsMenuTracking() ? "1" : "0"));
}

// The scenario sees each message first, and a true result ends the handling, even for the poll
// timer or WM_DESTROY. Messages sent during window creation arrive here too, while g_host.hWnd is
// still NULL.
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
  // Registered messages get their numbers at run time, so they cannot be case labels above and are
  // looked up by name.
  const std::string strName = menuhost::NameOf(nMessage);
  if (!strName.empty()) {
    // Folds runs of one message into a single line. Draw messages are not logged but still replace
    // the last name, so A, A, draw, A gives two lines for A.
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
  // Without this style the second press of a double click would arrive as a plain button-down
  // message.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = HostProc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "menu_real_input";
  ::RegisterClassA(&wc);
  const RECT& rc = kHostRect;
  // A popup without border or caption has a client area equal to its window rectangle, so client
  // and screen coordinates agree at the origin of kHostRect.
  return ::CreateWindowExA(0, wc.lpszClassName, "menu real input", WS_POPUP | WS_VISIBLE, rc.left, rc.top,
                           rc.right - rc.left, rc.bottom - rc.top, NULL, NULL, wc.hInstance, NULL);
}

// The loop; while held, the opening animations' ticks are dropped.
void RunLoop() {
  MSG msg;
  // Ends on 0, which WM_QUIT gives after WM_DESTROY, and also on -1, an error.
  while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
    // The host window's own timers must pass: its poll timer is what reads the "release" command
    // that ends the hold.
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

std::string MessageName(UINT nMessage) { return orvo::test::RealInputMessageName(nMessage); }

}  // namespace realinput

// Returns 2 for an unknown scenario or a log that won't open, 1 without a window, otherwise 0. An
// idle timeout also returns 0 and shows only in the log.
int main(int argc, char** argv) {
  using namespace realinput;
  const Scenario* pScenario = argc > 1 ? FindScenario(argv[1]) : nullptr;
  if (pScenario == nullptr) {
    std::fprintf(stderr, "usage: menu_real_input_host SCENARIO (unknown: %s)\n", argc > 1 ? argv[1] : "none");
    return 2;
  }
  if (!g_log.Open(kLogFile)) return 2;
  pmtest::InstallLook(pmtest::kLooks[1]);
  // As the program: every item shown (its commands keep no usage counts).
  CExtPopupMenuWnd::g_bMenuHideRarely = false;
  // Set before the window is made, because HostProc consults the scenario from the first creation
  // message on.
  g_host.pScenario = pScenario;
  orvo::test::RealInputWitness witness(g_log);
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
  // Starting from 0 would make the first tick measure idle time from system start and could end
  // the host at once.
  g_host.dwLastActivity = ::GetTickCount();
  ::SetTimer(g_host.hWnd, kPollTimer, kPollMs, NULL);
  Say("ready");
  RunLoop();
  // The loop can end with a menu still open, as after "stop", so tracking is cancelled here. The
  // witness holds the log and is stopped before the log closes.
  CancelMenuTracking();
  witness.Stop();
  g_log.Close();
  return 0;
}
