// A call that waits on the outside (a command to the web service), made by
// a thread that must not wait for it without a bound: the window's thread,
// which would freeze, and at Exit would keep the hidden program from ever
// ending (its next start would find it "already running").
//
// WinINet cannot be made to give up on a reply that the service holds:
// under Wine its receive time-out is ignored and closing the request does
// not end a read blocked in it. So the call runs on a thread of its own,
// and the caller waits for it only up to a bound. A call still held after
// that is left to end by itself when its read returns, or with the
// process: it must own, or share, everything it touches, and what it
// brings back then reaches no one.
//
// A call may have to ask the user first: WinINet's prompt for a proxy's or
// a server's login comes up on the call's own thread. The bound measures
// the service, not the user: it stands still while such a prompt is up,
// and runs on from where it stood once it is answered. Otherwise the caller
// would say that the service did not answer while the user still typed,
// and drop what the service did with the answer (a login, a new account).
//
// Pure: no Win32.
//
// Classes and functions in this file: CallWithin, UserPromptUp.
#ifndef ORVO_NET_BOUNDEDCALL_H
#define ORVO_NET_BOUNDEDCALL_H

#include <cstdint>
#include <functional>

namespace orvo::net {

// Runs `call` on a thread of its own and waits up to `waitMs` for it. True
// when it ended in time: what it did is then seen by the caller. Where no
// thread can be had, the call runs on the caller's thread, without a bound.
bool CallWithin(std::uint32_t waitMs, std::function<void()> call);

// Made by a bounded call on its own thread around a prompt that waits for
// the user: while it lives, the caller's bound stands still; the time it
// lived is added to the bound. Nothing on a thread that CallWithin did not
// start for its call.
class UserPromptUp {
 public:
  UserPromptUp();
  ~UserPromptUp();
  UserPromptUp(const UserPromptUp&) = delete;
  UserPromptUp& operator=(const UserPromptUp&) = delete;
};

}  // namespace orvo::net

#endif  // ORVO_NET_BOUNDEDCALL_H
