// The program-wide objects built before the application runs, and
// released at exit: the application object, then the single-instance
// mutex. The third, the base64 alphabet, lives with its one reader, the
// web server's base64 decoding (orvo::web::g_base64Alphabet in
// HttpRequest.h), which cannot see the program's own files.
//
// Classes in this file: SingleInstanceMutex.
#ifndef ORVO_APP_STARTUPGLOBALS_H
#define ORVO_APP_STARTUPGLOBALS_H

#include <afx.h>
#include <windows.h>

// "Global\BF_QJHOST": one resident Orvo5 per machine, whoever starts it.
class SingleInstanceMutex {
 public:
  static constexpr const char kName[] = "Global\\BF_QJHOST";

  SingleInstanceMutex();
  ~SingleInstanceMutex();
  SingleInstanceMutex(const SingleInstanceMutex&) = delete;
  SingleInstanceMutex& operator=(const SingleInstanceMutex&) = delete;

  // GetLastError right after the creation (ERROR_ALREADY_EXISTS when
  // another process holds it).
  DWORD CreationError() const { return creationError_; }
  bool IsOpen() const { return handle_ != nullptr; }
  void Close();

 private:
  HANDLE handle_;
  DWORD creationError_;
};

extern SingleInstanceMutex g_instanceMutex;

#endif  // ORVO_APP_STARTUPGLOBALS_H
