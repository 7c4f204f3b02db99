#include "PushedDownload.h"

#include "MessageText.h"
#include "NetTrace.h"

namespace orvo::net {

bool SplitPushedDownload(const CString& body, CString& subfolder, CString& downloadPath) {
  // The subfolder is the first line as it stands: an empty one is the
  // incoming folder itself, so its line end must not vanish with it.
  const int end = body.FindOneOf("\r\n");
  if (end < 0) return false;
  std::vector<CString> rest = SplitLines(body.Mid(end + 1));
  if (rest.empty()) return false;
  subfolder = body.Left(end);
  downloadPath = rest[0];
  return true;
}

CString PushedDownloadUrl(const PushedDownloadContext& context, const CString& downloadPath) {
  CString url;
  url.Format("http://%s:%d/DownloadPage%s", static_cast<const char*>(context.webServiceHost),
             static_cast<int>(context.webServicePort), static_cast<const char*>(downloadPath));
  return url;
}

PushedDownloadResult StorePushedFiles(const CString& incomingFolder, const CString& subfolder, ByteSource& source,
                                      const std::function<bool()>& keepRunning) {
  PushedDownloadResult result;
  IncomingFolderWriter writer(incomingFolder, subfolder);
  if (!writer.Usable()) {
    NetTrace("Pushed download: the subfolder is refused.\r\n");
    result.refused = true;
    return result;
  }
  MultipartReader reader(source, keepRunning);
  result.end = reader.Run(writer);
  result.stored = writer.Stored();
  return result;
}

}  // namespace orvo::net
