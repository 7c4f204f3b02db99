/*
 * Turns the paths in requests and file infos into local paths, or refuses them. ResolveRequestPath
 * serves sends and IncomingTarget serves received files; both split a path into names, have
 * IsSafePathName judge them and join them below a trimmed folder. Only the form for a local user's
 * send skips that check. TemporaryPathFor and NumberedPath derive further names from a path by its
 * text alone, without looking at the disk.
 */
#include "TransferPaths.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace orvo::net {
namespace {

const char* const kSendFilesPrefix = "/_SF_/";
const char* const kPublicPrefix = "/_PUB_/";
const char* const kProtectedPrefix = "/_PF_/";

// Names Windows opens as devices, whatever extension follows.
const char* const kDeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};

bool StartsWith(const CString& text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool IsDeviceName(const CString& name) {
  CString base = name;
  int dot = base.Find('.');
  if (dot >= 0) base = base.Left(dot);
  // The cut at the dot turns "con .txt" into "con ", which still names the device.
  base.TrimRight(" ");
  base.MakeUpper();
  for (const char* device : kDeviceNames)
    if (base == device) return true;
  // Exactly four characters: "COM1" matches, while "COM10" and "COMA" are ordinary names.
  if (base.GetLength() == 4 && (StartsWith(base, "COM") || StartsWith(base, "LPT")) &&
      std::isdigit(static_cast<unsigned char>(base[3])))
    return true;
  return false;
}

namespace {

CString Join(const CString& folder, const std::vector<CString>& names) {
  CString path = TrimFolder(folder);
  for (const CString& name : names) {
    if (path.IsEmpty() || path[path.GetLength() - 1] != '/') path += "/";
    path += name;
  }
  return path;
}

// A request below a shared folder: the folder must be set and the path
// it announces safe.
std::optional<ResolvedRequest> BelowFolder(const CString& folder, const CString& announced) {
  // With an empty folder Join would start the path with "/" and reach for "/a", at the root.
  if (TrimFolder(folder).IsEmpty()) return std::nullopt;
  std::optional<std::vector<CString>> names = SplitSafeRelativePath(announced);
  if (!names) return std::nullopt;
  ResolvedRequest r;
  r.localFile = Join(folder, *names);
  r.announcedPath = announced;
  return r;
}

}  // namespace

bool IsSafePathName(const CString& name) {
  if (name.IsEmpty() || name == "." || name == "..") return false;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr) return false;
  }
  char last = name[name.GetLength() - 1];
  if (last == '.' || last == ' ') return false;  // Windows drops them: "x." is "x", ". ." climbs
  return !IsDeviceName(name);
}

std::optional<std::vector<CString>> SplitSafeRelativePath(const CString& path) {
  std::vector<CString> names;
  int start = 0;
  int length = path.GetLength();
  // With "a/" the second turn finds an empty name, which is skipped, and start 3 then ends the
  // loop.
  while (start <= length) {
    int slash = path.Find('/', start);
    if (slash < 0) slash = length;
    CString name = path.Mid(start, slash - start);
    if (!name.IsEmpty()) {
      if (!IsSafePathName(name)) return std::nullopt;
      names.push_back(name);
    }
    start = slash + 1;
  }
  if (names.empty()) return std::nullopt;
  return names;
}

CString AnnouncedPath(const CString& request) {
  if (StartsWith(request, kSendFilesPrefix)) {
    const int bar = request.Find('|');
    return bar < 0 ? CString() : request.Mid(bar + 1);
  }
  // The prefix is cut except for its last "/".
  for (const char* prefix : {kPublicPrefix, kProtectedPrefix})
    if (StartsWith(request, prefix)) return request.Mid(static_cast<int>(std::strlen(prefix)) - 1);
  return request;
}

