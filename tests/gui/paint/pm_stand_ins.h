// Stand-ins for the bar classes that the painters recognise by their
// run-time class name and that the library does not carry yet (toolbar
// buttons, colour buttons, toolbars, the menu bar, floating frames and
// status bars), with the facts the painters ask of them, for the paint
// tests and the gallery. Control bars and their caption buttons are the
// library's own (ExtControlBar.h); PaintTestBar is one whose caption state
// a test sets.
#pragma once

#include <vector>

#include "ExtPaintManager.h"

class CExtBarButton : public CObject, public ExtPmBarButtonFacts {
  DECLARE_DYNAMIC(CExtBarButton)

 public:
  RECT BarButtonRect() const override { return m_rc; }
  bool IsBarButtonSeparator() const override { return m_bSeparator; }
  bool IsBarDockedVertically() const override { return m_bVerticalBar; }

  RECT m_rc{0, 0, 0, 0};
  bool m_bSeparator = false;
  bool m_bVerticalBar = false;
};

class CExtBarColorButton : public CExtBarButton {
  DECLARE_DYNAMIC(CExtBarColorButton)
};

// The popup menu (a menu without a window serves the painters).
#include "ExtPopupMenuWnd.h"

#include "ExtBarNcAreaButton.h"
#include "ExtControlBar.h"

// A control bar without a window whose caption shows as active.
class PaintTestBar : public CExtControlBar {
 public:
  void SetCaptionActive(bool bOn) {
    m_nNcStateFlags = static_cast<BYTE>(bOn ? (m_nNcStateFlags | kNcFocusInside) : (m_nNcStateFlags & ~kNcFocusInside));
  }
};

class CExtToolControlBar : public CExtControlBar {
  DECLARE_DYNAMIC(CExtToolControlBar)

 public:
  bool IsBarGripperLike() const override { return m_bGripper; }
  bool IsBarDocked() const override { return m_bDocked; }
  DWORD BarToolbarOptions() const override { return m_dwToolbarOptions; }

  bool m_bGripper = true;
  bool m_bDocked = true;
  DWORD m_dwToolbarOptions = 0;
};

class CExtMenuControlBar : public CExtToolControlBar {
  DECLARE_DYNAMIC(CExtMenuControlBar)
};

// A floating frame that has no window.
class CExtMiniDockFrameWnd : public CWnd, public ExtPmMiniFrameFacts {
  DECLARE_DYNAMIC(CExtMiniDockFrameWnd)

 public:
  CObject* MiniFrameBar() const override { return m_pBar; }
  CObject* m_pBar = nullptr;
};

// A status bar without a window: its panes and options.
class CExtStatusControlBar : public CObject, public ExtPmStatusBarFacts {
  DECLARE_DYNAMIC(CExtStatusControlBar)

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
