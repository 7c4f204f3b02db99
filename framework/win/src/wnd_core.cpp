// CWnd: handle maps, attaching and subclassing, the creation hook, the
// framework's window and dialog procedures, creation and destruction.
#include "winstate.h"

#include "afxocc.h"

using orvo_afx::ThreadData;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd()
    : m_hWnd(nullptr),
      m_hWndOwner(nullptr),
      m_nFlags(0),
      m_pfnSuper(nullptr),
      m_pCtrlCont(nullptr),
      m_pCtrlSite(nullptr),
      m_nModalResult(0) {}

CWnd::CWnd(HWND hWnd) : CWnd() { m_hWnd = hWnd; }

CWnd::~CWnd() {
  // An OLE control is released with its window.
  if (m_pCtrlSite != nullptr) m_pCtrlSite->DestroyControl();
  // An object that still owns its window takes it down with it (the window
  // must not call into a deleted object); constants like wndTop own nothing.
  if (m_hWnd != nullptr && ThreadData().wnds.LookupPermanent(m_hWnd) == this) {
    ::DestroyWindow(m_hWnd);
    if (m_hWnd != nullptr) Detach();
  }
  if (m_pCtrlCont != nullptr) orvo_afx::OleWindowDestroying(this);
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) { return ThreadData().wnds.FromHandle(hWnd); }

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
  return hWnd != nullptr ? ThreadData().wnds.LookupPermanent(hWnd) : nullptr;
}

void PASCAL CWnd::DeleteTempMap() { ThreadData().wnds.DeleteTemp(); }

BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr || m_hWnd != nullptr) return FALSE;
  orvo_afx::WinThreadData& d = ThreadData();
  d.wnds.RemoveHandle(hWndNew);  // a temporary object of it goes
  d.wnds.SetPermanent(hWndNew, this);
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) ThreadData().wnds.RemovePermanent(hWnd, this);
  m_hWnd = nullptr;
  return hWnd;
}

WNDPROC* CWnd::GetSuperWndProcAddr() { return &m_pfnSuper; }

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  WNDPROC oldWndProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc())));
  if (*lplpfn == nullptr && oldWndProc != AfxGetAfxWndProc()) *lplpfn = oldWndProc;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return hWndControl != nullptr ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  if (*lplpfn != nullptr) {
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*lplpfn));
    *lplpfn = nullptr;
  }
  return Detach();
}

// ---------------------------------------------------------------------------
// The framework's window procedure.

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  MSG oldState = pState->m_lastSentMsg;  // nested messages restore it
  pState->m_lastSentMsg.hwnd = hWnd;
  pState->m_lastSentMsg.message = nMsg;
  pState->m_lastSentMsg.wParam = wParam;
  pState->m_lastSentMsg.lParam = lParam;
  LRESULT lResult = 0;
  try {
    CRect rectOld;
    DWORD dwStyleOld = 0;
    CDialog* pDlg = nullptr;
    if (nMsg == WM_INITDIALOG) {
      // Dialogs that WM_INITDIALOG neither moved nor showed are centred on
      // their owner afterwards.
      pDlg = DYNAMIC_DOWNCAST(CDialog, pWnd);
      if (pDlg != nullptr) {
        ::GetWindowRect(hWnd, &rectOld);
        dwStyleOld = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
      }
    }
    lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    // The OLE controls of a window go while it still exists.
    if (nMsg == WM_DESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd && pWnd->m_pCtrlCont != nullptr)
      orvo_afx::OleWindowDestroying(pWnd);
    if (pDlg != nullptr && ::IsWindow(hWnd)) {
      CRect rectNew;
      ::GetWindowRect(hWnd, &rectNew);
      DWORD dwStyleNew = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
      if (rectNew == rectOld && ((dwStyleOld ^ dwStyleNew) & WS_VISIBLE) == 0 && !(dwStyleNew & WS_CHILD) &&
          pDlg->CheckAutoCenter())
        pDlg->CenterWindow();
    }
  } catch (CException* e) {
    CWinThread* pThread = AfxGetThread() != nullptr ? AfxGetThread() : AfxGetApp();
    lResult = pThread != nullptr ? pThread->ProcessWndProcException(e, &pState->m_lastSentMsg) : 0;
    e->Delete();
  } catch (...) {
    orvo_afx::ReportUnexpectedException("a window procedure");
    // The message fails the way Windows understands: creation is refused,
    // a paint is not asked for again and again.
    lResult = nMsg == WM_CREATE ? -1 : 0;
    if (nMsg == WM_PAINT) ::ValidateRect(hWnd, nullptr);
  }
  pState->m_lastSentMsg = oldState;
  return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd == nullptr || pWnd->m_hWnd != hWnd) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

WNDPROC AFXAPI AfxGetAfxWndProc() { return &AfxWndProc; }

