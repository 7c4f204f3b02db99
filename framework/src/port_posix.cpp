// The portability seam in the native build: POSIX calls with errno values
// turned into the Win32 error codes Windows would report.
#ifndef _WIN32
#include "port.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace orvo_afx::port {
namespace {

// Carries out file and folder operations with POSIX calls and reports failures as Win32 codes.
// Paths first pass through NativePath, and descriptors travel in HANDLEs through FromFd and Fd. A
// failing call's errno is translated at once, with unlisted values becoming
// ERROR_INVALID_PARAMETER. For listings, FindFirst opens the folder and returns the first match
// with an object whose Next gives the following ones.
LONG Win32Error(int e) {
  switch (e) {
    case 0: return 0;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EISDIR: case EROFS: return ERROR_ACCESS_DENIED;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY: case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_PARAMETER;
  }
}

// Must be read straight after the failing call, before another library call can overwrite errno.
LONG LastError() { return Win32Error(errno); }

// A descriptor travels in the HANDLE as fd + 1, so that 0 stays "no file".
int Fd(HANDLE h) { return static_cast<int>(reinterpret_cast<INT_PTR>(h)) - 1; }
// Descriptor 0 becomes handle 1. A null handle turns back into -1, which the system calls reject
// with EBADF, reported as ERROR_INVALID_HANDLE.
HANDLE FromFd(int fd) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(fd) + 1); }

// Windows paths in the sources use '\\'; the native file system uses '/'.
std::string NativePath(LPCSTR p) {
  // A null path is treated as an empty one.
  std::string s(p == nullptr ? "" : p);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return s;
}

FILETIME ToFileTime(const struct timespec& ts) {
  // 100-ns intervals since 1601-01-01.
  ULONGLONG t = (static_cast<ULONGLONG>(ts.tv_sec) + 11644473600ULL) * 10000000ULL +
                static_cast<ULONGLONG>(ts.tv_nsec) / 100;
  FILETIME ft;
  // The 64-bit count is split into halves. A time before 1970 works too: -1 second wraps as
  // unsigned, and the addition brings it to 11644473599.
  ft.dwLowDateTime = static_cast<DWORD>(t);
  ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
  return ft;
}

}  // namespace

LONG OpenFile(LPCSTR lpszFileName, UINT nOpenFlags, HANDLE* phFile) {
  int flags = 0;
  // The low two bits hold the access mode, and the value 3 is none of the three modes.
  switch (nOpenFlags & 3) {
    case CFile::modeRead: flags = O_RDONLY; break;
    case CFile::modeWrite: flags = O_WRONLY; break;
    case CFile::modeReadWrite: flags = O_RDWR; break;
    default: return ERROR_INVALID_PARAMETER;
  }
  if (nOpenFlags & CFile::modeCreate) {
    flags |= O_CREAT;
    // modeNoTruncate counts only together with modeCreate: an existing file then keeps its
    // contents, and a missing one is still created.
    if (!(nOpenFlags & CFile::modeNoTruncate)) flags |= O_TRUNC;
  }
  // Keeps the descriptor from passing to programs started with exec.
  flags |= O_CLOEXEC;
  std::string path = NativePath(lpszFileName);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // Saved before stat below, which may change errno.
    LONG e = LastError();
    // Windows tells a missing folder from a missing file.
    std::size_t slash = path.rfind('/');
    // For "a/b/c.txt" the folder tested is "a/b". A slash at position 0 is the root folder, which
    // needs no test.
    if (e == ERROR_FILE_NOT_FOUND && slash != std::string::npos && slash > 0) {
      struct stat st;
      if (::stat(path.substr(0, slash).c_str(), &st) != 0) e = ERROR_PATH_NOT_FOUND;
    }
    return e;
  }
  struct stat st;
  // POSIX lets a folder be opened for reading, so the kind is checked after the open and the
  // descriptor closed again.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return ERROR_ACCESS_DENIED;  // Windows refuses to open a folder as a file
  }
  *phFile = FromFd(fd);
  return 0;
}

