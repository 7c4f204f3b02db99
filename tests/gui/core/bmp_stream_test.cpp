// BMP streams: the RLE8 writer's codes written out field by field, the
// reader on ImageMagick's files and on hand-built streams (compared with what
// ImageMagick's reader made of them), serialisation, and hostile streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ExtBitmap.h"
#include "ExtBmpStream.h"
#include "afxfile.h"
#include "image_test_support.h"
#include "test_support.h"

using namespace ExtImageBlock;
using orvo::test::TestBitmap;

namespace {

using Bytes = std::vector<BYTE>;

// The returned bytes hold the row's codes followed by its closing 0, 0, so every expectation built
// on this helper ends with that pair.
Bytes Rle8(const Bytes& row) {
  Bytes out;
  ExtBmpStream::EncodeRle8Row(row.data(), static_cast<int>(row.size()), out);
  return out;
}

TEST(BmpStreamTest, Rle8RowCodes) {
  const BYTE A = 0xA1, B = 0xB2, C = 0xC3;
  // Four equal bytes are worth a run code. The single B left over is too short for a literal,
  // which needs at least three bytes, so it goes out as a run of one.
  EXPECT_EQ(Rle8({A, A, A, A, B}), (Bytes{4, A, 1, B, 0, 0}));
  EXPECT_EQ(Rle8({A, B, C}), (Bytes{0, 3, A, B, C, 0, 0, 0}));  // literal, pad, end of row
  EXPECT_EQ(Rle8({A, A, B}), (Bytes{0, 3, A, A, B, 0, 0, 0}));  // a pair joins the literals
  EXPECT_EQ(Rle8({A, B}), (Bytes{1, A, 1, B, 0, 0}));           // too short for a literal
  // Three equal bytes still go out as a literal and only the four B's become a run. The 0 after
  // the third A is the pad byte of an odd-length literal, and the codes 4, B start right after it.
  EXPECT_EQ(Rle8({A, A, A, B, B, B, B}), (Bytes{0, 3, A, A, A, 0, 4, B, 0, 0}));
  const Bytes equal300(300, A);
  // A run's count is one byte, so 300 equal pixels are split into 255 + 45.
  EXPECT_EQ(Rle8(equal300), (Bytes{255, A, 45, A, 0, 0}));
  Bytes distinct(254);
  for (int i = 0; i < 254; ++i) distinct[i] = static_cast<BYTE>(i);
  // 254 is an even count, so no pad byte stands between the literal and the end-of-row pair,
  // unlike the literals of three above.
  Bytes expected = {0, 254};
  expected.insert(expected.end(), distinct.begin(), distinct.end());
  expected.insert(expected.end(), {0, 0});
  EXPECT_EQ(Rle8(distinct), expected);
}

Bytes Store(const CExtBitmap& bmp, bool bRle = true) {
  CMemFile file;
  {
    // The archive buffers what it is given, so it must be closed before the file's length is taken
    // below; otherwise the tail of the stream could be missing.
    CArchive ar(&file, CArchive::store);
    EXPECT_TRUE(bmp.SaveBmpToArchive(ar, false, bRle));
    ar.Close();
  }
  const UINT n = static_cast<UINT>(file.GetLength());
  Bytes out(n);
  // Writing left the file position at the end, so without the seek the read would return nothing.
  file.SeekToBegin();
  file.Read(out.data(), n);
  return out;
}

// Reads a little-endian DWORD. The top byte is widened before its shift because a BYTE promotes to
// int, and a value of 0x80 or more shifted by 24 would run into the sign bit. The caller must make
// sure that four bytes exist at the offset.
DWORD U32(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (DWORD(b[at + 3]) << 24); }

TEST(BmpStreamTest, WrittenSixteenBitStreamFieldByField) {
  TestBitmap bmp(2, 1, 16, kMasks565);
  // Only the low byte of the first pixel is set. With 5-6-5 masks 0x001F is full blue, which shows
  // up as byte 66 of the stream and as RGB(0, 0, 255) after reading back.
  bmp.Row(0)[0] = 0x1F;
  const Bytes s = Store(bmp);
  // File header, info header, three DWORD masks, and one row of two 16-bit pixels, which needs no
  // padding: 70 bytes.
  ASSERT_EQ(s.size(), 14u + 40 + 12 + 4);
  EXPECT_EQ(s[0], 'B');
  EXPECT_EQ(s[1], 'M');
  EXPECT_EQ(U32(s, 2), 70u);   // bfSize
  EXPECT_EQ(U32(s, 6), 0u);    // reserved
  EXPECT_EQ(U32(s, 10), 66u);  // bfOffBits = 54 + 12
  EXPECT_EQ(U32(s, 14), 40u);  // biSize
  EXPECT_EQ(U32(s, 18), 2u);
  EXPECT_EQ(U32(s, 22), 1u);
  EXPECT_EQ(s[26] | (s[27] << 8), 1);   // planes
  EXPECT_EQ(s[28] | (s[29] << 8), 16);  // bits
  EXPECT_EQ(U32(s, 30), 3u);            // BI_BITFIELDS
  EXPECT_EQ(U32(s, 54), 0xF800u);
  EXPECT_EQ(U32(s, 58), 0x7E0u);
  EXPECT_EQ(U32(s, 62), 0x1Fu);
  EXPECT_EQ(s[66], 0x1F);

  CExtBitmap back;
  ASSERT_TRUE(back.LoadBmpFromBuffer(s.data(), static_cast<UINT>(s.size())));
  EXPECT_EQ(ExtImageBlock::GetMasks(back.GetImageBlock()).red, 0xF800u);
  EXPECT_EQ(ExtImageBlock::GetMasks(back.GetImageBlock()).green, 0x7E0u);
  EXPECT_EQ(back.GetPixelColor(0, 0), RGB(0, 0, 255));

  // The 5-5-5 layout must come back as its own masks and not as the 5-6-5 ones the same object
  // held from the load before.
  TestBitmap b555(1, 1, 16, kMasks555);
  const Bytes s555 = Store(b555);
  ASSERT_TRUE(back.LoadBmpFromBuffer(s555.data(), static_cast<UINT>(s555.size())));
  const ExtImageMasks m = ExtImageBlock::GetMasks(back.GetImageBlock());
  EXPECT_EQ(m.red, 0x7C00u);
  EXPECT_EQ(m.green, 0x3E0u);
  EXPECT_EQ(m.blue, 0x1Fu);
}

TEST(BmpStreamTest, WrittenRle8StreamFieldByField) {
  TestBitmap bmp(5, 2, 8, kMasksNone);
  Palette(bmp.Block())[7] = RGBQUAD{1, 2, 3, 0};
  // Only four of the five bytes are set, so the row ends in a single pixel of index 0 and its
  // codes need both a run of four and a run of one.
  std::memset(bmp.Row(1), 7, 4);  // bottom row: 7 7 7 7 0
  const Bytes s = Store(bmp);
  // BMP rows are stored bottom up, so the codes of Row(1) come first. Each row ends with 0, 0, and
  // 0, 1 closes the image: 6 + 4 + 2 = 12 bytes, the number the image size field at offset 34 must
  // hold.
  const Bytes codes = {4, 7, 1, 0, 0, 0, /* top row */ 5, 0, 0, 0, /* end */ 0, 1};
  ASSERT_EQ(s.size(), 14u + 40 + 1024 + codes.size());
  EXPECT_EQ(U32(s, 2), s.size());
  EXPECT_EQ(U32(s, 10), 14u + 40 + 1024);
  EXPECT_EQ(U32(s, 30), 1u);  // BI_RLE8
  EXPECT_EQ(U32(s, 34), codes.size());
  EXPECT_EQ(U32(s, 46), 256u);
  EXPECT_EQ(Bytes(s.end() - codes.size(), s.end()), codes);
  // Without RLE the rows go out as held.
  const Bytes raw = Store(bmp, false);
  EXPECT_EQ(U32(raw, 30), 0u);
  // Each row of five bytes is padded to a multiple of four, so two rows take 2 * 8 = 16 bytes.
  EXPECT_EQ(raw.size(), 14u + 40 + 1024 + 16);
}

TEST(BmpStreamTest, ThirtyTwoBitsWithoutAlphaMaskComeBackWithIt) {
  TestBitmap bmp(1, 1, 32, kMasksRgb);
  bmp.Put32(0, 0, 1, 2, 3, 4);
  const Bytes s = Store(bmp);
  // Compression 0 carries no masks, so the stream itself cannot say whether the fourth byte is
  // alpha. The reader takes it as alpha, and the stored 4 comes back as such.
  EXPECT_EQ(U32(s, 30), 0u);
  CExtBitmap back;
  ASSERT_TRUE(back.LoadBmpFromBuffer(s.data(), static_cast<UINT>(s.size())));
  EXPECT_EQ(back.GetAlphaMask(), 0xFF000000u);
  BYTE a = 0;
  // The bytes lie in memory as blue 1, green 2, red 3, alpha 4, hence the reversed order in RGB(3,
  // 2, 1).
  EXPECT_EQ(back.GetPixelColor(0, 0, &a), RGB(3, 2, 1));
  EXPECT_EQ(a, 4);
}

Bytes SerializeOut(CExtBitmap& bmp) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    bmp.Serialize(ar);
    ar.Close();
  }
  Bytes out(static_cast<std::size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

TEST(BmpStreamTest, SerializeEmptyAndFull) {
  CExtBitmap empty;
  // The leading DWORD tells the two forms apart: 1 stands alone for an empty image, while 0 is
  // followed by the image data, as checked for the full one below.
  EXPECT_EQ(SerializeOut(empty), (Bytes{1, 0, 0, 0}));

  TestBitmap bmp(3, 2, 8, kMasksNone);
  Palette(bmp.Block())[2] = RGBQUAD{9, 8, 7, 0};
  bmp.Row(0)[1] = 2;
  Bytes s = SerializeOut(bmp);
  EXPECT_EQ(U32(s, 0), 0u);
  // Something stored after the image must still be read in step.
  s.insert(s.end(), {0xDE, 0xAD, 0xBE, 0xEF});
  // The file works directly on the vector's buffer, so s must neither be resized nor go away while
  // the file and its archive are in use.
  CMemFile file(s.data(), static_cast<UINT>(s.size()));
  CArchive ar(&file, CArchive::load);
  TestBitmap back;
  back.Serialize(ar);
  DWORD after = 0;
  ar >> after;
  // The bytes DE AD BE EF read as a little-endian DWORD. Had the image consumed one byte too many
  // or too few, this value would be shifted.
  EXPECT_EQ(after, 0xEFBEADDEu);
  ASSERT_TRUE(back.ConvertTo32Bit());
  // Pixel 1 has index 2, whose RGBQUAD{9, 8, 7} lists blue first, so red is 7 and blue is 9.
  EXPECT_EQ(back.GetPixelColor(1, 0), RGB(7, 8, 9));
  EXPECT_EQ(back.GetPixelColor(0, 0), RGB(0, 0, 0));
  EXPECT_GE(back.changes, 1);
}

// --- reading ------------------------------------------------------------

Bytes LoadData(const std::string& name) {
  // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns
  // a value. After a failed read the caller goes on with whatever the vector holds.
  Bytes b;
  EXPECT_TRUE(orvo::test::ReadFile(orvo::test::DataPath("gui/bmp/" + name), b)) << name;
  return b;
}

// Compares an image with ImageMagick's RGBA rows (top to bottom).
void ExpectPixels(const CExtBitmap& bmp, const Bytes& rgba, int tolerance, const std::string& what) {
  const CSize size = bmp.GetSize();
  // Guards the indexing into rgba below. Being fatal, it leaves only this helper; the calling test
  // carries on.
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size.cx) * size.cy * 4) << what;
  // Counts each channel outside the tolerance, but only the first five are reported one by one, so
  // a wholly wrong image does not flood the log. The final check gives the total.
  int bad = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      BYTE a = 0;
      const COLORREF c = bmp.GetPixelColor(x, y, &a);
      const BYTE* e = &rgba[(static_cast<std::size_t>(y) * size.cx + x) * 4];
      const int got[4] = {GetRValue(c), GetGValue(c), GetBValue(c), a};
      for (int k = 0; k < 4; ++k)
        if (std::abs(got[k] - e[k]) > tolerance && bad++ < 5)
          ADD_FAILURE() << what << " pixel " << x << "," << y << " channel " << k << ": " << got[k] << " vs "
                        << int(e[k]);
    }
  EXPECT_EQ(bad, 0) << what;
}

