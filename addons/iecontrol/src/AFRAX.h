// CAFRAX, the Internet Explorer control: a page calls Download(peer, path)
// and the main program starts as a hand-over process. It keeps no data and
// shows a placeholder picture.
#pragma once

#include <atlctl.h>

#include "Orvo5AFRAX.h"

// Gives a browser container one embeddable control: the ATL base templates supply embedding,
// activation, persistence and view interfaces, while error-info support, Download and drawing are
// hand-written. Clients reach an interface only through the COM map, so a new base also needs an
// entry there. IOleWindow and IPersist come in through two bases each, so their entries name the
// branch to cast through. Script calls go through IDispatchImpl, which resolves names from type
// library version 1.0. The literal 103 must stay equal to IDR_AFRAX in resource.h, which this
// header does not include.
class CAFRAX : public CComObjectRootEx<CComSingleThreadModel>,
               public IDispatchImpl<IAFRAX, &IID_IAFRAX, &LIBID_Orvo5AFRAXLib, 1, 0>,
               public IPersistStreamInitImpl<CAFRAX>,
               public IOleControlImpl<CAFRAX>,
               public IOleObjectImpl<CAFRAX>,
               public IOleInPlaceActiveObjectImpl<CAFRAX>,
               public IViewObjectExImpl<CAFRAX>,
               public IOleInPlaceObjectWindowlessImpl<CAFRAX>,
               public ISupportErrorInfo,
               public IPersistStorageImpl<CAFRAX>,
               public ISpecifyPropertyPagesImpl<CAFRAX>,
               public IQuickActivateImpl<CAFRAX>,
               public IDataObjectImpl<CAFRAX>,
               public IProvideClassInfo2Impl<&CLSID_AFRAX, nullptr, &LIBID_Orvo5AFRAXLib>,
               public CComCoClass<CAFRAX, &CLSID_AFRAX>,
               public CComControl<CAFRAX> {
 public:
  // recompose on resize, can't link inside, inside-out, activate when
  // visible, set client site first
  DECLARE_OLEMISC_STATUS(OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                         OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST)
  DECLARE_REGISTRY_RESOURCEID(103)

  BEGIN_COM_MAP(CAFRAX)
    COM_INTERFACE_ENTRY(IAFRAX)
    COM_INTERFACE_ENTRY(IDispatch)
    COM_INTERFACE_ENTRY(IViewObjectEx)
    COM_INTERFACE_ENTRY(IViewObject2)
    COM_INTERFACE_ENTRY(IViewObject)
    COM_INTERFACE_ENTRY(IOleInPlaceObjectWindowless)
    COM_INTERFACE_ENTRY(IOleInPlaceObject)
    COM_INTERFACE_ENTRY2(IOleWindow, IOleInPlaceObjectWindowless)
    COM_INTERFACE_ENTRY(IOleInPlaceActiveObject)
    COM_INTERFACE_ENTRY(IOleControl)
    COM_INTERFACE_ENTRY(IOleObject)
    COM_INTERFACE_ENTRY(IPersistStreamInit)
    COM_INTERFACE_ENTRY2(IPersist, IPersistStreamInit)
    COM_INTERFACE_ENTRY(ISupportErrorInfo)
    COM_INTERFACE_ENTRY(ISpecifyPropertyPages)
    COM_INTERFACE_ENTRY(IQuickActivate)
    COM_INTERFACE_ENTRY(IPersistStorage)
    COM_INTERFACE_ENTRY(IDataObject)
    COM_INTERFACE_ENTRY(IProvideClassInfo)
    COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  BEGIN_PROP_MAP(CAFRAX)
  END_PROP_MAP()

  BEGIN_MSG_MAP(CAFRAX)
    CHAIN_MSG_MAP(CComControl<CAFRAX>)
  END_MSG_MAP()

  // ISupportErrorInfo
  STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) override;

  // IAFRAX
  STDMETHOD(Download)(BSTR peer, BSTR path) override;

  // ATL calls this for the control's own window and for a container's view requests alike, so the
  // picture is placed by di.prcBounds and must not assume an origin of 0,0. Bounds from 10 to 110
  // across centre the text at x = 60.
  HRESULT OnDraw(ATL_DRAWINFO& di);
};
