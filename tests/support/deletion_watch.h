// A second delete of the same object, seen where it happens. While a
// DeletionWatch lives, every block that this program's operator delete is
// given is kept (not freed) and remembered: no new object can take its
// address meanwhile, so a block given again is a second delete of the same
// object. That one is counted and named, and not freed again. The kept
// blocks are freed when the watch goes.
//
// The watch replaces the program's global operator new and delete (malloc
// and free while no watch lives). Name deletion_watch.cpp among the test
// program's own SOURCES, never in a library, so that no other program gets
// them; the program's libraries (linked statically) then allocate through
// them too.
//
// Use, for one test:
//   orvo::test::DeletionWatch watch;
//   ... code that may delete an object twice ...
//   EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
//
// One watch at a time; any thread's deletes count.
#pragma once

#include <string>

namespace orvo::test {

class DeletionWatch {
 public:
  DeletionWatch();
  ~DeletionWatch();
  DeletionWatch(const DeletionWatch&) = delete;
  DeletionWatch& operator=(const DeletionWatch&) = delete;

  // False when another watch lives or the bookkeeping could not be made:
  // nothing is watched then.
  bool Active() const { return active_; }
  // Deletes of a block that was already deleted under this watch.
  int SecondDeletes() const;
  // Whether the block at p was deleted under this watch.
  bool WasDeleted(const void* p) const;
  // "no second delete", or "2 second deletes: 0x... 0x..."; with the
  // number of deletes seen.
  std::string Describe() const;

 private:
  bool active_ = false;
};

}  // namespace orvo::test
