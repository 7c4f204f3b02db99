// A second Encode while one is inside XviD yields nothing and leaves the
// encoder alone: the library is not entered again and the turn of the four
// output buffers does not move. The test holds the first Encode inside the
// library by standing in for xvid_encore (this program's own definition is
// the one the codec calls; it hands every call on to the library's).
// Native only: there the library is a shared object that can be stood in
// for.
#include "TestPattern.h"
#include "VideoCodec.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <xvid.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::mutex g_lock;  // guards g_hold, g_inside and g_encodes
std::condition_variable g_changed;
bool g_hold = false;    // the next encode that comes in waits until cleared
bool g_inside = false;  // an encode waits inside
int g_encodes = 0;

}  // namespace

extern "C" int xvid_encore(void* handle, int opt, void* param1, void* param2) {
  using Call = int (*)(void*, int, void*, void*);
  static const Call library = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "xvid_encore"));
  if (opt == XVID_ENC_ENCODE) {
    std::unique_lock<std::mutex> hold(g_lock);
    ++g_encodes;
    if (g_hold && !g_inside) {  // the first waits; a second one, were it let in, would not
      g_inside = true;
      g_changed.notify_all();
      g_changed.wait_for(hold, std::chrono::milliseconds(orvo::test::ScaledWaitMs(60000)), [] { return !g_hold; });
      g_inside = false;
    }
  }
  return library(handle, opt, param1, param2);
}

namespace orvo::media {
namespace {

TEST(VideoCodec, ASecondEncodeWhileOneRunsYieldsNothing) {
  constexpr int w = 160, h = 120;
  VideoCodec encoder(true);
  ASSERT_TRUE(encoder.CreateEncoder(MakeRgb24Header(w, h)));
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(w) * h * 3);
  DrawTestPattern(0, w, h, w * 3, picture.data());

  {
    std::lock_guard<std::mutex> hold(g_lock);
    g_hold = true;
    g_encodes = 0;
  }
  const std::uint8_t* first = nullptr;
  int firstKey = 0, firstLength = 0;
  std::thread running([&] { first = encoder.Encode(picture.data(), firstKey, firstLength); });
  bool inside;
  {
    std::unique_lock<std::mutex> hold(g_lock);
    inside = g_changed.wait_for(hold, std::chrono::milliseconds(orvo::test::ScaledWaitMs(30000)), [] { return g_inside; });
  }
  int key = 7, length = 7;
  const std::uint8_t* second = inside ? encoder.Encode(picture.data(), key, length) : nullptr;
  int encodes;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    encodes = g_encodes;
    g_hold = false;
  }
  g_changed.notify_all();
  running.join();
  ASSERT_TRUE(inside) << "the first encode never reached the library";
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(encodes, 1) << "the second encode entered the library";
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(firstKey, 2) << "the first frame is a key frame";

  // The four output buffers go on in turn from the first: the refused
  // encode took none of them.
  std::vector<const std::uint8_t*> next;
  for (int i = 0; i < 4; ++i) {
    DrawTestPattern(static_cast<std::uint32_t>(i + 1), w, h, w * 3, picture.data());
    next.push_back(encoder.Encode(picture.data(), key, length));
    ASSERT_NE(next.back(), nullptr) << "encode " << i;
  }
  EXPECT_NE(next[2], first);
  EXPECT_EQ(next[3], first) << "the turn of the output buffers moved";
  encoder.DestroyEncoder();
}

}  // namespace
}  // namespace orvo::media
