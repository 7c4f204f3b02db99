// The monitor and work-area rectangles of the screen a window is on: the
// one record that the paint-manager layer's monitor queries fill
// (GetMonitorParmsForWindow and its kin, ExtPmMonitor.h) and that toolbar
// placement, menus, tips and floating frames read.
//
// Classes in this file: MonitorParamsInit.
#ifndef ORVO_GUI_EXTMONITORPARAMS_H
#define ORVO_GUI_EXTMONITORPARAMS_H

#include "atltypes.h"

struct MonitorParamsInit {
  // Bit 0 of the flag byte: the monitor is the primary one. Construction
  // empties both rectangles and sets it (the desktop, which stands in where
  // the system has no monitor functions, is the primary screen); a query
  // clears it for any other monitor.
  enum : BYTE { kPrimary = 0x01, kInitialFlags = kPrimary };

  MonitorParamsInit();

  CRect m_rcMonitor;
  CRect m_rcWorkArea;
  BYTE m_nFlags;
};

#endif  // ORVO_GUI_EXTMONITORPARAMS_H