LONG ReadFile(HANDLE hFile, void* lpBuf, UINT nCount, UINT* pnRead) {
  UINT total = 0;
  // read may return fewer bytes than asked, so the loop goes on until the count is met or the file
  // ends. With 10 bytes left and 100 wanted, it gets 10, then 0, and returns success with 10.
  while (total < nCount) {
    ssize_t n = ::read(Fd(hFile), static_cast<char*>(lpBuf) + total, nCount - total);
    if (n < 0) {
      // A signal interrupted the call before any data moved, so it is simply repeated.
      if (errno == EINTR) continue;
      *pnRead = total;
      return LastError();
    }
    if (n == 0) break;
    total += static_cast<UINT>(n);
  }
  *pnRead = total;
  return 0;
}

LONG WriteFile(HANDLE hFile, const void* lpBuf, UINT nCount, UINT* pnWritten) {
  UINT total = 0;
  // write may also take only part of the data; on an error pnWritten still tells how much went out
  // before it.
  while (total < nCount) {
    ssize_t n = ::write(Fd(hFile), static_cast<const char*>(lpBuf) + total, nCount - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      *pnWritten = total;
      return LastError();
    }
    total += static_cast<UINT>(n);
  }
  *pnWritten = total;
  return 0;
}

LONG SeekFile(HANDLE hFile, LONGLONG lOff, UINT nFrom, ULONGLONG* pNewPos) {
  // Any value other than begin and current counts as a seek from the end.
  int whence = nFrom == CFile::begin ? SEEK_SET : nFrom == CFile::current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(Fd(hFile), static_cast<off_t>(lOff), whence);
  // lseek reports a position before the start as EINVAL, which Win32Error would turn into the less
  // exact ERROR_INVALID_PARAMETER.
  if (r < 0) return errno == EINVAL ? ERROR_NEGATIVE_SEEK : LastError();
  *pNewPos = static_cast<ULONGLONG>(r);
  return 0;
}

LONG GetFileLength(HANDLE hFile, ULONGLONG* pLength) {
  struct stat st;
  if (::fstat(Fd(hFile), &st) != 0) return LastError();
  *pLength = static_cast<ULONGLONG>(st.st_size);
  return 0;
}

LONG SetFileLength(HANDLE hFile, ULONGLONG nLength) {
  // ftruncate does not move the file offset, hence the separate seek; bytes added by lengthening
  // read as zero.
  if (::ftruncate(Fd(hFile), static_cast<off_t>(nLength)) != 0) return LastError();
  // Windows leaves the file pointer at the new end.
  ULONGLONG pos = 0;
  return SeekFile(hFile, static_cast<LONGLONG>(nLength), CFile::begin, &pos);
}

// fsync gives EINVAL for descriptors that cannot be synced, such as pipes; there is nothing to
// flush, so that counts as success.
LONG FlushFile(HANDLE hFile) { return ::fsync(Fd(hFile)) == 0 || errno == EINVAL ? 0 : LastError(); }

LONG CloseFile(HANDLE hFile) { return ::close(Fd(hFile)) == 0 ? 0 : LastError(); }

