// How the communicator makes the threads that outside input asks for (a
// peer's file request, the repeats of a hole-punch probe). A process may
// have no thread to give: a 32-bit one runs out of address space after a
// few hundred. std::thread then throws std::system_error; the callers catch
// it where they make the thread and refuse that piece of work, so that the
// failure never ends the thread that read the input. Tests hand in a maker
// that fails.
#ifndef ORVO_NET_THREADMAKER_H
#define ORVO_NET_THREADMAKER_H

#include <functional>
#include <thread>

namespace orvo::net {

using ThreadMaker = std::function<std::thread(std::function<void()>)>;

// Makes an ordinary std::thread.
inline ThreadMaker StandardThreadMaker() {
  return [](std::function<void()> body) { return std::thread(std::move(body)); };
}

}  // namespace orvo::net

#endif  // ORVO_NET_THREADMAKER_H
