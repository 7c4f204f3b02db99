// Reading and writing the small binary files of the media tests.
#ifndef ORVO_TESTS_MEDIA_TEST_FILES_H
#define ORVO_TESTS_MEDIA_TEST_FILES_H

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvo::media::test {

// Without ORVO_TEST_DATA the path is relative to the working directory: "a.raw" gives
// "./media/a.raw".
inline std::string TestDataPath(const std::string& name) {
  const char* root = std::getenv("ORVO_TEST_DATA");
  return std::string(root != nullptr ? root : ".") + "/media/" + name;
}

// A file that cannot be opened gives an empty vector and no error, so a caller has to check the
// size.
inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held; a failed open or write goes unreported.
inline void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace orvo::media::test

#endif  // ORVO_TESTS_MEDIA_TEST_FILES_H
