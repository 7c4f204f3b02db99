// How the hub's threads and a window's workers hand news to the window: a
// message posted to it, and only while it exists. The window attaches
// itself once it exists (OnInitDialog) and detaches before it goes
// (WM_DESTROY): nothing is posted before, and nothing after, to a handle
// Windows may by then have given to another window. A post under way and
// the detach never cross: the detach waits for it.
//
// It is also the hub's rendezvous call-back: the answer reaches the window
// as kPeerReachedMessage or kRendezvousFailedMessage.
//
// The handle lives in a shared block, so a notifier taken from it may
// outlive it on the hub's threads (it then posts nothing).
//
// Classes in this file: WindowPoster.
#ifndef ORVO_APP_WINDOWPOSTER_H
#define ORVO_APP_WINDOWPOSTER_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "PeerRendezvous.h"
#include "TransferTiming.h"

#include <windows.h>

#include <memory>
#include <mutex>

class WindowPoster : public orvo::net::CallBackHP2P {
 public:
  WindowPoster();
  ~WindowPoster() override;
  WindowPoster(const WindowPoster&) = delete;
  WindowPoster& operator=(const WindowPoster&) = delete;

  // On the window's thread: once the window exists, and before it goes.
  void Attach(HWND window);
  void Detach();

  // From any thread: posts to the attached window; false when none is
  // attached or the post failed (the caller keeps what lParam owns).
  bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // The hub's transfer notices, posted here.
  orvo::net::TransferNotifier Notifier() const;

  void OnHP2PSucceeded() override;
  void OnHP2PFailed() override;

 private:
  struct Target {
    std::mutex lock;  // guards window; held while a post is under way
    HWND window = nullptr;
  };
  static bool PostTo(Target& target, UINT message, WPARAM wParam, LPARAM lParam);

  std::shared_ptr<Target> target_;
};

#endif  // ORVO_APP_WINDOWPOSTER_H
