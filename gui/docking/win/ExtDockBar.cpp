// CExtDockBar: the window, its layout pass and WM_SIZEPARENT, removal and
// release of bars, painting and the bars menu.
#include "ExtDockBar.h"

#include <vector>

#include "DockBarLayout.h"
#include "DockEntryList.h"
#include "ExtBarKinds.h"
#include "ExtDockBarBars.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "barlayout.h"

IMPLEMENT_DYNAMIC(CExtDockBar, CDockBar)
IMPLEMENT_DYNCREATE(CExtDockOuterBar, CExtDockBar)

BEGIN_MESSAGE_MAP(CExtDockBar, CDockBar)
  ON_WM_CONTEXTMENU()
  ON_WM_CANCELMODE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_SIZEPARENT, CExtDockBar::OnSizeParent)
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_HELPHITTEST, CExtDockBar::OnHelpHitTest)
END_MESSAGE_MAP()

const char* const CExtDockBar::kClassName = "Velmora-DockBar";

namespace {

bool g_bRowRemerge = false;

// Under a right-to-left parent the left dock bar takes its room from the
// right edge and the right one from the left edge.
DWORD SideForLayout(DWORD dwStyle, bool bRtl) {
  if (!bRtl || !(dwStyle & CBRS_ORIENT_VERT)) return dwStyle;
  DWORD dwSide = (dwStyle & CBRS_ALIGN_LEFT) ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_LEFT;
  return (dwStyle & ~CBRS_ORIENT_VERT) | dwSide;
}

// A rectangle collapsed onto one side's edge.
CRect CollapsedOnto(CRect rect, DWORD dwSide) {
  if (dwSide & CBRS_ALIGN_TOP) rect.bottom = rect.top;
  else if (dwSide & CBRS_ALIGN_BOTTOM) rect.top = rect.bottom;
  else if (dwSide & CBRS_ALIGN_LEFT) rect.right = rect.left;
  else if (dwSide & CBRS_ALIGN_RIGHT) rect.left = rect.right;
  return rect;
}

bool IsLayoutRtl(HWND hWnd) { return hWnd != NULL && (::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

}  // namespace

namespace extdockwin {

UINT BarId(CControlBar* pBar) {
  return pBar != nullptr && pBar->m_hWnd != NULL ? static_cast<UINT>(::GetDlgCtrlID(pBar->m_hWnd)) : 0;
}

CExtDockBar* NestedDockBarOf(CControlBar* pBar) {
  if (pBar == nullptr || pBar->m_hWnd == NULL || !ExtIsNestedContainer(pBar)) return nullptr;
  CWnd* pChild = CWnd::FromHandlePermanent(::GetWindow(pBar->m_hWnd, GW_CHILD));
  return DYNAMIC_DOWNCAST(CExtDockBar, pChild);
}

LayoutFreeze::LayoutFreeze(std::initializer_list<CControlBar*> bars) {
  for (CControlBar* pBar : bars) {
    CExtControlBar* p = LibraryBar(pBar);
    if (p == nullptr || p->m_hWnd == NULL || (p->GetTrackFlags() & CExtControlBar::kTrackLayoutFrozen) != 0) continue;
    p->ModifyTrackFlags(0, CExtControlBar::kTrackLayoutFrozen);
    m_windows.push_back(p->m_hWnd);
  }
}

LayoutFreeze::~LayoutFreeze() {
  for (HWND hWnd : m_windows) {
    CExtControlBar* p = ::IsWindow(hWnd) ? LibraryBar(DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(hWnd)))
                                         : nullptr;
    if (p == nullptr) continue;
    const bool bFitPending = (p->GetTrackFlags() & CExtControlBar::kTrackFitPending) != 0;
    p->ModifyTrackFlags(CExtControlBar::kTrackLayoutFrozen | CExtControlBar::kTrackFitPending, 0);
    // The child fitting the move's WM_SIZE held back, to the bar's size now.
    if (bFitPending) p->AdjustChildToClient(-1, -1, true);
  }
}

}  // namespace extdockwin

using extdockwin::BarId;
using extdockwin::DockedLayoutMode;
using extdockwin::Lay;
using extdockwin::Rect;
using extdockwin::WindowRectIn;
using extdockwin::LibraryBar;
using extdockwin::NestedDockBarOf;

// ---------------------------------------------------------------------------
// Construction, class, creation

CExtDockBar::CExtDockBar(UINT nRingNo)
    : CDockBar(FALSE),
      m_nDockFlags(0),
      m_nRingNo(nRingNo),
      m_pOuterNeighbour(nullptr),
      m_pInnerNeighbour(nullptr),
      m_rcSideEdge{0, 0, 0, 0},
      m_nRelayoutFlags(0),
      m_bBridged(false) {
  RegisterDockBarClass();
  RegisterBridge();
}

CExtDockBar::~CExtDockBar() {
  UnregisterBridge();
  UnlinkNeighbours();
}

bool CExtDockBar::RegisterDockBarClass() {
  static bool s_bRegistered = false;
  if (s_bRegistered) return true;
  WNDCLASS wc = {};
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (::GetClassInfo(hInst, kClassName, &wc)) return s_bRegistered = true;
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = hInst;
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wc.lpszClassName = kClassName;
  s_bRegistered = AfxRegisterClass(&wc) != FALSE;
  return s_bRegistered;
}

bool CExtDockBar::IsRowRemergeEnabled() { return g_bRowRemerge; }
void CExtDockBar::EnableRowRemerge(bool bEnable) { g_bRowRemerge = bEnable; }

void CExtDockBar::RegisterBridge() {
  if (m_bBridged || !CExtControlBar::IsGuiThread()) return;
  g_PaintManager.InstallBridge(this);
  m_bBridged = true;
}

void CExtDockBar::UnregisterBridge() {
  if (!m_bBridged) return;
  g_PaintManager.UninstallBridge(this);
  m_bBridged = false;
}

CExtPaintManager* CExtDockBar::GetBridgePaintManager() const { return CurrentPaintManager(); }

BOOL CExtDockBar::PreCreateWindow(CREATESTRUCT& cs) {
  if (!RegisterDockBarClass() || !CDockBar::PreCreateWindow(cs)) return FALSE;
  cs.lpszClass = kClassName;
  return TRUE;
}

BOOL CExtDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (!CDockBar::Create(pParentWnd, dwStyle, nID)) return FALSE;
  // Until its first layout the dock bar is a line on its side's edge.
  CRect rect;
  pParentWnd->GetClientRect(&rect);
  rect = CollapsedOnto(rect, m_dwStyle & CBRS_ALIGN_ANY);
  SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  if (GetExStyle() & 0x00402000) ModifyStyleEx(0x00402000, 0, SWP_FRAMECHANGED);
  return TRUE;
}

