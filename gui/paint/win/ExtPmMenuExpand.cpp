// The expand row at the bottom of a popup menu with hidden items, and the
// built-in tree boxes.
#include "ExtCmdIcon.h"
#include "ExtColor.h"
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmGlyphTable.h"
#include "ExtPmMenuArt.h"
#include "ExtWndChecks.h"

#include <algorithm>

namespace {

using extchk::IsEmptyRc;

// The icon-column width of the expand row: that of the menu's last item.
int MenuLeftAreaWidth(CObject* pSource) {
  // With the hook unset, or a source that is not a popup menu, the width is 0 and the row gets no
  // icon column. The hook is tested first because it is null until something assigns it.
  if (g_pfnExtMenuLastItemIconArea == nullptr || !ExtPmIsKindOfNamed(pSource, "CExtPopupMenuWnd")) return 0;
  return g_pfnExtMenuLastItemIconArea(pSource);
}

// The face of the XP-style expand row under its glyph: the plain menu row,
// or when hovered the look's selection, else a button (pushed or not). True
// when the button was drawn: the glyph then moves with the push.
bool PaintExpandRowFace(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* src) {
  // An idle row is painted as a menu item with empty texts and no icon, through the virtual
  // PaintMenuItem, so it takes the gutter and face of the look in use. bPushed plays no part in
  // this branch.
  if (!bHover) {
    MenuItemPaintData item(src, rc, rc, MenuLeftAreaWidth(src), "", "", nullptr, false, false, false, false, false,
                           true, false, false, false, 0, NULL);
    pm.PaintMenuItem(dc, item);
    return false;
  }
  // A look that draws its own selection reports true here. The result is then false, because no
  // button was drawn and the glyph has to stay centred in the row.
  if (pm.PaintMenuItemSelection(dc, src, rc)) return false;
  PushButtonPaintData button(src, true, rc, "", nullptr, true, true, bPushed, false, true, true, false, false, 0, NULL,
                             false, 0, false);
  pm.PaintPushButton(dc, button);
  return true;
}

}  // namespace

// Hook that lets this code ask for a menu's icon column without knowing the menu class.
// MenuLeftAreaWidth tests it before each call, so leaving it null is allowed and gives a width of
// 0.
int (*g_pfnExtMenuLastItemIconArea)(CObject* pMenu) = nullptr;

// The classic row has no pushed state: that parameter is unnamed, and a pressed row looks like a
// hovered one. Hovering draws just a frame and fills nothing, so what is already under the row
// shows through inside it.
void CExtPaintManager::PaintMenuExpandArea(CDC& dc, const RECT& rcRow, bool bHover, bool, CObject* src,
                                           LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rcRow)) return;
  ExtDcKeeper keep(hDC);
  RECT rc = rcRow;
  // The lowest pixel line of the row is left unpainted. A row from 0 to 20 is painted from 0 to
  // 19, and the glyph is centred in those 19 lines.
  rc.bottom -= 1;
  if (!bHover) {
    MenuItemPaintData item(src, rc, rc, 0, "", "", nullptr, false, false, false, false, false, true, false, false,
                           false, 0, NULL);
    PaintMenuItem(dc, item);
  } else {
    ExtPmDraw3dFrame(hDC, rc, GetColor(kExtClr3dShadowOut, src, lParam), GetColor(kExtClr3dHilightOut, src, lParam));
  }
  const COLORREF colors[2] = {0, GetColor(kExtClrTextOut, src, lParam)};
  // The glyph goes on last, since both branches above paint the area it stands on.
  PaintGlyphCentered(dc, rc, ExtPmChevronGlyph(true), colors);
}

