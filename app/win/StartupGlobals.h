// The program-wide objects built before the application runs, in this
// order, and released in reverse order at exit: the application object,
// the single-instance mutex, the base64 alphabet.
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
// The base64 alphabet (RFC 4648).
extern CString g_base64Alphabet;

#endif  // ORVO_APP_STARTUPGLOBALS_H
