// A small PNG writer and reader for test pictures (screenshots, decoded
// frames). The writer stores the pixels uncompressed (deflate "stored"
// blocks), which every PNG viewer reads; the reader takes the same form back
// (and filters 0-4) and rejects anything else. The reader is fed outside
// input by its fuzzer, so it checks every length before it uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvo::test {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 3;                 // 3 = RGB, 4 = RGBA
  std::vector<std::uint8_t> pixels; // rows top to bottom, channels per pixel
};

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> EncodePng(const Image& image);
// Returns false (leaving *error) for anything it does not fully understand.
bool DecodePng(const std::uint8_t* data, std::size_t size, Image& image, std::string* error = nullptr);

bool WritePng(const std::string& path, const Image& image);

}  // namespace orvo::test
