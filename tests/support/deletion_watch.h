// How often each object is deleted, seen where it happens. While a
// DeletionWatch lives, every block that this program's operator delete is
// given is kept (not freed) and remembered with the number of times it was
// given: no new object can take its address meanwhile, so a block given
// again is a second delete of the same object. That one is counted and
// named, and not freed again. (The object's virtual destructor then runs
// on the kept memory, where the first destruction left it as its root base
// class: only that base's destructor runs again.) The kept blocks are
// freed when the watch goes.
//
// The watch replaces the program's global operator new and delete (malloc
// and free while no watch lives). Name deletion_watch.cpp among the test
// program's own SOURCES, never in a library, so that no other program gets
// them; the program's libraries (linked statically) then allocate through
// them too.
//
// Use, for code that may delete some object twice:
//   orvo::test::DeletionWatch watch;
//   ... the code ...
//   EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
// and for an object handed over (a menu to its tracking, a window to its
// framework) that must be deleted exactly once, by whoever took it:
//   EXPECT_EQ(1, watch.Deletes(pMenu)) << watch.Describe();
// The object may have been made before the watch; keep the watch until
// every delete that may come has come.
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
  // How many times the block at p was deleted under this watch: 0 when
  // never (or when the watch had no room left to keep it; Describe() says
  // how many it could not keep).
  int Deletes(const void* p) const;
  // "no second delete", or "2 second deletes: 0x... 0x..."; with the
  // number of deletes seen and of blocks not kept.
  std::string Describe() const;

 private:
  bool active_ = false;
};

}  // namespace orvo::test
