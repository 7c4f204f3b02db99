// Automation calls through IDispatch with a parameter-type string, and the
// OLE exceptions they throw.
#include "afxdisp.h"

#include <cstring>
#include <vector>

// Runs late-bound calls on an IDispatch: a byte string of parameter types says how to turn
// variable arguments into VARIANTs, Invoke is called, and the result is converted to the type the
// caller asked for. Calls, property reads and property writes meet in InvokeHelperV. Arguments
// owns the strings made for a call and must outlive Invoke, because the reversed array shares
// them. A failed HRESULT becomes a COleException, or a COleDispatchException when the server
// reports an exception of its own. Both are allocated with new and thrown as pointers, as MFC
// handlers expect.
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {

// The help context is stored before the buffer is checked, so it can be asked for alone, though
// the result is then FALSE. Ten characters put into a buffer of 4 become three and the NUL.
BOOL CopyText(const CString& text, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext, UINT nHelp) {
  if (pnHelpContext != nullptr) *pnHelpContext = nHelp;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  std::size_t n = static_cast<std::size_t>(text.GetLength());
  if (n >= nMaxError) n = nMaxError - 1;
  std::memcpy(lpszError, static_cast<LPCSTR>(text), n);
  lpszError[n] = 0;
  return TRUE;
}

// The explicit length keeps NULs inside a BSTR and leaves the terminator out of the count n, so
// ReleaseBuffer gets n instead of searching for the end. Null or empty text gives an empty string.
CString FromWide(const OLECHAR* psz, int nLength) {
  CString text;
  if (psz == nullptr || nLength <= 0) return text;
  int n = ::WideCharToMultiByte(CP_ACP, 0, psz, nLength, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return text;
  ::WideCharToMultiByte(CP_ACP, 0, psz, nLength, text.GetBuffer(n), n, nullptr, nullptr);
  text.ReleaseBuffer(n);
  return text;
}

CString FromBstr(BSTR bstr) { return FromWide(bstr, bstr != nullptr ? static_cast<int>(::SysStringLen(bstr)) : 0); }

BSTR BstrFromAnsi(LPCSTR psz) {
  if (psz == nullptr) return nullptr;
  // With -1 the count includes the NUL: "abc" gives n = 4, so three characters are allocated, and
  // SysAllocStringLen adds the place for the terminator. Empty text gives n = 1 and an empty BSTR,
  // not the null one that a null pointer gives.
  int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
  BSTR bstr = ::SysAllocStringLen(nullptr, n > 0 ? static_cast<UINT>(n - 1) : 0);
  if (bstr == nullptr) AfxThrowMemoryException();
  if (n > 1) ::MultiByteToWideChar(CP_ACP, 0, psz, -1, bstr, n);
  return bstr;
}

// The arguments of one call, in call order; frees the strings it made.
class Arguments {
 public:
  Arguments() = default;
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  // Frees just the entries marked as owned; interfaces, by-reference pointers and copied variants
  // still belong to the caller.
  ~Arguments() {
    for (std::size_t i = 0; i < args_.size(); ++i)
      if (owned_[i]) ::SysFreeString(args_[i].bstrVal);
  }

  // The reference is good until the next Add, which may move the vector's storage.
  VARIANT& Add(bool owned) {
    VARIANT v;
    ::VariantInit(&v);
    args_.push_back(v);
    owned_.push_back(owned);
    return args_.back();
  }
  void MarkOwned() { owned_.back() = true; }
  // DISPPARAMS wants the last argument first.
  std::vector<VARIANT> Reversed() const { return std::vector<VARIANT>(args_.rbegin(), args_.rend()); }
  std::size_t size() const { return args_.size(); }

 private:
  std::vector<VARIANT> args_;
  std::vector<bool> owned_;
};

bool IsByRefType(VARTYPE vt) {
  VARTYPE base = static_cast<VARTYPE>(vt & ~VT_BYREF);
  return (vt & VT_BYREF) != 0 && ((base >= VT_I2 && base <= VT_UNKNOWN) || (base >= VT_I1 && base <= VT_UI8));
}

// Parameter strings mark by-reference types with this bit (VTS_P*).
constexpr BYTE kByRefMark = 0x40;

// One argument of type vt taken from the list.
void TakeArgument(Arguments& args, BYTE code, va_list& argList) {
  // The mark moves from the byte to the VARTYPE flag: code 0x43 becomes VT_I4 | VT_BYREF, which is
  // 0x4003.
  VARTYPE vt = (code & kByRefMark) != 0 ? static_cast<VARTYPE>((code & ~kByRefMark) | VT_BYREF) : code;
  VARIANT& v = args.Add(false);
  v.vt = vt;
  switch (vt) {
    // Integers shorter than int arrive as int, and float arrives as double, by the promotion rules
    // for variable arguments, so va_arg must name the promoted type.
    case VT_I2: v.iVal = static_cast<SHORT>(va_arg(argList, int)); break;
    case VT_I4: v.lVal = va_arg(argList, LONG); break;
    case VT_R4: v.fltVal = static_cast<FLOAT>(va_arg(argList, double)); break;
    case VT_R8: v.dblVal = va_arg(argList, double); break;
    case VT_CY: v.cyVal = *va_arg(argList, const CY*); break;
    case VT_DATE: v.date = va_arg(argList, DATE); break;
    case VT_BSTR: {
      LPCOLESTR psz = va_arg(argList, LPCOLESTR);
      // A null string stays a null BSTR; null from a non-null source means that memory ran out.
      v.bstrVal = ::SysAllocString(psz);
      if (psz != nullptr && v.bstrVal == nullptr) AfxThrowMemoryException();
      args.MarkOwned();
      break;
    }
    case VT_BSTRA:
      v.vt = VT_BSTR;
      v.bstrVal = BstrFromAnsi(va_arg(argList, LPCSTR));
      args.MarkOwned();
      break;
    // No AddRef is made: the caller's reference has to last for the whole call.
    case VT_DISPATCH: v.pdispVal = va_arg(argList, LPDISPATCH); break;
    case VT_ERROR: v.scode = va_arg(argList, SCODE); break;
    // Automation's true is -1, so a BOOL of 1 cannot be stored as it is.
    case VT_BOOL: v.boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_VARIANT: {
      const VARIANT* pvar = va_arg(argList, const VARIANT*);
      if (pvar == nullptr) AfxThrowOleException(E_INVALIDARG);
      v = *pvar;  // a shallow copy: the caller keeps it
      break;
    }
    case VT_UNKNOWN: v.punkVal = va_arg(argList, LPUNKNOWN); break;
    case VT_I1: v.cVal = static_cast<CHAR>(va_arg(argList, int)); break;
    case VT_UI1: v.bVal = static_cast<BYTE>(va_arg(argList, int)); break;
    case VT_UI2: v.uiVal = static_cast<USHORT>(va_arg(argList, int)); break;
    case VT_UI4: v.ulVal = va_arg(argList, ULONG); break;
    case VT_I8: v.llVal = va_arg(argList, LONGLONG); break;
    case VT_UI8: v.ullVal = va_arg(argList, ULONGLONG); break;
    default:
      if (!IsByRefType(vt)) AfxThrowOleException(DISP_E_BADVARTYPE);
      v.byref = va_arg(argList, void*);
      break;
  }
}

[[noreturn]] void ThrowDispatchException(EXCEPINFO& info) {
  // A server may put off filling in the texts until they are needed, so this runs before they are
  // read.
  if (info.pfnDeferredFillIn != nullptr) info.pfnDeferredFillIn(&info);
  auto* e = new COleDispatchException(nullptr, 0, info.wCode);
  e->m_strDescription = FromBstr(info.bstrDescription);
  e->m_strSource = FromBstr(info.bstrSource);
  e->m_strHelpFile = FromBstr(info.bstrHelpFile);
  e->m_dwHelpContext = info.dwHelpContext;
  // A server may report its error in wCode and leave scode at zero; DISP_E_EXCEPTION then keeps
  // m_scError from looking like success.
  e->m_scError = info.scode != 0 ? info.scode : DISP_E_EXCEPTION;
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrHelpFile);
  throw e;
}

// Stores the result as vtRet asks; the variant's contents pass to the caller
// or are freed.
void StoreResult(VARIANT& result, VARTYPE vtRet, void* pvRet) {
  // Converted in place, so that the switch below reads the union member belonging to vtRet.
  // VT_VARIANT accepts whatever type the server returned.
  if (vtRet != VT_VARIANT && result.vt != vtRet) {
    HRESULT hr = ::VariantChangeType(&result, &result, 0, vtRet);
    if (FAILED(hr)) {
      ::VariantClear(&result);
      AfxThrowOleException(hr);
    }
  }
  if (pvRet == nullptr) {
    ::VariantClear(&result);
    return;
  }
  // For interfaces and VT_VARIANT the reference or contents move to the caller, who must release
  // them, so the result is not cleared there. A string is copied into a CString and then freed.
  switch (vtRet) {
    case VT_I2: *static_cast<short*>(pvRet) = result.iVal; break;
    case VT_I4: *static_cast<long*>(pvRet) = result.lVal; break;
    case VT_R4: *static_cast<float*>(pvRet) = result.fltVal; break;
    case VT_R8: *static_cast<double*>(pvRet) = result.dblVal; break;
    case VT_CY: *static_cast<CY*>(pvRet) = result.cyVal; break;
    case VT_DATE: *static_cast<DATE*>(pvRet) = result.date; break;
    case VT_BSTR:
      *static_cast<CString*>(pvRet) = FromBstr(result.bstrVal);
      ::VariantClear(&result);
      break;
    case VT_DISPATCH: *static_cast<LPDISPATCH*>(pvRet) = result.pdispVal; break;
    case VT_ERROR: *static_cast<SCODE*>(pvRet) = result.scode; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE; break;
    case VT_VARIANT: *static_cast<VARIANT*>(pvRet) = result; break;
    case VT_UNKNOWN: *static_cast<LPUNKNOWN*>(pvRet) = result.punkVal; break;
    case VT_I1: *static_cast<char*>(pvRet) = result.cVal; break;
    case VT_UI1: *static_cast<BYTE*>(pvRet) = result.bVal; break;
    case VT_UI2: *static_cast<WORD*>(pvRet) = result.uiVal; break;
    case VT_UI4: *static_cast<DWORD*>(pvRet) = result.ulVal; break;
    case VT_I8: *static_cast<LONGLONG*>(pvRet) = result.llVal; break;
    case VT_UI8: *static_cast<ULONGLONG*>(pvRet) = result.ullVal; break;
    default:
      ::VariantClear(&result);
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Exceptions.

COleException::COleException(SCODE sc) : m_sc(sc) {}
COleException::~COleException() {}

BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  LPSTR pszText = nullptr;
  DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, static_cast<DWORD>(m_sc), 0, reinterpret_cast<LPSTR>(&pszText), 0, nullptr);
  CString text;
  if (n > 0 && pszText != nullptr) {
    text = pszText;
    text.TrimRight();
  } else {
    text.Format("OLE error 0x%08lX.", static_cast<unsigned long>(m_sc));
  }
  if (pszText != nullptr) ::LocalFree(pszText);
  return CopyText(text, lpszError, nMaxError, pnHelpContext, 0);
}

// Maps a caught exception to a code that a COM method can return. COleDispatchException is not a
// kind of COleException, so it ends as E_UNEXPECTED and its m_scError is not consulted.
SCODE PASCAL COleException::Process(const CException* pAnyException) {
  if (pAnyException == nullptr) return E_UNEXPECTED;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
    return static_cast<const COleException*>(pAnyException)->m_sc;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException))) return E_OUTOFMEMORY;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException))) return E_NOTIMPL;
  return E_UNEXPECTED;
}