struct Fixture {
  const char* name;
  // The two kinds of file need this checked before ConvertTo32Bit, which changes the depth to 32
  // and would hide a wrong one.
  WORD depth;      // as read, before conversion
  // A 5-bit value of 3 shows the difference: 3 * 255 / 31 is about 24.7, which is 25 rounded and
  // 24 truncated. Hence 1 for the 16-bit files and exact equality for the rest.
  int tolerance;   // ImageMagick rounds 5- and 6-bit channels, we truncate
};

// Each name stands for a pair of data files, the .bmp to read and the .rgba with the expected
// pixels. The write-back test uses the same list but needs only the .bmp.
const Fixture kFixtures[] = {
    {"im_rgb24", 24, 0},    {"im_pal8", 8, 0},     {"im_rle8", 8, 0},
    {"im_pal4", 4, 0},      {"im_mono1", 1, 0},    {"im_rgba32", 32, 0},
    {"im_rgba32_v5", 32, 0}, {"hand_rle4", 4, 0},  {"hand_565", 16, 1},
    {"hand_555", 16, 1},    {"hand_555_bitfields", 16, 1}, {"hand_topdown24", 24, 0},
};

TEST(BmpStreamTest, ReadsWhatImageMagickReads) {
  for (const Fixture& f : kFixtures) {
    const Bytes bmp = LoadData(std::string(f.name) + ".bmp");
    const Bytes rgba = LoadData(std::string(f.name) + ".rgba");
    CExtBitmap img;
    ASSERT_TRUE(img.LoadBmpFromBuffer(bmp.data(), static_cast<UINT>(bmp.size()))) << f.name;
    EXPECT_EQ(img.GetBitsPerPixel(), f.depth) << f.name;
    ASSERT_TRUE(img.ConvertTo32Bit()) << f.name;
    ExpectPixels(img, rgba, f.tolerance, f.name);
  }
}

