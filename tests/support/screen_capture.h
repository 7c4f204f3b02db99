// What the screen shows in a rectangle, as an RGB picture (Windows builds).
// Taken from the screen DC: under Wine a popup's own window DC reads black,
// while the screen DC gives what X displays.
//
// Under Wine a window paints into a picture the program keeps, which
// reaches the X server (and so the screen DC) only when the program next
// finds its message queue empty: a capture taken right after a paint read
// the screen from before it (a label captured bold after it had been
// repainted plain). So a capture first hands this program's painted windows
// to the display; windows of another program reach it when that program
// goes idle, which its caller must wait for.
#pragma once

#include <windows.h>

#include "png_file.h"

namespace orvo::test {
Image CaptureScreen(const RECT& r);

// The colour of a picture's pixel (x, y); CLR_INVALID outside the picture.
inline COLORREF PixelAt(const Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return CLR_INVALID;
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                   static_cast<size_t>(image.channels);
  return RGB(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]);
}

// Puts what this program's windows have painted on the display: the look
// at an empty queue that Wine takes as the moment to do so. It retrieves,
// removes and dispatches no posted message; messages that other threads
// sent to this one are answered, as in any look at the queue.
void FlushPaintedWindows();
}  // namespace orvo::test
