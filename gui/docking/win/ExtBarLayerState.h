// The bar layer's process-wide state, built by its start-up step right after
// the library's own statics (ExtLibraryStatics.h) and destroyed at exit
// before them: the list of all control bars, the map of dock bar ids to the
// side styles of bars docked there, the map of frames whose docking is
// locked, the layer's two option bytes, the two arrays of dock-marker
// windows of a drag, the current drag's bar, the tracking mode and the
// switches. Everything here belongs to the GUI thread (the thread that built
// it); the bar code refuses changes from any other.
//
// Classes in this file: ExtBarLayerState. Functions: ExtBarLayer,
// ExtDockSideStyle, ExtUpdateChildBarIdle.
#ifndef ORVO_GUI_EXTBARLAYERSTATE_H
#define ORVO_GUI_EXTBARLAYERSTATE_H

#include <memory>
#include <vector>

#include "ExtDynDockMarkerWnd.h"
#include "afxtempl.h"
#include "afxwin.h"

class CExtControlBar;

struct ExtBarLayerState {
  ExtBarLayerState();
  ~ExtBarLayerState();
  ExtBarLayerState(const ExtBarLayerState&) = delete;
  ExtBarLayerState& operator=(const ExtBarLayerState&) = delete;

  DWORD dwGuiThreadId;
  CArray<CExtControlBar*, CExtControlBar*> arrAllBars;
  CMap<UINT, UINT, DWORD, DWORD> mapDockSideStyles;
  CMap<HWND, HWND, WORD, WORD> mapLockedFrames;
  BYTE nOptionsA;
  BYTE nOptionsB;
  CExtDynDockMarkerWndArray outerMarkers;
  CExtDynDockMarkerWndArray crossMarkers;  // its m_hWndDock: the window the cross stands over
  std::unique_ptr<CWnd> pMarkerOwner;      // the hidden owner of the markers and highlights
  CExtControlBar* pDraggedBar;
  CExtControlBar* pFloatingBar;  // the bar FloatBar is floating (null outside it)
  int nFixedModeMoveResult;  // what the last drag step of a toolbar did to its row (0, 1, 2)
  bool bDragStepRunning;     // a drag step runs (it may pump messages)
  int nTrackingMode;
  bool bLayoutLock;
  bool bIdleDuringTracking;
  bool bCustomNcQuery;
  bool bClassRegistered;
  bool bCmdManagerStatusTips;  // status prompts from the command items (on)
  bool bTipsOn;                // caption-button tips in the library's tip window (on)
};

// The state; never null once the layer's start-up ran (which is before any
// static object of the program is built).
ExtBarLayerState& ExtBarLayer();
// The side style of bars docked in a dock bar (0 for other ids).
DWORD ExtDockSideStyle(UINT nDockBarId);
// The idle update of a library bar among a window's children (a dialog's
// bars; the layer's start-up installs it with the dialogs' routine): false
// for any other bar (ExtControlBarQueries.cpp).
bool ExtUpdateChildBarIdle(CWnd* pBar, bool bDisableIfNoHandler);

#endif  // ORVO_GUI_EXTBARLAYERSTATE_H
