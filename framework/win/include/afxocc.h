// Hosting OLE controls in windows: the container a parent window keeps
// (CWnd::m_pCtrlCont) and the site of each control in it (the control's
// CWnd::m_pCtrlSite).
//
// Classes in this file: COleControlContainer, COleControlSite.
//
// A control is made by CWnd::CreateControl: the container makes a site, the
// site creates the object, gives it its client site, initialises it, tells
// it its extent and activates it in place, so that the control makes its
// window as a child of the container's window; the CWnd is then attached to
// that window (subclassed). The site is destroyed, and the control
// deactivated, closed and released, when the control's CWnd is destroyed,
// when its window goes, or when the container goes with its window.
#ifndef ORVO_AFXOCC_H
#define ORVO_AFXOCC_H

#include "afxwin.h"
#include "afxdisp.h"

#include <ocidl.h>

class COleControlSite;

namespace orvo_afx {
class ContainerObject;
class SiteObject;
}  // namespace orvo_afx

class COleControlContainer : public CCmdTarget {
 public:
  explicit COleControlContainer(CWnd* pWnd);
  // Destroys every control still in the container.
  ~COleControlContainer() override;
  COleControlContainer(const COleControlContainer&) = delete;
  COleControlContainer& operator=(const COleControlContainer&) = delete;

  // Makes the control and its site; on success *ppNewSite is the site.
  BOOL CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                     UINT nID, CFile* pPersist = NULL, BOOL bStorage = FALSE, BSTR bstrLicKey = NULL,
                     COleControlSite** ppNewSite = NULL);
  // The site of the control with this id, or null.
  virtual COleControlSite* FindItem(UINT nID) const;
  // Called by sites.
  void OnUIActivate(COleControlSite* pSite);
  void OnUIDeactivate(COleControlSite* pSite);
  void RemoveSite(COleControlSite* pSite);
  IOleInPlaceFrame* GetInPlaceFrame();  // AddRef'd
  IOleContainer* GetOleContainer();     // AddRef'd

  CWnd* m_pWnd;
  CMapPtrToPtr m_siteMap;  // control window -> its COleControlSite
  COleControlSite* m_pSiteUIActive;
  COleControlSite* m_pSiteFocus;

 private:
  orvo_afx::ContainerObject* m_pObject;  // the container's COM face
};

class COleControlSite : public CCmdTarget {
 public:
  explicit COleControlSite(COleControlContainer* pCtrlCont);
  // Releases the control (see DestroyControl).
  ~COleControlSite() override;
  COleControlSite(const COleControlSite&) = delete;
  COleControlSite& operator=(const COleControlSite&) = delete;

  // Creates the object, activates it in place and attaches pWndCtrl to the
  // control's window. On failure nothing of the control is left.
  HRESULT CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        UINT nID, CFile* pPersist = NULL, BOOL bStorage = FALSE, BSTR bstrLicKey = NULL);
  // Deactivates, closes and releases the control, destroys its window if
  // it is still there, and deletes this site. Always TRUE.
  BOOL DestroyControl();
  // The control's window has gone: the control is released as above.
  void OnWindowDestroyed();

  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                     va_list argList);
  // Moves the control: the window through the in-place object, the extent
  // in HIMETRIC.
  void SetControlRect(const RECT& rect);
  // Lets the in-place active control translate an accelerator key first;
  // TRUE when it did.
  BOOL TranslateAccelerator(MSG* pMsg);
  IUnknown* GetControlUnknown() const { return m_pObject; }

  COleControlContainer* m_pCtrlCont;
  CWnd* m_pWndCtrl;   // the CWnd attached to the control's window
  HWND m_hWnd;        // the control's window while it is in place
  UINT m_nID;
  CRect m_rect;       // in the container's client coordinates
  CLSID m_clsid;
  DWORD m_dwMiscStatus;
  BOOL m_bIsWindowless;  // always FALSE: only windowed controls are hosted
  BOOL m_bInPlaceActive;
  IOleObject* m_pObject;
  IOleInPlaceObject* m_pInPlaceObject;
  IOleInPlaceActiveObject* m_pActiveObject;
  COleDispatchDriver m_dispDriver;

 private:
  HRESULT CreateObject(REFCLSID clsid, BSTR bstrLicKey);
  HRESULT InitObject(CFile* pPersist, BOOL bStorage);
  HRESULT ActivateInPlace(DWORD dwStyle);
  void ReleaseControl();

  orvo_afx::SiteObject* m_pSiteObject;  // the site's COM face
  IStorage* m_pStorage;                 // the control's storage, when it keeps one
  bool m_bDestroying;
};

#endif  // ORVO_AFXOCC_H
