// Layout of nine-part ("skin") drawing: which source rectangle of the image
// goes to which destination rectangle, for the stretched form and for the
// stretch-or-tile methods. Pure, so that the geometry is tested without a DC;
// the drawing operations of CExtBitmap draw the parts in order.
#ifndef ORVO_GUI_EXTNINEGRID_H
#define ORVO_GUI_EXTNINEGRID_H

#include <vector>

#include "ExtGdiTypes.h"

struct ExtDrawPart {
  RECT dst;
  RECT src;
};

namespace ExtNineGrid {

// Methods of the stretch-or-tile nine-part drawing.
enum : int {
  kMethodNone = 0,     // draws nothing
  kMethodCenter = 1,   // the whole source at its own size, centred
  kMethodStretch = 2,  // edges and centre stretched
  kMethodTileX = 3,    // top and bottom edges (and the centre) tiled along x
  kMethodTileY = 4,    // left and right edges (and the centre) tiled along y
  kMethodTileXY = 5,   // edges tiled, centre tiled both ways
};

bool IsEmptyRect(const RECT& rc);

// The stretched nine parts in drawing order (top edge, top corners and the
// bands below them, bottom edge, left edge, bottom-left corner, right edge,
// bottom-right corner, centre); parts whose destination or source is empty
// are left out. The extra top heights widen the top row in the destination
// and in the source (captions taller than the skin's border).
void StretchParts(const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nDstExtraTop, int nSrcExtraTop,
                  bool bDrawCenter, std::vector<ExtDrawPart>& out);

// The parts of a method 1-5 drawing: corners at their own size, edges and
// centre stretched or tiled as the method says.
void MethodParts(const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nMethod, bool bDrawCenter,
                 std::vector<ExtDrawPart>& out);

// One part tiled: along x and/or y the source part is repeated at its own
// length from the part's start; the last tile is cut at the part's end and
// shows the tile's leading pixels. A part of zero length is skipped.
void TilePart(const RECT& rcDst, const RECT& rcSrc, bool bTileX, bool bTileY, std::vector<ExtDrawPart>& out);

}  // namespace ExtNineGrid

#endif  // ORVO_GUI_EXTNINEGRID_H
