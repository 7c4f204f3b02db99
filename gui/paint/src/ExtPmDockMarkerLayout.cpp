/*
 * Works out which images make up a docking marker, where each one goes, and how the drop highlight
 * is mixed into a bitmap. Layout is the main path: it picks an image by style and type, asks the
 * caller for its real size, places it in its box and, for the framed style, adds an outer frame.
 * The outline functions and BlendHighlight work independently of it. Marker types index the tables
 * directly, so the order top, bottom, left, right, centre must hold throughout.
 */
#include "ExtPmDockMarkerLayout.h"

#include <algorithm>

#include "ExtColor.h"

namespace ExtPmDockMarker {

namespace {

// Images by type 0-4: the plain style's and the framed styles'.
const ImageSpec kBaseImages[5] = {
    {30347, 43, 30}, {30343, 43, 30}, {30344, 30, 43}, {30345, 30, 43}, {30348, 83, 83}};
// Layout places images by the sizes its sizeOf callback reports, so the widths and heights listed
// here matter only as far as that callback uses them.
const ImageSpec kBeta2Images[5] = {
    {30392, 23, 26}, {30393, 23, 26}, {30390, 26, 23}, {30391, 26, 23}, {30394, 88, 88}};
const ImageSpec kOuterFrames[4] = {{30398, 29, 31}, {30399, 29, 31}, {30396, 31, 29}, {30397, 31, 29}};
const int kFramedMetric = 5;
const int kCrossMargin = 12;

bool IsArrow(int nType) { return nType >= kTop && nType <= kRight; }
bool IsVerticalEdge(int nType) { return nType == kLeft || nType == kRight; }

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

// Cuts a rectangle to the bitmap. One that lies wholly outside would come out inverted, so it is
// collapsed: 120 to 150 in a width of 100 becomes 120 to 120, which contains no pixel.
RECT Clamped(const RECT& rc, int nWidth, int nHeight) {
  RECT r{std::max<LONG>(rc.left, 0), std::max<LONG>(rc.top, 0), std::min<LONG>(rc.right, nWidth),
         std::min<LONG>(rc.bottom, nHeight)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool Contains(const RECT& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

// Within nBorder of the rectangle's sides across the far edge's direction,
// or of its far edge (the top edge when bFarTop, else the bottom one).
bool NearSidesOrFarEdge(const RECT& rc, int x, int y, int nBorder, bool bFarTop) {
  if (x < rc.left + nBorder || x >= rc.right - nBorder) return true;
  return bFarTop ? y < rc.top + nBorder : y >= rc.bottom - nBorder;
}

// Decides whether a pixel belongs to the border. A plain highlight has a border on four sides. A
// tab-shaped one leaves out the edges where the tab and the main part face each other, so the two
// read as one outline.
bool IsBorderPixel(const HighlightSpec& s, const RECT& rcMain, const RECT& rcTab, int x, int y) {
  if (s.nBorderWidth <= 0) return false;
  const int b = s.nBorderWidth;
  if (!s.bTabShape) return NearSidesOrFarEdge(rcMain, x, y, b, true) || y >= rcMain.bottom - b;
  if (Contains(rcTab, x, y) && NearSidesOrFarEdge(rcTab, x, y, b, s.bTabBorderTop)) return true;
  // The main part's far edge lies opposite the tab's: with the tab border on top, the main part is
  // closed at the bottom.
  return Contains(rcMain, x, y) && NearSidesOrFarEdge(rcMain, x, y, b, !s.bTabBorderTop);
}

// Moves each channel halfway to the target, so 100 toward 201 gives 150, and then shifts the
// result through HLS. The halving comes first, so the shift applies to the mixed colour and not to
// the target.
std::uint32_t BlendPixel(std::uint32_t old, COLORREF clr) {
  const int r = static_cast<int>((old >> 16) & 0xFF), g = static_cast<int>((old >> 8) & 0xFF),
            b = static_cast<int>(old & 0xFF);
  auto half = [](int from, int to) { return std::min(255, from + (to - from) / 2); };
  const COLORREF mixed = RGB(half(r, GetRValue(clr)), half(g, GetGValue(clr)), half(b, GetBValue(clr)));
  const COLORREF lit = AdjustColorHls(mixed, 0.0, 0.1, 0.0);
  return (static_cast<std::uint32_t>(GetRValue(lit)) << 16) | (static_cast<std::uint32_t>(GetGValue(lit)) << 8) |
         GetBValue(lit);
}

// The bitmap keeps red in the higher byte and blue in the lowest, while COLORREF has them the
// other way round, so the value cannot be copied as it is.
std::uint32_t PixelOf(COLORREF clr) {
  return (static_cast<std::uint32_t>(GetRValue(clr)) << 16) | (static_cast<std::uint32_t>(GetGValue(clr)) << 8) |
         GetBValue(clr);
}

}  // namespace

bool IsKnownStyle(int nStyle) { return nStyle == kStyleBase || IsBeta2Style(nStyle); }

bool IsBeta2Style(int nStyle) { return nStyle == kStyleBeta2A || nStyle == kStyleBeta2B; }

ImageSpec ArrowImage(int nStyle, int nType) {
  // An unknown style or type yields id 0, which Layout treats as a failure.
  if (!IsKnownStyle(nStyle) || nType < kTop || nType > kCentre) return ImageSpec{0, 0, 0};
  return IsBeta2Style(nStyle) ? kBeta2Images[nType] : kBaseImages[nType];
}

ImageSpec OuterFrameImage(int nType) { return IsArrow(nType) ? kOuterFrames[nType] : ImageSpec{0, 0, 0}; }

RECT Metrics(int nStyle) {
  const int n = IsBeta2Style(nStyle) ? kFramedMetric : 0;
  return RECT{n, n, n, n};
}

// Puts an image against the box edge its type names and centres it along that edge. An image 43
// wide in a box 100 wide covers 28 to 71. An image larger than the box is not shrunk and sticks
// out. A type without a place of its own gets the whole box back.
RECT PlaceInBox(int nType, const RECT& rcBox, SIZE size) {
  const LONG xMid = rcBox.left + (Width(rcBox) - size.cx) / 2;
  const LONG yMid = rcBox.top + (Height(rcBox) - size.cy) / 2;
  switch (nType) {
    case kTop:
      return RECT{xMid, rcBox.top, xMid + size.cx, rcBox.top + size.cy};
    case kBottom:
      return RECT{xMid, rcBox.bottom - size.cy, xMid + size.cx, rcBox.bottom};
    case kLeft:
      return RECT{rcBox.left, yMid, rcBox.left + size.cx, yMid + size.cy};
    case kRight:
      return RECT{rcBox.right - size.cx, yMid, rcBox.right, yMid + size.cy};
    case kCentre:
      return RECT{xMid, yMid, xMid + size.cx, yMid + size.cy};
    default:
      return rcBox;
  }
}

// Places the frame and gives the arrow's offset from the frame's corner. For the top marker, a 29
// by 31 frame with a 23 by 26 arrow gives 4 across, from 6 / 2 + 1, and 4 down.
FramePlacement PlaceOuterFrame(int nType, const RECT& rcBox, SIZE sizeFrame, SIZE sizeArrow, int nMetric) {
  FramePlacement p{PlaceInBox(nType, rcBox, sizeFrame), POINT{0, 0}};
  // Moved in from its edge by the metric.
  const POINT ptInward[4] = {{0, nMetric}, {0, -nMetric}, {nMetric, 0}, {-nMetric, 0}};
  if (IsArrow(nType)) {
    p.rc.left += ptInward[nType].x;
    p.rc.right += ptInward[nType].x;
    p.rc.top += ptInward[nType].y;
    p.rc.bottom += ptInward[nType].y;
  }
  const int nAcross = (nType == kTop || nType == kLeft) ? 4 : 3;
  if (IsVerticalEdge(nType))
    p.ptArrowOffset = POINT{nAcross, (sizeFrame.cy - sizeArrow.cy) / 2 + 1};
  else
    p.ptArrowOffset = POINT{(sizeFrame.cx - sizeArrow.cx) / 2 + 1, nAcross};
  return p;
}

// Pulls the cross's arrows inward over the centre image, by 10 pixels from the top and left and 8
// from the bottom and right, with a shift of one pixel along the edge.
POINT CentreNudge(int nType) {
  const POINT kNudges[4] = {{1, 10}, {1, -8}, {10, 1}, {-8, 1}};
  return IsArrow(nType) ? kNudges[nType] : POINT{0, 0};
}

// The margin is shared by opposite sides, so the box reaches 6 pixels past the centre image all
// round. A centre of 88 gives a box of 100.
RECT CrossBox(const RECT& rc, SIZE sizeCentre) {
  const SIZE size{sizeCentre.cx + kCrossMargin, sizeCentre.cy + kCrossMargin};
  return PlaceInBox(kCentre, rc, size);
}

// Fills the entries completely or not at all: a false return leaves the list empty. The empty type
// also gives an empty list but returns true, so callers must not read an empty list as a failure.
bool Layout(int nStyle, int nType, const RECT& rc, bool bInner, const std::function<SIZE(const ImageSpec&)>& sizeOf,
            std::vector<Entry>& entries) {
  entries.clear();
  if (!IsKnownStyle(nStyle) || nType < kEmpty || nType > kCross) return false;
  if (nType == kEmpty) return true;
  auto sized = [&](const ImageSpec& spec, SIZE& size) {
    size = sizeOf(spec);
    return spec.nId != 0 && size.cx > 0 && size.cy > 0;
  };
  auto single = [&](int nMarker, const RECT& rcBox, bool bOuter, Entry& e) {
    e = Entry{nMarker, rcBox, bOuter, ArrowImage(nStyle, nMarker), ImageSpec{0, 0, 0}, POINT{0, 0}};
    SIZE size;
    // An image without an id or with no area counts as failed to load.
    if (!sized(e.image, size)) return false;
    e.rc = PlaceInBox(nMarker, rcBox, size);
    if (!bOuter || !IsBeta2Style(nStyle)) return true;
    // A framed outer arrow: its frame must load too.
    e.frame = OuterFrameImage(nMarker);
    SIZE sizeFrame;
    if (!sized(e.frame, sizeFrame)) return false;
    const FramePlacement p = PlaceOuterFrame(nMarker, rcBox, sizeFrame, size, Metrics(nStyle).left);
    e.rc = p.rc;
    e.ptArrowOffset = p.ptArrowOffset;
    return true;
  };
  Entry e;
  // This comparison relies on the enumeration keeping the single markers, up to the centre, below
  // the two sets.
  if (nType <= kCentre) {
    if (!single(nType, rc, false, e)) return false;
    entries.push_back(e);
    return true;
  }
  if (nType == kOuterSet) {
    for (int k = kTop; k <= kRight; ++k) {
      // With bInner the arrows are not marked as outer, so they get no frame even in the framed
      // style.
      if (!single(k, rc, !bInner, e)) {
        entries.clear();
        return false;
      }
      entries.push_back(e);
    }
    return true;
  }
  // The cross: the centre first, then its arrows round it.
  Entry centre;
  if (!single(kCentre, rc, false, centre)) return false;
  entries.push_back(centre);
  // The box comes from the centre's measured size, which is why the centre is placed before its
  // arrows.
  const RECT rcBox = CrossBox(rc, SIZE{Width(centre.rc), Height(centre.rc)});
  for (int k = kTop; k <= kRight; ++k) {
    if (!single(k, rcBox, false, e)) {
      entries.clear();
      return false;
    }
    if (IsBeta2Style(nStyle)) {
      const POINT pt = CentreNudge(k);
      e.rc = RECT{e.rc.left + pt.x, e.rc.top + pt.y, e.rc.right + pt.x, e.rc.bottom + pt.y};
    }
    entries.push_back(e);
  }
  return true;
}

// Outlines three sides of an arrow in one-pixel lines and leaves open the side opposite the edge
// it stands for. Other types have no outline.
std::vector<RECT> HoverOutline(int nType, int cx, int cy) {
  const RECT top{0, 0, cx, 1}, bottom{0, cy - 1, cx, cy}, left{0, 0, 1, cy}, right{cx - 1, 0, cx, cy};
  switch (nType) {
    case kTop:
      return {top, left, right};
    case kBottom:
      return {bottom, left, right};
    case kLeft:
      return {top, bottom, left};
    case kRight:
      return {top, bottom, right};
    default:
      return {};
  }
}

// The lines are fixed coordinates in an image of 88 by 88 pixels, where 87 is the last row or
// column. A changed centre image needs new numbers.
std::vector<RECT> CentreArmOutline(int nArmType) {
  struct Line {
    int x, y, cx, cy;
  };
  static const Line kArms[4][3] = {
      {{29, 0, 29, 1}, {29, 0, 1, 23}, {57, 0, 1, 23}},
      {{29, 87, 29, 1}, {29, 64, 1, 24}, {57, 64, 1, 24}},
      {{0, 29, 23, 1}, {0, 57, 23, 1}, {0, 29, 1, 29}},
      {{64, 29, 24, 1}, {64, 57, 24, 1}, {87, 29, 1, 29}},
  };
  std::vector<RECT> out;
  if (!IsArrow(nArmType)) return out;
  for (const Line& l : kArms[nArmType]) out.push_back(RECT{l.x, l.y, l.x + l.cx, l.y + l.cy});
  return out;
}

void BlendHighlight(std::uint32_t* pPixels, int nWidth, int nHeight, const HighlightSpec& spec) {
  if (pPixels == nullptr || nWidth <= 0 || nHeight <= 0) return;
  const RECT rcWhole{0, 0, nWidth, nHeight};
  // Without a tab shape the whole bitmap is the main part and the tab is empty, so the rectangles
  // in the spec are ignored.
  const RECT rcMain = spec.bTabShape ? Clamped(spec.rcMain, nWidth, nHeight) : rcWhole;
  const RECT rcTab = spec.bTabShape ? Clamped(spec.rcTab, nWidth, nHeight) : RECT{0, 0, 0, 0};
  for (int y = 0; y < nHeight; ++y) {
    // Rows are stored from the bottom up: in a bitmap 10 high, y 0 is the last row in memory, row
    // 9.
    std::uint32_t* pRow = pPixels + static_cast<size_t>(nHeight - 1 - y) * static_cast<size_t>(nWidth);
    for (int x = 0; x < nWidth; ++x) {
      if (!Contains(rcMain, x, y) && !Contains(rcTab, x, y)) continue;
      if (spec.bLowDepth) {
        // At low colour depth alternate pixels are set in a checkerboard and the others keep their
        // value, so the background shows through without mixing. No border is drawn in this mode.
        if (((x + y) & 1) == 0) pRow[x] = PixelOf(spec.clrLowDepth);
        continue;
      }
      const bool bBorder = IsBorderPixel(spec, rcMain, rcTab, x, y);
      pRow[x] = BlendPixel(pRow[x], bBorder ? spec.clrBorder : spec.clrFill);
    }
  }
}

}  // namespace ExtPmDockMarker
