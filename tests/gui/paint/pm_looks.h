// The five looks by name, the paint-manager dump (CSV) and a 32-bit DIB to
// paint into, shared by pmdump, pmgallery and the tests.
#pragma once

#include <memory>
#include <string>

#include "ExtPaintManager.h"
#include "dib_canvas.h"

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

// The test kit's DIB canvas, filled with one colour, with a CDC over its DC
// for the painters, which take CDC&.
class DibCanvas : public orvo::test::DibCanvas {
 public:
  DibCanvas(int cx, int cy, COLORREF clrFill = RGB(255, 255, 255));
  ~DibCanvas();

  CDC& Dc() { return m_dc; }

 private:
  CDC m_dc;
};

}  // namespace pmtest
