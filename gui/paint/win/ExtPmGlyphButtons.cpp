// Glyph buttons and small bar paint services: the small button with an
// arrow glyph, the background of toolbar buttons in the Office looks, the
// themed caption of group boxes, and the Office 2007 skin pieces of popup
// menus (the icon area's edge, the selected row, the icon frame).
#include <vector>

#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmFrameLogic.h"
#include "ExtPmHolder.h"
#include "ExtWndChecks.h"

namespace {

using extchk::IsEmptyRc;

// The face of a glyph button in a look.
void PaintGlyphButtonFace(CExtPaintManager& pm, CDC& dc, ExtPmGlyphButtonLogic::ELook eLook, const RECT& rc,
                          bool bGlyphOption, bool bEnabled, bool bStyleA, bool bStyleB, bool bPushed, bool bHover,
                          CObject* pSrc, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  // The logic class turns the look and the button's state into colour ids and flags, and this
  // function only resolves the ids through the manager and draws them.
  const ExtPmGlyphButtonLogic::Face face = ExtPmGlyphButtonLogic::FaceOf(eLook, rc, bEnabled, bStyleA, bPushed, bHover);
  bool bPainted = false;
  if (face.bGradient) {
    // PaintGradientRect takes the bottom colour first when vertical and the left one first when
    // horizontal, so the two calls below pass the pair in opposite orders.
    const COLORREF clrFirst = pm.GetColor(face.nFirstId, pSrc, lParam);
    const COLORREF clrSecond = pm.GetColor(face.nSecondId, pSrc, lParam);
    // COLORREF(-1) stands for no colour. If either end is missing, the gradient is dropped and
    // bPainted stays false, so the solid fill gets its chance.
    if (clrFirst != COLORREF(-1) && clrSecond != COLORREF(-1)) {
      // Vertical: the first colour at the top; horizontal: at the left.
      if (face.bVerticalGradient)
        PaintGradientRect(dc, rc, clrSecond, clrFirst, true, 256);
      else
        PaintGradientRect(dc, rc, clrFirst, clrSecond, false, 256);
      bPainted = true;
    }
  }
  if (face.bFill && !bPainted) ExtPmFillSolid(hDC, rc, pm.GetColor(face.nFillId, pSrc, lParam));
  // The frames go on last, because a fill drawn after them would cover them; where two overlap,
  // the later one in the list wins.
  for (const ExtPmFrame3d& f :
       ExtPmGlyphButtonLogic::Frames(eLook, rc, bEnabled, bGlyphOption, bStyleA, bStyleB, bPushed, bHover))
    ExtPmDraw3dFrame(hDC, f.rc, pm.GetColor(f.nTopLeft, pSrc, lParam), pm.GetColor(f.nBottomRight, pSrc, lParam));
}

}  // namespace

// Glyph buttons -------------------------------------------------------------------------------

int CExtPaintManager::GetGlyphButtonLook() const { return ExtPmGlyphButtonLogic::kClassic; }
int CExtPaintManagerXP::GetGlyphButtonLook() const { return ExtPmGlyphButtonLogic::kXp; }
int CExtPaintManagerOffice2003::GetGlyphButtonLook() const { return ExtPmGlyphButtonLogic::kOffice2003; }

// Draws the face in the manager's own look, which the virtual GetGlyphButtonLook supplies, then
// the arrow over it.
void CExtPaintManager::PaintGlyphButton(CDC& dc, const RECT& rc, bool bGlyph, bool bGlyphOption, bool bEnabled,
                                        bool bStyleA, bool bStyleB, bool bPushed, bool bHover, bool bGlyphExtra,
                                        CObject* pHelperSrc, LPARAM lParam) {
  if (dc.GetSafeHdc() == NULL || IsEmptyRc(rc)) return;
  // A disabled button shows neither pushed nor hover. Clearing both here keeps the face and the
  // arrow in agreement.
  if (!bEnabled) bPushed = bHover = false;
  {
    // The inner scope ends the keeper before the arrow is drawn, so PaintArrowGlyph starts from
    // the caller's DC state and not from what the face left behind.
    ExtDcKeeper keep(dc.GetSafeHdc());
    PaintGlyphButtonFace(*this, dc, ExtPmGlyphButtonLogic::ELook(GetGlyphButtonLook()), rc, bGlyphOption, bEnabled,
                         bStyleA, bStyleB, bPushed, bHover, pHelperSrc, lParam);
  }
  PaintArrowGlyph(dc, rc, bGlyph, bGlyphOption, bEnabled, bPushed, bHover, bGlyphExtra, pHelperSrc, lParam);
}

