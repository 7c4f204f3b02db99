// The metrics with which toolbars lay out their rows and buttons. The
// Office looks draw a docked toolbar as one rounded gradient (its buttons a
// pixel higher and room beside the chevron for the rounded end) and a
// floating one as rows of the bar gradient behind its buttons, without
// gaps between the rows.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtPmPaintData.h"

namespace {

const ExtPmToolbarFacts* ToolbarFactsOf(CObject* pBar) { return dynamic_cast<const ExtPmToolbarFacts*>(pBar); }

// A toolbar says whether it floats; any other control bar floats when it
// has a dock site, sits in none of its frame's four dock bars and has a
// parent frame.
bool IsFloatingBar(CObject* pBar) {
  if (const ExtPmToolbarFacts* pFacts = ToolbarFactsOf(pBar)) return pFacts->IsToolbarFloating();
  return ExtPmBarPlaceOf(pBar).bFloating;
}

}  // namespace

int CExtPaintManager::GetBarNcBorder(CObject* pBar) {
  const ExtPmToolbarFacts* pFacts = ToolbarFactsOf(pBar);
  return pFacts != nullptr && pFacts->IsToolbarMenuBar() ? 0 : 6;
}

bool CExtPaintManager::UsesBarGradient(CObject*) { return false; }

void CExtPaintManager::AdjustBarClientRect(CObject* pBar, RECT& rc) {
  if (ExtPmBarPlaceOf(pBar).bDockedVertically)
    ::InflateRect(&rc, -1, -2);
  else
    ::InflateRect(&rc, -2, -1);
}

void CExtPaintManagerXP::AdjustBarClientRect(CObject*, RECT& rc) { ::InflateRect(&rc, -1, -1); }

void CExtPaintManagerOffice2003::AdjustBarClientRect(CObject* pBar, RECT& rc) {
  // Above 8 bits per pixel the bar's gradient reaches its edges.
  if (ExtPmScreenBits() <= 8) CExtPaintManagerXP::AdjustBarClientRect(pBar, rc);
}

SIZE CExtPaintManager::GetBarButtonOffset() { return SIZE{0, 0}; }

SIZE CExtPaintManager::GetChevronMargin(CObject*) { return SIZE{0, 0}; }

bool CExtPaintManager::GetToolbarExpandButtonSize(int&, int&) { return false; }

int CExtPaintManagerOffice2003::GetBarNcBorder(CObject* pBar) {
  const ExtPmControlBarFacts* pControlBar = dynamic_cast<const ExtPmControlBarFacts*>(pBar);
  // A floating bar's rows are bands of the look's gradient, one under the
  // other without a gap; a toolbar with a plain face keeps the border of
  // the other looks, and so does a docked bar (a docked toolbar keeps one
  // row, or, as the menu bar, has no gap anyway).
  const bool bPlainFace =
      pControlBar != nullptr && (pControlBar->BarToolbarOptions() & ExtPmControlBarFacts::kToolbarPlainFace) != 0;
  if (IsFloatingBar(pBar) && !bPlainFace && ExtPmScreenBits() > 8) return 0;
  return CExtPaintManager::GetBarNcBorder(pBar);
}

bool CExtPaintManagerOffice2003::UsesBarGradient(CObject* pBar) {
  // A docked toolbar is one rounded gradient of its own (the bar's client
  // area); on a floating one each button stands on the bar gradient, and
  // so does a window placed among them.
  const ExtPmToolbarFacts* pFacts = ToolbarFactsOf(pBar);
  const ExtPmControlBarFacts* pControlBar = dynamic_cast<const ExtPmControlBarFacts*>(pBar);
  if (pFacts == nullptr || pControlBar == nullptr || ExtPmScreenBits() <= 8) return false;
  if ((pControlBar->BarToolbarOptions() & ExtPmControlBarFacts::kToolbarPlainFace) != 0) return false;
  if (!pFacts->ToolbarHasDockBar() || pFacts->IsToolbarMenuBar() || pFacts->IsToolbarPanelBar() ||
      !pFacts->IsToolbarFloating())
    return false;
  return pFacts->ToolbarHasLiveDockSite() ||
         (pControlBar->BarToolbarOptions() & ExtPmControlBarFacts::kToolbarOwnGradient) != 0;
}

SIZE CExtPaintManagerOffice2003::GetBarButtonOffset() { return SIZE{0, -1}; }

SIZE CExtPaintManagerOffice2003::GetChevronMargin(CObject*) { return SIZE{4, 4}; }
