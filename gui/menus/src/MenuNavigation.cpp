// Navigation targets of a popup menu's keys.
#include "MenuNavigation.h"

#include <cstdlib>

#include "ExtPopupMenuCore.h"

namespace menunav {

namespace {

int Count(const NavView& view) { return static_cast<int>(view.items.size()); }

bool IsSelectable(const NavView& view, int i) { return i >= 0 && i < Count(view) && view.items[i].bSelectable; }

int CurrentItem(const NavView& view) { return view.nCurrent >= 0 && view.nCurrent < Count(view) ? view.nCurrent : -1; }

int FirstSelectable(const NavView& view, int nFrom, int nTo) {
  for (int i = nFrom; i < nTo; ++i)
    if (IsSelectable(view, i)) return i;
  return kTargetNone;
}

int LastSelectable(const NavView& view, int nFrom, int nTo) {
  for (int i = nTo - 1; i >= nFrom; --i)
    if (IsSelectable(view, i)) return i;
  return kTargetNone;
}

bool AnySelectable(const NavView& view) { return FirstSelectable(view, 0, Count(view)) >= 0; }

int CentreX(const RECT& rc) { return (rc.left + rc.right) / 2; }

// The selectable item nearest to the current one horizontally in the
// row nearest to an end: among the items strictly below the current one
// (bBelow) or strictly above it, the row with the smallest top (bTopRow)
// or with the largest bottom. Rows are told apart by the rectangles, so
// items of the current row never qualify.
int NearestInRow(const NavView& view, int nCurrent, bool bBelow, bool bTopRow) {
  const RECT& rcCur = view.items[nCurrent].rc;
  int nBest = kTargetNone;
  for (int i = 0; i < Count(view); ++i) {
    if (i == nCurrent || !IsSelectable(view, i)) continue;
    const RECT& rc = view.items[i].rc;
    if (bBelow ? rc.top < rcCur.bottom : rc.bottom > rcCur.top) continue;
    if (nBest < 0) {
      nBest = i;
      continue;
    }
    const RECT& rcBest = view.items[nBest].rc;
    const int nRow = bTopRow ? rc.top : -rc.bottom;
    const int nRowBest = bTopRow ? rcBest.top : -rcBest.bottom;
    if (nRow != nRowBest) {
      if (nRow < nRowBest) nBest = i;
      continue;
    }
    if (std::abs(CentreX(rc) - CentreX(rcCur)) < std::abs(CentreX(rcBest) - CentreX(rcCur))) nBest = i;
  }
  return nBest;
}

int Next(const NavView& view, int nCurrent) {
  if (Count(view) < 2) return kTargetNone;
  const int nAfter = FirstSelectable(view, nCurrent + 1, Count(view));
  if (nAfter >= 0) return nAfter;
  if (view.bExpandAvailable) return kTargetExpand;
  return FirstSelectable(view, 0, nCurrent < 0 ? 0 : nCurrent);
}

int Prev(const NavView& view, int nCurrent) {
  const int nBefore = LastSelectable(view, 0, nCurrent < 0 ? 0 : nCurrent);
  if (nBefore >= 0) return nBefore;
  return LastSelectable(view, nCurrent + 1, Count(view));
}

int Row(const NavView& view, int nCurrent, bool bDown) {
  if (nCurrent < 0) return bDown ? FirstSelectable(view, 0, Count(view)) : LastSelectable(view, 0, Count(view));
  // The next row on, else round to the row at the other end.
  const int nTarget = NearestInRow(view, nCurrent, bDown, bDown);
  return nTarget >= 0 ? nTarget : NearestInRow(view, nCurrent, !bDown, bDown);
}

}  // namespace

int FindNavigationTarget(const NavView& view, int nCode) {
  if (nCode > kCodeCurrentOrFirst || nCode < kCodeRowAbove) return kTargetNone;
  // A menu that shows nothing selectable can only be expanded.
  if (!AnySelectable(view)) return view.bExpandAvailable ? kTargetExpand : kTargetNone;
  const int nCurrent = CurrentItem(view);
  switch (nCode) {
    case kCodeCurrentOrFirst: return nCurrent >= 0 ? nCurrent : FirstSelectable(view, 0, Count(view));
    case kCodeNext: return Next(view, nCurrent);
    case kCodePrev: return Prev(view, nCurrent);
    case kCodeRowBelow: return Row(view, nCurrent, true);
    default: return Row(view, nCurrent, false);
  }
}

NavView NavViewFromMenu(const ExtPopupMenuCore& menu) {
  NavView view;
  const int nCount = menu.ItemGetCount();
  view.items.resize(static_cast<size_t>(nCount));
  const bool bPalette = menu.IsHorizontalNavigation();
  for (int i = 0; i < nCount; ++i) {
    NavItem& item = view.items[static_cast<size_t>(i)];
    item.bSelectable = menu.ItemIsEnabled(i) && menu.ItemIsDisplayed(i);
    if (bPalette) menu.GetItemRect(i, item.rc, true);
  }
  view.nCurrent = menu.m_nSelected;
  view.bExpandAvailable = (menu.m_dwMenuFlags & ExtPopupMenuCore::kMenuHasHidden) != 0 &&
                          (menu.m_dwMenuFlags & ExtPopupMenuCore::kMenuShowAll) == 0 && !bPalette;
  return view;
}

}  // namespace menunav