TEST(BmpStreamTest, ResourceStreamsHaveNoFileHeader) {
  const Bytes bmp = LoadData("im_pal4.bmp");
  CExtBitmap img;
  // Skips the 14-byte file header, and the last argument tells the reader so. The pixel offset
  // goes with that header, so the pixels have to be found from the info header and the palette.
  ASSERT_TRUE(img.LoadBmpFromBuffer(bmp.data() + 14, static_cast<UINT>(bmp.size() - 14), true, false, true));
  ExpectPixels(img, LoadData("im_pal4.rgba"), 0, "resource");
}

TEST(BmpStreamTest, WrittenAndReadBackIdentically) {
  for (const Fixture& f : kFixtures) {
    const Bytes bmp = LoadData(std::string(f.name) + ".bmp");
    CExtBitmap img, back;
    ASSERT_TRUE(img.LoadBmpFromBuffer(bmp.data(), static_cast<UINT>(bmp.size()))) << f.name;
    const Bytes s = Store(img);
    ASSERT_TRUE(back.LoadBmpFromBuffer(s.data(), static_cast<UINT>(s.size()))) << f.name;
    // Has to hold before the memory comparison, since the byte count is worked out from the first
    // image's row size only.
    ASSERT_EQ(back.GetBitsPerPixel(), img.GetBitsPerPixel());
    const std::size_t bytes = RowStride(img.GetImageBlock()) * img.GetSize().cy;
    // Compares the stored bytes, padding included, and not just the visible colours, so a changed
    // palette index would be found even if both entries had the same colour.
    EXPECT_EQ(std::memcmp(Bits(img.GetImageBlock()), Bits(back.GetImageBlock()), bytes), 0) << f.name;
  }
}

