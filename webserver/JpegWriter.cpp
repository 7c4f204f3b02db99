/*
 * Turns a packed DIB in memory into a JPEG file. WriteJpegFile has ReadDibView check the block and
 * describe it as a DibView, whose pointers lead into the caller's memory, so that memory must
 * outlive the view. It then asks DibRowToRgb for one row at a time, from the top of the picture,
 * and hands each to libjpeg. An error inside libjpeg jumps back into WriteJpegFile, which cleans
 * up and returns the message.
 */
#include "JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace orvo::web {
namespace {

constexpr std::size_t kInfoHeaderSize = 40;

// Puts the little-endian value together byte by byte, so the pointer needs no alignment.
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// libjpeg's standard error handler ends the process; ours returns to the
// writer with the message instead.
struct JpegError {
  // Must stay the first member: OnJpegError gets a pointer to it and casts that to the whole
  // JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo) {
  JpegError* error = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->message);
  // libjpeg does not expect error_exit to return, so control has to leave by this jump. The
  // message is formatted first, while the error details are still there.
  std::longjmp(error->jump, 1);
}

}  // namespace

// Fills the view as it goes, so its contents count only after a true return. The bit count is
// stored without checking that DibRowToRgb supports it.
bool ReadDibView(const std::uint8_t* dib, std::size_t size, DibView& view) {
  if (dib == nullptr || size < kInfoHeaderSize) return false;
  const std::uint32_t headerSize = Read32(dib);
  if (headerSize < kInfoHeaderSize || headerSize > size) return false;
  const std::int32_t width = static_cast<std::int32_t>(Read32(dib + 4));
  const std::int32_t height = static_cast<std::int32_t>(Read32(dib + 8));
  const int bitCount = Read16(dib + 14);
  const std::uint32_t compression = Read32(dib + 16);
  if (compression != 0) return false;  // BI_RGB only
  // INT32_MIN has no positive counterpart, so the negation below would overflow.
  if (width <= 0 || height == 0 || height == INT32_MIN || width > 65535) return false;
  view.width = width;
  view.height = height < 0 ? -height : height;
  if (view.height > 65535) return false;
  // A negative height means that the first stored row is the top one; otherwise the bottom row
  // comes first.
  view.topDown = height < 0;
  view.bitCount = bitCount;
  // The table is taken at full size: 2, 16 or 256 entries for 1, 4 or 8 bits.
  view.colours = bitCount <= 8 ? 1 << bitCount : 0;
  const std::uint64_t tableBytes = static_cast<std::uint64_t>(view.colours) * 4;
  // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  view.stride = static_cast<std::size_t>((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4);
  // Summed in 64 bits, because a 32-bit size could wrap round and pass the check below.
  const std::uint64_t needed = headerSize + tableBytes + static_cast<std::uint64_t>(view.stride) * static_cast<std::uint64_t>(view.height);
  if (needed > size) return false;
  view.colourTable = dib + headerSize;
  view.bits = dib + headerSize + tableBytes;
  return true;
}

// Needs a view that ReadDibView accepted, a row from 0 to height - 1 and room for width * 3 bytes
// in `rgb`.
bool DibRowToRgb(const DibView& view, int row, std::uint8_t* rgb) {
  const int stored = view.topDown ? row : view.height - 1 - row;
  const std::uint8_t* src = view.bits + static_cast<std::size_t>(stored) * view.stride;
  for (int x = 0; x < view.width; ++x) {
    std::uint8_t* out = rgb + static_cast<std::size_t>(x) * 3;
    switch (view.bitCount) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / view.bitCount;
        const int byte = src[x / perByte];
        // The leftmost pixel sits in the highest bits: with 4 bits a pixel, pixel 0 is shifted by
        // 4 and pixel 1 by 0.
        const int shift = 8 - view.bitCount * (x % perByte + 1);
        const int index = (byte >> shift) & ((1 << view.bitCount) - 1);
        const std::uint8_t* entry = view.colourTable + index * 4;
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
        break;
      }
      case 16: {
        const int value = src[x * 2] | src[x * 2 + 1] << 8;  // 5-5-5
        // Five bits are scaled by 8, so the largest value, 31, becomes 248.
        out[0] = static_cast<std::uint8_t>(((value >> 10) & 0x1F) * 8);
        out[1] = static_cast<std::uint8_t>(((value >> 5) & 0x1F) * 8);
        out[2] = static_cast<std::uint8_t>((value & 0x1F) * 8);
        break;
      }
      case 24:
        out[0] = src[x * 3 + 2];
        out[1] = src[x * 3 + 1];
        out[2] = src[x * 3];
        break;
      case 32:
        out[0] = src[x * 4 + 2];
        out[1] = src[x * 4 + 1];
        out[2] = src[x * 4];
        break;
      default:
        return false;
    }
  }
  return true;
}

bool WriteJpegFile(const std::uint8_t* dib, std::size_t size, const char* fileName, int quality, CString& error) {
  DibView view;
  if (!ReadDibView(dib, size, view)) {
    error = "Invalid input data";
    return false;
  }
  // Checked before the file is opened, since "wb" would empty an existing file, and it is why the
  // result of DibRowToRgb can be ignored below.
  if (view.bitCount != 1 && view.bitCount != 4 && view.bitCount != 8 && view.bitCount != 16 &&
      view.bitCount != 24 && view.bitCount != 32) {
    error = "Invalid bitmap bit count";
    return false;
  }
  std::FILE* file = std::fopen(fileName, "wb");
  if (file == nullptr) {
    error = CString("Cannot open ") + fileName;
    return false;
  }
  // Nothing with a destructor lives between setjmp and a longjmp to it.
  jpeg_compress_struct cinfo;
  JpegError jerr;
  cinfo.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = OnJpegError;
  jerr.message[0] = '\0';
  // Gives 0 on the direct call and 1 when OnJpegError jumps back here. It must come before the
  // libjpeg calls below, as the jump needs a filled buffer.
  if (setjmp(jerr.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    error = jerr.message;
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(view.width);
  cinfo.image_height = static_cast<JDIMENSION>(view.height);
  cinfo.input_components = 3;
  // jpeg_set_defaults picks its settings by the input colour space, so this has to be set before
  // it.
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // The row belongs to libjpeg's image pool, which is released with the compressor, so the error
  // path needs no extra clean-up for it.
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(view.width) * 3, 1);
  for (int y = 0; y < view.height; ++y) {
    DibRowToRgb(view, y, row[0]);
    jpeg_write_scanlines(&cinfo, row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
  const bool closed = std::fclose(file) == 0;
  if (!closed) error = CString("Cannot write ") + fileName;
  return closed;
}

}  // namespace orvo::web
