/*
 * Drives one side of a voice call, with files in place of the microphone and as a record of what
 * is heard. Attach gives the hub's audio a FileSource and a VoiceRecorder when the options name
 * files; after that the audio code pulls and pushes PCM through them while Poll handles the call's
 * signalling on the host's thread. Hub callbacks leave flags or a pending caller for Poll to find.
 * Both helper classes stand outside the unnamed namespace because the header declares them by name
 * for its shared pointers.
 */
#include "VoiceCallAction.h"

#include "AudioPacket.h"
#include "WaveResource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

// Writes each heard packet as one whole 80 ms block.
class VoiceRecorder : public orvo::media::PlaybackObserver {
 public:
  explicit VoiceRecorder(const CString& path) : file_(std::fopen(path, "wb")) {}
  ~VoiceRecorder() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  void OnPlayed(const std::uint8_t* pcm, std::size_t bytes) override {
    std::lock_guard<std::mutex> hold(lock_);
    // Starts as zeros, which are silence in 16-bit PCM. An 80 ms block at 8000 Hz mono is 1280
    // bytes, so a packet with 1000 played bytes is written with 280 zero bytes after it and the
    // recording keeps its timing.
    std::uint8_t block[orvo::media::kCaptureBlockBytes] = {};
    std::memcpy(block, pcm, std::min(bytes, sizeof block));
    if (file_ != nullptr) std::fwrite(block, 1, sizeof block, file_);
    ++packets_;
    // Adds the bytes reported as played, without the padding, so this can be less than the file's
    // size.
    played_ += bytes;
  }
  void Summary() {
    std::lock_guard<std::mutex> hold(lock_);
    std::printf("voice summary: %u packets heard, %u bytes played\n", packets_, played_);
  }

 private:
  std::mutex lock_;  // guards file_ and the counts
  std::FILE* file_;
  unsigned packets_ = 0;
  unsigned played_ = 0;
};

