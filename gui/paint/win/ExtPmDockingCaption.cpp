// Docking captions and grippers of control bars in every look.
#include <string>

#include "ExtPaintManager.h"
#include "ExtPmCaptionLogic.h"
#include "ExtPmDraw.h"
#include "ExtPmHolder.h"

namespace {

// Lets a floating mini frame stand for the bar inside it. The result is null if the frame does not
// offer its facts or holds no bar. Any other object, null included, comes back unchanged.
const CObject* BarOf(const CObject* pSource) {
  if (ExtPmIsKindOfNamed(pSource, "CExtMiniDockFrameWnd")) {
    const ExtPmMiniFrameFacts* pFrame = dynamic_cast<const ExtPmMiniFrameFacts*>(pSource);
    return pFrame != nullptr ? pFrame->MiniFrameBar() : nullptr;
  }
  return pSource;
}

// A null from BarOf passes through dynamic_cast as null, so callers need to test only this result.
const ExtPmControlBarFacts* BarFactsOf(const CObject* pSource) {
  return dynamic_cast<const ExtPmControlBarFacts*>(BarOf(pSource));
}

bool IsControlBar(const CObject* pSource) { return ExtPmIsKindOfNamed(pSource, "CExtControlBar"); }

bool IsMiniFrame(const CObject* pSource) { return ExtPmIsKindOfNamed(pSource, "CExtMiniDockFrameWnd"); }

// An 8 x 8 pattern brush; the bitmap behind it is deleted with the brush.
class PatternBrush {
 public:
  // The two colours matter only for the colour brush. A monochrome brush has none of its own: GDI
  // paints its 0 bits in the text colour and its 1 bits in the background colour of the target DC,
  // which the caller sets before painting.
  PatternBrush(HDC hDC, bool bMonochrome, bool bVertical, COLORREF clrFace, COLORREF clrLine) {
    if (bMonochrome) {
      WORD rows[8];
      // Each row is one WORD because CreateBitmap expects word-aligned scan lines. A vertical
      // gripper alternates full rows with empty ones, and a horizontal one sets every other pixel
      // of each row, as 0xAA is 10101010 in binary.
      for (int i = 0; i < 8; ++i) rows[i] = bVertical ? ((i & 1) ? 0x00 : 0xFF) : 0xAA;
      m_hBitmap = ::CreateBitmap(8, 8, 1, 1, rows);
    } else {
      // Made compatible with hDC rather than with the new memory DC, which starts with a
      // monochrome bitmap selected and would give a monochrome result.
      m_hBitmap = ::CreateCompatibleBitmap(hDC, 8, 8);
      HDC hMem = m_hBitmap != NULL ? ::CreateCompatibleDC(hDC) : NULL;
      if (hMem != NULL) {
        const HGDIOBJ hOld = ::SelectObject(hMem, m_hBitmap);
        ExtPmFillSolid(hMem, RECT{0, 0, 8, 8}, clrFace);
        // Draws the line colour at 0, 2, 4 and 6, as rows for a vertical gripper and as columns
        // for a horizontal one. The face colour shows between them, so the pattern repeats without
        // a seam every 8 pixels.
        for (int i = 0; i < 8; i += 2)
          ExtPmFillSolid(hMem, bVertical ? RECT{0, i, 8, i + 1} : RECT{i, 0, i + 1, 8}, clrLine);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
      }
    }
    // The bitmap has been selected out of the memory DC by now. If it could not be made, the brush
    // stays NULL, and users of Get must test for that.
    if (m_hBitmap != NULL) m_hBrush = ::CreatePatternBrush(m_hBitmap);
  }
  ~PatternBrush() {
    if (m_hBrush != NULL) ::DeleteObject(m_hBrush);
    if (m_hBitmap != NULL) ::DeleteObject(m_hBitmap);
  }
  // A copy would delete the same two handles a second time.
  PatternBrush(const PatternBrush&) = delete;
  PatternBrush& operator=(const PatternBrush&) = delete;
  HBRUSH Get() const { return m_hBrush; }

