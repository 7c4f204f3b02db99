// What the menu tear-off needs of the floating control bar a receiver
// answers with. The control bars live in a layer above the menus: the
// library's control bar implements this, and the tear-off finds it on the
// floating window's object.
//
// Classes in this file: ExtTearOffBar.
#ifndef ORVO_GUI_EXTTEAROFFBAR_H
#define ORVO_GUI_EXTTEAROFFBAR_H

#ifndef _WIN32
#error "ExtTearOffBar.h is for the Windows builds"
#endif

#include <windows.h>

class ExtTearOffBar {
 public:
  virtual ~ExtTearOffBar() = default;
  // The bar can be floated: it is docked to a frame's dock site.
  virtual bool TearOffBarReady() const = 0;
  virtual bool TearOffBarVisible() const = 0;
  // Shows or hides the bar at once (with its floating frame).
  virtual void TearOffBarShow(bool bShow) = 0;
  // Floats the bar, top-aligned, with its frame's top-left at the screen
  // point; a bar alone in its floating frame only moves that frame.
  virtual void TearOffBarFloatAt(POINT ptScreen) = 0;
  virtual bool TearOffBarFloating() const = 0;
  // The frame that holds the bar (its floating frame while it floats).
  virtual HWND TearOffBarFrame() const = 0;
};

#endif  // ORVO_GUI_EXTTEAROFFBAR_H