// A non-zero wCode leaves m_scError at 0, a zero one sets E_UNEXPECTED. ThrowDispatchException
// overwrites m_scError afterwards.
COleDispatchException::COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode),
      m_dwHelpContext(nHelpID),
      m_strDescription(lpszDescription != nullptr ? lpszDescription : ""),
      m_scError(wCode != 0 ? 0 : E_UNEXPECTED) {}
COleDispatchException::~COleDispatchException() {}

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  return CopyText(m_strDescription, lpszError, nMaxError, pnHelpContext, m_dwHelpContext);
}

void AFXAPI AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID) {
  throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

// ---------------------------------------------------------------------------
// COleDispatchDriver.

COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(nullptr), m_bAutoRelease(TRUE) {}

// Takes the pointer without AddRef; with bAutoRelease the driver uses up the caller's reference.
COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}

COleDispatchDriver::~COleDispatchDriver() { ReleaseDispatch(); }

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
  ReleaseDispatch();
  m_lpDispatch = lpDispatch;
  m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH lpDispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return lpDispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  // The member is nulled before Release runs, so code reached from Release finds no pointer here
  // to release again.
  LPDISPATCH lpDispatch = DetachDispatch();
  if (lpDispatch != nullptr && m_bAutoRelease) lpDispatch->Release();
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...) {
  va_list argList;
  va_start(argList, pbParamInfo);
  try {
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
  } catch (...) {
    va_end(argList);
    throw;
  }
  va_end(argList);
}

