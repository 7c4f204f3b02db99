// Windows: CWnd, the per-thread state of the window layer, and the hooks
// that attach C++ objects to windows.
//
// Classes in this file: CWnd, _AFX_THREAD_STATE, AFX_SIZEPARENTPARAMS.
// Functions: AfxWndProc, AfxDlgProc, AfxHookWindowCreate,
// AfxUnhookWindowCreate, AfxGetThreadState, AfxLockTempMaps,
// AfxUnlockTempMaps, AfxCallWndProc.
//
// Each thread keeps its own handle maps: permanent objects (attached by
// creation, Attach or subclassing) and temporary ones (made by FromHandle for
// a window nobody attached, deleted at the next idle clean-up). A window
// created through CWnd::CreateEx or a CDialog is attached to its object by a
// WH_CBT hook before WM_NCCREATE and subclassed with AfxWndProc, so that every
// message of its life goes through WindowProc -> OnWndMsg -> message map ->
// DefWindowProc.
#ifndef ORVO_AFXWIN_WND_H
#define ORVO_AFXWIN_WND_H

#include "afxwin_gdi.h"
#include "afxmsg_.h"
#include "afxres.h"

#include <commctrl.h>

// windows.h makes GetNextWindow a macro; CWnd has a member of that name.
#undef GetNextWindow

#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// Framework-private messages.
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E

// CWnd::m_nFlags.
#define WF_TOOLTIPS 0x0001
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_OLECTLCONTAINER 0x0100
#define WF_TRACKINGTOOLTIPS 0x0400
#define WF_STAYACTIVE 0x0020
#define WF_NOPOPMSG 0x0040
#define WF_MODALDISABLE 0x0080
#define WF_KEEPMINIACTIVE 0x0200

// RunModalLoop flags.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// RepositionBars modes.
#define reposDefault 0
#define reposQuery 1
#define reposExtra 2

// Tool-tip flags of the framework's own tools.
#ifndef TTF_NOTBUTTON
#define TTF_NOTBUTTON 0x80000000UL  // no status help on button-down
#endif
#ifndef TTF_ALWAYSTIP
#define TTF_ALWAYSTIP 0x40000000UL
#endif

struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;     // null: only the layout is asked for
  RECT rect;     // the parent's rectangle that is still free
  SIZE sizeTotal;
  BOOL bStretch;
};

// System metrics the framework keeps, as MFC keeps them (twice the border
// widths are the bars' border lines and the start of a dock row).
struct AUX_DATA {
  int cxBorder2;  // 2 * SM_CXBORDER
  int cyBorder2;  // 2 * SM_CYBORDER
  BOOL bWin4;     // always TRUE here
  AUX_DATA();
  void UpdateSysMetrics();
};
extern AUX_DATA afxData;

class CWnd;
class CToolTipCtrl;
class COleControlContainer;
class COleControlSite;
class CFrameWnd;
class CDataExchange;
class CScrollBar;

// Window-layer state of one thread.
struct _AFX_THREAD_STATE {
  MSG m_msgCur;           // the message the pump fetched last
  MSG m_lastSentMsg;      // the message being handled (Default replays it)
  CWnd* m_pWndInit;       // object waiting for the creation hook
  HHOOK m_hHookOldCbtFilter;
  int m_nCbtHookUsers;    // nested creations sharing the one hook
  HWND m_hLockoutNotifyWindow;
  CPoint m_ptCursorLast;  // idle filter of repeated mouse moves
  UINT m_nMsgLast;
  int m_nTempMapLock;
  CToolTipCtrl* m_pToolTip;  // the shared framework tool tip
  CWnd* m_pLastHit;          // window whose tool is shown
  INT_PTR m_nLastHit;
  TOOLINFO* m_pLastInfo;
  INT_PTR m_nLastStatus;
  BOOL m_bToolTipsEnabled;
};
_AFX_THREAD_STATE* AFXAPI AfxGetThreadState();
#define _afxThreadState AfxGetThreadState()
MSG* AFXAPI AfxGetCurrentMessage();

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
BOOL AFXAPI AfxUnhookWindowCreate();
void AFXAPI AfxLockTempMaps();
BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps = TRUE);
WNDPROC AFXAPI AfxGetAfxWndProc();

