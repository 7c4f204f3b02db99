// Menu frames, metrics and separators of every look.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtWndChecks.h"

namespace {

using extchk::IsEmptyRc;

// Excludes a rectangle from the clip region (no clip region yet: all of
// the DC but it).
void ExcludeRect(HDC hDC, const RECT& rc) { ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom); }

// The rectangle grown by n toward the attach side (1 bottom, 2 top, 3 left,
// 4 right).
RECT GrownToward(const RECT& rc, int nSide, int n) {
  // One edge moves and the others stay. With side 1 and n = 1 a bottom of 40 becomes 41; a side
  // outside 1 to 4 returns the rectangle as it came.
  RECT out = rc;
  switch (nSide) {
    case 1: out.bottom += n; break;
    case 2: out.top -= n; break;
    case 3: out.left -= n; break;
    case 4: out.right += n; break;
    default: break;
  }
  return out;
}

}  // namespace

// Metrics -------------------------------------------------------------------------------------------

int CExtPaintManager::GetTextLineHeight(bool) {
  // Text is measured on a memory DC made for the screen, so no window is needed.
  HDC hDC = ::CreateCompatibleDC(NULL);
  // Without a DC the result is just the 2 pixels of padding that are otherwise added to the font
  // height.
  if (hDC == NULL) return 2;
  // The former font is remembered and selected back before the DC is deleted, so the manager's
  // font is not left selected in it.
  HGDIOBJ hOld = ::SelectObject(hDC, Font(kFontNormal).GetSafeHandle());
  TEXTMETRICA tm{};
  ::GetTextMetricsA(hDC, &tm);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  // A font 13 pixels high gives a line of 15.
  return tm.tmHeight + 2;
}

int CExtPaintManager::GetPopupShadowSize() { return 3; }
int CExtPaintManager::GetMenuShadowSize() { return 4; }
// PaintMenuCombinedBorder also reads these margins, to find how far the window rectangle has to
// reach past the attach side. A change here moves that frame too.
void CExtPaintManager::GetMenuBorderMargins(RECT& rcOut, CObject*, LPARAM) { rcOut = RECT{2, 2, 2, 2}; }
// One pixel on each side, the same thickness as the frame drawn by the XP PaintMenuBorder.
void CExtPaintManagerXP::GetMenuBorderMargins(RECT& rcOut, CObject*, LPARAM) { rcOut = RECT{1, 1, 1, 1}; }
bool CExtPaintManager::IsCombinedMenuAllowed(CWnd*) { return false; }
bool CExtPaintManagerXP::IsCombinedMenuAllowed(CWnd*) { return true; }
// Narrows the XP answer, which is true for whatever window is passed, even null. Here a null
// window gets false, and others must be of one of the listed classes, compared by name.
bool CExtPaintManagerOffice2007_Impl::IsCombinedMenuAllowed(CWnd* pWnd) {
  if (pWnd == nullptr) return false;
  for (const char* pszClass : {"CExtToolControlBar", "CExtBarNcAreaButton", "CExtBarButton", "CExtMiniDockFrameWnd",
                               "CExtPopupMenuWnd"})
    if (ExtPmIsKindOfNamed(pWnd, pszClass)) return true;
  return false;
}
bool CExtPaintManager::IsExpandMenuCombined() { return false; }
bool CExtPaintManagerXP::IsExpandMenuCombined() { return true; }
// Takes back what the XP look turned on, so the looks derived from this one start from false
// again.
bool CExtPaintManagerOffice2003::IsExpandMenuCombined() { return false; }
int CExtPaintManager::GetDefaultBarMode() { return 0; }
int CExtPaintManagerOffice2007_Impl::GetDefaultBarMode() { return 1; }

// Separators ------------------------------------------------------------------------------------------