void CExtPaintManagerXP::PaintMenuExpandArea(CDC& dc, const RECT& rcRow, bool bHover, bool bPushed, CObject* src,
                                             LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rcRow)) return;
  ExtDcKeeper keep(hDC);
  RECT rc = rcRow;
  rc.bottom -= 1;
  // The glyph has its own rectangle so that it can move while the face stays where it is.
  RECT rcGlyph = rc;
  if (PaintExpandRowFace(*this, dc, rc, bHover, bPushed, src)) {
    const SIZE offset = GetPushedOffset();
    // All four edges move by the same amount. The size is unchanged, so centring in the moved
    // rectangle shifts the glyph by exactly the offset.
    rcGlyph = RECT{rc.left + offset.cx, rc.top + offset.cy, rc.right + offset.cx, rc.bottom + offset.cy};
  }
  const COLORREF colors[2] = {0, GetColor(kExtClrTextOut, src, lParam)};
  PaintGlyphCentered(dc, rcGlyph, ExtPmChevronGlyph(true), colors);
}

// Paints the XP face, then a round of blended pixels in the middle, then the chevron on top. The
// order matters, as each step covers part of the one before.
void CExtPaintManagerOffice2003::PaintMenuExpandArea(CDC& dc, const RECT& rcRow, bool bHover, bool bPushed,
                                                     CObject* src, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rcRow)) return;
  // The badge needs blended colours, which a palette device of 8 bits or fewer cannot show well,
  // so such devices get the XP row. That call makes its own DC keeper and cuts the bottom line
  // itself, hence the early place of this test.
  if (ExtPmDeviceBits(hDC) <= 8) {
    CExtPaintManagerXP::PaintMenuExpandArea(dc, rcRow, bHover, bPushed, src, lParam);
    return;
  }
  ExtDcKeeper keep(hDC);
  RECT rc = rcRow;
  rc.bottom -= 1;
  // The result is ignored on purpose of layout: badge and chevron stay centred in the row
  // whichever face was drawn.
  PaintExpandRowFace(*this, dc, rc, bHover, bPushed, src);
  // The badge, clipped to the row (rows lower than 16 pixels cut it).
  const COLORREF clrBase = GetColor(kExt2003ClrBadgeBase, src, lParam),
                 clrHigh = GetColor(kExt2003ClrBadgeHigh, src, lParam);
  // Top left corner of a 16 by 16 box centred in the row. In a row 100 wide and 19 high it lies 42
  // pixels in and 1 down. In one 13 high, (13 - 16) / 2 gives -1, so the box starts above the row
  // and the range tests in the loops drop what sticks out.
  const int x0 = rc.left + (rc.right - rc.left - 16) / 2, y0 = rc.top + (rc.bottom - rc.top - 16) / 2;
  for (int y = 0; y < 16; ++y) {
    if (y0 + y < rc.top || y0 + y >= rc.bottom) continue;
    for (int x = 0; x < 16; ++x) {
      // Weight 255 means the pixel is outside the badge and the face stays visible. It is not the
      // far end of the blend, so the high colour itself is approached but not reached.
      const int w = ExtPmExpandBadgeWeight(x, y);
      if (w == 255 || x0 + x < rc.left || x0 + x >= rc.right) continue;
      // Linear blend of one colour channel. From 100 to 200 with weight 51 it gives 100 + 100 * 51
      // / 255 = 120. The product is formed before the division, as w / 255 alone would be 0 in
      // integers.
      auto mix = [w](int a, int b) { return a + (b - a) * w / 255; };
      ::SetPixel(hDC, x0 + x, y0 + y,
                 RGB(mix(GetRValue(clrBase), GetRValue(clrHigh)), mix(GetGValue(clrBase), GetGValue(clrHigh)),
                     mix(GetBValue(clrBase), GetBValue(clrHigh))));
    }
  }
  const COLORREF colors[2] = {0, GetColor(kExtClrTextOut, src, lParam)};
  PaintGlyphCentered(dc, rc, ExtPmChevronGlyph(true), colors);
}

