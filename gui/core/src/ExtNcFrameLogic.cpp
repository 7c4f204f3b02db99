/*
 * Makes the decisions for a custom window frame without touching a window: hit testing, button
 * state, client area and which system command a click means. A click goes from TrackedButtonAt to
 * Press, which stores the command, and then to Release, which returns the command to carry out or
 * 0. The hovered and pressed commands are the state kept between calls, with 0 for none. The free
 * functions work from their arguments alone.
 */
#include "ExtNcFrameLogic.h"

#include <cstdint>

#ifdef _WIN32
// Stops a Windows build if one of these constants differs from the SDK value it mirrors.
static_assert(ExtNcFrame::kScClose == SC_CLOSE && ExtNcFrame::kScMaximize == SC_MAXIMIZE &&
                  ExtNcFrame::kScMinimize == SC_MINIMIZE && ExtNcFrame::kScRestore == SC_RESTORE &&
                  ExtNcFrame::kScContextHelp == SC_CONTEXTHELP,
              "system commands");
static_assert(ExtNcFrame::kHtClose == HTCLOSE && ExtNcFrame::kHtMinButton == HTMINBUTTON &&
                  ExtNcFrame::kHtMaxButton == HTMAXBUTTON && ExtNcFrame::kHtHelp == HTHELP &&
                  ExtNcFrame::kHtCaption == HTCAPTION && ExtNcFrame::kHtClient == HTCLIENT && ExtNcFrame::kHtSysMenu == HTSYSMENU &&
                  ExtNcFrame::kHtTopLeft == HTTOPLEFT && ExtNcFrame::kHtBottomRight == HTBOTTOMRIGHT,
              "hit-test codes");
static_assert(ExtNcFrame::kWsMaximizeBox == WS_MAXIMIZEBOX && ExtNcFrame::kWsMinimizeBox == WS_MINIMIZEBOX &&
                  ExtNcFrame::kWsThickFrame == WS_THICKFRAME && ExtNcFrame::kWsSysMenu == WS_SYSMENU &&
                  ExtNcFrame::kWsCaption == WS_CAPTION && ExtNcFrame::kWsBorder == WS_BORDER &&
                  ExtNcFrame::kSwShowMinimized == SW_SHOWMINIMIZED &&
                  ExtNcFrame::kSwShowMinNoActive == SW_SHOWMINNOACTIVE && ExtNcFrame::kSwRestore == SW_RESTORE,
              "styles and show commands");
#endif

