// Files that the service pushes with message 4: the subfolder and download
// path of the message, the download URL, and the multipart body stored in
// the incoming folder.
#ifndef ORVO_NET_PUSHEDDOWNLOAD_H
#define ORVO_NET_PUSHEDDOWNLOAD_H

#include "IncomingFolderWriter.h"
#include "MultipartReader.h"

#include <afx.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvo::net {

// What a download needs of the hub's settings, copied when the message
// arrives.
struct PushedDownloadContext {
  CString incomingFolder;
  CString webServiceHost;
  std::int32_t webServicePort = 0;
};

// Message 4: subfolder (line 1, which may be empty) and download path (the
// next line that is not empty). False when there is no download path.
bool SplitPushedDownload(const CString& body, CString& subfolder, CString& downloadPath);

// "http://%s:%d/DownloadPage%s"
CString PushedDownloadUrl(const PushedDownloadContext& context, const CString& downloadPath);

struct PushedDownloadResult {
  bool refused = false;  // the subfolder could leave the incoming folder: nothing fetched
  MultipartEnd end = MultipartEnd::NoBoundary;
  std::vector<CString> stored;
};

// Stores a multipart body read from `source`.
PushedDownloadResult StorePushedFiles(const CString& incomingFolder, const CString& subfolder, ByteSource& source,
                                      const std::function<bool()>& keepRunning = {});

#ifdef _WIN32
// Fetches the body from the download page with WinINet (agent "BFQJ") and
// stores it. A reply that is not 2xx ends the download without writing; a
// download already told to stop opens no page.
PushedDownloadResult DownloadPushedFiles(const PushedDownloadContext& context, const CString& subfolder,
                                         const CString& downloadPath, const std::function<bool()>& keepRunning);
#endif

}  // namespace orvo::net

#endif  // ORVO_NET_PUSHEDDOWNLOAD_H
