// A voice call between two hubs on loopback under Wine, through the
// stand-in's rendezvous: the hand-over hub ("brisk") calls the main hub
// ("tovik"), a spoken sentence fed into its capture seam is heard at the
// main hub's playback observer, and a hang-up ends both sides.
#include "peer_hubs.h"

#include "CallingHub.h"

#include "MediaMessages.h"
#include "media_test_files.h"
#include "speech_match.h"
#include "test_support.h"

#include "NetTrace.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvo::media {
namespace {

using namespace orvo::test;

class ChatEvents : public CallBackAudioChat {
 public:
  void OnChatRequest(const PeerRecord& caller, const CString&) override { Add("request", caller); }
  void OnChatAccepted() override { Add("accepted"); }
  void OnChatDenied() override { Add("denied"); }
  void OnChatBusy() override { Add("busy"); }
  void OnChatDisconnected() override { Add("disconnected"); }
  // Until `event` has been raised `times` times.
  bool WaitFor(const std::string& event, int times = 1) {
    std::unique_lock<std::mutex> hold(lock_);
    return cv_.wait_for(hold, std::chrono::milliseconds(ScaledWaitMs(20000)),
                        [&] { return std::count(events_.begin(), events_.end(), event) >= times; });
  }
  int CountOf(const std::string& event) {
    std::lock_guard<std::mutex> hold(lock_);
    return int(std::count(events_.begin(), events_.end(), event));
  }
  PeerRecord Caller() {
    std::lock_guard<std::mutex> hold(lock_);
    return caller_;
  }

 private:
  void Add(const std::string& event, const PeerRecord& caller = PeerRecord()) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      events_.push_back(event);
      if (event == "request") caller_ = caller;
    }
    cv_.notify_all();
  }
  std::mutex lock_;  // guards events_ and caller_
  std::condition_variable cv_;
  std::vector<std::string> events_;
  PeerRecord caller_;
};

class VoiceCallTest : public PeerHubsTest {
 protected:
  void SetUp() override {
    SetMediaErrorHandler([this](const CString& text, const CString& caption, unsigned) {
      std::lock_guard<std::mutex> hold(errorsLock);
      errors.push_back(std::string(caption) + ": " + std::string(text));
    });
    PeerHubsTest::SetUp();
    mainCalls.Voice().SetEventSink(&mainEvents);
    callerCalls.Voice().SetEventSink(&callerEvents);
  }
  void TearDown() override {
    PeerHubsTest::TearDown();
    SetMediaErrorHandler(nullptr);
  }
  // Each hub's calls, attached to it as a program attaches them; they go
  // before the hubs.
  HubCalls mainCalls{main.Dispatcher(), main.Transport(), main.Peers(), main.Attachments()};
  HubCalls callerCalls{caller.Dispatcher(), caller.Transport(), caller.Peers(), caller.Attachments()};
  ChatEvents mainEvents, callerEvents;
  std::mutex errorsLock;  // guards errors
  std::vector<std::string> errors;
};

TEST_F(VoiceCallTest, SpokenSentenceArrivesAtThePeer) {
  const auto sentence = test::ReadFileBytes(test::TestDataPath("sentence.raw"));
  ASSERT_GT(sentence.size(), 40000u);
  callerCalls.Voice().Audio().SetCaptureSource(std::make_shared<test::BytesSource>(sentence));
  auto heard = std::make_shared<test::PacketRecorder>();
  mainCalls.Voice().Audio().SetPlaybackObserver(heard);

  ASSERT_TRUE(Connect(caller, waiter)) << "rendezvous failed";
  ASSERT_TRUE(callerCalls.RequestVoiceCall("Voice call from brisk"));
  ASSERT_TRUE(mainEvents.WaitFor("request"));
  mainCalls.Voice().AcceptChat(mainEvents.Caller());
  ASSERT_TRUE(mainCalls.Voice().InChat());
  ASSERT_TRUE(callerEvents.WaitFor("accepted"));
  ASSERT_TRUE(callerCalls.Voice().AudioRunning());

  const std::size_t blocks = sentence.size() / kCaptureBlockBytes;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledWaitMs(15000));
  while (heard->Count() < blocks - 2 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  callerCalls.Voice().HangUp();
  EXPECT_TRUE(mainEvents.WaitFor("disconnected"));
  EXPECT_TRUE(callerEvents.WaitFor("disconnected")) << "the echo of the hang-up";
  EXPECT_FALSE(mainCalls.Voice().AudioRunning());
  EXPECT_FALSE(callerCalls.Voice().AudioRunning());
  // A new request rings the main hub, which denies it: the datagrams each
  // way before it (a second hang-up among them) have been handled by then,
  // as loopback keeps their order.
  ASSERT_TRUE(callerCalls.RequestVoiceCall("again"));
  ASSERT_TRUE(mainEvents.WaitFor("request", 2)) << "the main hub is not free after the call";
  mainCalls.Voice().DenyChat(mainEvents.Caller());
  ASSERT_TRUE(callerEvents.WaitFor("denied"));
  EXPECT_EQ(mainEvents.CountOf("disconnected"), 1);
  EXPECT_EQ(callerEvents.CountOf("disconnected"), 1);

  const auto match = test::MatchSpeech(heard->Packets(), test::GsmRoundTrip(sentence));
  RecordProperty("correlation", std::to_string(match.correlation));
  RecordProperty("coverage", std::to_string(match.coverage));
  std::printf("heard %zu packets, correlation %.4f, coverage %.2f\n", heard->Count(), match.correlation,
              match.coverage);
  EXPECT_GE(heard->Count(), blocks - 2) << "packets lost on the way";
  EXPECT_GT(match.correlation, 0.9);
  EXPECT_GT(match.coverage, test::CoverageBound(0.5, sentence.size(), SpeedFactor()));
  std::lock_guard<std::mutex> hold(errorsLock);
  for (const auto& e : errors) ADD_FAILURE() << "shown: " << e;
}

