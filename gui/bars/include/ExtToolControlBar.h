// The toolbar: a control bar that shows a row, or rows, of CExtBarButton
// objects. It owns the buttons, measures and wraps them for its docking
// side (ExtToolbarLayout.h holds the arithmetic), places them, paints them
// through the installed paint manager, follows the mouse over them (hover,
// press, open menu), opens their drop-downs, shows their tips and has each
// of them update itself from the command handlers. A docked toolbar keeps
// one row and moves what does not fit into its chevron's list.
//
// Lifetime: a button's click or menu may run a command handler that
// removes the button or destroys the bar. The mouse handlers keep the bar's
// window handle and the button's index and re-check both (IsWindow and the
// index) after every call that may run foreign code.
//
// Registered messages: "CExtToolControlBar::g_nMsgTrackButtonMenu" (posted
// to the bar itself: wParam the button index, lParam no animation) carries
// no pointer and is checked against the button range; the bar answers the
// covering notice and the button's hosted-control questions only from its
// own thread (see ExtBarButton.h).
//
// Classes in this file: CExtToolControlBar. Functions: ExtBarsInstallResizeCanceller.
#ifndef ORVO_GUI_EXTTOOLCONTROLBAR_H
#define ORVO_GUI_EXTTOOLCONTROLBAR_H

#ifndef _WIN32
#error "ExtToolControlBar.h is for the Windows builds"
#endif

#include <vector>

#include "ExtBarButton.h"
#include "ExtBarContentExpandButton.h"
#include "ExtControlBar.h"
#include "ExtPmPaintData.h"
#include "ExtToolbarLayout.h"
#include "OuterRowLayout.h"

class CExtToolControlBar : public CExtControlBar, public CExtBarButtonHost, public ExtPmToolbarFacts {
  DECLARE_DYNCREATE(CExtToolControlBar)

 public:
  // Mode byte.
  enum : BYTE { kModeDefault = 0x01, kModeNoRotate = 0x02 };
  // The gripper's extents (the control bar's non-client extents) of a bar
  // whose look gives no borders of its own.
  enum : int { kGripperExtentX = 10, kGripperExtentY = 8 };


  static const UINT& g_nMsgTrackButtonMenu;
  static const UINT& g_nMsgContinueTrackMenu;

  CExtToolControlBar();
  ~CExtToolControlBar() override;

  // The button array ------------------------------------------------------------
  int GetButtonsCount() const { return int(m_buttons.size()); }
  CExtBarButton* ToolbarGetButton(int nIndex) const;
  int GetButtonIndex(const CExtBarButton* pButton) override;
  bool IsContentExpandButton(int nIndex) const;
  CExtBarContentExpandButton* GetChevron() const { return m_pChevron; }
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  UINT GetButtonID(int nIndex) const;
  // Ids 0 are separators; a chevron follows unless the bar is in
  // no-rotation mode.
  bool SetButtons(const UINT* pIds = nullptr, int nCount = 0);
  bool InsertButton(int nPos = -1, UINT nCmdId = 0, bool bRecalc = true);
  bool RemoveButton(int nPos, bool bRecalc = true);
  void RemoveAllButtons();
  bool SetButtonMenu(int nIndex, HMENU hMenu, bool bTopLevelPopup = true, bool bDestroyWithButton = true,
                     bool bRecalc = true);
  bool SetButtonAppendMdiWindowsMenu(int nIndex, bool bOn);
  void InvalidateButton(int nIndex) override;
  int FindNextVisibleButton(int nIndex, bool bForward, bool bSkipDisabled) const;
  int FindButtonByMnemonic(char chKey) const;
  void UpdateButtonCmdUI(int nIndex) override;
  void ToolbarTrackButton(int nIndex) override;
  static void CancelBarTrackingAll();
  int GetTrackedIndex() override { return m_nTracked; }
  int GetPressedIndex() const { return m_nPressed; }
  int GetHoverIndex() const { return m_nHover; }
  BYTE GetModeFlags() const { return m_nMode; }
  // The chevron's menu also offers the frame's bars ("&Show/hide panels")
  // and opens even with nothing hidden. Off unless the application asks.
  bool IsChevronBarsMenuOffered() const { return m_bChevronBarsMenu; }
  void SetChevronBarsMenuOffered(bool bOn) { m_bChevronBarsMenu = bOn; }
  // The chevron's menu shows the hidden buttons as a palette of tool
  // buttons in rows (with their own texts, icons and check states) instead
  // of menu rows. Off unless the application asks.
  bool IsChevronMenuPalette() const { return m_bChevronPalette; }
  void SetChevronMenuPalette(bool bOn) { m_bChevronPalette = bOn; }
  void SetNoRotateMode(bool bOn);

