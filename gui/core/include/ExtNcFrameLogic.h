// The decisions of a themed non-client frame, apart from any window so
// that they run under the sanitizers: which caption button is hovered and
// pressed and what a release sends, the state each button is painted in,
// the tip text, the hit test over the frame's rectangles, and the client
// rectangle that the margins leave.
//
// Classes in this file: ExtNcCaptionButtons. Functions: NcButtonTipText,
// NcHitTest, NcClientRect, NcCommandForRelease.
#ifndef ORVO_GUI_EXTNCFRAMELOGIC_H
#define ORVO_GUI_EXTNCFRAMELOGIC_H

#include <string>
#include <vector>

#include "atltypes.h"

namespace ExtNcFrame {

// System commands and hit-test codes, with the values of the Windows headers
// (checked against them in the Windows builds).
enum : UINT {
  kScMinimize = 0xF020,
  kScMaximize = 0xF030,
  kScClose = 0xF060,
  kScRestore = 0xF120,
  kScContextHelp = 0xF180,
};
enum : int {
  kHtNowhere = 0,
  kHtClient = 1,
  kHtCaption = 2,
  kHtSysMenu = 3,
  kHtMinButton = 8,
  kHtMaxButton = 9,
  kHtLeft = 10,
  kHtRight = 11,
  kHtTop = 12,
  kHtTopLeft = 13,
  kHtTopRight = 14,
  kHtBottom = 15,
  kHtBottomLeft = 16,
  kHtBottomRight = 17,
  kHtClose = 20,
  kHtHelp = 21,
};

// Window styles and placement show commands the decisions read.
enum : DWORD {
  kWsMaximizeBox = 0x00010000,
  kWsMinimizeBox = 0x00020000,
  kWsThickFrame = 0x00040000,
  kWsSysMenu = 0x00080000,
  kWsCaption = 0x00C00000,
  kWsBorder = 0x00800000,
};
enum : UINT { kSwShowMinimized = 2, kSwShowMinNoActive = 7, kSwRestore = 9 };

// Painting states of a caption button.
enum ButtonState : int { kAbsent = 0, kNormal = 1, kHot = 2, kPressed = 3 };

// The caption buttons' rectangles in window coordinates (empty = none).
struct CaptionRects {
  CRect close, maximize, minimize, help;
  // The button command under the point among close, maximize/restore and
  // minimize (help is not tracked); 0 for none.
  UINT TrackedButtonAt(const POINT& pt) const;
};

// Hover and press of the caption buttons, and what the mouse does to them.
class ExtNcCaptionButtons {
 public:
  UINT Hovered() const { return m_nHovered; }
  UINT Pressed() const { return m_nPressed; }

  // The pointer is over nCmd (0: no button). True when the hovered button
  // changed (the frame is repainted, the tip shown or hidden).
  bool Hover(UINT nCmd);
  // The left button went down over nCmd (0: none); true when a button is
  // now pressed (the mouse is captured).
  bool Press(UINT nCmd);
  // The left button came up over nCmdUnder: the command to send (0 for
  // none). A pressed maximize of a maximized window is a restore; nothing
  // is sent unless the release is over the pressed button and its command
  // (or, for maximize and restore, the counterpart) is enabled.
  UINT Release(UINT nCmdUnder, bool bMaximized, bool bCommandEnabled, bool bCounterpartEnabled);
  // Capture went elsewhere: nothing is hovered or pressed any more.
  void CaptureLost();

  // 0 absent (no rectangle or not enabled), 3 pressed, 2 hot (hovered while
  // nothing is pressed), 1 normal.
  ButtonState StateOf(UINT nCmd, bool bHasRect, bool bEnabled) const;

 private:
  UINT m_nHovered = 0;
  UINT m_nPressed = 0;
};

// "Close", "Minimize", "Maximize" or "Restore" (a maximized window's
// maximize button restores); empty for other commands.
std::string NcButtonTipText(UINT nCmd, bool bMaximized);

// One rectangle of the frame that answers a hit-test code.
struct HitRect {
  int nCode;
  CRect rc;
};
// The buttons first (close, minimize, maximize, help), then the given
// rectangles in order; the first holding the point decides. kHtNowhere when
// none does (the window's own hit test then answers).
int NcHitTest(const POINT& pt, const CaptionRects& buttons, const std::vector<HitRect>& others);

// The client rectangle that a window rectangle keeps inside the margins
// (left, top including the caption, right, bottom); empty at the window's
// top-left when the margins do not fit, never inverted.
CRect NcClientRect(const RECT& rcWindow, const RECT& rcMargins);

// Whether a caption command may run, from what the window says of itself:
// its style, its answer to WM_GETMINMAXINFO (non-zero: it did not take the
// message, so the system's limits stand), the tracking limits it left, and
// its placement's show command.
struct CommandFacts {
  DWORD dwStyle = 0;
  LRESULT lMinMaxReply = 0;
  SIZE minTrack = {0, 0};
  SIZE maxTrack = {0, 0};
  UINT nShowCmd = 1;
};
bool NcCommandEnabled(UINT nCmd, const CommandFacts& facts);

// A double click on the frame: the command to send for the caption (restore
// when maximized, else maximize, when that one is enabled) or the system
// menu (close, when enabled); 0 when the click is left to the window.
UINT NcDoubleClickCommand(int nHitCode, bool bMaximized, bool bRestoreEnabled,
                          bool bMaximizeEnabled, bool bCloseEnabled);

}  // namespace ExtNcFrame

#endif  // ORVO_GUI_EXTNCFRAMELOGIC_H
