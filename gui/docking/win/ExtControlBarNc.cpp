// The control bar's non-client area and painting: the metrics query, the
// splitters and the caption (sizing), hit testing, painting the borders,
// splitters, caption and caption buttons through the paint manager, the
// client background, printing, and the caption buttons' layout, hit
// processing and tips.
#include <algorithm>
#include <new>

#include "BarCaptionRules.h"
#include "ExtBarNcAreaButton.h"
#include "ExtBarRowPlace.h"
#include "ExtControlBar.h"
#include "ExtMemoryDC.h"
#include "ExtMenuTearOff.h"
#include "ExtPaintManager.h"
#include "ExtPopupMenuWnd.h"
#include "ExtPopupShadow.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "ExtWndChecks.h"

namespace {

// True when the resource manager reports layout direction 1; with no manager at hand the interface
// counts as left to right.
bool IsRightToLeftInterface() {
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  return pResources != nullptr && pResources->GetLayoutDirection() == 1;
}

using extchk::IsEmptyRc;

// The window and client rectangles of a window in its window coordinates.
void WindowAndClient(HWND hWnd, RECT& rcWindow, RECT& rcClient) {
  // Both results have the window's top left corner as origin, the space in which the caption and
  // splitter rectangles are kept. The client rectangle goes through screen coordinates: with the
  // window at (100, 50) and its client area starting at screen (104, 70), rcClient starts at (4,
  // 20).
  RECT rcScreen;
  ::GetWindowRect(hWnd, &rcScreen);
  ::GetClientRect(hWnd, &rcClient);
  ::MapWindowPoints(hWnd, NULL, reinterpret_cast<POINT*>(&rcClient), 2);
  ::OffsetRect(&rcClient, -rcScreen.left, -rcScreen.top);
  rcWindow = RECT{0, 0, rcScreen.right - rcScreen.left, rcScreen.bottom - rcScreen.top};
}

// The floating fixed-size bar that a menu tear-off is dragging: the
// tear-off paints its frame itself.
bool IsTornOffBar(const CExtControlBar& bar) {
  // The listener may be of another type or null; the cast gives null for both and the answer is
  // then no.
  CExtPopupMenuWnd::TEAROFFNOTIFICATON* pTearOff =
      dynamic_cast<CExtPopupMenuWnd::TEAROFFNOTIFICATON*>(g_pExtMenuTearOffListener);
  if (pTearOff == nullptr || pTearOff->m_hWndFloating == NULL) return false;
  CFrameWnd* pFrame = bar.GetParentFrame();
  // The tear-off may have recorded either the bar's own window or the frame round it, so both
  // handles are compared.
  return pTearOff->m_hWndFloating == bar.m_hWnd || (pFrame != nullptr && pTearOff->m_hWndFloating == pFrame->m_hWnd);
}

}  // namespace

// Metrics -------------------------------------------------------------------------------------

