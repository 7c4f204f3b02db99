// Frame windows: bars, layout, idle update and command prompts.
#include "winstate.h"

#include <vector>

// Runs a frame window: creation with its menu, layout around the control bars, status bar prompts,
// tooltips and the caption. Work that can wait is kept as bits in m_nIdleFlags and done by
// OnIdleUpdateCmdUI, while a resize goes straight to RecalcLayout. Both forms of SetMessageText
// send WM_SETMESSAGESTRING, whose handler finds the status bar in m_listControlBars and records
// the prompt's id. That list holds plain pointers that this code does not delete. The frame
// deletes itself in PostNcDestroy, so it must be allocated with new.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_MESSAGE(WM_SETMESSAGESTRING, CFrameWnd::OnSetMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, CFrameWnd::OnIdleUpdateCmdUI)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, CFrameWnd::OnToolTipText)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd()
    : m_rectBorder(0, 0, 0, 0),
      m_hMenuDefault(nullptr),
      m_nIDTracking(0),
      m_nIDLastMessage(0),
      m_bHelpMode(FALSE),
      m_bAutoMenuEnable(TRUE),
      m_bInRecalcLayout(FALSE),
      m_nIdleFlags(0),
      m_pFloatingFrameClass(nullptr) {}

CFrameWnd::~CFrameWnd() {}

// If the named menu can't be loaded, PostNcDestroy deletes the frame before FALSE is returned, so
// the caller must not use the pointer after that failure.
BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext*) {
  HMENU hMenu = nullptr;
  if (lpszMenuName != nullptr) {
    hMenu = ::LoadMenu(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
    if (hMenu == nullptr) {
      PostNcDestroy();
      return FALSE;
    }
  }
  SetTitle(lpszWindowName);
  int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
  // rectDefault has CW_USEDEFAULT in left and zeros in right and bottom, so the differences above
  // are no real size; the system is asked to choose it instead.
  if (rect.left == CW_USEDEFAULT) cx = cy = CW_USEDEFAULT;
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                _AfxGetSafeHwnd(pParentWnd), hMenu)) {
    if (hMenu != nullptr) ::DestroyMenu(hMenu);
    return FALSE;
  }
  // The menu the window was made with; an MDI frame took it while it was
  // being made, before a menu bar made in its OnCreate took it off the
  // window.
  if (m_hMenuDefault == nullptr) m_hMenuDefault = ::GetMenu(m_hWnd);
  return TRUE;
}

// Runs for each frame created without a class name, so AfxRegisterClass has to accept a class that
// is already registered.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    static const char kFrameClass[] = "AfxFrameOrView";
    WNDCLASS wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // A system colour passed as a class brush needs 1 added, because colour index 0 would
    // otherwise look like no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kFrameClass;
    if (!AfxRegisterClass(&wc)) return FALSE;
    cs.lpszClass = kFrameClass;
  }
  return TRUE;
}

void CFrameWnd::PostNcDestroy() { delete this; }

// Returns the first listed bar whose window has this control id. Bars without a window are passed
// over, and id 0 finds nothing.
CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  if (nID == 0) return nullptr;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (pBar != nullptr && pBar->m_hWnd != nullptr && static_cast<UINT>(::GetDlgCtrlID(pBar->m_hWnd)) == nID)
      return pBar;
  }
  return nullptr;
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  if (pBar != nullptr && m_listControlBars.Find(pBar) == nullptr) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  POSITION pos = m_listControlBars.Find(pBar);
  if (pos != nullptr) m_listControlBars.RemoveAt(pos);
}

// With bDelay the change is left to the idle update. Otherwise the window changes at once, and the
// layout follows in the frame the bar is docked in, which need not be this one.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (pBar == nullptr || pBar->m_hWnd == nullptr) return;
  CFrameWnd* pFrame = pBar->GetDockingFrame();
  if (pFrame == nullptr) pFrame = this;
  if (bDelay) {
    pBar->DelayShow(bShow);
    pFrame->DelayRecalcLayout();
    return;
  }
  pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                         (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  pBar->DelayShow(bShow);  // drops an earlier pending change the other way
  // Hiding a floating bar frees no room in the frame, so the layout is left alone in that case.
  if (bShow || !pBar->IsFloating()) pFrame->RecalcLayout(FALSE);
}

void CFrameWnd::OnDestroy() {
  // The bars go with their windows; none may stay listed.
  m_listControlBars.RemoveAll();
  CWnd::OnDestroy();
}

void CFrameWnd::RecalcLayout(BOOL bNotify) {
  // Moving the bars can send messages that ask for a layout again; such a nested call returns here
  // instead of recursing.
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  if (m_nIdleFlags & idleNotify) bNotify = TRUE;
  (void)bNotify;  // no layout listeners in this framework
  // Cleared before the bars move, so the pass about to run satisfies the pending request.
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  // The bars take their share of the client area, and the child with id AFX_IDW_PANE_FIRST gets
  // the rest. In an MDI frame that child is the MDI client.
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  m_bInRecalcLayout = FALSE;
}

