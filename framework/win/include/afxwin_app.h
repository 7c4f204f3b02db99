// The application object and the framework's message pump.
//
// Classes in this file: CWinApp (a CWinThread, see afxthread.h). Functions:
// AfxGetApp, AfxGetThread (declared with CWinThread), AfxGetMainWnd,
// AfxWinInit, AfxWinMain, AfxMessageBox, AfxFindResourceHandle,
// AfxRegisterClass, AfxRegisterWndClass, AfxPumpMessage, AfxPostQuitMessage,
// AfxEnableControlContainer; macro AFX_MANAGE_STATE.
//
// One global CWinApp object exists per program. The framework's WinMain
// (AfxWinMain) runs InitInstance; when it answers FALSE the main window (if
// any is left) is destroyed and ExitInstance ends the program, otherwise Run
// pumps messages until WM_QUIT with idle processing (OnIdle with rising
// counts while it answers TRUE) whenever the queue is empty. The object is
// the main thread's CWinThread: AfxGetThread() answers it there.
#ifndef ORVO_AFXWIN_APP_H
#define ORVO_AFXWIN_APP_H

#include "afxthread.h"
#include "afxwin_wnd.h"

class CRecentFileList;

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // The name, when given, is the application's name; otherwise the string
  // AFX_IDS_APP_TITLE, else the executable's name without extension.
  explicit CWinApp(LPCTSTR lpszAppName = NULL);
  ~CWinApp() override;

  // Attributes.
  // The strings below are allocated with malloc (_strdup) as MFC's are, so
  // that a program may free and replace them before InitInstance.
  LPCTSTR m_pszAppName;
  HINSTANCE m_hInstance;
  LPTSTR m_lpCmdLine;  // command line without the program name
  int m_nCmdShow;
  LPCTSTR m_pszExeName;
  LPCTSTR m_pszHelpFilePath;
  LPCTSTR m_pszProfileName;  // INI file, or the application's registry key
  LPCTSTR m_pszRegistryKey;  // company key under HKCU\Software; null = INI file
  BOOL m_bHelpMode;
  CRecentFileList* m_pRecentFileList;  // deleted with the application (none unless the program makes one)

  // Start-up and shut-down (the loop, idle and pre-translation are the
  // thread's).
  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  int ExitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;
  // Nothing modeless to switch in this framework; kept for callers.
  virtual void EnableModeless(BOOL bEnable);
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

  // Resources.
  HICON LoadIcon(LPCTSTR lpszResourceName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
  HICON LoadOEMIcon(UINT nIDIcon) const;
  HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
  HCURSOR LoadOEMCursor(UINT nIDCursor) const;

  // Profile: HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>
  // once SetRegistryKey was called, else the INI file m_pszProfileName.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCTSTR lpszSection);
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = NULL);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  // *ppData is allocated with new[]; the caller deletes it.
  BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
  BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);

  afx_msg void OnHelp();
  afx_msg void OnAppExit();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  friend BOOL AFXAPI AfxWinInit(HINSTANCE, HINSTANCE, LPTSTR, int);
};

CWinApp* AFXAPI AfxGetApp();
CWnd* AFXAPI AfxGetMainWnd();
LPCTSTR AFXAPI AfxGetAppName();
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxWinTerm();
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass);
// A class registered once per distinct set of attributes; its name is kept
// in a buffer of the calling thread until the next call there.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0, HBRUSH hbrBackground = 0,
                                   HICON hIcon = 0);
BOOL AFXAPI AfxPumpMessage();
BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg);
BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
void AFXAPI AfxPostQuitMessage(int nExitCode);
void AFXAPI AfxEnableControlContainer();
BOOL AFXAPI AfxInitRichEdit();

// One module in this program: the module-state switch has nothing to switch.
struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle;
  HINSTANCE m_hCurrentResourceHandle;
};
AFX_MODULE_STATE* AFXAPI AfxGetModuleState();
AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState();
AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState();
class AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState) { (void)pModuleState; }
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p);

#endif  // ORVO_AFXWIN_APP_H
