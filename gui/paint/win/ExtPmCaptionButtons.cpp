// Caption buttons of docking bars, the tear-off strip of popup menus and
// small services beside them: the thin frame, the menu-check height and
// the 16 x 16 colour icons of toolbar colour buttons. What each state
// shows is decided in ExtPmFrameLogic; this file carries it out.
#include <algorithm>

#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmFrameLogic.h"
#include "ExtPmGlyphTable.h"
#include "ExtWndChecks.h"

namespace {

using extchk::IsEmptyRc;

// An empty rectangle in either orientation paints nothing.
bool IsEmptyEitherWay(const RECT& rc) { return rc.right == rc.left || rc.bottom == rc.top; }

void OneColourFrame(HDC hDC, const RECT& rc, COLORREF clr) { ExtPmDraw3dFrame(hDC, rc, clr, clr); }

}  // namespace

// Caption buttons -------------------------------------------------------------------------

void CExtPaintManager::PaintNcAreaButton(CDC& dc, NcAreaButtonPaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyEitherWay(d.Rect)) return;
  const ExtPmCaptionButtonLogic::Classic plan = ExtPmCaptionButtonLogic::PlanClassic(d);
  // The chosen glyph goes back to the caller through d; after the early return above, GlyphIndex
  // keeps the value it came with.
  d.GlyphIndex = plan.nGlyph;
  ExtDcKeeper keep(hDC);
  // Fill, glyph and frames go down in this order, so a frame that meets the glyph lies on top of
  // it.
  ExtPmFillSolid(hDC, plan.rcFill, GetSystemColor(COLOR_3DFACE));
  const COLORREF colors[] = {0, plan.bGlyphBlack ? RGB(0, 0, 0) : GetSystemColor(COLOR_3DSHADOW)};
  PaintGlyphCentered(dc, plan.rcGlyph, ExtPmBuiltinGlyph(plan.nGlyph), colors);
  for (const ExtPmFrame3d& f : plan.frames)
    ExtPmDraw3dFrame(hDC, f.rc, GetSystemColor(f.nTopLeft), GetSystemColor(f.nBottomRight));
}

void CExtPaintManagerXP::PaintNcAreaButton(CDC& dc, NcAreaButtonPaintData& d) {
  // -1 has all bits set, which RGB() cannot produce because it leaves the top byte zero, so it can
  // stand for "no colour given".
  PaintNcAreaButtonXp(dc, d, COLORREF(-1));
}

void CExtPaintManagerXP::PaintNcAreaButtonXp(CDC& dc, NcAreaButtonPaintData& d, COLORREF clrGlyph) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyEitherWay(d.Rect)) return;
  const ExtPmCaptionButtonLogic::Xp plan = ExtPmCaptionButtonLogic::PlanXp(d);
  ExtDcKeeper keep(hDC);
  // Without a fill there is no frame either, and what was on the DC before stays visible round the
  // glyph.
  if (plan.bFill) {
    ExtPmFillSolid(hDC, plan.rcFill, GetColor(plan.nFillId, d.Source, d.LParam));
    OneColourFrame(hDC, plan.rcFrame, GetColor(plan.nFrameId, d.Source, d.LParam));
  }
  if (clrGlyph == COLORREF(-1)) clrGlyph = ExtPmResolve(*this, plan.glyph, d.Source, d.LParam);
  const COLORREF colors[] = {0, clrGlyph};
  PaintGlyphCentered(dc, plan.rcGlyph, ExtPmBuiltinGlyph(plan.nGlyph), colors);
}

void CExtPaintManagerOffice2007_Impl::PaintNcAreaButton(CDC& dc, NcAreaButtonPaintData& d) {
  if (!ExtPmIsKindOfNamed(d.Source, "CExtBarNcAreaButton")) {
    PaintNcAreaButtonXp(dc, d, COLORREF(-1));
    return;
  }
  // The cast gives null for a source that does not implement this interface, and such a button
  // counts as not highlighted.
  const ExtPmCaptionFacts* pFacts = dynamic_cast<const ExtPmCaptionFacts*>(d.Source);
  const bool bHighlighted = pFacts != nullptr && pFacts->IsBarCaptionHighlighted();
  // The index must lie within the colour table, as it is used unchecked. An entry of -1 would make
  // the XP body resolve the plan's own colour.
  PaintNcAreaButtonXp(dc, d, m_clrNcAreaButtonGlyph[ExtPmCaptionButtonLogic::Office2007ColorIndex(d, bHighlighted)]);
}

// The tear-off strip ----------------------------------------------------------------------

void CExtPaintManager::PaintGripStrip(CDC& dc, const RECT& rc, bool, bool, LPARAM, LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || IsEmptyRc(rc)) return;
  ExtDcKeeper keep(hDC);
  // Hover and push make no difference here. The left column and the bottom row stay unpainted: for
  // 0, 0, 100, 8 the fill covers x 1 to 99 and y 0 to 6.
  ExtPmFillSolid(hDC, RECT{rc.left + 1, rc.top, rc.right, rc.bottom - 1}, GetColor(COLOR_HIGHLIGHT));
}