// A 1-bit 3x1 stream with its palette and one row, built from fields.
Bytes OneBitStream(DWORD clrUsed) {
  // The pixel offset is 62 = 14 + 40 + 8, right behind a palette of two entries. The file size
  // field stays 0, and the stream must load all the same.
  Bytes s = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0};
  const DWORD info[] = {40, 3, 1};
  for (DWORD v : info)
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<BYTE>(v >> (8 * i)));
  s.insert(s.end(), {1, 0, 1, 0});  // planes, bits
  for (int i = 0; i < 16; ++i) s.push_back(0);  // compression, size, resolutions
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<BYTE>(clrUsed >> (8 * i)));
  for (int i = 0; i < 4; ++i) s.push_back(0);
  s.insert(s.end(), {0, 0, 0, 0, 0x10, 0x20, 0x30, 0});  // palette: black, then (0x30, 0x20, 0x10)
  // 0xA0 is 1010 0000 in binary. The leftmost pixel is the highest bit, and the other three bytes
  // pad the row to four.
  s.insert(s.end(), {0xA0, 0, 0, 0});                     // pixels 1 0 1
  return s;
}

TEST(BmpStreamTest, PaletteCountFollowsDepth) {
  // One bit can address two entries. A count of 0 means the full palette, and 5 claims more than
  // the depth allows; all three must give the same colours, with the pixels still found at offset
  // 62.
  for (DWORD clrUsed : {0u, 2u, 5u}) {
    const Bytes s = OneBitStream(clrUsed);
    CExtBitmap img;
    ASSERT_TRUE(img.LoadBmpFromBuffer(s.data(), static_cast<UINT>(s.size()), true)) << clrUsed;
    EXPECT_EQ(img.GetPixelColor(0, 0), RGB(0x30, 0x20, 0x10)) << clrUsed;
    EXPECT_EQ(img.GetPixelColor(1, 0), RGB(0, 0, 0)) << clrUsed;
    EXPECT_EQ(img.GetPixelColor(2, 0), RGB(0x30, 0x20, 0x10)) << clrUsed;
  }
}

