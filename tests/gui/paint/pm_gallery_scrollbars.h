// The gallery page of scroll bars in one look: whole horizontal and
// vertical bars painted from the look's scroll-bar skin records (both
// skins) in every state, a label where the look has no skin.
#pragma once

#include <string>

#include "ExtPaintManager.h"

namespace pmtest {

enum : int { kScrollBarsGalleryWidth = 760, kScrollBarsGalleryHeight = 420 };

// Paints one bar from a skin in a state: the arrow buttons (parts 1, 2)
// with their arrows (6, 7), the track (the record's track image, the
// pressed track parts 4 and 5 on either side of the thumb) and the thumb
// (3) with its grip (8). The thumb spans rcThumb.
void PaintSkinnedScrollBar(HDC hDC, const CExtPaintManager::SCROLLBARSKINDATA& skin, bool bHorizontal, int nState,
                           const RECT& rcBar, const RECT& rcThumb);

void PaintScrollBarsGallery(CExtPaintManager& pm, HDC hDC);

// Writes the page as <base>.png; false on failure.
bool WriteScrollBarsGallery(CExtPaintManager& pm, const std::string& base);

}  // namespace pmtest
