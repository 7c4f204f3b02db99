// The floating frame of the library (ExtMiniDockFrameWnd.h) decided
// without windows: its close-button rectangle (at the end of the caption
// that the look lays out), the non-client hit test with its corner zones,
// what a toolbar's frame makes of its edges, how the frame keeps itself
// on its monitor, the caption's grab offset and the rectangle of one
// border-resize step. The frame gathers the system metrics and rectangles
// and carries the answers out.
//
// Rectangles of the frame's parts are in window coordinates (origin at the
// window's top-left); the window, work-area and resize rectangles are on
// the screen. A work-area side below 1 means no work area is known: it
// never shrinks or moves the frame.
//
// Classes in this file: floatframe::Metrics, floatframe::MonitorFit,
// floatframe::ResizeIn. Functions: floatframe::CloseButtonRect,
// floatframe::HitTest, floatframe::FixedModeHitCode,
// floatframe::IsSizingCode, floatframe::SizeFitsWorkArea,
// floatframe::FitToWorkArea, floatframe::TopAfterMove,
// floatframe::CaptionGrabOffset, floatframe::CaptionGrabShift,
// floatframe::ResizeRect.
#ifndef ORVO_GUI_FLOATINGFRAMERULES_H
#define ORVO_GUI_FLOATINGFRAMERULES_H

#include "ExtNcFrameLogic.h"
#include "afxwintypes.h"

namespace floatframe {

using ExtNcFrame::kHtBottom;
using ExtNcFrame::kHtBottomLeft;
using ExtNcFrame::kHtBottomRight;
using ExtNcFrame::kHtCaption;
using ExtNcFrame::kHtClient;
using ExtNcFrame::kHtLeft;
using ExtNcFrame::kHtNowhere;
using ExtNcFrame::kHtRight;
using ExtNcFrame::kHtTop;
using ExtNcFrame::kHtTopLeft;
using ExtNcFrame::kHtTopRight;

// The system metrics the frame is drawn with.
struct Metrics {
  int cxFrame = 0;     // SM_CXFRAME
  int cyFrame = 0;     // SM_CYFRAME
  int cySmCaption = 0;  // SM_CYSMCAPTION
  int cxSmSize = 0;    // SM_CXSMSIZE
};

// The close button's rectangle at the caption's right end.
RECT CloseButtonRect(const Metrics& m, const RECT& rcCaption);

// The non-client hit code of a screen point for the window rectangle:
// nowhere outside it, the four edges (SM_CXFRAME, SM_CYFRAME thick) with
// their corners, the caption band below the top edge, else the client.
// A left or right edge is a corner within SM_CYSMCAPTION of the top or
// bottom; the top edge's left corner zone is SM_CYSMCAPTION wide and its
// right one SM_CYFRAME wide (the bottom edge likewise).
int HitTest(const RECT& rcWindow, POINT pt, const Metrics& m);

// Edge and corner codes 10-17.
bool IsSizingCode(int nCode);

// The code of a toolbar's frame (a fixed-mode bar): every edge and corner
// is caption when the toolbar may not be resized while floating; else the
// top corners act as the top edge and the bottom ones as the bottom edge.
int FixedModeHitCode(int nCode, bool bResizeForbidden);

// WM_SIZE's test: the new size fits the work area (a side of it below 1
// always fits) and the window rectangle lies inside it.
bool SizeFitsWorkArea(int cx, int cy, const RECT& rcWindow, const RECT& rcWork);

// Where the frame goes to stay on its monitor: first shrunk to the work
// area's size (keeping its top-left), then moved back onto the work area
// when it lies entirely beyond one of its sides.
struct MonitorFit {
  bool bShrink = false;
  RECT rcShrunk{0, 0, 0, 0};  // the rectangle after the shrink (the window's when none)
  bool bMove = false;
  RECT rcMoved{0, 0, 0, 0};  // the rectangle after the move (rcShrunk when none)
};
MonitorFit FitToWorkArea(const RECT& rcWindow, const RECT& rcWork);

// The frame's top after a move, keeping its caption reachable: a frame
// whose bottom went above the work area comes down to its top; one whose
// caption went below the work area comes up so that the caption ends at
// its bottom (never above its top). nTop otherwise.
int TopAfterMove(const RECT& rcWindow, const RECT& rcWork, int cySmCaption);

// The grab offset a caption press hands to the bar's drag: s is the
// smaller side of the bar's caption rectangle.
POINT CaptionGrabOffset(POINT ptScreen, const RECT& rcWindow, const RECT& rcBarCaption);
// What that grab offset leaves out of the pointer's place in the frame,
// (s, s / 2): the drag adds it back so that the frame keeps the place the
// pointer took it by.
POINT CaptionGrabShift(const RECT& rcBarCaption);

// One border-resize step of the frame's window rectangle.
struct ResizeIn {
  RECT rcWindow{0, 0, 0, 0};  // the window rectangle now
  RECT rcStart{0, 0, 0, 0};   // the window rectangle when the resize began
  int nCode = 0;              // the edge or corner dragged (10-17)
  POINT pt{0, 0};             // the pointer on the screen
  int cxMin = 0, cyMin = 0;   // the smallest window size
  bool bFixedMode = false;    // a toolbar's frame
};
// The new window rectangle: a toolbar's frame takes its corners as the
// nearest top or bottom edge and mirrors a left (top) drag onto its right
// (bottom) edge; the dragged edges follow the pointer but never pass the
// opposite edge; the size is raised to the minimum at the right and
// bottom, and a left (top) drag that pushed the right (bottom) edge beyond
// its place at the start moves the rectangle back by the excess.
RECT ResizeRect(const ResizeIn& in);

// A resizable bar's frame size: at least the default size, at most the
// work area's (a side below 1 does not limit).
void LimitResizableSize(int& cx, int& cy, int cxDefault, int cyDefault, const RECT& rcWork);

}  // namespace floatframe

#endif  // ORVO_GUI_FLOATINGFRAMERULES_H
