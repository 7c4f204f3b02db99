// The library's themed button: a standard button (push, default push,
// check box, radio, three-state, user or owner-draw) subclassed, turned
// owner-drawn and painted through the installed paint manager. It keeps its
// own hover, pressed and focus state and the check state, and can carry a
// drop-down menu (optionally as a split button with its own arrow part), a
// command icon, a tool tip, a cursor and five colour words.
//
// Classes in this file: CExtButton, ExtButtonTextFont.
#ifndef ORVO_GUI_EXTBUTTON_H
#define ORVO_GUI_EXTBUTTON_H

#ifndef _WIN32
#error "ExtButton.h is for the Windows builds"
#endif

#include "ExtCmdIcon.h"
#include "ExtControlLogic.h"
#include "ExtMouseCaptureSink.h"
#include "ExtPmBridge.h"
#include "afxcmn.h"
#include "afxwin.h"

class CExtPaintManager;
class CExtPopupMenuWnd;
class CExtPopupMenuTipWnd;

// The font of one paint of a button's text: the look's own when it
// supplies one (CExtPaintManager::QueryControlFont; the look keeps it),
// else a copy of the button's font, bold and underlined as asked, deleted
// with this object on every way out.
class ExtButtonTextFont {
 public:
  ExtButtonTextFont(CExtPaintManager* pPM, CWnd* pButton, HFONT hFont, bool bBold, bool bUnderline);
  ~ExtButtonTextFont();
  ExtButtonTextFont(const ExtButtonTextFont&) = delete;
  ExtButtonTextFont& operator=(const ExtButtonTextFont&) = delete;
  HFONT Get() const;

 private:
  HFONT m_hLook = NULL;  // the look's, not ours
  HFONT m_hCopy = NULL;  // ours
};

class CExtButton : public CButton, public CExtMouseCaptureSink, public CExtPmBridge {
  DECLARE_DYNCREATE(CExtButton)

 public:
  typedef ExtButtonLogic Logic;
  // Option bits.
  enum : BYTE { kOptionMnemonicClick = 0x01, kOptionMnemonicOpensMenu = 0x02 };
  // Colour words.
  enum : int { kColorBackground = 0, kColorTextDisabled, kColorText2, kColorText3, kColorText4, kColorCount };

  CExtButton();
  ~CExtButton() override;

