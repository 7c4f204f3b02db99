// Any bytes given to the PNG reader must be rejected cleanly or decoded into a
// picture that survives a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>

#include "png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvo::test::Image image;
  if (!orvo::test::DecodePng(data, size, image)) return 0;
  auto again = orvo::test::EncodePng(image);
  orvo::test::Image second;
  if (!orvo::test::DecodePng(again.data(), again.size(), second) || second.pixels != image.pixels) std::abort();
  return 0;
}