 private:
  HBITMAP m_hBitmap = NULL;
  HBRUSH m_hBrush = NULL;
};

}  // namespace

int CExtPaintManager::MeasureTextWidth(CDC& dc, HFONT hFont, const char* pszText) {
  return MeasureTextRect(dc, pszText, hFont, DT_SINGLELINE).cx;
}

// Text ---------------------------------------------------------------------------------------

void CExtPaintManager::PaintDockingCaptionText(CDC& dc, const DockingCaptionPaintData& d, COLORREF clrText,
                                               bool bBoldFont) {
  HDC hDC = dc.GetSafeHdc();
  // COLORREF(-1) means the look has no text colour for this caption, so no text is drawn.
  if (d.Text == nullptr || *d.Text == 0 || ::IsRectEmpty(&d.Inner) || clrText == COLORREF(-1)) return;
  ExtDcKeeper keep(hDC);
  ::SetTextColor(hDC, clrText);
  ::SetBkMode(hDC, TRANSPARENT);
  if (!d.Vertical) {
    HFONT hFont = m_fonts[bBoldFont ? kFontBoldBar : kFontBar];
    ::SelectObject(hDC, hFont);
    RECT rcText = d.Inner;
    UINT nFormat = DT_SINGLELINE | DT_VCENTER | (d.IsRightToLeft() ? DT_RIGHT : DT_LEFT);
    const ExtPmControlBarFacts* pBar = BarFactsOf(d.Source);
    // The caption of a floating frame round a gripper-like bar is shortened beforehand, measured
    // in the same font it is drawn in, and then drawn without clipping. Elsewhere DrawText cuts
    // the text and adds the ellipsis itself.
    if (IsMiniFrame(d.Source) && pBar != nullptr && pBar->IsBarGripperLike()) {
      const int nWidth = rcText.right - rcText.left;
      const std::string strShort = ExtPmCaption::ShortenToFit(
          d.Text, nWidth, [&](const std::string& s) { return MeasureTextWidth(dc, hFont, s.c_str()); });
      ::DrawTextA(hDC, strShort.c_str(), -1, &rcText, nFormat | DT_NOCLIP);
    } else {
      ::DrawTextA(hDC, d.Text, -1, &rcText, nFormat | DT_END_ELLIPSIS);
    }
    return;
  }
  CFont& font = m_fonts[bBoldFont ? kFontBoldBar90 : kFontBar90];
  LOGFONT lf;
  // Zeroed so that the height is a defined 0 when the font has no handle.
  ZeroMemory(&lf, sizeof(lf));
  if (font.GetSafeHandle() != NULL) font.GetLogFont(&lf);
  ::SelectObject(hDC, static_cast<HFONT>(font));
  const POINT pt = ExtPmCaption::VerticalTextOrigin(d.Inner, lf.lfHeight);
  // DrawText runs with DT_NOCLIP here, because its rectangle is laid out for unrotated text. The
  // DC's clip region, cut to the shrunken outer and to the inner rectangle, is what keeps the text
  // inside the caption.
  const RECT rcClip = ExtPmDeflated(d.Outer, 2);
  ::IntersectClipRect(hDC, rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
  ::IntersectClipRect(hDC, d.Inner.left, d.Inner.top, d.Inner.right, d.Inner.bottom);
  // Width and height change places for the rotated text: an inner area 20 wide and 100 high gives
  // a rectangle 100 wide and 20 high.
  RECT rcDraw{pt.x, pt.y, pt.x + (d.Inner.bottom - d.Inner.top), pt.y + (d.Inner.right - d.Inner.left)};
  ::DrawTextA(hDC, d.Text, -1, &rcDraw, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
}

// Classic --------------------------------------------------------------------------------------

void CExtPaintManager::PaintDockingCaption(CDC& dc, DockingCaptionPaintData& d) { PaintDockingCaptionClassic(dc, d); }

// A gripper gets only its raised strips and no text. For a caption the fill and the text colour
// are chosen together, and the text goes on last.
void CExtPaintManager::PaintDockingCaptionClassic(CDC& dc, DockingCaptionPaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || ::IsRectEmpty(&d.Outer)) return;
  ExtDcKeeper keep(hDC);
  if (d.IsGripper()) {
    const COLORREF clrLight = GetColor(kExtClr3dHilightOut, d.Source, d.LParam),
                   clrDark = GetColor(kExtClr3dShadowOut, d.Source, d.LParam);
    for (const RECT& rc : ExtPmCaption::ClassicGripperStrips(d.Outer, d.Vertical != 0))
      ExtPmDraw3dFrame(hDC, rc, clrLight, clrDark);
    return;
  }
  // A floating caption fills the whole outer rectangle, while the deflated one of a docked bar
  // leaves its rim unpainted.
  const RECT rcCaption = d.FloatingFrame ? d.Outer : ExtPmDeflated(d.Outer, 1);
  COLORREF clrText;
  if (!d.TextCaption) {
    ExtPmFillSolid(hDC, rcCaption, GetColor(COLOR_HIGHLIGHT, d.Source, d.LParam));
    clrText = GetColor(COLOR_HIGHLIGHTTEXT, d.Source, d.LParam);
  } else {
    // A floating frame always takes the active colours. With the background already painted only
    // the fill is skipped, since the text colour is still needed.
    const bool bActive = d.Active || d.FloatingFrame;
    clrText = GetColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT, d.Source, d.LParam);
    if (!d.IsBackgroundPainted()) {
      const COLORREF clrCaption = GetColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION, d.Source, d.LParam);
      const COLORREF clrGradient =
          GetColor(bActive ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION, d.Source, d.LParam);
      // Up to 8 bits per pixel a flat fill replaces the gradient. In a right-to-left layout the
      // two colours change ends, so that the gradient follows the reading direction.
      if (ExtPmDeviceBits(hDC) <= 8)
        ExtPmFillSolid(hDC, rcCaption, clrCaption);
      else if (d.Vertical)
        PaintGradientRect(dc, rcCaption, clrCaption, clrGradient, true, 256);
      else if (d.IsRightToLeft())
        PaintGradientRect(dc, rcCaption, clrGradient, clrCaption, false, 256);
      else
        PaintGradientRect(dc, rcCaption, clrCaption, clrGradient, false, 256);
    }
  }
  // Gives the DC its saved state back before the text method sets up its own keeper, font and
  // colours.
  keep.Restore();
  PaintDockingCaptionText(dc, d, clrText, !d.TextCaption || d.FloatingFrame);
}