std::optional<ResolvedRequest> ResolveRequestPath(const CString& request, const CString& publicFolder,
                                                  const CString& protectedFolder, RequestOrigin origin) {
  (void)protectedFolder;  // never served to a peer: see the header
  // Comes first, so that kMaxRequestPath does not limit a local path and SplitSafeRelativePath,
  // which would refuse the colon of "c:/x.txt", is not asked.
  if (StartsWith(request, kSendFilesPrefix)) {
    if (origin != RequestOrigin::LocalUser) return std::nullopt;
    CString rest = request.Mid(static_cast<int>(std::strlen(kSendFilesPrefix)));
    int bar = rest.Find('|');
    // Neither side of the bar may be empty. "c:/x.txt|x.txt" has its bar at 8: "c:/x.txt" is read
    // and "x.txt" announced.
    if (bar <= 0 || bar == rest.GetLength() - 1) return std::nullopt;
    ResolvedRequest r;
    r.localFile = rest.Left(bar);
    r.announcedPath = AnnouncedPath(request);
    return r;
  }
  if (request.GetLength() > kMaxRequestPath) return std::nullopt;
  // Must come before AnnouncedPath cuts the prefix: "/_PF_/a" would become "/a" and be looked up
  // in the public folder.
  if (StartsWith(request, kProtectedPrefix)) return std::nullopt;
  return BelowFolder(publicFolder, AnnouncedPath(request));
}

std::optional<CString> IncomingTarget(const CString& incomingFolder, const CString& userName,
                                      const CString& filePath) {
  if (TrimFolder(incomingFolder).IsEmpty()) return std::nullopt;
  std::optional<std::vector<CString>> names = SplitSafeRelativePath(filePath);
  if (!names) return std::nullopt;
  if (!userName.IsEmpty()) {
    // The user name must be a single name: one that holds "/" is refused, so it cannot add
    // folders.
    if (!IsSafePathName(userName)) return std::nullopt;
    names->insert(names->begin(), userName);
  }
  return Join(incomingFolder, *names);
}

// "c:/" keeps its slash because "c:" alone means the current folder of that drive.
CString TrimFolder(const CString& folder) {
  CString f = folder;
  while (f.GetLength() > 1 && f[f.GetLength() - 1] == '/' && !(f.GetLength() == 3 && f[1] == ':')) f.Delete(f.GetLength() - 1);
  return f;
}

CString TemporaryPathFor(const CString& target, const CString& tail) {
  const int separator = std::max(target.ReverseFind('/'), target.ReverseFind('\\'));
  const CString folder = target.Left(separator + 1);  // with its separator
  const CString name = target.Mid(separator + 1);
  const auto fits = [&](int nameLength) {
    const int entry = nameLength + tail.GetLength();
    return entry <= kLongestEntryName && folder.GetLength() + entry <= kLongestPath;
  };
  if (fits(name.GetLength())) return target + tail;
  // Shortens until both limits hold. With folder "c:/in/" (6), a name of 253 letters and tail
  // ".part" (5), keep ends at 248: the entry has 253 characters and the path 259.
  int keep = name.GetLength();
  while (keep > 0 && !fits(keep)) --keep;
  // Never end on a byte of a character that takes two in the system's code
  // page: only a plain ASCII byte is surely a whole character.
  while (keep > 0 && static_cast<unsigned char>(name[keep - 1]) >= 0x80) --keep;
  if (!fits(keep)) return target + tail;
  return folder + name.Left(keep) + tail;
}

CString NumberedPath(const CString& path, int n) {
  int slash = path.ReverseFind('/');
  int dot = path.ReverseFind('.');
  CString suffix;
  suffix.Format(" (%d)", n);
  // A dot that starts the last name, or stands in a folder's name, begins no extension: "/in/.cfg"
  // becomes "/in/.cfg (1)" and "a.b/c" becomes "a.b/c (1)".
  if (dot > slash + 1) return path.Left(dot) + suffix + path.Mid(dot);
  return path + suffix;
}

}  // namespace orvo::net
