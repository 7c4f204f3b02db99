// Whether the Hosted Folder may be uploaded now: the service must run, a
// folder must be chosen, and the service hosts at most 10,000,000 bytes.
//
// Functions in this file: HostedFolderSyncRefusal.
#ifndef ORVO_APP_HOSTEDFOLDERSYNC_H
#define ORVO_APP_HOSTEDFOLDERSYNC_H

#include <afx.h>

#include <cstdint>

namespace orvo::app {

constexpr std::uint64_t kHostedFolderLimitBytes = 10000000;

// The message that refuses the upload, or null when it may start. The size
// is asked only once the first two checks passed.
template <class SizeOf>
const char* HostedFolderSyncRefusal(bool running, const CString& path, SizeOf sizeOf);

}  // namespace orvo::app

#include "AppTexts.h"

namespace orvo::app {

template <class SizeOf>
const char* HostedFolderSyncRefusal(bool running, const CString& path, SizeOf sizeOf) {
  if (!running) return kLoginFirstText;
  if (path.IsEmpty()) return kChooseFolderText;
  if (static_cast<std::uint64_t>(sizeOf(path)) > kHostedFolderLimitBytes) return kHostedFolderTooLargeText;
  return nullptr;
}

}  // namespace orvo::app

#endif  // ORVO_APP_HOSTEDFOLDERSYNC_H
