// The process-wide state of popup-menu tracking: the one tracked top-level
// menu, the level that has the input, the menu whose opening animation
// holds all input back, the thread hooks that feed the tracked menu its
// mouse and keys, the caller's result slot of a modal track, and the tip
// window that menus, buttons and bars share.
//
// Lifetime: the tracked menu is a heap object owned by this state from the
// moment TrackPopupMenu accepted it; Close destroys its window and deletes
// it. Anything that may close the menu (a send to the receiver, a command,
// DestroyWindow) can thus delete the object of the caller: callers keep the
// menu's HWND and test that, never the object, afterwards.
//
// Classes in this file: MenuTrackingState, CExtPopupMenuTearOffListener.
// Functions: MenuHookInstall, MenuHookProcMouse, MenuHookProcKeyboard,
// MenuHookForgetClosingClick, IsModifierOrAltKey, ExtMenuShowPrompt,
// SetExtMenuPromptFn, ExtMenuIsFrameInHelpMode, SetExtMenuHelpModeFn.
#ifndef ORVO_GUI_MENUTRACKINGSTATE_H
#define ORVO_GUI_MENUTRACKINGSTATE_H

#ifndef _WIN32
#error "MenuTrackingState.h is for the Windows builds"
#endif

#include "afxwin.h"

class CExtPopupMenuWnd;
class CExtPopupMenuTipWnd;

// An active tear-off drag sees the thread's mouse and keys before any menu;
// true from an operation eats the event.
class CExtPopupMenuTearOffListener {
 public:
  virtual ~CExtPopupMenuTearOffListener() = default;
  virtual bool OnMouseMove(UINT nMessage, int x, int y) = 0;
  virtual bool OnMouseButton(UINT nMessage, int x, int y) = 0;
  virtual bool OnMouseWheel(UINT nMessage, const MOUSEHOOKSTRUCT* pInfo) = 0;
  virtual bool OnKey(UINT nVirtKey, UINT nRepeat, UINT nFlags) = 0;
};

class MenuTrackingState {
 public:
  enum : BYTE { kClosing = 0x01 };

  MenuTrackingState() = default;
  MenuTrackingState(const MenuTrackingState&) = delete;
  MenuTrackingState& operator=(const MenuTrackingState&) = delete;
  // Closes a menu still tracked and destroys the shared tip window.
  ~MenuTrackingState();

  // Closes another tracked menu first (the same one again does nothing),
  // then tracks pMenu and installs the thread hooks.
  void SetTrackedMenu(CExtPopupMenuWnd* pMenu);
  CExtPopupMenuWnd* GetTrackedMenu() const { return m_pTracked; }
  // Counts the menus taken on for tracking. A level that sends a message
  // compares it before and after: a tracking ended and begun anew by the
  // receiver, perhaps with a menu at a freed level's address, is another.
  DWORD GetTrackSerial() const { return m_nTrackSerial; }
  // True while pLevel is the tracked menu or a sub-menu of its items at any
  // depth. Compared by address only: pLevel may be gone.
  bool HoldsLevel(const CExtPopupMenuWnd* pLevel) const;
  // Only a modal track gives a slot: the caller's variable lives while it
  // waits. Close clears it.
  void SetResultSlot(UINT* pnResult) { m_pnResult = pnResult; }
  UINT* GetResultSlot() const { return m_pnResult; }
  CExtPopupMenuWnd* GetFocusMenu() const { return m_pFocus; }
  void SetFocusMenu(CExtPopupMenuWnd* pMenu) { m_pFocus = pMenu; }
  CExtPopupMenuWnd* GetInputLock() const { return m_pInputLock; }
  void SetInputLock(CExtPopupMenuWnd* pMenu) { m_pInputLock = pMenu; }
  // Where the cursor stood when the tracked menu was taken on. The system
  // sends a mouse move also when a window comes or goes under a cursor
  // that stays put (a menu opening, the one it replaces closing): one at
  // this point is none that the user made.
  void SetCursorAtTrack(POINT pt) { m_ptCursorAtTrack = pt; }
  POINT GetCursorAtTrack() const { return m_ptCursorAtTrack; }
  bool IsClosing() const { return (m_nFlags & kClosing) != 0; }
  // A menu object that is being deleted by someone else than Close is
  // forgotten (the hooks go when it was the tracked one).
  void ForgetMenu(const CExtPopupMenuWnd* pMenu);

