#include "ExtBarContentExpandButton.h"

#include "ExtBarButtonRules.h"
#include "ExtControlBar.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "ExtShowHidePanelsMenu.h"
#include "ExtToolControlBar.h"

IMPLEMENT_DYNCREATE(CExtBarContentExpandButton, CExtBarButton)

namespace {

constexpr UINT kTipId = 0xE001;
constexpr UINT kTipStringId = 30045;
const char kTipDefault[] = "Where are buttons?";

}  // namespace

CExtBarContentExpandButton::CExtBarContentExpandButton(CExtBarButtonHost* pBar) : CExtBarButton(pBar, 0, 0) {
  SetCmdID(kCmdId, false, false);
}

bool CExtBarContentExpandButton::IsAbleToTrackMenu(bool) const { return true; }

CSize CExtBarContentExpandButton::MeasureSize(CDC&, CSize sizePreCalc, bool bHorizontal) {
  // The look may size the chevron; else it is 11 pixels along the bar.
  int cx = 0, cy = 0;
  if (CurrentPaintManager()->GetToolbarExpandButtonSize(cx, cy))
    m_size = CSize(cx, cy);
  else
    m_size = bHorizontal ? CSize(11, sizePreCalc.cy) : CSize(sizePreCalc.cx, 11);
  return m_size;
}

bool CExtBarContentExpandButton::PutToPopupMenu(CExtPopupMenuWnd*) { return false; }

int CExtBarContentExpandButton::GetTrackAlignment() const {
  CExtToolControlBar* pToolbar = m_pBar != nullptr ? m_pBar->HostToolBar() : nullptr;
  const bool bPalette = pToolbar != nullptr && pToolbar->IsChevronMenuPalette();
  return ExtChevronTrackAlignment(CExtBarButton::GetTrackAlignment(), bPalette,
                                  CurrentPaintManager()->IsExpandMenuCombined());
}

void CExtBarContentExpandButton::ArrangeAsPalette(CExtPopupMenuWnd* pPopup) {
  for (int i = 0; i < pPopup->ItemGetCount(); ++i) pPopup->ItemSetToolButton(i, true);
  pPopup->WrapToolButtons(true);
}

void CExtBarContentExpandButton::PaintButton(CDC& dc, bool bHorizontal) {
  if (m_rc.IsRectEmpty() || !IsVisible()) return;
  const bool bEmpty = m_hidden.empty();
  const bool bAnyMenu = ExtToolbarGlobals::g_bMenuTracking || IsMenuTracking();
  // An empty list offers nothing unless the bars menu is offered: the
  // chevron then shows no state.
  const bool bEnabled = (!bEmpty || OffersBarsMenu()) && !IsDisabled();
  const bool bPressed = bEnabled && IsPressed();
  const bool bHover = bEnabled && IsHover() && !bAnyMenu;
  CurrentPaintManager()->PaintToolbarExpandButton(dc, m_rc, bHorizontal, bEmpty, bEnabled, bPressed, bHover, this);
}

// The frame learns which button its chevron events come from.
LPARAM CExtBarContentExpandButton::EventExtra() { return reinterpret_cast<LPARAM>(static_cast<CExtBarButton*>(this)); }

bool CExtBarContentExpandButton::OffersBarsMenu() const {
  CExtToolControlBar* pToolbar = m_pBar != nullptr ? m_pBar->HostToolBar() : nullptr;
  return pToolbar != nullptr && pToolbar->IsChevronBarsMenuOffered();
}

void CExtBarContentExpandButton::FillMenu(CExtPopupMenuWnd* pPopup) {
  for (size_t i = 0; i < m_hidden.size(); ++i) {
    CExtBarButton* pButton = m_hidden[i];
    if (i == 0 && pButton->IsSeparator()) continue;
    pButton->PutToPopupMenu(pPopup);
  }
  if (pPopup->IsHorizontalNavigation()) ArrangeAsPalette(pPopup);
  CExtToolControlBar* pToolbar = m_pBar->HostToolBar();
  CFrameWnd* pFrame = pToolbar != nullptr && !pToolbar->IsDialogHosted() ? pToolbar->FindDockingFrame() : nullptr;
  if (pFrame == nullptr || !OffersBarsMenu()) return;
  if (pPopup->ItemGetCount() > 0) pPopup->ItemInsert(0);
  // The frame may fill or drop the bars' sub-menu (event 13); the
  // sub-menu lists the bars with event 14. Both name this chevron.
  CExtControlBar::POPUP_MENU_EVENT_DATA record(kEventBarsSubMenu, pPopup, pToolbar, POINT{-1, -1},
                                               WM_NCLBUTTONDOWN, EventExtra());
  if (!record.NotifyTarget(false))
    AppendShowHidePanelsMenu(pFrame, pPopup, kEventBarsList, pToolbar, WM_NCLBUTTONDOWN, EventExtra(), true);
  record.NotifyTarget(true);
}

