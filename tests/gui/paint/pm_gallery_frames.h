// The gallery of the small painters of one look: caption buttons of
// docking bars, edit rings, tear-off strips, thin frames, colour icons,
// Marlett arrows, glyph buttons, toolbar-button backgrounds, group-box
// captions, the Office 2007 menu pieces, combo frames, control fields and
// the resize gripper, painted into a DC for people to look at.
#pragma once

#include <string>

#include "ExtPaintManager.h"

namespace pmtest {

enum : int { kFramesGalleryWidth = 760, kFramesGalleryHeight = 560 };

// Paints the page into hDC (kFramesGalleryWidth x kFramesGalleryHeight);
// pWindow is a window the painters may take as the asking control.
void PaintFramesGallery(CExtPaintManager& pm, HDC hDC, CWnd* pWindow);

// Writes the page as <base>.png; false on failure.
bool WriteFramesGallery(CExtPaintManager& pm, CWnd* pWindow, const std::string& base);

}  // namespace pmtest
