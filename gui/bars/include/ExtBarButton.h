// One item of a toolbar or of the menu bar: a command button, a
// separator, a button that drops a popup menu down, or a place that hosts a
// child control. The button owns no window: its bar lays it out, paints it
// through the installed paint manager, routes the mouse to it and asks it
// to update itself from the command handlers. Text, tip, prompt,
// accelerator and icon are looked up on demand in the command item of the
// button's effective command id, in the command profile of the bar's
// window.
//
// Lifetime: a click or a menu can end with the bar or the button gone
// (a command handler may rebuild the bar). Every step that may run foreign
// code keeps the bar's window handle and the button's index and checks
// both before touching either again.
//
// Registered messages that carry the button or a popup menu (the hosted
// control's continue-tracking and put-to-popup questions, the covering
// notice to the bar) are sent only within this thread
// (ExtSendPointerMessage): another process's copy of the message carries
// pointers that are not ours.
//
// Classes in this file: CExtBarButton, ExtToolbarGlobals.
#ifndef ORVO_GUI_EXTBARBUTTON_H
#define ORVO_GUI_EXTBARBUTTON_H

#include "ExtBarButtonHost.h"
#include "ExtBarButtonRules.h"
#include "ExtPmPaintData.h"

class CExtCmdIcon;
class CExtCmdItem;
class CExtPopupMenuWnd;

// What all toolbars share (library-wide, GUI thread only).
struct ExtToolbarGlobals {
  // A drop-down opened from a toolbar button is open: the menus' own
  // bar-tracking flag (MenuTrackingState.h), which a closing menu clears.
  static bool& g_bMenuTracking;
  static bool g_bOpenedFromKeyboard;   // the next drop-down opens from the keyboard
  static bool g_bLargeIcons;           // [false]
  static bool g_bShowTipsOnButtons;    // [true]
  static bool g_bShowShortcutsInTips;  // [false]
  static bool g_bHelpLoopRunning;      // the context-help menu loop runs
  // [true] A floating toolbar's frame comes to the top of the other
  // windows when the mouse moves over the bar (without taking the
  // activation), so that overlapping floating bars show the one in use.
  static bool g_bFloatingBarToTop;
  static const CSize g_sizeDefaultButton;  // 23 x 22
};

// A copy of a tip's text for a TOOLINFO record: the framework's tip code
// frees it with free(); LPSTR_TEXTCALLBACK when it cannot be allocated.
LPSTR ExtTipTextCopy(const CString& strText);

class CExtBarButton : public CObject, public ExtPmBarButtonFacts {
  DECLARE_DYNCREATE(CExtBarButton)

 public:
  explicit CExtBarButton(CExtBarButtonHost* pBar = nullptr, UINT nCmdId = 0, UINT nStyle = 0);
  ~CExtBarButton() override;

  CExtBarButtonHost* GetBar() const { return m_pBar; }
  const ExtBarButtonState& State() const { return m_state; }

