// Per-thread state and handle maps of the window layer.
#include "winstate.h"

#include <cstring>

namespace orvo_afx {
namespace {

// The data lives on the heap behind a plain thread_local pointer, so that it
// can still be reached (and is made afresh) from static destructors that run
// after the thread's own clean-up.
thread_local WinThreadData* t_data = nullptr;
thread_local bool t_exiting = false;

struct ThreadDataGuard {
  ~ThreadDataGuard() {
    t_exiting = true;
    delete t_data;
    t_data = nullptr;
  }
};
thread_local ThreadDataGuard t_guard;

}  // namespace

WinThreadData::WinThreadData()
    : state(),
      wnds([](CWnd* p, HWND h) { p->m_hWnd = h; }),
      dcs([](CDC* p, HDC h) { p->m_hDC = h; p->m_hAttribDC = h; }),
      gdiobjs([](CGdiObject* p, HGDIOBJ h) { p->m_hObject = h; }),
      menus([](CMenu* p, HMENU h) { p->m_hMenu = h; }),
      imagelists([](CImageList* p, HIMAGELIST h) { p->m_hImageList = h; }) {
  state.m_nLastHit = -1;
  state.m_nLastStatus = -1;
  wndClassName[0] = 0;
}

WinThreadData::~WinThreadData() {
  if (state.m_pLastInfo != nullptr) delete state.m_pLastInfo;
  // The shared tool tip belongs to this thread's windows; its window is gone
  // with them, only the object remains.
  delete state.m_pToolTip;
}

WinThreadData& ThreadData() {
  if (t_data == nullptr) {
    t_data = new WinThreadData;
    RegisterThreadUiHooks();
    if (!t_exiting) (void)&t_guard;
  }
  return *t_data;
}

void ReportUnexpectedException(const char* where) {
  CString text;
  text.Format("Unexpected exception in %s; the message was answered with 0.\n", where);
  OutputDebugStringA(text);
}

}  // namespace orvo_afx

_AFX_THREAD_STATE* AFXAPI AfxGetThreadState() { return &orvo_afx::ThreadData().state; }

MSG* AFXAPI AfxGetCurrentMessage() { return &orvo_afx::ThreadData().state.m_msgCur; }

void AFXAPI AfxLockTempMaps() { ++orvo_afx::ThreadData().state.m_nTempMapLock; }

BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps) {
  orvo_afx::WinThreadData& d = orvo_afx::ThreadData();
  if (d.state.m_nTempMapLock > 0 && --d.state.m_nTempMapLock == 0) {
    if (bDeleteTemps) {
      d.wnds.DeleteTemp();
      d.dcs.DeleteTemp();
      d.gdiobjs.DeleteTemp();
      d.menus.DeleteTemp();
      d.imagelists.DeleteTemp();
    }
    return TRUE;
  }
  return FALSE;
}
