// Kind tests of the bar code for classes that other parts of the layer (and
// the bar layer above it) define: nested containers and their dock bars,
// run-time bars, the library's floating frame, panel bars. The test goes by
// run-time class name, so it answers false while a program does not carry
// the class.
//
// Functions in this file: ExtIsKindOfNamed, ExtIsNestedContainer,
// ExtIsNestedDockBar, ExtIsLibraryMiniFrame, ExtIsRunTimeBar, ExtIsPanelBar.
#ifndef ORVO_GUI_EXTBARKINDS_H
#define ORVO_GUI_EXTBARKINDS_H

#include "afxwin.h"

inline bool ExtIsKindOfNamed(const CObject* pObject, const char* pszClass) {
  if (pObject == nullptr) return false;
  const CRuntimeClass* pClass = CRuntimeClass::FromName(pszClass);
  return pClass != nullptr && pObject->IsKindOf(pClass);
}
inline bool ExtIsNestedContainer(const CObject* p) { return ExtIsKindOfNamed(p, "CExtDynControlBar"); }
inline bool ExtIsNestedDockBar(const CObject* p) { return ExtIsKindOfNamed(p, "CExtDockDynBar"); }
inline bool ExtIsLibraryMiniFrame(const CObject* p) { return ExtIsKindOfNamed(p, "CExtMiniDockFrameWnd"); }
inline bool ExtIsRunTimeBar(const CObject* p) { return ExtIsKindOfNamed(p, "CExtDynamicControlBar"); }
inline bool ExtIsPanelBar(const CObject* p) { return ExtIsKindOfNamed(p, "CExtPanelControlBar"); }
inline bool ExtIsToolBar(const CObject* p) { return ExtIsKindOfNamed(p, "CExtToolControlBar"); }

#endif  // ORVO_GUI_EXTBARKINDS_H
