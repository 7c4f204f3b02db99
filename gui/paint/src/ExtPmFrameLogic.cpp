/*
 * Turns the state of caption buttons, control frames, grips, arrows, glyph buttons, combo boxes
 * and bar edges into plans made of rectangles, colour ids and glyph numbers. Nothing is drawn and
 * no state is kept: the functions work from their arguments and return results by value. Lists of
 * frames, dots and lines may hold a later entry that overlaps an earlier one, so their order
 * matters to whoever paints them. The strip functions supply the rectangle that the matching dot
 * or line functions fill, and the index functions choose an entry of a colour table or a cell of
 * an image strip.
 */
#include "ExtPmFrameLogic.h"

#include <algorithm>

#include "ExtMulDiv.h"
#include "ExtPmGlyphTable.h"
#include "ExtWndChecks.h"

namespace {

using extchk::Inflated;
RECT Offset(const RECT& rc, int dx, int dy) { return RECT{rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy}; }
RECT Square(LONG x, LONG y, LONG n) { return RECT{x, y, x + n, y + n}; }

// Odd extents lose their first column or row, so that a glyph centres on
// whole pixels.
RECT EvenedOut(const RECT& rc) {
  RECT r = rc;
  // The far edge stays put and the near one moves in: left 0, right 7 becomes left 1, right 7,
  // which is 6 wide. An even or empty extent is left alone.
  if (((r.right - r.left) & 1) != 0) r.left += 1;
  if (((r.bottom - r.top) & 1) != 0) r.top += 1;
  return r;
}

}  // namespace

// Caption buttons -------------------------------------------------------------------

RECT ExtPmCaptionButtonLogic::Normalized(const RECT& rc) {
  // Orders the edges so that left <= right and top <= bottom. The extents computed afterwards, and
  // the inflation of the result, rely on that order.
  return RECT{std::min(rc.left, rc.right), std::min(rc.top, rc.bottom), std::max(rc.left, rc.right),
              std::max(rc.top, rc.bottom)};
}

ExtPmCaptionButtonLogic::Classic ExtPmCaptionButtonLogic::PlanClassic(const NcAreaButtonPaintData& d) {
  // Hover counts only on an enabled button, so a disabled one falls through to the plain raised
  // frame below.
  const bool bHover = d.Hover && d.Enabled;
  Classic plan;
  // Normalising comes first because EvenedOut moves left and top inwards, which holds only when
  // they are the smaller edges.
  RECT rc = EvenedOut(Normalized(d.Rect));
  plan.nGlyph = d.GlyphIndex == kExtGlyphClose ? kExtGlyphCloseClassic : d.GlyphIndex;
  plan.bGlyphBlack = d.Enabled;
  if (!d.NoExpand) {
    rc = Inflated(rc, 1);
    // Left and top go one pixel beyond what Inflated gave, so width and height each gain one more
    // pixel than the inflation alone adds.
    rc.left -= 1;
    rc.top -= 1;
  }
  plan.rcFill = rc;
  // A pushed button moves its glyph one pixel right and down; the fill and the frames stay on rc.
  plan.rcGlyph = d.Pushed ? Offset(rc, 1, 1) : rc;
  // These numbers equal the Windows system colour indexes COLOR_3DFACE, COLOR_3DSHADOW,
  // COLOR_3DHIGHLIGHT and COLOR_3DDKSHADOW.
  enum : int { kFace = 15, kShadow = 16, kHighlight = 20, kDark = 21 };
  // Pushed is tested before hover, so a button that is both gets the single frame with shadow and
  // highlight exchanged. Hover alone gives two frames, the second one pixel inside the first.
  if (d.Enabled && d.Pushed) {
    plan.frames.push_back({rc, kShadow, kHighlight});
  } else if (bHover) {
    plan.frames.push_back({rc, kFace, kDark});
    plan.frames.push_back({Inflated(rc, -1), kHighlight, kShadow});
  } else {
    plan.frames.push_back({rc, kHighlight, kShadow});
  }
  return plan;
}

