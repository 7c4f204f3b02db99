// The control bar's non-client area and sizes, decided without windows:
// which edges of a docked bar may carry splitters, where the splitters and
// the caption go and what is left for the client area, what a point over
// the non-client area hits, the minimum extents, the size for each docking
// state and the layout modes. The bar (ExtControlBar.h) gathers the facts
// from its windows and carries the answers out.
//
// Rectangles of the non-client parts are in window coordinates (relative
// to the top-left of the bar's window rectangle).
//
// Pixel rules chosen here where the docking model leaves them open:
//  - The row splitter runs the whole length of its edge (it owns both
//    corners); the trailing and leading splitters run across what the row
//    splitter leaves.
//  - The caption lies inside the splitters; a top caption spans the
//    remaining width, a side caption the remaining height.
//  - A fixed-size bar's caption loses one pixel at each end of its length
//    and one pixel on the side facing the frame edge the bar is docked to
//    (top, bottom, left or right), whatever the caption's direction.
//  - A fixed-size floating bar keeps its whole window as client area.
//
// Classes in this file: barnc::Side, barnc::Edges, barnc::EdgeFacts,
// barnc::Metrics, barnc::NcLayoutIn, barnc::NcLayoutOut, barnc::HitFacts,
// barnc::SizeState. Functions: barnc::SideOfDockBarId, barnc::GetEdgeSplitters,
// barnc::LayoutNonClient, barnc::HitTest, barnc::MinExtentHorz,
// barnc::MinExtentVert, barnc::LeadingSplitterShare, barnc::BarSizeForState, barnc::SizeParentMode,
// barnc::IsAtMinimumLength.
#ifndef ORVO_GUI_BARNCRULES_H
#define ORVO_GUI_BARNCRULES_H

#include <cstdint>

#include "ExtNcFrameLogic.h"
#include "afxwintypes.h"

