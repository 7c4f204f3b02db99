// Windows types, constants and the few kernel calls the framework needs,
// shared by every framework header (this one and the window layer).
//
// Under MinGW the real <windows.h> supplies everything. In the native Linux
// build (sanitizers, fuzzers) the subset is defined here with Windows' fixed
// widths: LONG and DWORD are 32 bits as on Windows, not the LP64 `long`, so
// that arithmetic, formatting and stored byte layouts agree in all builds.
// The kernel objects (threads, events, mutexes) are emulated natively just
// far enough for the framework's own objects and their owners to wait on.
#ifndef ORVO_AFXWINTYPES_H
#define ORVO_AFXWINTYPES_H

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#else  // native build

#include <cstddef>
#include <cstdint>

// Carries the Win32 vocabulary for builds without <windows.h>: scalar types first, then constants,
// word-packing macros, plain structs and kernel-call prototypes built on them. The groups work in
// pairs: creation flags and timeouts go into the calls, while the WAIT_ and ERROR_ values are what
// callers compare the results with. The geometry classes derive from the structs and unpack
// message words with the macros, so field order and widths here are relied on elsewhere.
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::uint32_t DWORD;
typedef std::uint16_t WORD;
typedef std::uint8_t BYTE;
typedef int INT;
typedef unsigned int UINT;
typedef int BOOL;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef short SHORT;
typedef unsigned short USHORT;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef std::int64_t __int64;
// The _PTR types and WPARAM, LPARAM and LRESULT follow the pointer size, while LONG and DWORD stay
// at 32 bits. A pointer passed through LONG on a 64-bit host loses its upper half.
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;
typedef std::size_t SIZE_T;
typedef float FLOAT;
typedef double DOUBLE;
typedef wchar_t WCHAR;
// Text is narrow here: LPCTSTR and LPCSTR are the same type, which is why the unsuffixed call
// names below map to the A forms.
typedef char TCHAR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef wchar_t* LPWSTR;
typedef const wchar_t* LPCWSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef LONG HRESULT;
typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
// A dummy struct makes HINSTANCE a pointer type of its own, so a plain HANDLE (void*) does not
// convert to it without a cast.
struct HINSTANCE__ { int unused; };
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;

#define TRUE 1
#define FALSE 0
#define CALLBACK
#define WINAPI
#define PASCAL
#define CDECL
// All bits set, not NULL, so a null test does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define MAX_PATH 260
#define _MAX_PATH 260
// Same bits as WAIT_FAILED: this one is a timeout argument, the other a wait result.
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 0x00000103u
#define CREATE_SUSPENDED 0x00000004u
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_IDLE (-15)
#define MB_OK 0x00000000u
#define MB_ICONEXCLAMATION 0x00000030u
#define S_OK ((HRESULT)0)
// The literal exceeds a signed 32-bit value; the cast makes it negative (-2147467259), which is
// how failure codes differ from S_OK and other successes.
#define E_FAIL ((HRESULT)0x80004005)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)

// The result is unsigned. For 0xFFFE0003, LOWORD gives 3 and HIWORD gives 65534; a caller that
// wants -2 must cast to short.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xFFFF))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xFF))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xFF))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xFF)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xFF))) << 8))
// The high word is widened to DWORD before the shift, so its top bit never moves into the sign of
// an int. MAKELONG(3, -2) packs 0xFFFE0003.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xFFFF)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xFFFF))) << 16))
// True for a numeric id below 65536 stored in a pointer; test this before reading the argument as
// a string.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

// Win32 error codes the framework reports (CFileException::m_lOsError).
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L

// Bit flags, combined with |; by Win32 convention FILE_ATTRIBUTE_NORMAL has meaning only on its
// own.
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800u

typedef struct tagPOINT { LONG x; LONG y; } POINT, *PPOINT, *LPPOINT;
typedef struct tagSIZE { LONG cx; LONG cy; } SIZE, *PSIZE, *LPSIZE;
// CRect reads left/top and right/bottom as two points, so the order of these four fields must not
// change.
typedef struct tagRECT { LONG left; LONG top; LONG right; LONG bottom; } RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;
typedef const POINT* LPCPOINT;
// A 64-bit count in two halves, low half first. Combine them by shifting: the struct is only
// 4-byte aligned, so it should not be read through a 64-bit pointer.
typedef struct _FILETIME { DWORD dwLowDateTime; DWORD dwHighDateTime; } FILETIME, *LPFILETIME;
typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// The kernel calls emulated natively (framework handles only).
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
BOOL CloseHandle(HANDLE hObject);
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);
BOOL PulseEvent(HANDLE hEvent);
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpAttributes, BOOL bInitialOwner, LPCSTR lpName);
BOOL ReleaseMutex(HANDLE hMutex);
HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpAttributes, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName);
BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);
// CWinThread has members named ResumeThread, SetThreadPriority and GetThreadPriority; inside that
// class these free functions need the :: prefix, because name lookup stops at the members.
DWORD ResumeThread(HANDLE hThread);
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
BOOL SetThreadPriority(HANDLE hThread, int nPriority);
int GetThreadPriority(HANDLE hThread);
DWORD GetCurrentThreadId();
void Sleep(DWORD dwMilliseconds);
DWORD GetTickCount();
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
void OutputDebugStringA(LPCSTR lpOutputString);
// Plain text replacement: any later identifier spelled CreateEvent, a method name included, is
// renamed too.
#define CreateEvent CreateEventA
#define CreateMutex CreateMutexA
#define CreateSemaphore CreateSemaphoreA
#define OutputDebugString OutputDebugStringA

#endif  // _WIN32

#ifndef _T
// Leaves the literal unprefixed, matching a char TCHAR.
#define _T(x) x
#endif
#ifndef _TEXT
#define _TEXT(x) x
#endif

#endif  // ORVO_AFXWINTYPES_H
