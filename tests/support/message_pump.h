// Runs this thread's window messages while a test waits for something that
// a window, a timer or a posted message brings about (Windows only).
#pragma once

#include <functional>

namespace orvo::test {

// Dispatches messages until `done` returns true (then true) or `timeoutMs`
// milliseconds times the machine's speed factor (ScaledWaitMs) have passed
// (then false). The bound is scaled here and only here: callers, and the
// helpers built on this pump, give it in plain milliseconds.
bool PumpMessagesUntil(const std::function<bool()>& done, unsigned long timeoutMs = 10000);

}  // namespace orvo::test
