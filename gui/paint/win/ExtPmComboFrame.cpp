// The frame of a field with a drop-down button at its right end: border,
// inner rim and button with its arrow. The classic and XP forms draw it for
// every field; the Office 2003 form draws a flat frame over the parent's
// background for enabled combo boxes, toolbar buttons and menu fields and
// leaves everything else to the XP form; the Office 2007 form does the same
// with a skin cell for the button.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmFrameLogic.h"
#include "ExtPmGlyphTable.h"

namespace {

// Marks a colour the caller left unset. RGB() cannot produce this value, so black and white remain
// usable as real colours.
const COLORREF kNone = COLORREF(-1);

void Frame(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  ExtPmDraw3dFrame(hDC, rc, clrTopLeft, clrBottomRight);
}

// The drop-down button of the classic, XP and Office 2003 forms.
void PaintButton(CExtPaintManager& pm, CDC& dc, const RECT& rc, const ExtPmComboFrameLogic::Button& b) {
  // The arguments are positional and mostly plain booleans, so their order matters. The text is
  // empty because the arrow is drawn separately by PaintArrow, after the button. Only hover,
  // pushed, enabled and transparent vary with the field.
  PushButtonPaintData d(&pm, true, rc, "", nullptr, true, b.bHover, b.bPushed, false, b.bEnabled, true, false, false,
                        0, nullptr, false, 0, b.bTransparent);
  pm.PaintPushButton(dc, d);
}

void PaintArrow(CExtPaintManager& pm, CDC& dc, const RECT& rc, COLORREF clr) {
  const COLORREF colors[] = {0, clr};
  pm.PaintGlyphCentered(dc, rc, ExtPmBuiltinGlyph(kExtGlyphDropDown), colors);
}

// The casts to CWnd* in this file rely on this test having passed, since CComboBox derives from
// CWnd.
bool IsComboBox(CObject* p) { return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CComboBox)); }
bool IsMenu(CObject* p) { return ExtPmIsKindOfNamed(p, "CExtPopupMenuWnd"); }

// What the Office 2003 and 2007 own frames draw round the button: outside
// a menu the clip region narrows to the field less its edit area (within
// the caller's), a combo box gets its parent's background, and the field's
// rim and the gap to the button take the window colour. False when the
// parent's background could not be painted.
bool PaintOwnFrameSurroundings(CExtPaintManager& pm, CDC& dc, const ComboFramePaintData& d,
                               const ExtPmComboFrameLogic::OwnFrame& f, bool bInMenu, int w) {
  HDC hDC = dc.GetSafeHdc();
  CObject* pSrc = d.m_pSource;
  if (!bInMenu) {
    HRGN hField = ::CreateRectRgnIndirect(&d.m_rcField);
    HRGN hEdit = ::CreateRectRgnIndirect(&f.rcEdit);
    // hField is both source and target, and ends up as the field with the edit area cut out. If a
    // region cannot be made, the clip region stays as it was and painting goes on.
    if (hField != NULL && hEdit != NULL && ::CombineRgn(hField, hField, hEdit, RGN_DIFF) != ERROR)
      ::ExtSelectClipRgn(hDC, hField, RGN_AND);
    // ExtSelectClipRgn works with a copy, so both regions can be deleted at once, and must be, or
    // each paint would leak them.
    if (hField != NULL) ::DeleteObject(hField);
    if (hEdit != NULL) ::DeleteObject(hEdit);
  }
  // The clip region is narrowed before this, so the parent's background does not run over the edit
  // area. Sources other than combo boxes skip the call and cannot fail here.
  if (IsComboBox(pSrc) && !pm.PaintDockerBackground(true, dc, static_cast<CWnd*>(pSrc), 0)) return false;
  if (!bInMenu) {
    const COLORREF clrWindow = pm.GetColor(COLOR_WINDOW, pSrc, d.m_lParam);
    const RECT& r = f.rcField;
    Frame(hDC, r, clrWindow, clrWindow);
    // Each pass moves the right edge one pixel left, which fills a gap four pixels wide beside the
    // button. With r.right 100 and w 15 the right edges are 86, 85, 84 and 83, so columns 85 down
    // to 82 are covered.
    for (int i = 1; i >= -2; --i)
      Frame(hDC, RECT{r.left, r.top + 1, r.right - w + i, r.bottom - 1}, clrWindow, clrWindow);
  }
  return true;
}

}  // namespace

