/*
 * Puts a known colour on the screen and reads pixels back, so that a test can judge what a pop-up
 * drew over it. Backdrop::Create ends by polling through WaitForScreenColor, and SteadyShot polls
 * in the same way; both pump messages meanwhile, so the windows under test go on painting.
 * SolidPopup counts its paints and animation ticks for the tests to read.
 */
#include "popup_test_kit.h"

#include "message_pump.h"
#include "screen_capture.h"
#include "test_support.h"

namespace popuptest {

namespace {

const char kBackdropClass[] = "OrvoPopupTestBackdrop";

bool RegisterBackdropClass() {
  WNDCLASSA wc;
  const HINSTANCE hInst = ::GetModuleHandleA(NULL);
  // Registering a class name twice fails, so a class left by an earlier backdrop is reused.
  if (::GetClassInfoA(hInst, kBackdropClass, &wc))
    return true;
  ZeroMemory(&wc, sizeof(wc));
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = hInst;
  wc.lpszClassName = kBackdropClass;
  return ::RegisterClassA(&wc) != 0;
}

}  // namespace

bool Backdrop::Create(const RECT& rc, COLORREF clr) {
  Destroy();
  if (!RegisterBackdropClass())
    return false;
  // The brush is set on the class, not on the window: two backdrops alive at once would both erase
  // with the later colour.
  m_hBrush = ::CreateSolidBrush(clr);
  m_hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW, kBackdropClass, "backdrop", WS_POPUP, rc.left, rc.top,
                             rc.right - rc.left, rc.bottom - rc.top, NULL, NULL, ::GetModuleHandleA(NULL), NULL);
  if (m_hWnd == NULL)
    return false;
  ::SetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(m_hBrush));
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // Right and bottom are exclusive: for (0, 0, 100, 50) the pixels polled are (50, 25) and (99,
  // 49).
  return WaitForScreenColor(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, clr) &&
         WaitForScreenColor(POINT{rc.right - 1, rc.bottom - 1}, clr);
}

void Backdrop::Destroy() {
  // The window goes before the brush it erases with.
  if (m_hWnd != NULL)
    ::DestroyWindow(m_hWnd);
  m_hWnd = NULL;
  if (m_hBrush != NULL)
    ::DeleteObject(m_hBrush);
  m_hBrush = NULL;
}

void SolidPopup::PaintContent(CDC& dc, bool /*bOffScreen*/) {
  RECT rc;
  GetClientRect(&rc);
  const HBRUSH hBrush = ::CreateSolidBrush(m_clr);
  ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
  ::DeleteObject(hBrush);
  ++m_nContentPaints;
}

LRESULT SolidPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class handles the tick first, so the step recorded below is the one after it.
  const LRESULT lResult = CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
  if (message == WM_TIMER && wParam == kTimerAnimation) {
    ++m_nTicks;
    m_steps += std::to_string(GetAnimationStep()) + " ";
  }
  return lResult;
}

COLORREF PixelOf(const orvo::test::Image& image, int x, int y) { return orvo::test::PixelAt(image, x, y); }

bool WaitForScreenColor(POINT pt, COLORREF clr, unsigned long timeoutMs) {
  return orvo::test::PumpMessagesUntil(
      [&] {
        const orvo::test::Image image = orvo::test::CaptureScreen(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1});
        return PixelOf(image, 0, 0) == clr;
      },
      timeoutMs);
}

orvo::test::Image SteadyShot(const RECT& rc) {
  orvo::test::Image last = orvo::test::CaptureScreen(rc);
  orvo::test::Image shot;
  orvo::test::PumpMessagesUntil(
      [&] {
        shot = orvo::test::CaptureScreen(rc);
        const bool bSame = shot.pixels == last.pixels;
        // Each capture is the next one's reference: pictures A, B, B end the wait at the second B.
        last = shot;
        return bSame;
      },
      10000);
  return shot;
}

}  // namespace popuptest
