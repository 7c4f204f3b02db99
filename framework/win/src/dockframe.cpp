// Docking on the frame's side: EnableDocking, DockControlBar,
// FloatControlBar, CanDock; the small frames of floating bars.
#include "winstate.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_CLOSE()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, CMiniDockFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

// The four sides in the order their dock bars are made (and laid out).
struct DockSide {
  UINT nID;
  DWORD dwStyle;
};
const DockSide kDockSides[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

}  // namespace

// ---------------------------------------------------------------------------
// CFrameWnd

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  for (const DockSide& side : kDockSides) {
    if (!(side.dwStyle & dwDockStyle & CBRS_ALIGN_ANY) || GetControlBar(side.nID) != nullptr) continue;
    CDockBar* pDock = new CDockBar;
    pDock->m_bAutoDelete = TRUE;
    // A failed creation has already deleted the auto-deleting dock bar
    // (CreateEx runs PostNcDestroy on every failure).
    if (!pDock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | side.dwStyle,
                       side.nID))
      AfxThrowResourceException();
  }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  CDockBar* pDockBar = nullptr;
  if (nDockBarID != 0) {
    CControlBar* p = GetControlBar(nDockBarID);
    pDockBar = p != nullptr && p->IsDockBar() ? static_cast<CDockBar*>(p) : nullptr;
  } else {
    // The first side the bar may dock to.
    for (const DockSide& side : kDockSides) {
      if (!(side.dwStyle & pBar->m_dwDockStyle & CBRS_ALIGN_ANY)) continue;
      CControlBar* p = GetControlBar(side.nID);
      if (p != nullptr && p->IsDockBar()) {
        pDockBar = static_cast<CDockBar*>(p);
        break;
      }
    }
  }
  if (pDockBar == nullptr) return;  // no such dock bar: docking was not enabled there
  DockControlBar(pBar, pDockBar, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  ASSERT(pBar != nullptr && pDockBar != nullptr);
  // The bar's dock site is this frame, whatever window it was made in.
  if (pBar->m_pDockSite == nullptr) {
    pBar->m_pDockSite = this;
    AddControlBar(pBar);
  }
  pDockBar->DockControlBar(pBar, lpRect);
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle) {
  CRuntimeClass* pClass = m_pFloatingFrameClass != nullptr ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
  CMiniDockFrameWnd* pFrame = static_cast<CMiniDockFrameWnd*>(pClass->CreateObject());
  if (pFrame == nullptr) AfxThrowMemoryException();
  if (!pFrame->Create(this, dwStyle)) AfxThrowResourceException();  // a failed Create deleted it
  return pFrame;
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  ASSERT(pBar != nullptr && pBar->m_hWnd != nullptr);
  DWORD dwOrient = (dwStyle & CBRS_ORIENT_VERT) && !(dwStyle & CBRS_ORIENT_HORZ) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  CDockBar* pOld = pBar->m_pDockBar;
  CMiniDockFrameWnd* pFrame = nullptr;
  if (pOld != nullptr && pOld->m_bFloating && pOld->GetDockedCount() == 1 &&
      (pOld->m_dwStyle & CBRS_ALIGN_ANY) == dwOrient) {
    // Alone in its floating frame already: the frame just moves.
    pFrame = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pOld->GetParent());
  }
  if (pFrame == nullptr) {
    pFrame = CreateFloatingFrame(dwOrient | (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC));
    pFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->m_wndDockBar.DockControlBar(pBar);
  }
  pFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pFrame->RecalcLayout(TRUE);
  if (pBar->m_pDockContext != nullptr) {
    pBar->m_pDockContext->m_ptMRUFloatPos = point;
    pBar->m_pDockContext->m_dwMRUFloatStyle = dwOrient;
  }
  if ((GetStyle() & WS_VISIBLE) && pBar->IsVisible()) {
    pFrame->ShowWindow(SW_SHOWNA);
    pFrame->UpdateWindow();
  }
  RecalcLayout();
}

DWORD CFrameWnd::CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar) {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* p = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (!p->IsDockBar() || !p->IsWindowVisible()) continue;
    CDockBar* pDockBar = static_cast<CDockBar*>(p);
    if (!(pDockBar->m_dwStyle & dwDockStyle & CBRS_ALIGN_ANY)) continue;
    if (pDockBar->m_bFloating && !(dwDockStyle & pDockBar->m_dwStyle & CBRS_FLOAT_MULTI)) continue;
    CRect rectBar;
    pDockBar->GetWindowRect(&rectBar);
    if (rectBar.Width() == 0) ++rectBar.right;  // an empty dock bar is a line
    if (rectBar.Height() == 0) ++rectBar.bottom;
    if (rectBar.IntersectRect(rectBar, rect)) {
      if (ppDockBar != nullptr) *ppDockBar = pDockBar;
      return pDockBar->m_dwStyle & CBRS_ALIGN_ANY;
    }
  }
  if (ppDockBar != nullptr) *ppDockBar = nullptr;
  return 0;
}

// ---------------------------------------------------------------------------
// CMiniFrameWnd

