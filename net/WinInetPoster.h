// Commands to the web service over WinINet. Only replies with a 2xx status
// count: WinINet itself reports success for any reply, and a 404 page must
// never be taken for a session key.
#ifndef ORVO_NET_WININETPOSTER_H
#define ORVO_NET_WININETPOSTER_H

#include "WebServiceClient.h"

namespace orvo::net {

// The byte count read into `reply` (at most capacity - 1; the rest of a
// longer reply is read and dropped), 0 on any failure.
int postToServer(const CString& host, int port, const CString& path, const CString& contentType,
                 const std::uint8_t* body, int length, char* reply, int capacity);
int PostToServerNoType(const CString& host, int port, const CString& path, const std::uint8_t* body, int length,
                       char* reply, int capacity);

class WinInetPoster : public HttpPoster {
 public:
  int Post(const CString& host, int port, const CString& path, const CString& contentType, const std::uint8_t* body,
           int length, char* reply, int capacity) override {
    return postToServer(host, port, path, contentType, body, length, reply, capacity);
  }
};

// True for a status of 200 to 299.
bool IsSuccessStatus(unsigned long status);

}  // namespace orvo::net

#endif  // ORVO_NET_WININETPOSTER_H
