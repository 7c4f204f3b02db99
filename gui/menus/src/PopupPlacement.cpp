// Placing a popup menu inside its monitor's area.
#include "PopupPlacement.h"

namespace popupplace {

namespace {

// Fits a popup menu into its monitor area while keeping it off an optional exclude rectangle, and
// builds the outline of a menu joined to that rectangle. PlaceMenu fits the wanted position
// vertically, then horizontally, moves it off the exclude rectangle if they still overlap, and
// clamps it into the area. Only then does it trim an oversized menu for scrolling and settle
// whether and on which side the menu is joined. The order matters, because each step may undo part
// of the one before and the side must be read from the final position.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void MoveTo(RECT& r, int x, int y) {
  const int w = Width(r), h = Height(r);
  r = RECT{x, y, x + w, y + h};
}

// Edges that merely touch do not overlap, so a menu starting exactly at ex.bottom counts as clear.
bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsSideways(int nAlign) { return nAlign == kRightOf || nAlign == kLeftOf; }

void FitVertically(RECT& rc, const PlacementRequest& q) {
  const RECT& area = q.rcArea;
  const RECT& ex = q.rcExclude;
  if (rc.bottom > area.bottom) {
    if (q.bHasExclude) {
      // Below its rectangle with no room: open above it when that fits.
      if (rc.top >= ex.bottom && ex.top - Height(rc) >= area.top) MoveTo(rc, rc.left, ex.top - Height(rc));
      // Still too low, so the menu is pushed up to the area's bottom. This may put it over the
      // exclude rectangle, which MoveOffExclude deals with later.
      if (rc.bottom > area.bottom) MoveTo(rc, rc.left, area.bottom - Height(rc));
    } else {
      // Without an exclude rectangle the menu flips to end at the anchor point.
      MoveTo(rc, rc.left, q.ptAnchor.y - Height(rc));
    }
  }
  // Comes last so that a menu too tall for the area keeps its top visible.
  if (rc.top < area.top) MoveTo(rc, rc.left, area.top);
}

void FitHorizontally(RECT& rc, const PlacementRequest& q) {
  const RECT& area = q.rcArea;
  const RECT& ex = q.rcExclude;
  if (rc.right > area.right) {
    // A sub-menu first flips to the other side of its exclude rectangle; only if that does not
    // help is it pushed back from the edge.
    if (q.bSubPopup && q.bHasExclude) MoveTo(rc, ex.left - Width(rc), rc.top);
    if (rc.right > area.right)
      MoveTo(rc, q.bHasExclude ? area.right - Width(rc) : q.ptAnchor.x - Width(rc), rc.top);
  }
  if (rc.left < area.left) {
    // A sub-menu flipped left without room there returns to the right side. It may then stick out
    // on the right again, which Clamp corrects.
    if (q.bSubPopup && q.bHasExclude) MoveTo(rc, ex.right, rc.top);
    if (rc.left < area.left) MoveTo(rc, area.left, rc.top);
  }
}

// A menu still over its rectangle goes to a side of it with room for it:
// beside it for sideways alignments, else below or above.
void MoveOffExclude(RECT& rc, const PlacementRequest& q) {
  const RECT& area = q.rcArea;
  const RECT& ex = q.rcExclude;
  // An exact fit counts as room. If no side has enough, the menu is left where it is, still
  // overlapping.
  const bool bRoomBelow = area.bottom - ex.bottom >= Height(rc);
  const bool bRoomAbove = ex.top - area.top >= Height(rc);
  const bool bRoomRight = area.right - ex.right >= Width(rc);
  const bool bRoomLeft = ex.left - area.left >= Width(rc);
  const bool bSideways = IsSideways(q.nAlign);
  // kRightOf tries right before left and kLeftOf left before right. The menu moves along one axis
  // only, so its other coordinate survives.
  if (bSideways && bRoomRight && q.nAlign == kRightOf) MoveTo(rc, ex.right, rc.top);
  else if (bSideways && bRoomLeft) MoveTo(rc, ex.left - Width(rc), rc.top);
  else if (bSideways && bRoomRight) MoveTo(rc, ex.right, rc.top);
  else if (bRoomBelow) MoveTo(rc, rc.left, ex.bottom);
  else if (bRoomAbove) MoveTo(rc, rc.left, ex.top - Height(rc));
  else if (bRoomRight) MoveTo(rc, ex.right, rc.top);
  else if (bRoomLeft) MoveTo(rc, ex.left - Width(rc), rc.top);
}

// Shifts back into the area: right, left, bottom, top. True when moved.
bool Clamp(RECT& rc, const RECT& area) {
  // Left and top are tested after right and bottom, so an oversized menu ends up aligned to the
  // area's left and top.
  const RECT before = rc;
  if (rc.right > area.right) MoveTo(rc, area.right - Width(rc), rc.top);
  if (rc.left < area.left) MoveTo(rc, area.left, rc.top);
  if (rc.bottom > area.bottom) MoveTo(rc, rc.left, area.bottom - Height(rc));
  if (rc.top < area.top) MoveTo(rc, rc.left, area.top);
  return rc.left != before.left || rc.top != before.top;
}

int SideOf(const RECT& rc, const RECT& ex) {
  // Above and below are tested first, so a menu lying diagonally off a corner gets a vertical
  // side.
  if (rc.top >= ex.bottom) return kSideBelow;
  if (rc.bottom <= ex.top) return kSideAbove;
  if (rc.right <= ex.left) return kSideLeft;
  if (rc.left >= ex.right) return kSideRight;
  return kSideNone;
}

}  // namespace