bool CExtControlBar::NcAreaMetricsQuery::Query(CExtControlBar* pQueryBar, HDC hQueryDC) {
  // Asks for the metrics and, given a DC, offers the painting too. True means a receiver of the
  // message set kHandled, and OnNcPaint then paints nothing more. False means the default widths
  // were written into the bar. The record is reset first, so a flag from an earlier query cannot
  // pass for an answer.
  nFlags = 0;
  pBar = pQueryBar;
  hDC = hQueryDC;
  if (pBar == nullptr) return false;
  if (pBar->IsCustomNcQueryEnabled()) {
    // The receiver is the dock site if it has a window, else the bar's owner, else its parent.
    HWND hWndTarget = pBar->m_pDockSite != nullptr ? pBar->m_pDockSite->m_hWnd : NULL;
    if (hWndTarget == NULL) hWndTarget = pBar->m_hWndOwner != NULL ? pBar->m_hWndOwner : ::GetParent(pBar->m_hWnd);
    // The record's address travels in WPARAM: this thread's windows only.
    if (hWndTarget != NULL)
      ExtSendPointerMessage(hWndTarget, kExtMsgCustomNcAreaQuery, reinterpret_cast<WPARAM>(this), 0);
  }
  // When handled, the bar's stored widths are not touched below and keep the values they have at
  // this point.
  if (nFlags & kHandled) return true;
  CExtPaintManager* pPM = pBar->PaintManager();
  // A negative width, or no paint manager, selects the system's frame width capped at 4 pixels: a
  // system width of 8 gives 4, one of 3 stays 3.
  int nX = pPM != nullptr ? pPM->Bar_FrameWidthHorz(pBar) : -1;
  int nY = pPM != nullptr ? pPM->Bar_FrameWidthVert(pBar) : -1;
  if (nX < 0) nX = std::min(::GetSystemMetrics(SM_CXFRAME), 4);
  if (nY < 0) nY = std::min(::GetSystemMetrics(SM_CYFRAME), 4);
  pBar->SetFrameWidthX(nX);
  pBar->SetFrameWidthY(nY);
  // Caption sizes are refreshed just for a resizable bar with the gripper style; for others the
  // stored ones stay.
  if ((pBar->m_dwStyle & CBRS_GRIPPER) != 0 && !pBar->IsFixedMode()) {
    int nSide = pPM != nullptr ? pPM->Bar_SideCaptionWidth(pBar) : -1;
    int nHeight = pPM != nullptr ? pPM->Bar_CaptionHeight(pBar) : -1;
    if (nSide < 0) nSide = ::GetSystemMetrics(SM_CYSMCAPTION) + 1;
    if (nHeight < 0) nHeight = ::GetSystemMetrics(SM_CYSMCAPTION) + 1;
    pBar->SetSideCaptionWidth(nSide);
    pBar->SetCaptionHeight(nHeight);
  }
  return false;
}

bool CExtControlBar::RunNcMetricsQuery(HDC hDC) {
  NcAreaMetricsQuery query;
  return query.Query(this, hDC);
}

// Sizing ----------------------------------------------------------------------------------------

barnc::NcLayoutIn CExtControlBar::NcLayoutInput(const RECT& rcWindow) {
  // Gathers what barnc::LayoutNonClient needs, for sizing and for the insets query alike. It is
  // not a pure read: for a bar that is not floating it refreshes the stored widths and makes the
  // caption buttons. A floating bar gets only the rectangle and the two flags.
  barnc::NcLayoutIn in;
  in.rcWindow = rcWindow;
  in.bFloating = BarIsFloating();
  in.bFixed = IsFixedMode();
  if (in.bFloating) return in;
  // Must come before the widths are read further down, since it stores them in the bar. Its result
  // does not matter here, as nothing is painted.
  RunNcMetricsQuery(NULL);
  const barnc::Edges edges = barnc::GetEdgeSplitters(GetEdgeFacts());
  in.eSide = barnc::SideOfDockBarId(GetDockBarId());
  // The row splitter sits on the edge that faces away from the frame's border: the bottom edge for
  // a bar docked at the top, the right edge for one docked at the left.
  switch (in.eSide) {
    case barnc::kSideTop: in.bRowSplitter = edges.bottom; break;
    case barnc::kSideBottom: in.bRowSplitter = edges.top; break;
    case barnc::kSideLeft: in.bRowSplitter = edges.right; break;
    case barnc::kSideRight: in.bRowSplitter = edges.left; break;
    default: break;
  }
  // The trailing splitter ends the bar along its row, so it is at the right in horizontal rows and
  // at the bottom in vertical ones.
  if (in.eSide != barnc::kSideNone) in.bTrailingSplitter = barnc::IsHorizontalSide(in.eSide) ? edges.right : edges.bottom;
  RowPlace place;
  // place.facts is read only after GetRowPlace succeeded; a leading splitter also needs a
  // resizable bar before this one.
  in.bLeadingSplitter = in.eSide != barnc::kSideNone && GetRowPlace(place) && place.facts.bPrevIsResizable;
  bool bShown = false;
  HasGripper(&in.bCaptionOnTop, &bShown);
  in.bCaption = bShown;
  in.m.frameWidthX = GetFrameWidthX();
  in.m.frameWidthY = GetFrameWidthY();
  in.m.captionHeight = GetCaptionHeight();
  in.m.sideCaptionWidth = GetSideCaptionWidth();
  CreateCaptionButtons();
  return in;
}

