/*
 * Turns the state of push buttons, check boxes and radio buttons into painting decisions (colours,
 * frame lines, skin frame numbers and rectangles) without drawing anything. The paint data records
 * carry the state in, and the logic methods read them. NormalizeFlags is the exception: it edits a
 * push button record, so it has to run before the methods that test its flags. SplitDropDown then
 * yields the parts that the frame methods outline, while the colour methods answer with a literal
 * colour or a palette id. Check and radio layout runs from TextArea through Place to FocusRect.
 */
#include "ExtPmButtonLogic.h"
#include "ExtWndChecks.h"

#include <algorithm>
#include <cstring>

namespace {

// Marks a colour that was not set. Its top byte is non-zero, so no RGB() value can equal it and
// black stays usable as a real colour.
const COLORREF kNone = COLORREF(-1);

using extchk::Inflated;
using extchk::IsEmptyRc;

}  // namespace

// Records ------------------------------------------------------------------------

PushButtonPaintData::PushButtonPaintData()
    : Horizontal(0), Flat(0), Hover(0), Pushed(0), Unused1(0), ExtraState(0), Enabled(0), DrawBorder(0),
      DrawFocusRect(0), DefaultButton(0), DropDown(0), TransparentBackground(0), SeparatedDropDown(0),
      PushedDropDown(0), Unused2(0), WordBreak(0), NoEmbossDisabledText(0), ForceRightToLeft(0), RtlReading(0),
      Unused3(0) {}

// Delegates to the default constructor so that flags without a parameter here, such as
// SeparatedDropDown, PushedDropDown and NoEmbossDisabledText, start at zero. A caller that needs
// them sets them afterwards.
PushButtonPaintData::PushButtonPaintData(CObject* pSource, bool bHorizontal, const RECT& rc, const char* pszText,
                                         CExtCmdIcon* pIcon, bool bFlat, bool bHover, bool bPushed,
                                         bool bExtraState, bool bEnabled, bool bDrawBorder, bool bDrawFocusRect,
                                         bool bDefaultButton, UINT nTextFormat, HFONT hFont, bool bDropDown,
                                         UINT nSysCmdId, bool bTransparentBackground)
    : PushButtonPaintData() {
  Source = pSource;
  Rect = rc;
  Text = pszText != nullptr ? pszText : "";
  Icon = pIcon;
  TextFormat = nTextFormat;
  Font = hFont;
  SysCmdId = nSysCmdId;
  Horizontal = bHorizontal;
  Flat = bFlat;
  Hover = bHover;
  Pushed = bPushed;
  ExtraState = bExtraState;
  Enabled = bEnabled;
  DrawBorder = bDrawBorder;
  DrawFocusRect = bDrawFocusRect;
  DefaultButton = bDefaultButton;
  DropDown = bDropDown;
  TransparentBackground = bTransparentBackground;
  // Derived once from the text format. Changing TextFormat later does not update it, so both have
  // to be changed together.
  ContentAlign = ContentAlignOf(nTextFormat);
}

// Translates text flags into content alignment bits. Centre wins when centre and right are both
// given, and left or top alignment is simply the absence of a bit, so a format with none of the
// three flags gives 0.
UINT PushButtonPaintData::ContentAlignOf(UINT nTextFormat) {
  UINT n = 0;
  if (nTextFormat & kExtTextCenter)
    n = kExtAlignCenterH;
  else if (nTextFormat & kExtTextRight)
    n = kExtAlignRight;
  if (nTextFormat & kExtTextVCenter) n |= kExtAlignCenterV;
  return n;
}

CheckRadioPaintData::CheckRadioPaintData()
    : BoxOnRight(0), MultiLine(0), Hover(0), Pushed(0), Enabled(0), DrawFocusRect(0), UnusedFlags(0) {}

// State and the Hover, Pushed and Enabled flags are stored separately and nothing here ties them
// together. State picks the image row while the flags pick the text colour, so the caller has to
// keep the two in agreement.
CheckRadioPaintData::CheckRadioPaintData(CObject* pSource, int nState, const RECT& rc, const char* pszText,
                                         UINT nTextAlign, HFONT hFont, bool bBoxOnRight, bool bMultiLine,
                                         bool bHover, bool bPushed, bool bEnabled, bool bDrawFocusRect)
    : CheckRadioPaintData() {
  State = nState;
  Source = pSource;
  Rect = rc;
  Text = pszText;
  TextAlign = nTextAlign;
  Font = hFont;
  BoxOnRight = bBoxOnRight;
  MultiLine = bMultiLine;
  Hover = bHover;
  Pushed = bPushed;
  Enabled = bEnabled;
  DrawFocusRect = bDrawFocusRect;
}

NcAreaButtonPaintData::NcAreaButtonPaintData(CObject* pSource, const RECT& rc, int nGlyphIndex, bool bHover,
                                             bool bPushed, bool bEnabled, bool bLightCaption, bool bActiveCaption,
                                             bool bNoExpand)
    : Source(pSource), Rect(rc), GlyphIndex(nGlyphIndex), Hover(bHover), Pushed(bPushed), Enabled(bEnabled),
      LightCaption(bLightCaption), ActiveCaption(bActiveCaption), NoExpand(bNoExpand), Unused(0) {}

