/*
 * Fills a control's background, either with the docker background seen through it or with a solid
 * colour, and picks its text colour; in both, COLORREF(-1) stands for "no colour set".
 */
#include "ExtControlBackground.h"

#include "ExtDcKeeper.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"

// True means the inherited background was painted. False means a solid fill, which also covers a
// failed inherited paint.
bool ExtPaintControlBackground(CDC& dc, CWnd* pWnd, const RECT& rc, COLORREF clrBackground, bool bMayInherit) {
  CExtPaintManager* pPM = CurrentPaintManager();
  if (bMayInherit && clrBackground == COLORREF(-1) && pPM->IsBackgroundInherited(pWnd)) {
    ExtDcKeeper keep(dc.m_hDC);
    ExcludeChildAreas(dc.m_hDC, pWnd->GetSafeHwnd(), TransparentChildFilter);
    const bool bPainted = pPM->PaintDockerBackground(true, dc, pWnd);
    keep.Restore();
    if (bPainted) return true;
  }
  dc.FillSolidRect(&rc, clrBackground != COLORREF(-1) ? clrBackground : pPM->GetColor(kExtClr3dFaceOut, pWnd));
  return false;
}

COLORREF ExtControlTextColor(CWnd* pWnd, bool bEnabled, COLORREF clrOwn) {
  if (clrOwn != COLORREF(-1)) return clrOwn;
  CExtPaintManager* pPM = CurrentPaintManager();
  const COLORREF clrCustom = pPM->GetCustomTextColor(pWnd);
  if (clrCustom != COLORREF(-1)) return clrCustom;
  return pPM->GetColor(bEnabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW, pWnd);
}