RECT CExtControlBar::NcInsetsForPlace() {
  // A rectangle large enough that no part of the frame is clipped.
  const RECT rcProbe{0, 0, 2000, 2000};
  // The result is four distances, not a rectangle. If the layout turns the probe into a client
  // area of (4, 20)-(1996, 1994), the insets are left 4, top 20, right 4, bottom 6.
  const barnc::NcLayoutOut out = barnc::LayoutNonClient(NcLayoutInput(rcProbe));
  return RECT{out.rcClient.left - rcProbe.left, out.rcClient.top - rcProbe.top, rcProbe.right - out.rcClient.right,
              rcProbe.bottom - out.rcClient.bottom};
}

void CExtControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  if (m_pDockBar == nullptr && !IsDialogHosted()) {
    CControlBar::OnNcCalcSize(bCalcValidRects, lpncsp);
    return;
  }
  // On entry rgrc[0] is the proposed window rectangle, on return it must be the client rectangle.
  // With bCalcValidRects FALSE the pointer addresses a single RECT, so nothing beyond rgrc[0] may
  // be touched.
  const barnc::NcLayoutIn in = NcLayoutInput(lpncsp->rgrc[0]);
  const barnc::NcLayoutOut out = barnc::LayoutNonClient(in);
  lpncsp->rgrc[0] = out.rcClient;
  // Records the dock bar this layout was made for; SyncNcLayoutWithDockBar compares against it.
  m_nNcDockBarId = GetDockBarId();
  if (out.bStoreExtents) {
    m_nNcExtentX = out.ncExtentX;
    m_nNcExtentY = out.ncExtentY;
  }
  // When the layout does not ask for storing, the earlier rectangles stay in place for painting
  // and hit testing.
  if (out.bStoreRects) {
    SetCaptionRect(out.rcCaption);
    SetRowSplitterRect(out.rcRowSplitter);
    SetTrailingSplitterRect(out.rcTrailing);
    SetLeadingSplitterRect(out.rcLeading);
  }
}

