#include "UrlMapping.h"

namespace orvo::web {
namespace {

// Names Windows opens as devices in every folder, with any extension.
constexpr const char* kDeviceNames[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$", "CLOCK$", "COM0", "COM1", "COM2", "COM3", "COM4", "COM5",
    "COM6", "COM7", "COM8", "COM9", "LPT0",   "LPT1",    "LPT2",   "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8",
    "LPT9",
};

constexpr char kReservedCharacters[] = "<>\"|*?";

bool IsDeviceName(const CString& segment) {
  CString base = segment;
  const int dot = base.Find('.');
  if (dot >= 0) base = base.Left(dot);
  base.TrimRight(' ');
  for (const char* name : kDeviceNames) {
    if (base.CompareNoCase(name) == 0) return true;
  }
  return false;
}

bool IsHostileSegment(const CString& segment) {
  if (segment.IsEmpty()) return true;
  const char last = segment[segment.GetLength() - 1];
  if (last == '.' || last == ' ') return true;
  return IsDeviceName(segment);
}

// Everything up to and including the last "\"; empty when there is none.
CString DirectoryPart(const CString& path) {
  const int slash = path.ReverseFind('\\');
  return slash >= 0 ? path.Left(slash + 1) : CString();
}

}  // namespace

bool IsHostilePath(const CString& path) {
  // ".." climbs only as a segment of its own, which the segment rules below
  // refuse (a name ending in a dot); "Wait...jpg" or "a..b.txt" are names.
  if (path.Find(':') >= 0) return true;
  if (path.FindOneOf(kReservedCharacters) >= 0) return true;
  for (int i = 0; i < path.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 0x20 || c == 0x7F) return true;
  }
  // Segments between backslashes; the leading "\" of a URL path and a final
  // "\" of a folder URL are separators, not empty names.
  int start = path.IsEmpty() || path[0] != '\\' ? 0 : 1;
  while (start < path.GetLength()) {
    int end = path.Find('\\', start);
    if (end < 0) end = path.GetLength();
    if (IsHostileSegment(path.Mid(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

const CHttpDirectory* FindDirectory(const std::vector<CHttpDirectory>& directories, const CString& alias) {
  for (const CHttpDirectory& directory : directories) {
    if (directory.m_strAlias.CompareNoCase(alias) == 0) return &directory;
  }
  return nullptr;
}

bool MapUrlToLocalPath(CString& url, const std::vector<CHttpDirectory>& directories, const FolderProbe& probe,
                       UrlMapping& out) {
  return MapUrlToLocalPath(
      url, [&directories](const CString& alias) { return FindDirectory(directories, alias); }, probe, out);
}

bool MapUrlToLocalPath(CString& url, const DirectoryFinder& find, const FolderProbe& probe, UrlMapping& out) {
  out = UrlMapping();
  if (url.GetLength() > 1 && url[url.GetLength() - 1] == '/' && url != "/_PUB_/" && url != "/_PF_/") {
    url.Truncate(url.GetLength() - 1);
  }
  CString path = url;
  path.Replace('/', '\\');
  if (IsHostilePath(path)) return false;

  // The longest alias that is a folder prefix of the path wins.
  const CHttpDirectory* directory = nullptr;
  CString prefix = DirectoryPart(path);
  while (!prefix.IsEmpty()) {
    directory = find(prefix);
    if (directory != nullptr) break;
    prefix = DirectoryPart(prefix.Left(prefix.GetLength() - 1));
  }
  if (directory == nullptr) return false;

  CString remainder = path.Mid(prefix.GetLength());
  if (!remainder.IsEmpty() && remainder[0] == '\\') remainder = remainder.Mid(1);
  out.localPath = directory->m_strDirectory + "\\" + remainder;
  if (!remainder.IsEmpty()) {
    out.redirect = directory->m_dwAccess != 0 && probe.IsFolder(out.localPath);
    if (out.redirect) url += '/';
  } else {
    out.redirect = directory->m_dwAccess != 0;
    if (!out.redirect) out.localPath += directory->m_strDefaultFile;
  }
  out.directory = directory;
  return true;
}

}  // namespace orvo::web