// An 8-bit stream of the given width and height whose pixel data are RLE8
// codes; palette entry i is (i, i, i).
Bytes Rle8Stream(LONG w, LONG h, const Bytes& codes, DWORD compression = 1, WORD bits = 8) {
  Bytes s = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
  // Gives 256, 16 or 2 entries for 8, 4 or 1 bits, so the pixels start at 1078, 118 or 62.
  const DWORD entries = bits == 8 ? 256 : (1u << bits);
  const DWORD off = 54 + 4 * entries;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<BYTE>(off >> (8 * i)));
  const DWORD info[] = {40, static_cast<DWORD>(w), static_cast<DWORD>(h)};
  for (DWORD v : info)
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<BYTE>(v >> (8 * i)));
  s.insert(s.end(), {1, 0, static_cast<BYTE>(bits), 0});
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<BYTE>(compression >> (8 * i)));
  // Image size, both resolutions and both colour counts, all 0. The zero colour count makes the
  // reader expect the full palette written next.
  for (int i = 0; i < 20; ++i) s.push_back(0);
  for (DWORD i = 0; i < entries; ++i) s.insert(s.end(), {BYTE(i), BYTE(i), BYTE(i), 0});
  s.insert(s.end(), codes.begin(), codes.end());
  return s;
}

// With the grey palette of Rle8Stream, the red channel of a pixel equals its palette index, so the
// result lists the decoded indices, top row first.
std::vector<int> Greys(const CExtBitmap& img) {
  std::vector<int> out;
  const CSize size = img.GetSize();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) out.push_back(GetRValue(img.GetPixelColor(x, y)));
  return out;
}