ControlFramePaintData::ControlFramePaintData(CObject* pSource, const RECT& rc, bool bFirst, bool bHover,
                                             bool bEnabled, bool bFocused, bool bReadOnly)
    : Source(pSource), Rect(rc), First(bFirst), Hover(bHover), Enabled(bEnabled), Focused(bFocused),
      ReadOnly(bReadOnly), Unused(0) {}

ComboFramePaintData::ComboFramePaintData(CObject* pSource, const RECT& rc, bool bHover, bool bPushed, bool bEnabled)
    : m_pSource(pSource), m_rcField(rc), m_bHover(bHover), m_bPushed(bPushed), m_bEnabled(bEnabled), m_nUnused(0),
      m_bNoOuterBorder(0), m_nUnused2(0) {}

ControlFieldPaintData::ControlFieldPaintData(CObject* pSource, UINT nTextFormat, const char* pszText,
                                             const RECT& rcField, const RECT& rcText, bool bDropDown, bool bHover,
                                             bool bPushed, bool bEnabled)
    : Source(pSource), TextFormat(nTextFormat), Text(pszText != nullptr ? pszText : ""), FieldRect(rcField),
      TextRect(rcText), DropDown(bDropDown), Hover(bHover), Pushed(bPushed), Enabled(bEnabled), Unused(0) {}

ControlBarBordersPaintData::ControlBarBordersPaintData(CObject* pSource, const RECT& rcOuter, const RECT& rcInner,
                                                       bool bActive, bool bFloating, bool bCaptionA, bool bCaptionB)
    : Source(pSource), Outer(rcOuter), Inner(rcInner), Active(bActive), Floating(bFloating), CaptionA(bCaptionA),
      CaptionB(bCaptionB), Unused(0) {}

// Right-to-left is kept as a bit in Flags2, unlike the other switches, which have a field each.
DockingCaptionPaintData::DockingCaptionPaintData(CObject* pSource, const RECT& rcOuter, const RECT& rcInner,
                                                 bool bActive, bool bFloatingFrame, bool bVertical, bool bTextCaption,
                                                 const char* pszText, bool bRightToLeft)
    : Source(pSource), Outer(rcOuter), Inner(rcInner), Active(bActive), FloatingFrame(bFloatingFrame),
      Vertical(bVertical), TextCaption(bTextCaption), Unused(0), Text(pszText != nullptr ? pszText : ""),
      Flags2(bRightToLeft ? kRightToLeft : 0) {}

StatusPanePaintData::StatusPanePaintData(CObject* pSource, int nKind, DWORD dwStyle, const RECT& rc)
    : Source(pSource), Kind(nKind), Style(dwStyle), Rect(rc) {}

// Colours --------------------------------------------------------------------------

ExtPmColorChoice ExtPmColorChoice::FirstOf(std::initializer_list<COLORREF> colors, int nId) {
  // The first colour that is set wins, so callers list them from the most specific to the most
  // general. An empty list, or one holding nothing but kNone, falls through to the bare palette
  // id.
  for (COLORREF clr : colors)
    if (clr != kNone) return {clr, nId};
  return Id(nId);
}

// Push buttons -------------------------------------------------------------------

const COLORREF ExtPmPushButtonLogic::kR1DisabledText = RGB(140, 142, 140);

void ExtPmPushButtonLogic::NormalizeFlags(PushButtonPaintData& d, ELook eLook) {
  // This has to come before ExtraState is turned into Pushed, otherwise a disabled button with
  // ExtraState would look pressed. Pushed itself is left alone, so a disabled button that arrives
  // pushed keeps that flag.
  if (!d.Enabled) {
    d.DrawFocusRect = 0;
    d.Hover = 0;
    d.ExtraState = 0;
  }
  if (d.ExtraState) d.Pushed = 1;
  // In the classic look a split button loses its hover state while either part is down. As a
  // result ClassicUsesBlendBrush, which needs Hover, answers false for it.
  if (eLook == kClassic && d.SeparatedDropDown && (d.Pushed || d.PushedDropDown)) d.Hover = 0;
}

// Answers for the drop-down part. On a split button a press on the caption does not count here,
// while on an undivided one either flag presses the whole button.
bool ExtPmPushButtonLogic::IsPressedLook(const PushButtonPaintData& d) {
  return (d.Pushed && !d.SeparatedDropDown) || d.PushedDropDown;
}

