// The arithmetic of child anchoring: each corner of a child follows a share
// (in percent) of its dialog's client width and height. Anchoring computes
// the corner offsets with truncating division; layout places the corners
// with rounding (as MulDiv does), so a child anchored at 50 % can move by a
// pixel at the first layout of an odd client size.
//
// Safety rules: percentages are held to 0..100 (a child anchored at 1000 %
// would be thrown far outside its dialog), and a layout never gives a child
// a negative width or height.
//
// Classes and functions in this file: RDI_t, ExtAnchorPresets,
// ExtAnchorMake, ExtAnchorPlace (rounding with ExtMulDiv).
#ifndef ORVO_GUI_EXTANCHOR_H
#define ORVO_GUI_EXTANCHOR_H

#include "ExtMulDiv.h"
#include "afxwintypes.h"

// The anchor of one child: percentages of the client width (left, right)
// and height (top, bottom), offsets in client pixels.
struct RDI_t {
  int nLeftPercent = 0, nTopPercent = 0, nLeftOffset = 0, nTopOffset = 0;
  int nRightPercent = 0, nBottomPercent = 0, nRightOffset = 0, nBottomOffset = 0;
};

// The anchor presets: top-left, top-right, bottom-left, bottom-right and a
// fifth (also bottom-right).
struct ExtAnchorPresets {
  static const SIZE kTopLeft, kTopRight, kBottomLeft, kBottomRight, kBottomRight2;
};

// The anchor of a child whose rectangle (in client coordinates) is rcChild
// in a client area of cx by cy. A bottom-right of (-1, -1) takes the
// top-left percentages. False for a top-left of (-1, -1).
bool ExtAnchorMake(const RECT& rcChild, int cx, int cy, SIZE sizeTopLeft, SIZE sizeBottomRight, RDI_t& rdi);

// Where the anchor puts the child in a client area of cx by cy.
RECT ExtAnchorPlace(const RDI_t& rdi, int cx, int cy);

#endif  // ORVO_GUI_EXTANCHOR_H
