// A maker of threads that fails while a flag is set, as std::thread does in
// a process that has no thread left to give (std::system_error,
// "resource unavailable, try again").
#ifndef ORVO_TESTS_NET_REFUSING_THREAD_MAKER_H
#define ORVO_TESTS_NET_REFUSING_THREAD_MAKER_H

#include "ThreadMaker.h"

#include <atomic>
#include <system_error>

namespace orvo::test {

inline orvo::net::ThreadMaker RefusingWhile(const std::atomic<bool>& refuse) {
  return [&refuse](std::function<void()> body) {
    if (refuse.load()) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(body));
  };
}

}  // namespace orvo::test

#endif  // ORVO_TESTS_NET_REFUSING_THREAD_MAKER_H
