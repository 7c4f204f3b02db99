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
