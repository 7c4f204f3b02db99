/*
 * Carries messages from other threads to a window through a shared block that holds a mutex and
 * the handle. Attach and Detach set the handle, and each post reads it under the same lock.
 */
#include "WindowPoster.h"

#include "AppMessages.h"

WindowPoster::WindowPoster() : target_(std::make_shared<Target>()) {}

WindowPoster::~WindowPoster() { Detach(); }

void WindowPoster::Attach(HWND window) {
  std::lock_guard<std::mutex> guard(target_->lock);
  target_->window = window;
}

void WindowPoster::Detach() {
  std::lock_guard<std::mutex> guard(target_->lock);
  target_->window = nullptr;
}

bool WindowPoster::PostTo(Target& target, UINT message, WPARAM wParam, LPARAM lParam) {
  // PostMessage never waits for the window's thread: holding the lock over
  // it keeps the handle valid without making the detach wait long.
  std::lock_guard<std::mutex> guard(target.lock);
  // The null test matters: PostMessageA with a null handle would post to the calling thread's own
  // queue and could report success.
  return target.window != nullptr && ::PostMessageA(target.window, message, wParam, lParam) != 0;
}

bool WindowPoster::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
  return PostTo(*target_, message, wParam, lParam);
}

orvo::net::TransferNotifier WindowPoster::Notifier() const {
  std::shared_ptr<Target> target = target_;
  return [target](UINT message, WPARAM wParam, LPARAM lParam) { return PostTo(*target, message, wParam, lParam); };
}

void WindowPoster::OnHP2PSucceeded() { Post(kPeerReachedMessage); }

void WindowPoster::OnHP2PFailed() { Post(kRendezvousFailedMessage); }
