// The cross-built libjpeg (IJG API 62) under Wine: a picture is compressed at
// quality 80 through the stdio destination into out.jpg, which the companion
// test reads back with djpeg.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "test_support.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

TEST(PlatformJpeg, CompressesAPictureToAFile) {
  std::vector<JSAMPLE> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      JSAMPLE* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      p[0] = static_cast<JSAMPLE>(x * 255 / kWidth);
      p[1] = static_cast<JSAMPLE>(y * 255 / kHeight);
      p[2] = static_cast<JSAMPLE>(((x / 20 + y / 20) % 2) * 200);
    }

  std::FILE* out = std::fopen("out.jpg", "wb");
  ASSERT_NE(out, nullptr);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 80, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(cinfo.next_scanline) * kWidth * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  ASSERT_EQ(std::fclose(out), 0);

  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(orvo::test::ReadFile("out.jpg", bytes));
  ASSERT_GT(bytes.size(), 500u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);                  // start of image
  EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
  EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);   // end of image
}

}  // namespace
