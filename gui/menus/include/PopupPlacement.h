// Placing a popup menu's window on its monitor, without windows: the point
// that the alignment gives, then the moves that keep the menu inside the
// area (opening upwards or leftwards at a bare point, flipping a sub-menu to
// the other side of its item, opening above a button with no room below),
// and the scroll areas of a menu taller than the area.
#pragma once

#include "afxwintypes.h"

namespace popupplace {

// Alignment against the point or exclude rectangle (track flags 0x0F).
enum Align : int {
  kAtPoint = 0,
  kRightOf = 1,
  kCentredH = 2,
  kLeftOf = 3,
  kBelow = 4,
  kCentredV = 5,
  kAbove = 6,
};

// Side of the exclude rectangle a joined menu ends up on.
enum Side : int { kSideNone = 0, kSideBelow = 1, kSideAbove = 2, kSideLeft = 3, kSideRight = 4 };

// The menu's top-left corner for an alignment.
POINT AlignPoint(int nAlign, POINT pt, const RECT& rcExclude, SIZE size);

struct PlacementRequest {
  RECT rcArea{};          // the monitor's work area (or whole rectangle)
  SIZE size{};            // the menu window's size
  POINT ptOrigin{};       // the aligned top-left corner (AlignPoint)
  POINT ptAnchor{};       // the point the menu was asked for
  RECT rcExclude{};       // the 6x6 square round the point when none was given
  bool bHasExclude = false;
  bool bSubPopup = false;
  bool bJoined = false;   // the edge is to join the exclude rectangle
  int nAlign = kAtPoint;
};

struct Placement {
  RECT rcWindow{};
  bool bScroll = false;  // taller than the area: scroll areas, bottom cut
  bool bJoined = false;
  int nSide = kSideNone;
};

Placement PlaceMenu(const PlacementRequest& request);

// A menu drawn joined to its excluded rectangle (the button that opened it):
// its window covers that rectangle too, so the opener can be painted there.
// The menu's content moves onto the rectangle's edge, the two frames sharing
// one line; the window is the union of both with their shadows (the region
// parts, in screen coordinates).
struct JoinedWindow {
  RECT rcWindow{};
  RECT rcContent{};   // the menu's content, screen coordinates
  RECT rcParts[2]{};  // content and excluded rectangle, each with its shadow
};
JoinedWindow JoinWithExclude(const RECT& rcMenuWindow, int nShadow, const RECT& rcExclude, int nSide);

// The alignment a menu level opens with beside its excluded rectangle: in a
// right-to-left layout a sub-menu of a menu that drops down below or above
// its bar opens to the left of its item instead.
int LevelAlignment(int nAlign, bool bRightToLeft, bool bSubPopup, int nTopLevelAlign);

}  // namespace popupplace