TEST(BmpStreamTest, Rle8RunsAreKeptInsideTheirRow) {
  // The codes start at the bottom row while the expected pixels start at the top. In the first
  // case the run of ten fills the bottom row with 5 5 5 and its other seven pixels are dropped,
  // not wrapped; 6 then starts the top row. In the case of the delta within the image, 0, 2, 1, 1
  // moves one column right and one row up, so the two 8s land in the top row's last columns.
  // Pixels no code touches read as index 0.
  struct {
    const char* what;
    LONG w, h;
    Bytes codes;
    std::vector<int> pixels;  // top row first
  } const cases[] = {
      {"run longer than its row", 3, 2, {10, 5, 0, 0, 1, 6, 0, 1}, {6, 0, 0, 5, 5, 5}},
      // The literal's bytes and pad byte are all consumed; what follows is
      // decoded in step.
      {"literal longer than its row", 3, 2, {0, 5, 1, 2, 3, 4, 9, 0, 0, 0, 2, 7, 0, 1}, {7, 7, 0, 1, 2, 3}},
      {"delta past the image", 2, 2, {1, 4, 0, 2, 200, 200, 3, 9, 0, 0, 0, 1}, {0, 0, 4, 0}},
      {"delta within the image", 3, 2, {0, 2, 1, 1, 2, 8, 0, 1}, {0, 8, 8, 0, 0, 0}},
      {"codes after the last row", 1, 1, {1, 3, 0, 0, 5, 5, 0, 4, 1, 2, 3, 4, 0, 1}, {3}},
      {"no end-of-image code after the last row", 2, 1, {2, 6, 0, 0}, {6, 6}},
  };
  for (const auto& c : cases) {
    const Bytes s = Rle8Stream(c.w, c.h, c.codes);
    CExtBitmap img;
    ASSERT_TRUE(img.LoadBmpFromBuffer(s.data(), static_cast<UINT>(s.size()), true)) << c.what;
    EXPECT_EQ(Greys(img), c.pixels) << c.what;
  }
}

