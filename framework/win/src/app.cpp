// The application object, the framework's WinMain, the message pump with
// idle processing, message boxes, resources and registered window classes.
#include "winstate.h"
#include "afxadv.h"

#include <cstdlib>
#include <cstring>

// Start-up, shutdown and shared services of a program all meet in one registered application
// object. Its constructor records it in g_pApp and as the current thread object; AfxWinMain later
// looks it up, has AfxWinInit fill in handles and default names, then calls InitApplication,
// InitInstance and Run or ExitInstance. The free functions for message boxes, pumping and idle
// checks go through the application or the current thread object, with a plain Windows fallback
// where neither exists. Window classes get names built from their properties, so equal requests
// share one registration.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

namespace {

// Set by the constructor and cleared by the destructor, so AfxGetApp answers null outside the
// object's lifetime.
CWinApp* g_pApp = nullptr;

// The fields own heap copies, so each must hold null or a _strdup result before this is called.
// The old text is freed before the new one is copied; value must therefore not point into the
// field's own text. A null value just clears the field.
void ReplaceString(LPCTSTR& field, LPCTSTR value) {
  free(const_cast<LPTSTR>(field));
  field = value != nullptr ? _strdup(value) : nullptr;
}

}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(nullptr),
      m_hInstance(nullptr),
      m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL),
      m_pszExeName(nullptr),
      m_pszHelpFilePath(nullptr),
      m_pszProfileName(nullptr),
      m_pszRegistryKey(nullptr),
      m_bHelpMode(FALSE),
      m_pRecentFileList(nullptr) {
  if (lpszAppName != nullptr) m_pszAppName = _strdup(lpszAppName);
  g_pApp = this;  // one application object per program
  // The object is the constructing (main) thread's user-interface thread;
  // it is never deleted by the thread machinery.
  m_bAutoDelete = FALSE;
  // This pseudo handle means whichever thread uses it, so it stands for the main thread only while
  // used there.
  m_hThread = ::GetCurrentThread();
  m_nThreadID = ::GetCurrentThreadId();
  _AfxSetThread(this);
  orvo_afx::RegisterThreadUiHooks();
}

CWinApp::~CWinApp() {
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  ReplaceString(m_pszAppName, nullptr);
  ReplaceString(m_pszExeName, nullptr);
  ReplaceString(m_pszHelpFilePath, nullptr);
  ReplaceString(m_pszProfileName, nullptr);
  ReplaceString(m_pszRegistryKey, nullptr);
  if (g_pApp == this) g_pApp = nullptr;
  // The current thread's pointer is cleared only if it is this object, so another thread object
  // set there stays.
  if (AfxGetThread() == this) _AfxSetThread(nullptr);
  m_hThread = nullptr;  // a pseudo handle: nothing to close
}

CWinApp* AFXAPI AfxGetApp() { return g_pApp; }

CWnd* AFXAPI AfxGetMainWnd() {
  // Worker threads see the application's main window too (owner of their
  // message boxes).
  return g_pApp != nullptr ? g_pApp->GetMainWnd() : nullptr;
}

LPCTSTR AFXAPI AfxGetAppName() { return g_pApp != nullptr ? g_pApp->m_pszAppName : ""; }