// Toolbar button background --------------------------------------------------------------------

void CExtPaintManager::PaintBarButtonBackground(CDC&, CObject*, LPARAM) {}

void CExtPaintManagerOffice2003::PaintBarButtonBackground(CDC& dc, CObject* pBarButton, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  // The cast asks whether the object also offers the button facts. A null button or any other kind
  // of object gives null and is left unpainted.
  const ExtPmBarButtonFacts* pFacts = dynamic_cast<const ExtPmBarButtonFacts*>(pBarButton);
  if (hDC == NULL || pFacts == nullptr || ExtPmDeviceBits(hDC) <= 8) return;
  const RECT rcButton = pFacts->BarButtonRect();
  // The gradient stays one pixel inside the button: 0,0,23,22 becomes 1,1,22,21. The frame below
  // falls into the ring left free.
  const RECT rc{rcButton.left + 1, rcButton.top + 1, rcButton.right - 1, rcButton.bottom - 1};
  if (IsEmptyRc(rc)) return;
  ExtDcKeeper keep(hDC);
  // kExt2003ClrGradientLight at the top, kExt2003ClrGradientDark at the bottom.
  PaintGradientRect(dc, rc, GetColor(kExt2003ClrGradientDark, pBarButton, lParam),
                    GetColor(kExt2003ClrGradientLight, pBarButton, lParam), true, 256);
  // Only buttons of a vertically docked bar get this frame, colour buttons and separators
  // excepted. It uses the full rcButton, so it does not cover the gradient.
  if (pFacts->IsBarDockedVertically() && !ExtPmIsKindOfNamed(pBarButton, "CExtBarColorButton") &&
      !pFacts->IsBarButtonSeparator()) {
    const COLORREF clr = GetColor(kExtXpClrMenuBorder, pBarButton, lParam);
    ExtPmDraw3dFrame(hDC, rcButton, clr, clr);
  }
}

// Group box caption ------------------------------------------------------------------------------

bool CExtPaintManager::PaintGroupBoxText(CDC& dc, const char* pszText, COLORREF clrText, HFONT hFont, UINT nFormat,
                                         bool bEnabled, const RECT& rcIn, CObject* pWnd, LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || pszText == nullptr) return false;
  ExtDcKeeper keep(hDC);
  // A null font keeps the one already selected in the DC. The keeper must exist before this call
  // to restore the caller's font.
  if (hFont != NULL) ::SelectObject(hDC, hFont);
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, clrText);
  // A working copy, since both text calls take a rectangle they may change.
  RECT rc = rcIn;
  UxThemeApi& ux = g_PaintManager.m_UxTheme;
  const HWND hWnd = ExtPmHwndOf(pWnd);
  bool bDrawn = false;
  // Each successful Open is matched by the Close at the end of this block, even when the
  // conversion or the themed drawing fails.
  if (ux.IsUsable(false) && ux.Open(hWnd, L"BUTTON")) {
    // The text in UTF-16 by the ANSI code page, sized by the conversion.
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, NULL, 0);
    // The count includes the terminating null, so "abc" gives 4; zero means that the conversion
    // failed.
    if (nWide > 0) {
      std::vector<WCHAR> wide(static_cast<size_t>(nWide));
      if (::MultiByteToWideChar(CP_ACP, 0, pszText, -1, wide.data(), nWide) > 0)
        bDrawn = ux.DrawPartText(hDC, ExtPmCheckRadioLogic::kPartGroupBox, bEnabled ? 1 : 2, wide.data(), -1,
                                 nFormat, &rc) == S_OK;
    }
    ux.Close(false);
  }
  // Reached without a usable theme or after a failed themed draw. It uses clrText as given and
  // does not look at bEnabled.
  if (!bDrawn) ::DrawTextA(hDC, pszText, -1, &rc, nFormat);
  // The result is false on every path, so it does not tell whether the text was drawn.
  return false;
}

