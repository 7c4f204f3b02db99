// Which item a navigation key moves the selection of a popup menu to,
// decided over a plain view of the item list: separators, disabled and
// hidden items are skipped, the ends wrap, the expand row of a menu with
// hidden items is the target just past the last item, and a palette moves
// between its rows by the item rectangles.
//
// Classes in this file: menunav::NavItem, menunav::NavView. Functions:
// menunav::FindNavigationTarget, menunav::NavViewFromMenu.
#ifndef ORVO_GUI_MENUNAVIGATION_H
#define ORVO_GUI_MENUNAVIGATION_H

#include <vector>

#include "afxwintypes.h"

class ExtPopupMenuCore;

namespace menunav {

// Navigation codes.
enum Code : int {
  kCodeNone = -100,
  kCodeCurrentOrFirst = -101,
  kCodeNext = -102,
  kCodePrev = -103,
  kCodeRowBelow = -104,  // a palette's row below
  kCodeRowAbove = -105,  // a palette's row above
  kCodePageUp = -106,
  kCodePageDown = -107,
};

// Results besides item indices.
enum Target : int { kTargetNone = -1, kTargetExpand = -4 };

struct NavItem {
  bool bSelectable = false;  // enabled, not a separator, displayed
  RECT rc{0, 0, 0, 0};       // the item's rectangle; read for the row codes only
};

struct NavView {
  std::vector<NavItem> items;
  int nCurrent = -1;              // the current item; pseudo items (below 0) count as none
  bool bExpandAvailable = false;  // hidden items not yet expanded: the expand row is a target
};

// The item index to select for a navigation code, kTargetExpand for the
// expand row or kTargetNone.
int FindNavigationTarget(const NavView& view, int nCode);

// The view of a menu's content: an item is selectable when it is enabled
// and displayed; palettes carry their item rectangles.
NavView NavViewFromMenu(const ExtPopupMenuCore& menu);

}  // namespace menunav

#endif  // ORVO_GUI_MENUNAVIGATION_H
