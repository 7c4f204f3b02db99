#include "peer_hubs.h"

#include "test_support.h"

#include <chrono>
#include <cstdio>
#include <fstream>

using namespace orvo::net;

namespace orvo::test {

namespace {
// How long the rendezvous of two hubs on this machine may take (times the
// machine's speed factor).
constexpr int kConnectWaitSeconds = 20;
}  // namespace

// The returned callback captures this log by raw pointer, so the log must outlive any hub that can
// still call it.
TransferNotifier TransferLog::Notifier() {
  return [this](UINT message, WPARAM wParam, LPARAM lParam) {
    // This message carries a heap CString that the callback has to free. Only the message and
    // wParam are recorded, so no dangling lParam stays in the log.
    if (message == kSendInfoMessage && lParam != 0) delete reinterpret_cast<CString*>(lParam);
    std::lock_guard<std::mutex> guard(lock_);
    seen_.push_back({message, wParam});
    cv_.notify_all();
    return true;
  };
}

// `seconds` is this machine's budget: a slower one (the emulated machine)
// carries a transfer that many times slower.
bool TransferLog::WaitFor(std::vector<UINT> messages, UINT& message, WPARAM& wParam, int seconds) {
  std::unique_lock<std::mutex> guard(lock_);
  const std::chrono::duration<double> budget(ScaledWaitSeconds(seconds));
  // The predicate runs before the first sleep, so a message that arrived before the call counts
  // too. Arrival order decides, not the order of the wanted list: with A then B seen and {B, A}
  // wanted, A is returned. On a timeout both outputs keep their old values.
  bool got = cv_.wait_for(guard, budget, [&] {
    for (auto& [m, w] : seen_)
      for (UINT wanted : messages)
        if (m == wanted) {
          message = m;
          wParam = w;
          return true;
        }
    return false;
  });
  return got;
}

WPARAM TransferLog::Last(UINT message) {
  std::lock_guard<std::mutex> guard(lock_);
  // Zero comes back both when the message never arrived and when its latest wParam was zero.
  WPARAM last = 0;
  for (auto& [m, w] : seen_)
    if (m == message) last = w;
  return last;
}

void TransferLog::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  seen_.clear();
}

void RendezvousWaiter::OnHP2PSucceeded() {
  std::lock_guard<std::mutex> guard(lock_);
  result_ = 1;
  cv_.notify_all();
}

void RendezvousWaiter::OnHP2PFailed() {
  std::lock_guard<std::mutex> guard(lock_);
  result_ = 2;
  cv_.notify_all();
}

// Returns 1 for success, 2 for failure and 0 when the budget runs out first.
int RendezvousWaiter::Wait(int seconds) {
  std::unique_lock<std::mutex> guard(lock_);
  const std::chrono::duration<double> budget(ScaledWaitSeconds(seconds));
  cv_.wait_for(guard, budget, [&] { return result_ != 0; });
  return result_;
}

// A file that cannot be opened reads as an empty string, just like an empty file; use FileExists
// to tell them apart.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string PatternBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // Unsigned arithmetic wraps, so a seed gives the same bytes on each run, and a shorter pattern
  // is a prefix of a longer one.
  unsigned x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    // The low bits of such a generator repeat quickly, so bits 16 to 23 are used. Seed 0 starts at
    // x = 1, steps to 0x41C67EA6 and yields 0xC6 first.
    bytes[i] = static_cast<char>(x >> 16);
  }
  return bytes;
}

std::string FreshFolder(const char* tag) {
  char temp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, temp);
  char name[MAX_PATH];
  // GetTempPathA ends its result with a backslash, so the format needs no separator after the
  // first %s.
  std::snprintf(name, sizeof(name), "%sorvo5-%s-%lu-%lu", temp, tag, static_cast<unsigned long>(::GetCurrentProcessId()),
                static_cast<unsigned long>(::GetTickCount()));
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  ::CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