CMiniFrameWnd::CMiniFrameWnd() {}
CMiniFrameWnd::~CMiniFrameWnd() {}

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // A small caption; a sizing border only with MFS_THICKFRAME.
  if (dwStyle & MFS_THICKFRAME) dwStyle |= WS_THICKFRAME;
  else dwStyle = (dwStyle & ~WS_THICKFRAME) | WS_BORDER;
  dwExStyle |= WS_EX_TOOLWINDOW;
  int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
  int x = rect.left, y = rect.top;
  if (x == CW_USEDEFAULT) x = y = cx = cy = 0;
  return CWnd::CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, x, y, cx, cy, _AfxGetSafeHwnd(pParentWnd),
                        (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr);
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    static const char kMiniFrameClass[] = "AfxMiniFrame";
    WNDCLASS wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kMiniFrameClass;
    if (!AfxRegisterClass(&wc)) return FALSE;
    cs.lpszClass = kMiniFrameClass;
  }
  return TRUE;
}

void PASCAL CMiniFrameWnd::CalcBorders(LPRECT lpClientRect, DWORD dwStyle, DWORD dwExStyle) {
  ::AdjustWindowRectEx(lpClientRect, dwStyle & ~(MFS_SYNCACTIVE | MFS_4THICKFRAME | MFS_THICKFRAME |
                                                 MFS_MOVEFRAME | MFS_BLOCKSYSMENU | FWS_SNAPTOBARS),
                       FALSE, dwExStyle | WS_EX_TOOLWINDOW);
}

// ---------------------------------------------------------------------------
// CMiniDockFrameWnd

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}
CMiniDockFrameWnd::~CMiniDockFrameWnd() {}

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_MOVEFRAME | MFS_4THICKFRAME | MFS_SYNCACTIVE |
                  MFS_BLOCKSYSMENU | FWS_SNAPTOBARS;
  if (dwBarStyle & CBRS_SIZE_DYNAMIC) dwStyle = (dwStyle & ~MFS_MOVEFRAME) | MFS_THICKFRAME;
  if (!CMiniFrameWnd::CreateEx(0, nullptr, "", dwStyle, rectDefault, pParent)) return FALSE;
  // Made in the dock site first, so that it is listed there with the site
  // as its frame, then moved in here.
  if (!m_wndDockBar.Create(pParent, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALIGN_ANY),
                           AFX_IDW_DOCKBAR_FLOAT)) {
    DestroyWindow();
    return FALSE;
  }
  m_wndDockBar.SetParent(this);
  return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL) {
  if (m_bInRecalcLayout || m_wndDockBar.m_hWnd == nullptr) return;
  m_bInRecalcLayout = TRUE;
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  BOOL bHorz = (m_wndDockBar.m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  CSize size = m_wndDockBar.CalcFixedLayout(FALSE, bHorz);  // also places the bars
  m_wndDockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame's own border round the dock bar: a frame class that draws
  // its own border says how wide it is.
  CRect rect(0, 0, size.cx, size.cy);
  CalcWindowRect(&rect);
  SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The caption names the bar when it holds one.
  CString strTitle;
  for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i);
    if (pBar != nullptr && pBar->m_hWnd != nullptr) {
      if (strTitle.IsEmpty()) pBar->GetWindowText(strTitle);
    }
  }
  CString strOld;
  GetWindowText(strOld);
  if (strOld != strTitle) SetWindowText(strTitle);
  if (m_wndDockBar.GetDockedVisibleCount() == 0 && IsWindowVisible()) ShowWindow(SW_HIDE);
  m_bInRecalcLayout = FALSE;
}

LRESULT CMiniDockFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  // Emptied by docking its bars elsewhere: the frame goes now, outside any
  // handler of its bars.
  if (m_wndDockBar.m_hWnd != nullptr && m_wndDockBar.GetDockedCount() == 0) {
    DestroyWindow();
    return 0;
  }
  CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
  CFrameWnd* pSite = m_wndDockBar.m_pDockSite;
  if (m_wndDockBar.GetDockedVisibleCount() > 0 && !IsWindowVisible() && pSite != nullptr &&
      pSite->IsWindowVisible())
    ShowWindow(SW_SHOWNA);
  return 0;
}

CControlBar* CMiniDockFrameWnd::FirstBar() const {
  for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i);
    if (pBar != nullptr && pBar->m_hWnd != nullptr) return pBar;
  }
  return nullptr;
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // The caption drags the bar (it may dock again); the thick frame's edges
  // resize a bar of dynamic size.
  CControlBar* pBar = FirstBar();
  if (pBar != nullptr && pBar->m_pDockContext != nullptr) {
    if (nHitTest == HTCAPTION) {
      pBar->m_pDockContext->StartDrag(point);
      return;
    }
    if (nHitTest >= HTSIZEFIRST && nHitTest <= HTSIZELAST && (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)) {
      pBar->m_pDockContext->StartResize(static_cast<int>(nHitTest), point);
      return;
    }
  }
  CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  CControlBar* pBar = FirstBar();
  if (nHitTest == HTCAPTION && pBar != nullptr && pBar->m_pDockContext != nullptr) {
    pBar->m_pDockContext->ToggleDocking();
    return;
  }
  CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

void CMiniDockFrameWnd::OnClose() {
  // The close box hides the bars; the frame goes with them.
  CFrameWnd* pSite = m_wndDockBar.m_pDockSite;
  for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i);
    if (pBar != nullptr && pBar->m_hWnd != nullptr && pSite != nullptr) pSite->ShowControlBar(pBar, FALSE, FALSE);
  }
  RecalcLayout();
}
