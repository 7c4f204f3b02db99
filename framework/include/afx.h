// The framework's core: everything that has no window in it.
//
// Headers gathered here: afxwintypes.h (Windows types), afxdefs.h
// (diagnostics, POSITION), afxstr.h (CString), atltypes.h (CPoint, CSize,
// CRect), afxobject.h (CObject, run-time classes), afxexcept.h (exceptions),
// afxfile.h (CFile family), afxarchive.h (CArchive). The collections are in
// afxcoll.h and afxtempl.h, synchronisation in afxmt.h, worker threads in
// afxthread.h.
#ifndef ORVO_AFX_H
#define ORVO_AFX_H

#include "afxwintypes.h"
#include "afxdefs.h"
#include "afxstr.h"
#include "atltypes.h"
#include "afxobject.h"
#include "afxexcept.h"
#include "afxfile.h"
#include "afxarchive.h"

// The module whose resources string lookups use (CString::LoadString).
// Defaults to the executable; the application object may change it.
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AFXAPI AfxGetInstanceHandle();
void AFXAPI _AfxSetInstanceHandle(HINSTANCE hInstance);

// The framework's own text for a standard id (AFX_IDS_IDLEMESSAGE, the
// system-command prompts 0xEF00-0xEF13, the ID_FILE_/ID_EDIT_/ID_WINDOW_
// prompts ...), or NULL. LoadString falls back on it.
LPCTSTR AFXAPI AfxGetStandardString(UINT nID);

#endif  // ORVO_AFX_H
