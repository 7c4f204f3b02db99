/*
 * Computes where rows, icons, titles and tab pages go, in plain integers and without drawing. The
 * column width that IconListColumnWidth gives is meant for both the title and the icon box, which
 * keeps the titles aligned.
 */
#include "PageListLayout.h"

#include <algorithm>

namespace orvo::app {

int IconListItemHeight(int iconHeight, int titleHeight) { return std::max(iconHeight, titleHeight) + kRowPadding; }

int IconListColumnWidth(const std::vector<int>& iconWidths) {
  int widest = 0;
  for (int w : iconWidths) widest = std::max(widest, w);
  return widest + kIconColumnPadding;
}

Box IconListItemBackground(const Box& item, bool isLast, int clientBottom) {
  Box b = item;
  // A last row that already reaches past the client area keeps its own bottom.
  if (isLast) b.bottom = std::max(item.bottom, clientBottom);
  return b;
}

Box IconListTitleBox(const Box& item, int iconColumnWidth) {
  Box b = item;
  b.left = item.left + iconColumnWidth + kTitleGap;
  return b;
}

Box IconListIconBox(const Box& item, int iconColumnWidth, int iconWidth, int iconHeight) {
  Box b;
  // A 16 wide icon in a 26 wide column starts 5 in; an odd remainder is rounded down.
  b.left = item.left + (iconColumnWidth - iconWidth) / 2;
  b.top = item.top + (item.bottom - item.top - iconHeight) / 2;
  b.right = b.left + iconWidth;
  b.bottom = b.top + iconHeight;
  return b;
}

Box TabPageArea(const Box& client, TabSide side, int headerRowExtent, int rows) {
  Box a{client.left + kTabPageMargin, client.top + kTabPageMargin, client.right - kTabPageMargin,
        client.bottom - kTabPageMargin};
  // A negative row count takes no room.
  const int header = headerRowExtent * std::max(rows, 0);
  switch (side) {
    case TabSide::kTop:
      a.top += header;
      break;
    case TabSide::kBottom:
      a.bottom -= header;
      break;
    case TabSide::kLeft:
      a.left += header;
      break;
    case TabSide::kRight:
      a.right -= header;
      break;
  }
  return a;
}

}  // namespace orvo::app
