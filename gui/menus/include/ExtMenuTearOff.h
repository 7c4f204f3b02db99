// Tearing a popup menu off into a floating window. A press on the menu's
// tear-off bar runs the drag (CExtPopupMenuWnd::DoTearOff): a listener on
// the stack becomes the thread's active tear-off listener, so that the
// menu hooks give it every mouse and key event first, and it tells the
// menu's command receiver each phase with the registered message
// g_nMsgTearOff (wParam = the listener, sent only on this thread):
//   phase 0 (starting): the receiver makes the floating window and stores
//     it in m_hWndFloating; without one the drag ends at once, nothing torn;
//   phase 1 (dragging): with every step of the drag;
//   phase 2 (finished): once, when the drag has ended.
// Dragged out of the area round the bar, the menu hides and the floating
// window follows the cursor (its top-left 30, 10 up-left of it); dragged
// back, the menu shows again and the window hides. Releasing the button
// or pressing a key ends the drag; when it ended outside, the menu closes
// and the floating window stays where it was dragged.
//
// The floating window is a control bar (ExtTearOffBar.h): the drag hides,
// floats and shows the bar through its dock site, and hooks its floating
// frame (whose moves it hears of through g_nMsgCustomFloatPos). Any other
// window, and a bar without a dock site, cancels the drag at its first
// step: nothing is torn off and the menu stays.
//
// The listener reads its menu only through the menu's saved HWND, and the
// bar only through its window's handle: the receiver's answers may close
// the menu and delete it, and floating may destroy the bar's old frame.
//
// Classes in this file: CExtPopupMenuWnd::TEAROFFNOTIFICATON.
#ifndef ORVO_GUI_EXTMENUTEAROFF_H
#define ORVO_GUI_EXTMENUTEAROFF_H

#ifndef _WIN32
#error "ExtMenuTearOff.h is for the Windows builds"
#endif

#include "ExtHookSink.h"
#include "ExtPopupMenuWnd.h"
#include "ExtTearOffBar.h"
#include "MenuTrackingState.h"
#include "TearOffTracker.h"

class CExtPopupMenuWnd::TEAROFFNOTIFICATON : public CExtHookSink, public CExtPopupMenuTearOffListener {
 public:
  // The drag of pMenu's bar, pressed at ptStart (screen).
  TEAROFFNOTIFICATON(CExtPopupMenuWnd* pMenu, POINT ptStart);
  // Leaves every window it hooked and lets the mouse go.
  ~TEAROFFNOTIFICATON() override;

  // Phase 0, then the drag loop; true when the menu was torn off (the drag
  // ended outside the area).
  virtual bool Start();
  virtual bool RunDragLoop();
  // One step with the cursor where it is now.
  virtual void DragStep(bool bFinal);
  virtual bool IsPointInTearOffArea(POINT ptScreen) const;

  // The menu hooks' events while this listener is active (true eats).
  bool OnMouseWheel(UINT nMessage, const MOUSEHOOKSTRUCT* pInfo) override;
  bool OnMouseMove(UINT nMessage, int x, int y) override;
  bool OnMouseButton(UINT nMessage, int x, int y) override;
  bool OnKey(UINT nVirtKey, UINT nRepeat, UINT nFlags) override;
  // The hooked floating window's messages.
  bool HandleHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                           LPARAM& lParam) override;

  // The phase the notification being sent carries.
  int GetPhase() const { return m_tracker.CurrentPhase(); }
  DWORD GetFlags() const { return m_tracker.Flags(); }
  HWND GetMenuHwnd() const { return m_hWndMenu; }
  POINT GetStartPoint() const { return m_ptStart; }

  // The receiver's floating window, set in answer to phase 0.
  HWND m_hWndFloating = NULL;
  // The last rectangle the floating frame reported moving to.
  RECT m_rcCustomFloatPos{0, 0, 0, 0};

 private:
  bool IsActive() const;
  // The menu while its window is alive and still its own; else null.
  CExtPopupMenuWnd* LiveMenu() const;
  bool Notify();
  bool GetTearOffBarScreenRect(RECT& rc) const;
  void ShowMenuAgain(CExtPopupMenuWnd& menu);
  void RepaintCoveredPopups(CExtPopupMenuWnd& menu) const;
  void OnFloatingWindowChanged();
  // The floating window's bar while it lives; null for any other window.
  ExtTearOffBar* Bar() const;
  // The bar's floating frame hooked in place of whatever was hooked.
  void HookBarFrame();
  void ShowFloating(bool bShow);

  const HWND m_hWndMenu;
  const HWND m_hWndReceiver;
  HWND m_hWndHooked = NULL;
  CExtPopupMenuWnd* const m_pMenu;
  const POINT m_ptStart;
  tearoff::TearOffTracker m_tracker;
};

#endif  // ORVO_GUI_EXTMENUTEAROFF_H
