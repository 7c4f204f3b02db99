// The OLE control container of one window: its sites, and what controls see
// of it (the in-place frame and the container object).
#include "afxocc.h"

#include "occobjects.h"

#include <vector>

namespace orvo_afx {

// The container's COM face: the in-place frame a control is given while
// active, and the container object its client site names.
class ContainerObject final : public IOleInPlaceFrame, public IOleContainer {
 public:
  // The container pointer is borrowed. The container clears it through Disconnect before it goes,
  // so methods that use it test it for null first.
  explicit ContainerObject(COleControlContainer* pContainer) : m_pContainer(pContainer) {}
  // Cuts the link to the container and gives back the active object. This object itself lives on
  // until the last control lets go of its reference.
  void Disconnect() {
    m_pContainer = nullptr;
    if (m_pActiveObject != nullptr) m_pActiveObject->Release();
    m_pActiveObject = nullptr;
  }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    // IUnknown is answered with the same base pointer each time, since COM compares those pointers
    // to tell whether two interfaces belong to one object.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleWindow) ||
        IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame))
      *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if (IsEqualIID(iid, IID_IParseDisplayName) || IsEqualIID(iid, IID_IOleContainer))
      *ppv = static_cast<IOleContainer*>(this);
    else
      return *ppv = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is copied first because m_cRef can't be read once the object has deleted itself.
    ULONG n = --m_cRef;
    if (n == 0) delete this;
    return n;
  }

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* phwnd) override {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_pContainer != nullptr && m_pContainer->m_pWnd != nullptr ? m_pContainer->m_pWnd->m_hWnd : nullptr;
    return *phwnd != nullptr ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceUIWindow: no tool space to give.
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  // The call succeeds but the widths are dropped, in line with the two methods above that offer no
  // space.
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR) override {
    // After Disconnect nobody would release a stored object, so the new one is treated as null and
    // only the old one is let go.
    if (m_pContainer == nullptr) pActiveObject = nullptr;  // nothing to remember it for
    // The new object is referenced before the old one is released. If a control passes the object
    // already held, the reverse order could free it in between.
    if (pActiveObject != nullptr) pActiveObject->AddRef();
    if (m_pActiveObject != nullptr) m_pActiveObject->Release();
    m_pActiveObject = pActiveObject;
    return S_OK;
  }

  // IOleInPlaceFrame: the controls merge no menus.
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS lpMenuWidths) override {
    // Groups 0, 2 and 4 of the shared menu belong to the container; zero widths tell the control
    // that none of them has entries.
    if (lpMenuWidths != nullptr) lpMenuWidths->width[0] = lpMenuWidths->width[2] = lpMenuWidths->width[4] = 0;
    return S_OK;
  }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IOleContainer
  STDMETHODIMP ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker** ppmkOut) override {
    if (ppmkOut != nullptr) *ppmkOut = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP EnumObjects(DWORD, IEnumUnknown** ppenum) override {
    if (ppenum != nullptr) *ppenum = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP LockContainer(BOOL) override { return S_OK; }

 private:
  // Private, so that the object can't be deleted from outside and goes only through Release.
  ~ContainerObject() = default;

  // The first reference belongs to the COleControlContainer and is given back by
  // DisconnectContainerObject.
  ULONG m_cRef = 1;
  COleControlContainer* m_pContainer;
  IOleInPlaceActiveObject* m_pActiveObject = nullptr;
};

ContainerObject* NewContainerObject(COleControlContainer* pContainer) { return new ContainerObject(pContainer); }
void DisconnectContainerObject(ContainerObject* pObject) {
  pObject->Disconnect();
  pObject->Release();
}
IOleInPlaceFrame* InPlaceFrameOf(ContainerObject* pObject) { return static_cast<IOleInPlaceFrame*>(pObject); }
IOleContainer* OleContainerOf(ContainerObject* pObject) { return static_cast<IOleContainer*>(pObject); }

}  // namespace orvo_afx

COleControlContainer::COleControlContainer(CWnd* pWnd)
    : m_pWnd(pWnd),
      m_pSiteUIActive(nullptr),
      m_pSiteFocus(nullptr),
      m_pObject(orvo_afx::NewContainerObject(this)) {}

