// The hub's call wiring: the dispatcher's rows reach the managers with the
// sender's own address, and only callers the service announced may ring.
// And a call whose sound card cannot be opened: its message is up while the
// call ends in every way, and nothing waits for the message's OK.
#include "HubCalls.h"
#include "MediaMessages.h"
#include "call_fakes.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvo::media {
namespace {

using net::MessageChannel;
using test::RecordingSender;
using test::RecordingWindow;

struct Hub {
  Hub() {
    dispatcher.SetRunning(true);
    // As the hub wires them: the dispatcher's server rows tell what is
    // attached to the hub.
    for (std::uint8_t type : {61, 63, 64}) {
      dispatcher.SetTextHandler(type, [this, type](const CString&, const CString& text) {
        attachments.NoteServerText(type, text);
      });
    }
    calls.Voice().SetEventSink(&window);
    calls.Video().SetEventSink(&window);
    calls.Voice().SetAudioPath(std::make_unique<test::RecordingAudioPath>());
    calls.Video().SetAudioPath(std::make_unique<test::RecordingAudioPath>());
    calls.Voice().Session().SetRingSoundFactory(nullptr);
    calls.Video().Session().SetRingSoundFactory(nullptr);
  }
  void Receive(MessageChannel channel, const char* from, std::uint8_t type, const std::string& body) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    dispatcher.Dispatch(channel, from, type, bytes, int(body.size()));
  }
  net::MessageDispatcher dispatcher;
  RecordingSender sender;
  net::PeerDirectory peers;
  RecordingWindow window;
  net::HubAttachPoint attachments;
  HubCalls calls{dispatcher, sender, peers, attachments};
};

TEST(HubCalls, OnlyCallersTheServiceAnnouncedMayRing) {
  struct Case {
    const char* what;
    MessageChannel channel;
    std::uint8_t type;
    const char* announcement;
    bool rings;
  };
  const Case cases[] = {
      {"61 on the push channel", MessageChannel::Push, 61, "10.0.0.1\r\n5001", true},
      {"64 from the rendezvous server", MessageChannel::RendezvousDatagram, 64, "10.0.0.1\r\n5001\r\n", true},
      {"61 for another port", MessageChannel::Push, 61, "10.0.0.1\r\n5002", false},
      {"64 from a peer's datagram", MessageChannel::PeerDatagram, 64, "10.0.0.1\r\n5001", false},
      {"61 without a port", MessageChannel::Push, 61, "10.0.0.1", false},
      {"61 with a port out of range", MessageChannel::Push, 61, "10.0.0.1\r\n99999999999999", false},
      {"63 is no announcement of a caller", MessageChannel::Push, 63, "success\r\n10.0.0.1\r\n5001", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Hub hub;
    hub.Receive(c.channel, c.channel == MessageChannel::Push ? "" : "1.2.3.4:4445", c.type, c.announcement);
    hub.Receive(MessageChannel::PeerDatagram, "10.0.0.1:5001", 70, "Voice call");
    hub.Receive(MessageChannel::PeerDatagram, "10.0.0.1:5001", 80, "bw:20\r\nmsg:Video call");
    const auto events = hub.window.Take();
    EXPECT_EQ(events.size(), c.rings ? 2u : 0u);
    hub.calls.Voice().DenyChat(net::PeerFromAddressText("10.0.0.1:5001"));
    hub.calls.Video().DenyCall(net::PeerFromAddressText("10.0.0.1:5001"));
  }
}

TEST(HubCalls, RequestsAreAnsweredAtTheirSource) {
  Hub hub;
  net::PeerRecord known;
  known.address = "192.168.7.7";  // where getClient said the peer is
  known.userName = "alice";
  known.port = 7000;
  hub.peers.StoreByAddress("10.0.0.1:5001", known);
  hub.Receive(MessageChannel::Push, "", 64, "10.0.0.1\r\n5001");
  hub.Receive(MessageChannel::PeerDatagram, "10.0.0.1:5001", 70, "Voice call");
  EXPECT_EQ(hub.window.Take(), std::vector<std::string>{"request:10.0.0.1:5001:Voice call"});
  hub.calls.Voice().AcceptChat(net::PeerFromAddressText("10.0.0.1:5001"));
  const auto sent = hub.sender.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].to, "10.0.0.1:5001") << "answered where it came from";
  EXPECT_TRUE(hub.calls.Voice().InChat());
  // Stopping the hub ends the call (72 sent) and forgets the announcements.
  hub.attachments.Stopping();
  EXPECT_FALSE(hub.calls.Voice().InChat());
  EXPECT_EQ(hub.sender.Take().size(), 1u);
  EXPECT_FALSE(hub.calls.WasAnnounced("10.0.0.1:5001"));
}