ExtPmCaptionButtonLogic::Xp ExtPmCaptionButtonLogic::PlanXp(const NcAreaButtonPaintData& d) {
  const bool bHover = d.Hover && d.Enabled;
  Xp plan;
  if (!d.Enabled)
    plan.glyph = ExtPmColorChoice::Id(16);
  else if (!bHover && !d.Pushed)
    plan.glyph = ExtPmColorChoice::Id((d.LightCaption && !d.ActiveCaption) ? 21 : 14);
  else
    plan.glyph = ExtPmColorChoice{RGB(0, 0, 0), 0};
  const RECT rc = Normalized(d.Rect);
  // rcFill and nFillId are set below even when bFill is false, so bFill has to be checked before
  // they are used.
  plan.bFill = bHover || d.Pushed;
  plan.rcFill = rc;
  plan.nFillId = d.Pushed ? kExtXpClrHotPushedFace : kExtClr3dFaceIn;
  plan.rcFrame = Inflated(rc, 1);
  plan.nFrameId = d.ActiveCaption ? kExtXpClrHotPushedFace : kExtXpClrHotBorder;
  // Here only the glyph rectangle is evened; the fill keeps the full button, unlike PlanClassic. A
  // button {0,0,21,20} fills all 21 columns and places its glyph in {1,0,21,20}.
  plan.rcGlyph = EvenedOut(rc);
  plan.nGlyph = (d.GlyphIndex == kExtGlyphClose && d.LightCaption && !d.NoExpand) ? kExtGlyphCloseLight
                                                                                  : d.GlyphIndex;
  return plan;
}

// Yields 0 to 7, two entries per state with the highlighted caption first. Pushed on a plain
// caption gives 1 * 2 + 1 = 3, and normal on a highlighted one gives 3 * 2 + 0 = 6.
int ExtPmCaptionButtonLogic::Office2007ColorIndex(const NcAreaButtonPaintData& d, bool bHighlightedCaption) {
  int nState = 3;  // normal
  if (!d.Enabled)
    nState = 0;
  else if (d.Pushed)
    nState = 1;
  else if (d.Hover)
    nState = 2;
  return nState * 2 + (bHighlightedCaption ? 0 : 1);
}

// Control frames ----------------------------------------------------------------------

int ExtPmControlFrameLogic::Office2007ColorIndex(const ControlFramePaintData& d) {
  // The result indexes pclrFrames2007 in Rings, so that table needs at least four entries.
  // Read-only shares the disabled entry, and focus outranks hover.
  if (!d.Enabled || d.ReadOnly) return 3;
  if (d.Focused) return 2;
  if (d.Hover) return 1;
  return 0;
}

