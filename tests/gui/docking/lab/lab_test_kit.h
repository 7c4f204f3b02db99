// What the tests that run LAB's frame inside their own process share: the
// message pump that waits until LAB has painted, and LAB opened in a look
// as the test program's main window and closed again.
#ifndef ORVO_TESTS_GUI_LAB_TEST_KIT_H
#define ORVO_TESTS_GUI_LAB_TEST_KIT_H

#include "lab_frame.h"
#include "lab_transport.h"

namespace labtest {

// Dispatches what is queued until the queue has stayed empty for twenty
// turns (painting done) or the bound has passed. LAB's own request ticks
// are dispatched but are no work: they come every 100 ms, and the queue
// would never be quiet for twenty turns.
inline void PumpUntilIdle(DWORD dwBoundMs) {
  const DWORD dwEnd = ::GetTickCount() + dwBoundMs;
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

}  // namespace labtest

#endif  // ORVO_TESTS_GUI_LAB_TEST_KIT_H
