// Throughput of peer file transfer with no network and no Wine: a sender
// and a receiver over an in-memory link that loses, doubles and reorders
// datagrams at a set rate. What the protocol's pacing allows by itself
// (the ceiling is one 506-byte block per packet interval of at least 1 ms).
//
//   net_transfer_bench [MB=20] [loss=0] [limit seconds=600]
// With ORVO_BENCH_TRACE set it prints the interval and report traces.
#include "memory_link.h"

#include "NetTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

using namespace orvo::net;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  double mb = argc > 1 ? std::atof(argv[1]) : 20;
  double loss = argc > 2 ? std::atof(argv[2]) : 0;
  int limit = argc > 3 ? std::atoi(argv[3]) : 600;
  fs::path dir = fs::temp_directory_path() / ("orvo5-transfer-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "pub");
  fs::create_directories(dir / "in");
  std::uint64_t size = static_cast<std::uint64_t>(mb * 1e6);
  {
    std::ofstream out(dir / "pub" / "big.bin", std::ios::binary);
    std::mt19937 rng(1);
    for (std::uint64_t i = 0; i < size; ++i) out.put(static_cast<char>(rng()));
  }
  if (std::getenv("ORVO_BENCH_TRACE")) {
    SetNetTraceSink([](const char* text) {
      if (std::strstr(text, "new Interval") || std::strstr(text, "RM_")) std::fputs(text, stdout);
    });
  }
  std::atomic<std::uint32_t> done{0};
  std::atomic<int> result{0};
  {
    orvo::test::Link link(loss, 7);
    FTThreadPool senders(&link.senderEnd);
    FileReceiverPool receivers(&link.receiverEnd);
    orvo::test::StopAtEnd stopAtEnd(link);
    senders.SetPublicFolder(dir.string().append("/pub").c_str());
    receivers.SetIncomingFolder(dir.string().append("/in").c_str());
    receivers.SetAdmission([](const CString&, const CString*) { return Admission::IncomingOnly; });
    receivers.SetNotifier([&](UINT m, WPARAM w, LPARAM) {
      if (m == kReceiveProgressMessage) done = static_cast<std::uint32_t>(w);
      if (m == kReceiveCompleteMessage) result = 1;
      if (m == kReceiveEndedMessage) result = 2;
      return true;
    });
    link.Start(&senders, &receivers);
    receivers.StartWatchdog();
    auto began = std::chrono::steady_clock::now();
    senders.SendFileToPeer(link.receiverPeer, "/big.bin", RequestOrigin::Peer);
    double secs = 0;
    while (result == 0 && secs < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    double bytes = result == 1 ? static_cast<double>(size) : done.load();
    double rate = bytes / secs / 1e6;
    std::printf("%.1f MB, loss %.2f: %.0f bytes in %.1f s, %.3f MB/s, %.1f%% of 0.506 MB/s (%s)\n", mb, loss, bytes,
                secs, rate, 100 * rate / 0.506,
                result == 1 ? "complete" : result == 2 ? "ended without the file" : "unfinished at the limit");
    senders.StopAll();
    receivers.StopWatchdog();
    link.Stop();
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return 0;
}
