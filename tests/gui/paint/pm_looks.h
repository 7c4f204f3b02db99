// The five looks by name, the paint-manager dump (CSV) and a 32-bit DIB to
// paint into, shared by pmdump, pmgallery and the tests.
#pragma once

#include <memory>
#include <string>

#include "ExtPaintManager.h"

namespace pmtest {

struct Look {
  const char* name;
  CRuntimeClass* pClass;
};
extern const Look kLooks[5];

// A new manager of a look, installed (and so set up) in the holder.
CExtPaintManager* InstallLook(const Look& look);

// GetColor of ids 0-60, 1000-1021, 2000-2011, 3000-3035, the brush
// colours, fonts, metrics and OS flags as CSV lines "look,section,key,value".
std::string DumpPaintManager(CExtPaintManager& pm, const char* lpszLook);

// "r g b" of a colour, as the dump writes it.
std::string RgbText(COLORREF clr);

// A top-down 32-bit DIB section selected into a memory DC.
class DibCanvas {
 public:
  DibCanvas(int cx, int cy, COLORREF clrFill = RGB(255, 255, 255));
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  CDC& Dc() { return m_dc; }
  HDC Hdc() const { return m_hDC; }
  int Width() const { return m_cx; }
  int Height() const { return m_cy; }
  COLORREF Pixel(int x, int y) const;
  const DWORD* Bits() const { return m_pBits; }
  // RGBA bytes, top row first, for PNG files.
  std::string Rgba() const;

 private:
  int m_cx, m_cy;
  HDC m_hDC = NULL;
  HBITMAP m_hBitmap = NULL;
  HGDIOBJ m_hOld = NULL;
  DWORD* m_pBits = nullptr;
  CDC m_dc;
};

}  // namespace pmtest
