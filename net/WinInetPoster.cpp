/*
 * Sends one HTTP POST through WinINet and copies the reply into the caller's buffer. Session,
 * connection and request are opened in that order, each from the one before, and close themselves
 * in reverse on every return. The system's error dialog is consulted after opening the request and
 * after each send, and may ask for another round. The reply is read only when the status is 2xx.
 */
#include "WinInetPoster.h"

#include "BoundedCall.h"
#include "NetTrace.h"
#include "WinInetHandle.h"

namespace orvo::net {
namespace {

constexpr DWORD kRequestFlags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_MAKE_PERSISTENT | INTERNET_FLAG_KEEP_CONNECTION;
constexpr DWORD kErrorDlgFlags = FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS |
                                 FLAGS_ERROR_UI_FLAGS_GENERATE_DATA;
// Also the size of the scratch buffer, so no single read may ask for more than this.
constexpr int kReadChunk = 255;

// The system's dialog for proxy or server authentication and certificate
// prompts; it asks for a retry when the user answered one. The time the
// user takes is not the service's: a command's bound waits for the answer.
bool ErrorDialogWantsRetry(HINTERNET request) {
  UserPromptUp asking;
  DWORD r = ::InternetErrorDlg(::GetDesktopWindow(), request, ERROR_SUCCESS, kErrorDlgFlags, nullptr);
  return r == ERROR_INTERNET_FORCE_RETRY;
}

// The retry loop calls this again for a fresh request, so the flags and cookie choice stay the
// same each time.
HINTERNET OpenRequest(HINTERNET connection, const CString& path, PostCookies cookies) {
  const DWORD flags = kRequestFlags | (cookies == PostCookies::None ? INTERNET_FLAG_NO_COOKIES : 0);
  return ::HttpOpenRequestA(connection, "POST", path, "HTTP/1.1", nullptr, nullptr, flags, 0);
}

}  // namespace

bool IsSuccessStatus(unsigned long status) { return status >= 200 && status <= 299; }

// Returns the bytes stored without the terminating zero. Zero means a failure or an empty reply;
// the result does not tell which.
int postToServer(const CString& host, int port, const CString& path, const CString& contentType,
                 const std::uint8_t* body, int length, char* reply, int capacity, PostCookies cookies) {
  NetTrace("postToServer %s:%d%s start\r\n", static_cast<const char*>(host), port,
           static_cast<const char*>(TracePath(path)));
  // Checked before the first write: the terminator needs at least one byte of room. From the next
  // line on, an early return leaves an empty string in the reply.
  if (reply == nullptr || capacity < 1 || length < 0) return 0;
  reply[0] = 0;
  InternetHandle session(::InternetOpenA("Glintmarch", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) {
    NetTrace("InternetOpen Failed.");
    return 0;
  }
  InternetHandle connection(::InternetConnectA(session.get(), host, static_cast<INTERNET_PORT>(port), nullptr,
                                               nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) {
    NetTrace("InternetConnect Failed.");
    return 0;
  }
  NetTrace("postToServer 1\r\n");
  NetTrace("postToServer 2\r\n");
  InternetHandle request(OpenRequest(connection.get(), path, cookies));
  while (request && ErrorDialogWantsRetry(request.get())) request.Reset(OpenRequest(connection.get(), path, cookies));
  NetTrace("postToServer 3\r\n");
  NetTrace("postToServer 4\r\n");
  if (!request) {
    NetTrace("HttpOpenRequest Failed.");
    return 0;
  }
  // An empty type adds no header at all. A failure to add one is only traced, and the request
  // still goes out.
  if (!contentType.IsEmpty()) {
    CString header;
    header.Format("Content-Type: %s\r\n", static_cast<const char*>(contentType));
    BOOL added = ::HttpAddRequestHeadersA(request.get(), header, static_cast<DWORD>(-1),
                                          HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
    NetTrace("HttpAddRequestHeaders: %s --- %d", static_cast<const char*>(header), added);
  }
  LPVOID data = const_cast<std::uint8_t*>(body);
  BOOL sent;
  // The dialog is asked even after a successful send, since a demand for a login arrives as an
  // ordinary reply. A retry sends the same body again on the same handle, and only the last send's
  // result counts.
  do {
    sent = ::HttpSendRequestA(request.get(), nullptr, 0, data, static_cast<DWORD>(length));
    NetTrace("postToServer 5\r\n");
  } while (ErrorDialogWantsRetry(request.get()));
  if (!sent) return 0;
  DWORD status = HttpStatusOf(request.get());
  if (!IsSuccessStatus(status)) {
    NetTrace("postToServer: HTTP status %lu\r\n", status);
    return 0;
  }

  NetTrace("Try to read HTTP Respones.\r\n");
  int have = 0;
  char scratch[kReadChunk];
  for (;;) {
    // Fill the caller's buffer up to one byte short of its end; a longer
    // reply is read on and dropped.
    int room = capacity - 1 - have;
    char* into = room > 0 ? reply + have : scratch;
    // With capacity 4096, sixteen full reads of 255 bytes make 4080, leaving room for 15. The next
    // read asks for just those, and later ones go to scratch.
    DWORD want = static_cast<DWORD>(room > 0 ? (room < kReadChunk ? room : kReadChunk) : kReadChunk);
    DWORD got = 0;
    if (!::InternetReadFile(request.get(), into, want, &got)) {
      NetTrace("InternetReadFile Error.");
      break;
    }
    if (got == 0) break;
    // Dropped bytes are not counted, so have never exceeds capacity - 1 and the final zero always
    // fits.
    if (room > 0) have += static_cast<int>(got);
    NetTrace("Try to read HTTP Respones.\r\n");
  }
  reply[have] = 0;
  NetTrace("postToServer end\r\n");
  return have;
}

// Omits the cookie argument, so the declared default applies.
int PostToServerNoType(const CString& host, int port, const CString& path, const std::uint8_t* body, int length,
                       char* reply, int capacity) {
  return postToServer(host, port, path, CString(), body, length, reply, capacity);
}

}  // namespace orvo::net
