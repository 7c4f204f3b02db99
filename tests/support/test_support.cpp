/*
 * Finds test data, reads and writes whole files, stretches wait budgets and makes temporary
 * folders. Both wait functions ask SpeedFactor, which reads the environment on each call, so a
 * change to ORVO_SPEED_FACTOR counts from the next wait on. ReadFile and WriteFile report a
 * failure as false.
 */
#include "test_support.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

namespace orvo::test {

std::string DataPath(const std::string& relative) {
  const char* root = std::getenv("ORVO_TEST_DATA");
  std::string base = root ? root : "tests/data";
  return base + "/" + relative;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // fread returns 0 at the end and on an error alike; after an error `out` keeps the bytes read so
  // far.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first so that it runs even after a short write; it also reports buffered data
  // that could not be written.
  return std::fclose(f) == 0 && ok;
}

int ParseSpeedFactor(const char* text) {
  if (text == nullptr || *text < '1' || *text > '9') return 1;
  int factor = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 1;
    factor = factor * 10 + (*c - '0');
    // Checked at each digit, so a long number stops before it can overflow: "99999999999999" ends
    // at 99.
    if (factor > kMaxSpeedFactor) return 1;
  }
  return factor;
}

int SpeedFactor() { return ParseSpeedFactor(std::getenv("ORVO_SPEED_FACTOR")); }

std::uint32_t ScaledWaitMs(std::uint32_t budgetMs) {
  constexpr std::uint64_t kLongest = 0xFFFFFFFEu;
  if (budgetMs == 0xFFFFFFFFu) return budgetMs;
  // 64 bits hold even the largest product, 0xFFFFFFFE times 30.
  const std::uint64_t scaled = static_cast<std::uint64_t>(budgetMs) * SpeedFactor();
  return static_cast<std::uint32_t>(scaled < kLongest ? scaled : kLongest);
}

double ScaledWaitSeconds(double budgetSeconds) { return budgetSeconds * SpeedFactor(); }

TempFolder::TempFolder(const std::string& tag) {
  static std::atomic<int> counter{0};
  const std::string name =
      "orvo5-" + tag + "-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++);
  path_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace orvo::test
