// Stand-ins without a window for the bar classes that the painters
// recognise by their run-time class name, with the facts the painters ask
// of them, for the paint tests and the gallery. Control bars, their
// caption buttons, toolbars, the menu bar, toolbar buttons, the colour
// button, the status bar and the floating frame are the library's own
// (ExtControlBar.h, ExtToolControlBar.h, ExtMenuControlBar.h,
// ExtBarColorButton.h, ExtStatusControlBar.h, ExtMiniDockFrameWnd.h);
// PaintTestBar, PaintTestToolBar, PaintTestMenuBar, PaintTestStatusBar,
// PaintTestBarButton, PaintTestColorButton and PaintTestMiniFrame are ones
// without a window whose state a test sets.
#pragma once

#include <vector>

#include "ExtBarButton.h"
#include "ExtBarColorButton.h"
#include "ExtPaintManager.h"

// A toolbar button without a bar whose place and kind a test sets (the
// library's own button asks its bar for both).
class PaintTestBarButton : public CExtBarButton {
 public:
  RECT BarButtonRect() const override { return m_rcButton; }
  bool IsBarButtonSeparator() const override { return m_bSeparator; }
  bool IsBarDockedVertically() const override { return m_bVerticalBar; }
  CObject* BarButtonToolbar() const override { return m_pToolbar; }

  RECT m_rcButton{0, 0, 0, 0};
  bool m_bSeparator = false;
  bool m_bVerticalBar = false;
  // The window that stands for the button's toolbar (none by default).
  CObject* m_pToolbar = nullptr;
};

// The library's colour button without a bar, placed as a test sets.
class PaintTestColorButton : public CExtBarColorButton {
 public:
  RECT BarButtonRect() const override { return m_rcButton; }
  bool IsBarButtonSeparator() const override { return false; }
  bool IsBarDockedVertically() const override { return m_bVerticalBar; }

  RECT m_rcButton{0, 0, 0, 0};
  bool m_bVerticalBar = false;
};

// The popup menu (a menu without a window serves the painters).
#include "ExtPopupMenuWnd.h"

#include "ExtBarNcAreaButton.h"
#include "ExtControlBar.h"
#include "ExtMenuControlBar.h"
#include "ExtMiniDockFrameWnd.h"
#include "ExtStatusControlBar.h"
#include "ExtToolControlBar.h"

// A control bar without a window whose caption shows as active.
class PaintTestBar : public CExtControlBar {
 public:
  void SetCaptionActive(bool bOn) {
    m_nNcStateFlags = static_cast<BYTE>(bOn ? (m_nNcStateFlags | kNcFocusInside) : (m_nNcStateFlags & ~kNcFocusInside));
  }
};

// A toolbar without a window whose gripper, docking and options a test
// sets (the library's own toolbar reads them from its window and dock site).
class PaintTestToolBar : public CExtToolControlBar {
 public:
  bool IsBarGripperLike() const override { return m_bGripper; }
  bool IsBarDocked() const override { return m_bDocked; }
  bool IsBarFloating() const override { return !m_bDocked; }
  DWORD BarToolbarOptions() const override { return m_dwToolbarOptions; }
  bool IsToolbarFloating() const override { return !m_bDocked; }

  bool m_bGripper = true;
  bool m_bDocked = true;
  DWORD m_dwToolbarOptions = 0;
};

// A menu bar without a window, docked, with a gripper (the painters leave
// the gripper of a menu bar out).
class PaintTestMenuBar : public CExtMenuControlBar {
 public:
  bool IsBarGripperLike() const override { return true; }
  bool IsBarDocked() const override { return true; }
  DWORD BarToolbarOptions() const override { return 0; }
  bool IsToolbarFloating() const override { return false; }
};

// The library's floating frame without a window, holding the bar a test
// gives it (the looks tell floating frames by their run-time class).
class PaintTestMiniFrame : public CExtMiniDockFrameWnd {
 public:
  CObject* MiniFrameBar() const override { return m_pBar; }
  CObject* m_pBar = nullptr;
};

// The library's status bar without a window: the panes and options a
// test sets (the bar itself reads them from its control).
class PaintTestStatusBar : public CExtStatusControlBar {
 public:
  struct Pane {
    RECT rc;
    int nKind;
  };
  int PaneCount() const override { return static_cast<int>(m_panes.size()); }
  RECT PaneRect(int nIndex) const override { return m_panes[static_cast<size_t>(nIndex)].rc; }
  int PaneKind(int nIndex) const override { return m_panes[static_cast<size_t>(nIndex)].nKind; }
  DWORD StatusBarOptions() const override { return m_dwOptions; }
  RECT StatusBarClientRect() const override { return m_rcClient; }

  std::vector<Pane> m_panes;
  DWORD m_dwOptions = 0;
  RECT m_rcClient{0, 0, 0, 0};
};
