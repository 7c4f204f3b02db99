// Geometry of the main window's page selector (an owner-drawn list whose
// rows look like popup-menu items: icon column on the left, title beside
// it) and of the tab control that can hold pages.
//
// Classes in this file: Box, TabSide. Functions: IconListItemHeight,
// IconListColumnWidth, IconListItemBackground, IconListTitleBox,
// IconListIconBox, TabPageArea.
#ifndef ORVO_APP_PAGELISTLAYOUT_H
#define ORVO_APP_PAGELISTLAYOUT_H

#include <vector>

namespace orvo::app {

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Box& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// The room beside the widest icon in the icon column.
constexpr int kIconColumnPadding = 10;
// The gap between the icon column and a row's title.
constexpr int kTitleGap = 4;
// Added to the taller of icon and title in every row.
constexpr int kRowPadding = 8;
// Between the tab control's edge and its pages.
constexpr int kTabPageMargin = 4;

int IconListItemHeight(int iconHeight, int titleHeight);
// The widest icon plus the padding; the padding alone for an empty list.
int IconListColumnWidth(const std::vector<int>& iconWidths);
// A row's background: the last row's reaches down to the list's bottom, so
// that no unpainted band stays under the rows.
Box IconListItemBackground(const Box& item, bool isLast, int clientBottom);
// Where the title goes: right of the icon column and its gap.
Box IconListTitleBox(const Box& item, int iconColumnWidth);
// Where a row's icon goes: centred in the icon column and in the row's
// height. The list draws the icon itself, over the menu-style row, so that
// a selected row is highlighted across the icon column as well.
Box IconListIconBox(const Box& item, int iconColumnWidth, int iconWidth, int iconHeight);

enum class TabSide { kTop, kBottom, kLeft, kRight };
// The pages' area: the client area less the margin on every side and less
// the tab headers (row height times rows) on their side.
Box TabPageArea(const Box& client, TabSide side, int headerRowExtent, int rows);

}  // namespace orvo::app

#endif  // ORVO_APP_PAGELISTLAYOUT_H
