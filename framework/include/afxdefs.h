// Basic framework definitions: calling conventions, diagnostics (ASSERT,
// VERIFY, TRACE, ENSURE), POSITION, and the address checks.
//
// As in MFC, ASSERT and TRACE are active in debug builds only (_DEBUG);
// ENSURE is always active and reports a broken precondition by throwing
// CInvalidArgException, which is what callers of the collections rely on.
#ifndef ORVO_AFXDEFS_H
#define ORVO_AFXDEFS_H

#include "afxwintypes.h"

#include <cstdarg>

#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef AFX_CDECL
#define AFX_CDECL
#endif
#ifndef AFX_INLINE
#define AFX_INLINE inline
#endif
#ifndef AFX_NOVTABLE
#define AFX_NOVTABLE
#endif
#ifndef AFX_STATIC
#define AFX_STATIC static
#endif

// Iteration handle of the lists and maps.
struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)(LONG_PTR)-1)

#ifndef _countof
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

// Trace output goes to the debugger (OutputDebugString); natively to stderr.
void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...);
BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] void AFXAPI AfxThrowMemoryException();

// A pointer is "valid" when it is non-null and (for a positive size) the
// range does not wrap; the framework does not probe memory.
BOOL AFXAPI AfxIsValidAddress(const void* p, UINT_PTR nBytes, BOOL bReadWrite = TRUE);
BOOL AFXAPI AfxIsValidString(LPCSTR psz, int nLength = -1);

#ifdef _DEBUG
#define ASSERT(f) \
  do { \
    if (!(f) && AfxAssertFailedLine(__FILE__, __LINE__)) { \
    } \
  } while (0)
#define VERIFY(f) ASSERT(f)
#define TRACE AfxTrace
#define TRACE0(sz) AfxTrace("%s", sz)
#define TRACE1(sz, p1) AfxTrace(sz, p1)
#define TRACE2(sz, p1, p2) AfxTrace(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) AfxTrace(sz, p1, p2, p3)
#define DEBUG_ONLY(f) (f)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#define TRACE0(sz) ((void)0)
#define TRACE1(sz, p1) ((void)0)
#define TRACE2(sz, p1, p2) ((void)0)
#define TRACE3(sz, p1, p2, p3) ((void)0)
#define DEBUG_ONLY(f) ((void)0)
#endif

#define ASSERT_POINTER(p, type) ASSERT(((p) != NULL) && AfxIsValidAddress((p), sizeof(type), FALSE))
#define ASSERT_NULL_OR_POINTER(p, type) ASSERT(((p) == NULL) || AfxIsValidAddress((p), sizeof(type), FALSE))
#define UNUSED(x) (void)(x)
#define UNUSED_ALWAYS(x) (void)(x)
#ifndef DEBUG_NEW
#define DEBUG_NEW new
#endif

// Preconditions that hold in release builds too.
#define ENSURE_THROW(cond, exception) \
  do { \
    if (!(cond)) { \
      exception; \
    } \
  } while (0)
#define ENSURE(cond) ENSURE_THROW(cond, AfxThrowInvalidArgException())
#define ENSURE_ARG(cond) ENSURE_THROW(cond, AfxThrowInvalidArgException())

#endif  // ORVO_AFXDEFS_H
