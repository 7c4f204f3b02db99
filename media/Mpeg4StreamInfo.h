// Reads the picture size that an MPEG-4 Part 2 bitstream declares in its
// video object layer header (start codes 0x00000120-0x0000012F). XviD
// versions differ in what they do when that size is not the one the decoder
// was made for: some decode at the stream's size into the caller's picture.
// The player therefore looks at the declared size itself before it hands a
// packet to the library. Pure: outside input, fuzzed.
#ifndef ORVO_MEDIA_MPEG4STREAMINFO_H
#define ORVO_MEDIA_MPEG4STREAMINFO_H

#include <cstddef>
#include <cstdint>

namespace orvo::media {

enum class VolSizeResult {
  NoVol,        // no layer header in these bytes (a packet of pictures only)
  Size,         // width and height read
  Unreadable,   // a layer header that is cut short, not rectangular, or malformed
};

VolSizeResult ReadMpeg4VolSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_MPEG4STREAMINFO_H