void CExtPaintManager::PaintMenuSeparator(CDC& dc, const RECT& rc, int, bool bRarelyUsed, CObject* src,
                                          LPARAM lParam) {
  // The background is painted first, then a two-line groove on it. The icon column width is not
  // used: in this look the line runs nearly from edge to edge.
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rc)) return;
  ExtDcKeeper keep(hDC);
  if (bRarelyUsed)
    ::FillRect(hDC, &rc, static_cast<HBRUSH>(BlendBrush(0).GetSafeHandle()));
  else
    ExtPmFillSolid(hDC, rc, GetColor(kExtClr3dFaceOut, src, lParam));
  // Half a small icon at either end: with icons of 16 the line begins 8 pixels in and stops 8
  // before the right edge.
  const int nInset = ::GetSystemMetrics(SM_CXSMICON) / 2;
  RECT line{rc.left + nInset, rc.top + (rc.bottom - rc.top - 2) / 2, rc.right - nInset, 0};
  line.bottom = line.top + 2;
  ExtPmDraw3dFrame(hDC, line, GetColor(bRarelyUsed ? kExtClr3dFaceOut : kExtClr3dShadowOut, src, lParam),
                   GetColor(kExtClr3dHilightOut, src, lParam));
}

// Builds the row from the same parts as PaintMenuItem, gutter, light face and left area hook, so
// the icon column runs on without a break between items.
void CExtPaintManagerXP::PaintMenuSeparator(CDC& dc, const RECT& rc, int nIconAreaWidth, bool bRarelyUsed,
                                            CObject* src, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rc)) return;
  ExtDcKeeper keep(hDC);
  // A default item that carries nothing but the source, so separators take their direction from
  // the same rule as the rows.
  MenuItemPaintData probe;
  probe.Source = src;
  const bool bRtl = IsMenuRightToLeft(probe);
  // Gutter and rest share one edge, so they cover the row without a gap. For a row from 0 to 200
  // and a column of 24 they are 0 to 24 and 24 to 200, or mirrored 176 to 200 and 0 to 176.
  RECT G = rc, rest = rc;
  if (bRtl) {
    G.left = G.right - nIconAreaWidth;
    rest.right = G.left;
  } else {
    G.right = G.left + nIconAreaWidth;
    rest.left = G.right;
  }
  // The gutter is painted before the left area hook, which draws over it. The other order would
  // wipe out what the hook drew.
  PaintMenuGutter(dc, G, bRarelyUsed, false, src, lParam);
  ExtPmFillSolid(hDC, rest, GetColor(kExtXpClrLightFace, src, lParam));
  PaintMenuItemLeftArea(dc, src, G, lParam);
  // The line begins 3 pixels past the gutter and runs to the far edge of the row, without entering
  // the icon column.
  RECT line = rest;
  if (bRtl)
    line.right -= 3;
  else
    line.left += 3;
  // One pixel high, just above the middle: a row of 7 lines puts it at 7 / 2 - 1 = 2.
  line.top = rc.top + (rc.bottom - rc.top) / 2 - 1;
  line.bottom = line.top + 1;
  ExtPmFillSolid(hDC, line, GetColor(kExtXpClrSeparator, src, lParam));
}

// Groove of two lines in the middle of a cell. bNoFill leaves the background alone, which callers
// need when the cell is already painted, as with the split line in a menu row.
void CExtPaintManager::PaintSeparator(CDC& dc, const RECT& rcCell, bool bVertical, bool bNoFill, CObject* src,
                                      LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  ExtDcKeeper keep(hDC);
  if (!bNoFill) ExtPmFillSolid(hDC, rcCell, GetColor(kExtClr3dFaceOut, src, lParam));
  RECT rc = rcCell, line;
  // The last pixel along the line stays free. A vertical cell 6 wide and 22 high gives a line from
  // 2 to 4 across and 0 to 21 down.
  if (bVertical) {
    rc.bottom -= 1;
    const int mid = (rc.left + rc.right) / 2;
    line = RECT{mid - 1, rc.top, mid + 1, rc.bottom};
  } else {
    rc.right -= 1;
    const int mid = (rc.top + rc.bottom) / 2;
    line = RECT{rc.left, mid - 1, rc.right, mid + 1};
  }
  ExtPmDraw3dFrame(hDC, line, GetColor(kExtClr3dShadowOut, src, lParam), GetColor(kExtClr3dHilightOut, src, lParam));
}

