// Push buttons in every look: the classic 3D body, the flat XP body (also
// Office 2003's), the Office 2007 skins, and the helpers they share (icon,
// system glyph, text, the small glyph button). What each state shows is
// decided in ExtPmButtonLogic; this file carries it out with GDI.
#include <string>

#include "ExtCmdIcon.h"
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmGlyphTable.h"
#include "ExtPmHolder.h"
#include "ExtResourceManager.h"
#include "ExtWndChecks.h"

namespace {

// Marks a colour that was not given. No RGB value equals it, so black remains usable as a real
// colour.
const COLORREF kNone = COLORREF(-1);

using extchk::IsEmptyRc;

RECT Offset(const RECT& rc, const SIZE& d) { return RECT{rc.left + d.cx, rc.top + d.cy, rc.right + d.cx, rc.bottom + d.cy}; }

const ExtPmGlyph& DropDownArrow(bool bHorizontal) {
  return bHorizontal ? ExtPmBuiltinGlyph(kExtGlyphDropDown) : ExtPmDropDownArrowVertical();
}

// The room the arrow takes along the button's direction, glyph plus 6 pixels of margin: an arrow 5
// pixels wide gives 11. SplitDropDown cuts this much off for the drop-down part.
int DropDownExtent(bool bHorizontal) {
  const ExtPmGlyph& glyph = DropDownArrow(bHorizontal);
  return (bHorizontal ? glyph.GetWidth() : glyph.GetHeight()) + 6;
}

// A font turned for vertical text: the given font when it is turned
// already, else a copy with escapement 2700 that the caller deletes.
HFONT TurnedCopy(HFONT hFont, bool& bOwned) {
  bOwned = false;
  LOGFONT lf;
  // A font that cannot be read is handed back as it is, with bOwned still false.
  if (hFont == NULL || ::GetObject(hFont, sizeof(lf), &lf) == 0 || lf.lfEscapement != 0) return hFont;
  lf.lfEscapement = lf.lfOrientation = 2700;
  HFONT hTurned = ::CreateFontIndirect(&lf);
  // When the copy fails the text is drawn with the given font. bOwned stays false, since the
  // caller must not delete a font that belongs to someone else.
  if (hTurned == NULL) return hFont;
  bOwned = true;
  return hTurned;
}

// Owns a font made for one paint; deleted after the DC keeper let go of it.
struct OwnedFont {
  HFONT hFont = NULL;
  ~OwnedFont() {
    if (hFont != NULL) ::DeleteObject(hFont);
  }
};

}  // namespace

// While this is set, the Office 2007 buttons do not paint the docker background under themselves.
CWnd* CExtPaintManager::g_pButtonPaintingOwnDc = nullptr;

// The record ---------------------------------------------------------------------

bool PushButtonPaintData::IsRightToLeft() const {
  // A forced direction wins over everything the source could say.
  if (ForceRightToLeft) return true;
  // A popup menu's own layout: its window never carries the mirrored style.
  if (ExtPmIsKindOfNamed(Source, "CExtPopupMenuWnd")) return ExtPmIsPopupRightToLeft(Source);
  if (ExtPmIsKindOfNamed(Source, "CExtBarButton")) {
    // The class is tested by name, but the toolbar is reached through the facts interface. A
    // source that does not implement it yields null and counts as left to right.
    const ExtPmBarButtonFacts* pButton = dynamic_cast<const ExtPmBarButtonFacts*>(Source);
    CObject* pBar = pButton != nullptr ? pButton->BarButtonToolbar() : nullptr;
    if (pBar == nullptr) return false;
    CExtResourceManager* pRM = ResourceManagerFromHolder();
    // Either sign is enough: bit 0 of the resource manager's layout direction, or a toolbar that
    // sits in a right-to-left window.
    return (pRM != nullptr && (pRM->GetLayoutDirection() & 1) != 0) || ExtPmIsBarInRightToLeftWindow(pBar);
  }
  return false;
}

// Shared services ------------------------------------------------------------------