UINT CExtBarContentExpandButton::OnTrackPopup(CPoint, bool bSelectAny, bool bNoAnimation) {
  const UINT nResult = UINT(-1);
  if (IsDisabled() || (m_hidden.empty() && !OffersBarsMenu())) return nResult;
  TrackPlace place;
  if (!PrepareTrackPopup(true, place)) return nResult;
  ExtToolbarGlobals::g_bMenuTracking = place.bWasTracking;
  const HWND hWndBar = place.hWndBar;
  CWnd* pBarWnd = m_pBar->HostWnd();
  CWnd* pTarget = GetCommandTargetWindow();
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  if (!pPopup->CreatePopupMenu(pTarget != nullptr ? pTarget->GetSafeHwnd() : NULL)) {
    delete pPopup;
    return nResult;
  }
  // The buttons read the flags while they put themselves in (a palette
  // takes them as tool buttons).
  const UINT nFlags = TrackPopupFlags(CExtPopupMenuWnd::kCustomDraw, bSelectAny, bNoAnimation);
  pPopup->SetTrackFlags(UINT(GetTrackAlignment()) | CExtPopupMenuWnd::kCustomDraw);
  // The frame may fill the menu itself (event 12): then nothing of the
  // chevron's own goes in.
  {
    CExtControlBar::POPUP_MENU_EVENT_DATA record(kEventChevronMenu, pPopup, pBarWnd, POINT{-1, -1},
                                                 WM_NCLBUTTONDOWN, EventExtra());
    if (!record.NotifyTarget(false) && ::IsWindow(hWndBar)) FillMenu(pPopup);
    record.NotifyTarget(true);
  }
  // The frame's answers may have ended the bar.
  if (!::IsWindow(hWndBar) || m_pBar->GetButtonIndex(this) != place.nIndex) {
    delete pPopup;
    return nResult;
  }
  const int nCount = pPopup->ItemGetCount();
  if (nCount > 0 && pPopup->ItemGetCmdID(nCount - 1) == kMenuCmdSeparator) pPopup->ItemRemove(nCount - 1);
  if (pPopup->ItemGetCount() == 0) {
    delete pPopup;
    return nResult;
  }
  m_pBar->ToolbarTrackButton(place.nIndex);
  TrackButtonPopup(pPopup, nFlags, POINT{place.rcScreen.left, place.rcScreen.bottom}, place.rcScreen, place.nIndex,
                   hWndBar);
  return nResult;
}

void CExtBarContentExpandButton::OnHover(CPoint point, bool bEntering, bool& bSuppressTip) {
  bSuppressTip = false;
  CExtToolControlBar* pToolbar = m_pBar != nullptr ? m_pBar->HostToolBar() : nullptr;
  if (pToolbar != nullptr && pToolbar->IsCaptionHoverTracked()) return;
  CExtBarButton::OnHover(point, bEntering, bSuppressTip);
}

void CExtBarContentExpandButton::OnClick(CPoint point, bool bDown) {
  if (!bDown) return;
  ExtToolbarGlobals::g_bOpenedFromKeyboard = false;
  OnTrackPopup(point, false, false);
}

INT_PTR CExtBarContentExpandButton::HitTestToolTip(CPoint, TOOLINFO* pTI) {
  if (pTI == nullptr) return -1;
  // The string of the user interface's language, looked up through the
  // resource manager as the library's other strings are.
  CString strTip;
  if (!ExtLoadLibraryString(strTip, kTipStringId) || strTip.IsEmpty()) strTip = kTipDefault;
  pTI->rect = m_rc;
  pTI->uId = kTipId;
  pTI->hwnd = BarHwnd();
  pTI->lpszText = ExtTipTextCopy(strTip);
  return kTipId;
}
