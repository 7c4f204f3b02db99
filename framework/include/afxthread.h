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
// On Windows a CWinThread is a command target with the user-interface
// members too (message loop, PumpMessage, OnIdle with rising counts,
// IsIdleMessage, m_pMainWnd), and the application object is one: the
// window layer lends the parts that need windows (pre-translation through
// the window tree, the idle update of the main window, the temporary-map
// clean-up) through _AfxSetThreadUiHooks. Without the window layer the loop
// is a plain GetMessage/TranslateMessage/DispatchMessage one.
#ifndef ORVO_AFXTHREAD_H
#define ORVO_AFXTHREAD_H

#include "afx.h"

typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

#ifdef _WIN32
#include "afxwin_cmd.h"
class CWnd;
class CWinThread;
typedef CCmdTarget CWinThreadBase;

// What the window layer contributes to a user-interface thread.
struct AFX_THREAD_UI_HOOKS {
  MSG* (*pfnCurrentMessage)();  // the thread's current-message record
  BOOL (*pfnPreTranslateMessage)(CWinThread* pThread, MSG* pMsg);
  BOOL (*pfnOnIdle)(CWinThread* pThread, LONG lCount);
  BOOL (*pfnIsIdleMessage)(MSG* pMsg);
  LRESULT (*pfnProcessWndProcException)(CException* e, const MSG* pMsg);
};
void AFXAPI _AfxSetThreadUiHooks(const AFX_THREAD_UI_HOOKS* pHooks);
#else
typedef CObject CWinThreadBase;
#endif

class CWinThread : public CWinThreadBase {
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

#ifdef _WIN32
  // The user-interface form.
  CWnd* m_pMainWnd;    // the thread's main window (its WM_NCDESTROY ends the loop)
  CWnd* m_pActiveWnd;  // the main window while it is in-place active (never here)
  MSG m_msgCur;        // the message the pump fetched last

  virtual CWnd* GetMainWnd();
  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // Pumps until WM_QUIT; whenever the queue is empty OnIdle runs with counts
  // 0, 1, 2 ... while it answers TRUE, and again from 0 after an idle-making
  // message (IsIdleMessage).
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Fetches, pre-translates and dispatches one message; FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  // Count 0: command-UI update of the main window and its descendants;
  // count 1: temporary objects made by FromHandle are freed. TRUE while
  // there is more to do.
  virtual BOOL OnIdle(LONG lCount);
  // FALSE for messages that say nothing new: a mouse move to where the
  // pointer already was, WM_PAINT, the caret-blink timer.
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
  // A framework exception that reached a window procedure: reported, and
  // the message answered the way Windows expects a failure of it.
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
#endif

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