void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList) {
  if (m_lpDispatch == nullptr) AfxThrowOleException(E_UNEXPECTED);
  Arguments args;
  va_list list;
  // A copy is walked, which needs its own va_end whether or not TakeArgument throws.
  va_copy(list, argList);
  try {
    for (const BYTE* p = pbParamInfo; p != nullptr && *p != 0; ++p) TakeArgument(args, *p, list);
  } catch (...) {
    va_end(list);
    throw;
  }
  va_end(list);

  // These are bitwise copies: the strings are shared with args, which frees them on leaving the
  // function, after Invoke.
  std::vector<VARIANT> reversed = args.Reversed();
  DISPID dispidNamed = DISPID_PROPERTYPUT;
  DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // A property put must name its new value DISPID_PROPERTYPUT, and named arguments come first in
  // the array. The reversal sees to that: (index, value) becomes {value, index}, with one name for
  // the first.
  if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
    params.rgdispidNamedArgs = &dispidNamed;
    params.cNamedArgs = 1;
  }
  VARIANT result;
  ::VariantInit(&result);
  EXCEPINFO info = {};
  UINT nArgErr = 0;
  HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params,
                                    vtRet != VT_EMPTY ? &result : nullptr, &info, &nArgErr);
  if (FAILED(hr)) {
    ::VariantClear(&result);
    if (hr == DISP_E_EXCEPTION) ThrowDispatchException(info);
    AfxThrowOleException(hr);
  }
  if (vtRet != VT_EMPTY) StoreResult(result, vtRet, pvRet);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  // InvokeHelper is not const, though it leaves the driver's members unchanged; the null parameter
  // string means no arguments.
  const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  va_list argList;
  va_start(argList, vtProp);
  // One type and the closing zero. VT_BSTR is replaced by the ANSI kind because the caller passes
  // a narrow string, which the plain code would read as wide text.
  BYTE rgbParams[2] = {static_cast<BYTE>(vtProp == VT_BSTR ? VT_BSTRA : vtProp), 0};
  WORD wFlags = vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  try {
    InvokeHelperV(dwDispID, wFlags, VT_EMPTY, nullptr, rgbParams, argList);
  } catch (...) {
    va_end(argList);
    throw;
  }
  va_end(argList);
}