COleControlContainer::~COleControlContainer() {
  // The sites are copied out first because DestroyControl calls RemoveSite, which takes entries
  // out of the map and would upset a walk still under way.
  std::vector<COleControlSite*> sites;
  for (POSITION pos = m_siteMap.GetStartPosition(); pos != nullptr;) {
    void* hWnd = nullptr;
    void* pSite = nullptr;
    m_siteMap.GetNextAssoc(pos, hWnd, pSite);
    sites.push_back(static_cast<COleControlSite*>(pSite));
  }
  for (COleControlSite* pSite : sites) pSite->DestroyControl();
  // This comes after the sites: a control being closed may still ask for the frame or the
  // container, and both are served from m_pObject.
  orvo_afx::DisconnectContainerObject(m_pObject);
  if (m_pWnd != nullptr && m_pWnd->m_pCtrlCont == this) m_pWnd->m_pCtrlCont = nullptr;
}

BOOL COleControlContainer::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle,
                                         const RECT& rect, UINT nID, CFile* pPersist, BOOL bStorage,
                                         BSTR bstrLicKey, COleControlSite** ppNewSite) {
  if (ppNewSite != nullptr) *ppNewSite = nullptr;
  if (m_pWnd == nullptr || !::IsWindow(m_pWnd->m_hWnd)) return FALSE;
  auto* pSite = new COleControlSite(this);
  if (FAILED(pSite->CreateControl(pWndCtrl, clsid, lpszWindowName, dwStyle, rect, nID, pPersist, bStorage,
                                  bstrLicKey))) {
    delete pSite;
    return FALSE;
  }
  // The key is the control's own window, which the site learns only during activation. FindItem
  // therefore can't see a control that is still being created.
  m_siteMap.SetAt(pSite->m_hWnd, pSite);
  if (ppNewSite != nullptr) *ppNewSite = pSite;
  return TRUE;
}

COleControlSite* COleControlContainer::FindItem(UINT nID) const {
  for (POSITION pos = m_siteMap.GetStartPosition(); pos != nullptr;) {
    void* hWnd = nullptr;
    void* pSite = nullptr;
    m_siteMap.GetNextAssoc(pos, hWnd, pSite);
    // The map is keyed by window, so an ID takes a walk through the sites. If two share an ID, the
    // one the map yields first is returned.
    if (static_cast<COleControlSite*>(pSite)->m_nID == nID) return static_cast<COleControlSite*>(pSite);
  }
  return nullptr;
}

void COleControlContainer::OnUIActivate(COleControlSite* pSite) {
  COleControlSite* pOld = m_pSiteUIActive;
  // The new site is recorded before the old one is deactivated. The old control may call back into
  // OnUIDeactivate, which then finds a different site recorded and leaves it alone; in the other
  // order the new site would be wiped.
  m_pSiteUIActive = pSite;
  // One control is UI-active at a time.
  if (pOld != nullptr && pOld != pSite && pOld->m_pInPlaceObject != nullptr) pOld->m_pInPlaceObject->UIDeactivate();
}

void COleControlContainer::OnUIDeactivate(COleControlSite* pSite) {
  if (m_pSiteUIActive == pSite) m_pSiteUIActive = nullptr;
}

void COleControlContainer::RemoveSite(COleControlSite* pSite) {
  // The search goes by value, not by window, because OnWindowDestroyed has already cleared the
  // site's m_hWnd when it gets here.
  for (POSITION pos = m_siteMap.GetStartPosition(); pos != nullptr;) {
    void* hWnd = nullptr;
    void* pValue = nullptr;
    m_siteMap.GetNextAssoc(pos, hWnd, pValue);
    if (pValue == pSite) {
      m_siteMap.RemoveKey(hWnd);
      break;
    }
  }
  if (m_pSiteUIActive == pSite) m_pSiteUIActive = nullptr;
  if (m_pSiteFocus == pSite) m_pSiteFocus = nullptr;
}

// The caller receives a reference of its own and must release it; GetOleContainer works the same
// way.
IOleInPlaceFrame* COleControlContainer::GetInPlaceFrame() {
  IOleInPlaceFrame* pFrame = orvo_afx::InPlaceFrameOf(m_pObject);
  pFrame->AddRef();
  return pFrame;
}

IOleContainer* COleControlContainer::GetOleContainer() {
  IOleContainer* pContainer = orvo_afx::OleContainerOf(m_pObject);
  pContainer->AddRef();
  return pContainer;
}