// The dialog procedure behind DefDlgProc: only WM_INITDIALOG is answered
// here (OnInitDialog); everything else went through AfxWndProc already.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT nMsg, WPARAM, LPARAM) {
  if (nMsg != WM_INITDIALOG) return 0;
  try {
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    return pDlg != nullptr ? pDlg->OnInitDialog() : TRUE;
  } catch (CException* e) {
    CWinThread* pThread = AfxGetThread() != nullptr ? AfxGetThread() : AfxGetApp();
    if (pThread != nullptr) pThread->ProcessWndProcException(e, &AfxGetThreadState()->m_lastSentMsg);
    e->Delete();
  } catch (...) {
    orvo_afx::ReportUnexpectedException("OnInitDialog");
  }
  return FALSE;
}

// ---------------------------------------------------------------------------
// The creation hook: HCBT_CREATEWND arrives before WM_NCCREATE, so the
// object is attached and the window subclassed before its first message.

namespace {

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (code == HCBT_CREATEWND && pState->m_pWndInit != nullptr) {
    CWnd* pWndInit = pState->m_pWndInit;
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    pState->m_pWndInit = nullptr;  // windows created by this one are not ours
    pWndInit->Attach(hWnd);
    try {
      pWndInit->PreSubclassWindow();
    } catch (CException* e) {
      e->Delete();
      orvo_afx::ReportUnexpectedException("PreSubclassWindow");
    } catch (...) {
      orvo_afx::ReportUnexpectedException("PreSubclassWindow");
    }
    // Subclassed whatever happened above: the object is attached and must
    // see the window's messages, WM_NCDESTROY above all.
    WNDPROC* pOldWndProc = pWndInit->GetSuperWndProcAddr();
    WNDPROC oldWndProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc())));
    if (oldWndProc != AfxGetAfxWndProc()) *pOldWndProc = oldWndProc;
  }
  return ::CallNextHookEx(pState->m_hHookOldCbtFilter, code, wParam, lParam);
}

}  // namespace

void AFXAPI AfxHookWindowCreate(CWnd* pWnd) {
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pWndInit == pWnd) return;
  if (pState->m_hHookOldCbtFilter == nullptr) {
    // Installed once per thread and kept: creation is frequent.
    pState->m_hHookOldCbtFilter = ::SetWindowsHookEx(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
    if (pState->m_hHookOldCbtFilter == nullptr) AfxThrowMemoryException();
  }
  pState->m_pWndInit = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate() {
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pWndInit != nullptr) {
    pState->m_pWndInit = nullptr;
    return FALSE;  // the hook never saw the window
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Creation and destruction.

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    static const char kAfxWnd[] = "AfxWnd";
    WNDCLASS wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kAfxWnd;
    if (!AfxRegisterClass(&wc)) return FALSE;
    cs.lpszClass = kAfxWnd;
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  CREATESTRUCT cs = {};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                               cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();  // never attached: clean up as after destruction
  return hWnd != nullptr ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, _AfxGetSafeHwnd(pParentWnd),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext*) {
  // Create makes child windows only (CreateEx makes any kind).
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, nullptr);
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  // An OLE control is deactivated and released; its window goes with it.
  if (m_pCtrlSite != nullptr) return m_pCtrlSite->DestroyControl();
  HWND hWnd = m_hWnd;
  BOOL bPermanent = ThreadData().wnds.LookupPermanent(hWnd) == this;
  BOOL bResult = ::DestroyWindow(hWnd);
  // A permanent object was detached by WM_NCDESTROY (and may be deleted by
  // now); any other object only forgets the handle.
  if (!bPermanent) m_hWnd = nullptr;
  return bResult;
}

void CWnd::PostNcDestroy() {}

void CWnd::OnNcDestroy() {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) {
    if (pThread->m_pMainWnd == this) {
      // The main window ends the thread's message loop.
      AfxPostQuitMessage(0);
      pThread->m_pMainWnd = nullptr;
    }
    if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
  }
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  if ((m_nFlags & WF_TOOLTIPS) && pState->m_pToolTip != nullptr && pState->m_pToolTip->m_hWnd != nullptr) {
    TOOLINFO ti = {};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    pState->m_pToolTip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  }
  if (pState->m_pLastHit == this) pState->m_pLastHit = nullptr;

  // Default, then take AfxWndProc out again unless someone subclassed after us.
  WNDPROC pfnWndProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC));
  Default();
  if (m_pCtrlSite != nullptr) orvo_afx::OleControlWindowGone(this);
  if (m_pCtrlCont != nullptr) orvo_afx::OleWindowDestroying(this);
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)) == pfnWndProc) {
    WNDPROC pfnSuper = *GetSuperWndProcAddr();
    if (pfnSuper != nullptr) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
  }
  Detach();
  PostNcDestroy();
}
