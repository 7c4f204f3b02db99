// Worker threads started by AfxBeginThread.
#include "afxthread.h"

#ifdef _WIN32
#include <process.h>
#else
#include "native_kernel.h"
#endif

#ifdef _WIN32
// Starts threads through a CWinThread object and ties the object's life to the thread's run.
// AfxBeginThread creates the object and a suspended thread, sets the priority and then resumes it
// unless the caller asked for a suspended start. ThreadEntry publishes the object in the
// thread-local t_pThread, runs the caller's function and finally calls Delete, which frees the
// object while m_bAutoDelete is set.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
#else
IMPLEMENT_DYNAMIC(CWinThread, CObject)
#endif

namespace {

thread_local CWinThread* t_pThread = nullptr;

// The thread's entry: runs the function and ends the thread object. No
// exception may leave it (the system's frames are below).
unsigned ThreadEntry(void* pParam) {
  CWinThread* pThread = static_cast<CWinThread*>(pParam);
  t_pThread = pThread;
  // Stays the exit code when the function throws: 0xFFFFFFFF as an unsigned value.
  UINT nResult = static_cast<UINT>(-1);
  try {
    nResult = (*pThread->m_pfnThreadProc)(pThread->m_pThreadParams);
  } catch (CException* e) {
    char szMessage[256];
    if (e->GetErrorMessage(szMessage, sizeof szMessage)) AfxTrace("Worker thread ended by an exception: %s\n", szMessage);
    // Framework exceptions are caught by pointer, so the handler has to free them itself.
    e->Delete();
  } catch (...) {
    AfxTrace("Worker thread ended by an exception\n");
  }
  // Cleared first, so that AfxGetThread cannot answer an object that is being destroyed.
  t_pThread = nullptr;
  pThread->Delete();
  return nResult;
}

#ifdef _WIN32
unsigned __stdcall Win32ThreadEntry(void* pParam) { return ThreadEntry(pParam); }
#endif

}  // namespace

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) {
  // Must come before the two assignments, since it resets both fields to NULL.
  CommonConstruct();
  m_pfnThreadProc = pfnThreadProc;
  m_pThreadParams = pParam;
}

CWinThread::CWinThread() { CommonConstruct(); }

void CWinThread::CommonConstruct() {
  m_hThread = NULL;
  m_nThreadID = 0;
  m_bAutoDelete = TRUE;
  m_pfnThreadProc = NULL;
  m_pThreadParams = NULL;
#ifdef _WIN32
  m_pMainWnd = NULL;
  m_pActiveWnd = NULL;
  m_msgCur = MSG();
#endif
}

CWinThread::~CWinThread() {
  // Closing the handle does not stop the thread; it only gives up this reference to it.
  if (m_hThread != NULL) ::CloseHandle(m_hThread);
  m_hThread = NULL;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // Refuses a second start, which would overwrite and leak the first handle.
  if (m_hThread != NULL || m_pfnThreadProc == NULL) return FALSE;
  // Created suspended, so that the fields are set before the thread runs.
#ifdef _WIN32
  unsigned nThreadID = 0;
  m_hThread = reinterpret_cast<HANDLE>(
      _beginthreadex(lpSecurityAttrs, nStackSize, &Win32ThreadEntry, this, CREATE_SUSPENDED, &nThreadID));
  if (m_hThread == NULL) return FALSE;
  m_nThreadID = nThreadID;
#else
  (void)nStackSize;
  (void)lpSecurityAttrs;
  m_hThread = _AfxNativeCreateThread(&ThreadEntry, this, TRUE, &m_nThreadID);
  if (m_hThread == NULL) return FALSE;
#endif
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
  return TRUE;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

void CWinThread::Delete() {
  // With m_bAutoDelete FALSE the object outlives the thread and its holder must delete it.
  if (m_bAutoDelete) delete this;
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (pfnThreadProc == NULL) AfxThrowInvalidArgException();
  CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    pThread->Delete();
    return NULL;
  }
  pThread->SetThreadPriority(nPriority);
  // Once resumed, a short thread may finish and delete pThread before this function returns. A
  // caller that needs the object later starts suspended and clears m_bAutoDelete before resuming.
  if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
  return pThread;
}

CWinThread* AFXAPI AfxGetThread() { return t_pThread; }

void AFXAPI _AfxSetThread(CWinThread* pThread) { t_pThread = pThread; }
