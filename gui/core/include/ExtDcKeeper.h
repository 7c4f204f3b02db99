// Keeps a DC as its caller gave it: saves the DC's state (colours, modes,
// font, selected objects, origins and clip region) on construction and puts
// it back on destruction, on every path out of the code that changes it.
//
// Classes in this file: ExtDcKeeper.
#ifndef ORVO_GUI_EXTDCKEEPER_H
#define ORVO_GUI_EXTDCKEEPER_H

#ifndef _WIN32
#error "ExtDcKeeper.h is for the Windows builds"
#endif

#include "afxwintypes.h"

// Objects the code creates and selects must outlive the keeper (declare
// them before it) so that they are deselected before they are deleted.
class ExtDcKeeper {
 public:
  explicit ExtDcKeeper(HDC hDC) : m_hDC(hDC), m_nSaved(hDC != NULL ? ::SaveDC(hDC) : 0) {}
  ~ExtDcKeeper() { Restore(); }
  ExtDcKeeper(const ExtDcKeeper&) = delete;
  ExtDcKeeper& operator=(const ExtDcKeeper&) = delete;

  // Puts the DC back now (once).
  void Restore() {
    if (m_nSaved != 0) ::RestoreDC(m_hDC, m_nSaved);
    m_nSaved = 0;
  }

 private:
  HDC m_hDC;
  int m_nSaved;
};

#endif  // ORVO_GUI_EXTDCKEEPER_H
