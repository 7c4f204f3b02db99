// The gallery of the button-like elements of one look: push buttons in
// their states, parts and layouts, check boxes and radio buttons in their
// twelve states, group boxes and the small marks, painted into a DC for
// people to look at (pmgallery and the buttons test write it as PNG).
#pragma once

#include <string>

#include "ExtPaintManager.h"

namespace pmtest {

enum : int { kButtonsGalleryWidth = 760, kButtonsGalleryHeight = 700 };

// Paints the page into hDC (kButtonsGalleryWidth x kButtonsGalleryHeight).
// pWindow is a window the painters may take as the asking button (the
// Office 2007 skins and the themed check boxes want one).
void PaintButtonsGallery(CExtPaintManager& pm, HDC hDC, CWnd* pWindow);

// Writes the page of the installed look as <base>.png; false on failure.
bool WriteButtonsGallery(CExtPaintManager& pm, CWnd* pWindow, const std::string& base);

}  // namespace pmtest
