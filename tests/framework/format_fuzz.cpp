// Fuzzes CString::Format's parser with arbitrary format strings against a
// fixed set of typed arguments: no format string may read outside its
// arguments or buffers, whatever it asks for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "afx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string format(reinterpret_cast<const char*>(data), size);  // ends at the first NUL
  CString s;
  try {
    s.Format(format.c_str(), 42, "text", -7LL, 3.25, CString("cs"), L"wide", 'c', static_cast<void*>(nullptr));
    s.AppendFormat(format.c_str());
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
