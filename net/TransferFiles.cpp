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

bool CanBeReplaced(const CString& path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return false;
  // Replacing takes the right to delete the file there, which every program
  // that has it open must share.
  HANDLE probe =
      ::CreateFileA(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(probe);
  return true;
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

bool CanBeReplaced(const CString& path) {
  struct stat st;
  if (::stat(path, &st) != 0) return true;
  return !S_ISDIR(st.st_mode);
}

#endif

void CreateFoldersBelow(const CString& root, const CString& path) {
  int from = TrimFolder(root).GetLength() + 1;
  for (int slash = path.Find('/', from); slash >= 0; slash = path.Find('/', slash + 1)) {
    MakeFolder(path.Left(slash));  // a folder it cannot make shows when the file is opened
  }
}

}  // namespace orvo::net