// Calls that went are no longer told: an announcement or a stop of the
// hub after that reaches nothing.
TEST(HubCalls, CallsThatWentAreDetachedFromTheHub) {
  net::MessageDispatcher dispatcher;
  RecordingSender sender;
  net::PeerDirectory peers;
  net::HubAttachPoint attachments;
  {
    HubCalls calls{dispatcher, sender, peers, attachments};
    attachments.NoteServerText(64, "10.0.0.1\r\n5001");
    EXPECT_TRUE(calls.WasAnnounced("10.0.0.1:5001"));
  }
  attachments.NoteServerText(64, "10.0.0.2\r\n5001");
  attachments.Stopping();
  EXPECT_TRUE(sender.Take().empty());
}

TEST(HubCalls, NothingIsNotedWhileTheHubDoesNotRun) {
  Hub hub;
  hub.dispatcher.SetRunning(false);
  hub.Receive(MessageChannel::Push, "", 61, "10.0.0.1\r\n5001");
  EXPECT_FALSE(hub.calls.WasAnnounced("10.0.0.1:5001"));
}

// Polls `done` for up to `budgetMs` (scaled to the machine).
bool Within(std::uint32_t budgetMs, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(budgetMs));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The thread of the test's window: it runs the jobs posted to it one after
// the other, as a window's message loop runs its notices and clicks, and a
// job may run that loop inside itself, as a message box does. A job that
// never returns (a lock taken again by the thread that holds it) leaves the
// thread behind when it goes, with what it uses: the test has failed then.
class WindowThread {
 public:
  WindowThread() : state_(std::make_shared<State>()) {
    std::thread thread([state = state_] { Loop(*state); });
    id_ = thread.get_id();
    thread_ = std::move(thread);
  }
  ~WindowThread() {
    {
      std::lock_guard<std::mutex> hold(state_->lock);
      state_->quit = true;
    }
    state_->changed.notify_all();
    if (Within(5000, [this] { return Ended(); })) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }
  bool OnThread() const { return std::this_thread::get_id() == id_; }
  void Post(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> hold(state_->lock);
      state_->jobs.push_back(std::move(job));
    }
    state_->changed.notify_all();
  }
  // Posts `job`; true once it has run, false when it has not within the
  // time-out (it may still run later).
  bool Run(std::function<void()> job, std::uint32_t budgetMs = 10000) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    Post([job = std::move(job), done] {
      job();
      done->store(true);
    });
    return Within(budgetMs, [&] { return done->load(); });
  }
  // On this thread, inside a job: runs the posted jobs until `done`; false
  // after the time-out.
  bool RunJobsUntil(const std::function<bool()>& done, std::uint32_t budgetMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(budgetMs));
    while (!done()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      if (std::function<void()> job = Next(std::chrono::milliseconds(2))) job();
    }
    return true;
  }

 private:
  struct State {
    std::mutex lock;  // guards jobs, quit and ended
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    bool quit = false;
    bool ended = false;
  };
  static void Loop(State& state) {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> hold(state.lock);
        state.changed.wait(hold, [&] { return state.quit || !state.jobs.empty(); });
        if (state.jobs.empty()) break;
        job = std::move(state.jobs.front());
        state.jobs.pop_front();
      }
      job();
    }
    std::lock_guard<std::mutex> hold(state.lock);
    state.ended = true;
  }
  std::function<void()> Next(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> hold(state_->lock);
    state_->changed.wait_for(hold, wait, [&] { return !state_->jobs.empty(); });
    if (state_->jobs.empty()) return {};
    std::function<void()> job = std::move(state_->jobs.front());
    state_->jobs.pop_front();
    return job;
  }
  bool Ended() {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->ended;
  }

  std::shared_ptr<State> state_;
  std::thread thread_;
  std::thread::id id_;
};

// The media's message box: it stays up until OK is pressed, and while it is
// up its own loop runs the window's jobs when it is up on the window's
// thread (elsewhere it only waits, as a box there would hold that thread).
class MessageBoxStandIn {
 public:
  explicit MessageBoxStandIn(WindowThread& window) : window_(window) {
    SetMediaErrorHandler([this](const CString& text, const CString& caption, unsigned) { Show(text, caption); });
  }
  ~MessageBoxStandIn() {
    PressOk();
    SetMediaErrorHandler(nullptr);
  }
  bool Up() {
    std::lock_guard<std::mutex> hold(lock_);
    return up_;
  }
  void PressOk() {
    std::lock_guard<std::mutex> hold(lock_);
    ok_ = true;
  }
  // "caption: text", and where each was up.
  std::vector<std::string> Shown() {
    std::lock_guard<std::mutex> hold(lock_);
    return shown_;
  }