  // Attributes ----------------------------------------------------------------
  virtual void SyncCtrlState();
  virtual bool IsLargeIcon() const;
  virtual bool IsShowTip() const;
  virtual bool IsShowShortcutInTip() const;
  virtual UINT GetCmdID(bool bEffective = true) const { return m_state.GetCmdID(bEffective); }
  virtual void SetCmdID(UINT nCmdId, bool bEffectiveOnly = false, bool bNotify = false);
  virtual bool IsSeparatedDropDown() const { return m_state.Bit2(ExtBarButtonState::kSeparatedDropDown); }
  virtual void SetSeparatedDropDown(bool bOn);
  virtual bool IsAutoChangeID() const { return m_state.Bit2(ExtBarButtonState::kAutoChangeId); }
  virtual void SetAutoChangeID(bool bOn);
  virtual bool IsNoRotateVerticalLayout() const;
  virtual void SetNoRotateVerticalLayout(bool bOn);
  virtual bool IsCtrlVisibleVertically() const { return m_state.Bit2(ExtBarButtonState::kCtrlVisibleVert); }
  virtual void SetCtrlVisibleVertically(bool bOn);
  virtual CWnd* GetCtrl() const { return m_pCtrl; }
  virtual void SetCtrl(CWnd* pCtrl, bool bNoDelete = false);
  virtual UINT GetStyle() const { return m_state.GetStyle(); }
  virtual void SetStyle(UINT nStyle);
  virtual void ModifyStyle(UINT nAdd, UINT nRemove = 0);
  virtual void SetHotKeyboard() { m_state.SetBit2(ExtBarButtonState::kHotKeyboard, true); }
  virtual void ClearHotKeyboard() { m_state.SetBit2(ExtBarButtonState::kHotKeyboard, false); }
  virtual bool IsHotKeyboard() const { return m_state.Bit2(ExtBarButtonState::kHotKeyboard); }
  virtual void SetVertical(bool bOn) { m_state.SetBit1(ExtBarButtonState::kVertical, bOn); }
  virtual bool IsWrap(int nLayout) const { return m_state.IsWrap(nLayout); }
  virtual void SetWrap(int nLayout, bool bOn) { m_state.SetWrap(nLayout, bOn); }
  virtual bool IsSeparator() const { return m_state.IsSeparator(); }
  virtual bool IsDisabled() const { return m_state.IsDisabled(); }
  virtual bool IsIndeterminate() const { return m_state.IsIndeterminate(); }
  virtual bool IsPressed() const { return m_state.IsPressed(); }
  virtual void SetVisible(bool bOn);
  virtual bool IsVisible() const { return m_state.Bit1(ExtBarButtonState::kVisible); }
  virtual void SetHover(bool bOn);
  virtual bool IsHover() const { return m_state.Bit1(ExtBarButtonState::kHover); }
  virtual CString GetText() const;
  virtual void SetRect(const RECT& rc);
  virtual CRect GetRect() const { return m_rc; }
  virtual CRect GetDropDownRect() const;
  virtual CSize GetSize() const { return m_size; }
  virtual void SetMenu(HMENU hMenu, bool bTopLevelPopup, bool bDestroyWithButton);
  virtual HMENU GetMenu() const { return m_hMenu; }
  virtual void SetAppendMdiWindowsMenu(bool bOn) { m_state.SetBit2(ExtBarButtonState::kAppendMdi, bOn); }
  virtual bool IsAppendMdiWindowsMenu() const { return m_state.Bit2(ExtBarButtonState::kAppendMdi); }
  virtual bool CanTrackMenuWhenDisabled() const { return IsAbleToTrackMenu(false); }
  virtual bool IsAbleToTrackMenu(bool bCustomizeMode = false) const;
  virtual bool IsMenuTopLevelPopup() const { return m_state.Bit1(ExtBarButtonState::kMenuTopLevel); }

  // Layout and painting ---------------------------------------------------------
  virtual CSize MeasureSize(CDC& dc, CSize sizePreCalc, bool bHorizontal);
  virtual bool PutToPopupMenu(CExtPopupMenuWnd* pPopup);
  virtual CExtCmdIcon* GetButtonIcon() const;
  virtual CWnd* GetCommandTargetWindow() const;
  virtual void PaintButton(CDC& dc, bool bHorizontal);
  virtual COLORREF QueryTextColor();

