// The gallery page of dock markers in one look: the outer set and the
// cross of the framed style (3, the default) and of the plain style (1),
// one arrow of each hot with its centre showing the arm, and drop
// highlights blended over a striped picture (whole, tab-shaped, with the
// look's fill and the framed style's).
#pragma once

#include <string>

#include "ExtPaintManager.h"

namespace pmtest {

enum : int { kMarkersGalleryWidth = 760, kMarkersGalleryHeight = 600 };

// Paints the page; false when a marker set could not be made.
bool PaintMarkersGallery(CExtPaintManager& pm, HDC hDC);

// Writes the page as <base>.png; false on failure.
bool WriteMarkersGallery(CExtPaintManager& pm, const std::string& base);

}  // namespace pmtest