// Builds three rings from the inside out. At rest they lie at inflations 2, 3 and 4 of d.Rect;
// with hover or focus they lie at 2, 2 and 3, so the second ring falls on the first and has to be
// painted after it.
std::vector<ExtPmFrameChoice> ExtPmControlFrameLogic::Rings(const ControlFramePaintData& d, ELook eLook,
                                                            const COLORREF* pclrFrames2007) {
  std::vector<ExtPmFrameChoice> rings;
  RECT rc = Inflated(d.Rect, 2);
  rings.push_back({rc, ExtPmColorChoice::Id(5), ExtPmColorChoice::Id(5)});
  if (!d.Hover && !d.Focused) rc = Inflated(rc, 1);
  // Unlike the step above, the colour choice also asks for Enabled, so a disabled control keeps
  // the plain colours whatever its hover and focus flags say.
  const bool bBoth = d.Enabled && d.Hover && d.Focused;
  const bool bOne = d.Enabled && (d.Hover || d.Focused);
  ExtPmColorChoice second[2], third[2];
  switch (eLook) {
    case kClassic:
      if (bBoth) {
        second[0] = ExtPmColorChoice::Id(21), second[1] = ExtPmColorChoice::Id(15);
        third[0] = ExtPmColorChoice::Id(16), third[1] = ExtPmColorChoice::Id(20);
      } else {
        second[0] = second[1] = ExtPmColorChoice::Id(bOne ? kExtSysClr3dShadow : kExtClr3dFaceOut);
        if (bOne) second[1] = ExtPmColorChoice::Id(20);
        third[0] = third[1] = ExtPmColorChoice::Id(kExtClr3dFaceOut);
      }
      break;
    case kXp:
      second[0] = second[1] = ExtPmColorChoice::Id(bOne ? kExtXpClrHotBorder : kExtClr3dFaceOut);
      third[0] = third[1] = ExtPmColorChoice::Id(bBoth ? kExtXpClrHotBorder : kExtClr3dFaceOut);
      break;
    case kOffice2007: {
      // Without a table the colour is COLORREF(-1), which RGB cannot produce, and the choice still
      // carries the id kExtClr3dFaceOut.
      const COLORREF clr = pclrFrames2007 != nullptr ? pclrFrames2007[Office2007ColorIndex(d)] : COLORREF(-1);
      second[0] = second[1] = ExtPmColorChoice{clr, kExtClr3dFaceOut};
      third[0] = third[1] = ExtPmColorChoice::Id(kExtClr3dFaceOut);
      break;
    }
  }
  rings.push_back({rc, second[0], second[1]});
  rc = Inflated(rc, 1);
  rings.push_back({rc, third[0], third[1]});
  return rings;
}

// Gives the area at inflation 2 at rest, 2 - 1 + 1 = 2 when enabled with hover or focus, 3 with
// both, and 1 when disabled with either flag set.
RECT ExtPmControlFrameLogic::KeptArea(const ControlFramePaintData& d) {
  int n = 2;
  if (d.Hover || d.Focused) n -= 1;
  if (d.Enabled && (d.Hover || d.Focused)) n += 1;
  if (d.Enabled && d.Hover && d.Focused) n += 1;
  return Inflated(d.Rect, n);
}

// Grips ---------------------------------------------------------------------------------

RECT ExtPmGripLogic::OfficeStrip(const RECT& rc) {
  const int kHeight = 3;  // dot 2 and shadow offset 1
  // The side margins are 36 pixels unless that leaves less than 10. A width of 82 leaves exactly
  // 10 and keeps them; a width of 81 leaves 9, so margins of 10 apply and the strip is 61 wide.
  RECT strip{rc.left + 36, rc.top, rc.right - 36, rc.bottom};
  if (strip.right - strip.left < 10) {
    strip.left = rc.left + 10;
    strip.right = rc.right - 10;
  }
  strip.top = rc.top + ((rc.bottom - rc.top) - kHeight) / 2;
  strip.bottom = strip.top + kHeight;
  return strip;
}

// Makes a light and a dark dot every 4 pixels while the dark dot still fits. A strip 10 wide gives
// x = 0, 4 and 8, so three pairs; one too narrow for a dot gives an empty list.
std::vector<ExtPmDot> ExtPmGripLogic::OfficeStripDots(const RECT& rcStrip) {
  const int kDot = 2, kPitch = 4;
  std::vector<ExtPmDot> dots;
  for (LONG x = rcStrip.left; x + kDot <= rcStrip.right; x += kPitch) {
    // The light dot goes in first because the two squares share one pixel, which the dark dot must
    // take.
    dots.push_back({Square(x + 1, rcStrip.top + 1, kDot), kExt2003ClrGripperLight});
    dots.push_back({Square(x, rcStrip.top, kDot), kExt2003ClrGripperDark});
  }
  return dots;
}

