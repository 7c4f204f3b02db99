// How often chosen heap objects are deleted, for the tests of who deletes
// what when a hand-over fails (a menu handed to its tracking, a window to
// its framework). A test program that lists delete_watch.cpp among its
// sources replaces the global operator delete with one that counts the
// deletes of the watched objects; every other object is freed as before.
// A watched object's memory is never given back to the heap: no later
// object takes its address, and a second delete is counted instead of
// corrupting the heap. (Its virtual destructor then runs on the kept
// memory, where the first destruction left the object as its root base
// class: only that base's destructor runs again.)
//
// Use:
//   orvo::test::deletewatch::Watch(pMenu);   // e.g. from a receiver
//   ... the hand-over fails ...
//   EXPECT_EQ(1, orvo::test::deletewatch::Deletes(pMenu));
//   orvo::test::deletewatch::Forget();
//
// Functions in this file: Watch, Deletes, Forget.
#pragma once

namespace orvo::test::deletewatch {

// Counts the deletes of the object at p from now on (at most 64 objects at
// a time; false for one more, or for p null). Watching it again keeps its
// count.
bool Watch(const void* p);
// The deletes of the object at p since it was watched; -1 when it is not.
int Deletes(const void* p);
// Ends every watch (the memory of watched objects deleted meanwhile stays
// kept).
void Forget();

}  // namespace orvo::test::deletewatch
