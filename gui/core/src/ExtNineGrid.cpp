/*
 * Cuts an image with fixed borders into pairs of destination and source rectangles for a caller to
 * draw. StretchParts scales edges and centre, while MethodParts centres, stretches or tiles by
 * nMethod and hands edges and centre to TilePart, which divides them with Spans. Finished pairs go
 * through Add, which drops those with an empty side, so a border of width 0 needs no special case.
 * The output list is appended to and never cleared.
 */
#include "ExtNineGrid.h"

namespace ExtNineGrid {

namespace {

RECT Rc(LONG l, LONG t, LONG r, LONG b) {
  RECT rc;
  rc.left = l;
  rc.top = t;
  rc.right = r;
  rc.bottom = b;
  return rc;
}

// Inverted rectangles count as empty too, so borders larger than the destination drop the parts
// that turn inside out.
void Add(std::vector<ExtDrawPart>& out, const RECT& dst, const RECT& src) {
  if (IsEmptyRect(dst) || IsEmptyRect(src)) return;
  out.push_back(ExtDrawPart{dst, src});
}

// Tile starts and lengths along one axis: (dst start, dst end, src end).
struct Span {
  LONG dst0, dst1, src0, src1;
};

// Covers the destination with copies of the source at its own size, cropping the last. A
// destination of 0 to 25 with a source of 0 to 10 gives 0-10, 10-20 and 20-25, the last taking
// source 0-5.
void Spans(LONG dst0, LONG dst1, LONG src0, LONG src1, std::vector<Span>& out) {
  const LONG dl = dst1 - dst0, tl = src1 - src0;
  if (dl <= 0 || tl <= 0) return;
  const LONG count = dl / tl + (dl % tl != 0 ? 1 : 0);
  for (LONG i = 0; i < count; ++i) {
    Span s{dst0 + i * tl, dst0 + (i + 1) * tl, src0, src1};
    // Only the last tile can overshoot. Cutting both ends by the same amount crops the image
    // instead of squeezing it.
    if (s.dst1 > dst1) {
      s.src1 -= s.dst1 - dst1;
      s.dst1 = dst1;
    }
    out.push_back(s);
  }
}

}  // namespace

bool IsEmptyRect(const RECT& rc) { return !(rc.left < rc.right && rc.top < rc.bottom); }

// The extra heights add a band below the top border, separate in destination and source. With a
// top border of 4, a destination extra of 6 and a source extra of 2, corners keep 4 rows, 2 source
// rows below them stretch to 6, and the sides start 10 below the top.
void StretchParts(const RECT& d, const RECT& s, const RECT& p, int nDstExtraTop, int nSrcExtraTop, bool bDrawCenter,
                  std::vector<ExtDrawPart>& out) {
  const LONG xd = nDstExtraTop, xs = nSrcExtraTop;
  // An extra band is enough to get in here without a top border; the corners are then empty and
  // dropped by Add.
  if (p.top > 0 || nDstExtraTop >= 1) {
    Add(out, Rc(d.left + p.left, d.top, d.right - p.right, d.top + p.top + xd),
        Rc(s.left + p.left, s.top, s.right - p.right, s.top + p.top + xs));
    if (p.left > 0) {
      Add(out, Rc(d.left, d.top, d.left + p.left, d.top + p.top), Rc(s.left, s.top, s.left + p.left, s.top + p.top));
      // The band beneath the corner is a part of its own, so stretching it leaves the corner
      // unscaled.
      if (nDstExtraTop > 0)
        Add(out, Rc(d.left, d.top + p.top, d.left + p.left, d.top + p.top + xd),
            Rc(s.left, s.top + p.top, s.left + p.left, s.top + p.top + xs));
    }
    if (p.right > 0) {
      Add(out, Rc(d.right - p.right, d.top, d.right, d.top + p.top),
          Rc(s.right - p.right, s.top, s.right, s.top + p.top));
      if (nDstExtraTop > 0)
        Add(out, Rc(d.right - p.right, d.top + p.top, d.right, d.top + p.top + xd),
            Rc(s.right - p.right, s.top + p.top, s.right, s.top + p.top + xs));
    }
  }
  if (p.bottom > 0)
    Add(out, Rc(d.left + p.left, d.bottom - p.bottom, d.right - p.right, d.bottom),
        Rc(s.left + p.left, s.bottom - p.bottom, s.right - p.right, s.bottom));
  // The sides start below the extra band, which is already covered above, so no area is drawn
  // twice.
  if (p.left > 0) {
    Add(out, Rc(d.left, d.top + p.top + xd, d.left + p.left, d.bottom - p.bottom),
        Rc(s.left, s.top + p.top + xs, s.left + p.left, s.bottom - p.bottom));
    if (p.bottom > 0)
      Add(out, Rc(d.left, d.bottom - p.bottom, d.left + p.left, d.bottom),
          Rc(s.left, s.bottom - p.bottom, s.left + p.left, s.bottom));
  }
  if (p.right > 0) {
    Add(out, Rc(d.right - p.right, d.top + p.top + xd, d.right, d.bottom - p.bottom),
        Rc(s.right - p.right, s.top + p.top + xs, s.right, s.bottom - p.bottom));
    if (p.bottom > 0)
      Add(out, Rc(d.right - p.right, d.bottom - p.bottom, d.right, d.bottom),
          Rc(s.right - p.right, s.bottom - p.bottom, s.right, s.bottom));
  }
  if (bDrawCenter)
    Add(out, Rc(d.left + p.left, d.top + p.top + xd, d.right - p.right, d.bottom - p.bottom),
        Rc(s.left + p.left, s.top + p.top + xs, s.right - p.right, s.bottom - p.bottom));
}

// An axis that is not tiled gets one span over its full length, which stretches the source along
// it.
void TilePart(const RECT& rcDst, const RECT& rcSrc, bool bTileX, bool bTileY, std::vector<ExtDrawPart>& out) {
  if (IsEmptyRect(rcDst) || IsEmptyRect(rcSrc)) return;
  std::vector<Span> xs, ys;
  if (bTileX)
    Spans(rcDst.left, rcDst.right, rcSrc.left, rcSrc.right, xs);
  else
    xs.push_back(Span{rcDst.left, rcDst.right, rcSrc.left, rcSrc.right});
  if (bTileY)
    Spans(rcDst.top, rcDst.bottom, rcSrc.top, rcSrc.bottom, ys);
  else
    ys.push_back(Span{rcDst.top, rcDst.bottom, rcSrc.top, rcSrc.bottom});
  // Pairs each vertical span with each horizontal one: 3 across and 2 down make 6 parts.
  for (const Span& y : ys)
    for (const Span& x : xs) Add(out, Rc(x.dst0, y.dst0, x.dst1, y.dst1), Rc(x.src0, y.src0, x.src1, y.src1));
}

void MethodParts(const RECT& d, const RECT& s, const RECT& p, int nMethod, bool bDrawCenter,
                 std::vector<ExtDrawPart>& out) {
  // Uses the image whole at its own size; borders and bDrawCenter play no role. An image 40 wide
  // in a destination of 100 starts at 30, and one 100 wide in 40 starts at -30, so it reaches past
  // both sides.
  if (nMethod == kMethodCenter) {
    const LONG sw = s.right - s.left, sh = s.bottom - s.top;
    const LONG x = d.left + (d.right - d.left - sw) / 2;
    const LONG y = d.top + (d.bottom - d.top - sh) / 2;
    Add(out, Rc(x, y, x + sw, y + sh), s);
    return;
  }
  // A method outside this range adds nothing. The test depends on the numeric order of the method
  // constants.
  if (nMethod < kMethodStretch || nMethod > kMethodTileXY) return;
  // Tiling in one direction leaves the other stretched, so the centre may be tiled across and
  // stretched down.
  const bool bTileEdgesX = nMethod == kMethodTileX || nMethod == kMethodTileXY;
  const bool bTileEdgesY = nMethod == kMethodTileY || nMethod == kMethodTileXY;
  // Corners at their own size.
  Add(out, Rc(d.left, d.top, d.left + p.left, d.top + p.top), Rc(s.left, s.top, s.left + p.left, s.top + p.top));
  Add(out, Rc(d.right - p.right, d.top, d.right, d.top + p.top),
      Rc(s.right - p.right, s.top, s.right, s.top + p.top));
  Add(out, Rc(d.left, d.bottom - p.bottom, d.left + p.left, d.bottom),
      Rc(s.left, s.bottom - p.bottom, s.left + p.left, s.bottom));
  Add(out, Rc(d.right - p.right, d.bottom - p.bottom, d.right, d.bottom),
      Rc(s.right - p.right, s.bottom - p.bottom, s.right, s.bottom));
  // Edges.
  TilePart(Rc(d.left + p.left, d.top, d.right - p.right, d.top + p.top),
           Rc(s.left + p.left, s.top, s.right - p.right, s.top + p.top), bTileEdgesX, false, out);
  // Top and bottom edges tile only across, because their height is the same border in source and
  // destination.
  TilePart(Rc(d.left + p.left, d.bottom - p.bottom, d.right - p.right, d.bottom),
           Rc(s.left + p.left, s.bottom - p.bottom, s.right - p.right, s.bottom), bTileEdgesX, false, out);
  // Side edges tile only downwards, for the same reason with their width.
  TilePart(Rc(d.left, d.top + p.top, d.left + p.left, d.bottom - p.bottom),
           Rc(s.left, s.top + p.top, s.left + p.left, s.bottom - p.bottom), false, bTileEdgesY, out);
  TilePart(Rc(d.right - p.right, d.top + p.top, d.right, d.bottom - p.bottom),
           Rc(s.right - p.right, s.top + p.top, s.right, s.bottom - p.bottom), false, bTileEdgesY, out);
  if (bDrawCenter)
    TilePart(Rc(d.left + p.left, d.top + p.top, d.right - p.right, d.bottom - p.bottom),
             Rc(s.left + p.left, s.top + p.top, s.right - p.right, s.bottom - p.bottom), bTileEdgesX, bTileEdgesY,
             out);
}

}  // namespace ExtNineGrid
