// OLE controls in windows and dialogs, as CWnd offers them: creation into a
// parent's control container, calls through the control's IDispatch,
// keyboard translation by the active control, and the release of controls
// when their window or their parent goes. A control whose class is unknown
// or cannot be made fails the creation cleanly and leaves its parent
// working.
#include "winstate.h"

#include "afxocc.h"

#include <objbase.h>

namespace orvo_afx {

extern bool g_bControlContainer;

namespace {

// The parent's container, made on first use; null when hosting is off.
COleControlContainer* ContainerOf(CWnd* pParentWnd, bool* pbMade) {
  *pbMade = false;
  if (pParentWnd->m_pCtrlCont == nullptr && g_bControlContainer) {
    pParentWnd->m_pCtrlCont = new COleControlContainer(pParentWnd);
    *pbMade = true;
  }
  return pParentWnd->m_pCtrlCont;
}

// The parent and its ancestors up to the top-level window route messages
// to OLE controls.
void MarkContainers(CWnd* pParentWnd) {
  for (HWND hWnd = pParentWnd->m_hWnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr) pWnd->m_nFlags |= WF_OLECTLCONTAINER;
    if (!(::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD)) break;
  }
}

}  // namespace

BOOL OleTranslateAccelerator(CWnd* pWnd, MSG* pMsg) {
  if (!(pWnd->m_nFlags & WF_OLECTLCONTAINER) || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
    return FALSE;
  // The control that has the focus, or holds the window that has it.
  for (HWND hWnd = ::GetFocus(); hWnd != nullptr && hWnd != pWnd->m_hWnd; hWnd = ::GetParent(hWnd)) {
    CWnd* pCtrl = CWnd::FromHandlePermanent(hWnd);
    if (pCtrl != nullptr && pCtrl->m_pCtrlSite != nullptr) return pCtrl->m_pCtrlSite->TranslateAccelerator(pMsg);
  }
  return FALSE;
}

void OleWindowDestroying(CWnd* pWnd) {
  delete pWnd->m_pCtrlCont;  // clears m_pCtrlCont
}

void OleControlWindowGone(CWnd* pWnd) {
  COleControlSite* pSite = pWnd->m_pCtrlSite;
  pWnd->m_pCtrlSite = nullptr;
  if (pSite != nullptr) pSite->OnWindowDestroyed();
}

}  // namespace orvo_afx

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  if (pParentWnd == nullptr || !::IsWindow(pParentWnd->m_hWnd) || m_hWnd != nullptr) return FALSE;
  bool bMade = false;
  COleControlContainer* pContainer = orvo_afx::ContainerOf(pParentWnd, &bMade);
  if (pContainer == nullptr) return FALSE;
  COleControlSite* pSite = nullptr;
  if (!pContainer->CreateControl(this, clsid, pszWindowName, dwStyle, rect, nID, pPersist, bStorage, bstrLicKey,
                                 &pSite)) {
    if (bMade) delete pContainer;  // the parent stays as it was
    return FALSE;
  }
  orvo_afx::MarkContainers(pParentWnd);
  return TRUE;
}

BOOL CWnd::CreateControl(LPCTSTR pszClass, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  if (pszClass == nullptr) return FALSE;
  CLSID clsid;
  WCHAR wszClass[256];
  if (::MultiByteToWideChar(CP_ACP, 0, pszClass, -1, wszClass, 256) == 0) return FALSE;
  HRESULT hr = wszClass[0] == L'{' ? ::CLSIDFromString(wszClass, &clsid) : ::CLSIDFromProgID(wszClass, &clsid);
  if (FAILED(hr)) return FALSE;
  return CreateControl(clsid, pszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

void AFX_CDECL CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                  const BYTE* pbParamInfo, ...) {
  // A window whose control could not be made (no such engine here) keeps
  // working: the call is dropped.
  if (m_pCtrlSite == nullptr) return;
  va_list argList;
  va_start(argList, pbParamInfo);
  try {
    m_pCtrlSite->InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
  } catch (...) {
    va_end(argList);
    throw;
  }
  va_end(argList);
}

IUnknown* CWnd::GetControlUnknown() { return m_pCtrlSite != nullptr ? m_pCtrlSite->GetControlUnknown() : nullptr; }