// XP -----------------------------------------------------------------------------------------

void CExtPaintManagerXP::PaintDockingCaption(CDC& dc, DockingCaptionPaintData& d) { PaintDockingCaptionXp(dc, d); }

// Also serves the Office 2003 look, for grippers it does not dot and for the frame and text of its
// captions.
void CExtPaintManagerXP::PaintDockingCaptionXp(CDC& dc, DockingCaptionPaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || ::IsRectEmpty(&d.Outer)) return;
  const bool bVertical = d.Vertical != 0;
  if (d.IsGripper()) {
    const bool bMonochrome = ExtPmDeviceBits(hDC) <= 8;
    const COLORREF clr15 = GetColor(COLOR_3DFACE), clr16 = GetColor(COLOR_3DSHADOW);
    // Two parts face to one part shadow in each channel: 240 and 160 give (480 + 160) / 3 = 213.
    // GetNearestColor then turns the mix into one the device can show.
    const COLORREF clrLine = ::GetNearestColor(hDC, RGB((2 * GetRValue(clr15) + GetRValue(clr16)) / 3,
                                                        (2 * GetGValue(clr15) + GetGValue(clr16)) / 3,
                                                        (2 * GetBValue(clr15) + GetBValue(clr16)) / 3));
    const COLORREF clrFace = GetColor(kExtClr3dFaceOut, d.Source, d.LParam);
    // Declared before the keeper, so it is destroyed after it. The keeper has then already put the
    // old brush back, and GDI does not have to delete a brush that is still selected.
    PatternBrush brush(hDC, bMonochrome, bVertical, clrFace, clrLine);
    ExtDcKeeper keep(hDC);
    // A docked toolbar that inherits its background keeps what lies beneath, so the face fill is
    // left out for it.
    if (!ExtPmIsInheritingDockedToolbar(d.Source)) ExtPmFillSolid(hDC, ExtPmDeflated(d.Outer, 1), clrFace);
    if (brush.Get() == NULL) return;
    // The brush origin is moved to the corner of the band, so the pattern starts at the band's
    // edge wherever the gripper lies. The background colour set below matters only to the
    // monochrome brush.
    const RECT rcBand = ExtPmCaption::XpGripperBand(d.Outer, bVertical);
    ::SetBkColor(hDC, GetColor(kExtXpClrLightFace, d.Source, d.LParam));
    ::SelectObject(hDC, brush.Get());
    ::SetBrushOrgEx(hDC, rcBand.left, rcBand.top, NULL);
    ::PatBlt(hDC, rcBand.left, rcBand.top, rcBand.right - rcBand.left, rcBand.bottom - rcBand.top, 0xA000C9);
    return;
  }
  COLORREF clrText;
  {
    // The block ends this keeper before the text is painted, so the text method starts from the
    // caller's DC state.
    ExtDcKeeper keep(hDC);
    if (!d.IsBackgroundPainted()) {
      // Three cases: shadow without a text caption, highlight for an active one, bar face for an
      // inactive one. The text colour below is picked by the same flags even when this fill is
      // skipped.
      const int nFill = !d.TextCaption ? kExtSysClr3dShadow : (d.Active ? kExtSysClrHighlight : kExtXpClrBarFace);
      ExtPmFillSolid(hDC, d.Outer, GetColor(nFill, d.Source, d.LParam));
    }
    const bool bInactiveText = d.TextCaption && !d.Active;
    if (bInactiveText && !d.FloatingFrame) {
      const COLORREF clr = GetColor(COLOR_3DSHADOW, d.Source, d.LParam);
      ExtPmDrawCornerlessFrame(hDC, d.Outer, clr, clr);
    }
    if (bInactiveText) {
      clrText = GetColor(COLOR_BTNTEXT, d.Source, d.LParam);
    } else {
      const int nTheme = GetThemeId();
      // In the silver scheme, under these two themes only, the text takes the window colour in
      // place of the highlight text colour.
      const bool bSilver =
          (nTheme == kExtThemeOffice2003 || nTheme == kExtThemeOfficeAlt) && GetXpColorScheme() == kExtSchemeSilver;
      clrText = GetColor(bSilver ? COLOR_WINDOW : COLOR_HIGHLIGHTTEXT, d.Source, d.LParam);
    }
  }
  PaintDockingCaptionText(dc, d, clrText, !d.TextCaption);
}

