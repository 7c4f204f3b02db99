// CExtDynControlBar: the container bar of nested docking. It has no
// caption of its own (the bars inside carry theirs) and answers the
// control bar's queries for the bars it holds.
#include "ExtDynControlBar.h"

#include <algorithm>

#include "ExtPaintManager.h"
#include "ExtPmColorRoles.h"
#include "ExtPmHolder.h"

IMPLEMENT_DYNCREATE(CExtDynControlBar, CExtControlBar)

BEGIN_MESSAGE_MAP(CExtDynControlBar, CExtControlBar)
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// Window style of the nested dock bar: a visible clipping child with all
// four border lines, laid out as a top dock bar would be.
constexpr DWORD kNestedDockBarStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BORDER_ANY | CBRS_ALIGN_TOP;  // 0x56002F00

}  // namespace

CExtDynControlBar::CExtDynControlBar() : m_pNestedDockBar(nullptr), m_nReserved(0) {
  // No caption across the top, and never listed in the bars menu: the bars
  // inside are.
  m_nBarFlags = static_cast<BYTE>(m_nBarFlags & ~(kBarCaptionOnTop | kBarInBarsMenu));
  // CControlBar deletes the object in PostNcDestroy when this flag is set, so a container must
  // come from new and must not be touched once its window is gone.
  m_bAutoDelete = TRUE;
}

CExtDynControlBar::~CExtDynControlBar() {}

// The result must come from new, because OnCreate deletes it when the parent is missing. Returning
// null makes the container's creation fail.
CExtDockDynBar* CExtDynControlBar::CreateNestedDockBar() { return new CExtDockDynBar; }

int CExtDynControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CExtControlBar::OnCreate(lpcs) == -1) return -1;
  CWnd* pParent = GetParent();
  CExtDockDynBar* pNested = CreateNestedDockBar();
  // Either pointer may be the missing one, and deleting a null pointer does nothing. Returning -1
  // makes Windows abandon the container's window.
  if (pNested == nullptr || pParent == nullptr) {
    delete pNested;
    return -1;
  }
  // Made in the container's parent (the dock site) so that it takes the
  // site as its frame, then moved in here.
  // The nested dock bar is auto-deleting: a failed creation has already
  // deleted it.
  if (!pNested->Create(pParent, kNestedDockBarStyle, static_cast<UINT>(GetDlgCtrlID()))) return -1;
  pNested->LeaveFrameList();
  pNested->SetParent(this);
  // Stored only after the move, so a method called during the steps above still finds null and
  // takes its path for an empty container.
  m_pNestedDockBar = pNested;
  EnableToolTips();
  return 0;
}

// Empties arr first, so a container without a nested window yields an empty array and not the
// caller's old contents. Bars that are not CExtControlBar, or have no window, are left out.
void CExtDynControlBar::CollectNestedBars(CArray<CExtControlBar*, CExtControlBar*>& arr) const {
  arr.RemoveAll();
  if (m_pNestedDockBar == nullptr || m_pNestedDockBar->m_hWnd == NULL) return;
  CArray<CControlBar*, CControlBar*> all;
  m_pNestedDockBar->CollectBars(all);
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    CExtControlBar* p = DYNAMIC_DOWNCAST(CExtControlBar, all[i]);
    if (p != nullptr && p->m_hWnd != NULL) arr.Add(p);
  }
}

// Stops at the first bar that refuses. With no bars inside the answer is true, which leaves the
// decision to the base class check in the callers.
bool CExtDynControlBar::AllNestedBars(bool (CExtControlBar::*pfnQuery)() const) const {
  CArray<CExtControlBar*, CExtControlBar*> arr;
  CollectNestedBars(arr);
  for (INT_PTR i = 0; i < arr.GetSize(); ++i)
    if (!(arr[i]->*pfnQuery)()) return false;
  return true;
}

// One refusing bar inside blocks the whole container, and the base class is asked only when they
// all agree. The five queries below work the same way.
bool CExtDynControlBar::CanResizeRows() const {
  return AllNestedBars(&CExtControlBar::CanResizeRows) && CExtControlBar::CanResizeRows();
}
bool CExtDynControlBar::CanResizeBars() const {
  return AllNestedBars(&CExtControlBar::CanResizeBars) && CExtControlBar::CanResizeBars();
}
bool CExtDynControlBar::CanStartDragging() const {
  return AllNestedBars(&CExtControlBar::CanStartDragging) && CExtControlBar::CanStartDragging();
}
bool CExtDynControlBar::CanToggleFloat() const {
  return AllNestedBars(&CExtControlBar::CanToggleFloat) && CExtControlBar::CanToggleFloat();
}
bool CExtDynControlBar::IsOptionsButtonAllowed() const {
  return AllNestedBars(&CExtControlBar::IsOptionsButtonAllowed) && CExtControlBar::IsOptionsButtonAllowed();
}
bool CExtDynControlBar::IsCloseButtonAllowed() const {
  return AllNestedBars(&CExtControlBar::IsCloseButtonAllowed) && CExtControlBar::IsCloseButtonAllowed();
}

// Both out parameters are optional. They are written even though the answer is false, so a caller
// does not read an unset value.
bool CExtDynControlBar::HasGripper(bool* pbCaptionOnTop, bool* pbShown) const {
  if (pbCaptionOnTop != nullptr) *pbCaptionOnTop = false;
  if (pbShown != nullptr) *pbShown = false;
  return false;
}