// Cuts the button into a drop-down part and a caption part that meet without overlap. With a width
// of 100 and an extent of 12 the drop-down takes 88 to 100 and the caption 0 to 88; right to left
// they take 0 to 12 and 12 to 100. Without a drop-down its rectangle is empty, which the frame
// methods test for.
void ExtPmPushButtonLogic::SplitDropDown(const PushButtonPaintData& d, bool bRightToLeft, int nExtent,
                                         RECT& rcDropDown, RECT& rcCaption) {
  rcCaption = d.Rect;
  rcDropDown = RECT{0, 0, 0, 0};
  if (!d.DropDown) return;
  rcDropDown = d.Rect;
  if (d.Horizontal) {
    // The extent is capped at the button's width, so a button 10 wide with an extent of 12 gives
    // everything to the drop-down and leaves the caption zero width.
    const int n = std::min<LONG>(nExtent, d.Rect.right - d.Rect.left);
    if (bRightToLeft) {
      rcDropDown.right = rcDropDown.left + n;
      rcCaption.left += n;
    } else {
      rcDropDown.left = rcDropDown.right - n;
      rcCaption.right -= n;
    }
  } else {
    // A vertical button has its drop-down at the bottom, and reading direction plays no part.
    const int n = std::min<LONG>(nExtent, d.Rect.bottom - d.Rect.top);
    rcDropDown.top = rcDropDown.bottom - n;
    rcCaption.bottom -= n;
  }
}

ExtPmColorChoice ExtPmPushButtonLogic::ClassicBackground(const PushButtonPaintData& d) {
  // A colour given by the caller wins over the hover and pressed faces, so the fill then stays the
  // same in each state.
  if (d.ClrBackground != kNone) return {d.ClrBackground, 15};
  return ExtPmColorChoice::Id(d.Hover || d.Pushed ? kExtClr3dFaceIn : kExtClr3dFaceOut);
}

// The blend brush needs a button that is enabled, hovered and pressed and has no background colour
// of its own. The caption part goes by Pushed alone, while the drop-down part goes by
// IsPressedLook.
bool ExtPmPushButtonLogic::ClassicUsesBlendBrush(const PushButtonPaintData& d, bool bDropDownPart) {
  const bool bPressed = bDropDownPart ? IsPressedLook(d) : bool(d.Pushed);
  return d.Enabled && bPressed && d.Hover && d.ClrBackground == kNone;
}

// Lists the edges to draw, with the drop-down's edge ahead of the face's. Highlight followed by
// shadow makes an edge look raised, and the swapped order with the In colours makes it look
// sunken.
std::vector<ExtPmFrame3d> ExtPmPushButtonLogic::ClassicFrames(const PushButtonPaintData& d, const RECT& rcFace,
                                                              const RECT& rcDropDown) {
  std::vector<ExtPmFrame3d> frames;
  if (d.DropDown && d.SeparatedDropDown && !IsEmptyRc(rcDropDown)) {
    const bool bPressed = IsPressedLook(d);
    // A flat button shows a sunken part only if DrawBorder is set, and a raised part only if it is
    // hovered as well. A button that is not flat has one or the other at all times.
    if (bPressed && (!d.Flat || d.DrawBorder))
      frames.push_back({rcDropDown, kExtClr3dShadowIn, kExtClr3dHilightIn});
    else if (!bPressed && (!d.Flat || (d.Hover && d.DrawBorder)))
      frames.push_back({rcDropDown, kExtClr3dHilightOut, kExtClr3dShadowOut});
  }
  // The face sinks when either part is down, which differs from IsPressedLook. On a split button a
  // press on the drop-down therefore sinks both parts, while a press on the caption leaves the
  // drop-down raised.
  const bool bPushed = d.Pushed || d.PushedDropDown;
  if (!bPushed) {
    if (!d.Flat || (d.Hover && d.DrawBorder)) frames.push_back({rcFace, kExtClr3dHilightOut, kExtClr3dShadowOut});
    // Hovering a button that is not flat adds two edges on top of the face's own: one on the outer
    // rectangle and one a pixel inside it.
    if (!d.Flat && d.Hover) {
      frames.push_back({d.Rect, kExtClr3dShadowOut, kExtClr3dDkShadowOut});
      frames.push_back({Inflated(d.Rect, -1), kExtClr3dHilightOut, kExtClr3dShadowOut});
    }
  } else if (!d.Flat || d.DrawBorder) {
    frames.push_back({rcFace, kExtClr3dShadowIn, kExtClr3dHilightIn});
  }
  return frames;
}

ExtPmColorChoice ExtPmPushButtonLogic::XpBackground(const PushButtonPaintData& d, bool bDropDownPart) {
  if (d.ClrBackground != kNone) return {d.ClrBackground, 15};
  // The resting face depends on Flat. Past this test the button is hovered or has at least one
  // part pressed.
  if (!d.Hover && !d.Pushed && !d.PushedDropDown)
    return ExtPmColorChoice::Id(d.Flat ? kExtClr3dFaceOut : kExtSysClr3dFace);
  const bool bSeparated = d.SeparatedDropDown;
  // The parts of an undivided button go down together, while each part of a split button follows
  // its own flag. XpGradientIds uses the same rule, so the two must change together or the
  // gradient and the plain fill would disagree.
  const bool bPartPushed = bDropDownPart ? (d.PushedDropDown || (!bSeparated && d.Pushed))
                                         : (d.Pushed || (!bSeparated && d.PushedDropDown));
  if (bPartPushed) return ExtPmColorChoice::Id(d.Hover ? kExtXpClrHotPushedFace : kExtClr3dFaceIn);
  // While the caption of a split button is held down without hover, the drop-down goes back to the
  // resting face so that the press shows on one part alone.
  if (bDropDownPart && bSeparated && d.Pushed && !d.Hover) return ExtPmColorChoice::Id(kExtClr3dFaceOut);
  return ExtPmColorChoice::Id(kExtClr3dFaceIn);
}

