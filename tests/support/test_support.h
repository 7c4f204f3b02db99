// Helpers shared by the test programs of every configuration.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvo::test {

// Path of a file under tests/data, in the form this program can open
// (under Wine the source tree is reached through drive Z:).
std::string DataPath(const std::string& relative);

// Whole-file helpers; a test runs in its own output folder, so relative
// names land in <build>/test-output/<test>.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out);
bool WriteFile(const std::string& path, const void* data, std::size_t size);

// How many times longer this machine takes for the same work than the
// machines the tests' own waits were set on: ORVO_SPEED_FACTOR, a whole
// number from 1 to kMaxSpeedFactor (the emulated machine's stage measures
// it and sets it). 1 when it is unset or anything else.
constexpr int kMaxSpeedFactor = 30;
int SpeedFactor();
// The same rule for a given value (null: unset).
int ParseSpeedFactor(const char* text);
// A test's own wait budget on this machine: `budgetMs` times SpeedFactor()
// (at most 0xFFFFFFFE; 0xFFFFFFFF, "no end", stays). Only for the waits a
// test makes itself: CTest's time-outs and the watchdogs are scaled by
// whoever runs the tests.
std::uint32_t ScaledWaitMs(std::uint32_t budgetMs);
double ScaledWaitSeconds(double budgetSeconds);

// A fresh folder under the temporary folder ($TMPDIR natively), removed
// with everything in it when the object goes, on every way out of a test.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace orvo::test