void CExtControlBar::SyncNcLayoutWithDockBar() {
  // A bar moved to another dock bar may keep its size, and Windows would then not ask for a new
  // layout. SWP_FRAMECHANGED forces WM_NCCALCSIZE, and OnNcCalcSize updates the remembered id, so
  // a repeated call ends here.
  if (m_hWnd == NULL || m_pDockBar == nullptr || GetDockBarId() == m_nNcDockBarId) return;
  SetWindowPos(nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

// Hit testing -------------------------------------------------------------------------------------

LRESULT CExtControlBar::OnNcHitTest(CPoint point) {
  // While a drag is on, of this bar or another, neither buttons nor splitters answer.
  if (GetDraggedBar() != nullptr) return HTNOWHERE;
  // Buttons are tested before splitters and win where the two overlap.
  const int nButtons = HitTestNcButtons(point);
  if (nButtons != HTCLIENT) {
    m_nNcStateFlags |= kNcButtonHover;
    return nButtons;
  }
  // The pointer has just left the buttons: clearing the flag makes this a single repaint for each
  // leave, not one for every later hit test.
  if (m_nNcStateFlags & kNcButtonHover) {
    m_nNcStateFlags = static_cast<BYTE>(m_nNcStateFlags & ~kNcButtonHover);
    PostMessage(WM_NCPAINT);
  }
  return SplitterHitCode(point);
}

LRESULT CExtControlBar::SplitterHitCode(POINT point) {
  barnc::HitFacts f;
  RECT rcWnd, rcClient;
  GetWindowRect(&rcWnd);
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  // The splitter rectangles are relative to the window's corner, so the screen point is shifted to
  // match.
  f.pt = POINT{point.x - rcWnd.left, point.y - rcWnd.top};
  f.bFixedOrFloating = IsFixedMode() || BarIsFloating();
  f.bWindowIsClient = ::EqualRect(&rcWnd, &rcClient) != FALSE;
  f.bHorizontalRows = IsDockedHorizontally();
  f.rcRowSplitter = GetRowSplitterRect();
  f.rcTrailing = GetTrailingSplitterRect();
  f.rcLeading = GetLeadingSplitterRect();
  f.bCanResizeRows = CanResizeRows();
  f.bCanResizeBars = CanResizeBars();
  f.bCanDragTrailing = CanDragTrailingSplitter();
  f.bCanDragLeading = CanDragLeadingSplitter();
  RowPlace place;
  // If the bar has no place in a row, the facts keep their initial values.
  if (GetRowPlace(place)) {
    f.bLastResizableInRow = place.facts.bLastResizable;
    f.bFirstInRow = place.facts.bFirst;
    f.bForeignEarlier = place.facts.bForeignEarlier;
  }
  return barnc::HitTest(f);
}

// Painting ------------------------------------------------------------------------------------------

void CExtControlBar::OnNcPaint() {
  // Button layout is put off until the paint that needs it. The flag is cleared before the call,
  // so a request raised during the layout is kept for the next paint.
  if (m_nBarFlags & kBarNcLayoutPending) {
    m_nBarFlags = static_cast<BYTE>(m_nBarFlags & ~kBarNcLayoutPending);
    LayoutCaptionButtons();
  }
  CWindowDC dc(this);
  RECT rcWindow, rcClient;
  WindowAndClient(m_hWnd, rcWindow, rcClient);
  // Without this the buffer, which spans the whole window, would be copied over the client area.
  dc.ExcludeClipRect(&rcClient);
  {
    CExtMemoryDC memory(&dc, &rcWindow, CExtMemoryDC::kDefault);
    // The query runs a second time here, now with the buffer's DC, so that a receiver can paint
    // the area itself; the default painting follows only if none did.
    if (!RunNcMetricsQuery(memory.GetSafeHdc())) PaintNcArea(memory);
  }
  CExtPaintManager* pPM = PaintManager();
  if (pPM != nullptr) pPM->OnPaintSessionComplete(this);
}

// Paints from back to front: background, borders, splitters, caption, then buttons. OnNcPaint and
// OnPrint both use it, with a DC whose origin is the window's corner.
void CExtControlBar::PaintNcArea(CDC& dc) {
  CExtPaintManager* pPM = PaintManager();
  if (pPM == nullptr || m_hWnd == NULL) return;
  RECT rcWindow, rcClient;
  WindowAndClient(m_hWnd, rcWindow, rcClient);
  dc.ExcludeClipRect(&rcClient);
  // The plain fill is the fallback when the background is not inherited or the docker background
  // could not be painted.
  if (!pPM->IsBackgroundInherited(this) || !pPM->PaintDockerBackground(false, dc, this))
    dc.FillSolidRect(&rcWindow, pPM->GetColor(kExtClr3dFaceOut, this));
  const bool bFloating = BarIsFloating(), bFixed = IsFixedMode();
  const bool bActive = (m_nNcStateFlags & kNcFocusInside) != 0;
  if (!(bFloating && bFixed && IsTornOffBar(*this))) {
    ControlBarBordersPaintData borders(this, rcWindow, rcClient, bActive, bFloating, !bFixed, !bFixed);
    pPM->PaintControlBarBorders(dc, borders);
  }
  if (!bFloating) {
    // The row splitter runs along the row and the other two across it, hence the inverted
    // orientation flag. An empty rectangle means the bar has no such splitter.
    const bool bHorz = IsDockedHorizontally();
    if (!IsEmptyRc(m_rcRowSplitter)) pPM->PaintNcSplitter(dc, m_rcRowSplitter, bHorz, this);
    if (!IsEmptyRc(m_rcTrailingSplitter)) pPM->PaintNcSplitter(dc, m_rcTrailingSplitter, !bHorz, this);
    if (!IsEmptyRc(m_rcLeadingSplitter)) pPM->PaintNcSplitter(dc, m_rcLeadingSplitter, !bHorz, this);
  }
  bool bOnTop = false, bShown = false;
  if (bFloating || !HasGripper(&bOnTop, &bShown) || !bShown) return;
  // A caption beside a horizontally docked bar is a vertical strip. Its text area is trimmed at
  // top and bottom and moved 2 to the left: a caption of (4, 0)-(20, 100) gives (2, 2)-(18, 98).
  const bool bVerticalStrip = IsDockedHorizontally() && !bOnTop;
  RECT rcText = m_rcCaption;
  if (bVerticalStrip) {
    rcText.top += 2;
    rcText.bottom -= 2;
    ::OffsetRect(&rcText, -2, 0);
  } else {
    rcText.left += 2;
    rcText.right -= 2;
  }
  LayoutCaptionText(dc, rcText);
  CString strText;
  GetBarCaption(strText);
  CRgn rgnCaption;
  // SelectClipRgn replaces the clip that excluded the client area, and the null call at the end
  // removes clipping altogether. Painting added after that call has to set its own clip.
  if (rgnCaption.CreateRectRgnIndirect(&m_rcCaption)) dc.SelectClipRgn(&rgnCaption);
  // The paint data gets a pointer into strText, which therefore has to outlive the
  // PaintDockingCaption call. An empty caption is passed as null.
  DockingCaptionPaintData caption(this, m_rcCaption, rcText, bActive, false, bVerticalStrip, !bFixed,
                                  strText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strText),
                                  IsRightToLeftInterface());
  pPM->PaintDockingCaption(dc, caption);
  PaintNcButtons(dc);
  dc.SelectClipRgn(nullptr);
}

void CExtControlBar::PaintClientBackground(CDC& dc) {
  CExtPaintManager* pPM = PaintManager();
  if (pPM == nullptr || m_hWnd == NULL) return;
  RECT rcClient;
  GetClientRect(&rcClient);
  pPM->PaintControlBarClientArea(dc, rcClient, this);
}

void CExtControlBar::DoPaint(CDC* pDC) {
  RECT rcClient;
  GetClientRect(&rcClient);
  // Only an exact match of the rectangles skips the painting; a child one pixel smaller leaves a
  // strip the bar must still fill.
  if ((m_nTrackFlags & kTrackFitChild) && !IsFixedMode()) {
    // A child that covers the client area paints all of it.
    const HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
    if (hChild != NULL && ::IsWindowVisible(hChild)) {
      RECT rcChild;
      ::GetWindowRect(hChild, &rcChild);
      ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&rcChild), 2);
      if (::EqualRect(&rcChild, &rcClient)) return;
    }
  }
  if (IsEmptyRc(rcClient) || !pDC->RectVisible(&rcClient)) return;
  // Children are cut out before the buffer is made, so copying it back does not draw over them.
  ExcludeChildAreas(pDC->GetSafeHdc(), m_hWnd);
  {
    CExtMemoryDC memory(pDC, &rcClient, CExtMemoryDC::kDefault);
    PaintClientBackground(memory);
  }
  CExtPaintManager* pPM = PaintManager();
  if (pPM != nullptr) pPM->OnPaintSessionComplete(this);
}

