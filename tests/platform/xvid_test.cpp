// XviD through xvidcore.dll (under Wine: the bridge to Debian's libxvidcore):
// one 176x144 frame is encoded as a key frame and decoded back, and the
// decoded picture must be close to the original.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <xvid.h>

namespace {

// Both sizes are multiples of 16, so the frame holds 11 by 9 whole macroblocks and the chroma
// planes halve exactly.
constexpr int kW = 176, kH = 144;

std::vector<std::uint8_t> TestFrame() {
  // I420: Y plane then U and V at quarter size.
  std::vector<std::uint8_t> f(kW * kH * 3 / 2);
  // The sum stays within 40 to 239, so the cast never wraps; x = 16, y = 0 gives 40 + 16 + 40 =
  // 96.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      f[static_cast<std::size_t>(y * kW + x)] = static_cast<std::uint8_t>(40 + (x + y) % 160 + ((x / 16 + y / 16) % 2) * 40);
  // U starts at 25344 and V at 31680, each 6336 bytes long, which ends exactly at the buffer's
  // 38016.
  std::memset(f.data() + kW * kH, 100, kW * kH / 4);
  std::memset(f.data() + kW * kH * 5 / 4, 160, kW * kH / 4);
  return f;
}

double PsnrY(const std::uint8_t* a, const std::uint8_t* b) {
  double se = 0;
  for (int i = 0; i < kW * kH; ++i) se += std::pow(double(a[i]) - b[i], 2);
  double mse = se / (kW * kH);
  // Identical planes would divide by zero, so they score 99; a mean squared error of about 65
  // gives 30 dB, the test's limit.
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(PlatformXvid, EncodesAndDecodesOneFrame) {
  xvid_gbl_init_t init = {};
  init.version = XVID_VERSION;
  ASSERT_EQ(xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr), 0);

  xvid_enc_create_t create = {};
  create.version = XVID_VERSION;
  create.width = kW;
  create.height = kH;
  // One tick of a 15-per-second clock for each frame, so 15 frames a second.
  create.fincr = 1;
  create.fbase = 15;
  create.max_key_interval = 100;
  ASSERT_EQ(xvid_encore(nullptr, XVID_ENC_CREATE, &create, nullptr), 0);
  ASSERT_NE(create.handle, nullptr);

  auto frame = TestFrame();
  // Two bytes a pixel, 50688 in all, is more than the raw frame's 38016.
  std::vector<std::uint8_t> stream(kW * kH * 2);
  xvid_enc_frame_t ef = {};
  ef.version = XVID_VERSION;
  ef.input.csp = XVID_CSP_I420;
  ef.input.plane[0] = frame.data();
  ef.input.stride[0] = kW;
  ef.type = XVID_TYPE_IVOP;
  ef.quant = 3;                       // fixed quantiser: no rate-control plugin
  ef.bitstream = stream.data();
  ef.length = static_cast<int>(stream.size());
  xvid_enc_stats_t es = {};
  es.version = XVID_VERSION;
  int bytes = xvid_encore(create.handle, XVID_ENC_ENCODE, &ef, &es);
  ASSERT_GT(bytes, 100);
  EXPECT_TRUE(ef.out_flags & XVID_KEYFRAME);
  EXPECT_EQ(xvid_encore(create.handle, XVID_ENC_DESTROY, nullptr, nullptr), 0);

  xvid_dec_create_t dc = {};
  dc.version = XVID_VERSION;
  dc.width = kW;
  dc.height = kH;
  ASSERT_EQ(xvid_decore(nullptr, XVID_DEC_CREATE, &dc, nullptr), 0);
  std::vector<std::uint8_t> out(frame.size());
  int offset = 0;
  bool got_picture = false;
  // Each call may use only part of the stream, so the next one starts where it stopped. Requiring
  // a positive count guarantees progress, and four rounds bound the loop if no picture comes.
  for (int round = 0; round < 4 && offset < bytes && !got_picture; ++round) {
    xvid_dec_frame_t df = {};
    df.version = XVID_VERSION;
    df.bitstream = stream.data() + offset;
    df.length = bytes - offset;
    df.output.csp = XVID_CSP_I420;
    df.output.plane[0] = out.data();
    df.output.stride[0] = kW;
    xvid_dec_stats_t ds = {};
    ds.version = XVID_VERSION;
    int used = xvid_decore(dc.handle, XVID_DEC_DECODE, &df, &ds);
    ASSERT_GT(used, 0);
    offset += used;
    got_picture = ds.type > 0;        // the VOL header comes back first as XVID_TYPE_VOL
  }
  EXPECT_EQ(xvid_decore(dc.handle, XVID_DEC_DESTROY, nullptr, nullptr), 0);
  ASSERT_TRUE(got_picture);
  // Only the first 25344 bytes of each buffer, the luma plane, are compared; chroma differences do
  // not affect the result.
  double psnr = PsnrY(frame.data(), out.data());
  std::printf("key frame: %d bytes, PSNR %.1f dB\n", bytes, psnr);
  EXPECT_GT(psnr, 30.0);
}

}  // namespace
