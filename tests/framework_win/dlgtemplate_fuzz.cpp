// Fuzz entry of the template and DLGINIT readers: resources are outside
// input (a damaged executable or a template built at run time). Whatever the
// bytes, the readers stay inside them, and a font set into a template that
// reads gives a template that reads again with the same items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dlgtemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvo_afx::DialogTemplateInfo info;
  if (orvo_afx::ReadDialogTemplate(data, size, info)) {
    std::vector<std::uint8_t> out = orvo_afx::SetDialogTemplateFont(data, size, 9, u"Tahoma");
    orvo_afx::DialogTemplateInfo again;
    if (!orvo_afx::ReadDialogTemplate(out.data(), out.size(), again) || again.item_count != info.item_count ||
        again.size != out.size() || !again.has_font)
      std::abort();
  }
  std::vector<orvo_afx::DlgInitRecord> records;
  orvo_afx::ParseDlgInit(data, size, records);
  std::vector<std::uint8_t> bytes;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (orvo_afx::DecodeProfileBinary(text, bytes) && orvo_afx::EncodeProfileBinary(bytes.data(), bytes.size()) != text)
    std::abort();
  return 0;
}