// Picks a gradient pair from a table of six ids laid out as hover, pressed, and hover with
// pressed. A hovered and pressed part takes pair 2, which is entries 4 and 5. It returns false
// when a plain fill applies: no table, a background colour from the caller, or a part at rest.
bool ExtPmPushButtonLogic::XpGradientIds(const PushButtonPaintData& d, bool bDropDownPart, const int* pIds6,
                                         int& nFirst, int& nSecond) {
  nFirst = nSecond = -1;
  if (pIds6 == nullptr || d.ClrBackground != kNone) return false;
  const bool bSeparated = d.SeparatedDropDown;
  const bool bPartPushed = bDropDownPart ? (d.PushedDropDown || (!bSeparated && d.Pushed))
                                         : (d.Pushed || (!bSeparated && d.PushedDropDown));
  int nPair;
  if (d.Hover && bPartPushed)
    nPair = 2;
  else if (bPartPushed)
    nPair = 1;
  else if (d.Hover)
    nPair = 0;
  else
    return false;
  nFirst = pIds6[nPair * 2];
  nSecond = pIds6[nPair * 2 + 1];
  // A negative id in either slot means that this state has no gradient. The outputs may still hold
  // table values then, so callers must go by the return value.
  return nFirst >= 0 && nSecond >= 0;
}

bool ExtPmPushButtonLogic::XpFillsPart(const PushButtonPaintData& d, bool bDropDownPart) {
  // A background colour from the caller is painted even if the button is marked transparent.
  if (d.ClrBackground != kNone) return true;
  // The drop-down part at rest is not filled, so whatever was painted beneath it stays visible.
  if (bDropDownPart) return !d.TransparentBackground && (d.Hover || d.PushedDropDown);
  return !d.TransparentBackground;
}

// Passes the same colour id for both halves of each edge, which gives a flat line in place of a
// raised or sunken one.
std::vector<ExtPmFrame3d> ExtPmPushButtonLogic::XpFrames(const PushButtonPaintData& d, const RECT& rcFace,
                                                         const RECT& rcDropDown) {
  std::vector<ExtPmFrame3d> frames;
  const bool bAtRest = !d.Pushed && !d.PushedDropDown && !d.Hover;
  // The grey resting colour applies to buttons that are not flat. A flat button at rest gets no
  // frame at all, so its colour does not matter.
  const int nColor = (bAtRest && !d.Flat) ? kExtSysClr3dShadow : kExtXpClrHotBorder;
  const bool bPushed = d.Pushed || d.PushedDropDown;
  if (!bPushed) {
    if (!d.Flat) {
      frames.push_back({rcFace, nColor, nColor});
      if (d.Hover) frames.push_back({d.Rect, nColor, nColor});
    } else if (d.Hover && d.DrawBorder) {
      frames.push_back({rcFace, nColor, nColor});
    }
  } else if (!d.Flat || d.DrawBorder) {
    frames.push_back({rcFace, nColor, nColor});
  }
  if (d.DropDown && d.SeparatedDropDown && !IsEmptyRc(rcDropDown) &&
      (!d.Flat || (d.DrawBorder && (IsPressedLook(d) || d.Hover)))) {
    // The drop-down part shares its border line with the caption part.
    RECT rc = rcDropDown;
    // If the part starts right of the face it grows one pixel to the left, otherwise it lies on
    // the left and grows to the right. With a face of 0 to 88 and a part of 88 to 100, the frame
    // becomes 87 to 100 and its left line falls on the face's last column, avoiding a double line.
    if (d.Horizontal) {
      if (rc.left > rcFace.left)
        rc.left -= 1;
      else
        rc.right += 1;
    } else {
      rc.top -= 1;
    }
    frames.push_back({rc, nColor, nColor});
  }
  return frames;
}

// Chooses the skin frame for each part. Disabled beats pushed, pushed beats hover, and the default
// button look shows only when none of these applies.
ExtPmPushButtonLogic::SkinFrames ExtPmPushButtonLogic::SkinFramesFor(const PushButtonPaintData& d,
                                                                     int nFrameCount) {
  int nState;
  if (!d.Enabled)
    nState = 4;
  else if (d.Pushed)
    nState = 2;
  else if (d.Hover)
    nState = 1;
  else if (d.DefaultButton)
    nState = 3;
  else
    nState = 0;
  SkinFrames frames{nState, nState};
  // On a split button the hover or pushed look goes to one part and the other gets frame 5.
  // Hovering with PushedDropDown clear gives the caption 1 and the drop-down 5; with it set, the
  // caption gets 5 and the drop-down 1. In states 0, 3 and 4 both parts share one frame.
  if (d.SeparatedDropDown && (nState == 1 || nState == 2)) {
    if (d.PushedDropDown)
      frames.nCaption = 5;
    else
      frames.nDropDown = 5;
  }
  // Skins with fewer frames reuse their last one: with four frames, both 4 and 5 become 3. A count
  // of zero or less is treated as one frame.
  const int nLast = std::max(nFrameCount, 1) - 1;
  frames.nCaption = std::min(frames.nCaption, nLast);
  frames.nDropDown = std::min(frames.nDropDown, nLast);
  return frames;
}

