// The kernel handles this process holds open, so that "no leak after N
// cycles" is a check: Wine's GetProcessHandleCount answers 0.
//
// Use:
//   const orvo::test::KernelHandles before = orvo::test::KernelHandles::Take();
//   ... cycles ...
//   const orvo::test::KernelHandles after = orvo::test::KernelHandles::Take();
//   EXPECT_EQ(before.Count(), after.Count()) << after.DescribeNew(before);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvo::test {

class KernelHandles {
 public:
  static KernelHandles Take();
  std::size_t Count() const { return values_.size(); }
  // The handles open now that were not in `before`, one a line with their
  // type ("Semaphore", "Event", "File", ...).
  std::string DescribeNew(const KernelHandles& before) const;
  // How many of the handles open now that were not in `before` are of the
  // given type ("Event", ...).
  std::size_t CountNewOfType(const KernelHandles& before, const std::string& type) const;
  // How many of the handles open now that were not in `before` pass `test`.
  std::size_t CountNewWhere(const KernelHandles& before, const std::function<bool(void* handle)>& test) const;

 private:
  // The handles open now that were not in `before`.
  std::vector<std::uintptr_t> NewSince(const KernelHandles& before) const;

  std::vector<std::uintptr_t> values_;
};

// What a handle is, from the system's object query; empty when it cannot
// tell.
std::string KernelHandleType(void* handle);

// The threads of this process that have not ended (-1 when the system gives
// no list): a part that joins its threads leaves the count where it found it.
int ProcessThreadCount();

}  // namespace orvo::test
