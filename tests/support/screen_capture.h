// What the screen shows in a rectangle, as an RGB picture (Windows builds).
// Taken from the screen DC: under Wine a popup's own window DC reads black,
// while the screen DC gives what X displays.
#pragma once

#include <windows.h>

#include "png_file.h"

namespace orvo::test {
Image CaptureScreen(const RECT& r);
}
