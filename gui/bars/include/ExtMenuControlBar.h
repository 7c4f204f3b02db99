// The menu bar: a toolbar that replaces the native menu of the window that
// hosts it. It takes the host's menu (or loads a menu resource), removes the
// native menu from the window, shows every top-level item as a button and
// opens the item's drop-down as a themed popup menu. It gives keyboard
// access like a native menu bar (Alt alone, mnemonics also of sibling
// toolbars, arrows, Enter, Escape, F10, Alt+Space, Alt+minus) and shows the
// host's system menu through the same popup class.
//
// Settings: docked in a frame (it hooks the frame and its top-level
// ancestor), or outside any frame, in a dialog (it hooks its parent). The
// decisions live in pure rule files tested natively: MenuBarKeyRules.h
// (keys), MenuBarState.h (flags, deferred work, popup name),
// MenuBarTrackRules.h (track requests, the keyboard highlight, the walk
// between open menus) and MenuBarLayoutRules.h; this class gathers the
// facts from its windows and carries the answers out.
//
// Keys: the bar sees every message that the thread takes from its queue
// for a window of its host (a thread message hook, whatever loop takes it:
// the program's own loop pre-translates nothing) and the host's own
// messages through its hook sink, among them the SC_KEYMENU that the
// window's default handling makes of Alt and F10 released over any child
// control. Escape and Enter keep their meaning for the control that has the
// focus unless the bar is in keyboard mode.
//
// Deferred work (rebuilds, the MDI child synchronisation) is posted to the
// bar as WM_TIMER with fixed ids; a track request is posted too and never
// carried out inside the caller's call.
//
// Threads: menu bars share process-wide flags without locks and live on
// one GUI thread; creating one on another thread while one lives fails.
//
// Lifetime: opening a menu, delivering a command or a track request can
// run foreign code that destroys the bar; code after such a call keeps the
// window handle and tests it, never the object.
//
// Classes in this file: CExtMenuControlBar.
#ifndef ORVO_GUI_EXTMENUCONTROLBAR_H
#define ORVO_GUI_EXTMENUCONTROLBAR_H

#ifndef _WIN32
#error "ExtMenuControlBar.h is for the Windows builds"
#endif

#include "ExtHookSink.h"
#include "ExtToolControlBar.h"
#include "MenuBarKeyRules.h"
#include "MenuBarState.h"
#include "MdiButtonRules.h"

class CExtMenuControlBar;
class CExtBarMdiRightButton;
// The thread message hook's list of bars (ExtMenuBarKeyboard.cpp).
void ExtMenuBarKeyFeedAdd(CExtMenuControlBar* pBar);
void ExtMenuBarKeyFeedRemove(CExtMenuControlBar* pBar);

class CExtMenuControlBar : public CExtToolControlBar, public CExtHookSink {
  DECLARE_DYNCREATE(CExtMenuControlBar)

 public:
  // "CExtMenuControlBar::g_nMsgPrepareSystemMenu" (wParam = the popup,
  // lParam = the window whose system menu it shows), sent to the dock site
  // or the parent before a system menu is shown.
  static const UINT& g_nMsgPrepareSystemMenu;

  CExtMenuControlBar();
  ~CExtMenuControlBar() override;

  // State (read by the keyboard shell, the hooks and tests).
  BYTE GetMenuBarFlags() const { return m_timers.m_nFlags; }
  void ModifyMenuBarFlags(BYTE nRemove, BYTE nAdd) {
    m_timers.m_nFlags = static_cast<BYTE>((m_timers.m_nFlags & ~nRemove) | nAdd);
  }
  BYTE GetMenuBarTrackState() const { return m_nTrackState; }
  bool IsKeyboardMode() const { return (m_nTrackState & menubar::kTrackKeyboardMode) != 0; }
  int GetKeyboardIndex() const { return m_nKeyboardIndex; }
  int GetHighlightedIndex() const { return m_nHighlighted; }
  HWND GetHookedWindow() const { return m_hWndHooked; }
  const CString& GetMdiWindowPopupName() const { return m_strMdiWindowPopupName; }
  UINT GetMdiCmdId() const { return m_nMdiCmdId; }
  // The process-wide key bytes shared by all menu bars.
  static menubarkeys::KeyBytes& KeyBytes();

  // The document button's system menu records whether it was shown (the
  // walk between menus starts from there).
  void SetSystemMenuShown(bool bShown) {
    m_nTrackState = static_cast<BYTE>(bShown ? (m_nTrackState | menubar::kTrackSystemMenuShown)
                                             : (m_nTrackState & ~menubar::kTrackSystemMenuShown));
  }

  // Own virtual operations, in slot order -------------------------------------
  // The maximised active child's caption glyphs laid out in the button's
  // rectangle (an invalid record without such a child).
  virtual void QueryMdiRightButtonInfo(mdibuttons::RightButtonInfo& info, const CExtBarMdiRightButton* pButton,
                                       bool bHorizontal) const;
  virtual void UpdateKeyboardHighlight(bool bRepaint);
  virtual void LeaveKeyboardMode(bool bRepaint);
  virtual bool IsMdiHost() const;
  virtual bool RebuildButtonsFromMenu(bool bRelayout);
  virtual HMENU GetCurrentMenu() const;
  virtual HWND GetActiveMdiChild(bool* pbMaximised) const;
  virtual bool SyncMdiButtons(bool bRelayout);
  virtual void HookActiveMdiChild();
  virtual bool TrackWindowSystemMenu(HWND hWnd, const POINT* pPoint, bool bSelectAny, const RECT* pExclude,
                                     UINT nAlign, bool bKeepButtonPressed);
  virtual void HookMdiClient(HWND hWndMdiClient);
  virtual void PostMdiChildSync();
  virtual void PostMenuRebuild();
  virtual void SetMdiWindowPopupName(LPCSTR lpszName);
  virtual bool LoadMenuBar(UINT nMenuResourceId);
  virtual bool MenuBarTranslateKeyboard(const MSG* pMsg);
  virtual bool TrackFrameSystemMenu(const POINT* pPoint, bool bSelectAny);
  virtual bool TrackMdiChildSystemMenu(const POINT* pPoint, bool bSelectAny);
  virtual void RemoveFrameMenu();
  virtual bool WantsMdiButtons() const { return true; }