// Replaces the icon's content with a built-in box, plus or minus by bExpanded, and makes its
// surroundings transparent. The old content is dropped first, so a false result does not leave the
// former icon in place.
bool CExtPaintManager::LoadTreeBoxBitmap(CExtCmdIcon& icon, bool bExpanded, bool bLarge) {
  icon.Empty();
  const std::vector<unsigned char> bmp = ExtPmTreeBoxBmp(bExpanded, bLarge);
  CExtBitmap& image = icon.m_bmpNormal;
  if (!image.LoadBmpFromBuffer(bmp.data(), static_cast<UINT>(bmp.size()), true)) return false;
  // Side length of the box. It serves below to find the far corners of the large box, whose last
  // row and column are n - 1 = 10.
  const int n = bLarge ? 11 : 9;
  if (!bLarge) {
    // The small box marks its transparent pixels with magenta, and these get alpha 0.
    image.SetAlphaForColorRange(RGB(255, 0, 255), RGB(0, 0, 0), 0);
  } else {
    // The large box has only its four corner pixels made transparent: (0,0), (10,0), (0,10) and
    // (10,10).
    for (int y : {0, n - 1})
      for (int x : {0, n - 1}) {
        // The pixel is read first so that its colour is written back unchanged and just the alpha
        // byte becomes 0.
        RGBQUAD px{};
        image.GetPixel(x, y, px);
        px.rgbReserved = 0;
        image.SetPixel(x, y, px);
      }
  }
  // The bitmap was changed directly through m_bmpNormal, so the icon is told once the last alpha
  // edit is done.
  icon.OnContentChanged();
  return true;
}

// The toolbar's expand button ------------------------------------------------------------------------------

namespace {

// Where the drop arrow and the chevron go on an expand button: the arrow
// 3 pixels off the far edge across the bar, the chevron 2 pixels before it.
void PlaceExpandGlyphs(const RECT& rc, bool bHorizontal, const ExtPmGlyph& arrow, const ExtPmGlyph* pChevron,
                       int gap, POINT& ptArrow, POINT& ptChevron) {
  // Without a chevron the point stays at 0,0. Callers must test pChevron before drawing, as this
  // point is no real position.
  ptChevron = POINT{0, 0};
  if (bHorizontal) {
    // Placed from the bottom edge upwards. With a button 12 by 24, gap 3, an arrow 5 by 3 and a
    // chevron 8 by 5, the arrow lands at 3,18 and the chevron at 2,11.
    ptArrow = POINT{rc.left + (rc.right - rc.left - arrow.GetWidth()) / 2, rc.bottom - gap - arrow.GetHeight()};
    if (pChevron != nullptr)
      ptChevron = POINT{rc.left + (rc.right - rc.left - pChevron->GetWidth()) / 2,
                        ptArrow.y - 2 - pChevron->GetHeight()};
  } else {
    // The same layout turned: the arrow is measured from the right edge, the chevron lies to its
    // left, and both are centred in height.
    ptArrow = POINT{rc.right - gap - arrow.GetWidth(), rc.top + (rc.bottom - rc.top - arrow.GetHeight()) / 2};
    if (pChevron != nullptr)
      ptChevron = POINT{ptArrow.x - 2 - pChevron->GetWidth(), rc.top + (rc.bottom - rc.top - pChevron->GetHeight()) / 2};
  }
}

const ExtPmGlyph& ExpandArrow(bool bHorizontal) {
  // Built at the first call and kept, so the returned reference stays valid and the glyph is not
  // turned again for each paint.
  static const ExtPmGlyph arrowTurned(ExtPmBuiltinGlyph(kExtGlyphDropDown), 90);
  return bHorizontal ? ExtPmBuiltinGlyph(kExtGlyphDropDown) : arrowTurned;
}

// The toolbar of an expand button that gets the Office face, or null.
const ExtPmToolbarFacts* OfficeFaceToolbar(CObject* src, const ExtPmControlBarFacts** ppBar) {
  // The facts interfaces are reached by a cross cast from CObject. A null source or an object
  // without the interface gives null here and ends in a null result.
  const ExtPmBarButtonFacts* pButton = dynamic_cast<const ExtPmBarButtonFacts*>(src);
  if (pButton == nullptr || !ExtPmIsKindOfNamed(src, "CExtBarContentExpandButton")) return nullptr;
  CObject* pToolbar = pButton->BarButtonToolbar();
  const ExtPmToolbarFacts* pFacts = dynamic_cast<const ExtPmToolbarFacts*>(pToolbar);
  const ExtPmControlBarFacts* pBar = dynamic_cast<const ExtPmControlBarFacts*>(pToolbar);
  if (pFacts == nullptr || pBar == nullptr) return nullptr;
  // A plain-face option, or a floating, menu or panel bar, rules the Office face out before the
  // dock site is looked at.
  const DWORD dwOptions = pBar->BarToolbarOptions();
  if ((dwOptions & ExtPmControlBarFacts::kToolbarPlainFace) != 0 || pFacts->IsToolbarFloating() ||
      pFacts->IsToolbarMenuBar() || pFacts->IsToolbarPanelBar())
    return nullptr;
  // HasOfficeToolbarFace applies this same condition to the frame of a menu joined to a bar.
  // Changing one alone would let the button and its open menu disagree about the face. *ppBar is
  // written only past this point, so callers must rely on the returned pointer first.
  if (!pFacts->ToolbarHasLiveDockSite() && (dwOptions & ExtPmControlBarFacts::kToolbarOwnGradient) == 0) return nullptr;
  *ppBar = pBar;
  return pFacts;
}

}  // namespace

