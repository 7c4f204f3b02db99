// The voice path over Wine's DirectSound (null ALSA device): the capture
// seam feeds a sentence, the packets go straight back into the playback,
// and the playback observer hears the sentence. Also the ring tone's
// sound files and their shared DirectSound object.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "AudioChatManager.h"
#include "CallManager.h"
#include "MediaMessageWindow.h"
#include "MediaMessages.h"
#include "SoundDevice.h"
#include "SoundFile.h"
#include "SoundObjects.h"
#include "call_fakes.h"
#include "import_redirect.h"
#include "kernel_handles.h"
#include "media_test_files.h"
#include "message_pump.h"
#include "speech_match.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>

namespace orvo::media {
namespace {

using test::ReadFileBytes;
using test::TestDataPath;

class ErrorLog {
 public:
  ErrorLog() {
    SetMediaErrorHandler([this](const CString& text, const CString& caption, unsigned) {
      std::lock_guard<std::mutex> hold(lock);
      shown.push_back(std::string(caption) + ": " + std::string(text));
    });
  }
  ~ErrorLog() { SetMediaErrorHandler(nullptr); }
  std::vector<std::string> Shown() {
    std::lock_guard<std::mutex> hold(lock);
    return shown;
  }
  std::mutex lock;  // guards shown
  std::vector<std::string> shown;
};

// Hands every captured packet to the same device's playback.
class Loopback : public CallBackAudio {
 public:
  explicit Loopback(SoundDevice& device) : device_(device) {}
  void SendAudioPacket(const std::uint8_t* data, int length) override {
    ++packets;
    device_.PlayPacket(data, length);
  }
  std::atomic<int> packets{0};

