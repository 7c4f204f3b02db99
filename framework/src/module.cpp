// Module state of the core (instance and resource handles), string
// resources, trace output and the diagnostics helpers.
#include "afx.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "strformat.h"

namespace {

std::atomic<HINSTANCE> g_hInstance{nullptr};
std::atomic<HINSTANCE> g_hResource{nullptr};

HINSTANCE DefaultModule() {
#ifdef _WIN32
  return GetModuleHandleA(nullptr);
#else
  return nullptr;
#endif
}

}  // namespace

HINSTANCE AFXAPI AfxGetInstanceHandle() {
  HINSTANCE h = g_hInstance.load();
  return h != nullptr ? h : DefaultModule();
}

void AFXAPI _AfxSetInstanceHandle(HINSTANCE hInstance) { g_hInstance.store(hInstance); }

HINSTANCE AFXAPI AfxGetResourceHandle() {
  HINSTANCE h = g_hResource.load();
  return h != nullptr ? h : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource.store(hInstResource); }

// String tables are stored in blocks of 16 counted UTF-16 strings: block
// (id >> 4) + 1 of type RT_STRING; an empty or missing entry is "no string",
// as LoadString reports it. The program's own string wins; the framework's
// standard strings fill in behind it.
BOOL CString::LoadString(UINT nID) {
  if (LoadResourceString(nID)) return TRUE;
  LPCTSTR lpszStandard = AfxGetStandardString(nID);
  if (lpszStandard == NULL) return FALSE;
  *this = lpszStandard;
  return TRUE;
}

BOOL CString::LoadResourceString(UINT nID) {
#ifdef _WIN32
  HINSTANCE hInst = AfxGetResourceHandle();
  HRSRC hRes = FindResourceA(hInst, MAKEINTRESOURCEA((nID >> 4) + 1), MAKEINTRESOURCEA(6));
  if (hRes == nullptr) return FALSE;
  HGLOBAL hGlobal = LoadResource(hInst, hRes);
  DWORD nSize = SizeofResource(hInst, hRes);
  const WORD* p = hGlobal != nullptr ? static_cast<const WORD*>(LockResource(hGlobal)) : nullptr;
  if (p == nullptr) return FALSE;
  const WORD* pEnd = p + nSize / sizeof(WORD);
  for (UINT i = 0; i < (nID & 15); ++i) {
    if (p >= pEnd) return FALSE;
    p += 1 + *p;
  }
  if (p >= pEnd || *p == 0 || p + 1 + *p > pEnd) return FALSE;
  int nChars = *p;
  const wchar_t* text = reinterpret_cast<const wchar_t*>(p + 1);
  int nBytes = WideCharToMultiByte(CP_ACP, 0, text, nChars, nullptr, 0, nullptr, nullptr);
  if (nBytes <= 0) return FALSE;
  LPSTR buf = GetBufferSetLength(nBytes);
  WideCharToMultiByte(CP_ACP, 0, text, nChars, buf, nBytes, nullptr, nullptr);
  ReleaseBufferSetLength(nBytes);
  return TRUE;
#else
  (void)nID;
  return FALSE;  // no resources in the native build
#endif
}

void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  std::string text;
  {
    orvo_afx::VaListArgSource src(args);
    orvo_afx::FormatCore(text, lpszFormat, src);
  }
  va_end(args);
#ifdef _WIN32
  OutputDebugStringA(text.c_str());
#else
  std::fputs(text.c_str(), stderr);
#endif
}

BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine) {
  AfxTrace("%s(%d) : assertion failed\n", lpszFileName, nLine);
#ifdef _WIN32
  if (IsDebuggerPresent()) DebugBreak();
#endif
  return FALSE;
}

BOOL AFXAPI AfxIsValidAddress(const void* p, UINT_PTR nBytes, BOOL bReadWrite) {
  (void)bReadWrite;
  if (p == nullptr) return FALSE;
  UINT_PTR start = reinterpret_cast<UINT_PTR>(p);
  return start + nBytes >= start ? TRUE : FALSE;
}

BOOL AFXAPI AfxIsValidString(LPCSTR psz, int nLength) {
  (void)nLength;
  return psz != nullptr ? TRUE : FALSE;
}
