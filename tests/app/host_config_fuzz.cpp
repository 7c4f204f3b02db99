// Fuzz entry of the settings-file reader: the file is outside input (edited
// by hand, or damaged). Whatever the bytes, the values read hold no line
// break and no white space at their ends, so that what was read can always
// be saved, and a record whose lines fit the reader's 255-character pieces
// reads back the same from what Save writes.
#include "HostConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Trimmed(const CString& v) {
  if (v.IsEmpty()) return true;
  const char* ws = " \t\r\n\v\f";
  return std::strchr(ws, v[0]) == nullptr && std::strchr(ws, v[v.GetLength() - 1]) == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvo::app::HostConfig;
  HostConfig config;
  config.ReadText(reinterpret_cast<const char*>(data), size);
  const CString* values[] = {&config.username,     &config.password,     &config.hostname, &config.hfPath,
                             &config.psfPath,      &config.prsfPath,     &config.prsfUsername,
                             &config.prsfPassword, &config.ifPath,       &config.ifUsername,
                             &config.ifPassword};
  bool fits = true;
  for (const CString* v : values) {
    Check(v->FindOneOf("\r\n") < 0 && Trimmed(*v));
    // "prsfPassword=" is the longest key: 13 characters, then the value and LF.
    if (v->GetLength() + 14 > 255) fits = false;
  }
  Check(config.CanBeSaved());
  std::string text = config.FileText();
  if (fits) {
    HostConfig back;
    back.ReadText(text.data(), text.size());
    Check(back == config);
  }
  return 0;
}