// Frames are stacked from top to bottom with equal heights. The division drops any remainder: a
// height of 20 with 6 frames gives 3 rows each, so frame 5 covers rows 15 to 18 and the last two
// rows go unused. Frame numbers outside the strip are pulled to its nearest end.
RECT ExtPmPushButtonLogic::StripFrameRect(int nFrame, int nFrameCount, int cx, int cy) {
  const int nCount = std::max(nFrameCount, 1);
  const int nHeight = cy / nCount;
  const int n = std::min(std::max(nFrame, 0), nCount - 1);
  return RECT{0, n * nHeight, cx, (n + 1) * nHeight};
}

ExtPmColorChoice ExtPmPushButtonLogic::TextColor(const PushButtonPaintData& d, ELook eLook) {
  if (eLook == kClassic) {
    if (!d.Enabled) return ExtPmColorChoice::FirstOf({d.ClrDisabledText}, 15);
    // Falls back from the pushed colour to the hover colour and then to the normal one. Putting
    // kNone in the hover place makes FirstOf skip it while the pointer is elsewhere.
    if (d.Pushed) return ExtPmColorChoice::FirstOf({d.ClrPushedText, d.Hover ? d.ClrHoverText : kNone, d.ClrNormalText}, 18);
    if (d.Hover) return ExtPmColorChoice::FirstOf({d.ClrHoverText, d.ClrNormalText}, 18);
    return ExtPmColorChoice::FirstOf({d.ClrNormalText}, 18);
  }
  if (!d.Enabled) {
    // The fixed grey steps in only if the caller set no disabled colour. The R1 look thus ends
    // with a literal colour here, where the other looks would end with the palette id.
    const COLORREF clrDisabled =
        (eLook == kOffice2007R1 && d.ClrDisabledText == kNone) ? kR1DisabledText : d.ClrDisabledText;
    return ExtPmColorChoice::FirstOf({clrDisabled}, 16);
  }
  // Outside the classic look the pushed colour needs hover and press together. Hover or press
  // alone keeps the normal text colour, and ClrHoverText is not consulted.
  if (d.Hover && d.Pushed) return ExtPmColorChoice::FirstOf({d.ClrPushedText, d.ClrNormalText}, kExtXpClrPushedText);
  return ExtPmColorChoice::FirstOf({d.ClrNormalText}, 18);
}

// A disabled text colour from the caller turns embossing off, because the text is then drawn in
// that colour.
bool ExtPmPushButtonLogic::IsEmbossed(const PushButtonPaintData& d, ELook eLook) {
  return eLook == kClassic && !d.Enabled && d.ClrDisabledText == kNone && !d.NoEmbossDisabledText;
}

// Places measured text in the caption. With a caption of 50 by 20, text of 30 by 10 and both
// centre bits, the offsets are 10 and 5, so the text covers 10 to 40 across and 5 to 15 down.
RECT ExtPmPushButtonLogic::PlaceText(const RECT& rcCaption, const SIZE& sizeText, UINT nContentAlign) {
  RECT rc{rcCaption.left, rcCaption.top, rcCaption.left + sizeText.cx, rcCaption.top + sizeText.cy};
  const LONG nSpareX = (rcCaption.right - rcCaption.left) - sizeText.cx;
  const LONG nSpareY = (rcCaption.bottom - rcCaption.top) - sizeText.cy;
  LONG dx = 0, dy = 0;
  // Alignment moves the text only if there is room to spare. Text that is too wide starts at the
  // left edge, so its beginning stays visible and its end is cut.
  if (nSpareX > 0) {
    if (nContentAlign & kExtAlignCenterH)
      dx = nSpareX / 2;
    else if (nContentAlign & kExtAlignRight)
      dx = nSpareX;
  }
  if (nSpareY > 0 && (nContentAlign & kExtAlignCenterV)) dy = nSpareY / 2;
  rc.left += dx;
  rc.right += dx;
  rc.top += dy;
  rc.bottom += dy;
  // A text wider or taller than the caption keeps to the caption.
  rc.right = std::min(rc.right, rcCaption.right);
  rc.bottom = std::min(rc.bottom, rcCaption.bottom);
  return rc;
}

