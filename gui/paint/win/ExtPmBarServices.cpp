// Small paint services of bars, fields and icons: the toolbar layout
// offsets, the text field with a drop-down button, the colour and alpha
// change of disabled icons, the resize gripper of status bars and the edge
// insets.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmFrameLogic.h"
#include "ExtPmGlyphTable.h"
#include "ExtResourceManager.h"

namespace {

// Draws text fields and resize grippers and answers small layout and colour queries that the looks
// override. A field is painted from back to front: fills, button and frames inside a keeper's
// scope, then the text through PaintFieldText under a keeper of its own. The XP and 2007 looks
// share PaintControlFieldXp and differ only in the flag that selects a bitmap button. Gripper
// geometry comes from ExtPmGripLogic, so the paint methods just choose colours and draw.
bool IsRightToLeftUi() {
  CExtResourceManager* pRM = ResourceManagerFromHolder();
  return pRM != nullptr && (pRM->GetLayoutDirection() & 1) != 0;
}

// The field's text at its place in the text rectangle.
void PaintFieldText(CExtPaintManager& pm, HDC hDC, const ControlFieldPaintData& d) {
  if (d.Text.IsEmpty()) return;
  ExtDcKeeper keep(hDC);
  ::SetTextColor(hDC, pm.GetSystemColor(d.Enabled ? COLOR_BTNTEXT : COLOR_3DSHADOW));
  ::SelectObject(hDC, pm.Font(CExtPaintManager::kFontNormal).GetSafeHandle());
  ::SetBkMode(hDC, TRANSPARENT);
  // Only the left and top edges move in: a text rectangle starting at 10, 4 puts the text at 15,
  // 6, while its right and bottom limits stay.
  RECT rc = d.TextRect;
  rc.left += 5;
  rc.top += 2;
  UINT nFormat = d.TextFormat;
  // Without a resource manager the interface counts as left to right and the caller's format is
  // used unchanged.
  if (IsRightToLeftUi()) nFormat |= DT_RTLREADING | DT_RIGHT;
  ::DrawTextA(hDC, d.Text, -1, &rc, nFormat);
}

void PaintDropDownArrow(CExtPaintManager& pm, CDC& dc, const RECT& rc, COLORREF clr) {
  const COLORREF colors[] = {0, clr};
  pm.PaintGlyphCentered(dc, rc, ExtPmBuiltinGlyph(kExtGlyphDropDown), colors);
}

}  // namespace

// Layout queries --------------------------------------------------------------------------------

SIZE CExtPaintManager::GetToolbarRowOffset(bool) { return SIZE{0, 0}; }
SIZE CExtPaintManagerOffice2003::GetToolbarRowOffset(bool bFlag) { return SIZE{0, bFlag ? -1 : 0}; }
SIZE CExtPaintManager::GetToolbarExtraSpace() { return SIZE{0, 0}; }
// PaintControlBarClientArea uses this size as the corner ellipse of a docked toolbar's rounded
// clip; the base look's 0, 0 switches that clip off, since both sides must be positive.
SIZE CExtPaintManagerOffice2003::GetToolbarExtraSpace() { return SIZE{4, 4}; }
RECT CExtPaintManager::GetEdgeInsets(bool bFirst, bool bSecond, bool bThird) {
  return ExtPmBarServicesLogic::EdgeInsets(bFirst, bSecond, bThird);
}

// Disabled icons ----------------------------------------------------------------------------------

COLORREF CExtPaintManager::GetIconDisabledColor() { return COLORREF(-1); }
double CExtPaintManager::GetIconDisabledFactor() { return 0.0; }
// The query names no bar, so the manager passes itself as the source of the colour lookup.
COLORREF CExtPaintManagerOffice2003::GetIconDisabledColor() { return GetColor(COLOR_3DFACE, this); }
double CExtPaintManagerOffice2003::GetIconDisabledFactor() { return -0.5; }
COLORREF CExtPaintManagerOffice2007_Impl::GetIconDisabledColor() { return m_clrIconDisabled; }
double CExtPaintManagerOffice2007_Impl::GetIconDisabledFactor() { return m_dIconDisabledFactor; }

// Resize gripper ----------------------------------------------------------------------------------

