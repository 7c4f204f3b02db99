// The deletion watch (deletion_watch.h) and the global operator new and
// delete that it needs. The bookkeeping lives in blocks of malloc, never of
// operator new, so that keeping a record never calls back into itself.
#include "deletion_watch.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Room for the blocks of one watch: an open-addressing set of the deleted
// blocks (a power of two, kept at most half full) with the deletes of each,
// and the list of them in order, for freeing; and the first second deletes,
// for the message.
constexpr std::size_t kSetSlots = std::size_t{1} << 18;
constexpr std::size_t kMaxKept = kSetSlots / 2;
constexpr int kMaxNamed = 8;

struct WatchBook {
  std::atomic<bool> watching{false};
  std::atomic_flag lock = ATOMIC_FLAG_INIT;
  void** set = nullptr;    // kSetSlots entries, null for free
  int* deletes = nullptr;  // kSetSlots entries: the deletes of set[i]
  void** kept = nullptr;   // nKept blocks in the order they were deleted
  std::size_t nKept = 0;
  std::size_t nDeletes = 0;
  std::size_t nNotKept = 0;  // freed at once: the set was full
  int nSecond = 0;
  const void* named[kMaxNamed] = {};
};

// Constant-initialised: operator new runs before any constructor.
WatchBook g_book;

class BookLock {
 public:
  BookLock() {
    while (g_book.lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~BookLock() { g_book.lock.clear(std::memory_order_release); }
  BookLock(const BookLock&) = delete;
  BookLock& operator=(const BookLock&) = delete;
};

std::size_t SlotOf(const void* p) {
  std::uint64_t h = reinterpret_cast<std::uintptr_t>(p);
  h ^= h >> 17;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>((h ^ (h >> 29)) & (kSetSlots - 1));
}

// The set's slot of p: where it is, or the free slot where it would go.
std::size_t Find(const void* p) {
  std::size_t i = SlotOf(p);
  while (g_book.set[i] != nullptr && g_book.set[i] != p) i = (i + 1) & (kSetSlots - 1);
  return i;
}

// True when the block is kept (or was a second delete): not to be freed.
bool KeepDeleted(void* p) {
  if (!g_book.watching.load(std::memory_order_acquire)) return false;
  BookLock lock;
  if (!g_book.watching.load(std::memory_order_relaxed)) return false;
  ++g_book.nDeletes;
  const std::size_t i = Find(p);
  if (g_book.set[i] == p) {
    ++g_book.deletes[i];
    if (g_book.nSecond < kMaxNamed) g_book.named[g_book.nSecond] = p;
    ++g_book.nSecond;
    return true;
  }
  if (g_book.nKept >= kMaxKept) {
    ++g_book.nNotKept;
    return false;
  }
  g_book.set[i] = p;
  g_book.deletes[i] = 1;
  g_book.kept[g_book.nKept++] = p;
  return true;
}

void Release(void* p) {
  if (p == nullptr || KeepDeleted(p)) return;
  std::free(p);
}

void* Allocate(std::size_t n) { return std::malloc(n != 0 ? n : 1); }

}  // namespace

void* operator new(std::size_t n) {
  void* p = Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) {
  void* p = Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace orvo::test {

DeletionWatch::DeletionWatch() {
  void** set = static_cast<void**>(std::calloc(kSetSlots, sizeof(void*)));
  int* deletes = static_cast<int*>(std::calloc(kSetSlots, sizeof(int)));
  void** kept = static_cast<void**>(std::calloc(kMaxKept, sizeof(void*)));
  BookLock lock;
  if (set == nullptr || deletes == nullptr || kept == nullptr || g_book.watching.load(std::memory_order_relaxed)) {
    std::free(set);
    std::free(deletes);
    std::free(kept);
    return;
  }
  g_book.set = set;
  g_book.deletes = deletes;
  g_book.kept = kept;
  g_book.nKept = g_book.nDeletes = g_book.nNotKept = 0;
  g_book.nSecond = 0;
  g_book.watching.store(true, std::memory_order_release);
  active_ = true;
}

DeletionWatch::~DeletionWatch() {
  if (!active_) return;
  void** set;
  int* deletes;
  void** kept;
  std::size_t nKept;
  {
    BookLock lock;
    g_book.watching.store(false, std::memory_order_release);
    set = g_book.set;
    deletes = g_book.deletes;
    kept = g_book.kept;
    nKept = g_book.nKept;
    g_book.set = g_book.kept = nullptr;
    g_book.deletes = nullptr;
    g_book.nKept = 0;
  }
  for (std::size_t i = 0; i < nKept; ++i) std::free(kept[i]);
  std::free(kept);
  std::free(deletes);
  std::free(set);
}

int DeletionWatch::SecondDeletes() const {
  if (!active_) return 0;
  BookLock lock;
  return g_book.nSecond;
}

int DeletionWatch::Deletes(const void* p) const {
  if (!active_ || p == nullptr) return 0;
  BookLock lock;
  const std::size_t i = Find(p);
  return g_book.set[i] == p ? g_book.deletes[i] : 0;
}

std::string DeletionWatch::Describe() const {
  if (!active_) return "no watch";
  // Copied out first: a string that grows frees its old buffer, and a
  // delete takes the lock.
  int nSecond;
  std::size_t nDeletes, nNotKept;
  const void* named[kMaxNamed];
  {
    BookLock lock;
    nSecond = g_book.nSecond;
    nDeletes = g_book.nDeletes;
    nNotKept = g_book.nNotKept;
    for (int i = 0; i < kMaxNamed; ++i) named[i] = g_book.named[i];
  }
  char line[64];
  std::string out;
  if (nSecond == 0) {
    out = "no second delete";
  } else {
    std::snprintf(line, sizeof(line), "%d second delete%s:", nSecond, nSecond == 1 ? "" : "s");
    out = line;
    for (int i = 0; i < nSecond && i < kMaxNamed; ++i) {
      std::snprintf(line, sizeof(line), " %p", named[i]);
      out += line;
    }
  }
  std::snprintf(line, sizeof(line), " (%lu deletes watched, %lu not kept)", static_cast<unsigned long>(nDeletes),
                static_cast<unsigned long>(nNotKept));
  return out + line;
}

}  // namespace orvo::test