TEST(BmpStreamTest, Rle4DecodesByPositionInTheRun) {
  // A run alternates the two halves of its byte, high half first, from its own start and not by
  // column. After one pixel of 3, the run 4, 0x12 gives 1 2 1 2 from column 1; choosing by column
  // would give 2 1 2 1. The literal of five indices fills three bytes, 0x12 0x34 0x50, and a pad
  // byte makes them four.
  struct {
    const char* what;
    LONG w;
    Bytes codes;
    std::vector<int> pixels;
  } const cases[] = {
      {"run from an odd column", 5, {1, 0x30, 4, 0x12, 0, 1}, {3, 1, 2, 1, 2}},
      {"literal from an odd column", 6, {1, 0x50, 0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, {5, 1, 2, 3, 4, 5}},
      {"literal of 3 with its pad byte", 4, {0, 3, 0x12, 0x30, 1, 0x70, 0, 1}, {1, 2, 3, 7}},
      {"delta in pixels", 5, {0, 2, 3, 0, 2, 0x9A, 0, 1}, {0, 0, 0, 9, 10}},
      {"run past the row", 3, {9, 0x12, 0, 1}, {1, 2, 1}},
  };
  for (const auto& c : cases) {
    const Bytes s = Rle8Stream(c.w, 1, c.codes, 2, 4);
    CExtBitmap img;
    ASSERT_TRUE(img.LoadBmpFromBuffer(s.data(), static_cast<UINT>(s.size()), true)) << c.what;
    std::vector<int> indices;
    for (int g : Greys(img)) indices.push_back(g);
    EXPECT_EQ(indices, c.pixels) << c.what;
  }
}

// A palette stream with a compression the reader does not know keeps its
// header and palette and reads as an all-0 picture: every pixel shows
// palette entry 0, whatever bytes follow.
TEST(BmpStreamTest, UnknownCompressionReadsAsPaletteEntryZero) {
  for (const WORD nBits : {4, 8}) {
    for (const DWORD nCompression : {3u, 4u, 5u, 9u}) {
      // The pixel bytes are all non-zero, so a reader that took them as indices or as codes would
      // show something other than entry 0.
      Bytes s = Rle8Stream(4, 2, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}, nCompression, nBits);
      // Entry 0 is black in the generated palette. Giving it a colour of its own tells a real
      // palette lookup from pixels that are merely zero.
      s[54] = 7, s[55] = 8, s[56] = 9;  // entry 0: blue 7, green 8, red 9
      CExtBitmap img;
      ASSERT_TRUE(img.LoadBmpFromBuffer(s.data(), static_cast<UINT>(s.size()))) << nBits << " " << nCompression;
      EXPECT_EQ(nBits, img.GetBitsPerPixel()) << nCompression;
      EXPECT_EQ(CSize(4, 2), img.GetSize()) << nCompression;
      ASSERT_TRUE(img.ConvertTo32Bit(false));
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
          EXPECT_EQ(RGB(9, 8, 7), img.GetPixelColor(x, y)) << nBits << " bits, compression " << nCompression
                                                            << " at " << x << "," << y;
    }
  }
}

// Counterpart of U32: overwrites four bytes in place, lowest first. The vector must already reach
// at + 4, as nothing is appended.
void SetU32(Bytes& s, std::size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<BYTE>(v >> (8 * i));
}

