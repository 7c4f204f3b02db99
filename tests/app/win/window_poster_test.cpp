// What the hub's threads hand to a window through WindowPoster: it arrives
// while the window exists, in order, and nothing arrives before the window
// attached itself or after it went, even from a thread that posts while
// the window is being destroyed.
#include "WindowPoster.h"  // first: Winsock 2 before <windows.h>

#include "AppMessages.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT kNews = WM_APP + 7;
constexpr DWORD kWaitMs = 30000;
constexpr char kClassName[] = "OrvoWindowPosterTest";

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The window's side, as the dialogs do it: detach at WM_DESTROY, and note
// every message of ours that comes. A test may look on while the window is
// being destroyed (its handle still valid).
WindowPoster* g_poster = nullptr;
std::vector<Seen>* g_seen = nullptr;
std::function<void()> g_whileDestroyed;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    if (g_poster != nullptr) g_poster->Detach();
    if (g_whileDestroyed) g_whileDestroyed();
  }
  if (g_seen != nullptr && message >= WM_USER) g_seen->push_back(Seen{message, wParam, lParam});
  return ::DefWindowProcA(window, message, wParam, lParam);
}

class WindowPosterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassA(&wc);
  }

  void SetUp() override {
    g_poster = &poster_;
    g_seen = &seen_;
  }
  void TearDown() override {
    if (window_ != nullptr) ::DestroyWindow(window_);
    g_poster = nullptr;
    g_seen = nullptr;
    g_whileDestroyed = nullptr;
  }

  static HWND NewWindow() {
    return ::CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr),
                             nullptr);
  }

  // Handles this thread's messages until `count` of ours came (or the
  // time-out).
  void PumpUntilSeen(std::size_t count) {
    const DWORD budget = orvo::test::ScaledWaitMs(kWaitMs);
    const DWORD began = ::GetTickCount();
    MSG msg;
    while (seen_.size() < count && ::GetTickCount() - began < budget) {
      if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
      else
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
  }

  // Handles what is already queued.
  void PumpQueued() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  }

  std::string SeenText() const {
    std::string text;
    for (const Seen& s : seen_)
      text += std::to_string(s.message - WM_USER) + "(" + std::to_string(s.wParam) + "," +
              std::to_string(s.lParam) + ") ";
    return text.empty() ? "nothing" : text;
  }

  WindowPoster poster_;
  std::vector<Seen> seen_;
  HWND window_ = nullptr;
};

TEST_F(WindowPosterTest, PostsFromOtherThreadsReachTheWindowInOrder) {
  window_ = NewWindow();
  ASSERT_NE(nullptr, window_);
  poster_.Attach(window_);
  std::vector<bool> posted;
  std::thread hub([&] {
    posted.push_back(poster_.Post(kNews, 7, 9));
    poster_.OnHP2PSucceeded();
    poster_.OnHP2PFailed();
    posted.push_back(poster_.Notifier()(kNews + 1, 3, 4));
  });
  hub.join();
  EXPECT_EQ((std::vector<bool>{true, true}), posted);
  PumpUntilSeen(4);
  ASSERT_EQ(4u, seen_.size()) << SeenText();
  EXPECT_EQ(kNews, seen_[0].message);
  EXPECT_EQ(7u, seen_[0].wParam);
  EXPECT_EQ(9, seen_[0].lParam);
  EXPECT_EQ(kPeerReachedMessage, seen_[1].message);
  EXPECT_EQ(kRendezvousFailedMessage, seen_[2].message);
  EXPECT_EQ(kNews + 1, seen_[3].message);
  EXPECT_EQ(3u, seen_[3].wParam);
  EXPECT_EQ(4, seen_[3].lParam);
}

// Before the window attached itself and after it detached, every way in
// posts nothing and says so.
TEST_F(WindowPosterTest, NothingIsPostedBeforeAttachOrAfterDetach) {
  window_ = NewWindow();
  ASSERT_NE(nullptr, window_);
  for (const char* when : {"before attach", "after detach"}) {
    SCOPED_TRACE(when);
    if (std::string(when) == "after detach") {
      poster_.Attach(window_);
      poster_.Detach();
    }
    EXPECT_FALSE(poster_.Post(kNews));
    EXPECT_FALSE(poster_.Notifier()(kNews, 1, 2));
    poster_.OnHP2PSucceeded();
    poster_.OnHP2PFailed();
    PumpQueued();
    EXPECT_TRUE(seen_.empty()) << SeenText();
  }
}

// A thread that keeps posting while the window is destroyed: once the
// window has detached (its handle still valid, WM_DESTROY under way) no
// post succeeds, and a window made after it (which may get its handle
// again) hears nothing.
TEST_F(WindowPosterTest, NothingReachesAWindowThatIsGoing) {
  HWND first = NewWindow();
  ASSERT_NE(nullptr, first);
  poster_.Attach(first);
  std::atomic<bool> detached{false};
  std::atomic<int> before{0};  // posts that succeeded before the detach
  std::atomic<int> after{0};   // posts tried after it
  std::atomic<int> afterSucceeded{0};
  std::thread hub([&] {
    while (after < 2000) {
      const bool wasDetached = detached.load();
      const bool ok = poster_.Post(kNews);
      if (!wasDetached) {
        if (ok) ++before;
      } else {
        ++after;
        if (ok) ++afterSucceeded;
      }
      std::this_thread::yield();
    }
  });
  const DWORD budget = orvo::test::ScaledWaitMs(kWaitMs);
  const DWORD began = ::GetTickCount();
  while (before < 10 && ::GetTickCount() - began < budget) ::Sleep(1);
  g_whileDestroyed = [&] {
    detached = true;
    // The handle stays valid until WM_DESTROY returns: posts to it would
    // still succeed.
    const DWORD since = ::GetTickCount();
    while (after < 1000 && ::GetTickCount() - since < budget) ::Sleep(1);
    EXPECT_TRUE(::IsWindow(first));
  };
  ::DestroyWindow(first);
  g_whileDestroyed = nullptr;
  seen_.clear();
  window_ = NewWindow();
  hub.join();
  PumpQueued();
  EXPECT_GE(before.load(), 10) << "the thread never reached the window";
  EXPECT_EQ(0, afterSucceeded.load()) << "of " << after.load() << " posts after the detach";
  for (const Seen& s : seen_) EXPECT_NE(kNews, s.message) << "the later window heard: " << SeenText();
}

// A notifier handed to the hub may outlive its poster: it then posts
// nothing.
TEST_F(WindowPosterTest, ANotifierThatOutlivesItsPosterPostsNothing) {
  window_ = NewWindow();
  ASSERT_NE(nullptr, window_);
  orvo::net::TransferNotifier notify;
  {
    WindowPoster poster;
    poster.Attach(window_);
    notify = poster.Notifier();
    EXPECT_TRUE(notify(kNews, 1, 0));
  }
  EXPECT_FALSE(notify(kNews, 2, 0));
  PumpQueued();
  ASSERT_EQ(1u, seen_.size()) << SeenText();
  EXPECT_EQ(1u, seen_[0].wParam);
}

}  // namespace
