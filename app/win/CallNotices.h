// The call managers' reports to the window that answers calls. The managers
// call these from the hub's receive and watchdog threads; a request is put
// into a locked queue and the window is posted a plain notice (the request
// message, with nothing in wParam or lParam), and the end of a call is a
// plain notice too. Nothing here touches a window, and nothing is posted
// before the window attached itself or after it detached (WindowPoster).
//
// Each request is stamped with the hub that was current when it came
// (SetHub), so that the window does not answer for a hub stopped since.
//
// Classes in this file: CallNotices.
#ifndef ORVO_APP_CALLNOTICES_H
#define ORVO_APP_CALLNOTICES_H

#include "CallBacks.h"  // first: Winsock 2 before <windows.h>

#include "CallRequestQueue.h"
#include "WindowPoster.h"

#include <atomic>
#include <cstdint>
#include <optional>

class CallNotices : public orvo::media::CallBackCall, public orvo::media::CallBackAudioChat {
 public:
  // On the window's thread: once it exists, and before it goes.
  void Attach(HWND window) { poster_.Attach(window); }
  void Detach() { poster_.Detach(); }
  // The hub whose managers report here from now on.
  void SetHub(std::uint64_t hub) { hub_.store(hub); }

  // On the window's thread, on a notice.
  std::optional<orvo::app::CallRequest> Take(orvo::app::CallKind kind) { return queue_.Take(kind); }
  // The service stopped: waiting requests are nobody's.
  void Clear() { queue_.Clear(); }

  // CallBackCall (the video calls).
  void OnCallRequest(const orvo::net::PeerRecord& caller, const CString& greeting) override;
  void OnCallAccepted() override {}
  void OnCallDenied() override {}
  void OnCallBusy() override {}
  void OnCallDisconnected() override;
  // CallBackAudioChat (the voice calls).
  void OnChatRequest(const orvo::net::PeerRecord& caller, const CString& requestText) override;
  void OnChatAccepted() override {}
  void OnChatDenied() override {}
  void OnChatBusy() override {}
  void OnChatDisconnected() override;

 private:
  void Raise(orvo::app::CallKind kind, const orvo::net::PeerRecord& caller, const CString& text);

  WindowPoster poster_;
  orvo::app::CallRequestQueue queue_;
  std::atomic<std::uint64_t> hub_{0};
};

#endif  // ORVO_APP_CALLNOTICES_H