RECT ExtPmGripLogic::XpStrip(const RECT& rc, bool bHot) {
  const int kWidth = 33;
  // Centres a fixed width of 33: in a rectangle 100 wide the strip runs from 33 to 66. Right is a
  // placeholder until the next line.
  RECT strip{rc.left + ((rc.right - rc.left) - kWidth) / 2, rc.top, 0, rc.bottom};
  strip.right = strip.left + kWidth;
  const int nLoss = bHot ? 2 : 1;
  strip.top += nLoss;
  strip.bottom -= nLoss;
  return strip;
}

std::vector<RECT> ExtPmGripLogic::XpStripLines(const RECT& rcStrip) {
  std::vector<RECT> lines;
  // Lines are one pixel high with one clear row between them, so a strip 5 high gets rows 0, 2 and
  // 4.
  for (LONG y = rcStrip.top; y < rcStrip.bottom; y += 2) lines.push_back(RECT{rcStrip.left, y, rcStrip.right, y + 1});
  return lines;
}

// Fills a triangle in the bottom right corner: 3 pairs in the rightmost column, then 2, then 1.
// For right = 20 the dark dots stand at x = 18, 14 and 10. The light dot lies up and left here,
// opposite to OfficeStripDots.
std::vector<ExtPmDot> ExtPmGripLogic::GripperDots(const RECT& rc) {
  const int kDot = 2, kPitch = 4;
  std::vector<ExtPmDot> dots;
  for (int nColumn = 0; nColumn < 3; ++nColumn) {
    const LONG x = rc.right - kDot - nColumn * kPitch;
    for (int nRow = 0; nRow < 3 - nColumn; ++nRow) {
      const LONG y = rc.bottom - kDot - nRow * kPitch;
      dots.push_back({Square(x - 1, y - 1, kDot), kExt2003ClrGripperLight});
      dots.push_back({Square(x, y, kDot), kExt2003ClrGripperDark});
    }
  }
  return dots;
}

std::vector<ExtPmGripLogic::Line> ExtPmGripLogic::GripperLines(const RECT& rc) {
  std::vector<Line> lines;
  // a runs along the last row and b along the right edge, and both fall by the same amount, which
  // keeps the lines at 45 degrees. With right = bottom = 20 the first line goes from (18,19) to
  // (20,17), and the groups start at a = 18, 14 and 10.
  LONG a = rc.right - 2, b = rc.bottom - 3;
  for (int i = 0; i < 3; ++i) {
    lines.push_back({POINT{a, rc.bottom - 1}, POINT{rc.right, b}, false});
    --a, --b;
    lines.push_back({POINT{a, rc.bottom - 1}, POINT{rc.right, b}, false});
    --a, --b;
    lines.push_back({POINT{a, rc.bottom - 1}, POINT{rc.right, b}, true});
    a -= 2, b -= 2;
  }
  return lines;
}

// Arrow glyphs -------------------------------------------------------------------------

char ExtPmArrowGlyphLogic::Character(bool bReverse, bool bHorizontal) {
  if (bHorizontal) return bReverse ? '3' : '4';
  return bReverse ? '5' : '6';
}

int ExtPmArrowGlyphLogic::GlyphSize(const RECT& rc) {
  // A reversed rectangle counts as side 0, so the minimum size of 6 applies. A rectangle of 18 by
  // 30 gives 18 * 2 / 3 = 12.
  const int nSide = std::max<LONG>(0, std::min(rc.right - rc.left, rc.bottom - rc.top));
  return std::max(6, ExtMulDiv(nSide, 2, 3));
}

int ExtPmArrowGlyphLogic::PointSizeTenths(int nGlyphSize, int nDpi) {
  // A higher resolution lowers the result: size 12 gives 120 at 96 dpi and 60 at 192. A dpi of
  // zero or less counts as 96, which also avoids a division by zero.
  return ExtMulDiv(nGlyphSize * 10, 96, nDpi > 0 ? nDpi : 96);
}

