// The gallery page of bars in one look: docking captions and grippers with
// the bar borders round them {gripper, active, inactive, floating,
// vertical, right-to-left, long text}, and a 400 x 22 status bar of four
// panes painted the way the status bar asks the manager.
#pragma once

#include <string>

#include "ExtPaintManager.h"

namespace pmtest {

enum : int { kBarsGalleryWidth = 760, kBarsGalleryHeight = 420 };

// Paints a status bar of four panes (text, disabled, icon, stretching
// text) in rcBar with the bar's style word and options; kind-1 panes get
// the skinned background redrawn.
void PaintStatusBarSample(CExtPaintManager& pm, CDC& dc, const RECT& rcBar, DWORD dwStyle, DWORD dwOptions);

void PaintBarsGallery(CExtPaintManager& pm, HDC hDC);

// Writes the page as <base>.png; false on failure.
bool WriteBarsGallery(CExtPaintManager& pm, const std::string& base);

}  // namespace pmtest
