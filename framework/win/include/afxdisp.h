// Automation: calling methods and properties of an IDispatch object from
// C++ with a parameter-type string, and the exceptions such calls throw.
//
// Classes in this file: COleException, COleDispatchException,
// COleDispatchDriver. Functions: AfxThrowOleException,
// AfxThrowOleDispatchException. Macros: VTS_*.
//
// A parameter-type string is a sequence of VTS_ bytes, one per argument, in
// call order; the arguments follow as C variadic arguments of the types
// listed at each macro. Results are stored through pvRet by vtRet:
// VT_EMPTY nothing, VT_I2 short, VT_I4 long, VT_R4 float, VT_R8 double,
// VT_CY CY, VT_DATE DATE, VT_BSTR CString, VT_DISPATCH LPDISPATCH, VT_ERROR
// SCODE, VT_BOOL BOOL, VT_VARIANT VARIANT, VT_UNKNOWN LPUNKNOWN, VT_I1 char,
// VT_UI1 BYTE, VT_UI2 WORD, VT_UI4 DWORD, VT_I8 LONGLONG, VT_UI8 ULONGLONG.
#ifndef ORVO_AFXDISP_H
#define ORVO_AFXDISP_H

#include "afx.h"

#include <oaidl.h>

#include <cstdarg>

// The narrow-string type of parameter lists: a const char* that is passed
// as a BSTR.
#define VT_BSTRA 14

// Parameter types (argument type in brackets).
#define VTS_NONE NULL  // no parameters
#define VTS_I2 "\x02"        // short
#define VTS_I4 "\x03"        // long
#define VTS_R4 "\x04"        // float
#define VTS_R8 "\x05"        // double
#define VTS_CY "\x06"        // const CY*
#define VTS_DATE "\x07"      // DATE
#define VTS_WBSTR "\x08"     // LPCOLESTR
#define VTS_DISPATCH "\x09"  // LPDISPATCH
#define VTS_SCODE "\x0A"     // SCODE
#define VTS_BOOL "\x0B"      // BOOL
#define VTS_VARIANT "\x0C"   // const VARIANT* (copied, not owned)
#define VTS_UNKNOWN "\x0D"   // LPUNKNOWN
#define VTS_BSTR "\x0E"      // LPCSTR
#define VTS_I1 "\x10"        // char
#define VTS_UI1 "\x11"       // BYTE
#define VTS_UI2 "\x12"       // WORD
#define VTS_UI4 "\x13"       // DWORD
#define VTS_I8 "\x14"        // LONGLONG
#define VTS_UI8 "\x15"       // ULONGLONG
#define VTS_PI2 "\x42"       // short*
#define VTS_PI4 "\x43"       // long*
#define VTS_PR4 "\x44"       // float*
#define VTS_PR8 "\x45"       // double*
#define VTS_PCY "\x46"       // CY*
#define VTS_PDATE "\x47"     // DATE*
#define VTS_PBSTR "\x48"     // BSTR*
#define VTS_PDISPATCH "\x49" // LPDISPATCH*
#define VTS_PSCODE "\x4A"    // SCODE*
#define VTS_PBOOL "\x4B"     // VARIANT_BOOL*
#define VTS_PVARIANT "\x4C"  // VARIANT*
#define VTS_PUNKNOWN "\x4D"  // LPUNKNOWN*
#define VTS_PI1 "\x50"       // char*
#define VTS_PUI1 "\x51"      // BYTE*
#define VTS_PUI2 "\x52"      // WORD*
#define VTS_PUI4 "\x53"      // DWORD*
#define VTS_PI8 "\x54"       // LONGLONG*
#define VTS_PUI8 "\x55"      // ULONGLONG*
#define VTS_COLOR VTS_I4
#define VTS_XPOS_PIXELS VTS_I4
#define VTS_YPOS_PIXELS VTS_I4
#define VTS_XSIZE_PIXELS VTS_I4
#define VTS_YSIZE_PIXELS VTS_I4

// A failed OLE call: the status code says why.
class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(SCODE sc = E_UNEXPECTED);
  ~COleException() override;
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) const override;
  // The status code of any framework exception (E_OUTOFMEMORY for memory,
  // E_UNEXPECTED for others).
  static SCODE PASCAL Process(const CException* pAnyException);

  SCODE m_sc;
};

// An exception an automation object raised (DISP_E_EXCEPTION), with what
// the object said about it.
class COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)
 public:
  COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode);
  ~COleDispatchException() override;
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) const override;

  WORD m_wCode;
  DWORD m_dwHelpContext;
  CString m_strHelpFile;
  CString m_strDescription;
  CString m_strSource;
  SCODE m_scError;
};

[[noreturn]] void AFXAPI AfxThrowOleException(SCODE sc);
[[noreturn]] void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID = 0);

// Calls through one IDispatch pointer. Failures throw COleException, or
// COleDispatchException when the object raised an exception.
class COleDispatchDriver {
 public:
  COleDispatchDriver();
  COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  ~COleDispatchDriver();
  COleDispatchDriver(const COleDispatchDriver&) = delete;
  COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;

  void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();

  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                     va_list argList);
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
  void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);

  LPDISPATCH m_lpDispatch;
  BOOL m_bAutoRelease;
};

#endif  // ORVO_AFXDISP_H
