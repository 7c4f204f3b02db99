/*
 * Holds the geometry of a bar's non-client area: which edges get splitters, how the window is cut
 * into splitters, caption and client area, and what a point over those parts means.
 * LayoutNonClient carves the pieces from a window-relative rectangle, and HitTest takes splitter
 * rectangles of that kind. The extents it adds up are of the sort the minimum-extent functions
 * build on. The remaining functions choose a bar's size and layout mode for its docking state.
 * BarSizeForState is the one function here that may change stored sizes.
 */
#include "BarNcRules.h"

namespace barnc {

namespace {

bool In(const RECT& rc, const POINT& pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// CBRS_ style bits read here.
constexpr std::uint32_t kAlignTop = 0x2000, kAlignBottom = 0x8000, kSizeDynamic = 0x0004;
// LM_ modes.
constexpr std::uint32_t kLmStretch = 0x01, kLmFloatingDynamic = 0x06, kLmHorzDock = 0x0A, kLmVertDock = 0x10;

// Here all four edges can lose their splitter, since a nested dock bar has no side that must face
// the frame's interior.
void EdgesOfNested(const EdgeFacts& f, Edges& e) {
  if (f.bNestedHorizontal) {
    if (!f.bRowsBefore) e.top = false;
    if (!f.bRowsAfter) e.bottom = false;
    if (f.bFirst) e.left = false;
    if (f.bLast) e.right = false;
  } else {
    if (!f.bRowsBefore) e.left = false;
    if (!f.bRowsAfter) e.right = false;
    if (f.bFirst) e.top = false;
    if (f.bLast) e.bottom = false;
  }
}

// The edge facing the frame's interior keeps its splitter whatever lies around the bar: a top row
// can lose its top edge but not its bottom one. For right and bottom the outer rows come after the
// bar, hence bRowsAfter there.
void EdgesOfInnerRing(const EdgeFacts& f, Edges& e) {
  switch (f.eSide) {
    case kSideTop:
      if (!f.bRowsBefore) e.top = false;
      break;
    case kSideLeft:
      if (!f.bRowsBefore) e.left = false;
      break;
    case kSideRight:
      if (!f.bRowsAfter) e.right = false;
      break;
    case kSideBottom:
      if (!f.bRowsAfter) e.bottom = false;
      break;
    default:
      break;
  }
  if (IsHorizontalSide(f.eSide)) {
    if (f.bFirst) e.left = false;
    if (f.bLast) e.right = false;
  } else if (f.eSide != kSideNone) {
    if (f.bFirst) e.top = false;
    if (f.bLast) e.bottom = false;
  }
}

RECT Offset(const RECT& rc, int dx, int dy) { return RECT{rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy}; }

// Cuts the row splitter off the edge facing the frame's interior.
RECT CutRowSplitter(RECT& r, Side side, const Metrics& m) {
  RECT rc = r;
  switch (side) {
    case kSideTop:
      rc.top = r.bottom - m.frameWidthY;
      r.bottom = rc.top;
      break;
    case kSideBottom:
      rc.bottom = r.top + m.frameWidthY;
      r.top = rc.bottom;
      break;
    case kSideLeft:
      rc.left = r.right - m.frameWidthX;
      r.right = rc.left;
      break;
    default:
      rc.right = r.left + m.frameWidthX;
      r.left = rc.right;
      break;
  }
  return rc;
}

RECT CutTrailing(RECT& r, bool bHorizontalRows, const Metrics& m) {
  RECT rc = r;
  if (bHorizontalRows) {
    rc.left = r.right - m.frameWidthX;
    r.right = rc.left;
  } else {
    rc.top = r.bottom - m.frameWidthY;
    r.bottom = rc.top;
  }
  return rc;
}

RECT CutLeading(RECT& r, bool bHorizontalRows, const Metrics& m) {
  RECT rc = r;
  if (bHorizontalRows) {
    rc.right = r.left + m.frameWidthX;
    r.left = rc.right;
  } else {
    rc.bottom = r.top + m.frameWidthY;
    r.top = rc.bottom;
  }
  return rc;
}

// A fixed-size bar's caption: one pixel off each end of its length and one
// off the side facing the frame edge it is docked to.
void TrimFixedCaption(RECT& rc, bool bOnTop, Side side) {
  if (bOnTop) {
    ++rc.left;
    --rc.right;
  } else {
    ++rc.top;
    --rc.bottom;
  }
  switch (side) {
    case kSideTop: ++rc.top; break;
    case kSideBottom: --rc.bottom; break;
    case kSideLeft: ++rc.left; break;
    case kSideRight: --rc.right; break;
    default: break;
  }
}

void ClampToWindow(RECT& r, int w, int h) {
  // The near edges are limited first and the far edges then pushed up to them, so a window too
  // small for its parts gives an empty rectangle rather than an inverted one.
  if (r.left > w) r.left = w;
  if (r.top > h) r.top = h;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
}

}  // namespace

Side SideOfDockBarId(unsigned nId) {
  switch (nId) {
    case kDockBarTop: return kSideTop;
    case kDockBarBottom: return kSideBottom;
    case kDockBarLeft: return kSideLeft;
    case kDockBarRight: return kSideRight;
    default: return kSideNone;
  }
}

Edges GetEdgeSplitters(const EdgeFacts& f) {
  Edges e;
  // This test comes before the dock bar kind, so a fixed-size bar gets the default edges even
  // without a library dock bar.
  if (f.bFixed) return e;
  if (f.eKind == EdgeFacts::kNoLibraryDockBar) return Edges{false, false, false, false};
  if (f.bSingleEntryOrAbsent) return e;
  switch (f.eKind) {
    case EdgeFacts::kNestedDockBar: EdgesOfNested(f, e); break;
    case EdgeFacts::kInnerRing: EdgesOfInnerRing(f, e); break;
    default: break;  // the outer ring keeps all four
  }
  return e;
}

NcLayoutOut LayoutNonClient(const NcLayoutIn& in) {
  NcLayoutOut out;
  const int w = in.rcWindow.right - in.rcWindow.left, h = in.rcWindow.bottom - in.rcWindow.top;
  if (in.bFloating) {
    // A resizable floating bar keeps a one-pixel frame; a fixed-size one is
    // all client area.
    out.rcClient = in.rcWindow;
    if (!in.bFixed) out.rcClient = RECT{in.rcWindow.left + 1, in.rcWindow.top + 1, in.rcWindow.right - 1, in.rcWindow.bottom - 1};
    // The client rectangle is still in the coordinates of rcWindow here, so the limits are its
    // right and bottom, not its width and height.
    ClampToWindow(out.rcClient, in.rcWindow.right, in.rcWindow.bottom);
    out.bStoreRects = out.bStoreExtents = false;
    return out;
  }
  const bool bHorizontalRows = IsHorizontalSide(in.eSide);
  RECT r{0, 0, w, h};
  // The frame widths count whether or not a splitter is cut below, so the extents do not change
  // when a neighbour comes or goes.
  out.ncExtentX = in.m.frameWidthX;
  out.ncExtentY = in.m.frameWidthY;
  // Each cut shrinks r for the next, so the order decides who owns the corners: the row splitter
  // runs the full length and the other two stop short of it. With a frame width of 4, a 200 by 100
  // bar docked at the top has its row splitter at 96..100 and its trailing one at 196..200, from 0
  // to 96 down.
  if (in.bRowSplitter) out.rcRowSplitter = CutRowSplitter(r, in.eSide, in.m);
  if (in.bTrailingSplitter) out.rcTrailing = CutTrailing(r, bHorizontalRows, in.m);
  if (in.bLeadingSplitter) out.rcLeading = CutLeading(r, bHorizontalRows, in.m);
  if (in.bCaption) {
    if (in.bCaptionOnTop) {
      out.rcCaption = RECT{r.left, r.top, r.right, r.top + in.m.captionHeight};
      out.ncExtentY += in.m.captionHeight;
      r.top += in.m.captionHeight + 1;
    } else {
      out.rcCaption = RECT{r.left, r.top, r.left + in.m.captionHeight, r.bottom};
      out.ncExtentX += in.m.captionHeight;
      r.left += in.m.sideCaptionWidth + 1;
    }
    // Trimming comes after r has moved past the caption, so it narrows the caption without
    // enlarging the client area.
    if (in.bFixed) TrimFixedCaption(out.rcCaption, in.bCaptionOnTop, in.eSide);
  }
  ClampToWindow(r, w, h);
  // Only the client rectangle is moved back to the coordinates of rcWindow; the splitters and
  // caption stay relative to the window's corner.
  out.rcClient = Offset(r, in.rcWindow.left, in.rcWindow.top);
  return out;
}

int HitTest(const HitFacts& f) {
  if (f.bFixedOrFloating || f.bWindowIsClient) return kHtClient;
  if (In(f.rcRowSplitter, f.pt)) {
    // A splitter that may not be dragged answers nowhere instead of falling through to the client
    // area.
    if (!f.bCanResizeRows) return kHtNowhere;
    return f.bHorizontalRows ? kHtBottom : kHtRight;
  }
  if (In(f.rcTrailing, f.pt)) {
    if (f.bLastResizableInRow || !f.bCanResizeBars || !f.bCanDragTrailing) return kHtNowhere;
    return f.bHorizontalRows ? kHtRight : kHtBottom;
  }
  if (In(f.rcLeading, f.pt)) {
    if (f.bFirstInRow || f.bForeignEarlier || !f.bCanResizeBars || !f.bCanDragLeading) return kHtNowhere;
    return f.bHorizontalRows ? kHtLeft : kHtTop;
  }
  return kHtClient;
}

int MinExtentHorz(int ncExtentX, int nLeadingWidth, bool bCaptionOnTopOption) {
  const int n = ncExtentX + nLeadingWidth;
  // With the option set the result is at least 10: 7 becomes 10, while 11 stays 11.
  return (bCaptionOnTopOption && n < 11) ? 10 : n;
}

int MinExtentVert(int ncExtentY, int nLeadingHeight) { return ncExtentY + nLeadingHeight; }

SIZE LeadingSplitterShare(const RECT& rcLeading, Side eSide) {
  if (eSide == kSideNone) return SIZE{0, 0};
  if (IsHorizontalSide(eSide)) return SIZE{rcLeading.right - rcLeading.left, 0};
  return SIZE{0, rcLeading.bottom - rcLeading.top};
}

SIZE BarSizeForState(SizeState& s, bool bFloating, bool bHorizontal, bool bStretch, int nMinHorz, int nMinVert) {
  if (bFloating) return s.floating;
  if (bHorizontal) {
    // Stretching asks for 32767 along the row and leaves the stored length untouched.
    if (bStretch) return SIZE{32767, s.horz.cy};
    if (s.horz.cy < nMinHorz) s.horz.cy = nMinHorz;
    return s.horz;
  }
  if (bStretch) return SIZE{s.vert.cx, 32767};
  // The raised length is written back to the stored state, so IsAtMinimumLength then finds the bar
  // at its minimum.
  if (s.vert.cy < nMinVert) s.vert.cy = nMinVert;
  return s.vert;
}

std::uint32_t SizeParentMode(std::uint32_t dwBarStyle, bool bStretch, bool bFloating) {
  std::uint32_t nMode = bStretch ? kLmStretch : 0;
  if (bFloating && (dwBarStyle & kSizeDynamic) != 0) return nMode | kLmFloatingDynamic;
  // The modes are combined with the stretch bit: a docked, stretched bar with the top alignment
  // bit gives 0x01 | 0x0A = 0x0B.
  return nMode | ((dwBarStyle & (kAlignTop | kAlignBottom)) != 0 ? kLmHorzDock : kLmVertDock);
}

bool IsAtMinimumLength(const SizeState& s, Side eSide, int nMinHorz, int nMinVert) {
  if (eSide == kSideLeft || eSide == kSideRight) return s.vert.cy == nMinVert;
  if (eSide == kSideTop || eSide == kSideBottom) return s.horz.cx == nMinHorz;
  return false;
}

}  // namespace barnc
