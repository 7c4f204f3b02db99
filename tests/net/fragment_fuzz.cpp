// Fuzzes the fragment assembler: the input is a sequence of datagrams, each
// [sender index][length][bytes], fed as fragments of up to four peers.
#include "PacketAssembler.h"

#include <cstddef>
#include <cstdint>

namespace {

struct Sink : orvo::net::CallBackAssembler {
  std::size_t bytes = 0;
  void OnAssembled(const CString&, std::uint8_t, const std::uint8_t* data, int length) override {
    for (int i = 0; i < length; ++i) bytes += data[i];
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kPeers[] = {"10.0.0.1:1", "10.0.0.2:2", "10.0.0.3:3", "10.0.0.4:4"};
  Sink sink;
  orvo::net::PacketAssembler assembler(&sink);
  std::size_t pos = 0;
  while (pos + 2 <= size) {
    const char* from = kPeers[data[pos] % 4];
    std::size_t length = data[pos + 1];
    if (data[pos] & 0x80) length += 256;  // up to 511 bytes
    pos += 2;
    if (length > size - pos) length = size - pos;
    assembler.AddFragment(from, data + pos, static_cast<int>(length));
    pos += length;
  }
  return 0;
}