BOOL CExtDockBar::DestroyWindow() {
  ReleaseAllBars();
  return CDockBar::DestroyWindow();
}

LRESULT CExtDockBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_CREATE:
      EnableToolTips();
      break;
    case WM_DESTROY:
    case WM_NCDESTROY:
      // Neither neighbour may keep pointing at a dock bar whose window goes.
      UnlinkNeighbours();
      break;
    default:
      break;
  }
  return CDockBar::WindowProc(nMsg, wParam, lParam);
}

void CExtDockBar::UnlinkNeighbours() {
  if (m_pOuterNeighbour != nullptr && m_pOuterNeighbour->m_pInnerNeighbour == this)
    m_pOuterNeighbour->m_pInnerNeighbour = nullptr;
  if (m_pInnerNeighbour != nullptr && m_pInnerNeighbour->m_pOuterNeighbour == this)
    m_pInnerNeighbour->m_pOuterNeighbour = nullptr;
  m_pOuterNeighbour = m_pInnerNeighbour = nullptr;
}

bool CExtDockBar::SetLocked(bool bLock) {
  if (IsLocked() == bLock) return false;
  m_nDockFlags = static_cast<BYTE>(bLock ? (m_nDockFlags | kLocked) : (m_nDockFlags & ~kLocked));
  return true;
}

