// Where the menu bar puts the MDI child's caption buttons, decided without
// windows: after the toolbar has laid the row out, the right button (the
// last button, or the one before a chevron) moves along the row until its
// far edge touches the end of the client area less one pixel, or the
// chevron that follows it; it never moves back.
//
// Functions: menubarlayout::PlaceRightButton.
#ifndef ORVO_GUI_MENUBARLAYOUTRULES_H
#define ORVO_GUI_MENUBARLAYOUTRULES_H

#include "afxwintypes.h"

namespace menubarlayout {

struct RightButtonRow {
  bool bHorizontal = true;  // the row runs along x
  RECT rcClient{0, 0, 0, 0};
  RECT rcButton{0, 0, 0, 0};
  bool bChevronAfter = false;  // a visible chevron follows the right button
  RECT rcChevron{0, 0, 0, 0};
};

// The right button's new rectangle.
RECT PlaceRightButton(const RightButtonRow& row);

}  // namespace menubarlayout

#endif  // ORVO_GUI_MENUBARLAYOUTRULES_H
