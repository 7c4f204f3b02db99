// libFuzzer entry: any bytes as a pushed multipart body, read in pieces whose
// sizes the first byte picks, into a sink that checks what it is handed.
#include "MultipartReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::net;

namespace {

class Source : public ByteSource {
 public:
  Source(const std::uint8_t* data, std::size_t size, std::size_t step) : data_(data), size_(size), step_(step) {}
  int Read(std::uint8_t* buffer, int want) override {
    // Since step_ is at least 1, a result of 0 for a positive want means the data has run out and
    // not that a piece was empty.
    std::size_t n = std::min({static_cast<std::size_t>(want), size_ - at_, step_});
    std::copy(data_ + at_, data_ + at_ + n, buffer);
    at_ += n;
    return static_cast<int>(n);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, step_, at_ = 0;
};

class Sink : public PartSink {
 public:
  bool BeginPart(const CString& name) override {
    // A part may begin only after the one before it was ended, and the reader has to keep a part
    // without a file name to itself.
    if (open_ || name.IsEmpty()) std::abort();
    open_ = true;
    return true;
  }
  bool Write(const std::uint8_t* data, int length) override {
    if (!open_ || length <= 0 || data == nullptr) std::abort();
    written_ += static_cast<std::size_t>(length);
    return true;
  }
  void EndPart(bool) override {
    if (!open_) std::abort();
    open_ = false;
  }
  std::size_t written_ = 0;

 private:
  bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Modulo and product bind before the sum: byte 0 gives pieces of 1, byte 65 gives 132, and byte
  // 63 gives 8254, more than the reader's buffer holds.
  const std::size_t step = 1 + data[0] % 64 * 131;
  Source source(data + 1, size - 1, step);
  Sink sink;
  MultipartReader reader(source);
  reader.Run(sink);
  // Part bytes are cut out of the input, so their sum cannot exceed its size.
  if (sink.written_ > size) std::abort();
  return 0;
}
