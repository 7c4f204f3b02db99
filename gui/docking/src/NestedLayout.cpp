#include "NestedLayout.h"

#include <algorithm>
#include <cstddef>

#include "ExtMulDiv.h"
#include "dockrows.h"

namespace extdock {

namespace {

// More steps than any real difference needs (a screen is a few thousand
// pixels, a container a handful of rows and bars); sizes gone wrong end
// here instead of looping.
constexpr long long kMaxPixelSteps = 1LL << 22;

struct WalkResult {
  int nLeft = 0;        // the part of the difference not shared out
  bool bBoundHit = false;
};

// Gives (diff > 0) or takes (diff < 0) the difference one pixel at a time,
// the values taking turns in order; a value at or below its minimum gives
// nothing. Ends when the difference is shared out, when a whole turn gave
// nothing, or at the step bound (counted across the pass in *pSteps).
WalkResult SharePixels(std::vector<int>& values, const std::vector<int>& mins, int diff, long long* pSteps) {
  WalkResult r;
  r.nLeft = diff;
  if (values.empty()) return r;
  size_t i = 0, nIdle = 0;
  while (r.nLeft != 0) {
    if (++*pSteps > kMaxPixelSteps) {
      r.bBoundHit = true;
      return r;
    }
    if (r.nLeft > 0) {
      ++values[i];
      --r.nLeft;
      nIdle = 0;
    } else if (values[i] > mins[i]) {
      --values[i];
      ++r.nLeft;
      nIdle = 0;
    } else if (++nIdle >= values.size()) {
      break;  // every value is at its minimum
    }
    i = (i + 1) % values.size();
  }
  return r;
}

}  // namespace

NestedLayout CollectNestedLayout(const CPtrArray& arr, const NestedBarQuery& query) {
  NestedLayout out;
  std::vector<NestedRow> rows;
  const int nCount = static_cast<int>(arr.GetSize());
  for (int i = 1; i < nCount; ++i) {
    void* p = arr.GetAt(i);
    if (p == nullptr) {
      if (i != nCount - 1 && (rows.empty() || !rows.back().bars.empty())) rows.emplace_back();
      continue;
    }
    if (orvo_afx::IsDockPlaceholder(p)) continue;
    const NestedBarInfo info = query(p);
    if (!info.visible) continue;
    if (rows.empty()) rows.emplace_back();
    rows.back().bars.push_back(p);
    rows.back().info.push_back(info);
    ++out.nVisibleBars;
  }
  for (NestedRow& row : rows) {
    if (row.bars.empty()) continue;
    row.nThickness = row.info.front().thickness;
    row.nMinThickness = row.info.front().minThickness;
    int nMinLength = 0;
    for (const NestedBarInfo& info : row.info) {
      row.nMinThickness = std::min(row.nMinThickness, info.minThickness);
      row.nLength += info.length;
      nMinLength += info.minLength;
    }
    out.nTotalThickness += row.nThickness;
    out.nTotalMinThickness += row.nMinThickness;
    out.nMaxMinLength = std::max(out.nMaxMinLength, nMinLength);
    out.rows.push_back(row);
  }
  return out;
}

NestedPass RunNestedRowPass(const NestedLayout& layout, LaySize client, bool bHorz) {
  NestedPass pass;
  long long nSteps = 0;
  const int nClientThickness = bHorz ? client.cy : client.cx;
  const int nClientLength = bHorz ? client.cx : client.cy;

  // Across: the rows share the client's thickness.
  std::vector<int> thickness, minThickness;
  for (const NestedRow& row : layout.rows) {
    thickness.push_back(row.nThickness);
    minThickness.push_back(row.nMinThickness);
  }
  const WalkResult cross =
      SharePixels(thickness, minThickness, nClientThickness - layout.nTotalThickness, &nSteps);
  pass.bCrossAtMinimum = cross.nLeft < 0;
  pass.bStepBoundHit = cross.bBoundHit;

  // Along: each row's bars share the client's length, then take their places.
  int nRowStart = 0;
  for (size_t r = 0; r < layout.rows.size(); ++r) {
    const NestedRow& row = layout.rows[r];
    std::vector<int> length, minLength;
    for (const NestedBarInfo& info : row.info) {
      length.push_back(info.length);
      minLength.push_back(info.minLength);
    }
    const WalkResult along = SharePixels(length, minLength, nClientLength - row.nLength, &nSteps);
    if (along.nLeft < 0) pass.bLengthAtMinimum = true;
    if (along.bBoundHit) pass.bStepBoundHit = true;
    int nAlong = 0;
    for (size_t b = 0; b < row.bars.size(); ++b) {
      NestedPlacement place;
      place.bar = row.bars[b];
      place.length = length[b];
      place.thickness = thickness[r];
      if (bHorz) place.rect = LayRect{nAlong, nRowStart, nAlong + length[b], nRowStart + thickness[r]};
      else place.rect = LayRect{nRowStart, nAlong, nRowStart + thickness[r], nAlong + length[b]};
      nAlong += length[b];
      pass.places.push_back(place);
    }
    nRowStart += thickness[r];
  }
  return pass;
}

LaySize NestedMinSize(const NestedLayout& layout, bool bHorz) {
  if (bHorz) return LaySize{layout.nTotalMinThickness, layout.nMaxMinLength};
  return LaySize{layout.nMaxMinLength, layout.nMaxMinLength};
}

BesideSplit SplitBeside(const LayRect& rc, int side, int percent) {
  BesideSplit s{rc, rc};
  const bool bAcrossHeight = side == 0 || side == 1;
  const int nShare = ExtMulDiv(bAcrossHeight ? rc.Height() : rc.Width(), percent, 100);
  switch (side) {
    case 0: s.other.bottom = s.target.top = rc.top + nShare; break;
    case 1: s.other.top = s.target.bottom = rc.bottom - nShare; break;
    case 2: s.other.right = s.target.left = rc.left + nShare; break;
    default: s.other.left = s.target.right = rc.right - nShare; break;
  }
  return s;
}

NextToBarDrop NextToBarDropOf(unsigned nDockBarId, bool bSideways, bool bAfter) {
  constexpr unsigned kTop = 59419, kLeft = 59420, kRight = 59421, kBottom = 59422;
  NextToBarDrop d;
  switch (nDockBarId) {
    case kTop:
      d.kind = bSideways ? (bAfter ? 3 : 4) : (bAfter ? 2 : 1);
      d.bSecondOrientation = bSideways;
      break;
    case kBottom:
      d.kind = bSideways ? (bAfter ? 3 : 4) : (bAfter ? 1 : 2);
      d.bSecondOrientation = bSideways;
      break;
    case kLeft:
      d.kind = bSideways ? (bAfter ? 1 : 2) : (bAfter ? 4 : 3);
      d.bSecondOrientation = !bSideways;
      break;
    case kRight:
      d.kind = bSideways ? (bAfter ? 1 : 2) : (bAfter ? 3 : 4);
      d.bSecondOrientation = !bSideways;
      break;
    default:
      d.kind = bSideways ? (bAfter ? 1 : 2) : (bAfter ? 3 : 4);
      d.bSecondOrientation = true;
      break;
  }
  return d;
}

}  // namespace extdock