namespace barnc {

// Hit-test codes: the core's, which the themed frames answer too.
using ExtNcFrame::kHtBottom;
using ExtNcFrame::kHtCaption;
using ExtNcFrame::kHtClient;
using ExtNcFrame::kHtLeft;
using ExtNcFrame::kHtNowhere;
using ExtNcFrame::kHtRight;
using ExtNcFrame::kHtTop;

// Dock bar ids and the sides they stand for.
enum : unsigned {
  kDockBarTop = 59419,
  kDockBarLeft = 59420,
  kDockBarRight = 59421,
  kDockBarBottom = 59422,
  kDockBarFloat = 59423,
};
enum Side : int { kSideNone = 0, kSideTop, kSideBottom, kSideLeft, kSideRight };
Side SideOfDockBarId(unsigned nId);
inline bool IsHorizontalSide(Side s) { return s == kSideTop || s == kSideBottom; }

// Edges of a docked bar that may carry splitters.
struct Edges {
  bool left = true, top = true, right = true, bottom = true;
};

// What the edge query needs to know about the bar's place.
struct EdgeFacts {
  enum DockKind : int {
    kNoLibraryDockBar,  // no dock site, or a dock bar that is not the library's
    kNestedDockBar,     // a dock bar inside a nested container
    kOuterRing,         // a side dock bar of ring 0
    kInnerRing,         // a side dock bar of a deeper ring
  };
  bool bFixed = false;
  DockKind eKind = kNoLibraryDockBar;
  Side eSide = kSideNone;          // side of a side dock bar
  bool bNestedHorizontal = true;   // orientation of a nested dock bar
  bool bSingleEntryOrAbsent = false;  // the dock bar has a single entry, or does not hold the bar
  bool bFirst = true, bLast = true;   // no visible bar before / after it in its row
  bool bRowsBefore = false, bRowsAfter = false;
};
Edges GetEdgeSplitters(const EdgeFacts& f);

struct Metrics {
  int frameWidthX = 4, frameWidthY = 4;
  int captionHeight = 0, sideCaptionWidth = 0;
};

struct NcLayoutIn {
  RECT rcWindow{0, 0, 0, 0};  // the proposed window rectangle (any coordinates)
  bool bFloating = false;
  bool bFixed = false;
  Side eSide = kSideTop;  // the side of the bar's dock bar (docked bars)
  bool bRowSplitter = false, bTrailingSplitter = false, bLeadingSplitter = false;
  bool bCaption = false, bCaptionOnTop = false;
  Metrics m;
};
struct NcLayoutOut {
  RECT rcClient{0, 0, 0, 0};  // in the coordinates of rcWindow
  // Window coordinates; empty when absent. Floating bars leave them alone
  // (bStoreRects false).
  RECT rcCaption{0, 0, 0, 0}, rcRowSplitter{0, 0, 0, 0}, rcTrailing{0, 0, 0, 0}, rcLeading{0, 0, 0, 0};
  bool bStoreRects = true;
  int ncExtentX = 0, ncExtentY = 0;
  bool bStoreExtents = true;
};
NcLayoutOut LayoutNonClient(const NcLayoutIn& in);

// What WM_NCHITTEST needs once dragging and the caption buttons are out of
// the way.
struct HitFacts {
  POINT pt{0, 0};  // window coordinates
  bool bFixedOrFloating = false;
  bool bWindowIsClient = false;  // window and client rectangles coincide
  bool bHorizontalRows = true;
  RECT rcRowSplitter{0, 0, 0, 0}, rcTrailing{0, 0, 0, 0}, rcLeading{0, 0, 0, 0};
  bool bCanResizeRows = true, bCanResizeBars = true;
  bool bCanDragTrailing = true, bCanDragLeading = true;
  bool bLastResizableInRow = false;
  bool bFirstInRow = false;
  // A fixed-size bar or one of another class stands before the bar
  // anywhere in its dock bar (its own row or an earlier one).
  bool bForeignEarlier = false;
};
int HitTest(const HitFacts& f);

// Minimum extents: the non-client extent plus the leading splitter's
// thickness; with the caption-on-top option a horizontal extent of 10 or
// less counts as 10.
int MinExtentHorz(int ncExtentX, int nLeadingWidth, bool bCaptionOnTopOption);
int MinExtentVert(int ncExtentY, int nLeadingHeight);
// What the leading splitter adds to those: the strip runs across the
// bar's row, so only its thickness counts, and only along the row (its
// width for a bar docked at the top or bottom, its height at the left or
// right; nothing outside the four sides). Its length is the bar's whole
// extent across the row and is no part of a minimum.
SIZE LeadingSplitterShare(const RECT& rcLeading, Side eSide);

// The stored sizes and what a docking state makes of them.
struct SizeState {
  SIZE horz{200, 150};   // docked at the top or bottom: cx length, cy row thickness
  SIZE vert{150, 200};   // docked at the left or right: cx row thickness, cy length
  SIZE floating{200, 200};
};
// bFloating, else bHorizontal docking; the stored height is raised to the
// minimum extent first (and stays raised): docked at the top or bottom the
// row thickness to the horizontal extent, docked at the left or right the
// length along the column to the vertical extent, the least a bar's
// non-client area takes across and down. bStretch gives 32767 along the
// row.
SIZE BarSizeForState(SizeState& s, bool bFloating, bool bHorizontal, bool bStretch, int nMinHorz, int nMinVert);

// The CalcDynamicLayout mode with which a bar answers WM_SIZEPARENT:
// stretch, then floating dynamic (horizontal, most recently used width),
// top or bottom (horizontal, horizontal dock) or the vertical dock.
std::uint32_t SizeParentMode(std::uint32_t dwBarStyle, bool bStretch, bool bFloating);

// The bar's length along its row equals its minimum extent.
bool IsAtMinimumLength(const SizeState& s, Side eSide, int nMinHorz, int nMinVert);

}  // namespace barnc

#endif  // ORVO_GUI_BARNCRULES_H
