// The themed status bar's decisions, made without windows: where the last
// pane ends, where a pane control goes over its pane, where the size grip
// lies and what WM_NCHITTEST answers over it, whether the frame can be
// resized at all, and a pane's mode.
//
// Functions: extstatus::LastPaneRight, extstatus::PaneControlRect,
// extstatus::GripPaintRect, extstatus::GripSquare, extstatus::CanFrameResize,
// extstatus::NcHitTestAnswer, extstatus::PaneMode.
#ifndef ORVO_GUI_STATUSBARRULES_H
#define ORVO_GUI_STATUSBARRULES_H

#include "afxwintypes.h"

namespace extstatus {

// Hit-test codes of the grip (the platform's values).
enum : int { kHitClient = 1, kHitBottomLeft = 16, kHitBottomRight = 17 };

// The system metrics the rules use.
struct Metrics {
  int cxEdge = 2;       // SM_CXEDGE
  int cxSmIcon = 16;    // SM_CXSMICON
  int cxVScroll = 16;   // SM_CXVSCROLL
  int cyVScroll = 16;   // SM_CYVSCROLL
};

// The last pane's right edge: a stretching pane reaches the client's right
// edge, less the grip's room when the bar has one; any other last pane is
// as wide as its text width plus three edges.
struct LastPane {
  RECT rcItem{0, 0, 0, 0};
  bool bStretch = false;
  bool bSizeGrip = false;  // SBARS_SIZEGRIP in the bar's style
  int cxWidth = 0;         // the pane's width
};
LONG LastPaneRight(const LastPane& pane, const RECT& rcClient, const Metrics& m);

// A pane control's rectangle inside the pane: an edge off every side when
// the pane has a border and the look draws no separators, else an edge off
// left and right and one pixel off top and bottom.
RECT PaneControlRect(const RECT& rcPane, bool bNoBorders, bool bSeparatorDrawn, const Metrics& m);

// The frame's WM_GETMINMAXINFO answer lets it be resized: the minimum is
// smaller than the maximum in either direction.
bool CanFrameResize(SIZE sizeMinTrack, SIZE sizeMaxTrack);

// The grip area that paints: the bar's right end, a scroll bar wide and the
// full height.
RECT GripPaintRect(const RECT& rcClient, const Metrics& m);
// The square the grip answers for in WM_NCHITTEST: the bottom-right corner.
RECT GripSquare(const RECT& rcClient, const Metrics& m);

// WM_NCHITTEST: inside the grip square of a bar whose grip is allowed and
// whose frame can be resized (not maximised), the corner (bottom-left when
// the bar is laid out right to left); otherwise the base answer, which
// stands when it is the client or the grip is allowed, else the client.
struct NcHit {
  bool bGripAllowed = true;
  bool bFrameResizable = false;  // not maximised and CanFrameResize
  bool bInGrip = false;
  bool bRightToLeft = false;
  int nBaseAnswer = kHitClient;
};
int NcHitTestAnswer(const NcHit& hit);

// A pane's mode: its extra data's mode when non-zero, else 2 for a pane
// with an id and 1 for one without; 2 for no pane.
int PaneMode(bool bValidPane, UINT nPaneId, int nExtraMode);

}  // namespace extstatus

#endif  // ORVO_GUI_STATUSBARRULES_H
