// The themed status bar's geometry and answers.
#include "StatusBarRules.h"

namespace extstatus {

// A fixed pane from left 100 with edge 2 and width 50 ends at 100 + 6 + 50 = 156. A stretched one
// runs to the client edge, less icon and edge when there is a grip: 400 - (16 + 2) = 382.
LONG LastPaneRight(const LastPane& pane, const RECT& rcClient, const Metrics& m) {
  if (!pane.bStretch) return pane.rcItem.left + 3 * m.cxEdge + pane.cxWidth;
  LONG nRight = rcClient.right;
  if (pane.bSizeGrip) nRight -= m.cxSmIcon + m.cxEdge;
  return nRight;
}

RECT PaneControlRect(const RECT& rcPane, bool bNoBorders, bool bSeparatorDrawn, const Metrics& m) {
  RECT rc = rcPane;
  const int e = m.cxEdge;
  if (!bNoBorders && !bSeparatorDrawn) {
    rc.left += e;
    rc.top += e;
    rc.right -= e;
    rc.bottom -= e;
  } else {
    rc.left += e;
    rc.right -= e;
    rc.top += 1;
    rc.bottom -= 1;
  }
  return rc;
}

// One direction with room between minimum and maximum is enough.
bool CanFrameResize(SIZE sizeMinTrack, SIZE sizeMaxTrack) {
  return sizeMinTrack.cx < sizeMaxTrack.cx || sizeMinTrack.cy < sizeMaxTrack.cy;
}

RECT GripPaintRect(const RECT& rcClient, const Metrics& m) {
  RECT rc = rcClient;
  rc.left = rc.right - m.cxVScroll;
  return rc;
}

RECT GripSquare(const RECT& rcClient, const Metrics& m) {
  return RECT{rcClient.right - m.cxVScroll, rcClient.bottom - m.cyVScroll, rcClient.right, rcClient.bottom};
}

// The grip corner needs all three conditions. Where no grip is allowed, any other base answer is
// turned into client, so the frame can't be sized from there.
int NcHitTestAnswer(const NcHit& hit) {
  if (hit.bGripAllowed && hit.bFrameResizable && hit.bInGrip)
    return hit.bRightToLeft ? kHitBottomLeft : kHitBottomRight;
  if (hit.nBaseAnswer == kHitClient || hit.bGripAllowed) return hit.nBaseAnswer;
  return kHitClient;
}

// A nonzero extra mode wins over the choice by pane id, but not over an invalid pane.
int PaneMode(bool bValidPane, UINT nPaneId, int nExtraMode) {
  if (!bValidPane) return 2;
  if (nExtraMode != 0) return nExtraMode;
  return nPaneId != 0 ? 2 : 1;
}

}  // namespace extstatus
