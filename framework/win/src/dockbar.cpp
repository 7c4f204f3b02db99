// CDockBar: rows of docked bars, their layout, docking and removal.
#include "winstate.h"

#include "docklayout.h"
#include "dockrows.h"
#include "layrect_cast.h"

// Keeps the docked bars in one flat array, m_arrBars, where null slots separate the rows and a
// placeholder slot holds the place of a bar that has been floated. DockControlBar and
// RemoveControlBar edit the array together with each bar's m_pDockBar back pointer, then ask the
// frame for a delayed layout or hide an emptied floating frame. During a frame layout,
// OnSizeParent sets the room and the query flag that CalcFixedLayout reads; CalcFixedLayout
// measures the visible bars and, outside a query, also moves their windows.
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
  ON_MESSAGE(WM_SIZEPARENT, CDockBar::OnSizeParent)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

using orvo_afx::Lay;
using orvo_afx::Rect;

// Returns 0 for a bar without a window, and callers take 0 to mean that no placeholder can be made
// or looked up for it.
UINT BarId(const CControlBar* pBar) {
  return pBar->m_hWnd != nullptr ? static_cast<UINT>(::GetDlgCtrlID(pBar->m_hWnd)) : 0;
}

// A bar's window rectangle in hWndTo's client coordinates.
CRect RectIn(HWND hWnd, HWND hWndTo) {
  // The null source window means screen coordinates, and the count of 2 converts the rectangle as
  // its two corner points. A bar lying left of or above hWndTo gets negative coordinates.
  CRect rect;
  ::GetWindowRect(hWnd, &rect);
  ::MapWindowPoints(nullptr, hWndTo, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating), m_bLayoutQuery(FALSE), m_rectLayout(0, 0, 0, 0) {
  // The array starts with a single row separator, so the first bar goes in at position 1 or later.
  // That is why positions are tested with > 0 in this class.
  m_arrBars.Add(nullptr);
  m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
  m_bAutoDelete = FALSE;
}

// OnDestroy does the same for a dock bar whose window is destroyed; this loop covers bars still
// listed when the object itself goes.
CDockBar::~CDockBar() {
  // Bars still listed must not point here any more.
  for (int i = 0; i < m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = GetDockedControlBar(i);
    if (pBar != nullptr && pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
  }
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // Only the side counts: a dock bar draws no border lines of its own.
  m_dwStyle = (dwStyle & CBRS_ALL) & ~CBRS_BORDER_ANY;
  if (m_bFloating) m_dwStyle |= CBRS_FLOATING;
  // The CBRS bits describe the bar and are not window styles, so they stay in m_dwStyle and are
  // masked out here. The window starts empty and gets its size from a later layout.
  DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  return CWnd::Create(nullptr, nullptr, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CDockBar::GetDockedCount() const { return orvo_afx::DockRowsBarCount(m_arrBars); }

// Unlike GetDockedCount, this leaves out hidden bars and bars without a window. A floating frame
// is hidden when this count is 0, but destroyed only when GetDockedCount is 0.
int CDockBar::GetDockedVisibleCount() const {
  int n = 0;
  for (int i = 0; i < m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = GetDockedControlBar(i);
    if (pBar != nullptr && pBar->m_hWnd != nullptr && pBar->IsVisible()) ++n;
  }
  return n;
}

// Returns null for row separators and placeholders alike. A placeholder is a control ID stored as
// a pointer, so it must be ruled out before the cast; loops over m_arrBars should come through
// here.
CControlBar* CDockBar::GetDockedControlBar(int nPos) const {
  void* p = m_arrBars.GetAt(nPos);
  return p == nullptr || orvo_afx::IsDockPlaceholder(p) ? nullptr : static_cast<CControlBar*>(p);
}

// pBar is only a value to search for and must not be dereferenced: CDockContext::ToggleDocking
// passes a control ID cast to a pointer to find a placeholder.
int CDockBar::FindBar(CControlBar* pBar, int nPosExclude) {
  return orvo_afx::DockRowsFind(m_arrBars, pBar, nPosExclude);
}

// Rows are stacked across the dock bar's length, so the row is chosen by the middle point's y in a
// horizontal dock bar and by its x in a vertical one. Both rect and ptMid are in this window's
// client coordinates.
int CDockBar::Insert(CControlBar* pBar, CRect rect, CPoint ptMid) {
  bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  HWND hWndDock = m_hWnd;
  auto visibleRect = [hWndDock, pBar](void* p, orvo_afx::LayRect* pRect) {
    CControlBar* pOther = static_cast<CControlBar*>(p);
    // The moving bar and hidden bars have no say in where the new slot goes, so the helper is told
    // to pass over them.
    if (pOther == pBar || pOther->m_hWnd == nullptr || !pOther->IsVisible()) return false;
    *pRect = Lay(RectIn(pOther->m_hWnd, hWndDock));
    return true;
  };
  return orvo_afx::DockRowsInsert(m_arrBars, pBar, Lay(rect), bHorz ? ptMid.y : ptMid.x, bHorz,
                                  afxData.cyBorder2, visibleRect);
}

// Docks pBar in one of three ways: at lpRect, given in screen coordinates; unchanged if it is
// already listed here; or in its placeholder, failing that in a new last row. The array is updated
// first, then the bar's style, its window and finally the old dock bar.
void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
  ASSERT(pBar != nullptr && pBar->m_hWnd != nullptr);
  const UINT nBarId = BarId(pBar);
  CDockBar* pOldDockBar = pBar->m_pDockBar;
  CRect rectBar;
  int nPos = -1;
  if (lpRect != nullptr) {
    rectBar = *lpRect;
    ScreenToClient(&rectBar);
    // The old slot and any placeholder must go before Insert, or the bar would be listed twice or
    // leave a stale slot behind.
    int nOld = FindBar(pBar);
    if (nOld > 0) orvo_afx::DockRowsRemoveAt(m_arrBars, nOld, 0, false, 0);  // moving within this dock bar
    orvo_afx::DockRowsRemovePlaceholder(m_arrBars, nBarId);
    nPos = Insert(pBar, rectBar, rectBar.CenterPoint());
  } else if ((nPos = FindBar(pBar)) > 0) {
    rectBar = RectIn(pBar->m_hWnd, m_hWnd);  // already here: stays where it is
  } else {
    // Back where it was (its placeholder) or in a new last row.
    CSize size = RectIn(pBar->m_hWnd, m_hWnd).Size();
    rectBar = CRect(CPoint(0, 0), size);
    nPos = nBarId != 0 ? orvo_afx::DockRowsFind(m_arrBars, orvo_afx::DockPlaceholder(nBarId)) : -1;
    if (nPos > 0) {
      m_arrBars.SetAt(nPos, pBar);
      CDockContext* pContext = pBar->m_pDockContext;
      if (pContext != nullptr && pContext->m_uMRUDockID == static_cast<DWORD>(GetDlgCtrlID()))
        rectBar = CRect(pContext->m_rectMRUDockPos.TopLeft(), size);
    } else {
      // The new row needs a separator on both sides. From [null], docking A gives [null, A, null];
      // docking B then gives [null, A, null, B, null], because the last separator is shared.
      if (m_arrBars.GetSize() == 0 || m_arrBars.GetAt(m_arrBars.GetSize() - 1) != nullptr) m_arrBars.Add(nullptr);
      nPos = static_cast<int>(m_arrBars.Add(pBar));
      m_arrBars.Add(nullptr);
    }
  }

  // The bar takes this dock bar's side (and floating state).
  DWORD dwStyle = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) |
                  (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_FLOATING));
  pBar->SetBarStyle(dwStyle);

  // The window moves in before it leaves its old dock bar, whose floating
  // frame may go when emptied.
  if (::GetParent(pBar->m_hWnd) != m_hWnd) pBar->SetParent(this);
  pBar->SetWindowPos(nullptr, rectBar.left, rectBar.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The old dock bar keeps a placeholder only when the bar goes from a side to a floating frame,
  // so that it can later return to the same slot.
  if (pOldDockBar != nullptr && pOldDockBar != this)
    pOldDockBar->RemoveControlBar(pBar, -1, (m_bFloating && !pOldDockBar->m_bFloating) ? 1 : 0);
  // RemoveControlBar has just cleared this pointer if it named the old dock bar, so it is set
  // again here.
  pBar->m_pDockBar = this;

  if (!m_bFloating) {
    // Docked again: a placeholder it left in another side is stale now.
    CFrameWnd* pSite = m_pDockSite;
    if (pSite != nullptr) {
      for (POSITION pos = pSite->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pOther = static_cast<CControlBar*>(pSite->m_listControlBars.GetNext(pos));
        if (pOther != this && pOther->IsDockBar() && !static_cast<CDockBar*>(pOther)->m_bFloating)
          static_cast<CDockBar*>(pOther)->RemovePlaceHolder(pBar);
      }
    }
    // Only docked places are recorded. ToggleDocking uses this ID and this client rectangle to
    // send a floating bar back.
    if (pBar->m_pDockContext != nullptr) {
      pBar->m_pDockContext->m_uMRUDockID = static_cast<DWORD>(GetDlgCtrlID());
      pBar->m_pDockContext->m_rectMRUDockPos = CRect(rectBar.TopLeft(), RectIn(pBar->m_hWnd, m_hWnd).Size());
    }
  }
  CFrameWnd* pFrame = GetDockingFrame();
  if (pFrame != nullptr) pFrame->DelayRecalcLayout();
}

// Returns FALSE if the bar is not listed. With nAddPlaceHolder 1 the slot becomes a placeholder
// for the bar's ID, with 0 nothing is left; -1 is handed on to the helper as a separate flag
// together with the ID.
BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder) {
  int nPos = FindBar(pBar, nPosExclude);
  if (nPos <= 0) return FALSE;
  UINT nBarId = BarId(pBar);
  orvo_afx::DockRowsRemoveAt(m_arrBars, nPos, nAddPlaceHolder == 1 ? nBarId : 0, nAddPlaceHolder == -1, nBarId);
  // A bar that already belongs to another dock bar keeps its new pointer.
  if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
  if (m_bFloating && m_hWnd != nullptr && GetDockedVisibleCount() == 0) {
    // A floating frame with nothing to show hides now and goes at idle.
    CWnd* pFrame = GetParent();
    if (pFrame != nullptr && pFrame->IsWindowVisible()) pFrame->ShowWindow(SW_HIDE);
  } else if (m_hWnd != nullptr) {
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame != nullptr) pFrame->DelayRecalcLayout();
  }
  return TRUE;
}

