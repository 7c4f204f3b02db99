// Fuzz entry of the command-line reader: the command line is what a web
// page handed to a browser add-on. Whatever it holds, an accepted peer has
// no control character or path separator, no text keeps a line break, and
// a complete send-files list has four non-empty fields. The name a download
// proposes for Save As is a plain file name of the chosen folder.
#include "CommandLine.h"
#include "DownloadName.h"
#include "TransferPaths.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool HasLineBreak(const CString& text) { return text.FindOneOf("\r\n") >= 0; }

bool IsPlainName(const CString& name) {
  for (int i = 0; i < name.GetLength(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || std::strchr("/\\:<>\"|?*", c) != nullptr) return false;
  }
  if (!name.IsEmpty() && (name.Right(1) == "." || name.Right(1) == " " || name.Left(1) == " ")) return false;
  return !orvo::net::IsDeviceName(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (char& c : bytes) {
    if (c == 0) c = ' ';  // a command line is a C string
  }
  CString line(bytes.c_str());
  using namespace orvo::app;
  CString first = FirstToken(line);
  Check(first.Find(':') < 0);
  StartDecision start = DecideStart(first, kErrorAlreadyExists);
  Check(start.closeMutex == !first.IsEmpty());
  HandOver h = ParseHandOver(line);
  Check(h.peer == first);
  Check(h.peerRefused == !IsAcceptablePeer(h.peer));
  Check(!HasLineBreak(h.path) && !HasLineBreak(h.callText));
  Check(h.path.Find(':') < 0);
  if (h.mode == HandOver::kSendFiles && !h.missingFields) {
    for (const CString& field : h.fields) Check(!field.IsEmpty() && field.Find('|') < 0 && !HasLineBreak(field));
  }
  Check(IsPlainName(PlainSaveName(h.path)));
  Check(IsPlainName(PlainSaveName(line)));
  if (h.mode == HandOver::kVideoCall)
    Check(h.quality == kVideoQualityLow || h.quality == kVideoQualityMedium || h.quality == kVideoQualityHigh);
  return 0;
}