void CExtPaintManagerXP::PaintSeparator(CDC& dc, const RECT& rcCell, bool bVertical, bool bNoFill, CObject* src,
                                        LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  ExtDcKeeper keep(hDC);
  if (!bNoFill) ExtPmFillSolid(hDC, rcCell, GetColor(kExtClr3dFaceOut, src, lParam));
  // A single flat line instead of a groove, kept one pixel off both ends. The same cell of 6 by 22
  // gives 2 to 3 across and 1 to 21 down.
  RECT line = rcCell;
  if (bVertical) {
    line.left = rcCell.left + (rcCell.right - rcCell.left) / 2 - 1;
    line.right = line.left + 1;
    line.top += 1;
    line.bottom -= 1;
  } else {
    line.top = rcCell.top + (rcCell.bottom - rcCell.top) / 2 - 1;
    line.bottom = line.top + 1;
    line.left += 1;
    line.right -= 1;
  }
  ExtPmFillSolid(hDC, line, GetColor(kExtXpClrSeparator, src, lParam));
}

void CExtPaintManagerOffice2003::PaintSeparator(CDC& dc, const RECT& rcCell, bool bVertical, bool bNoFill,
                                                CObject* src, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  // Only these sources get the two-colour line of this look. The others, and devices of 8 bits or
  // fewer, fall back to the flat XP line.
  const bool bBar = ExtPmIsKindOfNamed(src, "CExtToolControlBar") || ExtPmIsKindOfNamed(src, "CExtBarButton") ||
                    ExtPmIsKindOfNamed(src, "CExtStatusControlBar");
  if (hDC == NULL || !bBar || ExtPmDeviceBits(hDC) <= 8) {
    CExtPaintManagerXP::PaintSeparator(dc, rcCell, bVertical, bNoFill, src, lParam);
    return;
  }
  ExtDcKeeper keep(hDC);
  if (!bNoFill) ExtPmFillSolid(hDC, rcCell, GetColor(kExtClr3dFaceOut, src, lParam));
  // Both Office 2007 looks (the common part reports the 2003 theme id).
  const bool b2007 = IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)) != FALSE;
  // Pixels cut from both ends. A status bar's line has full length; elsewhere a vertical line
  // loses 2 and a horizontal one 3, each one less in the 2007 looks. A vertical cell from 0 to 22
  // thus gives 2 to 20, or 1 to 21.
  const int nShorten = ExtPmIsKindOfNamed(src, "CExtStatusControlBar") ? 0 : (bVertical ? (b2007 ? 1 : 2) : (b2007 ? 2 : 3));
  RECT line;
  if (bVertical) {
    const int mid = (rcCell.left + rcCell.right) / 2;
    line = RECT{mid - 1, rcCell.top + nShorten, mid + 1, rcCell.bottom - nShorten};
  } else {
    const int mid = (rcCell.top + rcCell.bottom) / 2;
    line = RECT{rcCell.left + nShorten, mid - 1, rcCell.right - nShorten, mid + 1};
  }
  ExtPmDraw3dFrame(hDC, line, GetColor(kExt2003ClrDark, src, lParam), GetColor(kExt2003ClrLight, src, lParam));
}

// Frames -------------------------------------------------------------------------------------------------