  // Virtual operations --------------------------------------------------------
  virtual bool IsButtonEnabled() const;
  virtual BOOL OnClick(bool bSelectFirstItem, bool bAllowMenuInSplitMode);
  virtual bool TrackDropDownMenu(bool bSelectFirstItem);
  virtual bool HasDropDownMenu() const;
  virtual bool OnPutToPopupMenu(CExtPopupMenuWnd* pPopup);
  virtual bool OnMnemonicClick();
  virtual bool IsMnemonicKey(UINT nVirtualKey) const;
  virtual int GetMultiLineTipWidth() const;
  virtual void PaintButton(CDC& dc, bool bBackgroundDone, bool bRespectRtl);
  virtual int GetButtonText(CString& strText) const;
  virtual HFONT GetButtonFont() const;
  virtual CExtPopupMenuTipWnd* GetAdvancedTipWnd();
  virtual void ShowAdvancedTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen);

  // Tips, icon, cursor ----------------------------------------------------------
  void SetTooltipText(LPCTSTR lpszText, BOOL bActivate = TRUE);
  void SetTooltipText(const CString& strText, BOOL bActivate = TRUE) { SetTooltipText(LPCTSTR(strText), bActivate); }
  void EnableTooltip(bool bEnable);
  const CString& GetTooltipText() const { return m_strTooltip; }
  CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }
  // Every handle given is copied and destroyed (once, also when the same
  // handle is given twice).
  void SetIcon(HICON hIconHover, HICON hIconNormal = NULL, HICON hIconState1 = NULL, HICON hIconState4 = NULL);
  CExtCmdIcon& GetIcon() { return m_icon; }
  // A cursor resource (-1: none). False when it cannot be loaded.
  bool SetBtnCursor(int nCursorId);
  // A cursor the caller keeps owning (shared); never destroyed here.
  void SetBtnCursorShared(HCURSOR hCursor);
  HCURSOR GetBtnCursor() const { return m_hCursor; }

  // State -----------------------------------------------------------------------
  BYTE GetStateBits() const { return m_nState; }
  void ModifyStateBits(BYTE nRemove, BYTE nAdd) { m_nState = static_cast<BYTE>((m_nState & ~nRemove) | nAdd); }
  void SetSplitMode(bool bSplit);
  bool IsSplitMode() const { return (m_nState & Logic::kStateSplit) != 0; }
  void SetAdoptCommand(bool bAdopt, bool bTextAndIcon);
  UINT GetButtonType() const { return m_nButtonType; }
  int GetPressedPart() const { return m_nPressedPart; }
  UINT GetTextAlign() const { return m_nTextAlign; }
  void SetTextAlign(UINT nAlign) { m_nTextAlign = nAlign; }
  COLORREF GetColorWord(int nIndex) const { return m_clrWords[nIndex]; }
  void SetColorWord(int nIndex, COLORREF clr) { m_clrWords[nIndex] = clr; }

  // The drop-down menu (the button owns it).
  CMenu m_menu;
  UINT m_nMenuAlign = kExtTrackAlignBelow;
  UINT m_nMenuLeftAreaWidth = 0;
  UINT m_nTipStyle = 4;
  BYTE m_nOptions = kOptionMnemonicClick | kOptionMnemonicOpensMenu;

  // The drop-down's painter of the area it is joined to: draws the button
  // (pCookie) into the menu's DC over rcExcludeScreen.
  static void PaintIntoPopup(void* pCookie, CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen,
                             int nPlacementSide);

  // Mouse capture: a press or hover in progress ends (WM_CANCELMODE).
  void OnMouseCaptureLost() override;

  // Bridge --------------------------------------------------------------------
  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override;
  CExtPaintManager* GetBridgePaintManager() const override;

  // MFC slots ---------------------------------------------------------------------
  void PreSubclassWindow() override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  void Repaint();
  void PaintOffScreen(HDC hDC);
  bool IsCheckedForPaint() const;
  void EnsureCheckGlyph(bool bChecked);
  // What the window tells at paint time (focus, style, parent, menu).
  Logic::PaintFacts PaintFactsNow() const;
  Logic::EPart HitTestCursor() const;
  void Press(bool bTakeFocus);
  void OnMouseMove(UINT nFlags);
  // A mouse move while a toolbar's drop-down is open, over a button on a
  // toolbar: true when it was the toolbar's (the move goes no further).
  bool OnMouseMoveOverToolBar();
  void OnLButtonUp();
  void OnCancelMode();
  bool OnKey(const MSG* pMsg);
  // The key of this button's own mnemonic letter, or 0 without one. The
  // dialog manager clicks for that letter with or without Shift.
  UINT OwnMnemonicKey() const;
  // The tracked menu is this button's own drop-down.
  bool IsOwnDropDownTracked() const;
  bool EnsureToolTipCtrl();
  void FillPopupFromMenu(CExtPopupMenuWnd* pPopup, HWND hWndReceiver);
  HWND FindCommandReceiver(UINT& nAlign) const;
  void AdoptCommand(UINT nCmdId);
  LRESULT OnSystemNotice(UINT message, WPARAM wParam, LPARAM lParam);
  void ReplaceCursor(HCURSOR hCursor, bool bOwned);

  UINT m_nTextAlign = Logic::kTextAlignCentre | Logic::kTextAlignVCentre;
  UINT m_nButtonType = 0;
  int m_nCheck = 0;
  BYTE m_nState = Logic::kStateDefault;
  BYTE m_nAdopt = 0;
  int m_nPressedPart = 0;
  HCURSOR m_hCursor = NULL;
  bool m_bCursorOwned = false;
  CToolTipCtrl m_wndToolTip;
  CExtCmdIcon m_icon;
  COLORREF m_clrWords[kColorCount];
  CString m_strTooltip;
  BYTE m_nTipActive = 0;
  // A mnemonic that the dialog manager clicked through BM_CLICK on this
  // focused button: its key's release does not click again.
  bool m_bMnemonicClicked = false;
  // The window of the last drop-down this button tracked without waiting
  // (it may be gone since), or null.
  HWND m_hWndTrackedPopup = NULL;
};

#endif  // ORVO_GUI_EXTBUTTON_H
