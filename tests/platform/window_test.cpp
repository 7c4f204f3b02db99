// A real Win32 window under Wine and Xvfb: it answers a message sent to it,
// paints itself, and a screenshot of it is written to the test's output folder
// (window.png) and checked pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

constexpr UINT kDoubleAndAdd = WM_APP + 1;
constexpr COLORREF kFill = RGB(0x20, 0x80, 0xC0);
constexpr int kWidth = 320, kHeight = 200;
constexpr DWORD kPaintWaitMs = 20000;  // how long the screen may take to show the window

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kDoubleAndAdd:
      return static_cast<LRESULT>(wp * 2 + static_cast<WPARAM>(lp));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      HBRUSH brush = CreateSolidBrush(kFill);
      FillRect(dc, &rc, brush);
      DeleteObject(brush);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 255, 255));
      RECT text = {10, 10, rc.right, 40};
      DrawTextA(dc, "Orvo5 platform probe", -1, &text, DT_LEFT | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

void Pump(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  MSG msg;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
}

TEST(PlatformWindow, AnswersMessagesAndShowsOnScreen) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "OrvoPlatformProbe";
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "Orvo5 probe", WS_POPUP | WS_VISIBLE,
                              100, 100, kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  UpdateWindow(hwnd);

  EXPECT_EQ(SendMessageA(hwnd, kDoubleAndAdd, 20, 2), 42);

  // A pixel away from the caption text shows the fill colour, once the
  // screen shows the painted window (seconds on a loaded machine).
  RECT r;
  GetWindowRect(hwnd, &r);
  const std::size_t at = (static_cast<std::size_t>(150) * kWidth + 200) * 3;
  orvo::test::Image shot;
  const DWORD deadline = GetTickCount() + orvo::test::ScaledWaitMs(kPaintWaitMs);
  do {
    Pump(100);
    shot = orvo::test::CaptureScreen(r);
  } while (!(shot.pixels.size() > at + 2 && shot.pixels[at] == GetRValue(kFill) &&
             shot.pixels[at + 1] == GetGValue(kFill) && shot.pixels[at + 2] == GetBValue(kFill)) &&
           static_cast<LONG>(deadline - GetTickCount()) > 0);
  ASSERT_TRUE(orvo::test::WritePng("window.png", shot));
  ASSERT_GT(shot.pixels.size(), at + 2);
  EXPECT_EQ(shot.pixels[at + 0], GetRValue(kFill));
  EXPECT_EQ(shot.pixels[at + 1], GetGValue(kFill));
  EXPECT_EQ(shot.pixels[at + 2], GetBValue(kFill));
  // The caption text drew something other than the fill colour.
  int text_pixels = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 150; ++x)
      if (shot.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 3] != GetRValue(kFill)) ++text_pixels;
  EXPECT_GT(text_pixels, 20);

  DestroyWindow(hwnd);
  UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

}  // namespace