void CExtPaintManager::PaintMenuBorder(CDC& dc, const RECT& rc, CObject* src, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rc)) return;
  ExtDcKeeper keep(hDC);
  // Colour pairs from the outermost ring inwards. The table holds ids and not colours, so it can
  // be static: the colours are looked up at each paint and follow a change of scheme.
  static const int kRings[4][2] = {{kExtClr3dFaceOut, kExtClr3dDkShadowOut},
                                   {kExtClr3dHilightOut, kExtClr3dShadowOut},
                                   {kExtClr3dFaceOut, kExtClr3dFaceOut},
                                   {kExtClr3dFaceOut, kExtClr3dFaceOut}};
  // The index is also the inset. In a menu of 100 by 60 ring 0 lies on the edge and ring 3 runs
  // from 3 to 97 and 3 to 57.
  for (int i = 0; i < 4; ++i)
    ExtPmDraw3dFrame(hDC, ExtPmDeflated(rc, i), GetColor(kRings[i][0], src, lParam),
                     GetColor(kRings[i][1], src, lParam));
}

void CExtPaintManagerXP::PaintMenuBorder(CDC& dc, const RECT& rc, CObject* src, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rc)) return;
  ExtDcKeeper keep(hDC);
  const COLORREF clr = GetColor(kExtXpClrMenuBorder, src, lParam);
  ExtPmDraw3dFrame(hDC, rc, clr, clr);
}

// Draws the frame of a menu that is joined to the control it opened from. nSide names the attach
// side with the numbers used by GrownToward, and rcAttach is the part the rings must not cross.
void CExtPaintManager::PaintMenuCombinedBorder(CDC& dc, const RECT& rcWnd, const RECT& rcAttach, int nSide,
                                               CObject* src, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rcWnd)) return;
  ExtDcKeeper keep(hDC);
  ::SelectClipRgn(hDC, NULL);
  RECT m{0, 0, 0, 0};
  // Margins are asked for only when the source is a window. Otherwise they stay 0, and neither
  // rectangle is changed by the switch below.
  if (src != nullptr && src->IsKindOf(RUNTIME_CLASS(CWnd))) GetMenuBorderMargins(m, src, lParam);
  RECT W = rcWnd, A = rcAttach;
  // The window rectangle is drawn out past the attach edge by twice the margin, so the side lines
  // run through to the control. The attach part is narrowed by the margin across. With margins of
  // 2 and side 1, a bottom of 100 becomes 104 and an attach part from 10 to 60 becomes 12 to 58.
  switch (nSide) {
    case 1: W.bottom += 2 * m.bottom; A.left += m.left; A.right -= m.right; break;
    case 2: W.top -= 2 * m.top; A.left += m.left; A.right -= m.right; break;
    case 3: W.left -= 2 * m.left; A.top += m.top; A.bottom -= m.bottom; break;
    case 4: W.right += 2 * m.right; A.top += m.top; A.bottom -= m.bottom; break;
    default: break;
  }
  ExtPmFillSolid(hDC, W, GetColor(kExtClr3dFaceOut, src, lParam));
  // Excluded after the fill, so the attach part does get the face colour, but the rings leave it
  // out.
  ExcludeRect(hDC, A);
  // Two rings edge by edge, the attach side left open.
  const int kOuter[2] = {kExtClr3dFaceOut, kExtClr3dShadowOut}, kInner[2] = {kExtClr3dHilightOut, kExtClr3dDkShadowOut};
  // Each ring is four separate strips and not a frame call, because one of them may have to be
  // skipped. Where strips meet, the later one wins, so the top right corner gets the bottom and
  // right colour.
  for (int nRing = 0; nRing < 2; ++nRing) {
    const RECT r = ExtPmDeflated(W, nRing);
    const int* ids = nRing == 0 ? kOuter : kInner;
    const COLORREF clrTopLeft = GetColor(ids[0], src, lParam), clrBottomRight = GetColor(ids[1], src, lParam);
    if (nSide != 2) ExtPmFillSolid(hDC, RECT{r.left, r.top, r.right, r.top + 1}, clrTopLeft);
    if (nSide != 3) ExtPmFillSolid(hDC, RECT{r.left, r.top, r.left + 1, r.bottom}, clrTopLeft);
    if (nSide != 4) ExtPmFillSolid(hDC, RECT{r.right - 1, r.top, r.right, r.bottom}, clrBottomRight);
    if (nSide != 1) ExtPmFillSolid(hDC, RECT{r.left, r.bottom - 1, r.right, r.bottom}, clrBottomRight);
  }
  ::SelectClipRgn(hDC, NULL);
}