void CExtPaintManager::PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  // Inverted rectangles are refused here; RectVisible then drops what lies outside the clip.
  if (hDC == NULL || rc.left > rc.right || rc.top > rc.bottom || !::RectVisible(hDC, &rc)) return;
  // One pen of each colour for the whole gripper.
  HPEN hLight = ::CreatePen(PS_SOLID, 1, GetColor(COLOR_WINDOW, pHelperSrc, lParam));
  HPEN hShadow = ::CreatePen(PS_SOLID, 1, GetColor(COLOR_3DSHADOW, pHelperSrc, lParam));
  // If either pen fails, no lines are drawn, but the one that was made is still deleted below.
  if (hLight != NULL && hShadow != NULL) {
    // The keeper's scope ends before the pens are deleted, because a pen must not be selected into
    // a DC when DeleteObject is called on it.
    ExtDcKeeper keep(hDC);
    for (const ExtPmGripLogic::Line& line : ExtPmGripLogic::GripperLines(rc)) {
      ::SelectObject(hDC, line.bLight ? hLight : hShadow);
      ::MoveToEx(hDC, line.ptFrom.x, line.ptFrom.y, NULL);
      ::LineTo(hDC, line.ptTo.x, line.ptTo.y);
    }
  }
  if (hLight != NULL) ::DeleteObject(hLight);
  if (hShadow != NULL) ::DeleteObject(hShadow);
}

void CExtPaintManagerOffice2003::PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || rc.left > rc.right || rc.top > rc.bottom || !::RectVisible(hDC, &rc)) return;
  // At 8 bits or fewer the base look's pen lines replace the dots.
  if (ExtPmDeviceBits(hDC) <= 8) {
    CExtPaintManager::PaintResizingGripper(dc, rc, pHelperSrc, lParam);
    return;
  }
  ExtDcKeeper keep(hDC);
  const COLORREF clrLight = GetColor(kExt2003ClrGripperLight, pHelperSrc, lParam),
                 clrDark = GetColor(kExt2003ClrGripperDark, pHelperSrc, lParam);
  for (const ExtPmDot& dot : ExtPmGripLogic::GripperDots(rc))
    ExtPmFillSolid(hDC, dot.rc, dot.nColorId == kExt2003ClrGripperLight ? clrLight : clrDark);
}

// Control fields ----------------------------------------------------------------------------------

void CExtPaintManager::PaintControlField(CDC& dc, ControlFieldPaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  CObject* pSrc = d.Source;
  const COLORREF clrBack = GetColor(d.Enabled ? COLOR_WINDOW : COLOR_3DFACE, pSrc, d.LParam);
  // A disabled field is drawn one pixel smaller on each side: 0, 0, 100, 20 becomes 1, 1, 99, 19.
  RECT rcField = d.Enabled ? d.FieldRect : ExtPmDeflated(d.FieldRect, 1);
  {
    ExtDcKeeper keep(hDC);
    if (!d.DropDown) {
      if (!d.Enabled) {
        const COLORREF clr = GetColor(COLOR_WINDOW, pSrc, d.LParam);
        ExtPmDraw3dFrame(hDC, rcField, clr, clr);
      } else if (d.Hover || d.Pushed) {
        ExtPmDraw3dFrame(hDC, rcField, GetColor(COLOR_3DSHADOW, pSrc, d.LParam),
                         GetColor(COLOR_3DHILIGHT, pSrc, d.LParam));
      }
    } else if (!d.Enabled) {
      const COLORREF clr = GetColor(COLOR_WINDOW, pSrc, d.LParam);
      ExtPmDraw3dFrame(hDC, rcField, clr, clr);
      // The arrow is centred in the last w pixels of the field: with a right edge of 99 and w of
      // 17 its cell runs from 82 to 99.
      const int w = GetDropDownButtonWidth(pSrc, d.LParam);
      PaintDropDownArrow(*this, dc, RECT{rcField.right - w, rcField.top, rcField.right, rcField.bottom},
                         GetSystemColor(COLOR_BTNTEXT));
    } else {
      ExtPmFillSolid(hDC, rcField, clrBack);
      ComboFramePaintData combo(pSrc, rcField, d.Hover, d.Pushed, d.Enabled);
      combo.m_bNoOuterBorder = 1;
      PaintComboFrame(dc, combo);
    }
    // This fill follows the frames and would cover any part of them inside the text rectangle; a
    // disabled field gives up one row at the top and bottom.
    RECT rcText = d.TextRect;
    if (!d.Enabled) {
      rcText.top += 1;
      rcText.bottom -= 1;
    }
    ExtPmFillSolid(hDC, rcText, clrBack);
  }
  PaintFieldText(*this, hDC, d);
}

void CExtPaintManagerXP::PaintControlField(CDC& dc, ControlFieldPaintData& d) { PaintControlFieldXp(dc, d, false); }
void CExtPaintManagerOffice2007_Impl::PaintControlField(CDC& dc, ControlFieldPaintData& d) {
  // This is the only caller that may pass true, and PaintControlFieldXp relies on that when it
  // casts itself to the 2007 class.
  PaintControlFieldXp(dc, d, !m_bmpComboDropDown.IsEmpty());
}