SIZE CExtPaintManager::GetPushedOffset() { return SIZE{1, 1}; }
bool CExtPaintManager::IsRaisedHotGlyph() const { return false; }
// kNone means the look has no arrow colour of its own, and PaintPushButtonContent then takes the
// button text or shadow colour.
COLORREF CExtPaintManager::GetDropDownArrowColor(bool) { return kNone; }
bool CExtPaintManager::PaintButtonCustom(CDC&, CObject*, LPARAM) { return false; }
int CExtPaintManager::GetPushButtonLook() const { return ExtPmPushButtonLogic::kClassic; }

SIZE CExtPaintManager::MeasureTextRect(CDC& dc, const char* pszText, HFONT hFont, UINT nFlags, int nWidth) {
  HDC hDC = dc.GetSafeHdc();
  RECT rc{0, 0, nWidth, 0};
  if (hDC == NULL || pszText == nullptr || *pszText == 0) return SIZE{0, 0};
  if (std::string(pszText).find('\t') != std::string::npos) nFlags |= DT_EXPANDTABS;
  // With a NULL font the text is measured in whatever font the DC holds, and there is nothing to
  // put back.
  HGDIOBJ hOld = hFont != NULL ? ::SelectObject(hDC, hFont) : NULL;
  ::DrawTextA(hDC, pszText, -1, &rc, nFlags | DT_CALCRECT);
  if (hOld != NULL) ::SelectObject(hDC, hOld);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// PlaceIcon divides the area between icon and text. The icon is painted here, while rcText goes
// back to the caller for the text.
void CExtPaintManager::PaintPushButtonIcon(CDC& dc, bool bHorizontal, const char* pszText, CExtCmdIcon* pIcon,
                                           const RECT& rcArea, RECT& rcText, bool bPushed, bool bEnabled,
                                           bool bHover, UINT nTextFormat, bool bRightToLeft,
                                           COLORREF clrDisabledIcon) {
  // Set before the early return, so that without an icon the text has the whole area.
  rcText = rcArea;
  if (pIcon == nullptr || pIcon->IsEmpty()) return;
  const CSize size = pIcon->GetSize();
  const bool bHasText = pszText != nullptr && *pszText != 0;
  ExtPmPushButtonLogic::IconPlace place =
      ExtPmPushButtonLogic::PlaceIcon(bHorizontal, bHasText, rcArea, SIZE{size.cx, size.cy}, nTextFormat, bRightToLeft);
  rcText = place.rcText;
  POINT pt = place.ptIcon;
  // Only the icon moves here. rcText keeps its place because PaintPushButtonContent shifts the
  // text itself, and moving both would shift it twice.
  if (bPushed) {
    const SIZE d = GetPushedOffset();
    pt.x += d.cx;
    pt.y += d.cy;
  }
  HDC hDC = dc.GetSafeHdc();
  // The raised look lifts a hot icon off its shadow. An icon placed at 10,10 in a left-to-right
  // button goes to 11,11; the silhouette is drawn there and the icon over it at 9,9. Icons that
  // bring their own state images are not raised but painted with those images below.
  if (IsRaisedHotGlyph()) {
    pt.x += bRightToLeft ? -1 : 1;
    pt.y += 1;
    const bool bOwnStates = (pIcon->m_dwFlags & (CExtCmdIcon::kOwnDisabled | CExtCmdIcon::kOwnState2 |
                                                 CExtCmdIcon::kOwnState3)) != 0;
    if (bEnabled && bHover && !bPushed && !bOwnStates) {
      const COLORREF clrShadow = clrDisabledIcon != kNone ? clrDisabledIcon : GetColor(COLOR_3DSHADOW);
      pIcon->PaintSilhouette(this, hDC, clrShadow, pt.x, pt.y, -1, -1);
      pIcon->Paint(this, hDC, pt.x - 2, pt.y - 2, -1, -1, 2);
      return;
    }
  }
  // A given disabled colour turns the icon into a flat silhouette; otherwise image 1, the disabled
  // one, is used.
  if (!bEnabled) {
    if (clrDisabledIcon != kNone)
      pIcon->PaintSilhouette(this, hDC, clrDisabledIcon, pt.x, pt.y, -1, -1);
    else
      pIcon->Paint(this, hDC, pt.x, pt.y, -1, -1, 1);
    return;
  }
  // Image 3 is pushed, 2 is hover and 0 is normal. Pushed is tested first, so it wins when the
  // mouse is also over the button.
  pIcon->Paint(this, hDC, pt.x, pt.y, -1, -1, bPushed ? 3 : bHover ? 2 : 0);
}

void CExtPaintManager::PaintSysCmdGlyph(CDC& dc, UINT nSysCmdId, const RECT& rcIn, bool bSelected, bool bPushed,
                                        bool bEnabled) {
  const ExtPmGlyph* pGlyph = ExtPmSysCmdGlyph(nSysCmdId);
  // An id without a glyph draws nothing, so callers may pass any id.
  if (pGlyph == nullptr) return;
  const RECT rc = bPushed ? Offset(rcIn, GetPushedOffset()) : rcIn;
  // The disabled glyph looks engraved: a light copy one pixel right and down, then the shadow copy
  // over it. In the reverse order the light copy would cover the dark one.
  if (!bEnabled) {
    const COLORREF colorsLight[] = {0, GetColor(kExtClr3dHilightOut)};
    PaintGlyphCentered(dc, Offset(rc, SIZE{1, 1}), *pGlyph, colorsLight);
    const COLORREF colors[] = {0, GetColor(kExtClr3dShadowOut)};
    PaintGlyphCentered(dc, rc, *pGlyph, colors);
    return;
  }
  const COLORREF colors[] = {0, GetColor(bSelected ? kExtSysClrHighlightText : kExtClrTextOut)};
  PaintGlyphCentered(dc, rc, *pGlyph, colors);
}

// The arrow is text: the letter t or u drawn in the glyph font on an otherwise plain button. The
// two states are merged into one, and the painting goes through PaintPushButton, so each look
// draws its own body.
void CExtPaintManager::PaintPushButtonSimple(CDC& dc, bool bStateA, bool bStateB, bool bGlyphChoice,
                                             const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  // Compares by order, so the Office 2007 looks must keep the highest values in the enumeration.
  const bool bSkinned = GetPushButtonLook() >= ExtPmPushButtonLogic::kOffice2007;
  PushButtonPaintData data(pHelperSrc, true, rc, bGlyphChoice ? "t" : "u", nullptr, true, false, bStateA || bStateB,
                           false, true, true, false, false, kExtTextCenter | kExtTextVCenter, m_fonts[kFontGlyph], false, 0,
                           bSkinned);
  data.LParam = lParam;
  PaintPushButton(dc, data);
}

// The content every look draws over its face: the drop-down arrow, the
// icon or system glyph, the text and the focus rectangle.
void CExtPaintManager::PaintPushButtonContent(CDC& dc, PushButtonPaintData& d, const RECT& rcCaptionIn,
                                              const RECT& rcDropDown, bool bRightToLeft, bool bArrowPressed) {
  HDC hDC = dc.GetSafeHdc();
  const int eLook = GetPushButtonLook();
  const bool bClassic = eLook == ExtPmPushButtonLogic::kClassic;
  if (d.DropDown && !IsEmptyRc(rcDropDown)) {
    RECT rcArrow = bArrowPressed ? Offset(rcDropDown, GetPushedOffset()) : rcDropDown;
    const bool bOdd = ((rcArrow.right - rcArrow.left) & 1) != 0;
    // In right-to-left layout the part is widened by one pixel to correct the centring, at odd
    // widths in the classic look and at even widths in the others. A part 11 pixels wide becomes
    // 12 in the classic look and stays 11 in XP.
    if (bRightToLeft && (bClassic ? bOdd : !bOdd)) rcArrow.right += 1;
    COLORREF clrArrow;
    if (bClassic) {
      clrArrow = GetColor(d.Enabled ? kExtClrTextOut : kExtClr3dShadowOut, d.Source, d.LParam);
    } else {
      clrArrow = GetDropDownArrowColor(d.Enabled);
      // The look's own arrow colour comes first; the system colours are used only when it gives
      // none.
      if (clrArrow == kNone) clrArrow = GetColor(d.Enabled ? COLOR_BTNTEXT : COLOR_3DSHADOW, d.Source, d.LParam);
    }
    const COLORREF colors[] = {0, clrArrow};
    PaintGlyphCentered(dc, rcArrow, DropDownArrow(d.Horizontal), colors);
  }

  RECT rcCaption = rcCaptionIn;
  // Without a caption area the painting ends here, and the focus rectangle is left out as well.
  if (IsEmptyRc(rcCaption)) return;
  RECT rcText = rcCaption;
  if (d.Icon != nullptr && !d.Icon->IsEmpty()) {
    // The icon follows the forced direction only, not the one worked out in bRightToLeft, and
    // rcText comes back as the room left for the text.
    PaintPushButtonIcon(dc, d.Horizontal, d.Text, d.Icon, rcCaption, rcText, d.Pushed,
                        !ExtPmPushButtonLogic::IsIconGreyed(d), d.Hover, d.TextFormat,
                        d.ForceRightToLeft && d.Horizontal, d.ClrDisabledIcon);
    // Popup menu rows keep 3 more pixels free at the side where the text begins.
    if (d.Horizontal && ExtPmIsKindOfNamed(d.Source, "CExtPopupMenuWnd")) {
      if (bRightToLeft)
        rcText.right -= 3;
      else
        rcText.left += 3;
    }
  } else {
    // Without an icon the area is narrowed by 2 pixels on two sides. The system glyph and the text
    // then share this rectangle.
    if (d.Horizontal) {
      rcText.top += 2;
      rcText.bottom -= 2;
    } else {
      rcText.left += 2;
      rcText.right -= 2;
    }
    PaintSysCmdGlyph(dc, d.SysCmdId, rcText, false, d.Pushed, d.Enabled);
  }

  if (d.Text != nullptr && d.Text[0] != 0 && !IsEmptyRc(rcText)) {
    // In the classic look a pressed drop-down part leaves the text in place; in the others it
    // counts as a push too. The XP offset is 0,0, so there the text does not move in either case.
    const bool bTextPushed = bClassic ? bool(d.Pushed) : (d.Pushed || d.PushedDropDown);
    if (bTextPushed) rcText = Offset(rcText, GetPushedOffset());
    const COLORREF clrText =
        ExtPmResolve(*this, ExtPmPushButtonLogic::TextColor(d, ExtPmPushButtonLogic::ELook(eLook)), d.Source, d.LParam);
    const bool bEmboss = ExtPmPushButtonLogic::IsEmbossed(d, ExtPmPushButtonLogic::ELook(eLook));
    const COLORREF clrEmbossLight = GetColor(COLOR_3DHILIGHT, d.Source, d.LParam);
    const COLORREF clrEmbossShadow = GetColor(COLOR_3DSHADOW, d.Source, d.LParam);

    // Declared before the DC keeper and therefore destroyed after it. GDI does not delete a font
    // properly while it is selected into a DC, so this order must stay.
    OwnedFont turned;
    HFONT hFont = d.Font;
    // The manager's own fonts for vertical text are turned already; only a font given in the
    // record has to go through TurnedCopy. A default button without its own font is drawn in bold.
    if (hFont == NULL) {
      if (d.Horizontal)
        hFont = m_fonts[d.DefaultButton ? kFontBold : kFontNormal];
      else
        hFont = m_fonts[d.DefaultButton ? kFontBold270 : kFontNormal270];
    } else if (!d.Horizontal) {
      bool bOwned = false;
      hFont = TurnedCopy(hFont, bOwned);
      if (bOwned) turned.hFont = hFont;
    }
    ExtDcKeeper keep(hDC);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SelectObject(hDC, hFont);
    UINT nFlags = (bRightToLeft || d.RtlReading) ? DT_RTLREADING : 0;
    if (d.Horizontal) {
      // The same flags serve for measuring and drawing, or the measured size would not fit the
      // drawn text.
      nFlags |= d.WordBreak ? DT_WORDBREAK : DT_SINGLELINE;
      const SIZE size =
          MeasureTextRect(dc, d.Text, hFont, nFlags, d.WordBreak ? rcText.right - rcText.left : 0);
      RECT rcDraw = ExtPmPushButtonLogic::PlaceText(rcText, size, d.ContentAlign);
      // The right edge goes back to the full text width, so that the lines break where they did
      // when measured.
      if (d.WordBreak) rcDraw.right = rcDraw.left + (rcText.right - rcText.left);
      // Disabled text that is embossed is drawn twice, the light copy one pixel right and down and
      // the shadow copy over it. clrText is not used then.
      if (bEmboss) {
        ::SetTextColor(hDC, clrEmbossLight);
        RECT rcLight = Offset(rcDraw, SIZE{1, 1});
        ::DrawTextA(hDC, d.Text, -1, &rcLight, nFlags);
        ::SetTextColor(hDC, clrEmbossShadow);
      } else {
        ::SetTextColor(hDC, clrText);
      }
      ::DrawTextA(hDC, d.Text, -1, &rcDraw, nFlags);
    } else {
      // Turned text, centred in the caption; the mnemonic is underlined by hand.
      int nMarked = -1;
      // nMarked becomes the index of the mnemonic in the stripped copy and stays -1 without one.
      // The copy has no prefix signs left to interpret, hence DT_NOPREFIX below.
      const std::string copy = ExtPmPushButtonLogic::StripPrefix(d.Text, &nMarked);
      SIZE ext{0, 0};
      ::GetTextExtentPoint32A(hDC, copy.c_str(), static_cast<int>(copy.size()), &ext);
      // The extent is that of unturned text: cx is the length, which now runs down, and cy the
      // line height, which now runs across. The tops of the letters face right, so x is the right
      // edge of the column. In an area 20 wide and 100 high, text of 60 by 14 gets x at left + 3 +
      // 14 = 17 and y at top + 20.
      const LONG x = rcText.left + ((rcText.right - rcText.left) - ext.cy) / 2 + ext.cy;
      const LONG y = rcText.top + ((rcText.bottom - rcText.top) - ext.cx) / 2;
      // The turned letters extend to the left of x, outside the rectangle passed to DrawText, so
      // clipping to it would cut them off.
      const UINT nTurned = nFlags | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
      auto drawAt = [&](LONG dx, LONG dy, COLORREF clr) {
        ::SetTextColor(hDC, clr);
        RECT rc{x + dx, y + dy, x + dx + ext.cy, y + dy + ext.cx};
        ::DrawTextA(hDC, copy.c_str(), static_cast<int>(copy.size()), &rc, nTurned);
      };
      if (bEmboss) drawAt(1, 1, clrEmbossLight);
      const COLORREF clrInk = bEmboss ? clrEmbossShadow : clrText;
      drawAt(0, 0, clrInk);
      // Guards against text without a mnemonic and against a mark that lies past the last
      // character.
      if (nMarked >= 0 && nMarked < static_cast<int>(copy.size())) {
        SIZE before{0, 0}, mark{0, 0};
        ::GetTextExtentPoint32A(hDC, copy.c_str(), nMarked, &before);
        ::GetTextExtentPoint32A(hDC, copy.c_str() + nMarked, 1, &mark);
        TEXTMETRICA tm;
        ::GetTextMetricsA(hDC, &tm);
        // The baseline runs down at x less the ascent, and the underline lies one pixel to its
        // left, which is below the letters when read. With x at 17 and an ascent of 11 it is at 5.
        // It starts after the length of the text before the mark and is as long as the marked
        // character.
        const LONG xLine = x - tm.tmAscent - 1;
        ExtPmFillSolid(hDC, RECT{xLine, y + before.cx, xLine + 1, y + before.cx + mark.cx}, clrInk);
      }
    }
  }

  if (d.DrawFocusRect) {
    // The focus rectangle is inset 3 pixels from the whole button, drop-down part included. A
    // button 6 pixels wide or high has no room for it.
    RECT rcFocus{d.Rect.left + 3, d.Rect.top + 3, d.Rect.right - 3, d.Rect.bottom - 3};
    if (!IsEmptyRc(rcFocus)) {
      // Black on white is set because the dotted pattern is drawn with the DC's colours; leftover
      // text colours would change how it looks.
      ExtDcKeeper keep(hDC);
      ::SetTextColor(hDC, RGB(0, 0, 0));
      ::SetBkColor(hDC, RGB(255, 255, 255));
      ::DrawFocusRect(hDC, &rcFocus);
    }
  }
}

// Classic ------------------------------------------------------------------------------

void CExtPaintManager::PaintPushButton(CDC& dc, PushButtonPaintData& d) {
  if (IsEmptyRc(d.Rect) || dc.GetSafeHdc() == NULL) return;
  HDC hDC = dc.GetSafeHdc();
  const bool bRtl = d.IsRightToLeft();
  ExtPmPushButtonLogic::NormalizeFlags(d, ExtPmPushButtonLogic::kClassic);
  ExtDcKeeper keep(hDC);
  ::SetBkMode(hDC, TRANSPARENT);

  RECT rcDropDown, rcCaption;
  ExtPmPushButtonLogic::SplitDropDown(d, bRtl, DropDownExtent(d.Horizontal), rcDropDown, rcCaption);
  // A separated drop-down part has a face of its own. Otherwise the face is the whole button, and
  // being filled last it also covers the part under the arrow.
  const RECT rcFace = (d.DropDown && d.SeparatedDropDown) ? rcCaption : d.Rect;
  // A given background colour outweighs the transparent flag.
  const bool bFill = !(d.TransparentBackground && d.ClrBackground == kNone);
  const COLORREF clrBack = ExtPmResolve(*this, ExtPmPushButtonLogic::ClassicBackground(d), d.Source, d.LParam);
  auto fillPart = [&](const RECT& rc, bool bDropDownPart) {
    if (!bFill || IsEmptyRc(rc)) return;
    // The blend brush may not exist; the solid background then takes its place.
    if (ExtPmPushButtonLogic::ClassicUsesBlendBrush(d, bDropDownPart) && m_brushBlend[0].GetSafeHandle() != NULL)
      ::FillRect(hDC, &rc, m_brushBlend[0]);
    else
      ExtPmFillSolid(hDC, rc, clrBack);
  };
  if (d.DropDown) fillPart(rcDropDown, true);
  fillPart(rcFace, false);
  for (const ExtPmFrame3d& f : ExtPmPushButtonLogic::ClassicFrames(d, rcFace, rcDropDown))
    ExtPmDraw3dFrame(hDC, f.rc, GetColor(f.nTopLeft, d.Source, d.LParam), GetColor(f.nBottomRight, d.Source, d.LParam));
  PaintPushButtonContent(dc, d, rcCaption, rcDropDown, bRtl, ExtPmPushButtonLogic::IsPressedLook(d));
}

// XP and Office 2003 -----------------------------------------------------------------

SIZE CExtPaintManagerXP::GetPushedOffset() { return SIZE{0, 0}; }
// One option bit switches on the raised look for both icons and system glyphs.
bool CExtPaintManagerXP::IsRaisedHotGlyph() const { return (m_nLookOptions & kXpOption0) != 0; }
int CExtPaintManagerXP::GetPushButtonLook() const { return ExtPmPushButtonLogic::kXp; }

const int* CExtPaintManagerXP::GetButtonGradientIds() const {
  // The cast is unchecked, so m_pLook must point to an ExtPmLookColorsXP in this manager and in
  // those derived from it. The array stays in the look object and must not be kept beyond it.
  return static_cast<const ExtPmLookColorsXP&>(*m_pLook).m_arrClrIds2;
}

void CExtPaintManagerXP::PaintSysCmdGlyph(CDC& dc, UINT nSysCmdId, const RECT& rcIn, bool bSelected, bool bPushed,
                                          bool bEnabled) {
  const ExtPmGlyph* pGlyph = ExtPmSysCmdGlyph(nSysCmdId);
  if (pGlyph == nullptr) return;
  const RECT rc = bPushed ? Offset(rcIn, GetPushedOffset()) : rcIn;
  if (!bEnabled) {
    const COLORREF colors[] = {0, GetColor(COLOR_3DSHADOW)};
    PaintGlyphCentered(dc, rc, *pGlyph, colors);
    return;
  }
  const COLORREF colors[] = {0, GetColor(kExtClrTextOut)};
  // The raised glyph has its shadow at the normal place and the glyph itself 2 pixels left and up,
  // drawn second so that it lies on top. A pushed glyph is not raised.
  if (IsRaisedHotGlyph() && bSelected && !bPushed) {
    const COLORREF shadow[] = {0, GetColor(COLOR_3DSHADOW)};
    PaintGlyphCentered(dc, rc, *pGlyph, shadow);
    PaintGlyphCentered(dc, Offset(rc, SIZE{-2, -2}), *pGlyph, colors);
    return;
  }
  PaintGlyphCentered(dc, rc, *pGlyph, colors);
}

// The body has its own method so that the Office 2007 manager can fall back on it from its
// override.
void CExtPaintManagerXP::PaintPushButton(CDC& dc, PushButtonPaintData& d) { PaintPushButtonXp(dc, d); }

void CExtPaintManagerXP::PaintPushButtonXp(CDC& dc, PushButtonPaintData& d) {
  if (IsEmptyRc(d.Rect) || dc.GetSafeHdc() == NULL) return;
  HDC hDC = dc.GetSafeHdc();
  const bool bRtl = d.IsRightToLeft();
  ExtPmPushButtonLogic::NormalizeFlags(d, ExtPmPushButtonLogic::kXp);
  ExtDcKeeper keep(hDC);
  ::SetBkMode(hDC, TRANSPARENT);

  RECT rcDropDown, rcCaption;
  ExtPmPushButtonLogic::SplitDropDown(d, bRtl, DropDownExtent(d.Horizontal), rcDropDown, rcCaption);
  const bool bSeparated = d.DropDown && d.SeparatedDropDown;
  const RECT rcFace = bSeparated ? rcCaption : d.Rect;
  const int* pIds = GetButtonGradientIds();
  auto fillPart = [&](const RECT& rc, bool bDropDownPart) {
    // Some states have no fill at all, and whatever lies under the button then stays visible.
    if (IsEmptyRc(rc) || !ExtPmPushButtonLogic::XpFillsPart(d, bDropDownPart)) return;
    int nFirst, nSecond;
    // The call picks the two colour ids when the state has a gradient; when it returns false the
    // part is filled with one solid colour.
    if (ExtPmPushButtonLogic::XpGradientIds(d, bDropDownPart, pIds, nFirst, nSecond)) {
      const COLORREF clrFirst = GetColor(nFirst, d.Source, d.LParam);
      const COLORREF clrSecond = GetColor(nSecond, d.Source, d.LParam);
      // Vertical: the first colour at the top; horizontal: at the left.
      if (d.Horizontal)
        PaintGradientRect(dc, rc, clrSecond, clrFirst, true, 256);
      else
        PaintGradientRect(dc, rc, clrFirst, clrSecond, false, 256);
      return;
    }
    ExtPmFillSolid(hDC, rc,
                   ExtPmResolve(*this, ExtPmPushButtonLogic::XpBackground(d, bDropDownPart), d.Source, d.LParam));
  };
  // Without a separated part the face already covers the whole button, arrow area included, so a
  // single fill is enough.
  if (bSeparated) fillPart(rcDropDown, true);
  fillPart(rcFace, false);
  for (const ExtPmFrame3d& f : ExtPmPushButtonLogic::XpFrames(d, rcFace, rcDropDown)) {
    // XP frames are flat: the top-left colour is used for all four sides.
    const COLORREF clr = GetColor(f.nTopLeft, d.Source, d.LParam);
    ExtPmDraw3dFrame(hDC, f.rc, clr, clr);
  }
  PaintPushButtonContent(dc, d, rcCaption, rcDropDown, bRtl, ExtPmPushButtonLogic::IsPressedLook(d));
}

// Office 2007 ---------------------------------------------------------------------------

int CExtPaintManagerOffice2007_Impl::GetPushButtonLook() const { return ExtPmPushButtonLogic::kOffice2007; }
int CExtPaintManagerOffice2007_R1::GetPushButtonLook() const { return ExtPmPushButtonLogic::kOffice2007R1; }

// The bitmap is a strip of nFrames states, of which one is stretched over rc as a nine-part grid
// with its borders kept. False means that nothing was painted, for lack of a bitmap or of room.
bool CExtPaintManagerOffice2007_Impl::PaintSkinFrame(CDC& dc, const CExtBitmap& bmp, int nFrame, int nFrames,
                                                     const RECT& rc, const RECT& rcPadding) {
  if (bmp.IsEmpty() || IsEmptyRc(rc)) return false;
  const CSize size = bmp.GetSize();
  const RECT rcSrc = ExtPmPushButtonLogic::StripFrameRect(nFrame, nFrames, size.cx, size.cy);
  return bmp.AlphaBlendNineGrid(dc.GetSafeHdc(), rc, rcSrc, rcPadding, 2, true, false, 255);
}

void CExtPaintManagerOffice2007_Impl::PaintPushButton(CDC& dc, PushButtonPaintData& d) {
  if (IsEmptyRc(d.Rect) || dc.GetSafeHdc() == NULL) return;
  const bool bBarOrMenu =
      ExtPmIsKindOfNamed(d.Source, "CExtBarButton") || ExtPmIsKindOfNamed(d.Source, "CExtPopupMenuWnd");
  const CExtBitmap& bmpFace = (d.DropDown && d.SeparatedDropDown) ? m_bmpPushButtonSplit : m_bmpPushButton;
  // The XP body takes over at 8 bits per pixel or less, without a source, for toolbar buttons and
  // menu rows, and when the skin bitmap is missing. The decision comes before the record is
  // normalized, since PaintPushButtonXp does that by its own rules.
  if (ExtPmDeviceBits(dc.GetSafeHdc()) <= 8 || d.Source == nullptr || bBarOrMenu || bmpFace.IsEmpty()) {
    PaintPushButtonXp(dc, d);
    return;
  }
  HDC hDC = dc.GetSafeHdc();
  const bool bRtl = d.IsRightToLeft();
  ExtPmPushButtonLogic::NormalizeFlags(d, ExtPmPushButtonLogic::kOffice2007);
  ExtDcKeeper keep(hDC);
  ::SetBkMode(hDC, TRANSPARENT);
  // The cast to CWnd depends on the handle test: only a source that has a window handle is treated
  // as a window.
  CWnd* pWnd = ExtPmHwndOf(d.Source) != NULL ? static_cast<CWnd*>(d.Source) : nullptr;
  // The skin is alpha-blended, so the background must be there first or old pixels would show
  // through its transparent parts.
  if (pWnd != nullptr && g_pButtonPaintingOwnDc == nullptr) PaintDockerBackground(true, dc, pWnd, d.LParam);

  RECT rcDropDown, rcCaption;
  ExtPmPushButtonLogic::SplitDropDown(d, bRtl, DropDownExtent(d.Horizontal), rcDropDown, rcCaption);
  const ExtPmPushButtonLogic::SkinFrames frames = ExtPmPushButtonLogic::SkinFramesFor(d, kPushButtonFrames);
  if (d.DropDown && d.SeparatedDropDown) {
    PaintSkinFrame(dc, m_bmpPushButtonDropDown, frames.nDropDown, kPushButtonFrames, rcDropDown,
                   m_rcPushButtonPadding);
    PaintSkinFrame(dc, bmpFace, frames.nCaption, kPushButtonFrames, rcCaption, m_rcPushButtonPadding);
  } else {
    PaintSkinFrame(dc, bmpFace, frames.nCaption, kPushButtonFrames, d.Rect, m_rcPushButtonPadding);
  }
  // The arrow shifts only when the drop-down part itself is pressed, while the other two looks go
  // by IsPressedLook for the whole button.
  PaintPushButtonContent(dc, d, rcCaption, rcDropDown, bRtl, d.PushedDropDown);
}

void CExtPaintManagerOffice2007_Impl::PaintPushButtonSimple(CDC& dc, bool bStateA, bool bStateB, bool bGlyphChoice,
                                                            const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  // With an arrow skin the state is shown by its strip, frame 1 when either flag is set and frame
  // 0 otherwise. The record then does not carry the state, so it is not shown a second time.
  // Without the skin the record carries it, as in the base method.
  const bool bSkin = !m_bmpArrowButtonBk.IsEmpty() && !IsEmptyRc(rc);
  if (bSkin) PaintSkinFrame(dc, m_bmpArrowButtonBk, (bStateA || bStateB) ? 1 : 0, 2, rc, m_rcArrowButtonBkPadding);
  PushButtonPaintData data(pHelperSrc, true, rc, bGlyphChoice ? "t" : "u", nullptr, true, false,
                           !bSkin && (bStateA || bStateB), false, true, true, false, false, kExtTextCenter | kExtTextVCenter,
                           m_fonts[kFontGlyph], false, 0, true);
  data.LParam = lParam;
  PaintPushButton(dc, data);
}
