/*
 * Carries out path checks, folder creation, renames and file reads and writes, once with Windows
 * calls and once with POSIX calls, and reports failures through return values. Opening first
 * closes whatever the object held, even if the new open then fails. Read, Write and Size work on
 * that one handle until Close or the next open.
 */
#include "LocalFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvo::net {

#ifdef _WIN32

// A path whose attributes can't be read, for instance for lack of access, is also Missing, so
// Missing doesn't prove the name is free.
PathKind ProbePath(const CString& path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

bool MakeFolder(const CString& path) {
  if (::CreateDirectoryA(path, nullptr)) return true;
  // Creation also fails when the folder is already there, which counts as success; a file of that
  // name doesn't.
  return ProbePath(path) == PathKind::Folder;
}

// MoveFile refuses an existing target, which is what keeps a finished file
// from being replaced.
RenameResult RenameNoReplace(const CString& from, const CString& to) {
  if (::MoveFileA(from, to)) return RenameResult::Renamed;
  const DWORD error = ::GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameResult::NameTaken : RenameResult::Failed;
}

bool RemoveLocalFile(const CString& path) { return ::DeleteFileA(path) != 0; }

bool LocalFile::OpenRead(const CString& path) {
  Close();
  HANDLE h = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed open yields INVALID_HANDLE_VALUE, not null, so it must not reach handle_: IsOpen and
  // Close take any non-null value for an open file.
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = h;
  return true;
}

bool LocalFile::CreateNew(const CString& path) {
  Close();
  HANDLE h = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = h;
  return true;
}

bool LocalFile::IsOpen() const { return handle_ != nullptr; }

std::int64_t LocalFile::Size() const {
  LARGE_INTEGER size;
  if (handle_ == nullptr || !::GetFileSizeEx(handle_, &size)) return -1;
  return size.QuadPart;
}

int LocalFile::Read(std::uint8_t* buffer, int want) {
  DWORD got = 0;
  if (handle_ == nullptr || !::ReadFile(handle_, buffer, static_cast<DWORD>(want), &got, nullptr)) return -1;
  return static_cast<int>(got);
}

bool LocalFile::Write(const std::uint8_t* data, int length) {
  while (length > 0) {
    DWORD put = 0;
    // WriteFile may take fewer bytes than asked, so the loop goes on from where it stopped. A put
    // of 0 counts as failure, or the loop might never end.
    if (handle_ == nullptr || !::WriteFile(handle_, data, static_cast<DWORD>(length), &put, nullptr) || put == 0) {
      return false;
    }
    data += put;
    length -= static_cast<int>(put);
  }
  return true;
}

void LocalFile::Close() {
  if (handle_ != nullptr) ::CloseHandle(handle_);
  handle_ = nullptr;
}

#else

PathKind ProbePath(const CString& path) {
  struct stat st;
  if (::stat(path, &st) != 0) return PathKind::Missing;
  return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
}

bool MakeFolder(const CString& path) {
  if (::mkdir(path, 0777) == 0) return true;
  return ProbePath(path) == PathKind::Folder;
}

// A hard link fails on an existing name, as MoveFile does on Windows.
RenameResult RenameNoReplace(const CString& from, const CString& to) {
  if (::link(from, to) != 0) return errno == EEXIST ? RenameResult::NameTaken : RenameResult::Failed;
  ::unlink(from);
  return RenameResult::Renamed;
}

bool RemoveLocalFile(const CString& path) { return ::unlink(path) == 0; }

bool LocalFile::OpenRead(const CString& path) {
  Close();
  fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
  // POSIX lets a folder be opened for reading, so it is closed again here and the open reports
  // failure, as it does on Windows.
  if (fd_ >= 0 && ProbePath(path) == PathKind::Folder) Close();
  return fd_ >= 0;
}

bool LocalFile::CreateNew(const CString& path) {
  Close();
  fd_ = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

bool LocalFile::IsOpen() const { return fd_ >= 0; }

std::int64_t LocalFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

int LocalFile::Read(std::uint8_t* buffer, int want) {
  if (fd_ < 0) return -1;
  ssize_t got;
  do {
    got = ::read(fd_, buffer, static_cast<size_t>(want));
  } while (got < 0 && errno == EINTR);
  return got < 0 ? -1 : static_cast<int>(got);
}

bool LocalFile::Write(const std::uint8_t* data, int length) {
  while (length > 0) {
    ssize_t put = ::write(fd_, data, static_cast<size_t>(length));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    length -= static_cast<int>(put);
  }
  return true;
}

void LocalFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Without this reset a second Close, such as the destructor's, could close a descriptor that the
  // system has since given to another file.
  fd_ = -1;
}

#endif

}  // namespace orvo::net
