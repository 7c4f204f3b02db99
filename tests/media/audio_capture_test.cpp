// The capture object over a capture buffer that the test plays: what the
// notifications hand to the encoder (whole 1280-byte blocks from the read
// offset up to the read cursor, across the end of the 20480-byte buffer in
// two parts) and the message when there is no capture buffer at all. And
// the playback object's G.729 codec, set up for decoding when it is made.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "AudioCapture.h"
#include "AudioPacket.h"
#include "CodedSound.h"
#include "MediaMessageWindow.h"
#include "MediaMessages.h"
#include "message_pump.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace orvo::media {
namespace {

WAVEFORMATEX VoiceFormat() {
  WAVEFORMATEX f = {};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 1;
  f.nSamplesPerSec = 8000;
  f.nAvgBytesPerSec = 16000;
  f.nBlockAlign = 2;
  f.wBitsPerSample = 16;
  return f;
}

class ShownMessages {
 public:
  ShownMessages() {
    SetMediaErrorHandler([this](const CString& text, const CString& caption, unsigned) {
      std::lock_guard<std::mutex> hold(lock_);
      shown_.push_back(std::string(caption) + ": " + std::string(text));
    });
  }
  ~ShownMessages() { SetMediaErrorHandler(nullptr); }
  std::vector<std::string> Shown() {
    std::lock_guard<std::mutex> hold(lock_);
    return shown_;
  }

 private:
  std::mutex lock_;  // guards shown_
  std::vector<std::string> shown_;
};

class PacketLog : public CallBackAudio {
 public:
  void SendAudioPacket(const std::uint8_t* data, int length) override {
    std::lock_guard<std::mutex> hold(lock_);
    packets_.emplace_back(data, data + length);
  }
  std::vector<std::vector<std::uint8_t>> Packets() {
    std::lock_guard<std::mutex> hold(lock_);
    return packets_;
  }
  bool WaitForCount(std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(10000));
    while (Packets().size() < count && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Packets().size() >= count;
  }

 private:
  std::mutex lock_;  // guards packets_
  std::vector<std::vector<std::uint8_t>> packets_;
};

// A capture buffer of 20480 bytes of known sound whose read cursor the test
// sets; it hands out its bytes as DirectSound does (two parts when a range
// runs past the end) and keeps each lock and unlock. Its notify interface
// keeps the positions and the event.
class FakeCaptureBuffer : public IDirectSoundCaptureBuffer8, public IDirectSoundNotify {
 public:
  FakeCaptureBuffer() : bytes_(kCaptureBufferBytes) {
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < bytes_.size(); i += 2) {
      seed = seed * 1103515245u + 12345u;
      const std::int16_t sample = static_cast<std::int16_t>((seed >> 16) % 8000) - 4000;
      std::memcpy(&bytes_[i], &sample, 2);
    }
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  void SetReadPosition(DWORD position) {
    std::lock_guard<std::mutex> hold(lock_);
    readPosition_ = position;
  }
  // From now on the read position cannot be had (the device went).
  void Unplug() {
    std::lock_guard<std::mutex> hold(lock_);
    unplugged_ = true;
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
  }
  HANDLE Event() {
    std::lock_guard<std::mutex> hold(lock_);
    return event_;
  }
  std::vector<DWORD> Offsets() {
    std::lock_guard<std::mutex> hold(lock_);
    return offsets_;
  }

