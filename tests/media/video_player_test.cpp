// The video player under Wine and Xvfb: packets through the store, XviD and
// DrawDib into a child window of a dialog stand-in, decoded frames handed to
// the observer, and a screenshot of the window written as player.png. Also
// the flip flag, the picture window's recorded position, and a player
// whose work buffer could not be had.
#include "TestPattern.h"
#include "VideoMessage.h"
#include "VideoPlayer.h"
#include "video_stream_helpers.h"

#include "import_redirect.h"
#include "png_file.h"
#include "screen_capture.h"

#include "message_pump.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace orvo::media {
namespace {

using orvo::test::PumpMessagesUntil;

HWND MakeHost(int width, int height) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = "OrvoVideoHost";
  RegisterClassA(&wc);
  RECT r = {0, 0, width, height};
  AdjustWindowRect(&r, WS_POPUP, FALSE);
  HWND host = CreateWindowExA(0, "OrvoVideoHost", "video", WS_POPUP | WS_VISIBLE, 40, 40, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
  return host;
}

struct Seen {
  std::vector<int> counters;  // -1 when unreadable
  std::vector<int> widths;
};

void Observe(VideoPlayer& player, Seen& seen) {
  player.SetFrameObserver([&seen](const VideoPacketHeader&, const std::uint8_t* picture, int w, int h) {
    std::uint16_t counter = 0;
    seen.counters.push_back(ReadTestPatternCounter(picture, w, h, w * 3, counter) ? counter : -1);
    seen.widths.push_back(w);
  });
}

TEST(VideoPlayer, ShowsTheStreamInOrderAndDrawsIt) {
  HWND host = MakeHost(320, 240);
  ASSERT_NE(host, nullptr);
  VideoPlayer player;
  Seen seen;
  Observe(player, seen);
  ASSERT_TRUE(player.CreatePlayerWindow());
  player.SetParentWindow(host);
  ASSERT_TRUE(player.Start());
  const auto packets = test::EncodePatternPackets(320, 240, 12);
  ASSERT_EQ(packets.size(), 12u);
  // The store keeps five: feed as a network would, a few at a time.
  for (std::size_t i = 0; i < packets.size(); ++i) {
    player.AddPacket(packets[i].data(), static_cast<int>(packets[i].size()), kVideoPacketFlag);
    ASSERT_TRUE(PumpMessagesUntil([&] { return seen.counters.size() == i + 1; }, 10000)) << "frame " << i;
  }
  std::vector<int> expected;
  for (int i = 0; i < 12; ++i) expected.push_back(i);
  EXPECT_EQ(seen.counters, expected);
  EXPECT_EQ(player.VideoWidth(), 320);

  // What the screen shows, once painted: the last frame, upright.
  RECT r;
  ASSERT_TRUE(GetWindowRect(player.PictureWindow(), &r));
  EXPECT_EQ(r.right - r.left, 320);
  orvo::test::Image shot;
  std::uint16_t counter = 0;
  PumpMessagesUntil(
      [&] {
        shot = orvo::test::CaptureScreen(r);
        return test::ScreenCounter(shot, counter) && counter == 11;
      },
      10000);
  ASSERT_TRUE(orvo::test::WritePng("player.png", shot));
  ASSERT_TRUE(test::ScreenCounter(shot, counter)) << "no readable frame on the screen";
  EXPECT_EQ(counter, 11);

  // Stopped, the picture window is gone and the wrapper stays; closed, the
  // wrapper is gone too.
  const HWND picture = player.PictureWindow();
  const HWND wrapper = player.WrapperWindow();
  ASSERT_TRUE(IsWindow(picture) && IsWindow(wrapper));
  player.Stop();
  EXPECT_FALSE(IsWindow(picture)) << "the picture window outlived the stop";
  EXPECT_TRUE(IsWindow(wrapper));
  player.Close();
  EXPECT_FALSE(IsWindow(wrapper)) << "the wrapper window outlived the close";
  EXPECT_EQ(player.WrapperWindow(), nullptr);
  DestroyWindow(host);
}

TEST(VideoPlayer, AfterALostPacketWaitsForTheNextKeyFrame) {
  VideoPlayer player;
  Seen seen;
  Observe(player, seen);
  ASSERT_TRUE(player.CreatePlayerWindow());
  ASSERT_TRUE(player.Start());
  const auto packets = test::EncodePatternPackets(160, 120, 33, 0, 10);
  ASSERT_EQ(packets.size(), 33u);
  std::uint32_t now = 1000;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    if (i == 2) continue;  // lost on the way
    player.AddPacket(packets[i].data(), static_cast<int>(packets[i].size()), kVideoPacketFlag);
    for (int step = 0; step < 3; ++step) player.Step(now += 10);
  }
  EXPECT_EQ(seen.counters, (std::vector<int>{0, 1, 30, 31, 32}));
  player.Close();
}