// Places the icon and hands the rest of the area to the text, with 3 pixels around the icon. In a
// horizontal area of 0 to 100 with an icon 16 wide, the icon starts at 3 and the text at 22. With
// right alignment the icon starts at 81 and the text runs from 3 to 78.
ExtPmPushButtonLogic::IconPlace ExtPmPushButtonLogic::PlaceIcon(bool bHorizontal, bool bHasText, const RECT& rcArea,
                                                                const SIZE& sizeIcon, UINT nTextFormat,
                                                                bool bRightToLeft) {
  const int kMargin = 3;
  IconPlace place{{rcArea.left, rcArea.top}, rcArea};
  const LONG cxArea = rcArea.right - rcArea.left, cyArea = rcArea.bottom - rcArea.top;
  const bool bCenter = (nTextFormat & kExtTextCenter) != 0;
  // Centre wins over right, as it does in ContentAlignOf, so the icon and the text agree when both
  // flags are given.
  const bool bRight = (nTextFormat & kExtTextRight) != 0 && !bCenter;
  const bool bVCenter = (nTextFormat & kExtTextVCenter) != 0;
  if (bHorizontal) {
    place.ptIcon.y = rcArea.top + (bVCenter || bRight ? (cyArea - sizeIcon.cy) / 2 : kMargin);
    // An icon without text is centred along the button, and the text rectangle stays the whole
    // area.
    if (!bHasText) {
      place.ptIcon.x = rcArea.left + (cxArea - sizeIcon.cx) / 2;
    } else if (bRight) {
      // The icon after the text.
      if (bRightToLeft) {
        place.ptIcon.x = rcArea.left + kMargin;
        place.rcText.left = place.ptIcon.x + sizeIcon.cx + kMargin;
        place.rcText.right -= kMargin;
      } else {
        place.ptIcon.x = rcArea.right - kMargin - sizeIcon.cx;
        place.rcText.right = place.ptIcon.x - kMargin;
        place.rcText.left += kMargin;
      }
    } else if (bRightToLeft) {
      place.ptIcon.x = rcArea.right - kMargin - sizeIcon.cx;
      place.rcText.right = place.ptIcon.x - kMargin;
    } else {
      place.ptIcon.x = rcArea.left + kMargin;
      place.rcText.left = place.ptIcon.x + sizeIcon.cx + kMargin;
    }
  } else {
    // In a vertical button the vertical-centre flag centres the icon across the width, because the
    // roles of the two axes are swapped. Reading direction has no effect in this branch.
    place.ptIcon.x = rcArea.left + (bVCenter || bRight ? (cxArea - sizeIcon.cx) / 2 : kMargin);
    if (!bHasText) {
      place.ptIcon.y = rcArea.top + (cyArea - sizeIcon.cy) / 2;
    } else if (bRight) {
      place.ptIcon.y = rcArea.bottom - kMargin - sizeIcon.cy;
      place.rcText.bottom = place.ptIcon.y - kMargin;
    } else {
      place.ptIcon.y = rcArea.top + kMargin;
      place.rcText.top = place.ptIcon.y + sizeIcon.cy + kMargin;
    }
  }
  // In a small area the margins can push one text edge past the other. An area 20 wide with a 16
  // pixel icon gives a left edge of 22 and a right edge of 20, so the right edge is moved to 22
  // and the width becomes zero, not negative.
  if (place.rcText.right < place.rcText.left) place.rcText.right = place.rcText.left;
  if (place.rcText.bottom < place.rcText.top) place.rcText.bottom = place.rcText.top;
  return place;
}

// Removes the '&' marks and reports where the marked character sits in the stripped text, or -1 if
// there is none. "Save && &Exit" becomes "Save & Exit" with 7 as the position. Null text gives an
// empty string and -1.
std::string ExtPmPushButtonLogic::StripPrefix(const char* pszText, int* pnMarked) {
  std::string out;
  int nMarked = -1;
  if (pszText != nullptr) {
    const size_t n = std::strlen(pszText);
    for (size_t i = 0; i < n; ++i) {
      if (pszText[i] != '&') {
        out += pszText[i];
        continue;
      }
      // A doubled '&' must be tested before the single one. Skipping its second half keeps that
      // half from being read as a mark for the next character.
      if (i + 1 < n && pszText[i + 1] == '&') {
        out += '&';
        ++i;
        continue;
      }
      // A single '&': it marks the next character, if there is one.
      if (nMarked < 0 && i + 1 < n) nMarked = static_cast<int>(out.size());
    }
  }
  if (pnMarked != nullptr) *pnMarked = nMarked;
  return out;
}

// Builds a six-frame strip from one face by appending tinted copies of it. The order matches the
// numbers SkinFramesFor returns: normal, hover, pushed, default, disabled, and the other part of a
// split button. Reordering the tints would show the wrong state.
std::vector<RGBQUAD> ExtPmPushButtonLogic::StateStrip(const std::vector<RGBQUAD>& frame) {
  // Each state mixes the face toward a colour by a per-cent part; the
  // disabled frame is grey first.
  struct Tint {
    COLORREF clr;
    int nPart;
    bool bGrey;
  } const kTints[6] = {
      {RGB(0, 0, 0), 0, false},         {RGB(255, 219, 115), 45, false}, {RGB(255, 165, 75), 55, false},
      {RGB(120, 165, 230), 30, false}, {RGB(255, 255, 255), 45, true}, {RGB(255, 255, 255), 40, false},
  };
  std::vector<RGBQUAD> out;
  out.reserve(frame.size() * 6);
  for (const Tint& t : kTints) {
    for (RGBQUAD q : frame) {
      int r = q.rgbRed, g = q.rgbGreen, b = q.rgbBlue;
      // The weights add up to 100, so white stays at 255 and the sum cannot overflow a byte.
      if (t.bGrey) r = g = b = (r * 30 + g * 59 + b * 11) / 100;
      // Adding 50 before the division rounds to the nearest value. A channel of 100 mixed 45 per
      // cent toward 255 gives 17025 / 100, which is 170. A part of 0 returns the channel
      // unchanged, so the first frame is an exact copy.
      r = (GetRValue(t.clr) * t.nPart + r * (100 - t.nPart) + 50) / 100;
      g = (GetGValue(t.clr) * t.nPart + g * (100 - t.nPart) + 50) / 100;
      b = (GetBValue(t.clr) * t.nPart + b * (100 - t.nPart) + 50) / 100;
      out.push_back(RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), q.rgbReserved});
    }
  }
  return out;
}

