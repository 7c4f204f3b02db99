/*
 * Decides where a dragged bar would land for a pointer position, and which outline to show for it.
 * SearchDropTarget tries the sources by priority: the marker, the strips of the bar beside, the
 * edges of the inner area, the central area (outside the marker look) and last the single bar
 * under the pointer. A later step runs only while the kind is still kDropFloat and docking has not
 * been switched off, so the first hit wins. Without a hit the result is the floating outline. The
 * helpers read DropSearchInput and keep no state between calls.
 */
#include "DropSearch.h"

#include <algorithm>
#include <cstdint>

#include "ExtMulDiv.h"

namespace extdock {

namespace {

using orvo_afx::LayRectOf;

constexpr std::uint32_t kAlignAny = 0xF000u;

// The right and bottom edges are excluded, so two adjoining rectangles do not both claim a point
// on their common edge.
bool Contains(const LayRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
bool IsEmpty(const LayRect& r) { return r.right <= r.left || r.bottom <= r.top; }

LayRect Inflated(const LayRect& r, int d) { return LayRectOf(r.left - d, r.top - d, r.right + d, r.bottom + d); }

bool Fits(const LayRect& r, const LaySize& min) { return r.Width() >= min.cx && r.Height() >= min.cy; }

// The 32-pixel strips of a bar's rectangle: above, below, left of, right
// of it. The halves must still hold both bars at their minimal sizes; the
// outline is that half widened across the strip to the target's dock bar.
DropSearchResult TryStrips(const DropSearchInput& in, const DropTargetBar& t, const LaySize& min) {
  DropSearchResult res;
  res.secondOrientation = !t.inLibraryDockBar || t.floating;
  const LayRect& r = t.rect;
  if (!Contains(r, in.x, in.y)) return res;
  const int w = r.Width(), h = r.Height();
  // A bar 100 high has halves of 50, so a minimal height of 60 on either bar rules out the strips
  // above and below.
  const bool bAcross = w >= min.cx && h / 2 >= min.cy && h / 2 >= t.minSize.cy;
  const bool bAlong = h >= min.cy && w / 2 >= min.cx && w / 2 >= t.minSize.cx;
  LayRect out;
  // Above and below are tested first, so a corner goes to them when bAcross holds and to the left
  // or right strip when it does not.
  if (bAcross && in.y < r.top + kBesideStrip) {
    res.kind = 1;
    out = LayRectOf(r.left, r.top, r.right, r.top + h / 2);
  } else if (bAcross && in.y >= r.bottom - kBesideStrip) {
    res.kind = 2;
    out = LayRectOf(r.left, r.bottom - h / 2, r.right, r.bottom);
  } else if (bAlong && in.x < r.left + kBesideStrip) {
    res.kind = 3;
    out = LayRectOf(r.left, r.top, r.left + w / 2, r.bottom);
  } else if (bAlong && in.x >= r.right - kBesideStrip) {
    res.kind = 4;
    out = LayRectOf(r.right - w / 2, r.top, r.right, r.bottom);
  } else {
    return res;
  }
  // The pointer is in a usable strip but the bars refuse each other. For the beside target
  // dockingOff makes SearchDropTarget skip the later steps, so the pointer does not fall through
  // to another target.
  if (!t.acceptsEachOther) {
    res.kind = kDropFloat;
    res.dockingOff = true;
    return res;
  }
  res.secondOrientation = true;
  if (!IsEmpty(t.dockBarRect)) {
    if (res.kind <= 2) {
      out.left = t.dockBarRect.left;
      out.right = t.dockBarRect.right;
    } else {
      out.top = t.dockBarRect.top;
      out.bottom = t.dockBarRect.bottom;
    }
  }
  // The widened outline is what must fit. A misfit reports kDropFloat without dockingOff, so later
  // steps still get their turn.
  if (!Fits(out, min)) {
    res.kind = kDropFloat;
    return res;
  }
  res.rect = out;
  return res;
}

// Kinds 9-12: a band along each side of the inner area grown by 12.
DropSearchResult TryFrameEdges(const DropSearchInput& in) {
  DropSearchResult res;
  if (IsEmpty(in.innerArea)) return res;
  // Hits are tested in the grown rectangle, while the outlines are laid in the inner area itself.
  const LayRect a = Inflated(in.innerArea, kEdgeInflate);
  if (!Contains(a, in.x, in.y)) return res;
  const LayRect& i = in.innerArea;
  const int cy = in.dockedHorzSize.cy, cx = in.dockedVertSize.cx;
  // Sides go top, bottom, left, right, so in a corner the first one that dockStyle permits wins.
  for (int side = 0; side < 4; ++side) {
    if ((in.dockStyle & kDropSideMasks[static_cast<size_t>(side)]) == 0) continue;
    bool hit = false;
    LayRect out;
    switch (side) {
      case 0: hit = in.y < a.top + kEdgeBand; out = LayRectOf(i.left, i.top, i.right, i.top + cy); break;
      case 1: hit = in.y >= a.bottom - kEdgeBand; out = LayRectOf(i.left, i.bottom - cy, i.right, i.bottom); break;
      case 2: hit = in.x < a.left + kEdgeBand; out = LayRectOf(i.left, i.top, i.left + cx, i.bottom); break;
      default: hit = in.x >= a.right - kEdgeBand; out = LayRectOf(i.right - cx, i.top, i.right, i.bottom); break;
    }
    if (!hit) continue;
    res.kind = kDropEdgeTop + side;
    res.ring = 1;
    res.rect = out;
    return res;
  }
  return res;
}

// Kinds 5-8: a 12-pixel strip along each side of the central area.
DropSearchResult TryCentralArea(const DropSearchInput& in) {
  DropSearchResult res;
  if (!Contains(Inflated(in.frameWindow, kBesideStrip), in.x, in.y)) return res;
  const LayRect& c = in.centralArea;
  if (IsEmpty(c) || !Contains(c, in.x, in.y)) return res;
  // The outline takes at most three quarters of the central area: at a height of 400, a docked
  // depth of 350 is cut to 300.
  const int cy = std::min(in.dockedHorzSize.cy, ExtMulDiv(c.Height(), 3, 4));
  const int cx = std::min(in.dockedVertSize.cx, ExtMulDiv(c.Width(), 3, 4));
  for (int side = 0; side < 4; ++side) {
    if ((in.dockStyle & kDropSideMasks[static_cast<size_t>(side)]) == 0) continue;
    bool hit = false;
    LayRect out;
    switch (side) {
      case 0: hit = in.y < c.top + kCentralStrip; out = LayRectOf(c.left, c.top, c.right, c.top + cy); break;
      case 1: hit = in.y >= c.bottom - kCentralStrip; out = LayRectOf(c.left, c.bottom - cy, c.right, c.bottom); break;
      case 2: hit = in.x < c.left + kCentralStrip; out = LayRectOf(c.left, c.top, c.left + cx, c.bottom); break;
      default: hit = in.x >= c.right - kCentralStrip; out = LayRectOf(c.right - cx, c.top, c.right, c.bottom); break;
    }
    if (!hit) continue;
    const DropSide& s = in.sides[static_cast<size_t>(side)];
    // A new ring inside the innermost one, unless that ring lies well inside
    // the bar's own and nothing holds it open across the frame.
    const bool bReuse = s.innermostRing > in.ownRing + 2 && s.perpendicularRingsEmpty;
    res.kind = kDropCentralTop + side;
    // With ownRing 2, an innermost ring of 5 is reused when the perpendicular rings are empty (5 >
    // 4), while an innermost ring of 4 leads to a new ring 5.
    res.ring = bReuse ? s.innermostRing : s.innermostRing + 1;
    res.rect = out;
    return res;
  }
  return res;
}

// Step 8: the one bar under the pointer, tried by its own rectangle.
DropSearchResult TrySingleBar(const DropSearchInput& in, const LaySize& min) {
  DropSearchResult res;
  const DropTargetBar& t = in.single;
  if (!t.present) return res;
  if (t.isDraggedBar) {
    res.kind = kDropStay;
    return res;
  }
  // A floating target is tested against the mask of side 0; the & 3 below keeps the index within
  // the four masks.
  const int side = t.floating ? 0 : t.side;
  if ((in.dockStyle & kDropSideMasks[static_cast<size_t>(side & 3)]) == 0) return res;
  if (std::max({min.cx, min.cy, t.minSize.cx, t.minSize.cy}) > kSingleBarMaxMin) return res;
  res = TryStrips(in, t, min);
  if (res.kind != kDropFloat) res.target = DropSearchResult::kSingle;
  return res;
}

}  // namespace

int DropKindOfMarker(int nDirection, bool bHasWindow, bool bWindowIsBar) {
  if (nDirection < 0 || nDirection > 3) return kDropFloat;
  // The direction is added to a base kind, so each family of marker kinds must stay four
  // consecutive values in the order of the directions.
  if (!bHasWindow) return kDropMarkerOuterTop + nDirection;
  return (bWindowIsBar ? kDropMarkerBarTop : kDropMarkerInnerTop) + nDirection;
}

LayRect FloatOutline(const DropSearchInput& in) {
  // With the pointer at x 500, a grab offset of 20 and a site origin of 10, the left edge is 490,
  // which keeps the grabbed spot under the pointer.
  const int left = in.x - in.floatGrab.cx + in.siteOrigin.cx;
  const int top = in.y - in.floatGrab.cy + in.siteOrigin.cy;
  return LayRectOf(left, top, left + in.floatSize.cx, top + in.floatSize.cy);
}

bool DockHighlightRect(int nDirection, const LayRect& base, bool bBarTarget, const LaySize& dockedDepth,
                       LayRect* pRect) {
  LayRect r = base;
  // The lower limit is applied last, so on a small base the strip can reach past the opposite
  // edge. *pRect is written only for directions 0 to 3.
  const int cy = std::max(bBarTarget ? base.Height() / 2 : dockedDepth.cy, kHighlightMin);
  const int cx = std::max(bBarTarget ? base.Width() / 2 : dockedDepth.cx, kHighlightMin);
  switch (nDirection) {
    case 0: r.bottom = r.top + cy; break;
    case 1: r.top = r.bottom - cy; break;
    case 2: r.right = r.left + cx; break;
    case 3: r.left = r.right - cx; break;
    default: return false;
  }
  *pRect = r;
  return true;
}

DropSearchResult SearchDropTarget(const DropSearchInput& in) {
  DropSearchResult res;
  const LaySize min{std::max(in.minSize.cx, kMinExtent), std::max(in.minSize.cy, kMinExtent)};
  bool dockingOff = false;
  // Ctrl skips the marker and, further down, the whole docking search, which leaves the floating
  // outline.
  if (!in.ctrl && in.floating) {
    if (in.markerLook && in.markerKind != kDropFloat) {
      if (in.markerUsable) {
        // This returns before an outline is worked out: a marker result carries its kind but no
        // rectangle from here.
        res.kind = in.markerKind;
        return res;
      }
      dockingOff = true;
    } else if (!in.markerLook && in.pointerInOwnFrame) {
      dockingOff = true;
    }
  }
  if (!in.ctrl && !dockingOff) {
    bool bStayFromOwnDockBar = false;
    bool bSecond = false;  // set from the target bar's dock bar before its strips are tried
    if (in.canDockBeside && in.beside.present && (in.dockStyle & kAlignAny) != 0) {
      res = TryStrips(in, in.beside, min);
      if (res.kind != kDropFloat) res.target = DropSearchResult::kBeside;
      dockingOff = res.dockingOff;
      bSecond = res.secondOrientation;
    }
    if (res.kind == kDropFloat && !dockingOff) res = TryFrameEdges(in);
    if (res.kind == kDropFloat && !dockingOff) {
      if (in.markerLook) {
        if (!in.floating && in.pointerInOwnDockBar) {
          res.kind = kDropStay;
          bStayFromOwnDockBar = true;
        }
      } else {
        res = TryCentralArea(in);
      }
    }
    if (res.kind == kDropFloat && !dockingOff) res = TrySingleBar(in, min);
    // TryFrameEdges starts from a fresh result, so the orientation found at the beside target has
    // to be put back.
    if (res.kind >= kDropEdgeTop) res.secondOrientation = bSecond;
    // Only markers dock in the marker look.
    if (in.markerLook && !bStayFromOwnDockBar) res = DropSearchResult();
  }
  if (res.kind == kDropFloat) {
    res = DropSearchResult();
    res.rect = FloatOutline(in);
  }
  // This must follow the fallback above, whose fresh result would otherwise lose the flag.
  res.dockingOff = dockingOff;
  return res;
}

}  // namespace extdock