// Requests add up: a later call with bNotify FALSE does not cancel a notification already asked
// for.
void CFrameWnd::DelayRecalcLayout(BOOL bNotify) { m_nIdleFlags |= (idleLayout | (bNotify ? idleNotify : 0)); }

CWnd* CFrameWnd::GetMessageBar() { return GetControlBar(AFX_IDW_STATUS_BAR); }

// Sent rather than posted, so lpszText has to stay valid just until this call returns.
void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }

// Keeps the prompt, the part before the newline: "Open a file\nOpen" has it at index 11 and gives
// "Open a file". A missing string leaves rMessage empty.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  rMessage.Empty();
  if (!rMessage.LoadString(nID)) return;
  int nNewLine = rMessage.Find('\n');
  if (nNewLine >= 0) rMessage = rMessage.Left(nNewLine);
}

// Returns the id of the previous prompt. Plain text arrives with wParam 0 and so resets both
// stored ids to 0.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  // lParam: the text itself; else wParam: the id of a prompt string.
  UINT nIDLast = m_nIDLastMessage;
  CWnd* pMessageBar = GetMessageBar();
  if (pMessageBar != nullptr) {
    CString strMessage;
    LPCTSTR lpsz = "";
    if (lParam != 0) {
      lpsz = reinterpret_cast<LPCTSTR>(lParam);
    } else if (wParam != 0) {
      GetMessageString(static_cast<UINT>(wParam), strMessage);
      lpsz = strMessage;
    }
    pMessageBar->SetWindowText(lpsz);
    // Paints now, so the prompt is visible even if the command that follows keeps the thread busy.
    pMessageBar->UpdateWindow();
  }
  m_nIDLastMessage = static_cast<UINT>(wParam);
  // Both ids are set alike, otherwise the next idle update would send the prompt again.
  m_nIDTracking = static_cast<UINT>(wParam);
  return nIDLast;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  UpdateFrameTitleForDocument(nullptr);
}

// With the title "Editor" and the document "a.txt" the caption is "a.txt - Editor" under
// FWS_PREFIXTITLE and "Editor - a.txt" without it. If either part is empty, the other stands alone
// without a dash.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
  CString strText = m_strTitle;
  const CString strDoc = lpszDocName != nullptr ? lpszDocName : "";
  if (strText.IsEmpty()) {
    strText = strDoc;
  } else if (!strDoc.IsEmpty()) {
    strText = (GetStyle() & FWS_PREFIXTITLE) != 0 ? strDoc + " - " + strText : strText + " - " + strDoc;
  }
  orvo_afx::SetTextIfChanged(m_hWnd, strText);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  if (m_nIdleFlags & idleLayout) {
    // The notify bit is read for the argument before RecalcLayout clears it.
    RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    UpdateWindow();
  }
  // The ids differ when m_nIDTracking was changed without a message being sent; the prompt catches
  // up here.
  if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
  m_nIdleFlags = 0;
  UpdateFloatingFrames(wParam);
  return 0;
}

void CFrameWnd::UpdateFloatingFrames(WPARAM wParam) {
  // Floating frames are not among the frame's descendants; their idle
  // update starts here. A frame may go during its update (emptied), which
  // changes the list: the windows are collected first.
  std::vector<HWND> frames;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    // The cast to CDockBar is valid only after IsDockBar has confirmed the type.
    if (pBar->m_hWnd != nullptr && pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating) {
      HWND hWndFrame = ::GetParent(pBar->m_hWnd);
      // A parent equal to this frame is skipped, since sending it the idle message would lead back
      // into this function.
      if (hWndFrame != nullptr && hWndFrame != m_hWnd) frames.push_back(hWndFrame);
    }
  }
  for (HWND hWndFrame : frames) {
    if (!::IsWindow(hWndFrame)) continue;
    ::SendMessage(hWndFrame, WM_IDLEUPDATECMDUI, wParam, 0);
    // Tested again because the message just sent may have destroyed the frame. A hidden frame gets
    // the message itself, but its children do not.
    if (::IsWindow(hWndFrame) && ::IsWindowVisible(hWndFrame))
      CWnd::SendMessageToDescendants(hWndFrame, WM_IDLEUPDATECMDUI, wParam, 0, TRUE, TRUE);
  }
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized frame has no useful client area, so the bars keep their last layout.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  // The tip is the part of the command's string after "\n".
  TOOLTIPTEXTA* pTTT = reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR);
  UINT_PTR nID = pNMHDR->idFrom;
  // With TTF_IDISHWND, idFrom holds the control's window handle, not its command id.
  if (pTTT->uFlags & TTF_IDISHWND) nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
  CString strTip;
  if (nID != 0 && strTip.LoadString(static_cast<UINT>(nID))) {
    int nNewLine = strTip.Find('\n');
    // "Open a file\nOpen" gives "Open"; a string without a newline gives an empty tip.
    strTip = nNewLine >= 0 ? strTip.Mid(nNewLine + 1) : CString();
  }
  // Cuts a long tip to fit szText, including its NUL.
  lstrcpynA(pTTT->szText, strTip, static_cast<int>(sizeof pTTT->szText));
  *pResult = 0;
  return TRUE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The frame itself, then the application (no views in this framework).
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
