// Dock-bar layout and drag targets (see docklayout.h).
#include "docklayout.h"

#include <algorithm>

#include "dockrows.h"

namespace orvo_afx {
namespace {

// Coordinates along the row (u) and across it (v).
struct Uv {
  int u = 0, v = 0;
};
Uv AlongAcross(LaySize s, bool bHorz) { return bHorz ? Uv{s.cx, s.cy} : Uv{s.cy, s.cx}; }
int Lead(const LayRect& r, bool bHorz) { return bHorz ? r.left : r.top; }
LayRect MakeRect(int u, int v, Uv size, bool bHorz) {
  return bHorz ? LayRect{u, v, u + size.u, v + size.v} : LayRect{v, u, v + size.v, u + size.u};
}

bool Intersects(LayRect a, const LayRect& b) {
  if (a.right == a.left) ++a.right;  // an empty dock bar is a line
  if (a.bottom == a.top) ++a.bottom;
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

constexpr std::uint32_t kOrientHorz = bar::kAlignTop | bar::kAlignBottom;

}  // namespace

LaySize DockRowsLayout(CPtrArray& arr, bool bHorz, bool bFloating, LaySize sizeMax, int cxBorder2, int cyBorder2,
                       const DockBarInfo& info, std::vector<DockPlacement>* placements) {
  const int nOverlapAlong = bHorz ? cxBorder2 : cyBorder2;
  const int nOverlapAcross = bHorz ? cyBorder2 : cxBorder2;
  const int nRoom = bHorz ? sizeMax.cx : sizeMax.cy;
  int u = 0, v = 0;           // where the next bar starts
  int nThickness = 0;         // of the row so far
  int nLongest = 0;           // the longest row's end
  bool bWrapped = false;      // the next bar starts a row made by wrapping
  bool bAnyRow = false;
  for (int nPos = 0; nPos < arr.GetSize(); ++nPos) {
    void* p = arr.GetAt(nPos);
    if (p != nullptr && !IsDockPlaceholder(p)) {
      LaySize size;
      LayRect current;
      if (!info(p, &size, &current)) continue;  // hidden: takes no room
      Uv s = AlongAcross(size, bHorz);
      int nLead = u;
      if (!bFloating) {
        nLead = std::max(nLead, Lead(current, bHorz));             // keeps its place
        if (nLead + s.u > nRoom) nLead = std::max(nRoom - s.u, u);  // pulled back inside
      }
      if (bWrapped) {
        bWrapped = false;
        nLead = u;
      } else if (!bFloating && nThickness > 0 && nLead >= nRoom - nOverlapAlong) {
        // Nothing of it would show: it starts a row of its own.
        arr.InsertAt(nPos, static_cast<void*>(nullptr));
        bWrapped = true;
        --nPos;  // meet the new row end first, then this bar again
        continue;
      }
      if (placements != nullptr) placements->push_back({p, MakeRect(nLead, v, s, bHorz)});
      u = nLead + s.u - nOverlapAlong;
      nLongest = std::max(nLongest, nLead + s.u);
      nThickness = std::max(nThickness, s.v);
      continue;
    }
    if (p == nullptr && nThickness > 0) {  // the end of a row with bars in it
      v += nThickness - nOverlapAcross;
      bAnyRow = true;
    }
    if (p == nullptr) {
      u = 0;
      nThickness = 0;
    }
  }
  if (nThickness > 0) {  // a last row without its end (should not happen)
    v += nThickness - nOverlapAcross;
    bAnyRow = true;
  }
  int nAcross = bAnyRow ? v + nOverlapAcross : 0;
  return bHorz ? LaySize{nLongest, nAcross} : LaySize{nAcross, nLongest};
}

LayRect DragRectAround(LayRect rect, int x, int y) {
  if (x < rect.left || x >= rect.right) {
    int dx = x - (rect.left + rect.Width() / 2);
    rect.left += dx;
    rect.right += dx;
  }
  if (y < rect.top || y >= rect.bottom) {
    int dy = y - (rect.top + rect.Height() / 2);
    rect.top += dy;
    rect.bottom += dy;
  }
  return rect;
}

int ChooseDockTarget(const std::vector<DockTarget>& targets, const LayRect& rectHorz, const LayRect& rectVert,
                     bool barHorz, std::uint32_t dwDockStyle, bool forceFloat, bool* pHorz) {
  if (forceFloat) return -1;
  for (int nTry = 0; nTry < 2; ++nTry) {
    bool bHorz = (nTry == 0) ? barHorz : !barHorz;
    const LayRect& rect = bHorz ? rectHorz : rectVert;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      std::uint32_t align = targets[i].align & dwDockStyle & bar::kAlignAny;
      if (align == 0 || ((align & kOrientHorz) != 0) != bHorz) continue;
      if (Intersects(targets[i].window, rect)) {
        if (pHorz != nullptr) *pHorz = bHorz;
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

}  // namespace orvo_afx
