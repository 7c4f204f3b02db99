// Menu rows: the classic body and the XP body (which the Office looks
// inherit, refined through their colour ids and the three skin hooks).
#include "ExtCmdIcon.h"
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmGlyphTable.h"
#include "ExtPmMenuArt.h"
#include "ExtWndChecks.h"

#include <algorithm>

namespace {

using extchk::IsEmptyRc;

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

// The leading edge moved inward (right, or left when mirrored).
void MoveLeadingEdge(RECT& rc, int n, bool bRtl) {
  if (bRtl)
    rc.right -= n;
  else
    rc.left += n;
}

// What each look's menu row starts from: its direction, its texts (never
// null) and its font.
struct MenuRowBasics {
  // The pointers and the font are borrowed from the item, the manager or string literals. Nothing
  // here is freed, and the struct must not outlive the item it was made from.
  bool bRtl;
  const char* pszText;
  const char* pszAccel;
  HFONT hFont;
};

MenuRowBasics RowBasics(CExtPaintManager& pm, const MenuItemPaintData& d) {
  // Null texts become empty ones, so the painters can test the first character without a null
  // check. An item without a font of its own gets the manager's normal font.
  return MenuRowBasics{
      CExtPaintManager::IsMenuRightToLeft(d), d.Text != nullptr ? d.Text : "", d.AccelText != nullptr ? d.AccelText : "",
      d.Font != NULL ? d.Font : static_cast<HFONT>(pm.Font(CExtPaintManager::kFontNormal).GetSafeHandle())};
}

// An icon object with no image counts as no icon, so the row falls back to the system command
// glyph and the check or radio mark.
bool HasUsableIcon(const MenuItemPaintData& d) { return d.Icon != nullptr && !d.Icon->IsEmpty(); }

UINT RtlFlags(bool bRtl) { return bRtl ? (DT_RTLREADING | DT_RIGHT) : 0; }

// The text's size and its rectangle centred vertically in rc.
RECT CentredTextRect(HDC hDC, const char* pszText, const RECT& rc, bool bRtl, SIZE& size) {
  // DT_CALCRECT draws nothing and just fits the copy to the text. The font must already be
  // selected, or the size is that of another font.
  RECT rcCalc = rc;
  ::DrawTextA(hDC, pszText, -1, &rcCalc, DT_SINGLELINE | DT_CALCRECT | RtlFlags(bRtl));
  size = SIZE{rcCalc.right - rcCalc.left, rcCalc.bottom - rcCalc.top};
  RECT rcText = rc;
  // Only top and bottom are fitted: text 13 high in 22 lines runs from 4 to 17. Left and right
  // stay those of rc, and callers narrow them with size.cx where they need to.
  rcText.top += (Height(rc) - size.cy) / 2;
  rcText.bottom = rcText.top + size.cy;
  return rcText;
}

// The icon rectangle: 16 wide, at least 16 high, at the leading edge of
// the item, centred vertically.
RECT IconRect(const MenuItemPaintData& d, bool bRtl) {
  // Height follows a taller icon while the width stays 16. An icon 24 high in a row of 22 lines
  // starts one pixel above the row. The caller then moves the rectangle into place in the icon
  // column.
  const int cy = HasUsableIcon(d) ? std::max<int>(16, d.Icon->GetSize().cy) : 16;
  RECT rc{d.ItemRect.left, 0, d.ItemRect.left + 16, 0};
  if (bRtl) rc = RECT{d.ItemRect.right - 16, 0, d.ItemRect.right, 0};
  rc.top = d.ItemRect.top + (Height(d.ItemRect) - cy) / 2;
  rc.bottom = rc.top + cy;
  return rc;
}

// Moves the whole rectangle away from the leading edge and keeps its size. Passing !bRtl turns the
// direction round, which the XP row uses for its shortcut text.
void ShiftTrailing(RECT& rc, int n, bool bRtl) {
  const int dx = bRtl ? -n : n;
  rc.left += dx;
  rc.right += dx;
}

using extchk::Inflated;

// The square of the icon-area check box at the leading end of the row.
RECT IconAreaCheckRect(const MenuItemPaintData& d, bool bRtl) {
  // The row height sets the side, less a pixel all round: a row of 22 lines starting at 0 gives 1
  // to 21 both ways, or the mirrored place at the right end.
  const int h = Height(d.ItemRect);
  if (bRtl) return RECT{d.ItemRect.right - h + 1, d.ItemRect.top + 1, d.ItemRect.right - 1, d.ItemRect.bottom - 1};
  return RECT{d.ItemRect.left + 1, d.ItemRect.top + 1, d.ItemRect.left + h - 1, d.ItemRect.bottom - 1};
}

void PaintMark(HDC hDC, const MenuItemPaintData& d, const RECT& rcIcon, COLORREF clr) {
  // The mark's origin lies 3 pixels left of and above the centre, which is 5,5 in an icon
  // rectangle of 16 by 16. An item that is both checked and radio gets the check mark.
  const int x = rcIcon.left + Width(rcIcon) / 2 - 3, y = rcIcon.top + Height(rcIcon) / 2 - 3;
  if (d.Checked)
    PaintMenuCheckMark(hDC, x, y, clr);
  else
    PaintMenuRadioDot(hDC, x, y, clr);
}

// The arrow area: the item deflated by 3, its trailing 16 pixels.
RECT ArrowRect(const MenuItemPaintData& d, bool bRtl) {
  // An item from 0 to 200 gives 181 to 197, or 3 to 19 when mirrored. The shortcut texts keep
  // their distance from this area.
  RECT rc = Inflated(d.ItemRect, -3);
  if (bRtl)
    rc.right = rc.left + 16;
  else
    rc.left = rc.right - 16;
  return rc;
}

// Draws the submenu arrow as a character of the glyph font, "4", or "3" when mirrored. Colour and
// font are put back by hand, so the caller can go on drawing with its own.
void DrawArrowCharacter(CExtPaintManager& pm, HDC hDC, RECT rc, bool bRtl, COLORREF clr) {
  HGDIOBJ hOld = ::SelectObject(hDC, pm.Font(CExtPaintManager::kFontGlyph).GetSafeHandle());
  const COLORREF clrOld = ::SetTextColor(hDC, clr);
  ::DrawTextA(hDC, bRtl ? "3" : "4", 1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  ::SetTextColor(hDC, clrOld);
  ::SelectObject(hDC, hOld);
}

void DrawFieldText(const CExtPaintManager& pm, HDC hDC, const MenuItemPaintData& d, RECT rc, HFONT hFont, bool bRtl) {
  // Leaves before the DC is touched when there is no text.
  if (d.FieldText.IsEmpty()) return;
  ExtDcKeeper keep(hDC);
  ::SetTextColor(hDC, pm.GetSystemColor(d.Enabled ? COLOR_BTNTEXT : COLOR_3DSHADOW));
  ::SetBkMode(hDC, TRANSPARENT);
  // The font has to be selected again here, since the callers restored the DC after the texts.
  // DT_NOPREFIX shows an ampersand in the field as it is, while in the item's own text it marks
  // the access key.
  if (hFont != NULL) ::SelectObject(hDC, hFont);
  ::DrawTextA(hDC, d.FieldText, -1, &rc, DT_SINGLELINE | DT_NOPREFIX | RtlFlags(bRtl));
}

}  // namespace

bool CExtPaintManager::IsMenuRightToLeft(const MenuItemPaintData& data) {
  // The item's own flag wins; without it the direction is that of the source popup.
  if (data.ForceRightToLeft) return true;
  return ExtPmIsPopupRightToLeft(data.Source);
}

// Classic ---------------------------------------------------------------------------------------------

void CExtPaintManager::PaintMenuItem(CDC& dc, MenuItemPaintData& d) {
  // Works in three stages: background and texts, then the icon column, then the edit or combo
  // field. The DC is restored between the first two, so nothing selected for the texts affects the
  // icon.
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(d.ItemRect)) return;
  ExtDcKeeper keep(hDC);
  const MenuRowBasics row = RowBasics(*this, d);
  const bool bRtl = row.bRtl;
  const int W = d.IconAreaWidth;
  CObject* src = d.Source;
  COLORREF clrBack = GetColor(kExtClr3dFaceOut, src, d.LParam), clrText = GetColor(kExtClrTextOut, src, d.LParam);
  // The whole background gets the face colour before clrBack may turn into the highlight, so a
  // selected row keeps the plain face around its selection.
  ExtPmFillSolid(hDC, d.BackgroundRect, clrBack);
  if (d.Selected) {
    clrBack = GetColor(COLOR_HIGHLIGHT, src, d.LParam);
    clrText = GetColor(COLOR_HIGHLIGHTTEXT, src, d.LParam);
  }
  const RECT& bg = d.BackgroundRect;
  if (d.RarelyUsed) {
    ::FillRect(hDC, &bg, static_cast<HBRUSH>(BlendBrush(0).GetSafeHandle()));
    // The edge lines appear only where a run of rarely used rows begins or ends. In a run of three
    // the first has the dark line on top and the third the light one below, so they read as one
    // sunken block.
    if (!d.RarelyUsedPrev) ExtPmFillSolid(hDC, RECT{bg.left, bg.top, bg.right, bg.top + 1}, GetColor(COLOR_3DSHADOW, src, d.LParam));
    if (!d.RarelyUsedNext)
      ExtPmFillSolid(hDC, RECT{bg.left, bg.bottom - 1, bg.right, bg.bottom}, GetColor(COLOR_3DHIGHLIGHT, src, d.LParam));
  }
  const bool bIcon = HasUsableIcon(d);
  const bool bIconOrMark = bIcon || d.Checked || d.Radio;
  RECT R = d.ItemRect;
  // With an icon or mark the selection leaves the icon column out; without one it covers the row
  // from end to end.
  if (bIconOrMark) MoveLeadingEdge(R, W, bRtl);
  R.left += 1;
  // An unselected rarely used row is not filled, or the blend brush painted above would be lost.
  if (!d.RarelyUsed || d.Selected) ExtPmFillSolid(hDC, R, clrBack);
  // Rows without an icon skip the column only after the fill, so the texts line up in both cases.
  // With an item from 0 to 200 and a column of 24, R ends as 31 to 194 either way.
  if (!bIconOrMark) MoveLeadingEdge(R, W, bRtl);
  R = Inflated(R, -3);
  ::SetTextColor(hDC, clrText);
  ::SetBkMode(hDC, TRANSPARENT);
  R.left += 3;
  R.right -= 3;
  ::SelectObject(hDC, row.hFont);
  auto drawText = [&](const char* psz, RECT rcText) {
    if (bRtl) {
      if (d.Enabled) {
        ::DrawTextA(hDC, psz, -1, &rcText, DT_SINGLELINE | DT_RTLREADING | DT_RIGHT);
        return;
      }
      // Mirrored disabled text is embossed by hand: a light copy one pixel right and down, then
      // the dark one over it. The text colour is set back afterwards for the shortcut text.
      // DrawState does the same by itself for the other direction through DSS_DISABLED.
      RECT rcEmboss{rcText.left + 1, rcText.top + 1, rcText.right + 1, rcText.bottom + 1};
      ::SetTextColor(hDC, GetColor(COLOR_3DHIGHLIGHT, src, d.LParam));
      ::DrawTextA(hDC, psz, -1, &rcEmboss, DT_SINGLELINE | DT_RTLREADING | DT_RIGHT);
      ::SetTextColor(hDC, GetColor(COLOR_3DSHADOW, src, d.LParam));
      ::DrawTextA(hDC, psz, -1, &rcText, DT_SINGLELINE | DT_RTLREADING | DT_RIGHT);
      ::SetTextColor(hDC, clrText);
      return;
    }
    ::DrawStateA(hDC, NULL, NULL, reinterpret_cast<LPARAM>(psz), 0, rcText.left, rcText.top, Width(rcText),
                 Height(rcText), DST_PREFIXTEXT | (d.Enabled ? 0 : DSS_DISABLED));
  };
  if (*row.pszText != '\0') {
    SIZE size;
    RECT rcText = CentredTextRect(hDC, row.pszText, R, bRtl, size);
    if (bRtl) rcText.left = rcText.right - size.cx;
    drawText(row.pszText, rcText);
  }
  if (*row.pszAccel != '\0') {
    SIZE size;
    RECT rcAccel = CentredTextRect(hDC, row.pszAccel, R, bRtl, size);
    if (bRtl) {
      // The 16 pixels keep the shortcut clear of the arrow. With R from 31 to 194 and a text 40
      // wide it runs from 138 to 178, and the arrow area begins at 181.
      rcAccel.left = R.left + 16;
      rcAccel.right = rcAccel.left + size.cx;
    } else {
      rcAccel.left = R.right - size.cx - 16;
      rcAccel.right = rcAccel.left + size.cx;
    }
    drawText(row.pszAccel, rcAccel);
  }
  if (d.Popup) {
    const RECT P = ArrowRect(d, bRtl);
    if (d.ArrowGlyph) {
      const COLORREF colors[2] = {0, GetColor(d.Selected ? kExtSysClrHighlightText : kExtClrTextOut, src, d.LParam)};
      PaintGlyphCentered(dc, P, ExtPmMenuArrowGlyph(d.SplitPopup != 0), colors);
    } else {
      COLORREF clrArrow = clrText;
      if (d.SplitPopup) {
        if (d.Selected) {
          // The arrow part of a selected split item is painted back to the normal background, so
          // the arrow needs the button text colour; highlight text would be drawn on the plain
          // face.
          clrArrow = GetColor(COLOR_BTNTEXT, src, d.LParam);
          const RECT Q = bRtl ? RECT{d.ItemRect.left, d.ItemRect.top, P.right, d.ItemRect.bottom}
                              : RECT{P.left, d.ItemRect.top, d.ItemRect.right, d.ItemRect.bottom};
          if (d.RarelyUsed)
            ::FillRect(hDC, &Q, static_cast<HBRUSH>(BlendBrush(0).GetSafeHandle()));
          else
            ExtPmFillSolid(hDC, Q, GetColor(kExtClr3dFaceOut, src, d.LParam));
        } else {
          // Unselected, a two-pixel separator marks where the arrow part begins. It is drawn
          // without a fill, to keep the row's background.
          const int x = bRtl ? P.right : P.left;
          PaintSeparator(dc, RECT{x - 1, d.ItemRect.top, x + 1, d.ItemRect.bottom}, true, true, nullptr);
        }
      }
      RECT rcArrow = P;
      MoveLeadingEdge(rcArrow, 2, bRtl);
      DrawArrowCharacter(*this, hDC, rcArrow, bRtl, clrArrow);
    }
  }
  // Ends the text stage by putting the DC back; the second keeper covers what is changed from here
  // on.
  keep.Restore();
  ExtDcKeeper keepIcon(hDC);
  RECT I = IconRect(d, bRtl);
  if (d.IconAreaCheckBox) {
    // With a check box the column holds two halves, and the icon belongs in the second. For a
    // width of 48 the shift is (24 - 16) / 2 + 24 - 2 = 26. Without a check box the icon is
    // centred: width 24 gives a shift of 4.
    ShiftTrailing(I, (W / 2 - 16) / 2 + W / 2 - 2, bRtl);
    if (d.IconAreaChecked) {
      const RECT C = IconAreaCheckRect(d, bRtl);
      ::FillRect(hDC, &C, static_cast<HBRUSH>(BlendBrush(0).GetSafeHandle()));
      PaintMenuCheckMark(hDC, C.left + Width(C) / 2 - 3, C.top + Height(C) / 2 - 3,
                         GetColor(kExtClrTextOut, src, d.LParam));
      ExtPmDraw3dFrame(hDC, C, GetColor(kExtClr3dShadowOut, src, d.LParam),
                       GetColor(kExtClr3dHilightOut, src, d.LParam));
    }
  } else {
    ShiftTrailing(I, (W - 16) / 2, bRtl);
  }
  const RECT F = Inflated(I, 2);
  // The fill of a checked item comes before the icon, and its frame after it further down, so the
  // icon is not covered and the frame stays whole.
  if (d.Checked || d.Radio) ::FillRect(hDC, &F, static_cast<HBRUSH>(BlendBrush(0).GetSafeHandle()));
  if (bIcon) {
    d.Icon->Paint(this, hDC, I.left, I.top, -1, -1, d.Enabled ? 0 : 1);
    // The selection frame is for enabled icons without a mark. Marked ones get their own frame
    // below, in the opposite colours.
    if (d.Selected && d.Enabled && !d.Checked && !d.Radio)
      ExtPmDraw3dFrame(hDC, F, GetColor(kExtClr3dHilightOut, src, d.LParam),
                       GetColor(kExtClr3dShadowOut, src, d.LParam));
  } else {
    PaintSysCmdGlyph(dc, d.SysCmdId, I, d.Selected != 0, false, d.Enabled != 0);
  }
  if (d.Checked || d.Radio) {
    if (!bIcon) PaintMark(hDC, d, I, GetColor(kExtClrTextOut, src, d.LParam));
    ExtPmDraw3dFrame(hDC, F, GetColor(kExtClr3dShadowOut, src, d.LParam), GetColor(kExtClr3dHilightOut, src, d.LParam));
  }
  // Rows without a field end here.
  if (IsEmptyRc(d.FieldRect)) return;
  RECT E{d.FieldRect.left - 2, d.FieldRect.top - 2, d.FieldRect.right + 2, d.FieldRect.bottom + 3};
  // A combo field makes room for its button outside FieldRect. With a field from 100 to 160 and a
  // button of 15, E runs from 98 to 177, and after the frame is taken off and the button removed
  // the text may use 99 to 161.
  if (d.Popup) E.right += GetDropDownButtonWidth();
  ExtPmFillSolid(hDC, E, GetColor(d.Enabled ? COLOR_WINDOW : COLOR_3DFACE, src, d.LParam));
  const int nButton = GetDropDownButtonWidth();
  if (d.Popup && d.Enabled) {
    ComboFramePaintData combo(src, E, d.Selected != 0, d.Selected && d.FieldPressed, true);
    combo.m_bNoOuterBorder = 1;
    PaintComboFrame(dc, combo);
    E = Inflated(E, -1);
    E.right -= nButton;
  } else if (d.Popup) {
    // A disabled combo does not go through PaintComboFrame: its inner frame and drop arrow are
    // drawn here directly.
    const RECT inner = Inflated(E, -2);
    const COLORREF clrWindow = GetColor(COLOR_WINDOW, src, d.LParam);
    ExtPmDraw3dFrame(hDC, inner, clrWindow, clrWindow);
    const COLORREF colors[2] = {0, GetColor(COLOR_BTNTEXT, src, d.LParam)};
    PaintGlyphCentered(dc, RECT{inner.right - nButton, inner.top, inner.right, inner.bottom},
                       ExtPmBuiltinGlyph(kExtGlyphDropDown), colors);
    E = Inflated(E, -1);
    E.right -= nButton;
  } else if (d.Enabled) {
    // Two nested frames in the face colour; when selected, the inner one is drawn in shadow and
    // highlight instead.
    const COLORREF clrFace = GetColor(COLOR_3DFACE, src, d.LParam);
    ExtPmDraw3dFrame(hDC, E, clrFace, clrFace);
    E = Inflated(E, -1);
    if (d.Selected)
      ExtPmDraw3dFrame(hDC, E, GetColor(COLOR_3DSHADOW, src, d.LParam), GetColor(COLOR_3DHIGHLIGHT, src, d.LParam));
    else
      ExtPmDraw3dFrame(hDC, E, clrFace, clrFace);
  } else {
    const COLORREF clrWindow = GetColor(COLOR_WINDOW, src, d.LParam);
    ExtPmDraw3dFrame(hDC, Inflated(E, -2), clrWindow, clrWindow);
  }
  // The branches above have already taken the button off E, so one inset serves them all and the
  // text cannot start under the frame.
  DrawFieldText(*this, hDC, d, RECT{E.left + 5, E.top + 2, E.right - 2, E.bottom - 2}, row.hFont, bRtl);
}

