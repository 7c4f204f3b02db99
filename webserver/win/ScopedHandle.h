// A kernel handle (file, token, thread copy) that closes itself on every way
// out of its scope. CreateFile reports failure with INVALID_HANDLE_VALUE,
// most other calls with null: both count as no handle.
#ifndef ORVO_WEBSERVER_SCOPEDHANDLE_H
#define ORVO_WEBSERVER_SCOPEDHANDLE_H

#ifndef _WIN32
#error A kernel handle owner is part of the Windows shell
#endif

#include <windows.h>

class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE h = nullptr) : h_(h) {}
  ~ScopedHandle() { Reset(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  void Reset(HANDLE h = nullptr) {
    if (IsOpen()) ::CloseHandle(h_);
    h_ = h;
  }
  HANDLE get() const { return h_; }
  // For calls that hand a handle back through a pointer (the owner must be
  // empty).
  HANDLE* Receive() { return &h_; }
  bool IsOpen() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  explicit operator bool() const { return IsOpen(); }

 private:
  HANDLE h_;
};

#endif  // ORVO_WEBSERVER_SCOPEDHANDLE_H
