/*
 * Writes and reads 8-bit RGB and RGBA pictures as PNG without a compression library: the zlib
 * stream holds stored blocks only, and Inflate refuses others. EncodePng puts a filter byte before
 * each row, wraps the rows in a zlib stream and packs that into chunks. DecodePng goes the other
 * way: it checks the chunks, joins the IDAT bodies, then calls Inflate and Unfilter. Pixel rows
 * lie top to bottom with no padding. Decoding errors pass through Fail, which sets the text if the
 * caller wants one.
 */
#include "png_file.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "test_support.h"

namespace orvo::test {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The length field of a stored block has 16 bits.
constexpr std::size_t kStoredBlockMax = 65535;
// Also keeps width and height within int, as neither may be zero and their product is bounded.
constexpr std::uint64_t kMaxPixels = 1u << 24;   // 16 M pixels: far above any test picture

// Built on first use. Entry n is byte n after eight shifts through the reflected polynomial: 128
// shifts down to 1 in seven steps, and the eighth gives 0xEDB88320.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t GetBE32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The length counts the body alone, while the CRC covers type and body. An empty chunk thus takes
// 12 bytes.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& body) {
  PutBE32(out, static_cast<std::uint32_t>(body.size()));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutBE32(out, Crc32(out.data() + start, out.size() - start));
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Picks the neighbour closest to a + b - c. With a=10, b=20, c=10 the estimate is 20, so b is
// returned. Ties go to a, then b; the order is part of the format, and changing it would corrupt
// pictures.
int Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Reverses the per-row filters in place; raw holds (1 + stride) bytes a row.
bool Unfilter(const std::vector<std::uint8_t>& raw, Image& image, std::string* error) {
  const std::size_t bpp = static_cast<std::size_t>(image.channels);
  const std::size_t stride = static_cast<std::size_t>(image.width) * bpp;
  image.pixels.assign(stride * static_cast<std::size_t>(image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* in = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
    std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* up = y > 0 ? row - stride : nullptr;
    std::uint8_t filter = in[0];
    if (filter > 4) return Fail(error, "unknown row filter");
    for (std::size_t x = 0; x < stride; ++x) {
      // The byte of the same channel one pixel to the left, then above, then above left; outside
      // the picture they count as 0. They are read from restored output, so rows and bytes must be
      // handled in ascending order.
      int a = x >= bpp ? row[x - bpp] : 0;
      int b = up ? up[x] : 0;
      int c = (up && x >= bpp) ? up[x - bpp] : 0;
      int pred = 0;
      switch (filter) {
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: pred = Paeth(a, b, c); break;
        default: break;
      }
      // The sum wraps modulo 256: 250 + 10 gives 4.
      row[x] = static_cast<std::uint8_t>(in[1 + x] + pred);
    }
  }
  return true;
}

// Undoes a zlib stream made only of stored blocks.
bool Inflate(const std::vector<std::uint8_t>& z, std::vector<std::uint8_t>& out, std::string* error) {
  if (z.size() < 2 + 4) return Fail(error, "zlib stream too short");
  // The method must be deflate, the two bytes a multiple of 31 (0x7801 is 31 * 991), and no preset
  // dictionary may be announced.
  if ((z[0] & 0x0f) != 8 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[1] & 0x20)) return Fail(error, "bad zlib header");
  std::size_t pos = 2;
  for (;;) {
    if (pos + 5 > z.size()) return Fail(error, "truncated block");
    std::uint8_t head = z[pos];
    // Bit 0 marks the last block and the next two bits give its type, 0 for stored. Stored blocks
    // end on a byte boundary, so each header starts on a whole byte.
    if ((head >> 1) & 3) return Fail(error, "compressed blocks are not supported");
    std::uint16_t len = static_cast<std::uint16_t>(z[pos + 1] | (z[pos + 2] << 8));
    std::uint16_t nlen = static_cast<std::uint16_t>(z[pos + 3] | (z[pos + 4] << 8));
    if (static_cast<std::uint16_t>(~nlen) != len) return Fail(error, "stored length check failed");
    pos += 5;
    // The header check above keeps pos within the stream, so the subtraction cannot wrap.
    if (len > z.size() - pos) return Fail(error, "truncated stored block");
    out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(pos), z.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += len;
    if (head & 1) break;
  }
  if (pos + 4 > z.size()) return Fail(error, "missing adler32");
  if (GetBE32(z.data() + pos) != Adler32(out.data(), out.size())) return Fail(error, "adler32 mismatch");
  return true;
}

}  // namespace

