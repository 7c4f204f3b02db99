// The gallery of popup menus in one look: the menus of the test menu
// resources and menus built item by item (icons, marks, a sub-menu arrow,
// an in-place field, the rarely-used group, the expand row), each painted
// whole off-screen through PaintContent, for people to look at.
#pragma once

#include <string>

#include "ExtPaintManager.h"

namespace pmtest {

enum : int { kMenusGalleryWidth = 760, kMenusGalleryHeight = 400 };

// Writes the page of the installed look as <base>.png; false on failure.
bool WriteMenusGallery(CExtPaintManager& pm, const std::string& base);

}  // namespace pmtest
