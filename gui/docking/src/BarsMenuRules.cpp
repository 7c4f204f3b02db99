/*
 * Decides which bars a collecting mask selects and where a bars menu needs separators. MaskAccepts
 * first rules out bars that do not qualify at all, then requires kind, visibility, place and point
 * to pass in turn. The hit code is fetched through a callback, and only when the cheaper tests
 * have not settled the answer.
 */
#include "BarsMenuRules.h"

#include "BarNcRules.h"

namespace barsmenu {

namespace {

struct HitBit {
  std::uint32_t nBit;
  int nHitCode;  // Windows' HT code
};
constexpr HitBit kHitBits[] = {
    {kCollectHitLeft, 10},       {kCollectHitRight, 11},      {kCollectHitTop, 12},
    {kCollectHitBottom, 15},     {kCollectHitTopLeft, 13},    {kCollectHitTopRight, 14},
    {kCollectHitBottomLeft, 16}, {kCollectHitBottomRight, 17}, {kCollectHitNowhere, 0},
    {kCollectHitSysMenu, 3},     {kCollectHitGrowBox, 4},     {kCollectHitMinButton, 8},
    {kCollectHitMaxButton, 9},   {kCollectHitClient, 1},
};
// Bits 18 to 31, fourteen in all, one for each row of the table above.
constexpr std::uint32_t kHitMask = 0xFFFC0000;

bool KindAccepted(std::uint32_t nMask, const BarFacts& f) {
  if (f.bFixed) return (nMask & kCollectFixed) != 0;
  // A resizable bar at its minimum needs its own bit; kCollectResizable alone does not accept it.
  return (nMask & (f.bAtMinimum ? kCollectResizableAtMinimum : kCollectResizable)) != 0;
}

bool PlaceAccepted(std::uint32_t nMask, const BarFacts& f) {
  if (f.bFloating) return (nMask & kCollectFloating) != 0;
  const std::uint32_t kAnySide = kCollectDockedTop | kCollectDockedBottom | kCollectDockedLeft | kCollectDockedRight;
  switch (barnc::SideOfDockBarId(f.nDockBarId)) {
    case barnc::kSideTop: return (nMask & kCollectDockedTop) != 0;
    case barnc::kSideBottom: return (nMask & kCollectDockedBottom) != 0;
    case barnc::kSideLeft: return (nMask & kCollectDockedLeft) != 0;
    case barnc::kSideRight: return (nMask & kCollectDockedRight) != 0;
    default: return (nMask & kAnySide) == kAnySide;  // all four sides stand for any place
  }
}

// The point conditions asked for are alternatives: the bar passes when one
// of them holds.
bool PointAccepted(std::uint32_t nMask, const BarFacts& f, const std::function<int()>& nHitCode) {
  if ((nMask & kCollectPointBits) == 0) return true;
  if (!f.bPointInWindow) return false;
  // kCollectFirstAtPoint sets no condition on where in the bar the point lies, so on its own it
  // accepts any bar whose window holds the point.
  const std::uint32_t nConditions = nMask & (kCollectPointBits & ~kCollectFirstAtPoint);
  if (nConditions == 0) return true;
  if ((nMask & kCollectPointInClient) != 0 && f.bPointInClient) return true;
  if ((nMask & kCollectPointInCaption) != 0 && f.bPointInCaption) return true;
  if ((nMask & kHitMask) == 0 || !nHitCode) return false;
  const int nHit = nHitCode();
  for (const HitBit& h : kHitBits)
    if ((nMask & h.nBit) != 0 && nHit == h.nHitCode) return true;
  return false;
}

}  // namespace

bool IsBarsMenuEvent(int nType) { return (nType >= 0 && nType <= 6) || nType == 11 || nType == 14; }

bool MaskAccepts(std::uint32_t nMask, const BarFacts& f, const std::function<int()>& nHitCode) {
  if (!f.bHasWindow || f.bNestedContainer || f.bDialogHosted || !f.bSameFrame) return false;
  // This mask skips the kind, visibility, place and point tests, but not the checks above.
  if (nMask == kCollectEverything) return true;
  // Each of these groups needs at least one bit; an empty group selects nothing rather than
  // everything.
  if ((nMask & kCollectKindMask) == 0 || (nMask & kCollectVisibilityMask) == 0 || (nMask & kCollectWindowMask) == 0)
    return false;
  if (!KindAccepted(nMask, f)) return false;
  if ((nMask & (f.bIsVisible ? kCollectIsVisible : kCollectIsHidden)) == 0) return false;
  if ((nMask & (f.bWindowVisible ? kCollectWindowVisible : kCollectWindowHidden)) == 0) return false;
  if (!PlaceAccepted(nMask, f)) return false;
  return PointAccepted(nMask, f, nHitCode);
}

bool NeedsSeparatorBefore(bool bListedBefore, bool bLastListedFixed, bool bFixed) {
  // A separator goes only where fixed and resizable bars meet: for fixed, fixed, resizable it
  // comes before the third, and the first bar listed gets none.
  return bListedBefore && bLastListedFixed != bFixed;
}

std::vector<int> DoubledSeparators(const std::vector<bool>& isSeparator) {
  std::vector<int> out;
  // Walking down gives descending indexes, so items can be removed in that order without shifting
  // those still to go. Separators at 0, 1, 3, 4 and 5 give 5, 4, 1, which leaves the first of each
  // run.
  for (int i = static_cast<int>(isSeparator.size()) - 1; i >= 1; --i)
    if (isSeparator[static_cast<size_t>(i)] && isSeparator[static_cast<size_t>(i - 1)]) out.push_back(i);
  return out;
}

}  // namespace barsmenu
