// The counting operator delete of delete_watch.h. Every object of the
// program goes through it: unwatched ones are freed as the library's own
// operator delete frees them (its operator new takes them from malloc).
#include "delete_watch.h"

#include <windows.h>

#include <cstdlib>
#include <new>

namespace {

constexpr int kMaxWatched = 64;

struct Watched {
  const void* p;
  int nDeletes;
};

// Guards g_watched and g_nWatched; a slim lock needs no set-up, allocates
// nothing and outlives every static object.
SRWLOCK g_lock = SRWLOCK_INIT;
Watched g_watched[kMaxWatched];
int g_nWatched = 0;
// Read without the lock on the fast path: 0 while nothing is watched.
volatile LONG g_nAnyWatched = 0;

// True when p is watched (its delete counted, its memory kept).
bool CountDelete(void* p) {
  if (g_nAnyWatched == 0) return false;
  bool bWatched = false;
  ::AcquireSRWLockExclusive(&g_lock);
  for (int i = 0; i < g_nWatched && !bWatched; ++i) {
    if (g_watched[i].p != p) continue;
    ++g_watched[i].nDeletes;
    bWatched = true;
  }
  ::ReleaseSRWLockExclusive(&g_lock);
  return bWatched;
}

void Release(void* p) noexcept {
  if (p == nullptr || CountDelete(p)) return;
  std::free(p);
}

}  // namespace

void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace orvo::test::deletewatch {

bool Watch(const void* p) {
  if (p == nullptr) return false;
  bool bDone = false;
  ::AcquireSRWLockExclusive(&g_lock);
  for (int i = 0; i < g_nWatched && !bDone; ++i) bDone = g_watched[i].p == p;
  if (!bDone && g_nWatched < kMaxWatched) {
    g_watched[g_nWatched++] = Watched{p, 0};
    bDone = true;
  }
  g_nAnyWatched = g_nWatched;
  ::ReleaseSRWLockExclusive(&g_lock);
  return bDone;
}

int Deletes(const void* p) {
  int nDeletes = -1;
  ::AcquireSRWLockExclusive(&g_lock);
  for (int i = 0; i < g_nWatched && nDeletes < 0; ++i)
    if (g_watched[i].p == p) nDeletes = g_watched[i].nDeletes;
  ::ReleaseSRWLockExclusive(&g_lock);
  return nDeletes;
}

void Forget() {
  ::AcquireSRWLockExclusive(&g_lock);
  g_nWatched = 0;
  g_nAnyWatched = 0;
  ::ReleaseSRWLockExclusive(&g_lock);
}

}  // namespace orvo::test::deletewatch