// ---------------------------------------------------------------------------
// Nested containers

// The windows of the dock bars nested in this one's visible resizable
// containers, copied out: re-laying out or collapsing them may change this
// one's list and destroy some of them, so each is looked up again by its
// window before use.
static std::vector<HWND> NestedDockBarsIn(CExtDockBar* pDock) {
  std::vector<HWND> nested;
  for (int i = 1; i < pDock->m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = pDock->GetDockedControlBar(i);
    if (pBar == nullptr || pBar->m_hWnd == NULL || !pBar->IsVisible()) continue;
    CExtControlBar* p = LibraryBar(pBar);
    if (p == nullptr || p->IsFixedMode() || p->IsFixedModeForLayout()) continue;
    CExtDockBar* pNested = NestedDockBarOf(pBar);
    if (pNested != nullptr && pNested != pDock) nested.push_back(pNested->m_hWnd);
  }
  return nested;
}

using extdockwin::LiveDockBar;

void CExtDockBar::RelayoutNestedBars() {
  if (IsLocked() || (m_nRelayoutFlags & kRelayoutRunning)) return;
  m_nRelayoutFlags |= kRelayoutRunning;
  for (HWND hWnd : NestedDockBarsIn(this)) {
    if (CExtDockBar* pNested = LiveDockBar(hWnd)) pNested->RelayoutNestedBars();
  }
  m_nRelayoutFlags &= static_cast<BYTE>(~kRelayoutRunning);
}

void CExtDockBar::CollapseNestedContainers() {
  if (IsLocked() || m_arrBars.GetSize() < 2) return;
  for (HWND hWnd : NestedDockBarsIn(this)) {
    if (CExtDockBar* pNested = LiveDockBar(hWnd)) pNested->CollapseNestedContainers();
  }
}

// ---------------------------------------------------------------------------
// Entries

void CExtDockBar::InsertRowBreak(int index) { extdock::InsertRowBreak(m_arrBars, index); }

bool CExtDockBar::IsEmptyDockBar() const { return extdock::IsEmptyEntryList(m_arrBars); }

int CExtDockBar::RemoveBarEntry(CControlBar* pBar, int nSkipPos, int nPlaceholderMode, bool bDelayRecalc) {
  CExtControlBar* pLibrary = LibraryBar(pBar);
  // A resizable bar has no place to keep: it takes its row's length back
  // when it is shown again.
  if (pLibrary != nullptr && !pLibrary->IsFixedModeForLayout() && nPlaceholderMode == 1) nPlaceholderMode = 0;
  const bool bFound = extdock::RemoveBarEntry(m_arrBars, pBar, BarId(pBar), nSkipPos, nPlaceholderMode);
  if (bFound && nPlaceholderMode == 0) RemoveBarFromAnyDockBar(pBar, true);
  if (pBar->m_pDockContext == nullptr) return 0;
  if (m_bFloating) {
    if (m_hWnd != NULL && GetDockedVisibleCount() == 0) {
      CWnd* pFrame = GetParentFrame();
      if (pFrame != nullptr && pFrame->m_hWnd != NULL) {
        if (GetDockedCount() > 0) {
          pFrame->ShowWindow(SW_HIDE);
        } else {
          // The floating frame goes, and this dock bar (its child) with it:
          // nothing of this object may be touched after this call.
          pFrame->DestroyWindow();
          return 1;
        }
      }
    }
  } else if (bDelayRecalc) {
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame != nullptr) pFrame->DelayRecalcLayout();
  }
  return 1;
}

