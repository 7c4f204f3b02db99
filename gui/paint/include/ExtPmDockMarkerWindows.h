// What the paint managers' dock markers need of the marker windows, which
// the docking layer above owns: the drag code's array makes each window
// from what a marker hands over, and the hover outlines read a window's
// state through its facts. The managers never name the window class.
//
// Classes in this file: ExtPmDockMarkerWindowSpec, ExtPmDockMarkerWindows,
// ExtPmDockMarkerFacts.
#ifndef ORVO_GUI_EXTPMDOCKMARKERWINDOWS_H
#define ORVO_GUI_EXTPMDOCKMARKERWINDOWS_H

#ifndef _WIN32
#error "ExtPmDockMarkerWindows.h is for the Windows builds"
#endif

#include "ExtBitmap.h"
#include "afxwin.h"

// One marker as a window is made of it: its type (0-4), its images (the
// window copies them), its region (null: none), its place on the screen,
// and for the framed styles the outer frame and the arrow's offset in it.
struct ExtPmDockMarkerWindowSpec {
  int nType = -1;
  const CExtBitmap* pNormal = nullptr;
  const CExtBitmap* pHover = nullptr;
  const CExtBitmap* pOuter = nullptr;
  HRGN hRgn = NULL;
  RECT rcScreen{0, 0, 0, 0};
  POINT ptArrowOffset{0, 0};
  bool bOuterArrow = false;
};

// The drag code's array of marker windows.
class ExtPmDockMarkerWindows {
 public:
  virtual ~ExtPmDockMarkerWindows() = default;
  // Destroys every window and empties the array.
  virtual void RemoveAllMarkerWindows() = 0;
  // Makes a hidden window of the marker, owned by pOwner (may be null), and
  // appends it. The window takes the region: it is deleted when no window
  // could be made, and then the answer is false.
  virtual bool AppendMarkerWindow(CWnd* pOwner, const ExtPmDockMarkerWindowSpec& spec) = 0;
};

// What the hover outlines read of a marker window.
class ExtPmDockMarkerFacts {
 public:
  virtual ~ExtPmDockMarkerFacts() = default;
  // The marker type 0-4.
  virtual int DockMarkerType() const = 0;
  // The pointer is over this marker.
  virtual bool IsDockMarkerHot() const = 0;
  // For the centre marker: the window of its hot arm, or null.
  virtual HWND DockMarkerHotArrow() const = 0;
};

#endif  // ORVO_GUI_EXTPMDOCKMARKERWINDOWS_H
