// The few file-system steps that relayed answers and pushed downloads take,
// without exceptions: the hub's worker threads must never let one unwind
// through a thread start routine. Windows calls in the program, POSIX calls
// in the native build, so the answer and download logic runs under the
// sanitizers too.
//
// Classes in this file: LocalFile.
#ifndef ORVO_NET_LOCALFILES_H
#define ORVO_NET_LOCALFILES_H

#include <afx.h>

#include <cstdint>

namespace orvo::net {

enum class PathKind { Missing, File, Folder };

// What is at a path ("/" or "\" separators).
PathKind ProbePath(const CString& path);

// Creates one folder; true when it exists afterwards.
bool MakeFolder(const CString& path);

enum class RenameResult { Renamed, NameTaken, Failed };

// Renames without replacing: NameTaken when something has the new name;
// Failed for any other refusal (on Windows, a program that has the file
// open without letting it be renamed: a virus scanner, a reader).
RenameResult RenameNoReplace(const CString& from, const CString& to);

bool RemoveLocalFile(const CString& path);

// One open file, closed when this object goes.
class LocalFile {
 public:
  LocalFile() = default;
  ~LocalFile() { Close(); }
  LocalFile(const LocalFile&) = delete;
  LocalFile& operator=(const LocalFile&) = delete;

  // Read access; other readers and writers may keep the file open.
  bool OpenRead(const CString& path);
  // A new file only: false when the name is taken.
  bool CreateNew(const CString& path);
  bool IsOpen() const;
  // Size of the open file, -1 on failure.
  std::int64_t Size() const;
  // Bytes read (0 at the end), -1 on failure.
  int Read(std::uint8_t* buffer, int want);
  bool Write(const std::uint8_t* data, int length);
  void Close();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;  // HANDLE; null when closed
#else
  int fd_ = -1;
#endif
};

}  // namespace orvo::net

#endif  // ORVO_NET_LOCALFILES_H