// Records the start parameters and completes the names. Only names that are still null are filled
// in, so one passed to the constructor or set earlier wins. It succeeds without an application
// object too; AfxWinMain checks for that case itself.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
  _AfxSetInstanceHandle(hInstance);
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr) {
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    pApp->m_hThread = ::GetCurrentThread();
    pApp->m_nThreadID = ::GetCurrentThreadId();
    _AfxSetThread(pApp);
    // Names derived from the executable: "C:\dir\Prog.exe" -> "Prog".
    char szPath[MAX_PATH] = "";
    ::GetModuleFileName(hInstance, szPath, MAX_PATH);
    CString strPath = szPath;
    // ReverseFind gives -1 when there is no backslash, and the added 1 then keeps the whole
    // string. In the example the last backslash is at 6, so Mid(7) gives "Prog.exe"; the dot at 4
    // leaves "Prog".
    CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
    int nDot = strName.ReverseFind('.');
    if (nDot > 0) strName = strName.Left(nDot);
    if (pApp->m_pszExeName == nullptr) ReplaceString(pApp->m_pszExeName, strName);
    if (pApp->m_pszAppName == nullptr) {
      CString strTitle;
      // The title from the string table is preferred; the executable's name serves when that
      // string cannot be loaded.
      ReplaceString(pApp->m_pszAppName, strTitle.LoadString(AFX_IDS_APP_TITLE) ? strTitle : strName);
    }
    if (pApp->m_pszHelpFilePath == nullptr) {
      int nDotPath = strPath.ReverseFind('.');
      CString strHelp = (nDotPath > 0 ? strPath.Left(nDotPath) : strPath) + ".HLP";
      ReplaceString(pApp->m_pszHelpFilePath, strHelp);
    }
    // Built from m_pszExeName, which must therefore be settled first.
    if (pApp->m_pszProfileName == nullptr) ReplaceString(pApp->m_pszProfileName, CString(pApp->m_pszExeName) + ".INI");
  }
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  return TRUE;
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
  // Stays -1 when initialization fails or an exception ends the program; otherwise ExitInstance or
  // Run supplies the code.
  int nReturnCode = -1;
  CWinApp* pApp = AfxGetApp();
  try {
    // The order matters: the null check guards the InitApplication call, and AfxWinInit has filled
    // in the instance handle and names before InitApplication can use them.
    if (pApp == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) || !pApp->InitApplication()) {
      AfxWinTerm();
      return nReturnCode;
    }
    // FALSE means that no message loop is wanted. Run is skipped, and ExitInstance is called here
    // to get the exit code.
    if (!pApp->InitInstance()) {
      // A main window still alive is destroyed; its WM_NCDESTROY clears
      // m_pMainWnd, so a window already gone is not touched again.
      if (pApp->m_pMainWnd != nullptr) pApp->m_pMainWnd->DestroyWindow();
      nReturnCode = pApp->ExitInstance();
    } else {
      nReturnCode = pApp->Run();
    }
  } catch (CException* e) {
    e->ReportError(MB_ICONSTOP);
    // The exception was thrown as a pointer, so it has to be released here once it has been
    // reported.
    e->Delete();
  } catch (...) {
    orvo_afx::ReportUnexpectedException("the application");
  }
  AfxWinTerm();
  return nReturnCode;
}

void AFXAPI AfxWinTerm() {
  AfxLockTempMaps();
  AfxUnlockTempMaps(TRUE);
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }
int CWinApp::Run() { return CWinThread::Run(); }
BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }
void CWinApp::EnableModeless(BOOL) {}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  HWND hWndOwner = nullptr;
  CWnd* pMainWnd = AfxGetMainWnd();
  // With a dialog open, the owner is that dialog rather than the main window behind it, so the box
  // appears in front of what the user is working with. Without a popup, Windows answers the main
  // window itself.
  if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) hWndOwner = ::GetLastActivePopup(pMainWnd->m_hWnd);
  // An icon chosen by the caller is kept. Otherwise the buttons decide: MB_YESNO (4) becomes 0x24
  // with the question mark added.
  if ((nType & MB_ICONMASK) == 0) {
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        nType |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        nType |= MB_ICONQUESTION;
        break;
      case MB_ABORTRETRYIGNORE:
      case MB_RETRYCANCEL:
        break;  // the buttons say enough
    }
  }
  return ::MessageBox(hWndOwner, lpszPrompt, m_pszAppName, nType);
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
  // Without an application object the box has no owner, an empty caption and no default icon.
  return ::MessageBox(nullptr, lpszText, "", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  // The value -1 stands for "no help id given"; the prompt's own id then takes its place.
  if (nIDHelp == static_cast<UINT>(-1)) nIDHelp = nIDPrompt;
  return AfxMessageBox(text, nType, nIDHelp);
}

void CWinApp::OnHelp() {}  // no help files in this framework
void CWinApp::OnAppExit() {
  // Sent as a close request and not as a direct destroy, so the window's own WM_CLOSE handling
  // decides what happens.
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
  // The lookup asks for the group type because ::LoadIcon takes the name of an icon group, from
  // which Windows picks a fitting image.
  return ::LoadIcon(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }
// A null instance makes Windows look among its predefined icons instead of the program's
// resources.
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(nullptr, lpszIconName); }
HICON CWinApp::LoadOEMIcon(UINT nIDIcon) const { return ::LoadIcon(nullptr, MAKEINTRESOURCE(nIDIcon)); }
HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
  return ::LoadCursor(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
HCURSOR CWinApp::LoadOEMCursor(UINT nIDCursor) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(nIDCursor)); }