  // Ends the tracking: hides the shared tip, destroys the tracked menu's
  // window (the receiver's status line back to the idle prompt first),
  // deletes the menu object and removes the hooks. Refused while closing.
  // With bEndBarTracking a bar's menu that closes ends the bar's tracking
  // too (CancelBarTrackingAll): its button no longer shows open; a menu
  // replaced by the next one of the same bar keeps it.
  void Close(bool bEndBarTracking = true);

  // The shared tip window, made on first use.
  CExtPopupMenuTipWnd* GetTipWnd();
  CExtPopupMenuTipWnd* PeekTipWnd() const { return m_pTipWnd; }

  HHOOK m_hMouseHook = NULL;
  HHOOK m_hKeyboardHook = NULL;

 private:
  BYTE m_nFlags = 0;
  CExtPopupMenuTipWnd* m_pTipWnd = nullptr;
  CExtPopupMenuWnd* m_pTracked = nullptr;
  CExtPopupMenuWnd* m_pFocus = nullptr;
  CExtPopupMenuWnd* m_pInputLock = nullptr;
  UINT* m_pnResult = nullptr;
  DWORD m_nTrackSerial = 0;
  POINT m_ptCursorAtTrack = {-32768, -32768};
};

// Shows a command's prompt (57345: the idle prompt) on the status line of
// the frame that holds the window. The bars' layer, which owns the status
// line's rules (a floating frame's prompt on its dock site's line, the
// command's own status text), answers it through the function it sets;
// without one the prompt goes to the frame (the window itself when it is
// one) as the framework's WM_SETMESSAGESTRING.
void ExtMenuShowPrompt(HWND hWnd, UINT nPromptId);
typedef void (*ExtMenuPromptFn)(HWND hWnd, UINT nPromptId);
void SetExtMenuPromptFn(ExtMenuPromptFn pfnPrompt);
// Whether the window's frame is in context-help mode, answered by the bars'
// layer through the function it sets. Without one: false, as nothing else
// enters that mode.
bool ExtMenuIsFrameInHelpMode(HWND hWnd);
typedef bool (*ExtMenuHelpModeFn)(HWND hWnd);
void SetExtMenuHelpModeFn(ExtMenuHelpModeFn pfnHelpMode);

// The one state, built by the library's start-up and ended at its exit
// (ExtLibraryStatics.h) through the two steps.
MenuTrackingState& ExtMenuTrackingState();
void ExtMenuTrackingStateBuild();
void ExtMenuTrackingStateDestroy();

// Installs (each hook not yet set) or removes (each set) the thread's mouse
// and keyboard hooks.
void MenuHookInstall(MenuTrackingState& state, bool bInstall);
LRESULT CALLBACK MenuHookProcMouse(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MenuHookProcKeyboard(int nCode, WPARAM wParam, LPARAM lParam);
// Alt held (bit 29 of the key data) or any Alt, Ctrl or Shift key down.
bool IsModifierOrAltKey(LPARAM lKeyData);
// The active tear-off listener, null when none.
extern CExtPopupMenuTearOffListener* g_pExtMenuTearOffListener;
// A drop-down opened from a toolbar or menu-bar button is tracked: set by
// the bars (which name it ExtToolbarGlobals::g_bMenuTracking), cleared by
// CancelBarTrackingAll.
extern bool g_bExtMenuBarTracking;
// Ends the button tracking of every bar: the bars register the one
// function that does it (null: none).
typedef void (*ExtBarTrackingCanceller)();
void SetBarTrackingCanceller(ExtBarTrackingCanceller pfnCancel);
// Clears g_bExtMenuBarTracking, runs the registered canceller, posts
// WM_CANCELMODE to a tracked menu that is not closing, and cancels the
// framework's tool tips.
void CancelBarTrackingAll();
// The hook eats the button-up (and non-client button) message that closed
// the menu by a click outside: the press goes on to the window under the
// cursor, its release is eaten (by a mouse hook that lasts until that
// release, another press or a few seconds).
extern bool g_bExtMenuEatClosingClick;
// Removes that hook at once (the library's exit).
void MenuHookForgetClosingClick();

#endif  // ORVO_GUI_MENUTRACKINGSTATE_H
