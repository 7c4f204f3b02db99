// The program-wide objects of Orvo5, in the order they are built; the
// framework's WinMain then runs the application object's InitInstance.
#include "QJHostApp.h"
#include "StartupGlobals.h"

CQJHostApp theApp;

SingleInstanceMutex::SingleInstanceMutex()
    : handle_(::CreateMutexA(nullptr, FALSE, kName)), creationError_(::GetLastError()) {}

SingleInstanceMutex::~SingleInstanceMutex() { Close(); }

void SingleInstanceMutex::Close() {
  if (handle_ != nullptr) ::CloseHandle(handle_);
  handle_ = nullptr;
}

SingleInstanceMutex g_instanceMutex;