// The XP variant opens its frame by geometry: the frame is drawn around a rectangle grown past the
// attach edge, so no side has to be skipped.
void CExtPaintManagerXP::PaintMenuCombinedBorder(CDC& dc, const RECT& rcWnd, const RECT& rcAttach, int nSide,
                                                 CObject* src, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rcWnd)) return;
  ExtDcKeeper keep(hDC);
  ::SelectClipRgn(hDC, NULL);
  ExtPmFillSolid(hDC, rcWnd, GetColor(kExtXpClrBarFace, src, lParam));
  // With a bottom of 80 and side 1 the grown bottom is 81, and the lowest frame line falls on 80,
  // just outside the window rectangle.
  const RECT W = GrownToward(rcWnd, nSide, 1);
  // Deflating by one leaves the rim of the attach part open to painting, so the menu's frame line
  // can run over it while the inside is spared. The fill above came first and is not held back.
  ExcludeRect(hDC, ExtPmDeflated(rcAttach, 1));
  const COLORREF clr = GetColor(kExtXpClrMenuBorder, src, lParam);
  ExtPmDraw3dFrame(hDC, W, clr, clr);
  ::SelectClipRgn(hDC, NULL);
}

namespace {

// The Office toolbar look of a bar: the toolbar paints the look's gradient
// (it has a live dock site, or draws the gradient of its own accord).
bool HasOfficeToolbarFace(const ExtPmToolbarFacts& toolbar, const ExtPmControlBarFacts* pControlBar) {
  // A live dock site is enough by itself. The own-gradient option counts only if the bar offers
  // its options, so a null pControlBar then means no Office face.
  if (toolbar.ToolbarHasLiveDockSite()) return true;
  return pControlBar != nullptr && (pControlBar->BarToolbarOptions() & ExtPmControlBarFacts::kToolbarOwnGradient) != 0;
}

}  // namespace

