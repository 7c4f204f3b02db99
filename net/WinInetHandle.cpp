/*
 * Closes the old WinINet handle before keeping a new one, and reads a reply's status code as a
 * number.
 */
#include "WinInetHandle.h"

namespace orvo::net {

void InternetHandle::Reset(HINTERNET h) {
  if (h_ != nullptr) ::InternetCloseHandle(h_);
  h_ = h;
}

DWORD HttpStatusOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
  return status;
}

}  // namespace orvo::net
