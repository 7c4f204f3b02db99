// Synchronisation objects over kernel objects (or a critical section).
#include "afxmt.h"

// Wraps semaphores, mutexes, events and critical sections behind one Lock and Unlock interface.
// The handle-based classes create their kernel object in the constructor and keep it in m_hObject;
// the base class waits on that handle and closes it in its destructor. The critical section leaves
// the handle NULL and brings its own Lock. CSingleLock borrows such an object and remembers in
// m_bAcquired whether its destructor has a lock to give back.
IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)

CSyncObject::CSyncObject(LPCTSTR pstrName) : m_hObject(NULL) { (void)pstrName; }

CSyncObject::~CSyncObject() {
  // NULL for a critical section, and after a failed creation: the derived constructor throws, but
  // this base destructor still runs.
  if (m_hObject != NULL) {
    ::CloseHandle(m_hObject);
    m_hObject = NULL;
  }
}

BOOL CSyncObject::Lock(DWORD dwTimeout) {
  DWORD dwRet = ::WaitForSingleObject(m_hObject, dwTimeout);
  // An abandoned mutex counts as locked, because the wait has made this thread its owner. A
  // time-out or a failed wait answers FALSE.
  return dwRet == WAIT_OBJECT_0 || dwRet == WAIT_ABANDONED;
}

BOOL CSyncObject::Unlock(LONG lCount, LPLONG lpPrevCount) {
  (void)lCount;
  (void)lpPrevCount;
  return TRUE;
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCTSTR pstrName, LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(pstrName) {
  // An initial count of 3 with a maximum of 2 is refused here, before a kernel object exists.
  if (lMaxCount <= 0 || lInitialCount < 0 || lInitialCount > lMaxCount) AfxThrowInvalidArgException();
  m_hObject = ::CreateSemaphoreA(lpsaAttributes, lInitialCount, lMaxCount, pstrName);
  if (m_hObject == NULL) AfxThrowResourceException();
}

CSemaphore::~CSemaphore() {}

BOOL CSemaphore::Unlock() { return Unlock(1, NULL); }

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lpPrevCount) {
  // A release that would pass the maximum count fails and leaves the count as it was.
  return ::ReleaseSemaphore(m_hObject, lCount, lpPrevCount);
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName) {
  m_hObject = ::CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName);
  if (m_hObject == NULL) AfxThrowResourceException();
}

CMutex::~CMutex() {}

BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName) {
  // CreateEventA takes the reset mode before the initial state, the reverse of this constructor's
  // order; bInitiallyOwn becomes the initial signalled state.
  m_hObject = ::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
  if (m_hObject == NULL) AfxThrowResourceException();
}

CEvent::~CEvent() {}

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
BOOL CEvent::Unlock() { return TRUE; }

CCriticalSection::CCriticalSection() : CSyncObject(NULL) {
#ifdef _WIN32
  ::InitializeCriticalSection(&m_sect);
#endif
}

CCriticalSection::~CCriticalSection() {
#ifdef _WIN32
  ::DeleteCriticalSection(&m_sect);
#endif
}

BOOL CCriticalSection::Lock() {
#ifdef _WIN32
  ::EnterCriticalSection(&m_sect);
#else
  m_sect.lock();
#endif
  return TRUE;
}

// A critical section cannot be waited on with a time limit: as in MFC the
// time-out is ignored and the call waits.
BOOL CCriticalSection::Lock(DWORD dwTimeout) {
  (void)dwTimeout;
  return Lock();
}

BOOL CCriticalSection::Unlock() {
#ifdef _WIN32
  ::LeaveCriticalSection(&m_sect);
#else
  m_sect.unlock();
#endif
  return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(NULL), m_bAcquired(FALSE) {
  if (pObject == NULL) AfxThrowInvalidArgException();
  m_hObject = pObject->m_hObject;
  if (bInitialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD dwTimeOut) {
  // A repeated Lock does not take the object again, so a single Unlock balances it.
  if (m_bAcquired) return TRUE;
  m_bAcquired = m_pObject->Lock(dwTimeOut);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  // A failed release leaves m_bAcquired TRUE, so a later Unlock or the destructor tries again.
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount) {
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
  return !m_bAcquired;
}