 private:
  void Show(const CString& text, const CString& caption) {
    const bool onWindow = window_.OnThread();
    {
      std::lock_guard<std::mutex> hold(lock_);
      shown_.push_back(std::string(caption) + ": " + std::string(text) +
                       (onWindow ? "" : " (not on the window's thread)"));
      up_ = true;
    }
    const auto pressed = [this] {
      std::lock_guard<std::mutex> hold(lock_);
      return ok_;
    };
    if (onWindow) {
      window_.RunJobsUntil(pressed, 60000);
    } else {
      Within(60000, pressed);
    }
    std::lock_guard<std::mutex> hold(lock_);
    up_ = false;
  }

  WindowThread& window_;
  std::mutex lock_;  // guards shown_, up_ and ok_
  std::vector<std::string> shown_;
  bool up_ = false;
  bool ok_ = false;
};

// A datagram handled on a thread of its own, as by the hub's receive
// thread. A handler that never returns leaves the thread behind.
class Receiving {
 public:
  Receiving(Hub& hub, const char* from, std::uint8_t type, std::string body)
      : done_(std::make_shared<std::atomic<bool>>(false)),
        thread_([&hub, from, type, body = std::move(body), done = done_] {
          hub.Receive(MessageChannel::PeerDatagram, from, type, body);
          done->store(true);
        }) {}
  ~Receiving() {
    if (Done()) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }
  // Whether the handler has returned (waiting for it up to the time-out).
  bool Done(std::uint32_t budgetMs = 5000) {
    return Within(budgetMs, [this] { return done_->load(); });
  }

 private:
  std::shared_ptr<std::atomic<bool>> done_;
  std::thread thread_;
};

bool ReceiveOnReceiveThread(Hub& hub, const char* from, std::uint8_t type, const std::string& body) {
  return Receiving(hub, from, type, body).Done();
}

// What a thread that never returns still uses stays (the test has failed).
template <class T>
void LeaveBehind(std::unique_ptr<T>& owned) {
  static_cast<void>(owned.release());
}