// Switches the bars inside first and the container last, all delayed, so that one RecalcLayout at
// the end serves them all. With bDelay set the caller has to recalculate the layout.
void CExtDynControlBar::ShowBar(bool bShow, bool bDelay) {
  CFrameWnd* pFrame = FindDockingFrame();
  if (pFrame == nullptr || m_hWnd == NULL) return;
  // Copied because showing or hiding the bars may destroy the container, and with it this object.
  // The IsWindow test after the loop therefore uses the local copy and not the member.
  const HWND hWnd = m_hWnd;
  if (m_pNestedDockBar != nullptr && m_pNestedDockBar->m_hWnd != NULL) {
    CArray<CControlBar*, CControlBar*> all;
    // The loop runs over this local list, so bars that change place while being shown do not
    // disturb the iteration.
    m_pNestedDockBar->CollectBars(all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
      CExtControlBar* p = DYNAMIC_DOWNCAST(CExtControlBar, all[i]);
      if (p != nullptr) p->ShowBar(bShow, true);
      else pFrame->ShowControlBar(all[i], bShow, TRUE);
    }
  }
  if (!::IsWindow(hWnd)) return;
  pFrame->ShowControlBar(this, bShow, TRUE);
  if (!bDelay) pFrame->RecalcLayout(TRUE);
}

// The bar that needs most sets the limit: minimums of 40, 90 and 60 give 90. An empty container
// gives 0.
int CExtDynControlBar::GetMinExtentHorz() const {
  CArray<CExtControlBar*, CExtControlBar*> arr;
  CollectNestedBars(arr);
  int n = 0;
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) n = std::max(n, arr[i]->GetMinExtentHorz());
  return n;
}

int CExtDynControlBar::GetMinExtentVert() const {
  CArray<CExtControlBar*, CExtControlBar*> arr;
  CollectNestedBars(arr);
  int n = 0;
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) n = std::max(n, arr[i]->GetMinExtentVert());
  return n;
}

CSize CExtDynControlBar::GetNestedMinSize() const {
  if (m_pNestedDockBar == nullptr || m_pNestedDockBar->m_hWnd == NULL) return CSize(0, 0);
  const orvo_afx::LaySize size =
      extdock::NestedMinSize(m_pNestedDockBar->CollectLayout(), m_pNestedDockBar->IsNestedHorizontal());
  return CSize(size.cx, size.cy);
}

CSize CExtDynControlBar::GetDefaultSize() const { return GetNestedMinSize(); }

CSize CExtDynControlBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  CSize size = CExtControlBar::CalcDynamicLayout(nLength, nMode);
  // During a pure size query (m_bLayoutQuery) the steps below must not run, because they hide the
  // container or move bars.
  if (m_pDockBar == nullptr || m_pDockBar->m_bLayoutQuery || m_pNestedDockBar == nullptr ||
      m_pNestedDockBar->m_hWnd == NULL)
    return size;
  if (m_pNestedDockBar->GetDockedVisibleCount() == 0) {
    // Nothing inside shows: neither does the container.
    CFrameWnd* pFrame = FindDockingFrame();
    // The IsVisible test keeps a container that is already hidden from being hidden again on each
    // layout pass.
    if (pFrame != nullptr && IsVisible()) pFrame->ShowControlBar(this, FALSE, FALSE);
    return CSize(0, 0);
  }
  CMiniFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniFrameWnd, GetParentFrame());
  // Only a container held directly by the mini frame's dock bar lays out its bars here, and not
  // while the nested dock bar is locked.
  if (pMini != nullptr && !m_pNestedDockBar->IsLocked() && m_pDockBar->GetParentFrame() == pMini)
    m_pNestedDockBar->RelayoutNestedBars();
  return size;
}

// Any dock bar that is not a CExtDockBar counts as floating, and so does a null m_pDockBar, as the
// cast then gives null.
bool CExtDynControlBar::PaintsAsFloating() const {
  return DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar) == nullptr;
}

void CExtDynControlBar::PaintFloatingArea(CDC& dc, const RECT& rc) {
  CExtPaintManager* pPM = PaintManager();
  if (pPM == nullptr) return;
  // The solid fill is the fallback, used when the background is not inherited or the paint manager
  // did not paint the docker background.
  if (!pPM->IsBackgroundInherited(this) || !pPM->PaintDockerBackground(true, dc, this))
    dc.FillSolidRect(&rc, pPM->GetColor(kExtClr3dFaceOut, this));
}

void CExtDynControlBar::PaintNcArea(CDC& dc) {
  if (!PaintsAsFloating()) {
    CExtControlBar::PaintNcArea(dc);
    return;
  }
  RECT rcWindow, rcClient;
  GetWindowRect(&rcWindow);
  GetClientRect(&rcClient);
  // The DC starts at the window's corner, so both rectangles are made relative to it. A window at
  // (100, 50) whose client area starts at screen (103, 53) gets a client rectangle starting at (3,
  // 3). rcWindow is shifted last because its old corner is needed for both.
  ClientToScreen(&rcClient);
  ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
  ::OffsetRect(&rcWindow, -rcWindow.left, -rcWindow.top);
  // Without this the border fill would also cover the client area.
  dc.ExcludeClipRect(&rcClient);
  PaintFloatingArea(dc, rcWindow);
}

void CExtDynControlBar::DoPaint(CDC* pDC) {
  if (!PaintsAsFloating()) {
    CExtControlBar::DoPaint(pDC);
    return;
  }
  RECT rcClient;
  GetClientRect(&rcClient);
  PaintFloatingArea(*pDC, rcClient);
}

void CExtDynControlBar::PaintClientBackground(CDC& dc) {
  if (!PaintsAsFloating()) {
    CExtControlBar::PaintClientBackground(dc);
    return;
  }
  RECT rcClient;
  GetClientRect(&rcClient);
  PaintFloatingArea(dc, rcClient);
}
