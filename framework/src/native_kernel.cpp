// The kernel objects of the native build: threads, events, mutexes and
// semaphores behind HANDLEs, with WaitForSingleObject, as far as the
// framework's objects and their owners use them. One lock and one
// condition guard the state of every object: waits are rare and short
// here, and one lock keeps the emulation obviously correct.
#ifndef _WIN32
#include "native_kernel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

// Emulates waitable Win32 objects on top of the C++ thread library. A HANDLE is a pointer to a
// reference-counted object, and each kind decides in TryAcquire whether a wait succeeds and what
// it uses up. WaitForSingleObject repeats that test under the one lock and sleeps on the one
// condition between tries. Calls that may let a waiter through change the state under the lock and
// then notify everyone. A thread object is shared by its handle and its running thread, and goes
// when both have let go.
struct KernelObject {
  std::atomic<int> refs{1};
  virtual ~KernelObject() = default;
  // Called under KernelLock(): TRUE when a wait by `tid` is satisfied now (and
  // takes what the wait consumes).
  virtual bool TryAcquire(DWORD tid) = 0;
};

struct EventObject : KernelObject {
  bool manual = false;
  bool signalled = false;
  bool TryAcquire(DWORD) override {
    if (!signalled) return false;
    // An auto-reset event lets one wait through per signal; a manual one stays signalled until it
    // is reset.
    if (!manual) signalled = false;
    return true;
  }
};

struct MutexObject : KernelObject {
  DWORD owner = 0;
  int count = 0;
  bool TryAcquire(DWORD tid) override {
    // The owner may take the mutex again: two waits by one thread bring count to 2, and it then
    // takes two ReleaseMutex calls before another thread gets in.
    if (count != 0 && owner != tid) return false;
    owner = tid;
    ++count;
    return true;
  }
};

struct SemaphoreObject : KernelObject {
  LONG count = 0;
  LONG max = 0;
  bool TryAcquire(DWORD) override {
    if (count <= 0) return false;
    --count;
    return true;
  }
};

struct ThreadObject : KernelObject {
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
  DWORD suspendCount = 0;
  int priority = THREAD_PRIORITY_NORMAL;
  // Nothing is consumed, so once the thread has finished every later wait on it succeeds at once.
  bool TryAcquire(DWORD) override { return finished; }
};

// Guards the state of every kernel object, and tells of its changes.
// Neither is ever destroyed: a detached thread that has just marked itself
// finished may still be notifying while the program exits.
std::mutex& KernelLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::condition_variable& KernelChanged() {
  static auto* changed = new std::condition_variable;
  return *changed;
}

// Ids start at 1, because 0 marks a thread that has no id yet and a mutex that has no owner.
std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;
thread_local DWORD t_lastError = 0;

// Only null and INVALID_HANDLE_VALUE are sorted out here. Any other value is taken as a pointer to
// a live object, so a handle must not be used after its last reference is gone.
KernelObject* Object(HANDLE h) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return nullptr;
  return static_cast<KernelObject*>(h);
}

void Release(KernelObject* o) {
  // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
  if (o->refs.fetch_sub(1) == 1) delete o;
}

}  // namespace

DWORD GetCurrentThreadId() {
  if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1);
  return t_threadId;
}

// The wait takes no reference of its own, so the handle has to stay open until it returns.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  KernelObject* o = Object(hHandle);
  if (o == nullptr) {
    t_lastError = ERROR_INVALID_HANDLE;
    return WAIT_FAILED;
  }
  DWORD tid = GetCurrentThreadId();
  std::unique_lock<std::mutex> hold(KernelLock());
  // The deadline is fixed once, so wake-ups meant for other objects do not lengthen the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMilliseconds);
  for (;;) {
    if (o->TryAcquire(tid)) return WAIT_OBJECT_0;
    if (dwMilliseconds == INFINITE) {
      KernelChanged().wait(hold);
    } else if (KernelChanged().wait_until(hold, deadline) == std::cv_status::timeout) {
      // One last try, since the state may have changed just as the time ran out. With a timeout of
      // 0 this makes the call a poll that does not block.
      return o->TryAcquire(tid) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
  }
}

BOOL CloseHandle(HANDLE hObject) {
  KernelObject* o = Object(hObject);
  if (o == nullptr) return FALSE;
  Release(o);
  return TRUE;
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR) {
  auto* e = new EventObject;
  e->manual = bManualReset != FALSE;
  e->signalled = bInitialState != FALSE;
  return e;
}

namespace {

// `how` is 0 to reset, 1 to set and 2 to pulse. A handle of another kind fails the dynamic_cast
// and gives FALSE.
BOOL SetEventState(HANDLE hEvent, int how) {
  auto* e = dynamic_cast<EventObject*>(Object(hEvent));
  if (e == nullptr) return FALSE;
  {
    std::lock_guard<std::mutex> hold(KernelLock());
    e->signalled = how != 0;
  }
  // All waiters share one condition, so notify_one could wake a thread waiting for a different
  // object and leave the right one asleep.
  if (how != 0) KernelChanged().notify_all();
  if (how == 2) {
    // Pulse: release the waiters there are now, then reset.
    std::this_thread::yield();
    std::lock_guard<std::mutex> hold(KernelLock());
    e->signalled = false;
  }
  return TRUE;
}

}  // namespace