// Check boxes and radio buttons ------------------------------------------------------

const ExtPmCheckRadioLogic::StateRow& ExtPmCheckRadioLogic::Row(int nState) {
  // The state number is the row index: three check values for each of normal, pressed, hot and
  // disabled, in that order, so state 7 is checked and hot. Rows must not be reordered. Radio
  // buttons have no indeterminate image, so those rows give 0 for the radio theme and the
  // unchecked skin frame of the same interaction.
  static const StateRow kRows[kStateCount] = {
      // check theme, radio theme, check flags, radio flags, check frame, radio frame
      {1, 1, 0x000, 0x000, 0, 0},    // unchecked, normal
      {5, 5, 0x400, 0x400, 4, 4},    // checked, normal
      {9, 0, 0x408, 0x000, 8, 0},    // indeterminate, normal
      {3, 3, 0x200, 0x200, 2, 2},    // unchecked, pressed
      {7, 7, 0x600, 0x600, 6, 6},    // checked, pressed
      {11, 0, 0x608, 0x000, 10, 2},  // indeterminate, pressed
      {2, 2, 0x000, 0x000, 1, 1},    // unchecked, hot
      {6, 6, 0x400, 0x400, 5, 5},    // checked, hot
      {10, 0, 0x408, 0x000, 9, 1},   // indeterminate, hot
      {4, 4, 0x100, 0x100, 3, 3},    // unchecked, disabled
      {8, 8, 0x500, 0x500, 7, 7},    // checked, disabled
      {12, 0, 0x508, 0x000, 11, 3},  // indeterminate, disabled
  };
  // A state outside the table is shown as unchecked and normal.
  return kRows[(nState >= 0 && nState < kStateCount) ? nState : 0];
}

int ExtPmCheckRadioLogic::SkinFrame(int nState, bool bRadio, int nFrameCount) {
  const StateRow& row = Row(nState);
  const int nFrame = bRadio ? row.nRadioSkinFrame : row.nCheckSkinFrame;
  // A strip that is too short shows its last frame: with 8 frames, the indeterminate hot check box
  // asks for 9 and gets 7.
  return std::min(nFrame, std::max(nFrameCount, 1) - 1);
}

// Returns the room left beside the box, less one pixel on each side. In a rectangle from 0 to 100
// with a box 13 wide, the text gets 18 to 99 with the box on the left and 2 to 84 with it on the
// right.
RECT ExtPmCheckRadioLogic::TextArea(const CheckRadioPaintData& d, const SIZE& sizeBox) {
  RECT rc = d.Rect;
  if (d.BoxOnRight) {
    rc.left = d.Rect.left + 1;
    rc.right = d.Rect.right - sizeBox.cx - 2;
  } else {
    rc.left = d.Rect.left + sizeBox.cx + 4;
  }
  return Inflated(rc, -1);
}