  // IUnknown, for both interfaces (the object lives on the test's stack).
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IDirectSoundNotify)) {
      *out = static_cast<IDirectSoundNotify*>(this);
      return S_OK;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDirectSoundCaptureBuffer8)) {
      *out = static_cast<IDirectSoundCaptureBuffer8*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }

  // IDirectSoundCaptureBuffer8.
  STDMETHOD(GetCaps)(LPDSCBCAPS) override { return E_NOTIMPL; }
  STDMETHOD(GetCurrentPosition)(LPDWORD capture, LPDWORD read) override {
    std::lock_guard<std::mutex> hold(lock_);
    if (unplugged_) return DSERR_NODRIVER;
    if (capture != nullptr) *capture = readPosition_;
    if (read != nullptr) *read = readPosition_;
    return S_OK;
  }
  STDMETHOD(GetFormat)(LPWAVEFORMATEX, DWORD, LPDWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetStatus)(LPDWORD status) override {
    *status = 0;
    return S_OK;
  }
  STDMETHOD(Initialize)(LPDIRECTSOUNDCAPTURE, LPCDSCBUFFERDESC) override { return E_NOTIMPL; }
  STDMETHOD(Lock)
  (DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2, DWORD) override {
    std::lock_guard<std::mutex> hold(lock_);
    calls_.push_back("lock " + std::to_string(offset) + " " + std::to_string(bytes));
    if (offset >= bytes_.size() || bytes > bytes_.size()) return DSERR_INVALIDPARAM;
    const DWORD first = std::min<DWORD>(bytes, static_cast<DWORD>(bytes_.size()) - offset);
    *part1 = &bytes_[offset];
    *bytes1 = first;
    if (part2 != nullptr) *part2 = first < bytes ? bytes_.data() : nullptr;
    if (bytes2 != nullptr) *bytes2 = bytes - first;
    return S_OK;
  }
  STDMETHOD(Start)(DWORD) override { return S_OK; }
  STDMETHOD(Stop)() override { return S_OK; }
  STDMETHOD(Unlock)(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override {
    std::lock_guard<std::mutex> hold(lock_);
    const auto at = [this](LPVOID p) {
      return p == nullptr ? -1 : static_cast<long>(static_cast<std::uint8_t*>(p) - bytes_.data());
    };
    calls_.push_back("unlock " + std::to_string(at(part1)) + " " + std::to_string(bytes1) + " " +
                     std::to_string(at(part2)) + " " + std::to_string(bytes2));
    return S_OK;
  }
  STDMETHOD(GetObjectInPath)(REFGUID, DWORD, REFGUID, LPVOID*) override { return E_NOTIMPL; }
  STDMETHOD(GetFXStatus)(DWORD, LPDWORD) override { return E_NOTIMPL; }

  // IDirectSoundNotify.
  STDMETHOD(SetNotificationPositions)(DWORD count, LPCDSBPOSITIONNOTIFY positions) override {
    std::lock_guard<std::mutex> hold(lock_);
    for (DWORD i = 0; i < count; ++i) {
      offsets_.push_back(positions[i].dwOffset);
      if (event_ == nullptr) event_ = positions[i].hEventNotify;
      if (positions[i].hEventNotify != event_) offsets_.push_back(0xBAD);
    }
    return S_OK;
  }

 private:
  std::mutex lock_;  // guards readPosition_, unplugged_, calls_, offsets_ and event_
  std::vector<std::uint8_t> bytes_;
  DWORD readPosition_ = 0;
  bool unplugged_ = false;
  std::vector<std::string> calls_;
  std::vector<DWORD> offsets_;
  HANDLE event_ = nullptr;
};

TEST(AudioCapture, WithoutACaptureBufferSaysSo) {
  ShownMessages shown;
  const WAVEFORMATEX format = VoiceFormat();
  PacketLog sink;
  AudioCapture capture(&format, nullptr, &sink);
  EXPECT_FALSE(capture.StartNotifications());
  EXPECT_EQ(std::vector<std::string>{"ERROR: Failed to initialize(1) the audio capture device"}, shown.Shown());
}

// Three notifications: the read cursor at 3000 (two whole blocks are
// read), at 19000 (twelve more) and, past the buffer's end, at 1500 (three
// blocks, the last 2560 bytes of the buffer and its first 1280). The
// encoder gets the bytes in that order, block by block: its packets are
// those of the same bytes encoded in one stream.
TEST(AudioCapture, ReadsWholeBlocksUpToTheCursorAcrossTheBuffersEnd) {
  ShownMessages shown;
  const WAVEFORMATEX format = VoiceFormat();
  FakeCaptureBuffer buffer;
  PacketLog sink;
  AudioCapture capture(&format, &buffer, &sink);
  ASSERT_TRUE(capture.StartNotifications());
  std::vector<DWORD> offsets;
  for (DWORD i = 1; i <= 16; ++i) offsets.push_back(1280 * i - 1);
  EXPECT_EQ(offsets, buffer.Offsets()) << "sixteen positions, each with the one event";
  ASSERT_NE(nullptr, buffer.Event());

  struct Step {
    DWORD cursor;
    std::size_t packetsAfter;
  };
  const Step steps[] = {{3000, 2}, {19000, 14}, {1500, 17}};
  for (const Step& step : steps) {
    buffer.SetReadPosition(step.cursor);
    ::SetEvent(buffer.Event());
    ASSERT_TRUE(sink.WaitForCount(step.packetsAfter))
        << "cursor " << step.cursor << ": " << sink.Packets().size() << " packets";
  }
  capture.Shutdown();

  EXPECT_EQ((std::vector<std::string>{"lock 0 2560", "unlock 0 2560 -1 0", "lock 2560 15360", "unlock 2560 15360 -1 0",
                                      "lock 17920 3840", "unlock 17920 2560 0 1280"}),
            buffer.Calls());
  std::vector<std::uint8_t> stream(buffer.Bytes().begin(), buffer.Bytes().end());
  stream.insert(stream.end(), buffer.Bytes().begin(), buffer.Bytes().begin() + 1280);
  GsmCodec codec;
  const auto packets = sink.Packets();
  ASSERT_EQ(17u, packets.size());
  for (std::size_t i = 0; i < packets.size(); ++i) {
    std::uint8_t expected[kCaptureBlockPacketBytes];
    const int length =
        GsmEncodePacket(codec, &stream[i * kCaptureBlockBytes], kCaptureBlockBytes, expected, sizeof expected);
    EXPECT_EQ(std::vector<std::uint8_t>(expected, expected + length), packets[i]) << "packet " << i;
  }
  EXPECT_TRUE(shown.Shown().empty()) << shown.Shown().front();
}