bool CExtPaintManager::ExtraPaintHook(CDC&, const RECT&, CObject*, LPARAM, LPARAM, LPARAM) { return false; }

// Office 2007 menu pieces ------------------------------------------------------------------------

void CExtPaintManager::PaintMenuItemLeftArea(CDC&, CObject*, const RECT&, LPARAM) {}
// False tells the caller that this look drew no selection.
bool CExtPaintManager::PaintMenuItemSelection(CDC&, CObject*, const RECT&) { return false; }
bool CExtPaintManager::PaintMenuItemIconFrame(CDC&, const MenuIconFrameItem*, const RECT&, bool) { return false; }

void CExtPaintManagerOffice2007_Impl::PaintMenuItemLeftArea(CDC& dc, CObject*, const RECT& rc, LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || rc.bottom <= rc.top) return;
  ExtDcKeeper keep(hDC);
  for (int i = 0; i < 2; ++i) {
    if (m_clrMenuLeftAreaEdge[i] == COLORREF(-1)) continue;
    // With rc.right at 25 the two lines fall on columns 24 and 25, so the second lies just outside
    // rc.
    const LONG x = rc.right - 1 + i;
    ExtPmFillSolid(hDC, RECT{x, rc.top, x + 1, rc.bottom}, m_clrMenuLeftAreaEdge[i]);
  }
}

bool CExtPaintManagerOffice2007_Impl::PaintMenuItemSelection(CDC& dc, CObject*, const RECT& rc) {
  // False here means nothing was drawn, whether for want of a bitmap or of room.
  if (dc.GetSafeHdc() == NULL || m_bmpMenuSelection.IsEmpty() || IsEmptyRc(rc)) return false;
  const CSize size = m_bmpMenuSelection.GetSize();
  m_bmpMenuSelection.AlphaBlendNineGrid(dc.GetSafeHdc(), rc, RECT{0, 0, size.cx, size.cy},
                                        m_rcMenuSelectionPadding, 2, true, false, 255);
  return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintMenuItemIconFrame(CDC& dc, const MenuIconFrameItem* pItem,
                                                             const RECT& rc, bool bSecondSkin) {
  // Both skins must be loaded, even though a call uses just one of them.
  if (dc.GetSafeHdc() == NULL || m_bmpMenuIconFrame[0].IsEmpty() || m_bmpMenuIconFrame[1].IsEmpty()) return false;
  const int nSkin = bSecondSkin ? 1 : 0;
  const CExtBitmap& bmp = m_bmpMenuIconFrame[nSkin];
  const SIZE size = m_sizeMenuIconFrame[nSkin];
  // Two frames one above the other: the upper one for the marked state.
  const int nFrame = (pItem != nullptr && pItem->UsesUpperFrame()) ? 0 : 1;
  // The stored size is that of one frame, so the strip is twice as high: with 24 x 24 the lower
  // frame starts at row 24. A null item takes the lower frame.
  const RECT rcSrc = ExtPmPushButtonLogic::StripFrameRect(nFrame, 2, size.cx, size.cy * 2);
  // An empty target draws nothing but still returns true, unlike PaintMenuItemSelection.
  if (!IsEmptyRc(rc))
    bmp.AlphaBlendNineGrid(dc.GetSafeHdc(), rc, rcSrc, m_rcMenuIconFramePadding[nSkin], 1, true, false, 255);
  return true;
}