// Works out the box, the text and the matching draw flags in one pass, so that the rectangle and
// the way text is aligned inside it cannot drift apart.
ExtPmCheckRadioLogic::Layout ExtPmCheckRadioLogic::Place(const CheckRadioPaintData& d, const SIZE& sizeBox,
                                                         const SIZE& sizeText) {
  Layout l;
  l.rcBox = RECT{d.Rect.left, d.Rect.top, d.Rect.left + sizeBox.cx, d.Rect.top + sizeBox.cy};
  if (d.BoxOnRight) {
    l.rcBox.left = d.Rect.right - sizeBox.cx;
    l.rcBox.right = d.Rect.right;
  }
  l.rcTextArea = TextArea(d, sizeBox);
  const RECT& a = l.rcTextArea;
  // Text larger than its area is cut to the area. The inner maximum covers a control narrower than
  // its box, where the area's width is negative and would otherwise give the text a negative
  // width.
  const LONG cx = std::min<LONG>(sizeText.cx, std::max<LONG>(a.right - a.left, 0));
  const LONG cy = std::min<LONG>(sizeText.cy, std::max<LONG>(a.bottom - a.top, 0));
  l.nDrawFlags = d.MultiLine ? 0x10 /* DT_WORDBREAK */ : 0x20 /* DT_SINGLELINE */;
  RECT& t = l.rcText;
  switch (d.TextAlign & CheckRadioPaintData::kAlignHorizontalMask) {
    case CheckRadioPaintData::kAlignRight:
      t.right = a.right;
      t.left = a.right - cx;
      l.nDrawFlags |= 0x02;  // DT_RIGHT
      break;
    case CheckRadioPaintData::kAlignCenter:
      t.left = a.left + (a.right - a.left - cx) / 2;
      t.right = t.left + cx;
      l.nDrawFlags |= 0x01;  // DT_CENTER
      break;
    // Left alignment adds no flag because DT_LEFT is zero.
    default:
      t.left = a.left;
      t.right = a.left + cx;
      break;
  }
  const LONG cyBox = sizeBox.cy;
  // The vertical alignment moves box and text together. Top alignment leaves the box where it was
  // first placed, and a value that is neither top nor bottom centres both.
  switch (d.TextAlign & CheckRadioPaintData::kAlignVerticalMask) {
    case CheckRadioPaintData::kAlignBottom:
      t.bottom = a.bottom;
      t.top = a.bottom - cy;
      l.rcBox.bottom = d.Rect.bottom;
      l.rcBox.top = d.Rect.bottom - cyBox;
      l.nDrawFlags |= 0x08;  // DT_BOTTOM
      break;
    case CheckRadioPaintData::kAlignTop:
      t.top = a.top;
      t.bottom = a.top + cy;
      break;
    default:
      t.top = a.top + (a.bottom - a.top - cy) / 2;
      t.bottom = t.top + cy;
      // The box is centred in the whole control and the text in its inset area. In a control 20
      // high, a box of 13 covers 3 to 16.
      l.rcBox.top = d.Rect.top + (d.Rect.bottom - d.Rect.top - cyBox) / 2;
      l.rcBox.bottom = l.rcBox.top + cyBox;
      l.nDrawFlags |= 0x04;  // DT_VCENTER
      break;
  }
  return l;
}

// Grows the text rectangle by 2 pixels and clips it to the text area.
RECT ExtPmCheckRadioLogic::FocusRect(const CheckRadioPaintData& d, const Layout& layout) {
  RECT rc = Inflated(layout.rcText, 2);
  const RECT& a = layout.rcTextArea;
  rc.left = std::max(rc.left, a.left);
  rc.top = std::max(rc.top, a.top);
  rc.right = std::min(rc.right, a.right);
  rc.bottom = std::min(rc.bottom, a.bottom);
  // The extra pixel toward the box comes after the clipping, so the rectangle may pass the text
  // area by one on that side. With the box on the left and area and text both starting at 18, the
  // edge goes to 16, back to 18 and ends at 17.
  if (d.BoxOnRight)
    rc.right += 1;
  else
    rc.left -= 1;
  return rc;
}

// Uses the same fallback order as the classic push button while enabled, so the hover colour
// counts here.
ExtPmColorChoice ExtPmCheckRadioLogic::TextColor(const CheckRadioPaintData& d) {
  if (!d.Enabled) return ExtPmColorChoice::FirstOf({d.ClrDisabledText}, 16);
  if (d.Pushed) return ExtPmColorChoice::FirstOf({d.ClrPushedText, d.Hover ? d.ClrHoverText : kNone, d.ClrNormalText}, 18);
  if (d.Hover) return ExtPmColorChoice::FirstOf({d.ClrHoverText, d.ClrNormalText}, 18);
  return ExtPmColorChoice::FirstOf({d.ClrNormalText}, 18);
}

MenuItemPaintData::MenuItemPaintData()
    : Popup(0), Selected(0), Checked(0), Radio(0), Indeterminate(0), Enabled(0), RarelyUsed(0), RarelyUsedPrev(0),
      RarelyUsedNext(0), NoIconArea(0), ArrowGlyph(0), SplitPopup(0), IconAreaCheckBox(0), IconAreaChecked(0),
      Reserved(0), FieldPressed(0), FieldUnused(0) {}

// The base constructor clears the flags that have no parameter here, such as NoIconArea,
// SplitPopup and IconAreaCheckBox. They stay off until the caller sets them.
MenuItemPaintData::MenuItemPaintData(CObject* pSource, const RECT& rcItem, const RECT& rcBackground,
                                     int nIconAreaWidth, const char* pszText, const char* pszAccelText,
                                     CExtCmdIcon* pIcon, bool bPopup, bool bSelected, bool bChecked, bool bRadio,
                                     bool bIndeterminate, bool bEnabled, bool bRarelyUsed, bool bRarelyUsedPrev,
                                     bool bRarelyUsedNext, UINT nSysCmdId, HFONT hFont)
    : MenuItemPaintData() {
  Source = pSource;
  ItemRect = rcItem;
  BackgroundRect = rcBackground;
  IconAreaWidth = nIconAreaWidth;
  Text = pszText != nullptr ? pszText : "";
  AccelText = pszAccelText != nullptr ? pszAccelText : "";
  Icon = pIcon;
  Popup = bPopup;
  Selected = bSelected;
  Checked = bChecked;
  Radio = bRadio;
  Indeterminate = bIndeterminate;
  Enabled = bEnabled;
  RarelyUsed = bRarelyUsed;
  RarelyUsedPrev = bRarelyUsedPrev;
  RarelyUsedNext = bRarelyUsedNext;
  SysCmdId = nSysCmdId;
  Font = hFont;
}