  // Mouse and commands -----------------------------------------------------------
  virtual UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation);
  virtual void OnHover(CPoint point, bool bEntering, bool& bSuppressTip);
  virtual void OnClick(CPoint point, bool bDown);
  virtual bool OnDoubleClick(CPoint point);
  virtual void OnDeliverCommand();
  virtual INT_PTR HitTestToolTip(CPoint point, TOOLINFO* pTI);
  virtual int CommandIdFromPoint(CPoint point);
  virtual void UpdateFromCmdUI(CCmdTarget* pTarget, bool bDisableIfNoHandler, int nIndex);
  virtual bool IsCommandButton() const;
  virtual void RedrawButton(bool bUpdateNow = false);
  virtual int GetTrackAlignment() const;
  virtual bool UpdateCursor(int x, int y);

  // The command item of the effective id (or, with false, of the id the
  // button was created with) in the bar window's profile, or null.
  CExtCmdItem* GetCmdItem(bool bEffective = true) const;

  // What kind of button the frame painters see when this button's
  // drop-down is open (ExtPmToolbarFacts::EOpenButton): the chevron, a
  // menu-bar item, or a button with or without an icon.
  int OpenButtonKind() const;

  // What the looks ask of a bar button.
  RECT BarButtonRect() const override { return m_rc; }
  bool IsBarButtonSeparator() const override { return IsSeparator(); }
  bool IsBarDockedVertically() const override { return m_pBar != nullptr && m_pBar->IsDockedVertically(); }
  CObject* BarButtonToolbar() const override { return m_pBar != nullptr ? m_pBar->HostWnd() : nullptr; }

 protected:
  // Where a drop-down of this button opens: its index on the bar, the bar
  // window, the button in screen coordinates, and whether a toolbar menu
  // was open before the bars' tracking was cancelled.
  struct TrackPlace {
    int nIndex = -1;
    HWND hWndBar = NULL;
    CRect rcScreen{0, 0, 0, 0};
    bool bWasTracking = false;
  };
  // What every drop-down of a toolbar button does before it builds its
  // menu: nothing while the bar's caption is hover-tracked (when
  // bHonourCaptionHover) or while this button's menu is the open one;
  // otherwise the bars' tracking is cancelled and a floating bar's frame
  // activated. False when the menu is not to open, or when the bar or the
  // button went meanwhile. The toolbar-menu flag is left as the cancel set
  // it: the caller gives it back its earlier value (place.bWasTracking).
  bool PrepareTrackPopup(bool bHonourCaptionHover, TrackPlace& place);
  // The track flags of a drop-down: the alignment and nExtra, select-any,
  // opened from the keyboard, no animation.
  UINT TrackPopupFlags(UINT nExtra, bool bSelectAny, bool bNoAnimation) const;
  // Tracks a drop-down of this button (index nIndex on the bar window
  // hWndBar) beside rcExclude (screen), joined to the button where the look
  // joins menus: the bar's open menu from then on. A menu that cannot be
  // tracked is deleted and the bars' tracking cancelled.
  void TrackButtonPopup(CExtPopupMenuWnd* pPopup, UINT nFlags, POINT ptScreen, const RECT& rcExclude, int nIndex,
                        HWND hWndBar);
  // An entry (at nPos) that a button put into a palette-like menu (track
  // flag 0x10000, the chevron's palette) is marked as coming from a
  // toolbar (the entry's display flag 0x08, which the menus keep and copy
  // for their users); in any other menu it stays as it is.
  static void MarkFromToolbarInPalette(CExtPopupMenuWnd* pPopup, int nPos);
  // The hosted control is shown: laid out horizontally, or allowed to stay
  // visible vertically.
  bool IsCtrlShown() const;
  HWND BarHwnd() const;

  // DT_CALCRECT of the button's text in the DC's font. A toolbar measures
  // every button in both orientations on each size change; the extent only
  // changes with the text or the font (a new look or a setting change
  // makes new fonts), so the last one of each orientation is kept with the
  // text and the font description it was measured from.
  CSize MeasureText(CDC& dc, const CString& strText, bool bHorizontal);

  CExtBarButtonHost* m_pBar;
  ExtBarButtonState m_state;
  CSize m_size{0, 0};
  struct TextExtent {
    bool bValid = false;
    CString strText;
    LOGFONTA lf{};
    CSize size{0, 0};
  };
  TextExtent m_textExtent[2];  // horizontal, vertical
  CRect m_rc{0, 0, 0, 0};
  CWnd* m_pCtrl = nullptr;
  HMENU m_hMenu = NULL;
};

#endif  // ORVO_GUI_EXTBARBUTTON_H
