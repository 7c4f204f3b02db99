// Short names of the layout's rectangle helpers for the docking rule tests:
// R(left, top, right, bottom) makes one, Str(rect) is its text for failure
// messages.
#ifndef ORVO_TESTS_GUI_DOCKING_LAY_RECT_NAMES_H
#define ORVO_TESTS_GUI_DOCKING_LAY_RECT_NAMES_H

#include "barlayout.h"

namespace docktest {

inline constexpr auto R = orvo_afx::LayRectOf;
inline constexpr auto Str = orvo_afx::LayRectText;

}  // namespace docktest

#endif  // ORVO_TESTS_GUI_DOCKING_LAY_RECT_NAMES_H