void CDockBar::RemovePlaceHolder(CControlBar* pBar) {
  orvo_afx::DockRowsRemovePlaceholder(m_arrBars, BarId(pBar));
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // Room: the running layout's rectangle, else the frame's client area.
  CSize sizeMax = m_rectLayout.Size();
  // m_rectLayout is empty outside OnSizeParent. A floating dock bar then gets practically
  // unlimited room, since its frame is fitted to the bars and not the other way round.
  if (m_rectLayout.IsRectEmpty()) {
    CRect rectFrame;
    CWnd* pFrame = m_bFloating ? nullptr : GetParent();
    if (pFrame != nullptr) pFrame->GetClientRect(&rectFrame);
    sizeMax = m_bFloating ? CSize(32767, 32767) : rectFrame.Size();
  }
  bool bRowsHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  HWND hWndDock = m_hWnd;
  auto info = [hWndDock, bRowsHorz, this](void* p, orvo_afx::LaySize* pSize, orvo_afx::LayRect* pCurrent) {
    CControlBar* pBar = static_cast<CControlBar*>(p);
    if (pBar->m_hWnd == nullptr || !pBar->IsVisible()) return false;
    DWORD dwMode;
    // A dynamic bar in a floating frame uses its remembered width, which CDockContext::EndResize
    // commits after a resize. Docked bars are measured for the direction of the rows instead.
    if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) && m_bFloating) dwMode = LM_HORZ | LM_MRUWIDTH;
    else dwMode = bRowsHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    CSize size = pBar->CalcDynamicLayout(-1, dwMode);
    *pSize = {size.cx, size.cy};
    *pCurrent = Lay(RectIn(pBar->m_hWnd, hWndDock));
    return true;
  };
  std::vector<orvo_afx::DockPlacement> placements;
  orvo_afx::LaySize size = orvo_afx::DockRowsLayout(m_arrBars, bRowsHorz, m_bFloating != FALSE,
                                                    {sizeMax.cx, sizeMax.cy}, afxData.cxBorder2,
                                                    afxData.cyBorder2, info, &placements);
  // A query must leave windows alone. Otherwise merely asking for the size places the bars, and
  // CMiniDockFrameWnd::RecalcLayout depends on that.
  if (!m_bLayoutQuery && !placements.empty()) {
    AFX_SIZEPARENTPARAMS layout = {};
    layout.hDWP = ::BeginDeferWindowPos(static_cast<int>(placements.size()));
    for (const orvo_afx::DockPlacement& place : placements) {
      CControlBar* pBar = static_cast<CControlBar*>(place.bar);
      CRect rect = Rect(place.rect);
      // The rectangle is in dock bar client coordinates, so ToggleDocking has to convert it to
      // screen coordinates before docking with it.
      if (!m_bFloating && pBar->m_pDockContext != nullptr) {
        pBar->m_pDockContext->m_rectMRUDockPos = rect;
        pBar->m_pDockContext->m_uMRUDockID = static_cast<DWORD>(GetDlgCtrlID());
      }
      AfxRepositionWindow(&layout, pBar->m_hWnd, &rect);
    }
    if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
  }
  CSize sizeFixed(size.cx, size.cy);
  // Stretched along the frame's side (a floating dock bar never is).
  if (bStretch && !m_bFloating) {
    // For a top dock bar whose rows need 26 pixels of height, the result is (32767, 26): the large
    // length asks for the whole side.
    if (bHorz) sizeFixed.cx = 32767; else sizeFixed.cy = 32767;
  }
  return sizeFixed;
}

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
  // The bars are laid out within the room the frame's pass offers; a query
  // pass moves none of them.
  AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // The old values are put back after the base call, so nested passes don't disturb each other and
  // a later direct call to CalcFixedLayout doesn't use this pass's room.
  BOOL bLayoutQuery = m_bLayoutQuery;
  CRect rectLayout = m_rectLayout;
  m_bLayoutQuery = lpLayout->hDWP == nullptr;
  m_rectLayout = lpLayout->rect;
  LRESULT lResult = CControlBar::OnSizeParent(wParam, lParam);
  m_bLayoutQuery = bLayoutQuery;
  m_rectLayout = rectLayout;
  return lResult;
}

void CDockBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}  // the docked bars update themselves

void CDockBar::DoPaint(CDC* pDC) { CControlBar::DoPaint(pDC); }

BOOL CDockBar::PreTranslateMessage(MSG* pMsg) {
  // A floating dock bar's keys are the main frame's (its accelerators).
  if (CControlBar::PreTranslateMessage(pMsg)) return TRUE;
  if (m_bFloating && m_pDockSite != nullptr && m_pDockSite->m_hWnd != nullptr && pMsg->message >= WM_KEYFIRST &&
      pMsg->message <= WM_KEYLAST)
    return m_pDockSite->PreTranslateMessage(pMsg);
  return FALSE;
}

// The list goes back to its initial single separator, so the destructor finds no bars left to
// detach.
void CDockBar::OnDestroy() {
  for (int i = 0; i < m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = GetDockedControlBar(i);
    if (pBar != nullptr && pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
  }
  m_arrBars.RemoveAll();
  m_arrBars.Add(nullptr);
  CControlBar::OnDestroy();
}