// Office 2003 --------------------------------------------------------------------------------

bool CExtPaintManagerOffice2003::PaintDottedGripper(CDC& dc, const DockingCaptionPaintData& d) {
  // Returns false before painting anything when the dotted style does not apply, so the caller can
  // draw the XP gripper instead.
  HDC hDC = dc.GetSafeHdc();
  if (!IsControlBar(d.Source) || ExtPmDeviceBits(hDC) <= 8 || d.FloatingFrame) return false;
  ExtDcKeeper keep(hDC);
  // The bar's own gradient runs on under its gripper, inside the rounded
  // leading end of a docked bar, with the bar's shadow line.
  const HWND hBar = ExtPmHwndOf(d.Source);
  const bool bDocked = hBar != NULL && ExtPmBarPlaceOf(d.Source).bDocked;
  const SIZE corner = GetToolbarExtraSpace();
  RECT rcWindow{0, 0, 0, 0}, rcClient{0, 0, 0, 0};
  // Both rectangles are moved so that the window's corner is at 0, 0, the coordinates the round
  // region and the shadow line are drawn in. For a bar that is not docked they stay empty and
  // unused.
  if (bDocked) {
    ::GetWindowRect(hBar, &rcWindow);
    rcClient = ExtPmClientRectIn(hBar, hBar, false);
    ::OffsetRect(&rcWindow, -rcWindow.left, -rcWindow.top);
  }
  // RGN_AND only narrows the clip region the caller set. ExtSelectClipRgn works on a copy, so the
  // region can be deleted at once.
  if (bDocked && corner.cx > 0 && corner.cy > 0) {
    HRGN hRound = ::CreateRoundRectRgn(0, 0, rcWindow.right, rcWindow.bottom, corner.cx, corner.cy);
    if (hRound != NULL) {
      ::ExtSelectClipRgn(hDC, hRound, RGN_AND);
      ::DeleteObject(hRound);
    }
  }
  // An upright gripper stands at the end of a horizontal bar, so the bar's direction is the
  // opposite of the gripper's.
  const bool bHorizontalBar = d.Vertical != 0;
  PaintToolbarGradient(dc, d.Outer, bHorizontalBar, d.Source, d.LParam, COLORREF(-1), COLORREF(-1));
  const int nShadow = ToolbarShadowRole();
  // A negative role means the look has no shadow line. The line is one pixel thick and leaves one
  // free at the edge: with a client bottom of 30 it fills row 28.
  if (bDocked && nShadow >= 0) {
    const COLORREF clrShadow = GetColor(nShadow, d.Source, d.LParam);
    if (bHorizontalBar)
      ExtPmFillSolid(hDC, RECT{d.Outer.left, rcClient.bottom - 2, d.Outer.right, rcClient.bottom - 1}, clrShadow);
    else
      ExtPmFillSolid(hDC, RECT{rcClient.right - 2, d.Outer.top, rcClient.right - 1, d.Outer.bottom}, clrShadow);
  }
  // These bars get the gradient without dots. The result is still true, or the caller would paint
  // the XP gripper over it.
  if (ExtPmIsKindOfNamed(d.Source, "CExtMenuControlBar") || ExtPmIsKindOfNamed(d.Source, "CExtPanelControlBar"))
    return true;
  const COLORREF clrDot = GetColor(kExt2003ClrGripperDark, d.Source, d.LParam),
                 clrShade = GetColor(kExt2003ClrGripperLight, d.Source, d.LParam);
  for (const POINT& pt : ExtPmCaption::DottedGripperDots(d.Outer, d.Vertical != 0)) {
    // The shade goes first, one pixel down and to the right, and the dot then covers their common
    // pixel. For a point at 5, 5 the shade fills 6 to 7 and the dot 5 to 6 both ways, so 6, 6 ends
    // in the dot colour.
    ExtPmFillSolid(hDC, RECT{pt.x + 1, pt.y + 1, pt.x + 3, pt.y + 3}, clrShade);
    ExtPmFillSolid(hDC, RECT{pt.x, pt.y, pt.x + 2, pt.y + 2}, clrDot);
  }
  return true;
}

