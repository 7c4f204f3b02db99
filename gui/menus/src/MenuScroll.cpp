// Scroll limits, scroll steps, scrolling into view and the expand effect.
#include "MenuScroll.h"

#include <algorithm>

namespace menuscroll {

// Works out how far a menu's content may scroll, advances the offset for auto-scrolling or for
// bringing an item into view, and supplies the timing and rectangles of the expand effect. Offsets
// are zero or negative: 0 shows the top of the content, and the minimum computed here shows its
// end. That minimum feeds the two scrolling functions, which both clamp to it. The expand
// functions work from a percentage held within 0 to 100, and only the hover counter keeps state
// between calls.
int MinScrollOffset(const ScrollMetrics& m) {
  const int nOverflow = m.nContentHeight - m.nContentRectHeight + m.nMarginTop + m.nMarginBottom + m.nShadowSize +
                        m.nExpandHeight + m.nTearOffHeight;
  return std::min(0, -nOverflow);
}

ScrollStep StepScroll(int nOffset, int nMinOffset, bool bOverUp, bool bOverDown, int nStep) {
  // With both flags set, up wins; with neither, the delta is 0 and the step reports a stop.
  const int nDelta = bOverUp ? nStep : bOverDown ? -nStep : 0;
  ScrollStep step;
  step.nOffset = nOffset + nDelta;
  bool bLimit = false;
  if (step.nOffset > 0) {
    step.nOffset = 0;
    bLimit = true;
  } else if (step.nOffset < nMinOffset) {
    step.nOffset = std::min(0, nMinOffset);
    bLimit = true;
  }
  // Only overshooting counts as the limit. From -10 with a step of 10 the offset lands on 0 and
  // goes on; the next step reaches 10, is pulled back to 0 and stops.
  step.bStop = bLimit || nDelta == 0;
  return step;
}

IntoView ScrollIntoView(const IntoViewInput& in) {
  IntoView out;
  int nOffset = in.nOffset;
  const int nMargins = in.nMarginTop + in.nMarginBottom;
  int nBottomLimit = in.rcContent.bottom;
  // Away from the end of the scroll range the scroll-down and expand rows cover the bottom of the
  // content, so an item must clear them as well.
  if (nOffset != in.nMinOffset) nBottomLimit -= in.nScrollDownHeight + in.nExpandHeight;
  // With a limit of 90, margins of 4 in total and an item bottom of 115, the offset changes by 90
  // - 4 - 115 = -29.
  if (in.rcItem.bottom >= nBottomLimit) nOffset += nBottomLimit - nMargins - in.rcItem.bottom;
  // This tests the offset as just adjusted, since leaving 0 is what brings in the scroll-up row.
  const int nTopLimit = in.rcContent.top + (nOffset != 0 ? in.nScrollUpHeight : 0);
  if (in.rcItem.top <= nTopLimit) nOffset += nTopLimit + nMargins - in.rcItem.top;
  nOffset = std::max(std::min(nOffset, 0), std::min(0, in.nMinOffset));
  out.nOffset = nOffset;
  out.bChanged = nOffset != in.nOffset;
  return out;
}

bool ExpandHover::Tick() {
  // A count of 0 or 1 starts afresh. The tick that reaches kLimit returns true and resets the
  // count, so the next firing needs a full run again.
  if (m_nTime < 2) m_nTime = 0;
  if (m_nTime < kLimit) m_nTime += kPerTick;
  if (m_nTime < kLimit) return false;
  m_nTime = 0;
  return true;
}

std::vector<ExpandEffectRects> ComputeExpandBands(const std::vector<ExpandBandEntry>& entries, const RECT& rcContent,
                                                  int nPercent, bool bGrowUp) {
  const int p = std::max(0, std::min(nPercent, 100));
  std::vector<ExpandEffectRects> bands;
  bands.reserve(entries.size());
  int nDestTop = rcContent.top, nSourceTotal = 0, nDestTotal = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    ExpandEffectRects pair;
    RECT& s = pair.rcSource;
    s = RECT{rcContent.left, entries[k].rcItem.top, rcContent.right, entries[k].rcItem.bottom};
    // The first band also takes in the space above its item, and the last of several the space
    // below, so the content's edges move along with the items.
    if (k == 0) s.top = rcContent.top;
    if (entries.size() > 1 && k + 1 == entries.size()) s.bottom = rcContent.bottom;
    const int nSourceHeight = std::max(0, static_cast<int>(s.bottom - s.top));
    const int nDestHeight = entries[k].bJustShown ? nSourceHeight * p / 100 : nSourceHeight;
    pair.rcDest = RECT{s.left, nDestTop, s.right, nDestTop + nDestHeight};
    nDestTop += nDestHeight;
    nSourceTotal += nSourceHeight;
    nDestTotal += nDestHeight;
    bands.push_back(pair);
  }
  // Growing upwards keeps the lower edge fixed. Two bands of 20 with the second just shown at 50
  // percent give 20 + 10, so both move down by 10.
  if (bGrowUp) {
    const int nShift = nSourceTotal - nDestTotal;
    for (ExpandEffectRects& pair : bands) {
      pair.rcDest.top += nShift;
      pair.rcDest.bottom += nShift;
    }
  }
  return bands;
}

RECT ExpandGrowRect(const RECT& rcContent, int nPercent) {
  const int p = std::max(0, std::min(nPercent, 100));
  return RECT{rcContent.left, rcContent.top, rcContent.right,
              rcContent.top + (rcContent.bottom - rcContent.top) * p / 100};
}

}  // namespace menuscroll