void CExtDockBar::RemoveBarFromAnyDockBar(CControlBar* pBar, bool bSearchFrame, bool* pbFound) {
  bool bFound = false;
  const UINT nId = BarId(pBar);
  int nPos = extdock::FindBarOrPlaceholder(m_arrBars, pBar, nId);
  if (nPos > 0) {
    extdock::RemoveEntryCollapsing(m_arrBars, nPos);
    bFound = true;
  } else if (bSearchFrame && m_pDockSite != nullptr) {
    CPtrList& list = m_pDockSite->m_listControlBars;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr && !bFound;) {
      CControlBar* pOther = static_cast<CControlBar*>(list.GetNext(pos));
      CDockBar* pDock = pOther != nullptr && pOther->IsDockBar() ? static_cast<CDockBar*>(pOther) : nullptr;
      if (pDock == nullptr) pDock = NestedDockBarOf(pOther);
      if (pDock == nullptr || pDock == this) continue;
      int n = extdock::FindBarOrPlaceholder(pDock->m_arrBars, pBar, nId);
      if (n > 0) {
        extdock::RemoveEntryCollapsing(pDock->m_arrBars, n);
        bFound = true;
      }
    }
  }
  if (pbFound != nullptr) *pbFound = bFound;
}

void CExtDockBar::ReleaseAllBars() {
  const bool bWasLocked = IsLocked();
  m_nDockFlags |= kLocked;
  CFrameWnd* pFrame = m_pDockSite;
  for (void* p : extdock::TakeForRelease(m_arrBars)) {
    CControlBar* pBar = static_cast<CControlBar*>(p);
    // A bar that cannot be given back is left as it is; the others still
    // are. Nothing may leave this function: it runs inside WM_DESTROY.
    try {
      extdockwin::LayoutFreeze freeze{pBar};
      if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
      CExtDockBar* pNested = NestedDockBarOf(pBar);
      if (pNested != nullptr) pNested->ReleaseAllBars();
      if (pFrame != nullptr && pFrame->m_hWnd != NULL && pBar->m_hWnd != NULL &&
          ::GetParent(pBar->m_hWnd) != pFrame->m_hWnd)
        pBar->SetParent(pFrame);
    } catch (CException* e) {
      e->Delete();
    } catch (...) {
    }
  }
  if (!bWasLocked) m_nDockFlags &= static_cast<BYTE>(~kLocked);
}

void CExtDockBar::DetachAndDestroy() {
  CExtDockBar* pOuter = m_pOuterNeighbour;
  CExtDockBar* pInner = m_pInnerNeighbour;
  if (pOuter != nullptr) pOuter->m_pInnerNeighbour = pInner;
  if (pInner != nullptr) pInner->m_pOuterNeighbour = pOuter;
  m_pOuterNeighbour = m_pInnerNeighbour = nullptr;
  if (m_pDockSite != nullptr) m_pDockSite->RemoveControlBar(this);
  // The flag decides who deletes the object; read it while it is alive.
  const bool bAutoDelete = m_bAutoDelete != FALSE;
  if (m_hWnd != NULL) DestroyWindow();
  if (!bAutoDelete) delete this;
}

// ---------------------------------------------------------------------------
// Layout

// The room of a layout pass: the frame's layout rectangle, else (asked
// outside the frame's layout) the parent frame's client area.
CSize CExtDockBar::LayoutAvailableSize() const {
  if (!m_rectLayout.IsRectEmpty()) return m_rectLayout.Size();
  CRect rect(0, 0, 0, 0);
  CWnd* pParent = GetParentFrame();
  if (pParent != nullptr) pParent->GetClientRect(&rect);
  return rect.Size();
}

