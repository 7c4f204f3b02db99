/*
 * Starts a monitor record with initial flags and empty rectangles.
 */
#include "ExtMonitorParams.h"

MonitorParamsInit::MonitorParamsInit() : m_nFlags(kInitialFlags) {
  m_rcMonitor.SetRectEmpty();
  m_rcWorkArea.SetRectEmpty();
}