BOOL SetEvent(HANDLE hEvent) { return SetEventState(hEvent, 1); }
BOOL ResetEvent(HANDLE hEvent) { return SetEventState(hEvent, 0); }
BOOL PulseEvent(HANDLE hEvent) { return SetEventState(hEvent, 2); }

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR) {
  auto* m = new MutexObject;
  if (bInitialOwner) {
    m->owner = GetCurrentThreadId();
    m->count = 1;
  }
  return m;
}

BOOL ReleaseMutex(HANDLE hMutex) {
  auto* m = dynamic_cast<MutexObject*>(Object(hMutex));
  if (m == nullptr) return FALSE;
  {
    std::lock_guard<std::mutex> hold(KernelLock());
    if (m->count == 0 || m->owner != GetCurrentThreadId()) return FALSE;
    if (--m->count == 0) m->owner = 0;
  }
  KernelChanged().notify_all();
  return TRUE;
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCSTR) {
  if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) return nullptr;
  auto* s = new SemaphoreObject;
  s->count = lInitialCount;
  s->max = lMaximumCount;
  return s;
}

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
  auto* s = dynamic_cast<SemaphoreObject*>(Object(hSemaphore));
  if (s == nullptr || lReleaseCount <= 0) return FALSE;
  {
    std::lock_guard<std::mutex> hold(KernelLock());
    // Written as a subtraction so that the sum cannot overflow. With max 5, count 4 and a release
    // of 2, 4 > 3 refuses the whole release and count stays 4.
    if (s->count > s->max - lReleaseCount) return FALSE;
    if (lpPreviousCount != nullptr) *lpPreviousCount = s->count;
    s->count += lReleaseCount;
  }
  KernelChanged().notify_all();
  return TRUE;
}

HANDLE _AfxNativeCreateThread(unsigned (*pfn)(void*), void* pParam, BOOL bSuspended, DWORD* pThreadId) {
  auto* t = new ThreadObject;
  t->suspendCount = bSuspended ? 1 : 0;
  t->refs.fetch_add(1);  // the running thread's own reference
  // The creator picks the id, so it can be reported before the thread runs; the thread then stores
  // the same number for GetCurrentThreadId.
  DWORD id = g_nextThreadId.fetch_add(1);
  if (pThreadId != nullptr) *pThreadId = id;
  try {
    std::thread([t, pfn, pParam, id] {
      t_threadId = id;
      {
        std::unique_lock<std::mutex> hold(KernelLock());
        // A suspended thread is held only here, before pfn starts; ResumeThread brings the count
        // to 0 and notifies.
        KernelChanged().wait(hold, [t] { return t->suspendCount == 0; });
      }
      // pfn runs outside the lock, so it can use these calls itself. It must not let an exception
      // escape: the catch below covers only starting the thread, and std::thread would end the
      // program.
      unsigned code = pfn(pParam);
      {
        std::lock_guard<std::mutex> hold(KernelLock());
        // Exit code and finished flag change under one lock, so whoever sees the thread finished
        // also reads its final code.
        t->exitCode = code;
        t->finished = true;
      }
      KernelChanged().notify_all();
      Release(t);
    }).detach();
  } catch (...) {
    // No thread was started, so its reference is dropped here along with the handle's.
    Release(t);
    Release(t);
    return nullptr;
  }
  return t;
}

DWORD ResumeThread(HANDLE hThread) {
  auto* t = dynamic_cast<ThreadObject*>(Object(hThread));
  if (t == nullptr) return static_cast<DWORD>(-1);
  DWORD previous;
  {
    std::lock_guard<std::mutex> hold(KernelLock());
    // Returns the count before the call: 1 for a thread created suspended, which now starts, and 0
    // for one already running.
    previous = t->suspendCount;
    if (t->suspendCount > 0) --t->suspendCount;
  }
  KernelChanged().notify_all();
  return previous;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  auto* t = dynamic_cast<ThreadObject*>(Object(hThread));
  if (t == nullptr || lpExitCode == nullptr) return FALSE;
  std::lock_guard<std::mutex> hold(KernelLock());
  *lpExitCode = t->exitCode;
  return TRUE;
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority) {
  auto* t = dynamic_cast<ThreadObject*>(Object(hThread));
  if (t == nullptr) return FALSE;
  std::lock_guard<std::mutex> hold(KernelLock());
  t->priority = nPriority;  // recorded only: native threads keep one priority
  return TRUE;
}

int GetThreadPriority(HANDLE hThread) {
  auto* t = dynamic_cast<ThreadObject*>(Object(hThread));
  if (t == nullptr) return 0x7FFFFFFF;  // THREAD_PRIORITY_ERROR_RETURN
  std::lock_guard<std::mutex> hold(KernelLock());
  return t->priority;
}

void Sleep(DWORD dwMilliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds)); }

DWORD GetTickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  // The cast wraps after 2^32 ms, about 49.7 days; unsigned differences between two readings stay
  // right across one wrap.
  return static_cast<DWORD>(ms.count());
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }

void OutputDebugStringA(LPCSTR lpOutputString) {
  if (lpOutputString != nullptr) std::fputs(lpOutputString, stderr);
}
#endif  // !_WIN32