LRESULT CExtControlBar::OnPrint(HDC hDC, LPARAM lFlags) {
  CDC* pDC = CDC::FromHandle(hDC);
  if (pDC == nullptr) return 1;
  RECT rcWindow, rcClient;
  WindowAndClient(m_hWnd, rcWindow, rcClient);
  if (lFlags & PRF_NONCLIENT) {
    // PaintNcArea changes the clip; the saved state is restored so that the client part below is
    // not clipped by it.
    const int nSaved = pDC->SaveDC();
    pDC->ExcludeClipRect(&rcClient);
    PaintNcArea(*pDC);
    pDC->RestoreDC(nSaved);
  }
  if (lFlags & (PRF_CLIENT | PRF_ERASEBKGND)) {
    int cx = rcClient.right - rcClient.left, cy = rcClient.bottom - rcClient.top;
    if (BarIsFloating()) {
      // The floating frame's client area bounds what shows of the bar.
      CFrameWnd* pFrame = GetParentFrame();
      RECT rcFrame{0, 0, cx, cy};
      if (pFrame != nullptr) pFrame->GetClientRect(&rcFrame);
      // With a client width of 300 in a frame showing 250, only 250 is printed.
      cx = std::min<int>(cx, rcFrame.right);
      cy = std::min<int>(cy, rcFrame.bottom);
    }
    if (cx > 0 && cy > 0) {
      CDC dcMem;
      CBitmap bmp;
      if (dcMem.CreateCompatibleDC(pDC) && bmp.CreateCompatibleBitmap(pDC, cx, cy)) {
        CBitmap* pOld = dcMem.SelectObject(&bmp);
        // DoPaint may return early or leave out the children's areas; the background painted first
        // keeps those parts of the new bitmap from being undefined.
        PaintClientBackground(dcMem);
        DoPaint(&dcMem);
        pDC->BitBlt(rcClient.left, rcClient.top, cx, cy, &dcMem, 0, 0, SRCCOPY);
        // bmp is destroyed before dcMem, and a bitmap cannot be deleted while selected, so the old
        // one goes back first.
        dcMem.SelectObject(pOld);
      }
    }
  }
  // Children come last, on top of the client area just copied.
  if (lFlags & PRF_CHILDREN) PrintWindowChildren(m_hWnd, WM_PRINT, hDC, static_cast<DWORD>(lFlags), false);
  return 1;
}

