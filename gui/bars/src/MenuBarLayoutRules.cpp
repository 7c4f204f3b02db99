// The MDI caption buttons' place at the end of the menu bar's row.
#include "MenuBarLayoutRules.h"

namespace menubarlayout {

RECT PlaceRightButton(const RightButtonRow& row) {
  RECT rc = row.rcButton;
  if (row.bHorizontal) {
    const LONG nEdge = row.bChevronAfter ? row.rcChevron.left : row.rcClient.right - 1;
    const LONG nShift = nEdge - rc.right;
    if (nShift > 0) {
      rc.left += nShift;
      rc.right += nShift;
    }
  } else {
    const LONG nEdge = row.bChevronAfter ? row.rcChevron.top : row.rcClient.bottom - 1;
    const LONG nShift = nEdge - rc.bottom;
    if (nShift > 0) {
      rc.top += nShift;
      rc.bottom += nShift;
    }
  }
  return rc;
}

}  // namespace menubarlayout