// Draws the Office face of the button: clip to the bar's end, gradient, then shaded glyphs. What
// this face does not cover, such as a disabled button, a foreign source or a device of 8 bits or
// fewer, goes to the XP version with the arguments unchanged.
void CExtPaintManagerOffice2003::PaintToolbarExpandButton(CDC& dc, const RECT& rcIn, bool bHorizontal,
                                                          bool bAllContentShown, bool bEnabled, bool bPressed,
                                                          bool bHover, CObject* src, LPARAM lParam, int nExtra) {
  HDC hDC = dc.GetSafeHdc();
  const ExtPmControlBarFacts* pBar = nullptr;
  const ExtPmToolbarFacts* pToolbar = OfficeFaceToolbar(src, &pBar);
  if (hDC == NULL || pToolbar == nullptr || !bEnabled || !IsBackgroundInherited(src, lParam) ||
      ExtPmDeviceBits(hDC) <= 8) {
    CExtPaintManagerXP::PaintToolbarExpandButton(dc, rcIn, bHorizontal, bAllContentShown, bEnabled, bPressed, bHover,
                                                 src, lParam, nExtra);
    return;
  }
  // Puts swapped edges in order, so a rectangle from 20 to 8 becomes 8 to 20. Without it the empty
  // test would reject such input.
  RECT rc{std::min(rcIn.left, rcIn.right), std::min(rcIn.top, rcIn.bottom), std::max(rcIn.left, rcIn.right),
          std::max(rcIn.top, rcIn.bottom)};
  if (IsEmptyRc(rc) || !::RectVisible(hDC, &rc)) return;
  ExtDcKeeper keep(hDC);
  // The face stays inside the toolbar's rounded end, and off the part of
  // the bar before the button: grown by a pixel when hot or pressed it
  // reaches the bar's edges, never the row of buttons.
  const RECT rcBar = pToolbar->ToolbarClientRect();
  const SIZE corner = GetToolbarExtraSpace();
  // The stretch of the bar in front of the button. On a horizontal bar from 0 to 200 with the
  // button at 188 this is 0 to 188, which is then cut out of the rounded region.
  const RECT rcBefore = bHorizontal ? RECT{rcBar.left, rcBar.top, rc.left, rcBar.bottom}
                                    : RECT{rcBar.left, rcBar.top, rcBar.right, rc.top};
  HRGN hRound = ::CreateRoundRectRgn(rcBar.left, rcBar.top, rcBar.right, rcBar.bottom, corner.cx, corner.cy);
  HRGN hBefore = ::CreateRectRgnIndirect(&rcBefore);
  // RGN_AND narrows the clip that is already set instead of replacing it. The DC takes a copy of
  // the region, so the handle can be deleted at once. If the region could not be created, painting
  // goes on without this clip.
  if (hRound != NULL) {
    if (hBefore != NULL) ::CombineRgn(hRound, hRound, hBefore, RGN_DIFF);
    ::ExtSelectClipRgn(hDC, hRound, RGN_AND);
    ::DeleteObject(hRound);
  }
  // Deleted apart from hRound, since either region can fail to be created while the other exists.
  if (hBefore != NULL) ::DeleteObject(hBefore);
  // The gradient runs across the bar: down a horizontal bar, rightwards
  // across a vertical one.
  auto across = [&](const RECT& r, int nFirst, int nSecond) {
    // The colours change places for the horizontal bar, so that in both directions the second one
    // lies at the far edge, where the solid part below continues in it.
    const COLORREF clrFirst = GetColor(nFirst, src, lParam), clrSecond = GetColor(nSecond, src, lParam);
    if (bHorizontal)
      PaintGradientRect(dc, r, clrSecond, clrFirst, true, 256);
    else
      PaintGradientRect(dc, r, clrFirst, clrSecond, false, 256);
  };
  if (bPressed || bHover) {
    // Growing by a pixel relies on the clip set above, which keeps the larger face off the
    // neighbouring buttons.
    const RECT r{rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1};
    if (bPressed)
      across(r, kExt2003ClrPushedDark, kExt2003ClrPushedLight);
    else
      across(r, kExt2003ClrHotLight, kExt2003ClrHotDark);
  } else if (IsThemedScheme()) {
    across(rc, kExt2003ClrExpandLight, kExt2003ClrExpandDark);
  } else {
    // The leading three fifths carry the gradient, the rest is solid.
    RECT rGradient = rc, rSolid = rc;
    // Both parts share the computed edge, so there is neither gap nor overlap. MulDiv rounds to
    // nearest: 22 pixels give 13 of gradient and 9 solid, 23 give 14 and 9.
    if (bHorizontal)
      rGradient.bottom = rSolid.top = rc.top + ::MulDiv(rc.bottom - rc.top, 3, 5);
    else
      rGradient.right = rSolid.left = rc.left + ::MulDiv(rc.right - rc.left, 3, 5);
    across(rGradient, kExt2003ClrExpandLight, kExt2003ClrExpandDark);
    ExtPmFillSolid(hDC, rSolid, GetColor(kExt2003ClrExpandDark, src, lParam));
  }
  ::SelectClipRgn(hDC, NULL);
  // The clip is gone by now, so the rounded end does not cut the glyphs.
  const ExtPmGlyph& arrow = ExpandArrow(bHorizontal);
  const ExtPmGlyph* pChevron = bAllContentShown ? nullptr : &ExtPmChevronGlyph(!bHorizontal);
  POINT ptArrow, ptChevron;
  PlaceExpandGlyphs(rc, bHorizontal, arrow, pChevron, 3, ptArrow, ptChevron);
  const COLORREF shade[2] = {0, GetColor(kExt2003ClrWindow, src, lParam)};
  const COLORREF ink[2] = {0, GetColor(kExt2003ClrText, src, lParam)};
  // The shade copies lie one pixel right and down and are painted before the ink, which has to
  // cover them where they overlap.
  PaintGlyph(dc, ptArrow.x + 1, ptArrow.y + 1, arrow, shade);
  if (pChevron != nullptr) PaintGlyph(dc, ptChevron.x + 1, ptChevron.y + 1, *pChevron, shade);
  PaintGlyph(dc, ptArrow.x, ptArrow.y, arrow, ink);
  if (pChevron != nullptr) PaintGlyph(dc, ptChevron.x, ptChevron.y, *pChevron, ink);
}

