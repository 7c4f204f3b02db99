// The monitor and work-area rectangles of the screen a window is on, as
// toolbar placement reads them. The paint-manager layer fills the record
// for a window.
//
// Classes in this file: MonitorParamsInit.
#ifndef ORVO_GUI_EXTMONITORPARAMS_H
#define ORVO_GUI_EXTMONITORPARAMS_H

#include "atltypes.h"

struct MonitorParamsInit {
  // Construction empties both rectangles and sets bit 0 of the flag byte;
  // the query that fills the record owns the flags' meaning.
  enum : BYTE { kInitialFlags = 0x01 };

  MonitorParamsInit();

  CRect m_rcMonitor;
  CRect m_rcWorkArea;
  BYTE m_nFlags;
};

#endif  // ORVO_GUI_EXTMONITORPARAMS_H
