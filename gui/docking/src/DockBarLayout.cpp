// The dock bar's layout pass (see DockBarLayout.h).
#include "DockBarLayout.h"

#include <algorithm>

#include "DockEntryList.h"

namespace extdock {
namespace {

// Coordinates along and across the rows, so that one walk serves both
// orientations.
struct Axis {
  bool horz;
  int Along(const LayRect& r) const { return horz ? r.left : r.top; }
  int AlongEnd(const LayRect& r) const { return horz ? r.right : r.bottom; }
  int Length(const LayRect& r) const { return horz ? r.Width() : r.Height(); }
  int Thickness(const LayRect& r) const { return horz ? r.Height() : r.Width(); }
  int Along(const LaySize& s) const { return horz ? s.cx : s.cy; }
  void MoveAlong(LayRect& r, int to) const {
    if (horz) {
      r.right += to - r.left;
      r.left = to;
    } else {
      r.bottom += to - r.top;
      r.top = to;
    }
  }
  void CutAlong(LayRect& r, int end) const { (horz ? r.right : r.bottom) = end; }
};

struct Pass {
  const DockBarLayoutInput& in;
  const LayoutBarQuery& query;
  Axis axis;
  DockBarLayoutResult result;
  int x = 0, y = 0;  // the layout point
  int thickness = 0;
  bool wrapped = false;

  int& PointAlong() { return axis.horz ? x : y; }

  // A row ends: the point moves across by the row's thickness; the rows
  // overlap by one pixel.
  void EndRow() {
    if (thickness == 0) return;
    LaySize& size = result.size;
    if (axis.horz) {
      y += thickness;
      size.cx = std::max(size.cx, x);
      size.cy = std::max(size.cy, y) - 1;
      x = 0;
    } else {
      x += thickness;
      size.cx = std::max(size.cx, x) - 1;
      size.cy = std::max(size.cy, y);
      y = 0;
    }
    thickness = 0;
  }

  // The re-merge option: a row end goes when a docked bar before it would
  // still fit at the layout point.
  bool CanMergeAt(const CPtrArray& arr, int nNull) {
    const int avail = axis.Along(in.available);
    for (int j = nNull - 1; j >= 1; --j) {
      void* p = arr.GetAt(j);
      if (!IsBarEntry(p)) continue;
      LayoutBarInfo look = query.look(p);
      if (!look.visible || look.floating) continue;
      if (in.bFloating || PointAlong() + axis.Along(query.size(p)) <= avail) return true;
    }
    return false;
  }
};

}  // namespace

DockBarLayoutResult LayoutDockBar(CPtrArray& arr, const DockBarLayoutInput& in, const LayoutBarQuery& query) {
  Pass pass{in, query, Axis{in.bHorz}, {}};
  pass.result.size = in.base;
  const Axis& axis = pass.axis;
  const int avail = axis.Along(in.available);
  const int nBarsAtStart = orvo_afx::DockRowsBarCount(arr);
  int nRevisits = 0;

  for (int i = 0; i < static_cast<int>(arr.GetSize()); ++i) {
    void* p = arr.GetAt(i);
    if (p == nullptr) {
      const bool inner = i != 0 && i != static_cast<int>(arr.GetSize()) - 1;
      if (in.bRemergeRows && inner && pass.result.merges < nBarsAtStart && pass.CanMergeAt(arr, i)) {
        arr.RemoveAt(i--);
        ++pass.result.merges;
        continue;
      }
      pass.EndRow();
      continue;
    }
    if (IsDockPlaceholder(p)) continue;
    LayoutBarInfo look = query.look(p);
    if (!look.visible) {
      if (!pass.wrapped) pass.result.actions.push_back({LayoutAction::Kind::kDelayShow, p, {}});
      continue;
    }
    LaySize size = query.size(p);
    if (arr.GetAt(i) != p) {
      // Asking the bar broke its row before it: walk on from the new row
      // end (asking it again there), or, once every bar could have done so,
      // lay it out where it is now without asking again.
      if (nRevisits < nBarsAtStart) {
        ++nRevisits;
        --i;
        continue;
      }
      i = orvo_afx::DockRowsFind(arr, p);
      if (i < 0) break;  // the bar left the list
    }
    LayRect rect{pass.x, pass.y, pass.x + size.cx, pass.y + size.cy};
    if (!in.bFloating) {
      // A bar standing further on keeps its place; one running past the end
      // is pulled back inside, and cut when still too long.
      if (axis.Along(look.current) > axis.Along(rect)) axis.MoveAlong(rect, axis.Along(look.current));
      if (axis.AlongEnd(rect) > avail) {
        axis.MoveAlong(rect, std::max(avail - axis.Length(rect), pass.PointAlong()));
        if (axis.AlongEnd(rect) > avail) axis.CutAlong(rect, avail);
      }
    }
    if (pass.wrapped) {
      pass.wrapped = false;
      axis.MoveAlong(rect, 0);
    } else {
      const bool tooShort = axis.Length(rect) < axis.Along(look.minExtent);
      const bool pastEnd = axis.Along(rect) >= avail && i > 0 && arr.GetAt(i - 1) != nullptr;
      if (look.wrappable && (tooShort || pastEnd) && pass.result.wraps < nBarsAtStart) {
        arr.InsertAt(i, static_cast<void*>(nullptr));  // the bar starts the next row
        ++pass.result.wraps;
        pass.wrapped = true;
        pass.EndRow();
        continue;  // laid out again at the next index
      }
    }
    if (!(rect == look.current)) pass.result.actions.push_back({LayoutAction::Kind::kMove, p, rect});
    pass.PointAlong() = axis.Along(rect) + axis.Along(size);
    pass.thickness = std::max(pass.thickness, axis.Thickness(rect));
    pass.result.actions.push_back({LayoutAction::Kind::kDelayShow, p, {}});
  }

  // One pixel back where the rows gave one too many.
  AddBackRowOverlap(pass.result.size, in.bStretch, in.bHorzCall);
  return pass.result;
}

void AddBackRowOverlap(LaySize& size, bool bStretch, bool bHorzCall) {
  if ((!bStretch || !bHorzCall) && size.cx != 0) ++size.cx;
  if ((!bStretch || bHorzCall) && size.cy != 0) ++size.cy;
}

}  // namespace extdock
