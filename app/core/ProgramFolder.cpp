#include "HostConfig.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace orvo::app {

#ifdef _WIN32

CString HostConfigPath() {
  std::vector<char> name(MAX_PATH);
  for (;;) {
    DWORD got = ::GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (got == 0) return kHostConfigFileName;  // cannot happen for our own module
    if (got < name.size()) break;
    name.resize(name.size() * 2);
  }
  CString folder(name.data());
  int slash = folder.ReverseFind('\\');
  int forward = folder.ReverseFind('/');
  if (forward > slash) slash = forward;
  return folder.Left(slash + 1) + kHostConfigFileName;
}

#else

// The Linux build only runs the tests, which name their files.
CString HostConfigPath() { return kHostConfigFileName; }

#endif

}  // namespace orvo::app