  // Own virtual operations ---------------------------------------------------------
  virtual bool OnSyncBarMetrics();
  virtual CRect GetButtonRect(int nIndex) const;
  bool IsLargeIcons() override;
  bool IsShowTipsOnButtons() override;
  bool IsShowShortcutsInTips() override;
  virtual CExtBarButton* OnCreateBarCommandBtn(UINT nCmdId, UINT nStyle = 0);
  virtual CExtBarContentExpandButton* OnCreateContentExpandButton();
  COLORREF OnQueryButtonTextColor(CExtBarButton* pButton) override;
  virtual bool TrackButtonMenu(int nIndex, bool bSelectAny = false, bool bPost = false, bool bNoAnimation = false);
  virtual bool IsRightToLeftRows() const;
  virtual bool IsLayoutRightToLeft() const;
  virtual void ToolbarCalcLayout();
  virtual void CalcBarInsideRect(CRect& rc, bool bHorizontal) const;
  virtual CSize ComputeLayout(DWORD dwMode, int nLength);
  virtual CSize CalcButtonsSize(bool bVertical);
  virtual void FitToLength(int nLength, bool bLengthIsHeight);
  virtual void WrapByHeight(int nHeight);
  virtual int WrapByWidth(int nWidth, int nHeight);
  virtual CSize GetDefaultButtonSize() const;
  virtual bool IsMultiRowLayout() const;
  HFONT GetBarFont(bool bVertical) override;
  virtual int HitTest(CPoint point, bool bWithSeparators = false) const;
  // A button at rest paints no face of its own: the bar has put a
  // background behind it (the look's gradient, or the background the look
  // inherits), or is painting its open button into a menu over the
  // background of a button it put there.
  bool ButtonsStandOnBackground();

  // CExtBarButtonHost -------------------------------------------------------------
  CWnd* HostWnd() override { return this; }
  CExtToolControlBar* HostToolBar() override { return this; }
  int GetHostButtonsCount() override { return GetButtonsCount(); }
  bool IsMenuBar() override;
  bool IsNoRotateMode() override { return (m_nMode & kModeNoRotate) != 0; }
  bool IsDockedVertically() override { return BarIsDockedVertically(); }
  bool IsFloating() override { return BarIsFloating(); }
  bool IsLayoutRightToLeftWindow() override;
  int GetTrackAlignment() override;
  bool IsFrameInHelpMode() override;
  void CancelAllBarTracking() override { CancelBarTrackingAll(); }
  void RecalcAfterCmdChange() override;
  void SetStatusPrompt(UINT nCmdId) override;
  void ActivateFloatingFrame() override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  void PaintTrackedButtonInto(CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen) override;
  bool CanRunHelpMenuLoop() override;
  int RunHelpMenuLoop() override;

  // What the looks ask ---------------------------------------------------------------
  bool IsBarGripperLike() const override { return true; }
  DWORD BarToolbarOptions() const override { return m_nMode; }
  bool IsToolbarFloating() const override { return BarIsFloating(); }
  bool IsToolbarMenuBar() const override;
  bool IsToolbarPanelBar() const override;
  bool ToolbarHasLiveDockSite() const override;
  bool ToolbarHasDockBar() const override { return m_pDockBar != nullptr; }
  // The gripper continues the gradient at the leading end, so that end
  // stays square where the bar shows one (HasGripper: CBRS_GRIPPER, not
  // floating); without one all four corners are round.
  bool ToolbarKeepsSquareLeadingEnd() const override { return HasGripper(); }
  bool IsToolbarDockedVertically() const override { return BarIsDockedVertically(); }
  RECT ToolbarClientRect() const override;
  int ToolbarOpenButton() const override {
    const CExtBarButton* p = ToolbarGetButton(m_nTracked);
    return p != nullptr ? p->OpenButtonKind() : kOpenNone;
  }

