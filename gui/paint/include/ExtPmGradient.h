// Geometry of the paint managers' gradients, pure so that it is tested
// without a DC: the bands of a two-colour gradient painted without msimg32's
// GradientFill, the split of a three-colour gradient, and the Office 2003
// docker fill (a gradient over its leading 686 pixels, solid beyond).
#ifndef ORVO_GUI_EXTPMGRADIENT_H
#define ORVO_GUI_EXTPMGRADIENT_H

#include <vector>

#include "ExtGdiTypes.h"

namespace ExtPmGradient {

enum : int {
  kDockerGradientWidth = 686,
  kDockerGradientSteps = 64,
  kMinBandOnPalette = 4,  // pixels per band on screens of 8 bits or fewer
};

struct Band {
  RECT rc;
  COLORREF clr;
};

// The bands of a gradient from colour A to colour B: vertical bands run up
// from A at the bottom to B at the top, horizontal bands from A at the left
// to B at the right. Steps are kept to the extent; below 9 bits per pixel
// bands are at least 4 pixels. The bands tile the rectangle exactly.
void Bands(const RECT& rc, COLORREF clrA, COLORREF clrB, bool bVertical, int nSteps, int nBitsPerPixel,
           std::vector<Band>& out);

// The colour of band i of n between A and B.
COLORREF BandColor(COLORREF clrA, COLORREF clrB, int i, int nSteps);

// The two parts of a three-colour gradient: split at num/den of the extent
// from the top (vertical) or the left.
void SplitThreeColor(const RECT& rc, bool bVertical, int nSplitNum, int nSplitDen, RECT& rcFirst, RECT& rcSecond);

// The Office 2003 docker fill of a rectangle: the gradient part (at the
// right edge with a right-to-left layout) and the solid part beyond it
// (empty when the rectangle is narrower than the gradient).
void DockerParts(const RECT& rc, bool bRightToLeft, RECT& rcGradient, RECT& rcSolid);

}  // namespace ExtPmGradient

#endif  // ORVO_GUI_EXTPMGRADIENT_H