CSize CExtDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  const CSize base = CControlBar::CalcFixedLayout(bStretch, bHorz);
  const CSize available = LayoutAvailableSize();
  extdock::DockBarLayoutInput in;
  in.bHorz = IsHorizontalSide();
  in.bFloating = m_bFloating != FALSE;
  in.available = {available.cx, available.cy};
  in.base = {base.cx, base.cy};
  in.bStretch = bStretch != FALSE;
  in.bHorzCall = bHorz != FALSE;
  in.bRemergeRows = g_bRowRemerge;

  const HWND hWndDock = m_hWnd;
  extdock::LayoutBarQuery query;
  query.look = [hWndDock](void* p) {
    CControlBar* pBar = static_cast<CControlBar*>(p);
    extdock::LayoutBarInfo look;
    if (pBar->m_hWnd == NULL) return look;
    look.visible = pBar->IsVisible() != FALSE;
    look.floating = pBar->IsFloating() != FALSE;
    CRect window = WindowRectIn(pBar->m_hWnd, hWndDock), client;
    pBar->GetClientRect(&client);
    look.current = Lay(window);
    CExtControlBar* pLibrary = LibraryBar(pBar);
    if (pLibrary != nullptr && !pLibrary->IsFixedMode()) {
      look.wrappable = false;  // resizable bars share their row instead
      look.minExtent = {pLibrary->GetMinExtentHorz(), pLibrary->GetMinExtentVert()};
    } else {
      look.minExtent = {window.Width() - client.Width(), window.Height() - client.Height()};
    }
    return look;
  };
  query.size = [](void* p) {
    CControlBar* pBar = static_cast<CControlBar*>(p);
    CSize size = pBar->CalcDynamicLayout(-1, DockedLayoutMode(pBar->m_dwStyle));
    return orvo_afx::LaySize{size.cx, size.cy};
  };

  extdock::DockBarLayoutResult result = extdock::LayoutDockBar(m_arrBars, in, query);

  AFX_SIZEPARENTPARAMS layout = {};
  if (!m_bLayoutQuery) layout.hDWP = ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
  for (const extdock::LayoutAction& action : result.actions) {
    CControlBar* pBar = static_cast<CControlBar*>(action.bar);
    if (pBar->m_hWnd == NULL) continue;
    if (action.kind == extdock::LayoutAction::Kind::kDelayShow) {
      pBar->RecalcDelayShow(&layout);
      continue;
    }
    if (m_bLayoutQuery) continue;
    CRect rect = Rect(action.rect);
    if (!m_bFloating && pBar->m_pDockContext != nullptr) pBar->m_pDockContext->m_rectMRUDockPos = rect;
    AfxRepositionWindow(&layout, pBar->m_hWnd, &rect);
  }
  if (layout.hDWP != NULL) ::EndDeferWindowPos(layout.hDWP);
  if (!m_bLayoutQuery) RelayoutNestedBars();
  return CSize(result.size.cx, result.size.cy);
}

LRESULT CExtDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
  if (IsLocked()) return 0;
  AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  const BOOL bLayoutQuery = m_bLayoutQuery;
  const CRect rectLayout = m_rectLayout;
  m_bLayoutQuery = lpLayout->hDWP == NULL;
  m_rectLayout = lpLayout->rect;
  const bool bRtl = IsLayoutRtl(::GetParent(m_hWnd));
  const DWORD dwState = RecalcDelayShow(lpLayout);
  if ((dwState & WS_VISIBLE) && (m_dwStyle & CBRS_ALIGN_ANY)) {
    const DWORD dwMode = DockedLayoutMode(m_dwStyle) | (lpLayout->bStretch ? LM_STRETCH : 0);
    const CSize size = CalcDynamicLayout(-1, dwMode);
    orvo_afx::SizeParentState state;
    state.rect = Lay(lpLayout->rect);
    state.sizeTotal = {lpLayout->sizeTotal.cx, lpLayout->sizeTotal.cy};
    state.bStretch = lpLayout->bStretch != FALSE;
    orvo_afx::LayRect barRect;
    if (orvo_afx::PlaceBarInParent(state, SideForLayout(m_dwStyle, bRtl) | WS_VISIBLE, {size.cx, size.cy},
                                   &barRect)) {
      lpLayout->rect = Rect(state.rect);
      lpLayout->sizeTotal.cx = state.sizeTotal.cx;
      lpLayout->sizeTotal.cy = state.sizeTotal.cy;
      CRect rect = Rect(barRect);
      if (lpLayout->hDWP != NULL) AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    }
  }
  m_bLayoutQuery = bLayoutQuery;
  m_rectLayout = rectLayout;
  if ((m_dwStyle & CBRS_ALIGN_ANY) && GetDlgCtrlID() != AFX_IDW_DOCKBAR_FLOAT) {
    if (lpLayout->hDWP != NULL) Invalidate();
    // Where the next ring begins: the room left after this dock bar, as a
    // line on its side (an empty ring lies there).
    CRect edge = CollapsedOnto(lpLayout->rect, SideForLayout(m_dwStyle, bRtl) & CBRS_ALIGN_ANY);
    CFrameWnd* pFrame = GetDockingFrame();
    HWND hWndFrom = pFrame != nullptr ? pFrame->m_hWnd : ::GetParent(m_hWnd);
    ::MapWindowPoints(hWndFrom, NULL, reinterpret_cast<POINT*>(&edge), 2);
    edge.NormalizeRect();
    m_rcSideEdge = edge;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Painting and messages

BOOL CExtDockBar::OnEraseBkgnd(CDC*) { return TRUE; }  // DoPaint paints the whole client area

void CExtDockBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}  // no non-client area
void CExtDockBar::OnNcPaint() {}

