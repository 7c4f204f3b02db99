// What the paint tests read back from what a painter drew: a white DIB
// canvas with a CDC over it, the pixels of a colour (or all ink) in a
// rectangle with their bounding box and centroid, and the pixels where
// two canvases differ.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "dib_canvas.h"
#include "pm_looks.h"

namespace pmtest {

const COLORREF kProbePaper = RGB(255, 255, 255);

class ProbeCanvas {
 public:
  ProbeCanvas(int cx, int cy, COLORREF clr = kProbePaper) : dib(cx, cy) {
    dib.Fill(clr, 255);
    dc.Attach(dib.dc());
  }
  ~ProbeCanvas() { dc.Detach(); }
  COLORREF At(int x, int y) { return dib.Color(x, y); }

  orvo::test::DibCanvas dib;
  CDC dc;
};

struct Ink {
  int nCount = 0;
  double xSum = 0, ySum = 0;
  RECT rcBox{0, 0, 0, 0};
};

// The pixels of clr inside rc; with clr -1, every pixel that is not the
// paper's colour.
inline Ink InkOf(ProbeCanvas& c, const RECT& rc, COLORREF clr = COLORREF(-1), COLORREF clrPaper = kProbePaper) {
  Ink ink;
  ink.rcBox = RECT{rc.right, rc.bottom, rc.left, rc.top};
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF at = c.At(x, y);
      if (clr == COLORREF(-1) ? at == clrPaper : at != clr) continue;
      ++ink.nCount;
      ink.xSum += x;
      ink.ySum += y;
      ink.rcBox.left = std::min<LONG>(ink.rcBox.left, x);
      ink.rcBox.top = std::min<LONG>(ink.rcBox.top, y);
      ink.rcBox.right = std::max<LONG>(ink.rcBox.right, x + 1);
      ink.rcBox.bottom = std::max<LONG>(ink.rcBox.bottom, y + 1);
    }
  return ink;
}

inline std::string RectText(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// Pixels where two canvases of the same size differ.
inline std::vector<POINT> Differences(ProbeCanvas& a, ProbeCanvas& b, int cx, int cy) {
  std::vector<POINT> out;
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      if (a.At(x, y) != b.At(x, y)) out.push_back(POINT{x, y});
  return out;
}

}  // namespace pmtest
