// The metrics with which toolbars lay out their rows and buttons. The
// Office looks draw a docked toolbar as one rounded gradient: no gaps
// between its rows, its buttons a pixel higher and room beside the chevron
// for the rounded end.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtPmPaintData.h"

namespace {

const ExtPmToolbarFacts* ToolbarFactsOf(CObject* pBar) { return dynamic_cast<const ExtPmToolbarFacts*>(pBar); }

int ScreenBits() {
  const int nOverride = g_PaintManager.GetScreenBitsOverride();
  return nOverride > 0 ? nOverride : ScreenBitsPerPixel();
}

}  // namespace

int CExtPaintManager::GetBarNcBorder(CObject* pBar) {
  const ExtPmToolbarFacts* pFacts = ToolbarFactsOf(pBar);
  return pFacts != nullptr && pFacts->IsToolbarMenuBar() ? 0 : 6;
}

bool CExtPaintManager::UsesBarGradient(CObject*) { return false; }

SIZE CExtPaintManager::GetBarButtonOffset() { return SIZE{0, 0}; }

SIZE CExtPaintManager::GetChevronMargin(CObject*) { return SIZE{0, 0}; }

int CExtPaintManagerOffice2003::GetBarNcBorder(CObject* pBar) {
  const ExtPmToolbarFacts* pFacts = ToolbarFactsOf(pBar);
  if (pFacts != nullptr && !pFacts->IsToolbarFloating() && ScreenBits() > 8) return 0;
  return CExtPaintManager::GetBarNcBorder(pBar);
}

bool CExtPaintManagerOffice2003::UsesBarGradient(CObject* pBar) {
  const ExtPmToolbarFacts* pFacts = ToolbarFactsOf(pBar);
  const ExtPmControlBarFacts* pControlBar = dynamic_cast<const ExtPmControlBarFacts*>(pBar);
  if (pFacts == nullptr || pControlBar == nullptr || ScreenBits() <= 8) return false;
  if (pFacts->IsToolbarMenuBar() || pFacts->IsToolbarPanelBar() || pFacts->IsToolbarFloating()) return false;
  if ((pControlBar->BarToolbarOptions() & ExtPmControlBarFacts::kToolbarPlainFace) != 0) return false;
  return pFacts->ToolbarHasLiveDockSite() ||
         (pControlBar->BarToolbarOptions() & ExtPmControlBarFacts::kToolbarOwnGradient) != 0;
}

SIZE CExtPaintManagerOffice2003::GetBarButtonOffset() { return SIZE{0, -1}; }

SIZE CExtPaintManagerOffice2003::GetChevronMargin(CObject*) { return SIZE{4, 4}; }