  // Overrides ---------------------------------------------------------------------
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  // After the toolbar's re-layout: a floating menu bar also has its dock
  // site lay its bars out again (when the site is visible, not locked for
  // docking and not minimised), as a docked one has through the frame.
  void OnFrameIdleCheck() override;
  void ShowDragStatusText() override;
  bool ShowIdleStatusText() override;
  bool OnMouseMoveTracking(UINT nFlags, CPoint point) override;
  CExtBarContentExpandButton* OnCreateContentExpandButton() override;
  bool TrackButtonMenu(int nIndex, bool bSelectAny = false, bool bPost = true, bool bNoAnimation = false) override;
  bool IsRightToLeftRows() const override;
  bool IsLayoutRightToLeft() const override;
  void ToolbarCalcLayout() override;
  CSize GetDefaultButtonSize() const override;
  bool IsMultiRowLayout() const override;

  // CExtHookSink: the messages of the host, the MDI client and the active
  // MDI child.
  bool HandleHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                           LPARAM& lParam) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  LRESULT OnTrackButtonMenu(WPARAM wParam, LPARAM lParam);
  bool IgnorePressOnOpenButton(CPoint point);
  LRESULT OnMenuBarLButtonUp(UINT nMsg, WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  friend class ExtMenuBarKeyFeed;
  // The window whose enabled state gates track requests: the owner (else
  // the parent) outside a frame, the docking frame in one.
  HWND GateWindow() const;
  // Shows a window's system menu from the bar (Alt+Space, Alt+minus) and
  // remembers whether it is shown.
  bool TrackSystemMenuOf(HWND hWnd, const POINT* pPoint, bool bSelectAny);
  HWND DockingFrameWindow() const;
  // The top-level window around the bar's host: the hooked parent outside
  // a frame, the docking frame's top-level ancestor in one.
  HWND HostWindow() const;
  bool IsInHostTree(HWND hWnd) const;
  // A hooked window whose messages the sink hands to the key handling (the
  // host; not the MDI client or child).
  bool IsHookedHostWindow(HWND hWnd) const;
  void HookHost();
  HWND FindMdiClientWindow() const;
  void Relayout();
  void AppendContentExpandButton();
  bool IsMdiDocButton(int nIndex) const;
  // The caption button's index: the last button, or the one before the
  // chevron; -1 when there is none.
  int FindMdiRightButton() const;
  // The MDI client creates or activates a child while one is maximised:
  // the client does not redraw until the new one is maximised.
  LRESULT CreateMdiChildWithoutFlash(WPARAM wParam, LPARAM lParam);
  LRESULT ActivateMdiChildWithoutFlash(WPARAM wParam, LPARAM lParam);
  void ShowClientBarsMenu();
  // Keyboard.
  menubarkeys::KeyFacts GatherKeyFacts(const MSG& msg) const;
  bool CarryOutKeyStep(const MSG& msg, const menubarkeys::KeyFacts& facts, menubarkeys::KeyStep step);
  bool TranslateMnemonic(const MSG& msg, const menubarkeys::KeyFacts& facts);
  CExtToolControlBar* FindSiblingToolbarWithMnemonic(char ch, int& nIndex);
  void OpenMnemonicOf(CExtToolControlBar* pBar, int nIndex, menubarkeys::MnemonicAction eAction);
  void MoveKeyboardIndex(bool bNext);
  void OpenKeyboardSelection();
  void SendCancelModeToFocus();
  bool IsActivationAllowed() const;
  bool IsFocusComboDropped() const;
  static HWND FocusDroppedCombo();
  // Hooks.
  bool HandleHostMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  bool HandleFrameNcClick(LRESULT& lResult, UINT nMessage, WPARAM wParam);
  bool HandleMdiClientMessage(LRESULT& lResult, UINT nMessage, WPARAM wParam, LPARAM lParam);
  bool HandleMdiChildMessage(LRESULT& lResult, UINT nMessage, WPARAM wParam, LPARAM lParam);
  bool WalkToNeighbour(bool bNext);

  UINT m_nMdiCmdId = 0;
  HWND m_hWndHooked = NULL;     // outside a frame: the parent; in an MDI frame: the active child
  HWND m_hWndMdiClient = NULL;
  CString m_strMdiWindowPopupName;
  BYTE m_nTrackState = 0;       // MenuBarTrackState
  int m_nKeyboardIndex = -1;
  int m_nHighlighted = -1;
  CMenu m_menuDefault;
  bool m_bOwnsDefaultMenu = false;  // loaded by LoadMenuBar (else the frame's)
  CMenu m_menuReplacement;          // the MDI client's frame menu (never the bar's)
  menubar::MenuBarTimers m_timers;  // MenuBarFlags and the deferred work
};

#endif  // ORVO_GUI_EXTMENUCONTROLBAR_H
