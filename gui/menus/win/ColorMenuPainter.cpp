// The colour menu's content painted through the installed look.
#include "ColorMenuPainter.h"

#include "ExtDcKeeper.h"
#include "ExtPaintManager.h"
#include "ExtPaletteSelection.h"
#include "ExtPmHolder.h"
#include "ExtPmPaintData.h"
#include "ExtWndChecks.h"

using colormenu::ColorMenuModel;

namespace {

using extchk::IsEmptyRc;

// Paints the colour menu from a model and a finished layout: background and border first, then the
// default button, the custom button and the colour cells. Buttons and cells go through the paint
// manager's push button, so they share one hot look, and each cell's colour is laid over its
// button. The caller's flags say which of background and border are painted already and must be
// left alone.
void PaintButton(CDC& dc, CExtPaintManager& pm, const RECT& rc, const CString& strText, bool bHot, CObject* pSource) {
  HFONT hFont = static_cast<HFONT>(pm.Font(CExtPaintManager::kFontNormal).GetSafeHandle());
  PushButtonPaintData button(pSource, true, rc, strText, nullptr, true, bHot, false, false, true, true, false, false,
                             DT_SINGLELINE | DT_CENTER | DT_VCENTER, hFont, false, 0, false);
  pm.PaintPushButton(dc, button);
}

void PaintCell(CDC& dc, CExtPaintManager& pm, const RECT& rcCell, COLORREF clr, bool bHot, CObject* pSource) {
  PushButtonPaintData button(pSource, true, rcCell, "", nullptr, true, bHot, false, false, true, true, false, false,
                             DT_SINGLELINE | DT_CENTER | DT_VCENTER, NULL, false, 0, false);
  pm.PaintPushButton(dc, button);
  // The colour covers only the inner part of the cell, so the button's hot look stays visible as a
  // ring round it.
  RECT rc = rcCell;
  ::InflateRect(&rc, -colormenu::kCellMargin, -colormenu::kCellMargin);
  dc.FillSolidRect(&rc, clr);
  HBRUSH hFrame = ::CreateSolidBrush(pm.GetColor(COLOR_3DDKSHADOW, pSource, 0));
  if (hFrame != NULL) {
    ::FrameRect(dc.GetSafeHdc(), &rc, hFrame);
    ::DeleteObject(hFrame);
  }
}

}  // namespace

void ColorMenuPainter::Paint(CDC& dc, const ColorMenuModel& model, const colormenu::ColorMenuLayout& layout,
                             const RECT& rcContent, CObject* pSource, DWORD dwReceiverPainted) {
  CExtPaintManager* pPM = CurrentPaintManager();
  HDC hDC = dc.GetSafeHdc();
  if (pPM == nullptr || hDC == NULL) return;
  // Locals are destroyed in reverse order, so the palette selection ends before the keeper does.
  ExtDcKeeper keep(hDC);
  CExtPaletteSelection palette(pPM, hDC);
  const COLORREF clrFace = pPM->GetBaseFaceColor(pSource, 0);
  // COLORREF(-1) stands for no face colour; the background is then left as it is.
  if (clrFace != COLORREF(-1) && (dwReceiverPainted & kPaintedBackground) == 0) dc.FillSolidRect(&rcContent, clrFace);
  if ((dwReceiverPainted & kPaintedFrame) == 0) pPM->PaintMenuBorder(dc, rcContent, pSource, 0);
  const SIZE grid = model.GetGridSize();
  // Counts whole rows down from the grid's top: if the pitch were 18, a grid at y 30 with 5 rows
  // would end at 120.
  const int nGridBottom = layout.ptGrid.y + colormenu::kCellPitch * grid.cy;
  // Each separator lies in the gap between its button and the grid.
  if ((model.m_dwButtons & ColorMenuModel::kShowDefault) != 0 && !IsEmptyRc(layout.rcDefault)) {
    PaintButton(dc, *pPM, layout.rcDefault, model.m_strDefault, model.m_nSelected == colormenu::kIndexDefault, pSource);
    const RECT rcLine{layout.rcDefault.left, layout.rcDefault.bottom, layout.rcDefault.right, layout.ptGrid.y};
    pPM->PaintSeparator(dc, rcLine, false, true, pSource, 0);
  }
  if ((model.m_dwButtons & ColorMenuModel::kShowCustom) != 0 && !IsEmptyRc(layout.rcCustom)) {
    const RECT rcLine{layout.rcCustom.left, nGridBottom, layout.rcCustom.right, layout.rcCustom.top};
    pPM->PaintSeparator(dc, rcLine, false, true, pSource, 0);
    PaintButton(dc, *pPM, layout.rcCustom, model.m_strCustom, model.m_nSelected == colormenu::kIndexCustom, pSource);
  }
  for (int i = 0; i < model.GetColorCount(); ++i) {
    const RECT rcCell = model.CellRect(layout, i);
    // Cells wholly outside the clip region are skipped, which keeps a partial repaint short.
    if (!::RectVisible(hDC, &rcCell)) continue;
    // Both the selected cell and the current colour's cell are drawn hot, so two cells can be lit
    // at once.
    PaintCell(dc, *pPM, rcCell, model.GetColorAt(i), i == model.m_nSelected || i == model.m_nCurrentColor, pSource);
  }
}