RECT ExtPmArrowGlyphLogic::Place(const RECT& rc, const SIZE& sizeMeasured) {
  RECT r;
  r.left = rc.left + ((rc.right - rc.left) - sizeMeasured.cx) / 2;
  r.top = rc.top + ((rc.bottom - rc.top) - sizeMeasured.cy) / 2;
  // An even width is moved one pixel right of the centred place. In a span of 0 to 20, a width of
  // 8 starts at 6 + 1 = 7, while a width of 7 starts at 6.
  if ((sizeMeasured.cx & 1) == 0) r.left += 1;
  r.right = r.left + sizeMeasured.cx;
  r.bottom = r.top + sizeMeasured.cy;
  return r;
}

// Glyph buttons -------------------------------------------------------------------------

bool ExtPmGlyphButtonLogic::IsVertical(const RECT& rc) { return (rc.bottom - rc.top) > (rc.right - rc.left); }

// Classic has no fill, XP has one flat colour, and the remaining looks use a gradient once the
// button is hovered or pushed and a flat colour at rest.
ExtPmGlyphButtonLogic::Face ExtPmGlyphButtonLogic::FaceOf(ELook eLook, const RECT& rc, bool bEnabled, bool bStyleA,
                                                          bool bPushed, bool bHover) {
  if (!bEnabled) bPushed = bHover = false;
  Face face{false, false, 0, -1, -1, true};
  if (eLook == kClassic) return face;
  face.bFill = true;
  face.nFillId = bStyleA ? kExtClr3dFaceOut : kExtSysClr3dFace;
  if (eLook == kXp) {
    if (bHover)
      face.nFillId = bPushed ? kExtXpClrHotPushedFace : kExtClr3dFaceIn;
    else if (bPushed)
      face.nFillId = kExtXpClrHotPushedFace;
    return face;
  }
  if (!bHover && !bPushed) return face;
  face.bGradient = true;
  if (bHover && bPushed)
    face.nFirstId = kExt2003ClrButtonHotPushedFirst, face.nSecondId = kExt2003ClrButtonHotPushedSecond;
  else if (bHover)
    face.nFirstId = kExt2003ClrButtonHotFirst, face.nSecondId = kExt2003ClrButtonHotSecond;
  else
    face.nFirstId = kExt2003ClrButtonPushedFirst, face.nSecondId = kExt2003ClrButtonPushedSecond;
  // A square button counts as not vertical. On a taller one the gradient runs across instead, and
  // its two ends are exchanged.
  face.bVerticalGradient = !IsVertical(rc);
  if (!face.bVerticalGradient) std::swap(face.nFirstId, face.nSecondId);
  return face;
}

std::vector<ExtPmFrame3d> ExtPmGlyphButtonLogic::Frames(ELook eLook, const RECT& rc, bool bEnabled,
                                                        bool bGlyphOption, bool bStyleA, bool bStyleB, bool bPushed,
                                                        bool bHover) {
  if (!bEnabled) bPushed = bHover = false;
  std::vector<ExtPmFrame3d> frames;
  if (eLook == kClassic) {
    if (bPushed) {
      // bStyleA without bStyleB means no frame, even while pushed.
      if (!(bStyleA && !bStyleB)) frames.push_back({rc, kExtClr3dHilightIn, kExtClr3dShadowIn});
      return frames;
    }
    if (!bStyleA || (bHover && bStyleB)) frames.push_back({rc, kExtClr3dShadowOut, kExtClr3dHilightOut});
    if (!bStyleA && bHover) {
      // These two go over the frame already listed: the first uses the same rectangle with darker
      // colours, the second lies one pixel inside.
      frames.push_back({rc, kExtClr3dDkShadowOut, kExtClr3dShadowOut});
      frames.push_back({Inflated(rc, -1), kExtClr3dShadowOut, kExtClr3dHilightOut});
    }
    return frames;
  }
  const bool bDrawn = bPushed ? (!bStyleA || bStyleB) : (!bStyleA || (bHover && bStyleB));
  if (!bDrawn) return frames;
  // At rest only a button without bStyleA reaches this point, since bDrawn needs hover or pushed
  // for the others.
  int nColor;
  if (eLook == kXp)
    nColor = (!bHover && !bPushed && !bStyleA) ? kExtSysClr3dShadow : kExtXpClrHotBorder;
  else
    nColor = (IsVertical(rc) || bGlyphOption) ? kExtXpClrHotBorder : kExtSysClr3dShadow;
  frames.push_back({rc, nColor, nColor});
  return frames;
}

