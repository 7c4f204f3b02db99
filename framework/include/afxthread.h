// Worker threads: CWinThread and AfxBeginThread (the worker form).
//
// A thread started with m_bAutoDelete TRUE (the default) deletes its
// CWinThread when its function returns; the creator must not touch the
// object afterwards. To join a thread, start it with CREATE_SUSPENDED, set
// m_bAutoDelete to FALSE, call ResumeThread, wait on m_hThread and delete
// the object (which closes the handle).
//
// A framework or C++ exception that leaves the thread function is caught
// at the thread's entry (it must not unwind into the system's frames): it
// is traced and the thread ends with exit code (UINT)-1.
//
// The window layer adds the user-interface form (message loop, OnIdle,
// PumpMessage) and makes the application object a CWinThread.
#ifndef ORVO_AFXTHREAD_H
#define ORVO_AFXTHREAD_H

#include "afx.h"

typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

class CWinThread : public CObject {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  // Starts the thread (suspended with CREATE_SUSPENDED).
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

  // Attributes
  HANDLE m_hThread;
  DWORD m_nThreadID;
  BOOL m_bAutoDelete;
  operator HANDLE() const { return m_hThread; }
  int GetThreadPriority();
  BOOL SetThreadPriority(int nPriority);

  // Operations
  DWORD ResumeThread();

  // Called when the thread ends: deletes the object when m_bAutoDelete.
  virtual void Delete();

  AFX_THREADPROC m_pfnThreadProc;
  LPVOID m_pThreadParams;

 protected:
  CWinThread();

 private:
  void CommonConstruct();
};

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                  int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                  DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

// The CWinThread of the calling thread (NULL for threads the framework did
// not start, until the window layer registers the application's).
CWinThread* AFXAPI AfxGetThread();
void AFXAPI _AfxSetThread(CWinThread* pThread);

#endif  // ORVO_AFXTHREAD_H
