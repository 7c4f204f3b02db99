// Benchmark (run by hand, not a test): a pushed multipart body streamed
// through the 8192-byte reader, into a sink that only counts and into the
// incoming folder on disk.
//   net_multipart_bench [megabytes per part]
#include "IncomingFolderWriter.h"
#include "MultipartReader.h"
#include "PushedDownload.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace orvo::net;

namespace {

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(const std::string& data) : data_(data) {}
  int Read(std::uint8_t* buffer, int want) override {
    // Near the end of the body the piece shrinks to what is left, and once nothing is left the
    // result is 0, which tells the reader that the body is over.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(want), data_.size() - at_);
    std::copy(data_.data() + at_, data_.data() + at_ + n, buffer);
    at_ += n;
    return static_cast<int>(n);
  }

 private:
  // A reference, not a copy: the body has to outlive the source, and the copying of a large string
  // stays out of the memory and the timing.
  const std::string& data_;
  std::size_t at_ = 0;
};

class CountingSink : public PartSink {
 public:
  bool BeginPart(const CString&) override { return true; }
  bool Write(const std::uint8_t*, int length) override {
    bytes += static_cast<std::size_t>(length);
    return true;
  }
  void EndPart(bool) override {}
  std::size_t bytes = 0;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 16;
  const int kParts = 4;
  // The shift turns megabytes into bytes: the default 16 gives 16777216. An argument that atoi
  // cannot read gives 0, so the parts are empty.
  std::string part(megabytes << 20, '\0');
  unsigned x = 1;
  for (std::size_t i = 0; i < part.size(); ++i) {
    // The unsigned product wraps around by rule, so each run gets the same bytes. The byte is
    // taken from bit 16 up because the low bits of such a generator repeat after a short period.
    x = x * 1103515245u + 12345u;
    part[i] = static_cast<char>(x >> 16);
    if (i % 1000 == 0) part[i] = '\r';  // CR in the bytes makes the scan stop and look
  }
  std::string body = "--BenchBoundary\r\n";
  for (int p = 0; p < kParts; ++p) {
    body += "Content-Disposition: form-data; name=\"f\"; filename=\"part" + std::to_string(p) + ".bin\"\r\n\r\n";
    // The boundary after the last part carries the closing "--"; the ones before it end the line
    // at once and open the next part.
    body += part + "\r\n--BenchBoundary" + (p + 1 == kParts ? "--\r\n" : "\r\n");
  }
  // Measures the whole body, headers and boundaries included: four parts of 16 come to a little
  // over 64.
  const double total = static_cast<double>(body.size()) / (1 << 20);

  MemorySource memory(body);
  CountingSink counting;
  auto start = std::chrono::steady_clock::now();
  MultipartReader(memory).Run(counting);
  double s = Seconds(start);
  std::printf("reader only:    %.1f MB in %.3f s = %.0f MB/s (%zu bytes of parts)\n", total, s, total / s,
              counting.bytes);

  std::filesystem::path folder = std::filesystem::current_path() / "multipart_bench_incoming";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The first source is read to its end by now, so the second run needs one that starts at 0
  // again.
  MemorySource again(body);
  start = std::chrono::steady_clock::now();
  PushedDownloadResult result = StorePushedFiles(folder.generic_string().c_str(), "bench", again);
  s = Seconds(start);
  std::printf("into the folder: %.1f MB in %.3f s = %.0f MB/s (%zu files)\n", total, s, total / s,
              result.stored.size());
  std::filesystem::remove_all(folder);
  return result.stored.size() == static_cast<std::size_t>(kParts) ? 0 : 1;
}