LONG DuplicateFile(HANDLE hFile, HANDLE* phNew) {
  // The new descriptor shares its file offset with the old one, so a seek or read through either
  // moves both. Plain dup would lose the close-on-exec flag.
  int fd = ::fcntl(Fd(hFile), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return LastError();
  *phNew = FromFd(fd);
  return 0;
}

// These are POSIX record locks: they belong to the process, so they do not conflict within it, and
// closing any descriptor of the file drops them. An nCount of 0 reaches to the end of the file,
// however far it grows.
LONG LockFileRange(HANDLE hFile, ULONGLONG nPos, ULONGLONG nCount, BOOL bLock) {
  struct flock fl = {};
  fl.l_type = bLock ? F_WRLCK : F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(nPos);
  fl.l_len = static_cast<off_t>(nCount);
  // F_SETLK fails at once instead of waiting for the other holder.
  if (::fcntl(Fd(hFile), F_SETLK, &fl) != 0) return bLock ? ERROR_LOCK_VIOLATION : LastError();
  return 0;
}

LONG RenameFile(LPCSTR lpszOldName, LPCSTR lpszNewName) {
  std::string from = NativePath(lpszOldName), to = NativePath(lpszNewName);
  struct stat st;
  // rename would silently replace an existing target, so that case is refused first.
  if (::stat(to.c_str(), &st) == 0) return ERROR_ALREADY_EXISTS;  // MoveFile does not replace
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError();
}

LONG RemoveFile(LPCSTR lpszFileName) {
  std::string path = NativePath(lpszFileName);
  return ::unlink(path.c_str()) == 0 ? 0 : LastError();
}

// Puts the current folder in front of a relative path: in "/work", "a\\b.txt" becomes
// "/work/a/b.txt". "." and ".." are not resolved, and if getcwd fails the relative path comes
// back.
CString FullPath(LPCSTR lpszFileName) {
  std::string path = NativePath(lpszFileName);
  if (!path.empty() && path[0] == '/') return CString(path.c_str());
  std::vector<char> cwd(4096);
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return CString(path.c_str());
  std::string full(cwd.data());
  if (full.empty() || full.back() != '/') full += '/';
  full += path;
  return CString(full.c_str());
}

namespace {

// Folds ASCII letters only; other bytes must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows wildcards, case-insensitive: '*' any run, '?' one character;
// "*.*" matches every name, with or without a dot.
bool Matches(const char* pat, const char* name) {
  if (pat[0] == '*' && pat[1] == '.' && pat[2] == '*' && pat[3] == 0) return true;
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != 0) {
    if (*pat == '*') {
      // Remembers the latest star and where its run began. On a mismatch the run grows by one
      // character and matching restarts behind the star: for "*ab" and "aab", 'b' fails on the
      // second 'a', the run becomes "a", and "ab" then fits.
      star = pat++;
      resume = name;
    } else if (*pat == '?' || (*pat != 0 && Lower(*pat) == Lower(*name))) {
      ++pat;
      ++name;
    } else if (star != nullptr) {
      pat = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pat == '*') ++pat;
  return *pat == 0;
}

// Owns the DIR it is given and closes it in the destructor.
class PosixFind : public FindHandle {
 public:
  PosixFind(std::string folder, std::string pattern, DIR* dir)
      : folder_(std::move(folder)), pattern_(std::move(pattern)), dir_(dir) {}
  ~PosixFind() override { ::closedir(dir_); }

  BOOL Next(FindEntry& entry) override {
    while (struct dirent* d = ::readdir(dir_)) {
      if (!Matches(pattern_.c_str(), d->d_name)) continue;
      std::string full = folder_ + d->d_name;
      struct stat st;
      // stat follows links, so a link without a target, or an entry removed since readdir, is
      // passed over.
      if (::stat(full.c_str(), &st) != 0) continue;
      entry.name = d->d_name;
      entry.attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
      // Read-only is judged by the owner's write permission alone, whoever runs the program.
      if ((st.st_mode & S_IWUSR) == 0) entry.attributes |= FILE_ATTRIBUTE_READONLY;
      if (d->d_name[0] == '.' && std::string(d->d_name) != "." && std::string(d->d_name) != "..")
        entry.attributes |= FILE_ATTRIBUTE_HIDDEN;
      entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
      entry.lastWrite = ToFileTime(st.st_mtim);
      return TRUE;
    }
    return FALSE;
  }

 private:
  std::string folder_;
  std::string pattern_;
  DIR* dir_;
};

}  // namespace

std::unique_ptr<FindHandle> FindFirst(LPCSTR lpszPattern, FindEntry& first) {
  std::string path = NativePath(lpszPattern);
  std::size_t slash = path.rfind('/');
  // The folder keeps its slash so that names can be appended directly: "a\\b\\*.txt" gives "a/b/"
  // and "*.txt". Wildcards work only in the last part.
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return nullptr;
  auto h = std::make_unique<PosixFind>(folder, pattern, dir);
  // Returning here destroys h and so closes the folder; the caller sees the same null as for a
  // folder that cannot be opened.
  if (!h->Next(first)) return nullptr;
  return h;
}

}  // namespace orvo_afx::port
#endif  // !_WIN32
