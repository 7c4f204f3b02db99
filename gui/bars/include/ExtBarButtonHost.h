// What a toolbar button asks of the bar that holds it. CExtToolControlBar
// answers it; a button never owns a window of its own, so everything it
// does to the screen (invalidating, capturing the mouse, opening menus
// beside itself, status prompts) goes through its bar. Tests answer it with
// a plain window.
//
// Classes in this file: CExtBarButtonHost.
#ifndef ORVO_GUI_EXTBARBUTTONHOST_H
#define ORVO_GUI_EXTBARBUTTONHOST_H

#include "afxwin.h"

class CExtBarButton;
class CExtToolControlBar;

class CExtBarButtonHost {
 public:
  virtual ~CExtBarButtonHost() {}

  // The bar's window and object.
  virtual CWnd* HostWnd() = 0;
  virtual CExtToolControlBar* HostToolBar() { return nullptr; }

  // Options of the bar (the library-wide toolbar options by default).
  virtual bool IsLargeIcons() = 0;
  virtual bool IsShowTipsOnButtons() = 0;
  virtual bool IsShowShortcutsInTips() = 0;
  virtual bool IsMenuBar() = 0;
  // No-rotation mode: the buttons never turn in a vertical layout.
  virtual bool IsNoRotateMode() = 0;

  // Where the bar is.
  virtual bool IsDockedVertically() = 0;
  virtual bool IsFloating() = 0;
  virtual bool IsLayoutRightToLeftWindow() = 0;  // WS_EX_LAYOUTRTL of the bar (or its parent)
  virtual int GetTrackAlignment() = 0;           // the drop-down side for the bar's position
  virtual bool IsFrameInHelpMode() = 0;

  // The buttons.
  virtual int GetHostButtonsCount() = 0;
  virtual int GetButtonIndex(const CExtBarButton* pButton) = 0;
  virtual int GetTrackedIndex() = 0;
  virtual void InvalidateButton(int nIndex) = 0;
  virtual void ToolbarTrackButton(int nIndex) = 0;
  virtual void CancelAllBarTracking() = 0;
  virtual void UpdateButtonCmdUI(int nIndex) = 0;
  // The bar's layout after a button changed its command.
  virtual void RecalcAfterCmdChange() = 0;
  virtual COLORREF OnQueryButtonTextColor(CExtBarButton* pButton) = 0;
  virtual HFONT GetBarFont(bool bVertical) = 0;
  // The frame's status line: a command's prompt, or the idle message.
  virtual void SetStatusPrompt(UINT nCmdId) = 0;
  // The floating bar's frame comes forward before a menu opens.
  virtual void ActivateFloatingFrame() = 0;
  // Mouse capture through the bar.
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  // Draws the tracked button into a popup menu's window where the menu
  // covers it (the popup's joined-area painter).
  virtual void PaintTrackedButtonInto(CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen) = 0;
  // Context help over a menu button: whether the bar's frame can run the
  // help loop over the button's open menu (a dock site with a frame menu),
  // and the loop itself, which answers the help id chosen (-3: none).
  virtual bool CanRunHelpMenuLoop() { return false; }
  virtual int RunHelpMenuLoop() { return -3; }
};

#endif  // ORVO_GUI_EXTBARBUTTONHOST_H