// Caption buttons ------------------------------------------------------------------------------------------

void CExtControlBar::GetBarCaption(CString& strCaption) const {
  if (m_hWnd != NULL) GetWindowText(strCaption);
  else strCaption.Empty();
}

void CExtControlBar::CreateCaptionButtons() {
  // The buttons are made once. Null entries count too, so a failed allocation is not tried again.
  // The order of adding is the order in which LayoutCaptionButtons places them.
  if (m_arrCaptionButtons.GetSize() != 0) return;
  // A button that could not be made leaves a null entry, which layout,
  // painting and hit testing skip.
  m_arrCaptionButtons.Add(new (std::nothrow) CExtBarNcAreaButtonClose(this));
  m_arrCaptionButtons.Add(new (std::nothrow) CExtBarNcAreaButtonMenu(this));
}

void CExtControlBar::LayoutCaptionButtons() {
  // Each button is placed relative to the last visible one before it; a hidden button leaves no
  // gap.
  CExtBarNcAreaButton* pPrev = nullptr;
  for (int i = 0; i < m_arrCaptionButtons.GetSize(); ++i) {
    CExtBarNcAreaButton* pButton = m_arrCaptionButtons[i];
    if (pButton == nullptr) continue;
    pButton->OnNcAreaReposition(pPrev);
    if (pButton->IsVisible()) pPrev = pButton;
  }
  if (!IsRightToLeftInterface()) return;
  // Mirroring needs a pass of its own: done in the first loop, it would hand the next button a
  // neighbour that is already mirrored. Only captions on top are mirrored, not vertical strips.
  for (int i = 0; i < m_arrCaptionButtons.GetSize(); ++i) {
    CExtBarNcAreaButton* pButton = m_arrCaptionButtons[i];
    if (pButton == nullptr || !pButton->IsVisible()) continue;
    RECT rcCaption, rcBarWnd;
    bool bOnTop = false, bSecond = false;
    if (pButton->QueryCaptionRects(rcCaption, rcBarWnd, bOnTop, bSecond) && bOnTop)
      pButton->m_rc = barcaption::MirrorInCaption(pButton->m_rc, rcCaption);
  }
}

void CExtControlBar::LayoutCaptionText(CDC&, RECT& rcText) const {
  if (m_arrCaptionButtons.GetSize() == 0) return;
  // Stays true for a floating bar, whose caption is taken as lying on top.
  bool bOnTop = true;
  const bool bFloating = BarIsFloating();
  if (!bFloating) {
    bool bShown = false;
    if (!HasGripper(&bOnTop, &bShown) || !bShown) return;
  }
  const bool bHorizontal = !bFloating && IsDockedHorizontally();
  // Searching from the end finds the visible button placed last, and the text is laid out against
  // that one. With no visible button only the margins count.
  const CExtBarNcAreaButton* pReference = nullptr;
  for (int i = static_cast<int>(m_arrCaptionButtons.GetSize()) - 1; i >= 0 && pReference == nullptr; --i)
    if (m_arrCaptionButtons[i] != nullptr && m_arrCaptionButtons[i]->IsVisible()) pReference = m_arrCaptionButtons[i];
  RECT rcMargins{0, 0, 0, 0};
  CExtPaintManager* pPM = PaintManager();
  if (pPM != nullptr) pPM->GetBarCaptionTextMargins(rcMargins, const_cast<CExtControlBar*>(this));
  rcText = barcaption::CaptionTextRect(rcText, rcMargins, pReference != nullptr ? &pReference->GetRect() : nullptr,
                                       bOnTop || !bHorizontal, IsRightToLeftInterface());
}