int CExtPaintManager::GetDropDownButtonWidth(CObject*, LPARAM) { return 15; }

// Classic -------------------------------------------------------------------------------------

void CExtPaintManager::PaintComboFrame(CDC& dc, ComboFramePaintData& d) { PaintComboFrameClassic(dc, d); }

void CExtPaintManager::PaintComboFrameClassic(CDC& dc, ComboFramePaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  ExtDcKeeper keep(hDC);
  const bool bHot = d.IsHot();
  CObject* pSrc = d.m_pSource;
  COLORREF clrBorderTL = d.m_clrBorder != kNone ? d.m_clrBorder : GetColor(kExtClr3dFaceOut, pSrc, d.m_lParam);
  COLORREF clrBorderBR = clrBorderTL;
  // The hot bevel replaces even a border colour set by the caller.
  if (bHot) {
    clrBorderTL = GetColor(kExtClr3dShadowIn, pSrc, d.m_lParam);
    clrBorderBR = GetColor(kExtClr3dHilightIn, pSrc, d.m_lParam);
  }
  // The caller's field colour counts only while the field is not hot; a hot field goes back to the
  // standard colours.
  const bool bFieldColour = d.m_clrField != kNone && !bHot;
  const COLORREF clrRimDisabled = bFieldColour ? d.m_clrField : GetColor(kExtClr3dHilightOut, pSrc, d.m_lParam);
  const COLORREF clrRimEnabled = bFieldColour ? d.m_clrField : GetColor(kExtClr3dFaceOut, pSrc, d.m_lParam);
  const COLORREF clrFill =
      bFieldColour ? d.m_clrField : GetColor(d.m_bEnabled ? COLOR_WINDOW : COLOR_3DFACE, pSrc, d.m_lParam);
  RECT rc = d.m_rcField;
  Frame(hDC, rc, clrBorderTL, clrBorderBR);
  rc = ExtPmDeflated(rc, 1);
  const COLORREF clrRim = d.m_bEnabled ? clrRimEnabled : clrRimDisabled;
  Frame(hDC, rc, clrRim, clrRim);
  const int w = GetDropDownButtonWidth(pSrc, d.m_lParam);
  // Measured from the inner rectangle. A field of 0, 0, 100, 20 with w 15 gives 84, 1, 99, 19
  // here, and 85, 2, 98, 18 once deflated below.
  RECT rcButton{rc.right - w, rc.top, rc.right, rc.bottom};
  if (bHot) Frame(hDC, rcButton, clrRimEnabled, clrRimEnabled);
  rcButton = ExtPmDeflated(rcButton, 1);
  PaintButton(*this, dc, rcButton, ExtPmComboFrameLogic::ButtonOf(d, ExtPmComboFrameLogic::kClassic));
  // Drawn after the button to cover its edge with the fill colour, so that the button looks flat
  // until the field is hot.
  if (!bHot) Frame(hDC, rcButton, clrFill, clrFill);
  RECT rcArrow = rcButton;
  // The arrow moves with the pressed button; the copy leaves rcButton in place.
  if (d.m_bPushed) ::OffsetRect(&rcArrow, 1, 1);
  PaintArrow(*this, dc, rcArrow, GetSystemColor(COLOR_BTNTEXT));
}

// XP ------------------------------------------------------------------------------------------

void CExtPaintManagerXP::PaintComboFrame(CDC& dc, ComboFramePaintData& d) { PaintComboFrameXp(dc, d); }