void ConfigureForStandin(Communicator& hub, const StandinControl& standin, const char* user, const char* password) {
  hub.SetUserName(user);
  hub.SetPassword(password);
  hub.SetWebServiceHost(standin.Host());
  hub.SetWebServicePort(standin.WebPort());
  hub.SetConferenceHost(standin.Host());
  hub.SetConferencePort(standin.PushPort());
  hub.SetRendezvousHost(standin.Host());
  hub.SetRendezvousPort(standin.RendezvousPort());
  hub.SetLocalWebPort(9090);
}

void PeerHubsTest::Configure(Communicator& hub, const char* user, const char* password) {
  ConfigureForStandin(hub, standin, user, password);
}

void PeerHubsTest::SetUp() {
  ASSERT_TRUE(standin.Available()) << "run through the stand-in (ORVO_STANDIN_* missing)";
  root = FreshFolder("peers");
  publicDir = root + "/public";
  incomingDir = root + "/incoming";
  outDir = root + "/out";
  // CreateDirectoryA makes only the last path level, so FreshFolder must have created the root
  // already.
  for (const std::string& d : {publicDir, incomingDir, outDir}) ::CreateDirectoryA(d.c_str(), nullptr);
  Configure(main, "tovik", "lumo");
  main.SetPublicFolderPath((publicDir + "/").c_str());
  main.SetProtectedFolderPath((root + "/").c_str());
  main.SetIncomingFolderPath((incomingDir + "/").c_str());
  main.SetIncomingFolderUser("friend");
  main.SetIncomingFolderPassword("letmein");
  main.SetSendNotifier(mainSends.Notifier());
  main.SetReceiveNotifier(mainReceives.Notifier());
  Configure(caller, "brisk", "brisk");
  caller.SetSendNotifier(callerSends.Notifier());
  caller.SetReceiveNotifier(callerReceives.Notifier());
  // The rendezvous reaches the main hub only once its own push channel is
  // open (an earlier test's channel does not count).
  long since = standin.LastSeq();
  // The sequence number is read before the start, so a channel that opens while Start is still
  // running is found as well.
  ASSERT_TRUE(main.Start());
  ASSERT_FALSE(standin.Wait("push-open", since, "&user=tovik", 30).empty()) << "no push channel";
}

// GoogleTest calls this even after a failed assertion in SetUp, so either hub may be stopped
// without having been started.
void PeerHubsTest::TearDown() {
  caller.Stop();
  main.Stop();
}

::testing::AssertionResult PeerHubsTest::Connect(Communicator& hub, RendezvousWaiter& w) {
  const long since = standin.LastSeq();
  // The callback is set before the start so that an early result is not lost. The hub receives a
  // raw pointer, so the waiter must stay alive while callbacks can still come, even after a
  // timeout here.
  hub.SetHP2PCallback(&w);
  if (!hub.StartHP2P("tovik")) return ::testing::AssertionFailure() << "the rendezvous did not start";
  const int result = w.Wait(kConnectWaitSeconds);
  if (result == 1) return ::testing::AssertionSuccess();
  std::string record;
  standin.Get("/control/record?since=" + std::to_string(since), record);
  return ::testing::AssertionFailure()
         << (result == 2 ? std::string("the rendezvous failed")
                         : "no rendezvous result within " +
                               std::to_string(static_cast<int>(ScaledWaitSeconds(kConnectWaitSeconds))) + " s")
         << "; the stand-in recorded since its start:\n" << record;
}

UINT PeerHubsTest::Fetch(const std::string& request, const std::string& target, WPARAM& wParam, int seconds) {
  // Clearing first keeps the end message of an earlier fetch from satisfying this wait. A result
  // of 0 means that the request was refused or that nothing ended in time; wParam is then
  // unchanged.
  callerReceives.Clear();
  caller.SetReceiveFilePath(target.c_str());
  if (!caller.RequestPeerFile(request.c_str())) return 0;
  UINT message = 0;
  if (!callerReceives.WaitFor({kReceiveCompleteMessage, kReceiveEndedMessage}, message, wParam, seconds)) return 0;
  return message;
}

}  // namespace orvo::test
