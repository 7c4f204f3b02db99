// Commands to the web service over WinINet. Only replies with a 2xx status
// count: WinINet itself reports success for any reply, and a 404 page must
// never be taken for a session key.
#ifndef ORVO_NET_WININETPOSTER_H
#define ORVO_NET_WININETPOSTER_H

#include "WebServiceClient.h"

namespace orvo::net {

// Whether a post carries the system's cookies for its URL (and keeps those
// the reply sets). Posts to a URL made for one request go without: Wine's
// WinINet keeps a record of every path it looked up cookies for (the URL's
// own and each folder above it) and never drops one, so each such post left
// about 550 bytes behind and made the next one slower. The service sets no
// cookies.
enum class PostCookies { Sent, None };

// The byte count read into `reply` (at most capacity - 1; the rest of a
// longer reply is read and dropped), 0 on any failure.
int postToServer(const CString& host, int port, const CString& path, const CString& contentType,
                 const std::uint8_t* body, int length, char* reply, int capacity,
                 PostCookies cookies = PostCookies::Sent);
int PostToServerNoType(const CString& host, int port, const CString& path, const std::uint8_t* body, int length,
                       char* reply, int capacity);

class WinInetPoster : public HttpPoster {
 public:
  explicit WinInetPoster(PostCookies cookies = PostCookies::Sent) : cookies_(cookies) {}
  int Post(const CString& host, int port, const CString& path, const CString& contentType, const std::uint8_t* body,
           int length, char* reply, int capacity) override {
    return postToServer(host, port, path, contentType, body, length, reply, capacity, cookies_);
  }

 private:
  PostCookies cookies_;
};

// True for a status of 200 to 299.
bool IsSuccessStatus(unsigned long status);

}  // namespace orvo::net

#endif  // ORVO_NET_WININETPOSTER_H