 private:
  SoundDevice& device_;
};

TEST(SoundDevice, FedSentenceIsHeardByThePlaybackObserver) {
  ErrorLog errors;
  const auto sentence = ReadFileBytes(TestDataPath("sentence.raw"));
  ASSERT_GT(sentence.size(), 40000u);
  SoundDevice device;
  Loopback loop(device);
  auto recorder = std::make_shared<test::PacketRecorder>();
  device.SetSink(&loop);
  device.SetCaptureSource(std::make_shared<test::BytesSource>(sentence));
  device.SetPlaybackObserver(recorder);
  device.Open();
  ASSERT_TRUE(device.HasPlayback()) << "Wine gave no playback buffer";
  device.StartPlayback();
  device.StartCapture();
  const std::size_t blocks = sentence.size() / kCaptureBlockBytes;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(10000));
  while (recorder->Count() < blocks && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  device.StopPlayback();
  device.StopCapture();
  device.Close();  // joins the feeding, capture and playback threads
  EXPECT_EQ(loop.packets.load(), int(blocks)) << "one packet per whole 80 ms block";
  const auto match = test::MatchSpeech(recorder->Packets(), test::GsmRoundTrip(sentence));
  RecordProperty("correlation", std::to_string(match.correlation));
  RecordProperty("coverage", std::to_string(match.coverage));
  EXPECT_GT(match.correlation, 0.95);
  EXPECT_GT(match.coverage, test::CoverageBound(0.4, sentence.size(), orvo::test::SpeedFactor()));
  for (const auto& e : errors.Shown()) ADD_FAILURE() << "shown: " << e;
}

// Each cycle opens the device whole (no error shown, a playback and a
// capture buffer) and runs it until a captured packet has gone round; Close
// joins the device's threads: once it returns, the process has the threads
// it had before Open. The first cycle is not counted: it brings up the
// system's sound parts, which stay for the process.
TEST(SoundDevice, OpenCloseCyclesJoinTheirThreads) {
  ErrorLog errors;
  SoundDevice device;
  Loopback loop(device);
  device.SetSink(&loop);
  for (int i = 0; i < 6; ++i) {
    device.SetCaptureSource(std::make_shared<test::BytesSource>(std::vector<std::uint8_t>(50000, 1)));
    const int before = orvo::test::ProcessThreadCount();
    device.Open();
    EXPECT_TRUE(device.HasPlayback()) << "cycle " << i;
    EXPECT_TRUE(device.HasCapture()) << "cycle " << i;
    const int open = orvo::test::ProcessThreadCount();
    device.StartPlayback();
    device.StartCapture();
    const int packets = loop.packets.load();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(5000));
    while (loop.packets.load() == packets && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(loop.packets.load(), packets) << "cycle " << i << ": no packet captured";
    device.StopPlayback();
    device.StopCapture();
    device.Close();
    const int after = orvo::test::ProcessThreadCount();
    if (i > 0) {
      EXPECT_EQ(after, before) << "cycle " << i << ": threads before Open " << before << ", open " << open
                               << ", after Close " << after;
    }
  }
  for (const auto& e : errors.Shown()) ADD_FAILURE() << "shown: " << e;
  // Packets after closing play nothing and touch nothing.
  const std::uint8_t packet[134] = {2, 0x80};
  device.PlayPacket(packet, sizeof packet);
}

// Polls `done` for up to `budgetMs` (scaled to the machine).
bool WithinScaled(std::uint32_t budgetMs, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(budgetMs));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A sound card that cannot be opened in full duplex.
HRESULT WINAPI RefuseFullDuplex(LPCGUID, LPCGUID, LPCDSCBUFFERDESC, LPCDSBUFFERDESC, HWND, DWORD,
                                LPDIRECTSOUNDFULLDUPLEX*, LPDIRECTSOUNDCAPTUREBUFFER8*, LPDIRECTSOUNDBUFFER8*,
                                LPUNKNOWN) {
  return DSERR_ALLOCATED;
}

// Each message shown, with the thread it was shown on.
class ShownWhere {
 public:
  ShownWhere() {
    SetMediaErrorHandler([this](const CString& text, const CString& caption, unsigned) {
      std::lock_guard<std::mutex> hold(lock);
      shown.push_back(std::string(caption) + ": " + std::string(text));
      threads.push_back(GetCurrentThreadId());
    });
  }
  ~ShownWhere() { SetMediaErrorHandler(nullptr); }
  std::size_t Count() {
    std::lock_guard<std::mutex> hold(lock);
    return shown.size();
  }
  std::mutex lock;  // guards shown and threads
  std::vector<std::string> shown;
  std::vector<DWORD> threads;
};

// The call's voice path fails to open, under the call's locks: on the
// window's thread (a video call's sound starts there) and on the receive
// thread (a voice call the peer accepted). While the window shows the
// media's messages, nothing is shown there and then: the message is shown
// by the window's thread from its message loop, once the call's locks are
// free, with the voice path's own text.
TEST(SoundDevice, AFailedOpenIsShownByTheWindowsThreadNotUnderTheCallsLocks) {
  orvo::test::ImportRedirect refuse("dsound.dll", "DirectSoundFullDuplexCreate",
                                    reinterpret_cast<void*>(&RefuseFullDuplex));
  ASSERT_TRUE(refuse.Active());
  ShownWhere where;
  MediaMessageWindow window;
  ASSERT_TRUE(window.Open());
  const DWORD windowThread = GetCurrentThreadId();
  const std::vector<std::string> expected{"ERROR: DirectSound Create() Failed."};
  {
    SCOPED_TRACE("a video call's sound, started by its window");
    CallManager calls;
    ASSERT_TRUE(calls.StartAudio());
    EXPECT_EQ(where.Count(), 0u) << "shown while the call's audio lock was held";
    ASSERT_TRUE(orvo::test::PumpMessagesUntil([&] { return where.Count() == 1; }));
    EXPECT_EQ(where.shown, expected);
    EXPECT_EQ(where.threads, std::vector<DWORD>{windowThread});
    EXPECT_TRUE(calls.StopAudio());
  }
  where.shown.clear();
  where.threads.clear();
  {
    SCOPED_TRACE("a voice call accepted by the peer, on the receive thread");
    test::RecordingSender sender;
    AudioChatManager calls;
    calls.SetSender(&sender);
    const net::PeerRecord peer = test::Peer("10.0.0.2", 5002);
    ASSERT_TRUE(calls.RequestChat(peer, "hi"));
    std::thread receive([&] { calls.OnChatAnswer(peer, "Accepted"); });
    receive.join();
    EXPECT_TRUE(calls.InChat());
    EXPECT_EQ(where.Count(), 0u) << "shown on the receive thread";
    ASSERT_TRUE(orvo::test::PumpMessagesUntil([&] { return where.Count() == 1; }));
    EXPECT_EQ(where.shown, expected);
    EXPECT_EQ(where.threads, std::vector<DWORD>{windowThread});
    calls.HangUp();
    EXPECT_FALSE(calls.AudioRunning());
    calls.SetSender(nullptr);
  }
  window.Close();
  // Without the window, a message is shown where it arises again.
  where.shown.clear();
  where.threads.clear();
  SoundDevice device;
  device.Open();
  EXPECT_EQ(where.shown, expected);
  device.Close();
}

TEST(SoundFile, RingResourceLoadsAndSharesOneDirectSoundObject) {
  EXPECT_EQ(CSoundFile::LivingCount(), 0);
  {
    CSoundFile voiceRing;
    ASSERT_TRUE(voiceRing.LoadResource(105, nullptr));
    {
      CSoundFile videoRing;
      ASSERT_TRUE(videoRing.LoadResource(105, nullptr));
      EXPECT_EQ(CSoundFile::LivingCount(), 2);
      EXPECT_FALSE(videoRing.IsPlaying()) << "loading plays nothing";
      videoRing.Play(0, true);
      voiceRing.Play(0, true);
      EXPECT_TRUE(videoRing.IsPlaying() && videoRing.IsLooping()) << "both ring at once on the one object";
      EXPECT_TRUE(voiceRing.IsPlaying() && voiceRing.IsLooping());
    }
    EXPECT_TRUE(CSoundFile::HasSharedObject()) << "lives until the last sound goes";
    EXPECT_TRUE(voiceRing.IsPlaying()) << "the other sound's end stopped this one";
  }
  EXPECT_EQ(CSoundFile::LivingCount(), 0);
  EXPECT_FALSE(CSoundFile::HasSharedObject());
}

// Play starts at the position asked for, once or looping, and a sound
// played once ends by itself.
TEST(SoundFile, PlayStartsWhereAskedOnceOrLooping) {
  CSoundFile ring;
  ASSERT_TRUE(ring.LoadResource(105, nullptr));
  const DWORD half = ring.SampleBytes() / 2 & ~1u;
  ASSERT_GT(half, 0u);
  ring.Play(half, false);
  // Read while it still plays (a loaded machine may let it end first,
  // which only skips the check): played once, the cursor has not wrapped.
  const DWORD cursor = ring.PlayCursor();
  if (ring.IsPlaying()) {
    EXPECT_GE(cursor, half) << "of " << ring.SampleBytes() << " bytes";
  }
  EXPECT_FALSE(ring.IsLooping());
  EXPECT_TRUE(WithinScaled(10000, [&] { return !ring.IsPlaying(); })) << "a sound played once never ended";

  ring.Play(0, true);
  EXPECT_TRUE(ring.IsPlaying());
  EXPECT_TRUE(ring.IsLooping());
  ring.Play(0, false);  // the same buffer again, now once
  EXPECT_FALSE(ring.IsLooping());
  EXPECT_TRUE(WithinScaled(10000, [&] { return !ring.IsPlaying(); })) << "the looping play went on";
}

TEST(SoundFile, BadWaveDataPlaysNothing) {
  CSoundFile sound;
  std::vector<std::uint8_t> ring;
  {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(105), "WAVE");
    ASSERT_NE(found, nullptr);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
    ring.assign(data, data + SizeofResource(nullptr, found));
  }
  std::vector<std::uint8_t> cut(ring.begin(), ring.begin() + 100);  // data size beyond the bytes
  EXPECT_FALSE(sound.Load(cut.data(), cut.size(), nullptr));
  EXPECT_FALSE(sound.IsLoaded());
  sound.Play(0, true);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_TRUE(sound.Load(ring.data(), ring.size(), nullptr));
  EXPECT_FALSE(sound.IsPlaying());
  sound.Play(0, true);
  EXPECT_TRUE(sound.IsPlaying()) << "loaded after all, it plays";
}

// A sound card that another program holds: every open is refused as taken.
std::atomic<int> g_heldCardOpens{0};
HRESULT WINAPI CardHeldElsewhere(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN) {
  ++g_heldCardOpens;
  return DSERR_ALLOCATED;
}

// A video call rings while another program holds the sound card, so its
// ring tone tries the card again every half second. Answering, refusing or
// putting the question away ends that load at once: the card is tried no
// more, the answer leaves and the window's thread goes on.
TEST(CallRing, AnAnswerEndsTheLoadOfARingWhoseCardIsHeld) {
  orvo::test::ImportRedirect held("dsound.dll", "DirectSoundCreate", reinterpret_cast<void*>(&CardHeldElsewhere));
  ASSERT_TRUE(held.Active());
  const net::PeerRecord caller = test::Peer("10.0.0.1", 5001);
  struct Case {
    const char* name;
    std::function<void(CallManager&)> act;
    const char* answer;  // nothing sent when null
  };
  const Case cases[] = {
      {"accept", [&](CallManager& m) { m.AcceptCall(caller); }, "Accepted"},
      {"deny", [&](CallManager& m) { m.DenyCall(caller); }, "Denied"},
      {"escape", [&](CallManager& m) { m.LeaveCallUnanswered(caller); }, nullptr},
      {"question closed", [&](CallManager& m) { m.CallQuestionClosed(caller); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_heldCardOpens = 0;
    test::RecordingSender sender;
    {
      CallManager calls;  // rings with the program's own tone
      calls.SetSender(&sender);
      calls.SetCallerCheck([](const CString&) { return true; });
      calls.OnCallRequest(caller, "bw:10\r\nmsg:hi");
      ASSERT_TRUE(WithinScaled(5000, [] { return g_heldCardOpens.load() > 0; })) << "the ring never tried the card";
      const int before = g_heldCardOpens.load();
      c.act(calls);
      const auto sent = sender.Take();
      if (c.answer != nullptr) {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, c.answer);
      } else {
        EXPECT_TRUE(sent.empty()) << sent.size() << " sent, the first: " << sent[0].body;
      }
      ASSERT_TRUE(WithinScaled(10000, [&] { return !calls.Session().IsRinging(); })) << "the ring went on";
      // One attempt may have been under way when the user acted.
      EXPECT_LE(g_heldCardOpens.load(), before + 1)
          << "the held card was tried " << g_heldCardOpens.load() << " times, " << before << " before the answer";
    }
    EXPECT_EQ(CSoundFile::LivingCount(), 0);
  }
}

// A voice call and a video call ring together while the card is held: each
// ring's load tries the card in turn, and neither holds the sound objects'
// lock while it waits to try again. Refusing the voice call ends its load
// at once, while the video call's ring goes on trying.
TEST(CallRing, TheOtherRingsLoadDoesNotHoldUpAnAnswer) {
  orvo::test::ImportRedirect held("dsound.dll", "DirectSoundCreate", reinterpret_cast<void*>(&CardHeldElsewhere));
  ASSERT_TRUE(held.Active());
  g_heldCardOpens = 0;
  const net::PeerRecord caller = test::Peer("10.0.0.1", 5001);
  test::RecordingSender sender;
  CallManager video;
  AudioChatManager voice;
  for (auto* session : {&video.Session(), &voice.Session()}) {
    session->SetSender(&sender);
    session->SetCallerCheck([](const CString&) { return true; });
  }
  video.OnCallRequest(caller, "bw:10\r\nmsg:hi");
  ASSERT_TRUE(WithinScaled(5000, [] { return g_heldCardOpens.load() > 0; })) << "the video call's ring never tried";
  voice.OnChatRequest(caller, "hi");
  ASSERT_TRUE(voice.Session().IsRinging());
  const int before = g_heldCardOpens.load();
  EXPECT_TRUE(voice.DenyChat(caller));
  ASSERT_TRUE(WithinScaled(10000, [&] { return !voice.Session().IsRinging(); })) << "the voice call's ring went on";
  // One attempt of each ring may have been under way.
  EXPECT_LE(g_heldCardOpens.load(), before + 2)
      << "the held card was tried " << g_heldCardOpens.load() << " times, " << before << " before the answer";
  EXPECT_TRUE(video.Session().IsRinging()) << "the video call's ring ended with the other one";
  video.LeaveCallUnanswered(caller);
  EXPECT_FALSE(video.Session().IsRinging());
  EXPECT_EQ(CSoundFile::LivingCount(), 0);
}

// A step that makes or releases sound objects, run on a thread of its own
// while the test holds the sound objects' lock: it must wait for the lock
// (another thread's release of the card's last object could be under way),
// and finish once the lock is free.
struct SoundStep {
  const char* name;
  std::function<void()> step;
};

class StepThread {
 public:
  explicit StepThread(std::function<void()> step)
      : thread_([this, step] {
          step();
          std::lock_guard<std::mutex> hold(lock_);
          done_ = true;
          changed_.notify_all();
        }) {}
  ~StepThread() { thread_.join(); }
  bool DoneWithin(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, bound, [this] { return done_; });
  }

 private:
  std::mutex lock_;  // guards done_
  std::condition_variable changed_;
  bool done_ = false;
  std::thread thread_;
};

TEST(SoundObjects, EveryMakeAndReleaseWaitsForTheLock) {
  ErrorLog errors;
  auto ring = std::make_unique<CSoundFile>();
  auto device = std::make_unique<SoundDevice>();
  const SoundStep steps[] = {
      {"ring tone loads", [&] { ring->LoadResource(105, nullptr); }},
      {"ring tone goes", [&] { ring.reset(); }},
      {"voice path opens", [&] { device->Open(); }},
      {"voice path closes", [&] { device->Close(); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    std::unique_lock<std::mutex> held(SoundObjectsLock());
    StepThread thread(s.step);
    EXPECT_FALSE(thread.DoneWithin(std::chrono::milliseconds(300))) << "did not wait for the lock";
    held.unlock();
    EXPECT_TRUE(thread.DoneWithin(std::chrono::milliseconds(orvo::test::ScaledWaitMs(60000))))
        << "still waits after the lock was freed";
  }
  EXPECT_FALSE(device->IsOpen());
  EXPECT_EQ(CSoundFile::LivingCount(), 0);
  for (const auto& e : errors.Shown()) ADD_FAILURE() << "shown: " << e;
}

}  // namespace
}  // namespace orvo::media