  // Control-bar overrides --------------------------------------------------------------
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void PaintClientBackground(CDC& dc) override;
  void DoPaint(CDC* pDC) override;
  // The frame's layout applies a delayed show or hide: a bar that is shown
  // docked places its buttons at once (its size may not change, so no
  // WM_SIZE would place them).
  DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) override;
  // The bar keeps a row of its dock bar to itself while its last layout
  // had to shorten it to fit that dock bar (a multi-row bar wrapped into
  // more rows than its own length needs); a bar that fits shares its row.
  bool OccupiesWholeRow() const override { return (m_nLayoutState & ExtToolbarLayout::kShortened) != 0; }
  CSize GetMinSize() const override;
  void* GetRowPositionRecord() override { return &m_rowRecord; }
  void SetRowPositionRecord(const void* pRecord) override;
  // Toolbars sharing a line of an outer dock bar take the thickness of the
  // thickest of them, so the row reads as one band (a single-row bar
  // centres its buttons across the extra room). A bar in no-rotation mode
  // (a panel bar) keeps its own thickness and leaves the others theirs.
  bool MatchesRowThickness() const override { return (m_nMode & kModeNoRotate) == 0; }
  void OnFrameIdleCheck() override;
  bool IsDockingWithMarkers() const override { return true; }
  bool ToggleFloating() override;
  // The button under the point may choose the cursor (CExtBarButton::
  // UpdateCursor, client coordinates); else the control bar's cursor.
  void UpdateCursor(POINT ptScreen) override;
  // A dragged toolbar is never docked beside another bar.
  bool CanDockBesideBars() const override { return false; }
  int HitTestForHelp(int x, int y) const override;
  bool OnMouseMoveTracking(UINT nFlags, CPoint point) override;

 protected:
  // The layout arithmetic runs over a copy of the buttons. Each layout
  // call (ComputeLayout, CalcButtonsSize, FitToLength, the two wraps and
  // ToolbarCalcLayout) first copies them in with LoadLayout, which measures
  // every button in both orientations, takes the facts of the bar and
  // installs the placing callback (the arithmetic places the buttons in
  // the middle of a layout: the callback places them in the client
  // rectangle of that moment); WriteBack then copies wraps, visibility,
  // orientation, places and the chevron's list back into the buttons.
  void LoadLayout();
  void WriteBack();
  ExtTbBarFacts CurrentFacts() const;
  ExtTbComputeInput ComputeInput(DWORD dwMode) const;
  // The press, release and double click of the left button.
  bool HandleLButtonDown(CPoint point);
  bool HandleLButtonUp(CPoint point);
  bool HandleLButtonDblClk(CPoint point);
  void HandleCancelMode();
  LRESULT HandleTrackButtonMenu(WPARAM wParam, LPARAM lParam);
  // Closes the tracked menu when it is drawn joined to this bar: it paints
  // the bar through its cookie, which the bar's end frees (one joined to a
  // caption button closes as the buttons go). Another window's menu stays.
  void CloseOwnDropDown();
  // A floating bar's frame above the other windows, not activated.
  void BringFloatingFrameToTop();
  // The button's tip through the bar's tip window.
  void ShowButtonTip(int nIndex, CPoint point);
  void PaintButtons(CDC& dc);

  CExtBarContentExpandButton* m_pChevron = nullptr;
  std::vector<CExtBarButton*> m_buttons;
  BYTE m_nMode = kModeDefault;
  extdock::RowPositionRecord m_rowRecord;
  BYTE m_nLayoutState = 0;
  int m_nTracked = -1;
  int m_nPressed = -1;
  int m_nHover = -1;
  ExtToolbarLayout m_layout;
  bool m_bPaintingOpenButton = false;  // PaintTrackedButtonInto runs
  bool m_bChevronBarsMenu = false;
  bool m_bChevronPalette = false;
  // Where the buttons are measured: a memory DC compatible with the screen,
  // made at the first layout and kept (a screen DC per layout pass costs
  // more under Wine than measuring every button).
  CDC m_dcMeasure;
};

// Hands the docking layer what the bars end when a row or bar resize
// starts (ExtBarsResizeCanceller.cpp): every toolbar's button tracking,
// and the keyboard mode of the resized bar's frame's menu bars. Every
// toolbar's constructor calls it, so it is in place whenever a bar exists
// that it would end.
void ExtBarsInstallResizeCanceller();

#endif  // ORVO_GUI_EXTTOOLCONTROLBAR_H
