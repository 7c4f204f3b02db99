// Benchmark (not a test): cutting and rebuilding type-130 messages the size
// of video packets, messages and megabytes per second.
//   net_fragment_bench [messages] [bytes per message]
#include "PacketAssembler.h"
#include "PacketSplitter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace orvo::net;

namespace {

// Takes the rebuilt messages and just counts them, so that the sink adds little to the measured
// time.
struct Count : CallBackAssembler {
  long messages = 0;
  long long bytes = 0;
  void OnAssembled(const CString&, std::uint8_t, const std::uint8_t*, int length) override {
    ++messages;
    bytes += length;
  }
};

}  // namespace

int main(int argc, char** argv) {
  int messages = argc > 1 ? std::atoi(argv[1]) : 20000;
  int size = argc > 2 ? std::atoi(argv[2]) : 6000;
  std::vector<std::uint8_t> message(static_cast<std::size_t>(size), 0x5A);
  PeerRecord peer;
  peer.address = "10.0.0.1";
  peer.port = 5000;
  PacketSplitter splitter;
  splitter.SetMaximumFragmentSize(kTransportFragmentSize);
  Count sink;
  PacketAssembler assembler(&sink);
  auto start = std::chrono::steady_clock::now();
  long fragments = 0;
  for (int i = 0; i < messages; ++i) {
    // At the default 6000 bytes a message makes 12 fragments: 507 bytes in the first, up to 509 in
    // each further one. Draining the queue after each message keeps it short, and the default run
    // takes the numbering past its wrap several times.
    splitter.Split(peer, message.data(), size);
    while (auto f = splitter.PopFragment()) {
      assembler.AddFragment("10.0.0.1:5000", f->bytes.data(), static_cast<int>(f->bytes.size()));
      ++fragments;
    }
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d messages of %d bytes (%ld fragments): %.3f s, %.0f messages/s, %.1f MB/s, %ld rebuilt\n", messages,
              size, fragments, s, messages / s, sink.bytes / s / 1e6, sink.messages);
  // A message that was not rebuilt makes the run fail, so a fast but lossy result is not taken for
  // a good one.
  return sink.messages == messages ? 0 : 1;
}
