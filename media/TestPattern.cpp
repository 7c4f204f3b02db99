/*
 * Draws a numbered moving picture and reads the number back, so a picture that went through a
 * codec can be matched to its source. Both sides share the cell layout: 16 light or dark cells at
 * the top, highest bit first. Below them, sliding bars and a moving square change with each
 * number.
 */
#include "TestPattern.h"

#include <cstring>

namespace orvo::media {

namespace {

constexpr int kCounterBits = 16;
constexpr int kCellsPerRow = 8;
constexpr int kCellRows = 2;
constexpr int kPictureCellRows = 6;  // the counter takes the top two of six bands
constexpr std::uint8_t kDark = 16, kLight = 235;

// Colour bars, blue-green-red.
constexpr std::uint8_t kBars[8][3] = {
    {235, 235, 235}, {16, 235, 235}, {235, 235, 16}, {16, 235, 16},
    {235, 16, 235},  {16, 16, 235},  {235, 16, 16},  {16, 16, 16},
};

// Rows are stored bottom up: with height 240, row 0 from the top is stored row 239.
std::uint8_t* PixelAt(std::uint8_t* out, int height, int rowBytes, int x, int yFromTop) {
  return out + static_cast<std::ptrdiff_t>(height - 1 - yFromTop) * rowBytes + x * 3;
}

struct Cell {
  int x0, y0, x1, y1;  // from the top left, end exclusive
};

// At 320 by 240 a cell is 40 by 40, so bit 9 lies in column 1, row 1, from (40, 40) to (80, 80).
Cell CounterCell(int bit, int width, int height) {
  const int column = bit % kCellsPerRow, row = bit / kCellsPerRow;
  const int cw = width / kCellsPerRow, ch = height / kPictureCellRows;
  return {column * cw, row * ch, (column + 1) * cw, (row + 1) * ch};
}

}  // namespace

void DrawTestPattern(std::uint32_t number, int width, int height, int rowBytes, std::uint8_t* out) {
  // Smaller pictures would give cells of size 0 and a division by zero below.
  if (width < kCellsPerRow || height < kPictureCellRows || out == nullptr) return;
  const int counterHeight = height / kPictureCellRows * kCellRows;
  const int barWidth = width / 8 > 0 ? width / 8 : 1;
  const int square = height / 6;
  // Four pixels a picture, then round again: at 320 by 240 the range is 280, so number 71 gives
  // 284 and lands at 4.
  const int squareX = static_cast<int>((number * 4u) % static_cast<std::uint32_t>(width - square > 0 ? width - square : 1));
  const int squareY = counterHeight + (height - counterHeight - square) / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = PixelAt(out, height, rowBytes, x, y);
      if (y < counterHeight) {
        const int bit = (y / (height / kPictureCellRows)) * kCellsPerRow + x / (width / kCellsPerRow);
        // In the second row, columns left over by the division reach bit 16 (width 324, x 320) and
        // stay dark; the test also prevents a negative shift.
        const bool on = bit < kCounterBits && ((number >> (kCounterBits - 1 - bit)) & 1u);
        std::memset(p, on ? kLight : kDark, 3);
      } else if (x >= squareX && x < squareX + square && y >= squareY && y < squareY + square) {
        std::memset(p, 128, 3);
      } else {
        // The bars slide left by one pixel per number.
        const int bar = ((x + static_cast<int>(number % static_cast<std::uint32_t>(width))) / barWidth) % 8;
        std::memcpy(p, kBars[bar], 3);
      }
    }
  }
}

// Gives the low 16 bits only, so a picture drawn with 65537 reads as 1.
bool ReadTestPatternCounter(const std::uint8_t* picture, int width, int height, int rowBytes,
                            std::uint16_t& number) {
  if (width < kCellsPerRow || height < kPictureCellRows || picture == nullptr) return false;
  std::uint32_t value = 0;
  for (int bit = 0; bit < kCounterBits; ++bit) {
    const Cell c = CounterCell(bit, width, height);
    // The middle half of the cell: its edges blur with the neighbours.
    const int qx = (c.x1 - c.x0) / 4, qy = (c.y1 - c.y0) / 4;
    long sum = 0, count = 0;
    for (int y = c.y0 + qy; y < c.y1 - qy; ++y)
      for (int x = c.x0 + qx; x < c.x1 - qx; ++x) {
        const std::uint8_t* p = PixelAt(const_cast<std::uint8_t*>(picture), height, rowBytes, x, y);
        sum += p[0] + p[1] + p[2];
        count += 3;
      }
    if (count == 0) return false;
    const long mean = sum / count;
    // A mean from 61 to 189 is neither dark nor light enough; the read fails and number keeps its
    // old value.
    if (mean > 60 && mean < 190) return false;
    value = (value << 1) | (mean >= 190 ? 1u : 0u);
  }
  number = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace orvo::media
