// What the tests that run LAB's frame inside their own process share: the
// message pump that waits until LAB has painted, LAB opened in a look as the
// test program's main window and closed again, and the reading of its
// screenshots.
#ifndef ORVO_TESTS_GUI_LAB_TEST_KIT_H
#define ORVO_TESTS_GUI_LAB_TEST_KIT_H

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lab_frame.h"
#include "lab_transport.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"

namespace labtest {

// Dispatches what is queued until the queue has stayed empty for twenty
// turns (painting done) or the bound (times the machine's speed factor)
// has passed. LAB's own request ticks
// are dispatched but are no work: they come every 100 ms, and the queue
// would never be quiet for twenty turns.
inline void PumpUntilIdle(DWORD dwBoundMs) {
  const DWORD dwEnd = ::GetTickCount() + orvo::test::ScaledWaitMs(dwBoundMs);
  int nQuietTurns = 0;
  while (static_cast<LONG>(dwEnd - ::GetTickCount()) > 0 && nQuietTurns < 20) {
    MSG msg;
    bool bAny = false;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      if (msg.message != WM_TIMER || msg.wParam != kLabRequestTimer) bAny = true;
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    ::GdiFlush();
    nQuietTurns = bAny ? 0 : nQuietTurns + 1;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// LAB in look nLook (the gallery's numbering), logging to pszLog, shown and
// active as the application's main window, pumped until it has painted
// (up to dwSettleMs); null when the frame could not be made.
inline CLabFrame* OpenLab(const char* pszLog, int nLook, const RECT& rc, DWORD dwSettleMs) {
  auto* pFrame = new CLabFrame(pszLog, nLook);
  if (!pFrame->Create(nullptr, "LAB", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rc)) return nullptr;
  AfxGetApp()->m_pMainWnd = pFrame;
  pFrame->ShowWindow(SW_SHOW);
  pFrame->SetActiveWindow();
  pFrame->UpdateWindow();
  PumpUntilIdle(dwSettleMs);
  return pFrame;
}

// Closes LAB (the frame deletes itself) and lets the closing run out.
inline void CloseLab(CLabFrame*& pFrame, DWORD dwSettleMs) {
  AfxGetApp()->m_pMainWnd = nullptr;
  if (pFrame != nullptr && ::IsWindow(pFrame->m_hWnd)) pFrame->DestroyWindow();
  pFrame = nullptr;
  PumpUntilIdle(dwSettleMs);
}

// A point of a window to compare on the screen, by name.
struct Probe {
  const char* name;
  POINT pt;  // in the window's coordinates
};

// A screenshot's pixel (orvo::test::CaptureScreen), as a colour.
inline COLORREF At(const orvo::test::Image& image, int x, int y) { return orvo::test::PixelAt(image, x, y); }

inline std::string Hex(COLORREF c) {
  char sz[16];
  std::snprintf(sz, sizeof(sz), "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return sz;
}

inline bool Near(COLORREF a, COLORREF b, int nTolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

inline int Luma(COLORREF c) { return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000; }

// The pixels of rc (window coordinates of a window at (dx, dy) in the shot)
// whose brightness differs from the first pixel of their row by more than
// 40: a glyph drawn over a button's fill (a caption button's frames lie
// outside its rectangle, its glyph is centred in it).
inline int PixelsStandingOut(const orvo::test::Image& shot, const RECT& rc, int dx, int dy) {
  int nCount = 0;
  for (int y = rc.top; y < rc.bottom; ++y) {
    const int nFill = Luma(At(shot, dx + rc.left, dy + y));
    for (int x = rc.left; x < rc.right; ++x)
      if (std::abs(Luma(At(shot, dx + x, dy + y)) - nFill) > 40) ++nCount;
  }
  return nCount;
}

}  // namespace labtest

#endif  // ORVO_TESTS_GUI_LAB_TEST_KIT_H