// The complement on entry undoes the one on exit, so passing an earlier result as crc continues
// the sum over further data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  const auto& table = CrcTable();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// Starts at 1, the result for empty data. For the single byte 97 both sums become 98, giving
// 0x00620062.
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// The pixels must hold at least width * channels * height bytes, as rows are copied without a
// check.
std::vector<std::uint8_t> EncodePng(const Image& image) {
  const std::size_t stride = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.channels);
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Filter 0: the row follows unchanged.
    raw.push_back(0);
    const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * stride;
    raw.insert(raw.end(), row, row + stride);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::size_t pos = 0;
  // Runs at least once, so that even empty data gets a final block. 70000 bytes make one block of
  // 65535 and a last one of 4465.
  do {
    std::size_t len = std::min(kStoredBlockMax, raw.size() - pos);
    bool last = pos + len == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(len));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(~len));
    z.push_back(static_cast<std::uint8_t>(~len >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += len;
  } while (pos < raw.size());
  PutBE32(z, Adler32(raw.data(), raw.size()));

  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  std::vector<std::uint8_t> ihdr;
  PutBE32(ihdr, static_cast<std::uint32_t>(image.width));
  PutBE32(ihdr, static_cast<std::uint32_t>(image.height));
  // Bit depth 8, then colour type 6 (RGBA) or 2 (RGB); the zeros are compression, filter method
  // and no interlacing.
  ihdr.push_back(8);
  ihdr.push_back(image.channels == 4 ? 6 : 2);
  ihdr.push_back(0);
  ihdr.push_back(0);
  ihdr.push_back(0);
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", z);
  PutChunk(out, "IEND", {});
  return out;
}

// The image's size fields are set as soon as the header is read, so after a later failure the
// image may be partly changed. Bytes after IEND are ignored.
bool DecodePng(const std::uint8_t* data, std::size_t size, Image& image, std::string* error) {
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return Fail(error, "not a PNG");
  std::size_t pos = 8;
  bool have_header = false, have_end = false;
  std::vector<std::uint8_t> z;
  while (!have_end) {
    // Length, type and CRC take 12 bytes. With that much known to be left, the next check can
    // subtract without wrapping.
    if (size - pos < 12) return Fail(error, "truncated chunk");
    std::uint32_t len = GetBE32(data + pos);
    if (len > size - pos - 12) return Fail(error, "chunk longer than the file");
    const std::uint8_t* type = data + pos + 4;
    const std::uint8_t* body = data + pos + 8;
    if (Crc32(type, 4 + static_cast<std::size_t>(len)) != GetBE32(body + len)) return Fail(error, "chunk CRC mismatch");
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (have_header || len != 13) return Fail(error, "bad IHDR");
      std::uint32_t w = GetBE32(body), h = GetBE32(body + 4);
      if (w == 0 || h == 0 || std::uint64_t(w) * h > kMaxPixels) return Fail(error, "unsupported size");
      if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] || body[11] || body[12])
        return Fail(error, "unsupported pixel format");
      image.width = static_cast<int>(w);
      image.height = static_cast<int>(h);
      image.channels = body[9] == 6 ? 4 : 3;
      have_header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      if (!have_header) return Fail(error, "IDAT before IHDR");
      // Several IDAT chunks form one zlib stream and may split it anywhere, so it is unpacked only
      // after the last chunk.
      z.insert(z.end(), body, body + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      have_end = true;
    } else if (!(type[0] & 0x20)) {
      // A lowercase first letter (bit 0x20), as in tEXt, marks a chunk that may be skipped; others
      // change how the picture is read.
      return Fail(error, "unknown critical chunk");
    }
    pos += 12 + static_cast<std::size_t>(len);
  }
  if (!have_header) return Fail(error, "no IHDR");
  std::vector<std::uint8_t> raw;
  if (!Inflate(z, raw, error)) return false;
  std::size_t stride = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.channels);
  // Unfilter reads raw without bounds checks and relies on this exact size.
  if (raw.size() != (stride + 1) * static_cast<std::size_t>(image.height)) return Fail(error, "pixel data size mismatch");
  return Unfilter(raw, image, error);
}

bool WritePng(const std::string& path, const Image& image) {
  auto bytes = EncodePng(image);
  return WriteFile(path, bytes.data(), bytes.size());
}

}  // namespace orvo::test
