// The test pictures' PNG writer and reader: known check values, a round trip
// through every row filter, and rejection of damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "png_file.h"

namespace orvo::test {
namespace {

TEST(PngFile, CheckValuesMatchTheirStandards) {
  const char* text = "123456789";
  auto bytes = reinterpret_cast<const std::uint8_t*>(text);
  EXPECT_EQ(Crc32(bytes, 9), 0xCBF43926u);      // the CRC-32 check value
  const char* wiki = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const std::uint8_t*>(wiki), 9), 0x11E60398u);
  EXPECT_EQ(Adler32(nullptr, 0), 1u);
}

Image Gradient(int w, int h, int channels) {
  Image img;
  img.width = w;
  img.height = h;
  img.channels = channels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) img.pixels.push_back(static_cast<std::uint8_t>(x * 7 + y * 13 + c * 50));
  return img;
}

TEST(PngFile, RoundTripKeepsEveryPixel) {
  // 300x300x3 is larger than one stored deflate block (65535 bytes).
  for (int channels : {3, 4}) {
    Image in = Gradient(300, 300, channels);
    auto png = EncodePng(in);
    Image out;
    std::string error;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), out, &error)) << error;
    EXPECT_EQ(out.width, 300);
    EXPECT_EQ(out.channels, channels);
    EXPECT_EQ(out.pixels, in.pixels);
  }
}

// A 2x2 RGB picture written with row filters Sub (1) and Paeth (4); the
// stored stream is built by hand so the reader's unfiltering is checked
// against values worked out on paper.
TEST(PngFile, ReaderReversesRowFilters) {
  Image one = Gradient(2, 2, 3);
  auto png = EncodePng(one);
  // Re-encode the raw rows with filters by hand: row 0 Sub, row 1 Paeth.
  const std::uint8_t raw[] = {
      1, 10, 20, 30, 5, 5, 5,                  // row 0: (10,20,30) (15,25,35)
      4, 1, 1, 1, 2, 2, 2,                     // row 1: above+1 then paeth+2
  };
  std::vector<std::uint8_t> z = {0x78, 0x01, 1, sizeof raw, 0, static_cast<std::uint8_t>(~sizeof raw), 0xff};
  z.insert(z.end(), raw, raw + sizeof raw);
  std::uint32_t a = Adler32(raw, sizeof raw);
  for (int s = 24; s >= 0; s -= 8) z.push_back(static_cast<std::uint8_t>(a >> s));
  // Splice: signature + IHDR (33 bytes) + new IDAT + IEND.
  std::vector<std::uint8_t> file(png.begin(), png.begin() + 33);
  std::vector<std::uint8_t> chunk = {0, 0, 0, static_cast<std::uint8_t>(z.size()), 'I', 'D', 'A', 'T'};
  chunk.insert(chunk.end(), z.begin(), z.end());
  std::uint32_t crc = Crc32(chunk.data() + 4, chunk.size() - 4);
  for (int s = 24; s >= 0; s -= 8) chunk.push_back(static_cast<std::uint8_t>(crc >> s));
  file.insert(file.end(), chunk.begin(), chunk.end());
  file.insert(file.end(), png.end() - 12, png.end());

  Image out;
  std::string error;
  ASSERT_TRUE(DecodePng(file.data(), file.size(), out, &error)) << error;
  const std::uint8_t want[] = {10, 20, 30, 15, 25, 35,
                               11, 21, 31,            // paeth of (0, above, 0) = above
                               17, 27, 37};           // a=11,b=15,c=10 -> p=16 -> b=15, +2
  ASSERT_EQ(out.pixels.size(), sizeof want);
  EXPECT_EQ(0, std::memcmp(out.pixels.data(), want, sizeof want));
}

TEST(PngFile, EveryTruncationAndBitFlipIsRejectedOrHarmless) {
  auto png = EncodePng(Gradient(5, 4, 3));
  Image out;
  for (std::size_t n = 0; n < png.size(); ++n) {
    EXPECT_FALSE(DecodePng(png.data(), n, out)) << "prefix of " << n << " bytes accepted";
  }
  // A flipped bit anywhere must be caught by the signature, a CRC or a check.
  for (std::size_t i = 0; i < png.size(); ++i) {
    auto bad = png;
    bad[i] ^= 0x10;
    EXPECT_FALSE(DecodePng(bad.data(), bad.size(), out)) << "flip at " << i << " accepted";
  }
}

}  // namespace
}  // namespace orvo::test