// General form of the button: a push button face, then the glyphs in text colour, or embossed when
// disabled.
void CExtPaintManager::PaintToolbarExpandButton(CDC& dc, const RECT& rcIn, bool bHorizontal, bool bAllContentShown,
                                                bool bEnabled, bool bPressed, bool bHover, CObject* src, LPARAM lParam,
                                                int nExtra) {
  HDC hDC = dc.GetSafeHdc();
  RECT rc{std::min(rcIn.left, rcIn.right), std::min(rcIn.top, rcIn.bottom), std::max(rcIn.left, rcIn.right),
          std::max(rcIn.top, rcIn.bottom)};
  if (hDC == NULL || IsEmptyRc(rc) || !::RectVisible(hDC, &rc)) return;
  ExtDcKeeper keep(hDC);
  const ExtPmGlyph& arrow = ExpandArrow(bHorizontal);
  const ExtPmGlyph* pChevron = bAllContentShown ? nullptr : &ExtPmChevronGlyph(!bHorizontal);
  PushButtonPaintData face(src, bHorizontal, rc, "", nullptr, true, bHover, bPressed, nExtra != 0, bEnabled, true,
                           false, false, 0, NULL, false, 0, false);
  face.LParam = lParam;
  PaintPushButton(dc, face);
  // Just a pressed button moves its glyphs. The chevron point is moved along even when there is no
  // chevron, as it is not drawn then.
  const SIZE offset = bPressed ? GetPushedOffset() : SIZE{0, 0};
  // The distance to the edge grows with the look's push offset, so a moved glyph keeps clear of
  // it. An offset of 2 gives 6; 0 and 1 both give 3.
  const int gap = 3 * std::max<int>(GetPushedOffset().cy, 1);
  POINT ptArrow, ptChevron;
  PlaceExpandGlyphs(rc, bHorizontal, arrow, pChevron, gap, ptArrow, ptChevron);
  ptArrow.x += offset.cx;
  ptArrow.y += offset.cy;
  ptChevron.x += offset.cx;
  ptChevron.y += offset.cy;
  if (bEnabled) {
    const COLORREF colors[2] = {0, GetColor(kExtClrTextOut, src, lParam)};
    PaintGlyph(dc, ptArrow.x, ptArrow.y, arrow, colors);
    if (pChevron != nullptr) PaintGlyph(dc, ptChevron.x, ptChevron.y, *pChevron, colors);
    return;
  }
  // A disabled button shows the arrow alone, even with content hidden. The light copy must come
  // first, for the dark one to lie over it and leave a bright rim.
  const COLORREF emboss[2] = {0, GetColor(COLOR_3DHILIGHT, src, lParam)};
  PaintGlyph(dc, ptArrow.x + 1, ptArrow.y + 1, arrow, emboss);
  const COLORREF shadow[2] = {0, GetColor(COLOR_3DSHADOW, src, lParam)};
  PaintGlyph(dc, ptArrow.x, ptArrow.y, arrow, shadow);
}

// COLORREF(-1) stands for no colour. It cannot be mistaken for a real one, since RGB leaves the
// top byte 0.
COLORREF CExtPaintManager::GetSchemeShadeColor() { return COLORREF(-1); }

COLORREF CExtPaintManagerOffice2003::GetSchemeShadeColor() {
  // Starts as no colour, so a lookup that reports success without setting the value is caught by
  // the last test below.
  COLORREF clrBase = COLORREF(-1);
  if (!IsThemedScheme() || !GetThemedToolbarColors(&clrBase, nullptr) || clrBase == COLORREF(-1))
    return COLORREF(-1);
  return AdjustColorHls(clrBase, 0.0, -0.6, 0.5);
}