// ---------------------------------------------------------------------------
// Free functions of the application layer.

BOOL AFXAPI AfxPumpMessage() {
  CWinThread* pThread = AfxGetThread();
  // A thread object runs its own pump; the code below serves threads that have none.
  if (pThread != nullptr) return pThread->PumpMessage();
  MSG* pMsg = AfxGetCurrentMessage();
  // GetMessage answers 0 for WM_QUIT, which becomes FALSE and tells the caller to leave its loop.
  if (!::GetMessage(pMsg, nullptr, 0, 0)) return FALSE;
  // WM_KICKIDLE is not meant for any window, so it is dropped after waking the loop. A message
  // consumed by the pre-translation must not be dispatched a second time.
  if (pMsg->message != WM_KICKIDLE && !AfxPreTranslateMessage(pMsg)) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
  }
  return TRUE;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg) {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) return pThread->PreTranslateMessage(pMsg);
  return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg) {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) return pThread->IsIdleMessage(pMsg);
  return orvo_afx::IsIdleMessageOfThread(pMsg);
}

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

// One module: the resource handle of the program answers every lookup.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return AfxGetResourceHandle(); }

namespace orvo_afx {
bool g_bControlContainer = false;
}

void AFXAPI AfxEnableControlContainer() { orvo_afx::g_bControlContainer = true; }

// Loading the library registers the rich edit window class. The handle is not kept or freed here,
// so the library stays loaded for the controls that need it.
BOOL AFXAPI AfxInitRichEdit() { return ::LoadLibraryA("riched20.dll") != nullptr; }

namespace {
// One static state serves all three getters below, so they answer the same pointer. Both handles
// are read afresh on each call, which also updates the state seen through pointers handed out
// earlier.
AFX_MODULE_STATE* ModuleState() {
  static AFX_MODULE_STATE state;
  state.m_hCurrentInstanceHandle = AfxGetInstanceHandle();
  state.m_hCurrentResourceHandle = AfxGetResourceHandle();
  return &state;
}
}  // namespace

AFX_MODULE_STATE* AFXAPI AfxGetModuleState() { return ModuleState(); }
AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState() { return ModuleState(); }
AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState() { return ModuleState(); }

// Registering a name twice would fail in Windows, so an existing class of that name counts as
// success, without comparing its other properties.
BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass) {
  WNDCLASS wndcls;
  if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &wndcls)) return TRUE;  // registered already
  return ::RegisterClass(lpWndClass) != 0;
}

// The answer points into a buffer in ThreadData() that a later call overwrites, so use or copy the
// name before asking for another class. Failure throws a resource exception; null is never
// returned.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  // The name says what the class is: instance, style and the three handles.
  LPTSTR lpszName = orvo_afx::ThreadData().wndClassName;
  HINSTANCE hInst = AfxGetInstanceHandle();
  // Without handles the name is shorter: style 3 (CS_HREDRAW | CS_VREDRAW) gives "Afx:", the
  // instance and ":3".
  if (hCursor == nullptr && hbrBackground == nullptr && hIcon == nullptr)
    wsprintfA(lpszName, "Afx:%p:%x", static_cast<void*>(hInst), nClassStyle);
  else
    wsprintfA(lpszName, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(hInst), nClassStyle, static_cast<void*>(hCursor),
              static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
  WNDCLASS wndcls = {};
  // The same arguments give the same name, so a repeated request ends here.
  if (::GetClassInfo(hInst, lpszName, &wndcls)) return lpszName;
  wndcls.style = nClassStyle;
  wndcls.lpfnWndProc = ::DefWindowProc;  // the creation hook subclasses every window
  wndcls.hInstance = hInst;
  wndcls.hIcon = hIcon;
  wndcls.hCursor = hCursor;
  wndcls.hbrBackground = hbrBackground;
  wndcls.lpszClassName = lpszName;
  if (!AfxRegisterClass(&wndcls)) AfxThrowResourceException();
  return lpszName;
}

// The framework's WinMain for GUI programs built on the application object
// (kept beside the application so that linking the application links it).
extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  // AfxWinMain finds the application through AfxGetApp, so the object must exist by now, typically
  // as a global constructed before WinMain runs. Without one the program ends with -1.
  return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