void CExtPaintManagerXP::PaintComboFrameXp(CDC& dc, ComboFramePaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  ExtDcKeeper keep(hDC);
  const bool bHot = d.IsHot();
  CObject* pSrc = d.m_pSource;
  const bool bFieldColour = d.m_clrField != kNone && !bHot;
  const COLORREF clrFill =
      bFieldColour ? d.m_clrField : GetColor(d.m_bEnabled ? COLOR_WINDOW : COLOR_3DFACE, pSrc, d.m_lParam);
  // A caller's normal border colour is dropped when hot; the next line then lets a separate hot
  // colour replace the default.
  COLORREF clrBorder = (d.m_clrBorder != kNone && !bHot) ? d.m_clrBorder : GetColor(kExtClr3dFaceOut, pSrc, d.m_lParam);
  if (bHot && d.m_clrHotBorder != kNone) clrBorder = d.m_clrHotBorder;
  const COLORREF clrRim = bFieldColour ? d.m_clrField : GetColor(kExtXpClrLightFace, pSrc, d.m_lParam);
  const COLORREF clrHotRim = bFieldColour ? d.m_clrField : GetColor(kExtXpClrHotBorder, pSrc, d.m_lParam);
  const bool bInMenu = IsMenu(pSrc);
  RECT rc = d.m_rcField;
  if (!bInMenu) {
    if (!d.m_bNoOuterBorder) Frame(hDC, rc, clrBorder, clrBorder);
    // The inset is applied even when the outer border is left out, so the rim and button keep
    // their places. A menu field has no inset, and its rim lies on the field's edge.
    rc = ExtPmDeflated(rc, 1);
  }
  Frame(hDC, rc, clrRim, clrRim);
  if (bHot) Frame(hDC, rc, clrHotRim, clrHotRim);
  const int w = GetDropDownButtonWidth(pSrc, d.m_lParam);
  RECT rcButton{rc.right - w, rc.top, rc.right, rc.bottom};
  // A disabled button is one pixel smaller on each side, which leaves the rim visible round it.
  if (!d.m_bEnabled) rcButton = ExtPmDeflated(rcButton, 1);
  const bool bShrunk = bInMenu && !bHot;
  // In a menu that is not hot, the button gives up a pixel at top, right and bottom. The cover
  // frame below uses the smaller rectangle too.
  if (bShrunk) {
    rcButton.top += 1;
    rcButton.right -= 1;
    rcButton.bottom -= 1;
  }
  PaintButton(*this, dc, rcButton, ExtPmComboFrameLogic::ButtonOf(d, ExtPmComboFrameLogic::kXp));
  if (!bHot) Frame(hDC, rcButton, clrFill, clrFill);
  // Undone before the arrow is centred, so that the arrow does not shift when the field turns hot.
  if (bShrunk) {
    rcButton.top -= 1;
    rcButton.right += 1;
    rcButton.bottom += 1;
  }
  const COLORREF clrArrow = d.m_bEnabled ? GetColor(d.m_bPushed ? COLOR_3DDKSHADOW : COLOR_BTNTEXT, pSrc, d.m_lParam)
                                         : GetSystemColor(COLOR_3DSHADOW);
  PaintArrow(*this, dc, rcButton, clrArrow);
}

// Office 2003 -----------------------------------------------------------------------------------

bool CExtPaintManagerOffice2003::CanPaintOwnComboFrame(CDC& dc, const ComboFramePaintData& d) {
  CObject* pSrc = d.m_pSource;
  if (pSrc == nullptr || !d.m_bEnabled) return false;
  // The own frame has no use for caller colours, so setting even one of them sends the field to
  // the XP form.
  if (d.m_clrField != kNone || d.m_clrBorder != kNone || d.m_clrHotBorder != kNone) return false;
  if (!IsComboBox(pSrc) && !ExtPmIsKindOfNamed(pSrc, "CExtBarButton") && !IsMenu(pSrc)) return false;
  if (!IsBackgroundInherited(pSrc, 0)) return false;
  // Needs more than 8 bits per pixel, that is, more than a 256-colour display.
  return ExtPmDeviceBits(dc.GetSafeHdc()) > 8;
}

void CExtPaintManagerOffice2003::PaintComboFrame(CDC& dc, ComboFramePaintData& d) {
  if (!CanPaintOwnComboFrame(dc, d)) {
    PaintComboFrameFallback(dc, d);
    return;
  }
  PaintComboFrame2003(dc, d);
}

// The XP form; a disabled combo box then loses the XP form's outer ring
// under its parent's background.
void CExtPaintManagerOffice2003::PaintComboFrameFallback(CDC& dc, ComboFramePaintData& d) {
  PaintComboFrameXp(dc, d);
  HDC hDC = dc.GetSafeHdc();
  // Only a disabled combo box with a window goes further; the background painter below is given
  // that window.
  if (hDC == NULL || d.m_bEnabled || !IsComboBox(d.m_pSource) || ExtPmHwndOf(d.m_pSource) == NULL) return;
  ExtDcKeeper keep(hDC);
  // Excluding the field less one pixel leaves just its outer ring open, so the background cannot
  // wipe out what the XP form drew inside.
  const RECT rc = ExtPmDeflated(d.m_rcField, 1);
  ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
  PaintDockerBackground(true, dc, static_cast<CWnd*>(d.m_pSource), 0);
}