// A call whose sound card cannot be opened shows "DirectSound Create()
// Failed." on the window's thread, and while that box is up the call ends
// in each way it can: the peer hangs up, the no-media watchdog hangs up,
// the user presses Hang Up, or the service stops (Exit, Logout, a restart,
// a resume from standby). The end goes through at once and the box stays
// up until its OK. The voice path opens on the window's thread for a video
// call and for an answered voice call, and on the receive thread, inside
// the dispatcher, for a voice call the peer accepts.
TEST(HubCalls, ACallWhoseSoundCardFailsEndsWhileItsMessageIsUp) {
  enum class Opened { kVideoCall, kVoiceAnswered, kVoiceAccepted };
  enum class Ending { kPeer, kWatchdog, kUser, kStop };
  const char* const kOpened[] = {"video call", "voice call answered here", "voice call accepted by the peer"};
  const char* const kEnding[] = {"the peer hangs up", "the watchdog hangs up", "the user hangs up",
                                 "the service stops"};
  const char* const kCaller = "10.0.0.1:5001";
  const net::PeerRecord caller = net::PeerFromAddressText(kCaller);
  for (Opened opened : {Opened::kVideoCall, Opened::kVoiceAnswered, Opened::kVoiceAccepted}) {
    for (Ending ending : {Ending::kPeer, Ending::kWatchdog, Ending::kUser, Ending::kStop}) {
      SCOPED_TRACE(std::string(kOpened[int(opened)]) + ", " + kEnding[int(ending)]);
      const bool video = opened == Opened::kVideoCall;
      auto owned = std::make_unique<Hub>();
      Hub& hub = *owned;
      test::FailingAudioPath* audio = nullptr;
      {
        auto path = std::make_unique<test::FailingAudioPath>();
        audio = path.get();
        if (video)
          hub.calls.Video().SetAudioPath(std::move(path));
        else
          hub.calls.Voice().SetAudioPath(std::move(path));
      }
      // Shared: a watchdog of a hub left behind still reads it.
      auto clock = std::make_shared<std::atomic<std::uint32_t>>(100000);
      CallTimings timings;
      timings.watchdogPollMs = 2;
      timings.requestResendMs = 3600000;
      for (CallSession* session : {&hub.calls.Voice().Session(), &hub.calls.Video().Session()}) {
        session->SetTimings(timings);
        session->SetTickSource([clock] { return clock->load(); });
      }
      hub.Receive(MessageChannel::Push, "", 64, "10.0.0.1\r\n5001");
      auto window = std::make_unique<WindowThread>();
      MessageBoxStandIn box(*window);
      std::unique_ptr<MediaMessageShower> shower;
      ASSERT_TRUE(window->Run([&] {
        WindowThread* thread = window.get();
        shower = std::make_unique<MediaMessageShower>(
            [thread, &shower] { thread->Post([&shower] { shower->ShowWaiting(); }); });
      }));
      const std::uint8_t hangUpType = video ? kCallHangUpType : kChatHangUpType;
      const auto sentHangUp = [&hub, hangUpType, sent = std::vector<test::SentMessage>()]() mutable {
        for (auto& m : hub.sender.Take()) sent.push_back(m);
        for (const auto& m : sent)
          if (m.type == hangUpType) return true;
        return false;
      };
      bool ended = false;
      std::unique_ptr<Receiving> accepted;
      // The call begins and opens its voice path.
      switch (opened) {
        case Opened::kVideoCall:
          ASSERT_TRUE(ReceiveOnReceiveThread(hub, kCaller, kCallRequestType, "bw:20\r\nmsg:hi"));
          window->Post([&] {
            hub.calls.Video().AcceptCall(caller);
            hub.calls.Video().StartAudio();  // what the call window does on "Accepted"
          });
          break;
        case Opened::kVoiceAnswered:
          ASSERT_TRUE(ReceiveOnReceiveThread(hub, kCaller, kChatRequestType, "hi"));
          window->Post([&] { hub.calls.Voice().AcceptChat(caller); });
          break;
        case Opened::kVoiceAccepted:
          ASSERT_TRUE(window->Run([&] { hub.calls.Voice().RequestChat(caller, "hi"); }));
          accepted = std::make_unique<Receiving>(hub, kCaller, kChatAnswerType, "Accepted");
          break;
      }
      ASSERT_TRUE(Within(10000, [&] { return box.Up(); })) << "no message was shown";
      // The call ends while the box is up.
      switch (ending) {
        case Ending::kPeer:
          ended = ReceiveOnReceiveThread(hub, kCaller, hangUpType, "HangUp");
          // The window's notice of the end stops the video call's media.
          if (ended && video) ended = window->Run([&] { hub.calls.Video().StopAudio(); }, 5000);
          break;
        case Ending::kWatchdog:
          *clock += kNoMediaTimeoutMs + 1000;
          ended = Within(5000, sentHangUp);
          if (ended && video) ended = window->Run([&] { hub.calls.Video().StopAudio(); }, 5000);
          break;
        case Ending::kUser:
          ended = window->Run(
              [&] {
                if (video) {
                  hub.calls.Video().HangUp();
                  hub.calls.Video().StopAudio();
                  hub.calls.Video().StopVideo();
                } else {
                  hub.calls.Voice().HangUp();
                }
              },
              5000);
          break;
        case Ending::kStop:
          ended = window->Run(
              [&] {
                hub.dispatcher.SetRunning(false);
                hub.attachments.Stopping();
              },
              5000);
          break;
      }
      EXPECT_TRUE(ended) << "the call's end waited for the message's OK";
      EXPECT_TRUE(box.Up()) << "the message went without its OK";
      box.PressOk();
      const bool settled =
          Within(10000, [&] { return !box.Up(); }) && window->Run([] {}) && (!accepted || accepted->Done());
      EXPECT_TRUE(settled) << "the window's thread is held for good";
      EXPECT_EQ(box.Shown(), std::vector<std::string>{"ERROR: DirectSound Create() Failed."});
      if (!ended || !settled) {
        // A thread holds the hub's locks for good: leave it all behind.
        LeaveBehind(owned);
        LeaveBehind(shower);
        LeaveBehind(window);
        LeaveBehind(accepted);
        continue;
      }
      EXPECT_FALSE(hub.calls.Video().InCall());
      EXPECT_FALSE(hub.calls.Voice().InChat());
      EXPECT_FALSE(hub.calls.Video().AudioRunning() || hub.calls.Voice().AudioRunning());
      const auto actions = audio->Take();
      EXPECT_NE(std::find(actions.begin(), actions.end(), "close"), actions.end()) << "the voice path was left open";
      ASSERT_TRUE(window->Run([&] { shower.reset(); }));
    }
  }
}

}  // namespace
}  // namespace orvo::media