void CExtPaintManagerOffice2003::PaintDockingCaption(CDC& dc, DockingCaptionPaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || ::IsRectEmpty(&d.Outer)) return;
  if (d.IsGripper()) {
    if (!PaintDottedGripper(dc, d)) PaintDockingCaptionXp(dc, d);
    return;
  }
  // An inactive control bar gets its gradient here. The flag then makes the XP method skip its own
  // fill while it still adds frame and text. As d is a reference, the caller sees the changed
  // flags afterwards.
  if (IsControlBar(d.Source) && ExtPmDeviceBits(hDC) > 8 && !d.Active) {
    d.Flags2 |= 0x01 | DockingCaptionPaintData::kBackgroundPainted;
    const COLORREF clrA = GetColor(kExt2003ClrBackLight, d.Source, d.LParam),
                   clrB = GetColor(kExt2003ClrBackDark, d.Source, d.LParam);
    if (d.IsRightToLeft())
      PaintGradientRect(dc, d.Outer, clrB, clrA, false, 256);
    else
      PaintGradientRect(dc, d.Outer, clrA, clrB, false, 256);
  }
  PaintDockingCaptionXp(dc, d);
}

// Office 2007 --------------------------------------------------------------------------------

// The variants of the look set its caption colours; the common part alone
// has none, and its captions would show neither fill nor text (or text in
// the colour of whatever lies beneath): it draws them as Office 2003 does.
bool CExtPaintManagerOffice2007_Impl::HasOwnCaptionColours() const {
  for (COLORREF clr : m_clrDockCaptionText)
    if (clr == COLORREF(-1)) return false;
  // The floating colour is not required here, because PaintDockingCaption falls back to the
  // gradient when it is missing.
  return m_clrDockCaptionInactive[0] != COLORREF(-1) && m_clrDockCaptionInactive[1] != COLORREF(-1);
}