namespace ExtNcFrame {

// Where rectangles overlap, close wins over maximize and maximize over minimize. The help button
// is not tracked here, though NcHitTest reports it.
UINT CaptionRects::TrackedButtonAt(const POINT& pt) const {
  if (close.PtInRect(pt))
    return kScClose;
  if (maximize.PtInRect(pt))
    return kScMaximize;
  if (minimize.PtInRect(pt))
    return kScMinimize;
  return 0;
}

// True only when the hovered button changed, so a caller can skip repainting on other mouse moves.
bool ExtNcCaptionButtons::Hover(UINT nCmd) {
  if (nCmd == m_nHovered)
    return false;
  m_nHovered = nCmd;
  return true;
}

bool ExtNcCaptionButtons::Press(UINT nCmd) {
  m_nPressed = nCmd;
  return m_nPressed != 0;
}

// Yields a command only when the mouse is released over the button that was pressed.
UINT ExtNcCaptionButtons::Release(UINT nCmdUnder, bool bMaximized, bool bCommandEnabled,
                                  bool bCounterpartEnabled) {
  UINT nPressed = m_nPressed;
  const bool bOverIt = nPressed != 0 && nCmdUnder == nPressed;
  // Cleared before any return, so dragging off a button and letting go leaves nothing pressed or
  // hot.
  m_nHovered = 0;
  m_nPressed = 0;
  if (!bOverIt)
    return 0;
  // One button serves both commands; on a maximized window its press means restore.
  if (nPressed == kScMaximize && bMaximized)
    nPressed = kScRestore;
  const bool bMaxOrRestore = nPressed == kScMaximize || nPressed == kScRestore;
  // For maximize and restore it is enough that either of the two is enabled. Close and minimize
  // need their own flag.
  if (!bCommandEnabled && !(bMaxOrRestore && bCounterpartEnabled))
    return 0;
  return nPressed;
}

void ExtNcCaptionButtons::CaptureLost() {
  m_nHovered = 0;
  m_nPressed = 0;
}

// A disabled button counts as absent. A pressed one stays pressed while the pointer is elsewhere,
// and no button turns hot during a press.
ButtonState ExtNcCaptionButtons::StateOf(UINT nCmd, bool bHasRect, bool bEnabled) const {
  if (!bHasRect || !bEnabled)
    return kAbsent;
  if (nCmd == m_nPressed)
    return kPressed;
  if (nCmd == m_nHovered && m_nPressed == 0)
    return kHot;
  return kNormal;
}

std::string NcButtonTipText(UINT nCmd, bool bMaximized) {
  switch (nCmd) {
    case kScClose: return "Close";
    case kScMinimize: return "Minimize";
    case kScMaximize:
    case kScRestore: return bMaximized ? "Restore" : "Maximize";
    default: return std::string();
  }
}

// The first rectangle containing the point wins: the caption buttons, then the others in the order
// given.
int NcHitTest(const POINT& pt, const CaptionRects& buttons, const std::vector<HitRect>& others) {
  const HitRect first[] = {{kHtClose, buttons.close},
                           {kHtMinButton, buttons.minimize},
                           {kHtMaxButton, buttons.maximize},
                           {kHtHelp, buttons.help}};
  for (const HitRect& h : first)
    if (h.rc.PtInRect(pt))
      return h.nCode;
  for (const HitRect& h : others)
    if (h.rc.PtInRect(pt))
      return h.nCode;
  return kHtNowhere;
}

CRect NcClientRect(const RECT& rcWindow, const RECT& rcMargins) {
  const long long left = static_cast<long long>(rcWindow.left) + rcMargins.left;
  const long long top = static_cast<long long>(rcWindow.top) + rcMargins.top;
  const long long right = static_cast<long long>(rcWindow.right) - rcMargins.right;
  const long long bottom = static_cast<long long>(rcWindow.bottom) - rcMargins.bottom;
  // Margins wider than the window, or edges outside int, give an empty rectangle at the window's
  // top left. A window 10 wide with margins of 6 and 6 would have left 6 beyond right 4.
  if (left > right || top > bottom || left < INT32_MIN || right > INT32_MAX || top < INT32_MIN ||
      bottom > INT32_MAX)
    return CRect(rcWindow.left, rcWindow.top, rcWindow.left, rcWindow.top);
  return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
               static_cast<int>(bottom));
}

// Minimize depends on its style bit alone. Maximize needs its bit and then passes the same size
// tests as restore, while commands not listed are enabled.
bool NcCommandEnabled(UINT nCmd, const CommandFacts& facts) {
  switch (nCmd) {
    case kScMinimize:
      return (facts.dwStyle & kWsMinimizeBox) != 0;
    case kScMaximize:
      if ((facts.dwStyle & kWsMaximizeBox) == 0)
        return false;
      break;
    case kScRestore:
      break;
    default:
      return true;
  }
  // A nonzero reply settles it before the show state or track sizes are looked at.
  if (facts.lMinMaxReply != 0)
    return true;
  if (nCmd == kScRestore && (facts.nShowCmd == kSwShowMinimized ||
                             facts.nShowCmd == kSwShowMinNoActive || facts.nShowCmd == kSwRestore))
    return true;
  // Both directions need room to grow; a window fixed in either one fails.
  return facts.minTrack.cx < facts.maxTrack.cx && facts.minTrack.cy < facts.maxTrack.cy;
}

// On the caption either flag lets the double click through, and bMaximized alone picks the
// command.
UINT NcDoubleClickCommand(int nHitCode, bool bMaximized, bool bRestoreEnabled,
                          bool bMaximizeEnabled, bool bCloseEnabled) {
  if (nHitCode == kHtCaption && (bRestoreEnabled || bMaximizeEnabled))
    return bMaximized ? kScRestore : kScMaximize;
  if (nHitCode == kHtSysMenu && bCloseEnabled)
    return kScClose;
  return 0;
}

}  // namespace ExtNcFrame
