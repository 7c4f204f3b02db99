// The WinINet side of pushed downloads.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "PushedDownload.h"

#include "NetTrace.h"
#include "WinInetHandle.h"
#include "WinInetPoster.h"

namespace orvo::net {

namespace {

// INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE: pushed files
// are fetched once and must not be kept in the browser cache. Each download
// page has a URL of its own, so it is fetched without cookies too (see
// PostCookies: Wine would keep a record of every such URL).
constexpr DWORD kDownloadUrlFlags = 0x04000100 | INTERNET_FLAG_NO_COOKIES;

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

}  // namespace

PushedDownloadResult DownloadPushedFiles(const PushedDownloadContext& context, const CString& subfolder,
                                         const CString& downloadPath, const std::function<bool()>& keepRunning) {
  PushedDownloadResult result;
  if (!StoredSubfolder(subfolder)) {
    NetTrace("Pushed download: the subfolder is refused.\r\n");
    result.refused = true;
    return result;
  }
  if (keepRunning && !keepRunning()) {
    // Cut before it began: opening the page would only throw its files away.
    NetTrace("Pushed download: cut before its page was opened.\r\n");
    return result;
  }
  const CString url = PushedDownloadUrl(context, downloadPath);
  InternetHandle session(::InternetOpenA("BFQJ", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return result;
  InternetHandle request(::InternetOpenUrlA(session.get(), url, nullptr, 0, kDownloadUrlFlags, 0));
  if (request && !IsSuccessStatus(HttpStatusOf(request.get()))) {
    // An error page is no multipart body: nothing is written.
    NetTrace("Pushed download: the download page answered with an error.\r\n");
    request.Reset();
  }
  if (request) {
    DownloadSource source(request.get());
    result = StorePushedFiles(context.incomingFolder, subfolder, source, keepRunning);
  }
  return result;
}

}  // namespace orvo::net