void CExtPaintManagerOffice2003::PaintComboFrame2003(CDC& dc, ComboFramePaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  CObject* pSrc = d.m_pSource;
  const bool bInMenu = IsMenu(pSrc);
  const int w = GetDropDownButtonWidth(pSrc, d.m_lParam);
  const ExtPmComboFrameLogic::OwnFrame f = ExtPmComboFrameLogic::PlanOwnFrame(d.m_rcField, w, bInMenu, false);
  {
    // The keeper lives only in this inner block, so the button and arrow after it are painted
    // under the caller's clip region, not the narrowed one.
    ExtDcKeeper keep(hDC);
    if (!PaintOwnFrameSurroundings(*this, dc, d, f, bInMenu, w)) {
      // The caller's clip region back before the XP form.
      keep.Restore();
      PaintComboFrameXp(dc, d);
      return;
    }
    if (d.IsHot()) {
      const COLORREF clr = GetColor(kExtXpClrHotBorder, pSrc, d.m_lParam);
      Frame(hDC, f.rcField, clr, clr);
    } else if (bInMenu) {
      const RECT& b = f.rcButton;
      // Laid down before the button, so it shows only where the button leaves it uncovered. A
      // button of 85, 0, 100, 20 gives 86, 2, 98, 18.
      ExtPmFillSolid(hDC, RECT{b.left + 1, b.top + 2, b.right - 2, b.bottom - 2},
                     GetColor(kExtXpClrControlBorder, pSrc, d.m_lParam));
    }
  }
  PaintButton(*this, dc, f.rcButton, ExtPmComboFrameLogic::ButtonOf(d, ExtPmComboFrameLogic::kOffice2003));
  PaintArrow(*this, dc, f.rcButton, GetColor(d.m_bPushed ? kExtXpClrPushedText : kExtSysClrBtnText, pSrc, d.m_lParam));
}

// Office 2007 --------------------------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintComboFrame(CDC& dc, ComboFramePaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  // Without the skin bitmap the Office 2003 form takes over. It repeats the same test, so it can
  // still draw its own frame when only the bitmap is absent.
  if (m_bmpComboDropDown.IsEmpty() || !CanPaintOwnComboFrame(dc, d)) {
    CExtPaintManagerOffice2003::PaintComboFrame(dc, d);
    return;
  }
  CObject* pSrc = d.m_pSource;
  const bool bInMenu = IsMenu(pSrc);
  const int w = GetDropDownButtonWidth(pSrc, d.m_lParam);
  const ExtPmComboFrameLogic::OwnFrame f = ExtPmComboFrameLogic::PlanOwnFrame(d.m_rcField, w, bInMenu, true);
  // Held to the end of the method, unlike in the Office 2003 form, so outside a menu the button
  // cell and the frame are also kept off the edit area.
  ExtDcKeeper keep(hDC);
  if (!PaintOwnFrameSurroundings(*this, dc, d, f, bInMenu, w)) {
    // The clip region has to be widened again first, or the XP form could not paint inside the
    // edit area.
    keep.Restore();
    PaintComboFrameXp(dc, d);
    return;
  }
  // One state index picks both the skin cell and the frame colour, so the strip and the colour
  // table must list the states in the same order.
  const int nIndex = ExtPmComboFrameLogic::StateIndex(d);
  const CSize sizeStrip = m_bmpComboDropDown.GetSize();
  const RECT rcCell = ExtPmComboFrameLogic::CellRect(nIndex, m_sizeComboDropDownCell, sizeStrip.cy);
  // An empty cell leaves the button unpainted, but the frame below is still drawn.
  if (rcCell.right > rcCell.left)
    m_bmpComboDropDown.AlphaBlendNineGrid(hDC, f.rcButton, rcCell, m_rcComboDropDownPadding, 2, true, false, 255);
  const COLORREF clrFrame = m_clrComboDropDownFrame[nIndex];
  // Drawn last so that it lies over the button's edge; a state whose colour is unset has no frame.
  if (clrFrame != kNone) Frame(hDC, f.rcField, clrFrame, clrFrame);
}