// XP and the Office looks ------------------------------------------------------------------------------

void CExtPaintManagerXP::PaintMenuGutter(CDC& dc, const RECT& G, bool bRarelyUsed, bool bNoIconArea,
                                         CObject* src, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  // Filled only when the look has gutter colours for this state. On devices of 8 bits or fewer the
  // lookup is skipped and the ids stay unset, so they may be read only when bGradient is true.
  int ids[3];
  const bool bGradient = ExtPmDeviceBits(hDC) > 8 &&
                         ExtPmMenuGutterIds(static_cast<const ExtPmLookColorsXP&>(LookColors()).m_arrClrIds,
                                            bRarelyUsed, ids);
  // An item without an icon area gets the solid fill even in looks with a gradient.
  if (!bNoIconArea && bGradient)
    PaintThreeColorGradientRect(dc, G, GetColor(ids[0], src, lParam), GetColor(ids[1], src, lParam),
                                GetColor(ids[2], src, lParam), false, 1, 2);
  else
    ExtPmFillSolid(hDC, G, GetColor(bRarelyUsed ? kExtXpClrRarelyUsedFace : kExtClr3dFaceOut, src, lParam));
}

// The stages are those of the classic row, but the faces come from colour ids and from hooks a
// skin can override. Each hook reports whether it painted, and the flat drawing is done only if it
// did not.
void CExtPaintManagerXP::PaintMenuItem(CDC& dc, MenuItemPaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(d.ItemRect)) return;
  ExtDcKeeper keep(hDC);
  const MenuRowBasics row = RowBasics(*this, d);
  const bool bRtl = row.bRtl;
  const int W = d.IconAreaWidth;
  CObject* src = d.Source;
  const LPARAM lp = d.LParam;
  const COLORREF clrBorder = GetColor(kExtXpClrHotBorder, src, lp);
  const COLORREF clrText = d.Enabled ? GetColor(kExtClrTextOut, src, lp) : GetSystemColor(COLOR_3DSHADOW);
  const COLORREF clrMarkFill = GetColor(d.Selected ? kExtXpClrHotPushedFace : kExtClr3dFaceIn, src, lp);
  const RECT& bg = d.BackgroundRect;
  RECT G = bg;
  if (bRtl)
    G.left = G.right - W;
  else
    G.right = G.left + W;
  PaintMenuGutter(dc, G, d.RarelyUsed != 0, d.NoIconArea != 0, src, lp);
  RECT rest = bg;
  // Without an icon area the rest covers the whole background, gutter included.
  if (!d.NoIconArea) MoveLeadingEdge(rest, W, bRtl);
  ExtPmFillSolid(hDC, rest, GetColor(kExtXpClrLightFace, src, lp));
  PaintMenuItemLeftArea(dc, src, G, lp);
  // Remembered for the split arrow below, whose pushed fill would otherwise cover a selection that
  // the skin has drawn.
  bool bSkinSelection = false;
  if (d.Selected) {
    bSkinSelection = PaintMenuItemSelection(dc, src, d.ItemRect);
    if (!bSkinSelection) {
      ExtPmFillSolid(hDC, d.ItemRect, GetColor(kExtClr3dFaceIn, src, lp));
      ExtPmDraw3dFrame(hDC, d.ItemRect, clrBorder, clrBorder);
    }
  }
  RECT T = bg;
  if (!d.NoIconArea) MoveLeadingEdge(T, W, bRtl);
  // For a background from 0 to 200 and a column of 24 the text area becomes 27 to 197, and the
  // next step moves its start to 32.
  T = RECT{T.left + 3, T.top + 1, T.right - 3, T.bottom - 1};
  MoveLeadingEdge(T, 5, bRtl);
  ::SetTextColor(hDC, clrText);
  ::SetBkMode(hDC, TRANSPARENT);
  ::SelectObject(hDC, row.hFont);
  if (*row.pszText != '\0') {
    SIZE size;
    RECT rcText = CentredTextRect(hDC, row.pszText, T, bRtl, size);
    if (bRtl) rcText.left = rcText.right - size.cx;
    ::DrawTextA(hDC, row.pszText, -1, &rcText, DT_SINGLELINE | RtlFlags(bRtl));
  }
  if (*row.pszAccel != '\0') {
    SIZE size;
    RECT rcAccel = CentredTextRect(hDC, row.pszAccel, T, bRtl, size);
    ShiftTrailing(rcAccel, 5, !bRtl);  // 5 pixels toward the leading side
    if (bRtl)
      rcAccel.right = rcAccel.left + size.cx + 16;
    else
      rcAccel.left = rcAccel.right - size.cx - 16;
    ::DrawTextA(hDC, row.pszAccel, -1, &rcAccel, DT_SINGLELINE | RtlFlags(bRtl));
  }
  if (d.Popup) {
    const RECT P = ArrowRect(d, bRtl);
    if (d.ArrowGlyph) {
      const COLORREF colors[2] = {0, GetColor(kExtClrTextOut, src, lp)};
      PaintGlyphCentered(dc, P, ExtPmMenuArrowGlyph(d.SplitPopup != 0), colors);
    } else {
      COLORREF clrArrow = clrText;
      if (d.SplitPopup && d.Selected) {
        clrArrow = GetColor(COLOR_HIGHLIGHTTEXT, src, lp);
        // The arrow part stays a pixel inside the item above, below and at the end, so the
        // selection's border is not painted over.
        const RECT Q = bRtl ? RECT{d.ItemRect.left + 1, d.ItemRect.top + 1, P.right + 1, d.ItemRect.bottom - 1}
                            : RECT{P.left - 1, d.ItemRect.top + 1, d.ItemRect.right - 1, d.ItemRect.bottom - 1};
        if (!bSkinSelection) ExtPmFillSolid(hDC, Q, GetColor(kExtXpClrHotPushedFace, src, lp));
        // Divides the arrow part from the rest of the item. It is drawn over a skin's selection as
        // well, unlike the fill.
        const RECT line = bRtl ? RECT{Q.right - 1, Q.top, Q.right, Q.bottom} : RECT{Q.left, Q.top, Q.left + 1, Q.bottom};
        ExtPmFillSolid(hDC, line, clrBorder);
      } else if (d.SplitPopup) {
        const int x = bRtl ? P.right : P.left;
        PaintSeparator(dc, RECT{x - 1, d.ItemRect.top, x + 1, d.ItemRect.bottom}, true, true, nullptr);
      }
      RECT rcArrow = P;
      rcArrow.left += 2;
      DrawArrowCharacter(*this, hDC, rcArrow, bRtl, clrArrow);
    }
  }
  keep.Restore();
  ExtDcKeeper keepIcon(hDC);
  const int* pMarkIds = static_cast<const ExtPmLookColorsXP&>(LookColors()).m_arrClrIds2;
  // The id table holds a pair of gradient colours per state, at 4 and 5 for a selected item and at
  // 2 and 3 otherwise. If either id of the pair is negative, the mark gets the solid fill.
  const int nPair = d.Selected ? 4 : 2;
  const bool bMarkGradient = pMarkIds[nPair] >= 0 && pMarkIds[nPair + 1] >= 0;
  auto fillMark = [&](const RECT& rc) {
    if (bMarkGradient)
      PaintGradientRect(dc, rc, GetColor(pMarkIds[nPair], src, lp), GetColor(pMarkIds[nPair + 1], src, lp), true);
    else
      ExtPmFillSolid(hDC, rc, clrMarkFill);
  };
  MenuIconFrameItem frameItem;
  // Tells the icon frame hook whether the item is enabled; the same object serves for the check
  // box and the icon.
  frameItem.State = d.Enabled ? MenuIconFrameItem::kUpperFrame : 0;
  RECT I = IconRect(d, bRtl);
  if (d.IconAreaCheckBox) {
    ShiftTrailing(I, (W / 2 - 16) / 2 + W / 2 - 2, bRtl);
    if (d.IconAreaChecked) {
      const RECT C = IconAreaCheckRect(d, bRtl);
      if (!PaintMenuItemIconFrame(dc, &frameItem, C, false)) fillMark(C);
      PaintMenuCheckMark(hDC, C.left + Width(C) / 2 - 3, C.top + Height(C) / 2 - 3, GetColor(kExtClrTextOut, src, lp));
      ExtPmDraw3dFrame(hDC, C, clrBorder, clrBorder);
    }
  } else {
    // One pixel nearer the leading edge than in the classic row: a column of 24 puts the icon at 3
    // to 19 and the mark's frame at 1 to 21.
    ShiftTrailing(I, (W - 16) / 2 - 1, bRtl);
  }
  const RECT F = Inflated(I, 2);
  if ((d.Checked || d.Radio) && !PaintMenuItemIconFrame(dc, &frameItem, F, true)) fillMark(F);
  const bool bIcon = HasUsableIcon(d);
  if (bIcon) {
    // Needed just to make the call; nothing here reads it afterwards.
    RECT rcScratch{0, 0, 0, 0};
    PaintPushButtonIcon(dc, true, "", d.Icon, I, rcScratch, d.Checked || d.Radio, d.Enabled != 0, d.Selected != 0, 0,
                        false, d.IconOption);
  } else {
    PaintSysCmdGlyph(dc, d.SysCmdId, I, d.Selected != 0, false, d.Enabled != 0);
  }
  // The border goes on after the icon and also around a skin's frame, while the mark itself is
  // left out when an icon takes its place.
  if (d.Checked || d.Radio) {
    if (!bIcon) PaintMark(hDC, d, I, GetColor(kExtClrTextOut, src, lp));
    ExtPmDraw3dFrame(hDC, F, clrBorder, clrBorder);
  }
  if (IsEmptyRc(d.FieldRect)) return;
  RECT E{d.FieldRect.left - 1, d.FieldRect.top - 2, d.FieldRect.right + 1, d.FieldRect.bottom + 2};
  const COLORREF clrFrame =
      d.Selected ? clrBorder : GetColor(d.Enabled ? kExtXpClrControlBorder : kExtXpClrControlBorderDisabled, src, lp);
  if (d.Popup) {
    E.right += GetDropDownButtonWidth();
    ExtPmFillSolid(hDC, E, GetSystemColor(d.Enabled ? COLOR_WINDOW : COLOR_3DFACE));
    ComboFramePaintData combo(src, E, d.Selected != 0, d.FieldPressed != 0, d.Enabled != 0);
    PaintComboFrame(dc, combo);
    // An unselected combo gets the plain control border over the edge PaintComboFrame left; a
    // selected one keeps the combo's own.
    if (!d.Selected) ExtPmDraw3dFrame(hDC, E, clrFrame, clrFrame);
    // Takes the button off again, so the field text below is limited to the part in front of it.
    E.right -= GetDropDownButtonWidth();
  } else {
    ExtPmFillSolid(hDC, E, GetSystemColor(d.Enabled ? COLOR_WINDOW : COLOR_3DFACE));
    ExtPmDraw3dFrame(hDC, E, clrFrame, clrFrame);
  }
  DrawFieldText(*this, hDC, d, RECT{E.left + 5, E.top + 3, E.right - 2, E.bottom - 2}, row.hFont, bRtl);
}