// Picks one of four frames: the XP one, corner strips for the chevron's menu, a closed frame for a
// menu that continues its button, or a frame open toward the button.
void CExtPaintManagerOffice2003::PaintMenuCombinedBorder(CDC& dc, const RECT& rcWnd, const RECT& rcAttach, int nSide,
                                                         CObject* src, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  const ExtPmPopupFacts* pPopup = dynamic_cast<const ExtPmPopupFacts*>(src);
  // Without the popup's facts the joined toolbar cannot be found, so the XP frame is used, as it
  // is on devices of 8 bits or fewer.
  if (hDC == NULL || pPopup == nullptr || ExtPmDeviceBits(hDC) <= 8) {
    CExtPaintManagerXP::PaintMenuCombinedBorder(dc, rcWnd, rcAttach, nSide, src, lParam);
    return;
  }
  if (IsEmptyRc(rcWnd)) return;
  CObject* pBar = pPopup->PopupJoinedToolbar();
  const ExtPmToolbarFacts* pToolbar = dynamic_cast<const ExtPmToolbarFacts*>(pBar);
  // A toolbar without the Office face (floating, or outside a frame) has
  // the plain bar colours around its buttons: the XP frame fits it.
  if (pToolbar != nullptr && !HasOfficeToolbarFace(*pToolbar, dynamic_cast<const ExtPmControlBarFacts*>(pBar))) {
    CExtPaintManagerXP::PaintMenuCombinedBorder(dc, rcWnd, rcAttach, nSide, src, lParam);
    return;
  }
  ExtDcKeeper keep(hDC);
  ::SelectClipRgn(hDC, NULL);
  // A menu that is not joined to a toolbar counts as having no open button and ends in the open
  // frame at the bottom.
  const int nOpen = pToolbar != nullptr ? pToolbar->ToolbarOpenButton() : ExtPmToolbarFacts::kOpenNone;
  if (pToolbar != nullptr && nOpen == ExtPmToolbarFacts::kOpenChevron && !pToolbar->IsToolbarMenuBar()) {
    // The chevron's menu has no frame of its own toward the bar: only the
    // corners that the bar's rounded end leaves uncovered are filled, and
    // the themed schemes leave even those to the bar's gradient.
    if (IsThemedScheme()) return;
    // The same extra space sets the corner size of the bar's rounded end in
    // PaintToolbarExpandButton, so the strips here must follow it.
    const SIZE e = GetToolbarExtraSpace();
    // The pressed expand button ends its gradient in this colour, so the strips continue it.
    const COLORREF clr = GetColor(kExt2003ClrPushedLight, src, lParam);
    const RECT& W = rcWnd;
    auto strip = [&](int x, int y, int cx, int cy) { ExtPmFillSolid(hDC, RECT{x, y, x + cx, y + cy}, clr); };
    // For a window of 100 by 80 and an extra space of 2 by 2, side 1 fills 96 to 100 across and 77
    // to 79 down. Side 2 needs two strips, at 96,1 and 98,77, and side 4 fills 96 to 99 and 78 to
    // 80.
    switch (nSide) {
      case 1: strip(W.right - e.cx - 2, W.bottom - e.cy - 1, e.cx + 2, e.cy); break;
      case 2:
        strip(W.right - e.cx - 2, W.top + 1, e.cx + 2, e.cy);
        strip(W.right - e.cx, W.bottom - e.cy - 1, e.cx, e.cy);
        break;
      case 3: strip(W.right - e.cx, W.bottom - e.cy - 1, e.cx, e.cy); break;
      case 4: strip(W.right - e.cx - 2, W.bottom - e.cy, e.cx + 1, e.cy); break;
      default: break;
    }
    return;
  }
  RECT W = GrownToward(rcWnd, nSide, 1);
  RECT A = ExtPmDeflated(rcAttach, 1);
  // A menu joined to a toolbar button that shows no icon continues the
  // button's own frame: the frame is closed and the button's face is left
  // out of the fill. The menu bar's items and buttons with icons open the
  // frame toward the button instead.
  const bool bJoined = pToolbar != nullptr && !pToolbar->IsToolbarMenuBar() &&
                       nOpen != ExtPmToolbarFacts::kOpenMenuBarItem && nOpen != ExtPmToolbarFacts::kOpenIconButton;
  const COLORREF clrFrame = GetColor(kExtXpClrMenuBorder, src, lParam);
  if (bJoined) {
    // Undoes the growth for sideways menus, as this frame is to be closed within the window. A
    // right edge of 100 was grown to 101 and becomes 99; on the left the growth of 1 is just taken
    // back. Sides 1 and 2 keep it.
    if (nSide == 4) {
      W.right -= 2;
      A.right -= 2;
    } else if (nSide == 3) {
      W.left += 1;
      A.left += 1;
    }
    // The exclusion comes before the fill here, so the button's face survives. The clip is then
    // dropped, and the frame is drawn whole, also across the attach part.
    ExcludeRect(hDC, A);
    ExtPmFillSolid(hDC, W, GetColor(kExtXpClrBarFace, src, lParam));
    ::SelectClipRgn(hDC, NULL);
    ExtPmDraw3dFrame(hDC, W, clrFrame, clrFrame);
    return;
  }
  // In the open form the exclusion holds for both fill and frame, so the frame has a gap where the
  // button is.
  ExcludeRect(hDC, A);
  ExtPmFillSolid(hDC, W, GetColor(kExtXpClrLightFace, src, lParam));
  ExtPmDraw3dFrame(hDC, W, clrFrame, clrFrame);
  ::SelectClipRgn(hDC, NULL);
}
