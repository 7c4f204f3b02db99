// What the paint managers' colour computations read of the system: the
// system colours, the screen depth and the Windows XP colour scheme with its
// visual-styles flags. The paint-manager holder answers from Windows; tests
// answer from a table of their own, so that every look's colours can be
// computed without a screen.
#ifndef ORVO_GUI_EXTPMSYSTEM_H
#define ORVO_GUI_EXTPMSYSTEM_H

#include "ExtGdiTypes.h"
#include "ExtGuiIds.h"

class ExtPmSystem {
 public:
  enum : int { kTaskBandColorCount = 7 };

  virtual ~ExtPmSystem() = default;

  // GetSysColor of a system colour index 0-49.
  virtual COLORREF SysColor(int nIndex) const = 0;
  // Bits per pixel of the screen.
  virtual int ScreenBitsPerPixel() const = 0;
  // The Windows XP colour scheme found by the last detection.
  virtual int XpColorScheme() const = 0;
  // UxTheme's IsAppThemed (false without UxTheme).
  virtual bool IsAppThemedApi() const = 0;
  // Visual styles in use and all seven "TASKBAND" colours read.
  virtual bool IsAppThemedFlag() const = 0;
  virtual void ClearAppThemedFlag() = 0;
  // Reads the scheme, the visual-styles flag and the task-band colours anew.
  virtual void DetectXpColorScheme() = 0;
  // One of the seven "TASKBAND" theme colours (edge light, edge highlight,
  // edge shadow, edge dark shadow, edge fill, fill hint, accent hint).
  virtual COLORREF TaskBandColor(int nIndex) const = 0;
};

#endif  // ORVO_GUI_EXTPMSYSTEM_H