void CExtPaintManagerXP::PaintGripStrip(CDC& dc, const RECT& rcIn, bool bHover, bool bPushed, LPARAM, LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  // The bottom row comes off before the emptiness test, so a strip one pixel high paints nothing.
  const RECT rc{rcIn.left, rcIn.top, rcIn.right, rcIn.bottom - 1};
  if (hDC == NULL || IsEmptyRc(rc)) return;
  const bool bHot = bHover || bPushed;
  ExtDcKeeper keep(hDC);
  ExtPmFillSolid(hDC, rc, GetColor(bHot ? kExtClr3dFaceIn : kExtXpClrBarFace));
  const RECT rcStrip = ExtPmGripLogic::XpStrip(rc, bHot);
  // Push wins over hover when both are set, and push alone is enough to count as hot.
  const COLORREF clrLines = GetColor(!bHot     ? kExtSysClr3dShadow
                                     : bPushed ? kExtXpClrHotPushedFace
                                               : kExtXpClrHotBorder);
  // The hot frame takes its width from the strip but its height from rc, and goes down first so
  // that the lines stay on top.
  if (bHot) OneColourFrame(hDC, RECT{rcStrip.left, rc.top, rcStrip.right, rc.bottom}, clrLines);
  for (const RECT& line : ExtPmGripLogic::XpStripLines(rcStrip)) ExtPmFillSolid(hDC, line, clrLines);
}

void CExtPaintManagerOffice2003::PaintGripStrip(CDC& dc, const RECT& rcIn, bool bHover, bool bPushed, LPARAM,
                                                LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  const RECT rc{rcIn.left, rcIn.top, rcIn.right, rcIn.bottom - 1};
  if (hDC == NULL || IsEmptyRc(rc)) return;
  const bool bHot = bHover || bPushed;
  ExtDcKeeper keep(hDC);
  ExtPmFillSolid(hDC, rc, GetColor(bHot ? kExtClr3dFaceIn : kExtXpClrBarFace));
  if (bHot) OneColourFrame(hDC, rc, GetColor(kExtXpClrHotBorder));
  const COLORREF clrLight = GetColor(kExt2003ClrGripperLight), clrDark = GetColor(kExt2003ClrGripperDark);
  // A dot whose id is not the light one is painted dark. List order is paint order, so where dots
  // overlap the later one shows.
  for (const ExtPmDot& dot : ExtPmGripLogic::OfficeStripDots(ExtPmGripLogic::OfficeStrip(rc)))
    ExtPmFillSolid(hDC, dot.rc, dot.nColorId == kExt2003ClrGripperLight ? clrLight : clrDark);
}

// Small services ------------------------------------------------------------------------

int CExtPaintManager::GetMenuCheckHeight() { return ::GetSystemMetrics(SM_CYMENUCHECK); }
int CExtPaintManagerOffice2003::GetMenuCheckHeight() {
  // A system height of 13 becomes 18, while 20 stays 20.
  return std::max(18, CExtPaintManagerXP::GetMenuCheckHeight());
}

void CExtPaintManager::PaintThinFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  ExtPmDraw3dFrame(hDC, rc, GetColor(COLOR_3DSHADOW, pHelperSrc, lParam), GetColor(COLOR_3DHILIGHT, pHelperSrc, lParam));
}

void CExtPaintManagerXP::PaintThinFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  OneColourFrame(hDC, rc, GetColor(COLOR_3DSHADOW, pHelperSrc, lParam));
}

void CExtPaintManagerOffice2007_Impl::PaintThinFrame(CDC& dc, const RECT& rc, CObject*, LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  OneColourFrame(hDC, rc, Colors2007().m_clrThinFrame);
}

// Colour icons ----------------------------------------------------------------------------

HICON CreateSolidIcon16(COLORREF clr) {
  return ExtPmMakeIcon16([clr](HDC hColorDC, HDC hMaskDC) {
    ExtPmFillSolid(hColorDC, RECT{0, 0, 16, 16}, clr);
    // An all-black mask makes every pixel opaque, so the icon is a plain square of clr.
    ExtPmFillSolid(hMaskDC, RECT{0, 0, 16, 16}, RGB(0, 0, 0));
  });
}

HICON CreateFramedIcon16(COLORREF clr) {
  return ExtPmMakeIcon16([clr](HDC hColorDC, HDC hMaskDC) {
    // Transparent (mask white, colour black) but for the ring.
    ExtPmFillSolid(hColorDC, RECT{0, 0, 16, 16}, RGB(0, 0, 0));
    ExtPmFillSolid(hMaskDC, RECT{0, 0, 16, 16}, RGB(255, 255, 255));
    // This block is 14 wide and 12 high; the hole cut next is 10 by 8, which leaves a ring two
    // pixels thick. The hole has to follow the block or it would be filled in again.
    ExtPmFillSolid(hColorDC, RECT{1, 2, 15, 14}, clr);
    ExtPmFillSolid(hMaskDC, RECT{1, 2, 15, 14}, RGB(0, 0, 0));
    // The hole needs both bitmaps reset: the white mask keeps the screen pixel, and black leaves
    // it unchanged when XORed in, where clr would tint it.
    ExtPmFillSolid(hColorDC, RECT{3, 4, 13, 12}, RGB(0, 0, 0));
    ExtPmFillSolid(hMaskDC, RECT{3, 4, 13, 12}, RGB(255, 255, 255));
  });
}