void CExtPaintManagerOffice2007_Impl::PaintDockingCaption(CDC& dc, DockingCaptionPaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || ::IsRectEmpty(&d.Outer)) return;
  // A mini frame counts only if it really holds a bar. Without one it takes the Office 2003 path,
  // as do grippers, other sources, low depths and a look without caption colours.
  const bool bFrameWithBar = IsMiniFrame(d.Source) && BarOf(d.Source) != nullptr;
  if (d.IsGripper() || (!IsControlBar(d.Source) && !bFrameWithBar) || ExtPmDeviceBits(hDC) <= 8 ||
      !HasOwnCaptionColours()) {
    CExtPaintManagerOffice2003::PaintDockingCaption(dc, d);
    return;
  }
  // Floating captions have a single state, so the flags are fixed in d itself. That leads to the
  // floating fill or the inactive gradient, the third text colour and the bold font.
  if (bFrameWithBar) {
    d.FloatingFrame = 1;
    d.Active = 0;
    d.TextCaption = 0;
  }
  COLORREF clrText;
  {
    ExtDcKeeper keep(hDC);
    if (!d.IsBackgroundPainted()) {
      if (!d.TextCaption && d.FloatingFrame && m_clrFloatingCaption != COLORREF(-1)) {
        ExtPmFillSolid(hDC, d.Outer, m_clrFloatingCaption);
      } else {
        const COLORREF clrFirst =
            d.Active ? GetColor(kExt2003ClrButtonHotPushedFirst, d.Source, d.LParam) : m_clrDockCaptionInactive[0];
        const COLORREF clrSecond =
            d.Active ? GetColor(kExt2003ClrButtonHotPushedSecond, d.Source, d.LParam) : m_clrDockCaptionInactive[1];
        if (clrFirst != COLORREF(-1) && clrSecond != COLORREF(-1)) {
          // The first colour at the top of a horizontal caption, at the
          // right of a vertical one.
          if (d.Vertical)
            PaintGradientRect(dc, d.Outer, clrSecond, clrFirst, false, 256);
          else
            PaintGradientRect(dc, d.Outer, clrSecond, clrFirst, true, 256);
        }
      }
    }
    // Index 0 is the active text caption, 1 the inactive one, and 2 a caption without TextCaption,
    // whether active or not.
    clrText = !d.TextCaption ? m_clrDockCaptionText[2] : m_clrDockCaptionText[d.Active ? 0 : 1];
  }
  PaintDockingCaptionText(dc, d, clrText, !d.TextCaption);
}
