// What the bars end when a row or bar resize of the docking layer starts.
// The docking layer sits below the bars and cannot name them; it calls the
// function installed here (CExtControlBar::SetResizeStartCanceller) with
// the resized bar's dock site. A toolbar button left open, or a menu bar
// left lit from the keyboard (after Alt), would otherwise stay so through
// the drag and after it, the menu bar still taking the keys.
#include "ExtMenuControlBar.h"
#include "ExtToolControlBar.h"

namespace {

void EndBarsTrackingForResize(CFrameWnd* pDockSite) {
  // Every toolbar of the process: its open button, the menu tracked from a
  // bar, the bar tips.
  CExtToolControlBar::CancelBarTrackingAll();
  // The menu bars of the resized bar's frame (its dock bars hold no menu
  // bar themselves).
  if (pDockSite == nullptr || !::IsWindow(pDockSite->GetSafeHwnd())) return;
  for (POSITION pos = pDockSite->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(pDockSite->m_listControlBars.GetNext(pos));
    if (pBar == nullptr || pBar->IsDockBar() || !::IsWindow(pBar->GetSafeHwnd())) continue;
    if (CExtMenuControlBar* pMenuBar = DYNAMIC_DOWNCAST(CExtMenuControlBar, pBar)) pMenuBar->LeaveKeyboardMode(true);
  }
}

}  // namespace

void ExtBarsInstallResizeCanceller() { CExtControlBar::SetResizeStartCanceller(&EndBarsTrackingForResize); }
