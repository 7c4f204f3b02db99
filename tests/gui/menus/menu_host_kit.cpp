#include "menu_host_kit.h"

#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "MenuTrackingState.h"
#include "message_pump.h"

namespace menuhost {

std::vector<std::string> g_log;
std::function<LRESULT(const std::string&, WPARAM, LPARAM)> g_answer;

namespace {

LRESULT CALLBACK HostProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  const std::string strName = NameOf(nMessage);
  if (strName.empty()) return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
  const LRESULT lResult = g_answer ? g_answer(strName, wParam, lParam) : 0;
  if (strName != "g_nMsgPopupDrawBackground" && strName != "g_nMsgPopupDrawItem") g_log.push_back(strName);
  return lResult;
}

}  // namespace

std::string NameOf(UINT nMessage) {
  for (int i = 0; i < kExtMsgCount; ++i)
    if (ExtIsMessage(nMessage, static_cast<ExtMsg>(i))) {
      const std::string strName = g_ExtMsgNames[i];
      return strName.substr(strName.rfind(':') + 1);
    }
  return std::string();
}

HWND MakeHost(int x, int y) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.lpszClassName = "menuhost";
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  ::RegisterClassA(&wc);
  return ::CreateWindowExA(WS_EX_TOPMOST, "menuhost", "menuhost", WS_POPUP | WS_VISIBLE, x, y, 200, 150, NULL, NULL,
                           wc.hInstance, NULL);
}

std::string Joined(const std::vector<std::string>& lines, const char* pszSeparator) {
  std::string s;
  for (const std::string& line : lines) s += (s.empty() ? "" : pszSeparator) + line;
  return s;
}

std::vector<std::string> LinesStartingWith(const std::string& strPrefix) {
  std::vector<std::string> lines;
  for (const std::string& line : g_log)
    if (line.rfind(strPrefix, 0) == 0) lines.push_back(line);
  return lines;
}

LRESULT Mouse(UINT nMessage, POINT ptScreen) {
  MOUSEHOOKSTRUCT info = {};
  info.pt = ptScreen;
  info.hwnd = ::WindowFromPoint(ptScreen);
  return MenuHookProcMouse(HC_ACTION, nMessage, reinterpret_cast<LPARAM>(&info));
}

LRESULT KeyDown(WORD vk) { return MenuHookProcKeyboard(HC_ACTION, vk, 1); }

bool WaitInput() {
  return orvo::test::PumpMessagesUntil(
      [] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; }, 20000);
}

}  // namespace menuhost