// Serves two uses. Without ppButton each visible button is visited so that its hover state follows
// the pointer; with ppButton the search stops at the first hit and returns that button. HTCLIENT
// means no button was hit.
int CExtControlBar::HitTestNcButtons(POINT ptScreen, CExtBarNcAreaButton** ppButton) {
  if (ppButton != nullptr) *ppButton = nullptr;
  HWND hWndRef = m_hWnd;
  if (BarIsFloating()) {
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr) return HTCLIENT;
    // A floating bar's buttons are measured from the frame's corner, not the bar's. With the frame
    // at (500, 300), screen point (510, 305) becomes (10, 5).
    hWndRef = pFrame->m_hWnd;
  }
  if (hWndRef == NULL) return HTCLIENT;
  if (GetDraggedBar() != nullptr || IsMenuTracking()) return HTCLIENT;
  RECT rcRef;
  ::GetWindowRect(hWndRef, &rcRef);
  const POINT pt{ptScreen.x - rcRef.left, ptScreen.y - rcRef.top};
  const bool bTracking = (m_nTrackFlags & kTrackAny) != 0;
  bool bChanged = false;
  int nResult = HTCLIENT;
  for (int i = 0; i < m_arrCaptionButtons.GetSize(); ++i) {
    CExtBarNcAreaButton* pButton = m_arrCaptionButtons[i];
    if (pButton == nullptr || !pButton->IsVisible()) continue;
    const BYTE nOld = pButton->GetState();
    // While the bar is tracking, a lit or pressed button is put out and not tested, so it cannot
    // be the result of this call.
    if ((nOld & (barcaption::kHover | barcaption::kPressed)) != 0 && ppButton == nullptr && bTracking) {
      pButton->SetState(static_cast<BYTE>(nOld & ~(barcaption::kHover | barcaption::kPressed)));
      bChanged = true;
      continue;
    }
    const int nHit = static_cast<int>(pButton->OnHitTest(pt));
    if (pButton->GetState() != nOld) bChanged = true;
    // The first hit decides the result, but without ppButton the loop goes on so that later
    // buttons can drop their old state.
    if (nHit != HTCLIENT && nResult == HTCLIENT) {
      nResult = nHit;
      if (ppButton != nullptr) {
        *ppButton = pButton;
        break;
      }
    }
  }
  // Sent to the window that carries the buttons, and only after a state change, so that a resting
  // pointer causes no repainting.
  if (bChanged) ::SendMessage(hWndRef, WM_NCPAINT, 0, 0);
  return nResult;
}

void CExtControlBar::PaintNcButtons(CDC& dc) {
  for (int i = 0; i < m_arrCaptionButtons.GetSize(); ++i) {
    CExtBarNcAreaButton* pButton = m_arrCaptionButtons[i];
    if (pButton != nullptr && pButton->IsVisible()) pButton->OnPaint(dc);
  }
}

bool CExtControlBar::IsCaptionActive() const {
  // Toolbars and classes derived from them never show an active caption.
  if (IsKindOf(CRuntimeClass::FromName("CExtToolControlBar"))) return false;
  if (BarIsFloating()) {
    CFrameWnd* pFrame = GetParentFrame();
    const HWND hWndFocus = ::GetFocus();
    // A floating bar is active when the focus is on its frame or anywhere inside; a docked one
    // relies on the kNcFocusInside flag instead.
    return pFrame != nullptr && hWndFocus != NULL &&
           (hWndFocus == pFrame->m_hWnd || ::IsChild(pFrame->m_hWnd, hWndFocus));
  }
  return (m_nNcStateFlags & kNcFocusInside) != 0;
}

INT_PTR CExtControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  if (GetDraggedBar() != nullptr || IsMenuTracking()) return -1;
  if (GetTipWindow() != nullptr || m_bTipsDisabled) return -1;
  // The hit test can change button states and repaint, hence the cast in this const method. A
  // result of -1 tells the framework there is no tip here.
  CExtControlBar* pThis = const_cast<CExtControlBar*>(this);
  POINT ptScreen = point;
  ::ClientToScreen(m_hWnd, &ptScreen);
  CExtBarNcAreaButton* pButton = nullptr;
  pThis->HitTestNcButtons(ptScreen, &pButton);
  if (pButton == nullptr) return -1;
  HWND hWndRef = m_hWnd;
  if (BarIsFloating() && GetParentFrame() != nullptr) hWndRef = GetParentFrame()->m_hWnd;
  RECT rcRef;
  ::GetWindowRect(hWndRef, &rcRef);
  // The point is given relative to the same window HitTestNcButtons measures from, the frame for a
  // floating bar, so that it matches the button's rectangle.
  return pButton->OnToolHitTest(POINT{ptScreen.x - rcRef.left, ptScreen.y - rcRef.top}, pTI);
}
