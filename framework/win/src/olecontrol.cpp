// OLE controls in windows and dialogs: the failure path. A control whose
// class is unknown, or cannot be made (no such engine on the system), fails
// the creation cleanly and leaves its parent working.
#include "winstate.h"

#include <objbase.h>

namespace orvo_afx {
extern bool g_bControlContainer;
}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR, DWORD, const RECT&, CWnd* pParentWnd, UINT, CFile*, BOOL, BSTR) {
  if (!orvo_afx::g_bControlContainer || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr) return FALSE;
  IUnknown* pUnknown = nullptr;
  HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                  IID_IUnknown, reinterpret_cast<void**>(&pUnknown));
  if (FAILED(hr) || pUnknown == nullptr) return FALSE;
  // The class exists, but this framework hosts no controls yet.
  pUnknown->Release();
  return FALSE;
}

BOOL CWnd::CreateControl(LPCTSTR pszClass, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  if (pszClass == nullptr) return FALSE;
  CLSID clsid;
  WCHAR wszClass[256];
  if (::MultiByteToWideChar(CP_ACP, 0, pszClass, -1, wszClass, 256) == 0) return FALSE;
  HRESULT hr = ::CLSIDFromProgID(wszClass, &clsid);
  if (FAILED(hr)) hr = ::CLSIDFromString(wszClass, &clsid);
  if (FAILED(hr)) return FALSE;
  return CreateControl(clsid, pszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}