// Combo frames --------------------------------------------------------------------------

int ExtPmComboFrameLogic::StateIndex(const ComboFramePaintData& d) {
  // These numbers can serve as the cell index of CellRect, with disabled outranking pushed and
  // pushed outranking hover.
  if (!d.m_bEnabled) return 3;
  if (d.m_bPushed) return 2;
  if (d.m_bHover) return 1;
  return 0;
}

RECT ExtPmComboFrameLogic::CellRect(int nIndex, const SIZE& sizeCell, int nStripHeight) {
  if (sizeCell.cx <= 0 || sizeCell.cy <= 0 || nStripHeight < sizeCell.cy) return RECT{0, 0, 0, 0};
  const int nCells = nStripHeight / sizeCell.cy;
  // An index beyond the strip takes the last cell. A strip 60 high with cells 20 high has 3 cells,
  // so index 3 yields rows 40 to 60.
  const int n = std::max(0, std::min(nIndex, nCells - 1));
  return RECT{0, n * sizeCell.cy, sizeCell.cx, (n + 1) * sizeCell.cy};
}

ExtPmComboFrameLogic::OwnFrame ExtPmComboFrameLogic::PlanOwnFrame(const RECT& rcField, int nButtonWidth, bool bInMenu,
                                                                  bool bOffice2007) {
  OwnFrame f;
  f.rcField = bInMenu ? rcField : Inflated(rcField, -1);
  // r refers to the field just stored, so button and edit are measured from the deflated field
  // outside a menu. In a menu, {0,0,100,20} with button width 15 gives an edit area {1,1,83,19}
  // and a button {85,0,100,20}, or {88,1,99,19} for Office 2007.
  const RECT& r = f.rcField;
  if (bOffice2007 && bInMenu)
    f.rcButton = RECT{r.right - nButtonWidth + 3, r.top + 1, r.right - 1, r.bottom - 1};
  else
    f.rcButton = RECT{r.right - nButtonWidth, r.top, r.right, r.bottom};
  f.rcEdit = RECT{r.left + 1, r.top + 1, r.right - nButtonWidth - 2, r.bottom - 1};
  return f;
}

ExtPmComboFrameLogic::Button ExtPmComboFrameLogic::ButtonOf(const ComboFramePaintData& d, ELook eLook) {
  switch (eLook) {
    case kClassic:
      // A pushed classic button does not report hover as well, whereas the XP case passes both
      // flags on.
      return Button{d.m_bHover && !d.m_bPushed, bool(d.m_bPushed), bool(d.m_bEnabled), false};
    case kXp:
      return Button{bool(d.m_bHover), bool(d.m_bPushed), bool(d.m_bEnabled), !d.m_bEnabled};
    case kOffice2003:
    default:
      return Button{d.IsHot(), bool(d.m_bPushed), true, !d.IsHot()};
  }
}

// Bar services --------------------------------------------------------------------------

RECT ExtPmBarServicesLogic::EdgeInsets(bool bFirst, bool bSecond, bool bThird) {
  // The RECT holds four margins, not a position. bFirst wins over bSecond; bFirst with bThird
  // gives left 2, top 3, right 3, bottom 3.
  RECT rc{0, 3, 0, 3};
  if (bFirst) {
    rc.right = 3;
    rc.left = bThird ? 2 : 0;
  } else if (bSecond) {
    rc.left = 3;
    rc.right = bThird ? 2 : 0;
  }
  return rc;
}