// A third party that was never announced cannot ring the main hub, and a
// forged hang-up from it does not end the call.
TEST_F(VoiceCallTest, StrangersCannotRingOrHangUp) {
  // The main hub's note of each request it drops: once the stranger's last
  // datagram is dropped, the ones it sent before have been handled too.
  std::mutex lock;
  std::condition_variable noted;
  int droppedRequests = 0;
  const std::string strangerNote = "call request from 127.0.0.1:";
  net::SetNetTraceSink([&](const char* text) {
    const std::string line(text);
    if (line.rfind(strangerNote, 0) != 0 || line.find("not announced") == std::string::npos) return;
    std::lock_guard<std::mutex> hold(lock);
    ++droppedRequests;
    noted.notify_all();
  });
  auto droppedBy = [&](int count) {
    std::unique_lock<std::mutex> hold(lock);
    return noted.wait_for(hold, std::chrono::milliseconds(ScaledWaitMs(20000)), [&] { return droppedRequests >= count; });
  };
  struct SinkReset {
    ~SinkReset() { net::SetNetTraceSink({}); }
  } sinkReset;
  CallingHub stranger;
  Configure(stranger, "brisk", "brisk");
  ASSERT_TRUE(stranger.OpenPeerTransport());
  PeerRecord mainPeer;
  mainPeer.address = "127.0.0.1";
  mainPeer.port = main.Transport().LocalPort();
  stranger.Peers().SetCurrentPeer(mainPeer);
  ASSERT_TRUE(stranger.Calls().RequestVoiceCall("let me in"));
  ASSERT_TRUE(droppedBy(1)) << "the stranger's request never arrived";
  EXPECT_EQ(mainEvents.CountOf("request"), 0);
  stranger.Calls().Voice().HangUp();  // withdraws the request: no repeats from now on

  ASSERT_TRUE(Connect(caller, waiter));
  ASSERT_TRUE(callerCalls.RequestVoiceCall("Voice call from brisk"));
  ASSERT_TRUE(mainEvents.WaitFor("request"));
  mainCalls.Voice().AcceptChat(mainEvents.Caller());
  ASSERT_TRUE(callerEvents.WaitFor("accepted"));
  const int before = [&] {
    std::lock_guard<std::mutex> hold(lock);
    return droppedRequests;
  }();
  stranger.Transport().SendCStr(mainPeer, 72, "HangUp");
  stranger.Transport().SendCStr(mainPeer, 71, "Accepted");
  const char marker[] = "marker";
  stranger.Transport().SendTyped(mainPeer, 70, reinterpret_cast<const std::uint8_t*>(marker), 6);
  ASSERT_TRUE(droppedBy(before + 1)) << "the stranger's datagrams never arrived";
  EXPECT_TRUE(mainCalls.Voice().InChat());
  EXPECT_EQ(mainEvents.CountOf("disconnected"), 0);
  mainCalls.Voice().HangUp();
  EXPECT_TRUE(callerEvents.WaitFor("disconnected"));
  stranger.Stop();
}

}  // namespace
}  // namespace orvo::media
