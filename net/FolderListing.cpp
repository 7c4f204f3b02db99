/*
 * Walks a folder tree depth first and reports each entry to a visitor, which either builds the
 * listing text or adds up file sizes. Both public functions share the walk, so they follow the
 * same rules for what counts. `folder` stays fixed through the recursion while `relative` grows,
 * and the two are joined only to search.
 */
#include "FolderListing.h"

namespace orvo::net {
namespace {

CString SearchPattern(const CString& folder, const CString& relative) {
  CString pattern = folder + relative;
  if (pattern.IsEmpty() || pattern[pattern.GetLength() - 1] != '/') pattern += '/';
  return pattern + "*.*";
}

CString EntryName(const CString& relative, const CString& name) {
  // The root is special because joining it plainly would give "//name".
  return relative == "/" ? "/" + name : relative + "/" + name;
}

template <typename Visit>
void WalkFolder(const CString& folder, const CString& relative, Visit& visit) {
  CFileFind finder;
  BOOL more = finder.FindFile(SearchPattern(folder, relative));
  while (more) {
    // CFileFind has no current entry until this call. Its result tells whether more follow, so the
    // last entry is still handled when it returns FALSE.
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    CString name = EntryName(relative, finder.GetFileName());
    if (finder.IsDirectory()) {
      // Reported before the descent, so a folder's line precedes its contents.
      visit.Folder(name);
      WalkFolder(folder, name, visit);
    } else {
      FILETIME written{};
      finder.GetLastWriteTime(&written);
      std::uint64_t ticks = (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
      visit.File(name, static_cast<std::int64_t>(finder.GetLength()), FileTimeToUnixSeconds(ticks));
    }
  }
  finder.Close();
}

struct ListingVisit {
  CString text;
  void Folder(const CString& name) { text += FolderListingLine(name); }
  void File(const CString& name, std::int64_t size, std::int32_t time) { text += FileListingLine(name, size, time); }
};

struct SizeVisit {
  std::int64_t total = 0;
  void Folder(const CString&) {}
  void File(const CString&, std::int64_t size, std::int32_t) { total += size; }
};

}  // namespace

std::int32_t FileTimeToUnixSeconds(std::uint64_t fileTime) {
  const std::uint64_t kEpochDifference = 116444736000000000ULL;  // 1601 to 1970 in 100 ns
  // Signed arithmetic makes times before 1970 negative instead of huge; 116444736010000000 gives
  // 1.
  std::int64_t seconds = (static_cast<std::int64_t>(fileTime) - static_cast<std::int64_t>(kEpochDifference)) / 10000000;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds)));
}

CString FileListingLine(const CString& name, std::int64_t size, std::int32_t unixTime) {
  CString line;
  line.Format("%s|%I64d|%ld\r\n", static_cast<const char*>(name), size, unixTime);
  return line;
}

CString FolderListingLine(const CString& name) {
  CString line;
  line.Format("%s|0|0\r\n", static_cast<const char*>(name));
  return line;
}

CString ListFolderRecursive(const CString& folder, const CString& relative) {
  ListingVisit visit;
  WalkFolder(folder, relative, visit);
  return visit.text;
}

std::int64_t GetFolderSizeRecursive(const CString& folder, const CString& relative) {
  SizeVisit visit;
  WalkFolder(folder, relative, visit);
  return visit.total;
}

}  // namespace orvo::net
