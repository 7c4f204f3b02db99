/*
 * Reduces a download's path to a bare file name and builds the window title from a name.
 */
#include "DownloadName.h"

#include "AppTexts.h"
#include "TransferPaths.h"

#include <cstring>

namespace orvo::app {

namespace {

constexpr char kReplacement = '_';
// Characters Windows refuses in a file name, besides control characters.
constexpr char kRefusedInNames[] = "<>:\"|?*";

bool IsRefused(unsigned char c) { return c < 0x20 || c == 0x7F || std::strchr(kRefusedInNames, c) != nullptr; }

CString LastPart(const CString& path) {
  int cut = path.ReverseFind('/');
  int back = path.ReverseFind('\\');
  // The later separator of either kind wins; with neither, cut stays -1 and the whole text is the
  // name.
  if (back > cut) cut = back;
  return path.Mid(cut + 1);
}

}  // namespace

CString PlainSaveName(const CString& path) {
  CString name = LastPart(path);
  for (int i = 0; i < name.GetLength(); ++i) {
    if (IsRefused(static_cast<unsigned char>(name[i]))) name.SetAt(i, kReplacement);
  }
  name.TrimLeft(' ');
  // Trimming comes before the device test, so "CON. " is tested as "CON" and becomes "_CON".
  name.TrimRight(". ");
  if (net::IsDeviceName(name)) name = CString(kReplacement) + name;
  return name;
}

CString DownloadTitle(const CString& name) {
  CString title;
  title.Format(kDownloadTitleFormat, static_cast<const char*>(name));
  return title;
}

}  // namespace orvo::app
