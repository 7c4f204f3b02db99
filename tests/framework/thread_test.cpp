// Worker threads and synchronisation objects: owners join the threads they
// start, events and locks hand work between threads.
#include <gtest/gtest.h>

#include <atomic>

#include "afx_test_util.h"
#include "afxmt.h"
#include "afxthread.h"
#include "test_support.h"

namespace {

using orvo::test::ScaledWaitMs;

// How long a thread of these tests may take to reach a point, on a fast
// machine (the waits scale it).
constexpr DWORD kThreadWaitMs = 10000;

struct Shared {
  CCriticalSection lock;  // guards total
  long total = 0;
  CEvent started{FALSE, TRUE};  // manual reset, unsignalled
  CEvent go;                    // auto reset
  CEvent done{FALSE, TRUE};
  bool sawThreadObject = false;
};

UINT AddMany(LPVOID p) {
  auto* s = static_cast<Shared*>(p);
  for (int i = 0; i < 1000; ++i) {
    CSingleLock hold(&s->lock, TRUE);
    ++s->total;
  }
  return 7;
}

TEST(WorkerThread, SuspendedNonAutoDeleteThreadIsJoinedByItsOwner) {
  Shared shared;
  CWinThread* threads[4];
  for (CWinThread*& t : threads) {
    t = AfxBeginThread(AddMany, &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(t, nullptr);
    t->m_bAutoDelete = FALSE;
    EXPECT_NE(t->m_nThreadID, 0u);
  }
  for (CWinThread* t : threads) EXPECT_EQ(t->ResumeThread(), 1u);
  for (CWinThread* t : threads) {
    EXPECT_EQ(::WaitForSingleObject(t->m_hThread, ScaledWaitMs(kThreadWaitMs)), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(::GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(code, 7u);
    delete t;  // closes the handle
  }
  EXPECT_EQ(shared.total, 4000);
}

UINT WaitThenSignal(LPVOID p) {
  auto* s = static_cast<Shared*>(p);
  s->started.SetEvent();
  if (!s->go.Lock(ScaledWaitMs(kThreadWaitMs))) return 1;
  s->sawThreadObject = AfxGetThread() != nullptr;
  s->done.SetEvent();  // the last touch of the shared state
  return 0;
}

// A thread object that says when it has been deleted: its Delete (which
// the thread's end calls) signals `gone` once the object is freed.
class WatchedThread : public CWinThread {
 public:
  WatchedThread(AFX_THREADPROC proc, LPVOID param, CEvent& gone) : CWinThread(proc, param), gone_(gone) {}
  void Delete() override {
    CEvent* gone = &gone_;  // the member goes with the object
    const bool deleting = m_bAutoDelete != FALSE;
    CWinThread::Delete();
    if (deleting) gone->SetEvent();
  }

 private:
  CEvent& gone_;
};

TEST(WorkerThread, AutoDeleteThreadRunsAndDeletesItself) {
  Shared shared;
  CEvent gone(FALSE, TRUE);
  CWinThread* t = new WatchedThread(WaitThenSignal, &shared, gone);
  EXPECT_TRUE(t->m_bAutoDelete);  // the default
  ASSERT_TRUE(t->CreateThread());
  EXPECT_TRUE(shared.started.Lock(ScaledWaitMs(kThreadWaitMs)));
  EXPECT_TRUE(shared.started.Lock(0));  // manual reset: stays signalled
  EXPECT_TRUE(shared.go.SetEvent());
  ASSERT_TRUE(shared.done.Lock(ScaledWaitMs(kThreadWaitMs)));
  EXPECT_TRUE(shared.sawThreadObject);
  EXPECT_EQ(AfxGetThread(), nullptr);  // this thread was not started by the framework
  // The thread deletes its object as it ends (the leak checker looks at
  // exit).
  EXPECT_TRUE(gone.Lock(ScaledWaitMs(kThreadWaitMs))) << "the thread object was not deleted";
}

UINT Throws(LPVOID) {
  AfxThrowFileException(CFileException::diskFull);
}

TEST(WorkerThread, ExceptionEndsTheThreadNotTheProcess) {
  CWinThread* t = AfxBeginThread(Throws, nullptr, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  t->m_bAutoDelete = FALSE;
  EXPECT_EQ(t->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
  t->ResumeThread();
  ASSERT_EQ(::WaitForSingleObject(t->m_hThread, ScaledWaitMs(kThreadWaitMs)), WAIT_OBJECT_0);
  DWORD code = 0;
  ::GetExitCodeThread(t->m_hThread, &code);
  EXPECT_EQ(code, static_cast<DWORD>(-1));
  delete t;
}

TEST(SyncObjects, EventsTimeOutAndReset) {
  CEvent autoEvent;
  EXPECT_FALSE(autoEvent.Lock(10));
  autoEvent.SetEvent();
  EXPECT_TRUE(autoEvent.Lock(0));
  EXPECT_FALSE(autoEvent.Lock(0));  // consumed by the first wait
  CEvent manual(TRUE, TRUE);
  EXPECT_EQ(::WaitForSingleObject(manual.m_hObject, 0), WAIT_OBJECT_0);
  manual.ResetEvent();
  EXPECT_EQ(::WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

UINT TryMutex(LPVOID p) {
  CMutex* m = static_cast<CMutex*>(p);
  CSingleLock hold(m);
  return hold.Lock(0) ? 1 : 0;
}

TEST(SyncObjects, MutexIsOwnedByOneThreadAndRecursive) {
  CMutex mutex(TRUE);
  CSingleLock again(&mutex, TRUE);  // the owner may lock again
  EXPECT_TRUE(again.IsLocked());
  CWinThread* t = AfxBeginThread(TryMutex, &mutex, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  t->m_bAutoDelete = FALSE;
  t->ResumeThread();
  EXPECT_EQ(::WaitForSingleObject(t->m_hThread, ScaledWaitMs(kThreadWaitMs)), WAIT_OBJECT_0);
  DWORD code = 9;
  GetExitCodeThread(t->m_hThread, &code);
  EXPECT_EQ(code, 0u);  // held by this thread
  delete t;
  EXPECT_TRUE(again.Unlock());
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_FALSE(mutex.Unlock());  // no longer owned
}

TEST(SyncObjects, SemaphoreCountsAndLimits) {
  CSemaphore sem(2, 2);
  EXPECT_TRUE(sem.Lock(0));
  EXPECT_TRUE(sem.Lock(0));
  EXPECT_FALSE(sem.Lock(0));
  LONG previous = -1;
  EXPECT_TRUE(sem.Unlock(2, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_FALSE(sem.Unlock(1));  // beyond the maximum
  EXPECT_AFX_THROW(CSemaphore(3, 2), CInvalidArgException);
}

CString g_sharedText("shared between threads");

UINT CopyManyTimes(LPVOID) {
  for (int i = 0; i < 20000; ++i) {
    CString copy(g_sharedText);
    if (copy.GetLength() != g_sharedText.GetLength()) return 1;
    if ((i & 255) == 0) copy.MakeUpper();  // forks its own buffer
  }
  return 0;
}

TEST(SyncObjects, StringCopiesOnManyThreadsKeepTheCountExact) {
  ASSERT_EQ(g_sharedText._GetRefCount(), 1);
  CWinThread* threads[4];
  for (CWinThread*& t : threads) {
    t = AfxBeginThread(CopyManyTimes, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    t->m_bAutoDelete = FALSE;
  }
  for (CWinThread* t : threads) t->ResumeThread();
  for (CWinThread* t : threads) {
    ASSERT_EQ(::WaitForSingleObject(t->m_hThread, ScaledWaitMs(3 * kThreadWaitMs)), WAIT_OBJECT_0);
    DWORD code = 9;
    ::GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(code, 0u);
    delete t;
  }
  EXPECT_EQ(g_sharedText._GetRefCount(), 1);
}

}  // namespace