inline HWND _AfxGetSafeHwnd(const class CWnd* p);

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  explicit CWnd(HWND hWnd);
  ~CWnd() override;

  // Attributes.
  HWND m_hWnd;
  HWND m_hWndOwner;  // owner set by SetOwner (bars route to it)
  UINT m_nFlags;     // WF_*
  WNDPROC m_pfnSuper;  // the procedure AfxWndProc replaced
  COleControlContainer* m_pCtrlCont;  // the OLE controls this window hosts (afxocc.h), or null
  COleControlSite* m_pCtrlSite;       // the site when this window is an OLE control, or null

  operator HWND() const { return m_hWnd; }
  BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
  BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }
  // Also answers null for a null object pointer, as callers expect.
  HWND GetSafeHwnd() const;

  static CWnd* PASCAL FromHandle(HWND hWnd);
  static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // Creation.
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
  // An OLE control of class clsid (or the ProgID or "{CLSID}" text pszClass)
  // as a child of pParentWnd, once AfxEnableControlContainer has been
  // called: the parent gets a control container (m_pCtrlCont) and, with its
  // ancestors, WF_OLECTLCONTAINER; the control is activated in place and this
  // object is attached to its window, with m_pCtrlSite set. When the control
  // cannot be made, FALSE, this object stays without a window and the parent
  // as it was. pPersist must be null (no saved state is loaded).
  BOOL CreateControl(REFCLSID clsid, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID, CFile* pPersist = NULL, BOOL bStorage = FALSE, BSTR bstrLicKey = NULL);
  BOOL CreateControl(LPCTSTR pszClass, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID, CFile* pPersist = NULL, BOOL bStorage = FALSE, BSTR bstrLicKey = NULL);
  // Calls a method or property of this window's OLE control (see afxdisp.h
  // for the parameter strings and result types); failures throw
  // COleException or COleDispatchException. Without a control nothing
  // happens.
  void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                              ...);
  // The OLE control's IUnknown (not AddRef'd), or null.
  IUnknown* GetControlUnknown();
  COleControlSite* GetControlSite() const { return m_pCtrlSite; }
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);

  // Styles, ids, relations.
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  static BOOL PASCAL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  static BOOL PASCAL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  int SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID)); }
  CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
  void GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, _AfxGetSafeHwnd(pWndNewParent))); }
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd != NULL ? pOwnerWnd->m_hWnd : NULL; }
  CWnd* GetTopLevelParent() const;
  CWnd* GetTopLevelOwner() const;
  CWnd* GetParentOwner() const;
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
  CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
  CWnd* GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
  CWnd* GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
  BOOL IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, _AfxGetSafeHwnd(pWnd)); }
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  CWnd* ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
  CWnd* ChildWindowFromPoint(POINT point, UINT nFlags) const {
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
  }
  static CWnd* PASCAL WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
  static CWnd* PASCAL GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  static CWnd* PASCAL GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  static CWnd* PASCAL GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
  static CWnd* PASCAL FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) {
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
  }

  // Text, font, icon, menu.
  void SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount); }
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
  void SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
  int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const { return ::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount); }
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
  }
  void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
  UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
  void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) { ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck); }
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
  }
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE) {
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(_AfxGetSafeHandle(pFont)), bRedraw);
  }
  CFont* GetFont() const;
  HICON SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_SETICON, bBigIcon, reinterpret_cast<LPARAM>(hIcon)));
  }
  HICON GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, bBigIcon, 0));
  }
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* pMenu);
  void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
  CMenu* GetSystemMenu(BOOL bRevert) const;

  // Size, position, state.
  void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
  void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
  void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
  void ScreenToClient(LPRECT lpRect) const;
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, _AfxGetSafeHwnd(pwndTo), lpPoint, nCount);
  }
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, _AfxGetSafeHwnd(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2);
  }
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
  }
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
  }
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, _AfxGetSafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
  }
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
  }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
  void CenterWindow(CWnd* pAlternateOwner = NULL);
  BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
  int SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
  int GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }

  // Painting.
  CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
  CDC* GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
  CDC* GetDCEx(CRgn* prgnClip, DWORD flags) {
    return CDC::FromHandle(::GetDCEx(m_hWnd, static_cast<HRGN>(_AfxGetSafeHandle(prgnClip)), flags));
  }
  int ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, _AfxGetSafeHdc(pDC)); }
  CDC* BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
  void EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
  void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, NULL, bErase); }
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
  void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE) {
    ::InvalidateRgn(m_hWnd, static_cast<HRGN>(_AfxGetSafeHandle(pRgn)), bErase);
  }
  void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, static_cast<HRGN>(_AfxGetSafeHandle(prgnUpdate)), flags);
  }
  BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
  BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
  void UnlockWindowUpdate() { ::LockWindowUpdate(NULL); }
  void SetRedraw(BOOL bRedraw = TRUE) { ::SendMessage(m_hWnd, WM_SETREDRAW, bRedraw, 0); }

  // Input and timers.
  static CWnd* PASCAL GetCapture() { return FromHandle(::GetCapture()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* PASCAL GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD) = NULL) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
  }
  BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
  void DragAcceptFiles(BOOL bAccept = TRUE);

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
  }
  // Sends to the children (and, with bDeep, to all descendants).
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                BOOL bOnlyPerm = FALSE);
  static void PASCAL SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                              BOOL bOnlyPerm);
  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);
  static const MSG* PASCAL GetCurrentMessage();

  // Dialog data and dialog-init data.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);
  BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);
  BOOL ExecuteDlgInit(LPVOID lpResource);
  // The same with the block's length known (resources): records never read
  // past it.
  BOOL ExecuteDlgInit(LPCVOID lpResource, DWORD dwSize);
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
  virtual BOOL IsDialogMessage(LPMSG lpMsg);
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);

  // Bars.
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                      LPRECT lpRectParam = NULL, LPCRECT lpRectClient = NULL, BOOL bStretch = TRUE);

  // Tool tips.
  BOOL EnableToolTips(BOOL bEnable = TRUE);
  BOOL EnableTrackingToolTips(BOOL bEnable = TRUE);
  static void PASCAL CancelToolTips(BOOL bKeys = FALSE);
  void FilterToolTipMessage(MSG* pMsg);
  // The tool under a client point, or -1. A text the hit test puts in
  // pTI->lpszText other than LPSTR_TEXTCALLBACK is a copy made with malloc
  // (strdup); the tool-tip filter frees it once the tool is added.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;

  // Overridables.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  virtual void PreSubclassWindow();
  virtual void PostNcDestroy();
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);
  virtual int RunModalLoop(DWORD dwFlags = 0);
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual WNDPROC* GetSuperWndProcAddr();

  // Window procedure layers.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The thread's current message handed to DefWindowProc again.
  LRESULT Default();

  // Reflection: the parent hands a notification back to the child's object.
  static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = NULL);
  BOOL SendChildNotifyLastMsg(LRESULT* pResult = NULL);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
  BOOL PreTranslateInput(LPMSG lpMsg);

  int m_nModalResult;  // EndModalLoop's result

  // Message handlers (each passes the message on to Default()).
  afx_msg int OnCreate(LPCREATESTRUCT);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*);
  afx_msg void OnNcPaint();
  afx_msg void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*);
  afx_msg LRESULT OnNcHitTest(CPoint);
  afx_msg BOOL OnNcActivate(BOOL);
  afx_msg void OnSize(UINT, int, int);
  afx_msg void OnMove(int, int);
  afx_msg void OnTimer(UINT_PTR);
  afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT);
  afx_msg void OnLButtonDown(UINT, CPoint);
  afx_msg void OnLButtonUp(UINT, CPoint);
  afx_msg void OnLButtonDblClk(UINT, CPoint);
  afx_msg void OnRButtonDown(UINT, CPoint);
  afx_msg void OnRButtonUp(UINT, CPoint);
  afx_msg void OnRButtonDblClk(UINT, CPoint);
  afx_msg void OnMButtonDown(UINT, CPoint);
  afx_msg void OnMButtonUp(UINT, CPoint);
  afx_msg void OnMButtonDblClk(UINT, CPoint);
  afx_msg void OnMouseMove(UINT, CPoint);
  afx_msg void OnMouseHover(UINT, CPoint);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnMouseWheel(UINT, short, CPoint);
  afx_msg void OnNcLButtonDown(UINT, CPoint);
  afx_msg void OnNcLButtonUp(UINT, CPoint);
  afx_msg void OnNcLButtonDblClk(UINT, CPoint);
  afx_msg void OnNcRButtonDown(UINT, CPoint);
  afx_msg void OnNcRButtonUp(UINT, CPoint);
  afx_msg void OnNcRButtonDblClk(UINT, CPoint);
  afx_msg void OnNcMButtonDown(UINT, CPoint);
  afx_msg void OnNcMButtonUp(UINT, CPoint);
  afx_msg void OnNcMouseMove(UINT, CPoint);
  afx_msg void OnContextMenu(CWnd*, CPoint);
  afx_msg void OnCancelMode();
  afx_msg void OnCaptureChanged(CWnd*);
  afx_msg void OnActivateApp(BOOL, DWORD);
  afx_msg void OnActivate(UINT, CWnd*, BOOL);
  afx_msg void OnSetFocus(CWnd*);
  afx_msg void OnKillFocus(CWnd*);
  afx_msg void OnSysCommand(UINT, LPARAM);
  afx_msg void OnSysColorChange();
  afx_msg void OnSettingChange(UINT, LPCTSTR);
  afx_msg void OnDisplayChange(UINT, int, int);
  afx_msg void OnWindowPosChanged(WINDOWPOS*);
  afx_msg void OnWindowPosChanging(WINDOWPOS*);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO*);
  afx_msg void OnShowWindow(BOOL, UINT);
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd*);
  afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT);
  afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT);
  afx_msg void OnMeasureItem(int, LPMEASUREITEMSTRUCT);
  afx_msg void OnKeyDown(UINT, UINT, UINT);
  afx_msg void OnKeyUp(UINT, UINT, UINT);
  afx_msg void OnChar(UINT, UINT, UINT);
  afx_msg void OnSysKeyDown(UINT, UINT, UINT);
  afx_msg void OnSysKeyUp(UINT, UINT, UINT);
  afx_msg UINT OnGetDlgCode();
  afx_msg BOOL OnHelpInfo(HELPINFO*);

 protected:
  afx_msg LRESULT OnOwnerDrawReflect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnScrollReflect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnParentNotifyReflect(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CWnd(const CWnd&) = delete;
  void operator=(const CWnd&) = delete;
  friend LRESULT AFXAPI AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
};


inline HWND _AfxGetSafeHwnd(const CWnd* p) { return p != nullptr ? p->m_hWnd : nullptr; }

#endif  // ORVO_AFXWIN_WND_H
