#include "TransferFiles.h"

#include "LocalFiles.h"
#include "TransferPaths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvo::net {

#ifdef _WIN32

bool PathExists(const CString& path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool RemoveFileIfPresent(const CString& path) { return ::DeleteFileA(path) != 0 || !PathExists(path); }

bool MoveFileTo(const CString& from, const CString& to, bool replace) {
  return ::MoveFileExA(from, to, replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0;
}

#else

bool PathExists(const CString& path) {
  struct stat st;
  return ::lstat(path, &st) == 0;
}

bool RemoveFileIfPresent(const CString& path) { return ::unlink(path) == 0 || !PathExists(path); }

bool MoveFileTo(const CString& from, const CString& to, bool replace) {
  if (replace) return std::rename(from, to) == 0;
  // A hard link fails when the target exists, so nothing is overwritten.
  if (::link(from, to) != 0) return false;
  ::unlink(from);
  return true;
}

#endif

void CreateFoldersBelow(const CString& root, const CString& path) {
  int from = TrimFolder(root).GetLength() + 1;
  for (int slash = path.Find('/', from); slash >= 0; slash = path.Find('/', slash + 1)) {
    MakeFolder(path.Left(slash));  // a folder it cannot make shows when the file is opened
  }
}

}  // namespace orvo::net
