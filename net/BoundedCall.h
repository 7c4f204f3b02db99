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
// Pure: no Win32.
//
// Functions in this file: CallWithin.
#ifndef ORVO_NET_BOUNDEDCALL_H
#define ORVO_NET_BOUNDEDCALL_H

#include <cstdint>
#include <functional>

namespace orvo::net {

// Runs `call` on a thread of its own and waits up to `waitMs` for it. True
// when it ended in time: what it did is then seen by the caller. Where no
// thread can be had, the call runs on the caller's thread, without a bound.
bool CallWithin(std::uint32_t waitMs, std::function<void()> call);

}  // namespace orvo::net

#endif  // ORVO_NET_BOUNDEDCALL_H