void CExtPaintManagerXP::PaintControlFieldXp(CDC& dc, ControlFieldPaintData& d, bool bSkinButton) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  CObject* pSrc = d.Source;
  const COLORREF clrBorder = GetColor(kExtXpClrHotBorder, pSrc, d.LParam);
  const COLORREF clrFill = GetSystemColor(d.Enabled ? COLOR_WINDOW : COLOR_3DFACE);
  // The XP field is built from the text rectangle, not FieldRect. With a frame to draw it grows by
  // one pixel all round: 2, 2, 80, 18 first gets a bottom of 19, then becomes 1, 1, 81, 20.
  RECT rcT = d.TextRect;
  rcT.bottom += 1;
  if (d.Hover || d.Pushed || !d.Enabled) rcT = ExtPmDeflated(rcT, -1);
  {
    ExtDcKeeper keep(hDC);
    if (d.DropDown) {
      const int w = GetDropDownButtonWidth(pSrc, d.LParam);
      // The button is added to the right of the text part, so with w of 12 a right edge of 81
      // moves to 93 and the button spans 81 to 93.
      rcT.right += w;
      RECT rcButton{rcT.right - w, rcT.top, rcT.right, rcT.bottom};
      {
        ExtDcKeeper fill(hDC);
        // At rest the button's interior is left out of the fill and keeps what was there. A button
        // of 80, 2, 92, 19 keeps 83, 3, 91, 18, and the arrow is then placed in that smaller
        // rectangle. The inner keeper limits the exclusion to this fill; otherwise the arrow would
        // be clipped away.
        if (d.Enabled && !d.Hover && !d.Pushed) {
          const RECT rcKept{rcButton.left + 3, rcButton.top + 1, rcButton.right - 1, rcButton.bottom - 1};
          ::ExcludeClipRect(hDC, rcKept.left, rcKept.top, rcKept.right, rcKept.bottom);
          rcButton = rcKept;
        }
        ExtPmFillSolid(hDC, rcT, clrFill);
      }
      // The button face and the hot frame need the hover flag; a push without it changes only the
      // field's size and the arrow's colour.
      if (d.Hover && d.Enabled) {
        if (bSkinButton) {
          auto& pm2007 = static_cast<CExtPaintManagerOffice2007_Impl&>(*this);
          const CSize size = pm2007.m_bmpComboDropDown.GetSize();
          // Hover is certain in this branch, so the choice is just between cell 2 for pushed and
          // cell 1 for hovered.
          const RECT rcCell =
              ExtPmComboFrameLogic::CellRect(d.Pushed ? 2 : 1, pm2007.m_sizeComboDropDownCell, size.cy);
          pm2007.m_bmpComboDropDown.AlphaBlendNineGrid(hDC, rcButton, rcCell, pm2007.m_rcComboDropDownPadding, 2,
                                                       true, false, 255);
        } else {
          PushButtonPaintData button(pSrc, true, rcButton, "", nullptr, true, d.Hover, d.Pushed, false, true, true,
                                     false, false, 0, nullptr, false, 0, false);
          PaintPushButton(dc, button);
        }
        // Drawn after the button, so that the frame stays unbroken along the button's outer edges.
        ExtPmDraw3dFrame(hDC, rcT, clrBorder, clrBorder);
      } else if (!d.Enabled) {
        const COLORREF clr = GetColor(kExtXpClrControlBorderDisabled, pSrc, d.LParam);
        ExtPmDraw3dFrame(hDC, rcT, clr, clr);
      }
      RECT rcArrow = rcButton;
      rcArrow.top += 1;
      if (!d.Enabled) rcArrow.left += 1;
      PaintDropDownArrow(*this, dc, rcArrow,
                         d.Enabled ? GetColor(d.Pushed ? COLOR_3DDKSHADOW : COLOR_BTNTEXT, pSrc, d.LParam)
                                   : GetSystemColor(COLOR_3DSHADOW));
    } else {
      ExtPmFillSolid(hDC, rcT, clrFill);
      if (!d.Enabled) {
        const COLORREF clr = GetColor(kExtXpClrControlBorderDisabled, pSrc, d.LParam);
        ExtPmDraw3dFrame(hDC, rcT, clr, clr);
      } else if (d.Hover || d.Pushed) {
        ExtPmDraw3dFrame(hDC, rcT, clrBorder, clrBorder);
      }
    }
  }
  PaintFieldText(*this, hDC, d);
}
