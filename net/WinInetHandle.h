// What every WinINet request of the hub shares: a handle (session,
// connection or request) that closes itself, and the HTTP status of a
// reply. WinINet reports success for any reply, a 404 page included; only
// the status tells.
#ifndef ORVO_NET_WININETHANDLE_H
#define ORVO_NET_WININETHANDLE_H

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <wininet.h>

namespace orvo::net {

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET h = nullptr) : h_(h) {}
  ~InternetHandle() { Reset(); }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  void Reset(HINTERNET h = nullptr);
  // Hands the handle on without closing it.
  HINTERNET Release() {
    HINTERNET h = h_;
    h_ = nullptr;
    return h;
  }
  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HINTERNET h_;
};

// The HTTP status of a request handle; 0 when WinINet cannot tell.
DWORD HttpStatusOf(HINTERNET request);

}  // namespace orvo::net

#endif  // ORVO_NET_WININETHANDLE_H
