// The dock markers shown while a bar is dragged, as pure arithmetic: which
// image each marker kind uses in each marker style, where a marker sits in
// its box, the order and flags of the markers an outer set or a cross is
// made of, the hover outlines, and the translucent drop highlight blended
// into a pixel buffer. The paint manager's marker classes and windows
// (ExtPaintManager.h) build on it; it runs under the sanitizers.
//
// Functions in this file: ExtPmDockMarker::IsKnownStyle, IsBeta2Style,
// ArrowImage, OuterFrameImage, Metrics, PlaceInBox, PlaceOuterFrame,
// CentreNudge, CrossBox, Layout, HoverOutline, CentreArmOutline,
// BlendHighlight.
#ifndef ORVO_GUI_EXTPMDOCKMARKERLAYOUT_H
#define ORVO_GUI_EXTPMDOCKMARKERLAYOUT_H

#include <cstdint>
#include <functional>
#include <vector>

#include "ExtGdiTypes.h"

namespace ExtPmDockMarker {

enum : int {
  kEmpty = -1,
  kTop = 0,
  kBottom = 1,
  kLeft = 2,
  kRight = 3,
  kCentre = 4,
  kOuterSet = 5,
  kCross = 6,
};

// The marker styles: 1 the plain markers, 2 and 3 the framed ones.
enum : int { kStyleBase = 1, kStyleBeta2A = 2, kStyleBeta2B = 3 };

// The key colour of every marker image (COLORREF of pure green).
const COLORREF kKeyColor = 0x00FF00;
// The outline colour of hot markers and the fill of the framed styles' highlight.
const COLORREF kOutlineColor = 0xC46000;
const COLORREF kFramedHighlight = 0xC44000;

struct ImageSpec {
  UINT nId;  // 0: none
  int cx, cy;
};

bool IsKnownStyle(int nStyle);
bool IsBeta2Style(int nStyle);
// The arrow or centre image of a type (0-4) in a style; {0, 0, 0} for others.
ImageSpec ArrowImage(int nStyle, int nType);
// The framed styles' outer frame of an outer arrow (types 0-3).
ImageSpec OuterFrameImage(int nType);
// The room the framed styles keep round a marker: 5 on every side, else 0.
RECT Metrics(int nStyle);

// A marker of the type with an image of the size placed in its box: at the
// box's top, bottom, left or right edge, centred along it (types 0-3), or
// centred in the box (type 4); other types keep the box.
RECT PlaceInBox(int nType, const RECT& rcBox, SIZE sizeImage);

// An outer arrow of the framed styles: the frame's rectangle, reaching the
// frame's depth from the box edge, moved inward by the metric, and where
// the arrow image sits inside the frame.
struct FramePlacement {
  RECT rc;
  POINT ptArrowOffset;
};
FramePlacement PlaceOuterFrame(int nType, const RECT& rcBox, SIZE sizeFrame, SIZE sizeArrow, int nMetric);

// How far an arrow of the framed styles' cross moves toward its centre.
POINT CentreNudge(int nType);

// The box of a cross's arrows: the centre image's size plus 12, centred
// in the rectangle.
RECT CrossBox(const RECT& rc, SIZE sizeCentre);

// One marker that gets an image and a window.
struct Entry {
  int nType;
  RECT rc;              // screen coordinates
  bool bOuterArrow;     // one of the four arrows of an outer set
  ImageSpec image;      // the arrow or centre image
  ImageSpec frame;      // the framed outer arrow's frame, else {0, 0, 0}
  POINT ptArrowOffset;  // where the arrow sits inside the frame
};

// The markers a type makes in a rectangle, in the order their windows are
// made (a cross: the centre, then top, bottom, left, right). The arrows of
// an outer set are outer arrows (framed in the framed styles) unless
// bInner asks for the plain arrows a cross is made of. sizeOf gives
// an image's real size ({0, 0} when it cannot be had). False, with no
// entries, for an unknown style, a type other than -1 to 6, or a missing
// image (an arrow's, the centre's or an outer frame's); type -1 gives true
// and no entries.
bool Layout(int nStyle, int nType, const RECT& rc, bool bInner, const std::function<SIZE(const ImageSpec&)>& sizeOf,
            std::vector<Entry>& entries);

// The outline of a hot arrow's window (cx x cy), open toward the centre:
// one-pixel rectangles in window coordinates.
std::vector<RECT> HoverOutline(int nType, int cx, int cy);
// The outline of one arm (type 0-3) of the 88 x 88 centre image.
std::vector<RECT> CentreArmOutline(int nArmType);

// The translucent drop highlight. Pixels are 0x00RRGGBB (blue in the low
// byte), nWidth x nHeight, bottom row first. With bTabShape the area is the
// union of rcMain and rcTab (both clamped to the buffer); bTabBorderTop puts
// the tab's border along its top edge. Colours are COLORREF; at 8 bits or
// fewer every other pixel takes clrLowDepth.
struct HighlightSpec {
  bool bTabShape = false;
  bool bTabBorderTop = false;
  RECT rcMain{0, 0, 0, 0};
  RECT rcTab{0, 0, 0, 0};
  COLORREF clrFill = 0;
  COLORREF clrBorder = 0;
  int nBorderWidth = 0;
  bool bLowDepth = false;
  COLORREF clrLowDepth = 0;
};
void BlendHighlight(std::uint32_t* pPixels, int nWidth, int nHeight, const HighlightSpec& spec);

}  // namespace ExtPmDockMarker

#endif  // ORVO_GUI_EXTPMDOCKMARKERLAYOUT_H
