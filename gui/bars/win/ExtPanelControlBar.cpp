/*
 * Sizes and paints a toolbar whose content is a child window with four margins around it. The
 * child sets the dimensions: its window size plus the margins gives the panel size, which feeds
 * the layout, the minimum sizes and the default size. Control runs the other way for position, as
 * size and position messages make the bar move the child to the margin corner. Nothing about the
 * child is cached, so a resized child counts from the next query on.
 */
#include "ExtPanelControlBar.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmColorRoles.h"

IMPLEMENT_DYNCREATE(CExtPanelControlBar, CExtToolControlBar)

CExtPanelControlBar::CExtPanelControlBar() {
  // The bar measures itself from the panel, which keeps its own size (as
  // every toolbar's windows do).
  SetNoRotateMode(true);
}

CWnd* CExtPanelControlBar::FirstChild() const {
  if (m_hWnd == NULL) return nullptr;
  // GW_CHILD gives the child at the top of the Z order, so with several children only that one is
  // measured, placed and focused.
  HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
  return hChild != NULL && ::IsWindow(hChild) ? CWnd::FromHandle(hChild) : nullptr;
}

CSize CExtPanelControlBar::CalcPanelSize(int) const {
  const CRect rcMargins = GetPanelMargins();
  return CSize(extpanel::PanelSize(GetChildSize(), rcMargins));
}

CRect CExtPanelControlBar::GetPanelMargins() const {
  // The rectangle only carries four separate margins; its Width() and Height() mean nothing.
  return CRect(m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom);
}

CSize CExtPanelControlBar::QueryPanelSize(int nLayout) const { return CalcPanelSize(nLayout); }

CSize CExtPanelControlBar::GetChildSize() const {
  CWnd* pChild = FirstChild();
  if (pChild == nullptr) return CSize(0, 0);
  CRect rc;
  pChild->GetWindowRect(&rc);
  return rc.Size();
}

void CExtPanelControlBar::RepositionChild(bool bRepaint) {
  CWnd* pChild = FirstChild();
  if (pChild == nullptr) return;
  CRect rcInside;
  GetClientRect(&rcInside);
  rcInside.left += m_nMarginLeft;
  rcInside.top += m_nMarginTop;
  rcInside.right -= m_nMarginRight;
  rcInside.bottom -= m_nMarginBottom;
  CRect rcChild;
  pChild->GetWindowRect(&rcChild);
  ScreenToClient(&rcChild);
  // Only the corner is compared because the child keeps its own size. With left and top margins of
  // 2, a 100 by 20 child at (0, 0) moves to (2, 2) and stays 100 by 20.
  if (rcChild.TopLeft() == rcInside.TopLeft()) return;
  pChild->MoveWindow(rcInside.left, rcInside.top, rcChild.Width(), rcChild.Height(), bRepaint ? TRUE : FALSE);
}

// Both arguments are ignored: the size follows from the docking state, gripper, caption and panel
// sizes. The result is also stored in the slot that nStored names; any other value stores nothing,
// yet the size is still returned.
CSize CExtPanelControlBar::ComputeLayout(DWORD, int) {
  extpanel::PanelFacts f;
  f.bFloating = BarIsFloating();
  const bool bDocked = !f.bFloating && IsDocked();
  f.bDockedHorz = bDocked && IsDockedHorizontally();
  // Derived by exclusion, so at most one of the floating, horizontal and vertical flags is set.
  f.bDockedVert = bDocked && !f.bDockedHorz;
  f.bHasDockSite = m_pDockSite != nullptr;
  bool bCaptionOnTop = true;
  f.bHasGripper = HasGripper(&bCaptionOnTop);
  f.bCaptionOnTop = bCaptionOnTop;
  const CRect rcCaption(GetCaptionRect());
  f.sizeCaption = rcCaption.Size();
  // The layout constants index sizePanel directly, so their values must stay consecutive and
  // within that array.
  for (int n = extpanel::kFloating; n <= extpanel::kDockedVert; ++n) f.sizePanel[n] = QueryPanelSize(n);
  const extpanel::PanelResult r = extpanel::ComputePanelLayout(f);
  switch (r.nStored) {
    case extpanel::kDockedHorz: SetSizeHorzDocked(r.size); break;
    case extpanel::kDockedVert: SetSizeVertDocked(r.size); break;
    case extpanel::kFloating: SetSizeFloating(r.size); break;
    default: break;
  }
  return CSize(r.size);
}

int CExtPanelControlBar::GetMinExtentHorz() const { return QueryPanelSize(extpanel::kDockedHorz).cx; }
int CExtPanelControlBar::GetMinExtentVert() const { return QueryPanelSize(extpanel::kDockedVert).cy; }
CSize CExtPanelControlBar::GetDefaultSize() const { return QueryPanelSize(extpanel::kFloating); }

CSize CExtPanelControlBar::GetMinSize() const {
  const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  return QueryPanelSize(bHorz ? extpanel::kDockedHorz : extpanel::kDockedVert);
}

int CExtPanelControlBar::HitTestForHelp(int, int) const { return -1; }

void CExtPanelControlBar::DoPaint(CDC* pDC) {
  if (pDC == nullptr) return;
  CRect rcClient;
  GetClientRect(&rcClient);
  CExtMemoryDC dc(pDC, &rcClient);
  // Clipping the child out keeps the background fill off its area; the clip is lifted again at the
  // end, before dc goes out of scope.
  if (FirstChild() != nullptr) ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd);
  CExtPaintManager* pPM = PaintManager();
  // The solid fill is the fallback, used when the background is not inherited or the docker
  // painting returns false.
  if (!pPM->IsBackgroundInherited(this) || !pPM->PaintDockerBackground(true, dc, this))
    dc.FillSolidRect(&rcClient, pPM->GetColor(kExtClr3dFaceOut, this));
  dc.SelectClipRgn(nullptr);
}

LRESULT CExtPanelControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: {
      const LRESULT lResult = CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
      // Runs after the base class so the new client area is known, and only if that call left the
      // bar a window.
      if (m_hWnd != NULL) RepositionChild(true);
      return lResult;
    }
    case WM_SETFOCUS: {
      // Calls CExtControlBar directly, which bypasses the toolbar class's handling of focus, and
      // then passes the focus on to the child.
      const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
      if (CWnd* pChild = FirstChild()) pChild->SetFocus();
      return lResult;
    }
    default:
      break;
  }
  return CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
}