// Talks a file's PCM in place of the microphone, counting what was taken.
class FileSource : public orvo::media::PcmSource {
 public:
  explicit FileSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override {
    std::lock_guard<std::mutex> hold(lock_);
    // `at_` never passes the size, so the subtraction cannot wrap. A source of 3000 bytes read
    // 1280 at a time gives 1280, 1280, 440 and then 0 for each later read.
    const std::size_t n = std::min(capacity, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  void Summary() {
    std::lock_guard<std::mutex> hold(lock_);
    std::printf("voice summary: %u of %u source bytes talked\n", static_cast<unsigned>(at_),
                static_cast<unsigned>(bytes_.size()));
  }

 private:
  std::mutex lock_;  // guards at_
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

namespace {

// A WAVE file gives its samples (when they are 8000 Hz 16-bit mono); any
// other file is taken as raw PCM of that format.
std::vector<std::uint8_t> ReadSpeech(const CString& path) {
  std::ifstream in(static_cast<const char*>(path), std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  orvo::media::WaveView wave;
  if (orvo::media::ParseWave(bytes.data(), bytes.size(), wave)) {
    // Format tag 1 is plain PCM. Nothing is converted: a file in another format gives an empty
    // vector, and the caller then has no speech to talk.
    if (wave.format.formatTag != 1 || wave.format.channels != 1 || wave.format.samplesPerSec != 8000 ||
        wave.format.bitsPerSample != 16) {
      std::printf("voice source %s: not 8000 Hz 16-bit mono\n", static_cast<const char*>(path));
      return {};
    }
    // Takes only the samples, so that the header is not heard as noise.
    return std::vector<std::uint8_t>(wave.samples, wave.samples + wave.sampleBytes);
  }
  return bytes;
}

}  // namespace

void VoiceCallAction::Attach(orvo::media::CallingHub& hub) {
  hub_ = &hub;
  hub.VoiceCalls().SetEventSink(this);
  hub.SetHP2PCallback(this);
  if (!options_.source.IsEmpty()) {
    std::vector<std::uint8_t> speech = ReadSpeech(options_.source);
    std::printf("voice source %s: %u bytes\n", static_cast<const char*>(options_.source),
                static_cast<unsigned>(speech.size()));
    // Made anew at each Attach, so a hub attached after a restart talks from the beginning of the
    // file.
    source_ = std::make_shared<FileSource>(std::move(speech));
    hub.VoiceCalls().Audio().SetCaptureSource(source_);
  }
  if (!options_.record.IsEmpty()) {
    // Kept across repeated Attach calls: a new recorder would open the path with "wb" and empty
    // what was already recorded.
    if (!recorder_) recorder_ = std::make_shared<VoiceRecorder>(options_.record);
    hub.VoiceCalls().Audio().SetPlaybackObserver(recorder_);
  }
  std::fflush(stdout);
}

bool VoiceCallAction::StartCall() {
  std::printf("voice call: rendezvous with %s...\n", static_cast<const char*>(options_.callPeer));
  std::fflush(stdout);
  return hub_ != nullptr && hub_->StartHP2P(options_.callPeer);
}

// Leaves the answer to Poll. If another request arrives first, it takes the place of this one.
void VoiceCallAction::OnChatRequest(const orvo::net::PeerRecord& caller, const CString& text) {
  std::lock_guard<std::mutex> hold(requestLock_);
  pendingCaller_ = caller;
  ringing_ = true;
  std::printf("voice call request from %s:%d: %s\n", static_cast<const char*>(caller.address), caller.port,
              static_cast<const char*>(text));
  std::fflush(stdout);
}

bool VoiceCallAction::Poll() {
  if (hub_ == nullptr) return false;
  // An answering host finishes its round inside this branch and returns true, so a disconnect does
  // not end it. The caller's steps below run only when Answering() is false.
  if (Answering()) {
    orvo::net::PeerRecord caller;
    bool answer = false;
    {
      std::lock_guard<std::mutex> hold(requestLock_);
      answer = ringing_;
      ringing_ = false;
      caller = pendingCaller_;
    }
    if (answer) {
      hub_->VoiceCalls().AcceptChat(caller);
      std::printf(hub_->VoiceCalls().InChat() ? "voice call running\n" : "voice call: the answer was not sent\n");
    }
    if (disconnected_.exchange(false)) std::printf("voice call disconnected\n");
    std::fflush(stdout);
    return true;
  }
  if (rendezvousFailed_.load()) {
    std::printf("voice call: rendezvous failed\n");
    return false;
  }
  // The exchange marks the request as made before it is sent, so a later Poll does not send a
  // second one.
  if (rendezvousOk_.load() && !requested_.exchange(true)) {
    CString text;
    text.Format("Voice call from %s", static_cast<const char*>(hub_->GetUserName()));
    if (!hub_->Calls().RequestVoiceCall(text)) {
      std::printf("voice call: the request was not sent\n");
      return false;
    }
    std::printf("voice call: request sent\n");
  }
  if (refused_.load()) {
    std::printf("voice call refused (%s)\n", busy_.load() ? "busy" : "denied");
    return false;
  }
  // `callStarted_` also serves as the mark that the call runs: `accepted_` stays set, and the zero
  // test keeps later rounds from moving the start time.
  if (accepted_.load() && callStarted_ == 0) {
    callStarted_ = GetTickCount();
    std::printf("voice call running\n");
  }
  std::fflush(stdout);
  // Looked at before the time limit, so a call the peer has ended is not hung up here.
  if (disconnected_.load()) {
    std::printf("voice call disconnected\n");
    return false;
  }
  // With 6 seconds set, the first Poll more than 6000 ms after the acceptance hangs up. The
  // largest setting, 86400, gives 86400000 ms, which fits in 32 bits.
  if (callStarted_ != 0 && GetTickCount() - callStarted_ > options_.seconds * 1000) {
    hub_->VoiceCalls().HangUp();
    std::printf("voice call: hung up\n");
    return false;
  }
  return true;
}

// Hangs up a chat that is still open before the totals are printed. The recorder and source exist
// only if their files were named.
void VoiceCallAction::Finish() {
  if (hub_ != nullptr && hub_->VoiceCalls().InChat()) hub_->VoiceCalls().HangUp();
  if (recorder_) recorder_->Summary();
  if (source_) source_->Summary();
  std::fflush(stdout);
}