TEST(VideoPlayer, ASizeChangeResizesTheDecoderAndHostilePacketsAreDropped) {
  VideoPlayer player;
  Seen seen;
  Observe(player, seen);
  ASSERT_TRUE(player.CreatePlayerWindow());
  ASSERT_TRUE(player.Start());
  const auto small = test::EncodePatternPackets(160, 120, 1, 0);
  const auto big = test::EncodePatternPackets(320, 240, 1, 1);
  const auto odd = test::EncodePatternPackets(176, 144, 1, 2);
  // A 320x240 stream under a header that says 160x120.
  auto lying = big[0];
  lying[3] = 1;
  const std::vector<std::vector<std::uint8_t>> feed = {
      small[0],
      {0x02, 0x00, 0x00, 0x03},  // short
      lying,
      std::vector<std::uint8_t>(600000, 0),  // longer than the player takes
      big[0],
      odd[0],
  };
  std::uint32_t now = 5000;
  for (const auto& p : feed) {
    player.AddPacket(p.data(), static_cast<int>(p.size()), kVideoPacketFlag);
    for (int step = 0; step < 3; ++step) player.Step(now += 10);
  }
  EXPECT_EQ(seen.widths, (std::vector<int>{160, 320, 176}));
  EXPECT_EQ(seen.counters, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(player.PacketsRefused(), 2u);
  EXPECT_EQ(player.VideoWidth(), 176);
  EXPECT_EQ(player.VideoHeight(), 144);
  player.Close();
}

// A packet whose flip flag is set is shown upside down: its rows swapped
// top to bottom; one without it as decoded.
TEST(VideoPlayer, TheFlipFlagSwapsTheRows) {
  constexpr int w = 160, h = 120;
  constexpr std::size_t row = w * 3;
  const auto packets = test::EncodePatternPackets(w, h, 1);
  ASSERT_EQ(packets.size(), 1u);
  VideoCodec decoder(false);
  decoder.SetSize(w, h);
  ASSERT_NE(decoder.CreateDecoder(), nullptr);
  const std::uint8_t* decoded =
      decoder.Decode(packets[0].data() + kVideoHeaderSize, static_cast<int>(packets[0].size()) - kVideoHeaderSize);
  ASSERT_NE(decoded, nullptr);
  const std::vector<std::uint8_t> upright(decoded, decoded + row * h);
  std::vector<std::uint8_t> flipped(row * h);
  for (int y = 0; y < h; ++y) std::memcpy(&flipped[row * y], &upright[row * (h - 1 - y)], row);
  ASSERT_NE(upright, flipped);

  for (const std::uint8_t flip : {0, 1}) {
    SCOPED_TRACE(flip);
    VideoPlayer player;
    std::vector<std::uint8_t> shown;
    player.SetFrameObserver([&](const VideoPacketHeader&, const std::uint8_t* picture, int pw, int ph) {
      shown.assign(picture, picture + static_cast<std::size_t>(pw) * ph * 3);
    });
    ASSERT_TRUE(player.CreatePlayerWindow());
    ASSERT_TRUE(player.Start());
    auto packet = packets[0];
    packet[1] = flip;
    player.AddPacket(packet.data(), static_cast<int>(packet.size()), kVideoPacketFlag);
    std::uint32_t now = 1000;
    for (int step = 0; step < 3 && shown.empty(); ++step) player.Step(now += 10);
    ASSERT_EQ(shown.size(), row * h) << "nothing shown";
    EXPECT_TRUE(shown == (flip != 0 ? flipped : upright)) << (flip != 0 ? "not flipped" : "flipped");
    player.Close();
  }
}

// The picture window records where it is moved to.
TEST(VideoDisplay, RecordsItsPositionWhenMoved) {
  HWND host = MakeHost(320, 240);
  ASSERT_NE(host, nullptr);
  VideoDisplay display;
  ASSERT_TRUE(display.Create(host));
  EXPECT_EQ(display.Position().x, 0);
  ::SetWindowPos(display.Handle(), nullptr, 17, 29, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(display.Position().x, 17);
  EXPECT_EQ(display.Position().y, 29);
  ::MoveWindow(display.Handle(), 3, 40, 160, 120, FALSE);
  EXPECT_EQ(display.Position().x, 3);
  EXPECT_EQ(display.Position().y, 40);
  display.Close();
  DestroyWindow(host);
}

// The system's GlobalAlloc, for the stand-in below.
using GlobalAllocCall = HGLOBAL(WINAPI*)(UINT, SIZE_T);
const auto g_systemGlobalAlloc = reinterpret_cast<GlobalAllocCall>(
    reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GlobalAlloc")));

// Refuses the player's work buffer; every other block is the system's.
HGLOBAL WINAPI RefuseWorkBuffer(UINT flags, SIZE_T bytes) {
  return bytes == kPlayerWorkBytes ? nullptr : g_systemGlobalAlloc(flags, bytes);
}

// Without its work buffer the player says so once, when it is made, and
// then shows nothing: every packet is dropped, none read.
TEST(VideoPlayer, WithoutItsWorkBufferSaysSoAndShowsNothing) {
  std::vector<std::string> shown;
  SetVideoMessageHandler(
      [&](const std::string& text, const std::string& caption) { shown.push_back(caption + ": " + text); });
  {
    orvo::test::ImportRedirect refuse("kernel32.dll", "GlobalAlloc", reinterpret_cast<void*>(&RefuseWorkBuffer));
    ASSERT_TRUE(refuse.Active());
    VideoPlayer player;
    EXPECT_FALSE(player.HasWorkBuffer());
    EXPECT_EQ(shown, std::vector<std::string>{"Orvo5: Failed to allocate memory!"});
    Seen seen;
    Observe(player, seen);
    ASSERT_TRUE(player.CreatePlayerWindow());
    ASSERT_TRUE(player.Start());
    const auto packets = test::EncodePatternPackets(160, 120, 2);
    std::uint32_t now = 1000;
    for (const auto& p : packets) {
      player.AddPacket(p.data(), static_cast<int>(p.size()), kVideoPacketFlag);
      for (int step = 0; step < 3; ++step) player.Step(now += 10);
    }
    EXPECT_TRUE(seen.counters.empty());
    EXPECT_EQ(player.PacketsRefused(), 2u);
    player.Close();
  }
  SetVideoMessageHandler(nullptr);
  VideoPlayer player;
  EXPECT_TRUE(player.HasWorkBuffer());
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace orvo::media
