// The media's messages and the window that shows them: while one shows
// them, a message raised anywhere waits for it and is shown when its thread
// asks, in order and once each; without one it is shown where it arises.
#include "MediaMessages.h"
#include "VideoMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvo::media {
namespace {

// Every message shown, as "caption: text". `whileUp` runs while a message
// is shown (as the box's own loop runs the window's messages).
class Shown {
 public:
  Shown() {
    SetMediaErrorHandler([this](const CString& text, const CString& caption, unsigned flags) {
      {
        std::lock_guard<std::mutex> hold(lock_);
        lines_.push_back(std::string(caption) + ": " + std::string(text) +
                         (flags == kMediaErrorIcon ? " (error icon)" : ""));
      }
      if (whileUp) whileUp();
    });
  }
  ~Shown() { SetMediaErrorHandler(nullptr); }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::string> out = std::move(lines_);
    lines_.clear();
    return out;
  }
  std::function<void()> whileUp;  // set before anything is shown

 private:
  std::mutex lock_;  // guards lines_
  std::vector<std::string> lines_;
};

void RaiseElsewhere(const std::function<void()>& raise) {
  std::thread raising(raise);
  raising.join();
}

TEST(MediaMessages, WaitForTheWindowThatShowsThem) {
  Shown shown;
  std::atomic<int> notices{0};
  MediaMessageShower shower([&] { ++notices; });
  RaiseElsewhere([] {
    ShowMediaError("DirectSound Create() Failed.", "ERROR");
    ShowVideoMessage("Failed to allocate memory!", "Orvo5");  // no handler of its own
  });
  EXPECT_TRUE(shown.Take().empty()) << "shown where it arose";
  EXPECT_EQ(notices.load(), 2);
  shower.ShowWaiting();
  EXPECT_EQ(shown.Take(), (std::vector<std::string>{"ERROR: DirectSound Create() Failed.",
                                                    "Orvo5: Failed to allocate memory! (error icon)"}));
  shower.ShowWaiting();
  EXPECT_TRUE(shown.Take().empty()) << "shown twice";
}

// While a message is up, its box's loop runs the window's next notice: the
// next message is shown once the first one's box has gone, not over it.
TEST(MediaMessages, AMessageRaisedWhileOneIsUpComesAfterIt) {
  Shown shown;
  std::vector<std::string> seenInside;
  MediaMessageShower* showing = nullptr;
  MediaMessageShower shower([&] {});
  showing = &shower;
  int depth = 0;
  shown.whileUp = [&] {
    if (++depth > 1) return;
    RaiseElsewhere([] { ShowMediaError("Error handling DirectSound notifications. ", "Error", kMediaErrorIcon); });
    showing->ShowWaiting();  // the notice, run by the box's loop
    seenInside = shown.Take();
  };
  RaiseElsewhere([] { ShowMediaError("DirectSound Create() Failed.", "ERROR"); });
  shower.ShowWaiting();
  EXPECT_EQ(seenInside, std::vector<std::string>{"ERROR: DirectSound Create() Failed."});
  EXPECT_EQ(shown.Take(), std::vector<std::string>{"Error: Error handling DirectSound notifications.  (error icon)"});
}

// The window opened last is told; when it goes, what waits goes to the one
// before it; when the last one goes, what waits is dropped, and from then on
// a message is shown where it arises.
TEST(MediaMessages, TheLastWindowOpenedIsToldAndTheLastToGoDropsWhatWaits) {
  Shown shown;
  std::atomic<int> firstTold{0}, secondTold{0};
  auto first = std::make_unique<MediaMessageShower>([&] { ++firstTold; });
  {
    MediaMessageShower second([&] { ++secondTold; });
    RaiseElsewhere([] { ShowMediaError("one", "ERROR"); });
    EXPECT_EQ(secondTold.load(), 1);
    EXPECT_EQ(firstTold.load(), 0);
  }
  EXPECT_EQ(firstTold.load(), 1) << "what waited was not handed on";
  first->ShowWaiting();
  EXPECT_EQ(shown.Take(), std::vector<std::string>{"ERROR: one"});
  RaiseElsewhere([] { ShowMediaError("two", "ERROR"); });
  first.reset();
  RaiseElsewhere([] { ShowMediaError("three", "ERROR"); });
  EXPECT_EQ(shown.Take(), std::vector<std::string>{"ERROR: three"});
  MediaMessageShower later([] {});
  later.ShowWaiting();
  EXPECT_TRUE(shown.Take().empty()) << "a message of a window that went was kept";
}

// While a message is up, the box's loop may close the window that shows it
// (the user ends the call window, whose close destroys its shower). Its
// ShowWaiting then shows nothing more and touches the shower no more: what
// still waits goes to the window opened before it, or is dropped when none
// is open.
TEST(MediaMessages, AWindowClosedWhileItsMessageIsUpShowsNothingMore) {
  for (const bool olderWindow : {false, true}) {
    SCOPED_TRACE(olderWindow ? "an older window is open" : "no other window");
    Shown shown;
    std::atomic<int> olderTold{0};
    std::unique_ptr<MediaMessageShower> older;
    if (olderWindow) older = std::make_unique<MediaMessageShower>([&] { ++olderTold; });
    auto closing = std::make_unique<MediaMessageShower>([] {});
    shown.whileUp = [&] { closing.reset(); };
    RaiseElsewhere([] {
      ShowMediaError("DirectSound Create() Failed.", "ERROR");
      ShowMediaError("Error handling DirectSound notifications. ", "Error");
    });
    MediaMessageShower* const shower = closing.get();
    shower->ShowWaiting();
    EXPECT_EQ(shown.Take(), std::vector<std::string>{"ERROR: DirectSound Create() Failed."});
    if (!olderWindow) continue;
    EXPECT_EQ(olderTold.load(), 1) << "what waited was not handed on";
    older->ShowWaiting();
    EXPECT_EQ(shown.Take(), std::vector<std::string>{"Error: Error handling DirectSound notifications. "});
  }
}

}  // namespace
}  // namespace orvo::media
