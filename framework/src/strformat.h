// The printf engine behind CString::Format and AfxTrace: Windows printf
// conventions in every build (see afxstr.h).
#pragma once

#include "afxstr.h"

#include <cstdarg>
#include <string>

namespace orvo_afx {

// Where the engine takes its arguments from; `how` says what a Windows
// printf would read from the stack for the conversion at hand.
class FormatArgSource {
 public:
  enum ReadAs { kInt32, kInt64, kIntPtr, kDouble, kString, kWideString, kPointer };
  virtual ~FormatArgSource() = default;
  virtual _AfxFormatArg Next(ReadAs how) = 0;
};

class VaListArgSource : public FormatArgSource {
 public:
  explicit VaListArgSource(va_list args) { va_copy(args_, args); }
  ~VaListArgSource() override { va_end(args_); }
  VaListArgSource(const VaListArgSource&) = delete;
  VaListArgSource& operator=(const VaListArgSource&) = delete;
  _AfxFormatArg Next(ReadAs how) override;

 private:
  va_list args_;
};

// Typed arguments: a missing one reads as 0 or an empty string.
class TypedArgSource : public FormatArgSource {
 public:
  TypedArgSource(const _AfxFormatArg* args, std::size_t count) : args_(args), count_(count) {}
  _AfxFormatArg Next(ReadAs how) override;

 private:
  const _AfxFormatArg* args_;
  std::size_t count_;
  std::size_t next_ = 0;
};

// Appends the formatted text to `out`.
void FormatCore(std::string& out, const char* format, FormatArgSource& args);

// Wide text in the ANSI code page (natively: ASCII, others become '?').
void AppendWide(std::string& out, const wchar_t* text, std::size_t max_chars);

}  // namespace orvo_afx