TEST(BmpStreamTest, LongInfoHeadersAndPixelOffsets) {
  // A 16-bit stream whose 108-byte header holds 5-6-5 masks, with a gap of
  // 6 bytes before the pixels that the file header's offset points past.
  Bytes s = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
  const DWORD off = 14 + 108 + 6;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<BYTE>(off >> (8 * i)));
  Bytes info(108, 0);
  SetU32(info, 0, 108);
  SetU32(info, 4, 2);
  SetU32(info, 8, 1);
  info[12] = 1;
  info[14] = 16;
  SetU32(info, 16, 3);
  // Offsets 40, 44 and 48 lie inside the 108-byte header, directly after its first 40 bytes, so
  // the masks must be taken from there and not looked for behind the header.
  SetU32(info, 40, 0xF800);
  SetU32(info, 44, 0x7E0);
  SetU32(info, 48, 0x1F);
  s.insert(s.end(), info.begin(), info.end());
  // Filler that is not a valid part of the picture: a reader that ignored the offset of 128 would
  // take 0xEEEE as its first pixel and not the pure red expected.
  s.insert(s.end(), {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
  s.insert(s.end(), {0x00, 0xF8, 0xE0, 0x07});  // red, green
  CExtBitmap img;
  ASSERT_TRUE(img.LoadBmpFromBuffer(s.data(), static_cast<UINT>(s.size())));
  EXPECT_EQ(ExtImageBlock::GetMasks(img.GetImageBlock()).green, 0x7E0u);
  EXPECT_EQ(img.GetPixelColor(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(img.GetPixelColor(1, 0), RGB(0, 255, 0));
}

TEST(BmpStreamTest, HostileStreamsLoadAsNull) {
  const Bytes good = LoadData("im_rle8.bmp");
  struct Edit {
    const char* what;
    // Counted from the start of the file: 10 is the pixel offset, 14 the info header's size, 18
    // the width, 22 the height, 28 the depth and 30 the compression.
    std::size_t at;
    DWORD value;
    // The depth has to be written as two bytes, because a four-byte write at 28 would also clear
    // the compression at 30 and test something else.
    int width;  // 2 or 4 bytes
  };
  // The value 0xFFFFFFF9 is -7, the file's seven rows marked as top-down, which RLE does not
  // allow. 0x80000000 is the one height whose sign cannot be turned in 32 bits.
  const Edit edits[] = {
      {"core header", 14, 12, 4},
      {"header of kilobytes", 14, 0xFFFFFFF0u, 4},
      {"depth 2", 28, 2, 2},
      {"depth 0", 28, 0, 2},
      {"zero width", 18, 0, 4},
      {"negative width", 18, 0xFFFFFFFFu, 4},
      {"row size overflows", 18, 0x7FFFFFFFu, 4},
      {"absurd size", 18, 0x02000000u, 4},  // 7 rows of 32 MiB
      {"top-down RLE", 22, 0xFFFFFFF9u, 4},
      {"most negative height", 22, 0x80000000u, 4},
      {"RLE4 codes in an 8-bit image", 30, 2, 4},
      {"pixel offset past the end", 10, 0x7FFFFFFFu, 4},
  };
  for (const Edit& e : edits) {
    // A fresh copy for each edit, so that every refusal comes from a single changed field.
    Bytes s = good;
    if (e.width == 4)
      SetU32(s, e.at, e.value);
    else {
      s[e.at] = static_cast<BYTE>(e.value);
      s[e.at + 1] = static_cast<BYTE>(e.value >> 8);
    }
    CExtBitmap img;
    EXPECT_FALSE(img.LoadBmpFromBuffer(s.data(), static_cast<UINT>(s.size()))) << e.what;
    EXPECT_TRUE(img.IsEmpty()) << e.what;
  }
  // RLE8 codes in a 1-bit image would write bytes past its short rows.
  Bytes oneBit = Rle8Stream(40, 2, {40, 1, 0, 1}, 1, 1);
  // At 1 bit a row of 40 pixels takes 8 bytes, while the run of 40 written as one byte per pixel
  // would need 40, more than both rows together.
  CExtBitmap img;
  EXPECT_FALSE(img.LoadBmpFromBuffer(oneBit.data(), static_cast<UINT>(oneBit.size())));
}

TEST(BmpStreamTest, TruncatedStreamsLoadAsNullOrThrow) {
  for (const char* name : {"im_rle8.bmp", "hand_rle4.bmp", "im_rgb24.bmp", "hand_565.bmp"}) {
    const Bytes s = LoadData(name);
    // Tries every cut from one byte up to one byte short of the whole file, so a cut falls inside
    // each header, the palette and the pixel data.
    for (std::size_t n = 1; n < s.size(); ++n) {
      CExtBitmap img;
      const bool ok = img.LoadBmpFromBuffer(s.data(), static_cast<UINT>(n));
      // An RLE stream may stop after its last row's end-of-row code.
      if (ok) {
        // At most two bytes may be missing from a stream that still loads, which is the length of
        // the closing 0, 1 code.
        EXPECT_GE(n, s.size() - 2) << name << " " << n;
        continue;
      }
      EXPECT_TRUE(img.IsEmpty());
      bool thrown = false;
      try {
        // The same cut is loaded again with the last argument set, which turns the quiet false
        // into an exception. If nothing is thrown, or the cause is not endOfFile, thrown stays
        // false and the check below fails.
        img.LoadBmpFromBuffer(s.data(), static_cast<UINT>(n), false, true);
      } catch (CArchiveException* e) {
        thrown = e->m_cause == CArchiveException::endOfFile;
        // MFC throws exceptions by pointer and the catcher must release them. The cause is read
        // first because the object is gone after this call.
        e->Delete();
      }
      EXPECT_TRUE(thrown) << name << " cut at " << n;
    }
  }
}

}  // namespace
