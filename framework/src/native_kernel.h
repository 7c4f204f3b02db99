// Native build only: thread creation behind the emulated kernel objects.
#pragma once

#ifndef _WIN32
#include "afxwintypes.h"

// Starts pfn(pParam) on a new thread (held until ResumeThread when
// bSuspended); the handle is waited on and closed like a Win32 thread's.
HANDLE _AfxNativeCreateThread(unsigned (*pfn)(void*), void* pParam, BOOL bSuspended, DWORD* pThreadId);
#endif
