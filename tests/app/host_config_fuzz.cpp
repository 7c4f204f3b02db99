// Fuzz entry of the settings file, both ways. The file is outside input
// (edited by hand, or damaged): whatever its bytes, the values read hold no
// line break and no white space at their ends, and what was read can always
// be saved and reads back the same. And a record the windows make (the
// same bytes taken as the eleven values, NUL between them): when the file
// accepts it (CanBeSaved), what Save writes reads back as the same record;
// when it refuses it, the first problem it names is real.
#include "HostConfig.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using orvo::app::HostConfig;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Trimmed(const CString& v) {
  if (v.IsEmpty()) return true;
  const char* ws = " \t\r\n\v\f";
  return std::strchr(ws, v[0]) == nullptr && std::strchr(ws, v[v.GetLength() - 1]) == nullptr;
}

CString HostConfig::*const kFields[] = {
    &HostConfig::username,     &HostConfig::password,     &HostConfig::hostname, &HostConfig::hfPath,
    &HostConfig::psfPath,      &HostConfig::prsfPath,     &HostConfig::prsfUsername,
    &HostConfig::prsfPassword, &HostConfig::ifPath,       &HostConfig::ifUsername,
    &HostConfig::ifPassword};

HostConfig ReadBack(const HostConfig& config) {
  const std::string text = config.FileText();
  HostConfig back;
  back.ReadText(text.data(), text.size());
  return back;
}

// Reading, then saving and reading again.
void ReadThenSave(const char* bytes, std::size_t size) {
  HostConfig config;
  config.ReadText(bytes, size);
  for (CString HostConfig::*field : kFields) {
    const CString& v = config.*field;
    Check(v.FindOneOf("\r\n") < 0 && Trimmed(v));
  }
  Check(config.CanBeSaved());
  Check(ReadBack(config) == config);
}

// Saving, then reading: the bytes are the values, NUL between them; the
// byte after the eleventh value's NUL gives the four switches.
void SaveThenRead(const char* bytes, std::size_t size) {
  HostConfig config;
  std::size_t at = 0;
  for (CString HostConfig::*field : kFields) {
    const std::size_t end = std::find(bytes + at, bytes + size, '\0') - bytes;
    config.*field = CString(std::string(bytes + at, end - at).c_str());
    at = end < size ? end + 1 : size;
  }
  const unsigned switches = at < size ? static_cast<unsigned char>(bytes[at]) : 0xF;
  config.enableAudioCall = (switches & 1) != 0;
  config.enableVideoCall = (switches & 2) != 0;
  config.enableIncomingFolder = (switches & 4) != 0;
  config.enableSharedFolders = (switches & 8) != 0;
  const orvo::app::SettingProblem problem = config.FirstUnsavable();
  if (!problem) {
    Check(ReadBack(config) == config);
    return;
  }
  // The field named is one whose value comes back otherwise, on its own.
  HostConfig alone;
  alone.*(problem.field) = config.*(problem.field);
  Check(!(ReadBack(alone) == alone));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  ReadThenSave(bytes, size);
  SaveThenRead(bytes, size);
  return 0;
}