POINT AlignPoint(int nAlign, POINT pt, const RECT& ex, SIZE size) {
  switch (nAlign) {
    case kRightOf: return POINT{ex.right, ex.top};
    // Centring halves the size in whole pixels: x = 100 and a width of 60 give 70.
    case kCentredH: return POINT{pt.x - size.cx / 2, pt.y};
    case kLeftOf: return POINT{ex.left - size.cx, ex.top};
    case kBelow: return POINT{ex.left, ex.bottom};
    case kCentredV: return POINT{pt.x, pt.y - size.cy / 2};
    case kAbove: return POINT{ex.left, ex.top - size.cy};
    default: return pt;
  }
}

Placement PlaceMenu(const PlacementRequest& q) {
  Placement out;
  out.bJoined = q.bJoined && q.bHasExclude;
  RECT rc{q.ptOrigin.x, q.ptOrigin.y, q.ptOrigin.x + q.size.cx, q.ptOrigin.y + q.size.cy};
  FitVertically(rc, q);
  FitHorizontally(rc, q);
  if (q.bHasExclude && (out.bJoined || Overlaps(rc, q.rcExclude))) {
    if (Overlaps(rc, q.rcExclude)) MoveOffExclude(rc, q);
  }
  // A top-level menu that had to be shifted gives up its join; a sub-menu keeps it, subject to the
  // side test below.
  if (Clamp(rc, q.rcArea) && !q.bSubPopup) out.bJoined = false;
  if (Height(rc) > Height(q.rcArea)) {
    out.bScroll = true;
    rc.top = q.rcArea.top;
    rc.bottom = q.rcArea.bottom;
  }
  if (out.bJoined) {
    out.nSide = SideOf(rc, q.rcExclude);
    // No side means the two rectangles still overlap, so there is no common edge to join along.
    if (out.nSide == kSideNone) out.bJoined = false;
  }
  out.rcWindow = rc;
  return out;
}

JoinedWindow JoinWithExclude(const RECT& rcMenu, int nShadow, const RECT& ex, int nSide) {
  JoinedWindow out;
  // The shadow is taken off first, so that the join is made between the bodies and not with the
  // shadow strip.
  RECT c{rcMenu.left, rcMenu.top, rcMenu.right - nShadow, rcMenu.bottom - nShadow};
  switch (nSide) {
    // Each side moves the menu one pixel into the exclude rectangle so the borders share a line:
    // with ex.bottom = 20 the menu starts at 19.
    case kSideBelow: MoveTo(c, c.left, ex.bottom - 1); break;
    case kSideAbove: MoveTo(c, c.left, ex.top + 1 - Height(c)); break;
    case kSideLeft: MoveTo(c, ex.left + 1 - Width(c), c.top); break;
    case kSideRight: MoveTo(c, ex.right - 1, c.top); break;
    default: break;
  }
  out.rcContent = c;
  // Both parts get the shadow added at right and bottom, and the window is the smallest rectangle
  // holding the two.
  out.rcParts[0] = RECT{c.left, c.top, c.right + nShadow, c.bottom + nShadow};
  out.rcParts[1] = RECT{ex.left, ex.top, ex.right + nShadow, ex.bottom + nShadow};
  const RECT& a = out.rcParts[0];
  const RECT& b = out.rcParts[1];
  out.rcWindow = RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                      a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
  return out;
}

int LevelAlignment(int nAlign, bool bRightToLeft, bool bSubPopup, int nTopLevelAlign) {
  // Only right-to-left sub-menus under a top level opened below or above are turned to the left;
  // otherwise the requested alignment stands.
  if (bRightToLeft && bSubPopup && (nTopLevelAlign == kBelow || nTopLevelAlign == kAbove)) return kLeftOf;
  return nAlign;
}

}  // namespace popupplace