// The headset goes in the middle of a call: the capture cannot be read any
// more and says so with "Error handling DirectSound notifications. ". The
// message is shown by the window's thread, and the call's end (which stops
// the capture and joins its threads) goes through while the box is up: the
// box's own loop runs the window's messages meanwhile.
TEST(AudioCapture, AnUnpluggedDeviceIsShownAndTheCallEndsWhileItIsUp) {
  const WAVEFORMATEX format = VoiceFormat();
  FakeCaptureBuffer buffer;
  PacketLog sink;
  MediaMessageWindow window;
  ASSERT_TRUE(window.Open());
  const DWORD windowThread = GetCurrentThreadId();
  auto capture = std::make_unique<AudioCapture>(&format, &buffer, &sink);
  std::thread hangUp;
  std::atomic<bool> ended{false};
  std::mutex lock;  // guards shown and endedWhileUp
  std::vector<std::string> shown;
  bool endedWhileUp = false;
  SetMediaErrorHandler([&](const CString& text, const CString& caption, unsigned flags) {
    // The box is up: what "Hang Up" does to the capture comes meanwhile.
    hangUp = std::thread([&] {
      capture->Stop();
      capture->Shutdown();
      ended = true;
    });
    const bool done = orvo::test::PumpMessagesUntil([&] { return ended.load(); }, 5000);
    std::lock_guard<std::mutex> hold(lock);
    shown.push_back(std::string(caption) + ": " + std::string(text) +
                    (flags == kMediaErrorIcon ? " (error icon)" : "") +
                    (GetCurrentThreadId() == windowThread ? "" : " (not on the window's thread)"));
    endedWhileUp = done;
  });
  ASSERT_TRUE(capture->StartNotifications());
  capture->Start();
  buffer.Unplug();
  ::SetEvent(buffer.Event());
  const bool shownAtAll = orvo::test::PumpMessagesUntil([&] {
    std::lock_guard<std::mutex> hold(lock);
    return !shown.empty();
  });
  if (hangUp.joinable()) hangUp.join();
  SetMediaErrorHandler(nullptr);
  ASSERT_TRUE(shownAtAll) << "nothing was shown";
  EXPECT_TRUE(endedWhileUp) << "the call's end waited for the message's OK";
  EXPECT_EQ(shown, std::vector<std::string>{"Error: Error handling DirectSound notifications.  (error icon)"});
  capture.reset();
  window.Close();
}

// Storage of zero bytes for one object, so that two objects made in such
// storage compare byte for byte (their padding stays zero).
template <class T>
struct ZeroedPlace {
  alignas(T) unsigned char bytes[sizeof(T)] = {};
};

TEST(CodedSound, HoldsAG729CodecSetUpForDecoding) {
  auto* soundPlace = new ZeroedPlace<CCodedSound>;
  auto* decoderPlace = new ZeroedPlace<g729::G729Codec>;
  auto* plainPlace = new ZeroedPlace<g729::G729Codec>;
  auto* sound = new (soundPlace->bytes) CCodedSound(nullptr, kPlaybackBufferBytes);
  auto* decoder = new (decoderPlace->bytes) g729::G729Codec;
  decoder->InitForDecoding();
  auto* plain = new (plainPlace->bytes) g729::G729Codec;
  EXPECT_NE(0, std::memcmp(plain, decoder, sizeof(g729::G729Codec))) << "the decoder's set-up changed nothing";
  EXPECT_EQ(0, std::memcmp(&sound->G729(), decoder, sizeof(g729::G729Codec)))
      << "the playback's codec is not one set up for decoding";
  sound->~CCodedSound();
  decoder->~G729Codec();
  plain->~G729Codec();
  delete soundPlace;
  delete decoderPlace;
  delete plainPlace;
}

}  // namespace
}  // namespace orvo::media
