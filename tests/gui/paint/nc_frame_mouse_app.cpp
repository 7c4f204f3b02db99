// A window with the R1 look's themed frame for real mouse input through
// Wine's virtual desktop (nc_frame_mouse_test.sh). The program writes to
// nc_frame_mouse.txt in the working folder:
//   close <x> <y>, maximize <x> <y>, client <x> <y>   screen points to use
//   ready                        once the window is the foreground window:
//                                the script's input comes after this
//   state <hovered> <pressed>    each change of the caption buttons' state
//                                (system command ids, 0 for none)
//   command <id>                 each system command the window receives
//   end                          when the window is gone
// It ends when the window closes, or after 90 s without a change.
#include <windows.h>

#include <cstdio>

#include "ExtPmHolder.h"
#include "framed_window.h"
#include "pm_looks.h"
#include "test_support.h"

namespace {

const UINT_PTR kPollTimer = 1;
// How long the program waits for the script's next step before it ends
// itself: a minute and a half here, longer on a slower machine.
const DWORD kIdleLimitMs = orvo::test::ScaledWaitMs(90000);
FILE* g_pOut = nullptr;

void Say(const char* pszFormat, int a, int b) {
  std::fprintf(g_pOut, pszFormat, a, b);
  std::fflush(g_pOut);
}

LRESULT CALLBACK HostProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_SYSCOMMAND) {
    std::fprintf(g_pOut, "command %d\n", static_cast<int>(wParam & 0xFFF0));
    std::fflush(g_pOut);
  }
  if (nMsg == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

void SayPoint(const char* pszFormat, HWND hWnd, const RECT& rcInWindow) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  Say(pszFormat, rc.left + (rcInWindow.left + rcInWindow.right) / 2, rc.top + (rcInWindow.top + rcInWindow.bottom) / 2);
}

}  // namespace

int main() {
  const HINSTANCE hInstance = ::GetModuleHandleA(NULL);
  g_pOut = std::fopen("nc_frame_mouse.txt", "w");
  if (g_pOut == nullptr) return 2;
  pmtest::InstallLook(pmtest::kLooks[4]);
  WNDCLASSA wc;
  ZeroMemory(&wc, sizeof(wc));
  wc.lpfnWndProc = HostProc;
  wc.hInstance = hInstance;
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "OrvoNcFrameMouse";
  ::RegisterClassA(&wc);
  const HWND hWnd = ::CreateWindowA(wc.lpszClassName, "Friends", WS_OVERLAPPEDWINDOW, 200, 150, 300, 200, NULL, NULL,
                                    hInstance, NULL);
  if (hWnd == NULL) return 2;
  pmtest::FramedWindow frame;
  frame.Subclass(hWnd);
  ::ShowWindow(hWnd, SW_SHOW);
  ::UpdateWindow(hWnd);
  ::SetForegroundWindow(hWnd);
  SayPoint("close %d %d\n", hWnd, frame.GetButtonRect(SC_CLOSE));
  SayPoint("maximize %d %d\n", hWnd, frame.GetButtonRect(SC_MAXIMIZE));
  SayPoint("client %d %d\n", hWnd, RECT{100, 100, 200, 150});
  ::SetTimer(NULL, kPollTimer, 30, NULL);
  UINT nHovered = 0, nPressed = 0;
  bool bReady = false;
  DWORD dwLastChange = ::GetTickCount();
  MSG msg;
  while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == NULL) {
      // On a slow machine the window is on the screen well before it is
      // the active one.
      if (!bReady && ::GetForegroundWindow() == hWnd && ::IsWindowVisible(hWnd)) {
        bReady = true;
        std::fprintf(g_pOut, "ready\n");
        std::fflush(g_pOut);
      }
      if (::IsWindow(hWnd) && (frame.GetHoveredButton() != nHovered || frame.GetPressedButton() != nPressed)) {
        nHovered = frame.GetHoveredButton();
        nPressed = frame.GetPressedButton();
        Say("state %d %d\n", static_cast<int>(nHovered), static_cast<int>(nPressed));
        dwLastChange = ::GetTickCount();
      }
      if (::GetTickCount() - dwLastChange > kIdleLimitMs && ::IsWindow(hWnd)) ::DestroyWindow(hWnd);
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  std::fprintf(g_pOut, "end\n");
  std::fclose(g_pOut);
  g_PaintManager.Shutdown();
  return 0;
}
