// The gallery of one look: every element the paint managers draw so far,
// painted into a 32-bit DIB, with named probe points that the tests compare
// with the looks' known colours.
#pragma once

#include <string>
#include <vector>

#include "pm_looks.h"

namespace pmtest {

struct Probe {
  std::string name;
  int x, y;
  COLORREF clr;  // what the gallery painted there
};

enum : int { kGalleryWidth = 760, kGalleryHeight = 560 };

// Paints the gallery of the installed manager; fills the probes.
void PaintGallery(CExtPaintManager& pm, DibCanvas& canvas, std::vector<Probe>& probes);

// A line of text in one of the manager's fonts and the button-text colour.
void GalleryLabel(CExtPaintManager& pm, CDC& dc, int x, int y, const char* text,
                  CExtPaintManager::EFont eFont = CExtPaintManager::kFontNormal);

// "name x y r g b" lines.
std::string ProbeText(const std::vector<Probe>& probes);

// Installs the look, paints its gallery and writes PATH_BASE.png and
// PATH_BASE.probes.txt; fills the probes. False when a file was not written.
bool WriteGallery(const Look& look, const std::string& strPathBase, std::vector<Probe>& probes);

// Writes every page of every look into a folder: pm_<look>.png (with its
// probes), and the buttons, frames, bars, menus, markers and scroll-bar
// pages pm_<page>_<look>.png. Returns how many pages failed (each named on
// stderr).
int WriteAllPages(const std::string& strFolder);

}  // namespace pmtest