LRESULT CExtDockBar::OnHelpHitTest(WPARAM, LPARAM) { return 0; }

void CExtDockBar::DoPaint(CDC* pDC) {
  ExcludeChildAreas(pDC->GetSafeHdc(), m_hWnd);
  CRect rect;
  GetClientRect(&rect);
  CExtMemoryDC dc(pDC, &rect, CExtMemoryDC::kBuffer | CExtMemoryDC::kFillBackground);
  CExtPaintManager* pPM = CurrentPaintManager();
  pPM->PaintDockBarClientArea(dc, rect, this);
  // The border lines the dock bar's style names, as the look draws bar
  // borders (the frame's own dock bars keep only their side, as the
  // framework's do: none); the gripper is nothing.
  CRect rcBorders = rect;
  DrawBorders(&dc, rcBorders);
  DrawGripper(&dc, rcBorders);
  // The look hears that the dock bar's painting is done before the buffer
  // reaches the screen, as it does after a bar's.
  pPM->OnPaintSessionComplete(this);
}

void CExtDockBar::DrawBorders(CDC* pDC, CRect& rect) {
  if (pDC == nullptr) return;
  StatusPanePaintData data(this, 0, m_dwStyle, rect);
  CurrentPaintManager()->PaintStatusPane(*pDC, data);
}

void CExtDockBar::DrawGripper(CDC*, const CRect&) {}

void CExtDockBar::OnCancelMode() {
  CDockBar::OnCancelMode();
  CFrameWnd* pFrame = GetParentFrame();
  bool bHelpMode = pFrame != nullptr && pFrame->m_bHelpMode;
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr && pApp->m_bHelpMode) bHelpMode = true;
  if (!bHelpMode) CancelMenuTracking();
}

void CExtDockBar::OnContextMenu(CWnd*, CPoint point) {
  CFrameWnd* pFrame = GetDockingFrame();
  if (pFrame == nullptr || IsFrameInHelpMode(this)) return;
  CControlBar* pFirst = nullptr;
  for (int i = 1; i < m_arrBars.GetSize() && pFirst == nullptr; ++i) pFirst = GetDockedControlBar(i);
  if (pFirst == nullptr) return;
  const HWND hWndOwner = pFirst->m_hWndOwner != NULL ? pFirst->m_hWndOwner : ::GetParent(pFirst->m_hWnd);
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  if (!pPopup->CreatePopupMenu(hWndOwner)) {
    delete pPopup;
    return;
  }
  // The frame is offered the menu first and may do anything meanwhile.
  const HWND hWnd = m_hWnd;
  BuildBarsPopupMenu(pFrame, pPopup, 0, this, WM_CONTEXTMENU, 0);
  if (pPopup->ItemGetCount() == 0 || !::IsWindow(hWnd)) {
    delete pPopup;
    return;
  }
  // From the keyboard the menu comes at the cursor.
  if (point.x == -1 && point.y == -1) ::GetCursorPos(&point);
  if (hWndOwner != NULL) ::SetFocus(hWndOwner);
  // The tracking owns the menu from here (it deletes it also when it fails).
  pPopup->TrackPopupMenu(CExtPopupMenuWnd::kCustomDraw, point.x, point.y);
}

void CExtDockBar::OnDestroy() {
  ReleaseAllBars();
  CDockBar::OnDestroy();
}
