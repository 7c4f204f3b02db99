// A moving test picture, the frames of the synthetic video source: colour
// bars that slide one step per frame, a square that travels across, and the
// frame counter drawn as 16 large black-or-white cells across the top, which
// survive coarse quantisation and can be read back from a decoded picture.
//
// Pictures are RGB24 (blue, green, red) and bottom-up like a camera's DIB:
// the first row in memory is the bottom of the picture.
#ifndef ORVO_MEDIA_TESTPATTERN_H
#define ORVO_MEDIA_TESTPATTERN_H

#include <cstdint>

namespace orvo::media {

// Draws frame `number` into `out` (rowBytes apart, height rows).
void DrawTestPattern(std::uint32_t number, int width, int height, int rowBytes, std::uint8_t* out);

// Reads the 16-bit counter back; false when a cell is neither clearly dark
// nor clearly light (not a test picture, or too damaged).
bool ReadTestPatternCounter(const std::uint8_t* picture, int width, int height, int rowBytes,
                            std::uint16_t& number);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_TESTPATTERN_H
