// The WinINet side of pushed downloads.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "PushedDownload.h"

#include "NetTrace.h"
#include "WinInetPoster.h"

#include <wininet.h>

namespace orvo::net {

namespace {

// INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE: pushed files
// are fetched once and must not be kept in the browser cache.
constexpr DWORD kDownloadUrlFlags = 0x04000100;

class DownloadSource : public ByteSource {
 public:
  explicit DownloadSource(HINTERNET url) : url_(url) {}
  int Read(std::uint8_t* buffer, int want) override {
    DWORD got = 0;
    if (!::InternetReadFile(url_, buffer, static_cast<DWORD>(want), &got)) return -1;
    return static_cast<int>(got);
  }

 private:
  HINTERNET url_;
};

DWORD StatusOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
  return status;
}

}  // namespace

PushedDownloadResult DownloadPushedFiles(const PushedDownloadContext& context, const CString& subfolder,
                                         const CString& downloadPath, const std::function<bool()>& keepRunning) {
  PushedDownloadResult result;
  if (!IsSafeSubfolder(subfolder)) {
    NetTrace("Pushed download: the subfolder is refused.\r\n");
    result.refused = true;
    return result;
  }
  const CString url = PushedDownloadUrl(context, downloadPath);
  HINTERNET session = ::InternetOpenA("BFQJ", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (session == nullptr) return result;
  HINTERNET request = ::InternetOpenUrlA(session, url, nullptr, 0, kDownloadUrlFlags, 0);
  if (request != nullptr && !IsSuccessStatus(StatusOf(request))) {
    // An error page is no multipart body: nothing is written.
    NetTrace("Pushed download: the download page answered with an error.\r\n");
    ::InternetCloseHandle(request);
    request = nullptr;
  }
  if (request != nullptr) {
    DownloadSource source(request);
    result = StorePushedFiles(context.incomingFolder, subfolder, source, keepRunning);
    ::InternetCloseHandle(request);
  }
  ::InternetCloseHandle(session);
  return result;
}

}  // namespace orvo::net
