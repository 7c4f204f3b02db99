// The library's control bar: a resizable, dockable bar that keeps the
// framework's docking model (a frame dock site, dock bars with rows of bars
// separated by null entries, small frames for floating bars) and adds its
// own window class "Velmora-ControlBar", a caption with caption buttons,
// splitters on its edges, sizes remembered separately for horizontal
// docking, vertical docking and floating, painting through the installed
// paint manager, a library-wide list of all bars and an idle update that
// follows hover and focus to repaint the caption. It is the base of every
// bar of the library (toolbars, the menu bar, run-time bars, nested
// containers), which override its virtual operations in the order they are
// declared here.
//
// The decisions live in pure rule files that are tested natively:
// BarNcRules.h (non-client layout, hit testing, sizes), BarRowRules.h
// (the rows of a dock bar), BarCaptionRules.h (caption buttons, text,
// cursor) and BarsMenuRules.h (the bars menu, frame-bar collection). This
// class gathers the facts from its windows and carries the answers out.
//
// Threads: bars live on the GUI thread (the thread that built the library's
// statics). A bar made on another thread is never listed and its CreateBar
// fails; the library-wide switches refuse changes from other threads.
//
// Lifetime: DestroyWindow of a bar without a window may delete the object
// (lifeFlags bit 0); callers must not touch it after that call. Handlers
// that run menus or pump messages keep the window handle and test it after
// each such call, never the object.
//
// Where the operations live: a drag runs the library's own loop and steps
// (ExtControlBarDocking.cpp; the drop target of a resizable bar is
// ExtDropTarget.cpp's, the live move of a toolbar or menu bar
// ExtFixedModeDrag.cpp's); only a fixed-size bar that docks without
// markers hands its drag to the framework's dock context. The docking
// operations (floating, docking at a side, into a ring, beside a bar) are
// ExtControlBarDockOps.cpp's, on the library's dock bars and floating
// frames. The row and bar resizing loops and the row helpers are
// ExtControlBarResize.cpp's and ExtControlBarRows.cpp's.
//
// Classes in this file: CExtControlBar (with POPUP_MENU_EVENT_DATA,
// NcAreaMetricsQuery, FocusQueryRecord, RepositionCalcEffectQuery).
// Functions: BuildBarsPopupMenu, SetBarStatusMessage, IsFrameInHelpMode, IsOleInPlaceActive,
// IsFrameDockingLocked, GetTopLevelAncestor, RepositionBarsEx.
#ifndef ORVO_GUI_EXTCONTROLBAR_H
#define ORVO_GUI_EXTCONTROLBAR_H

#ifndef _WIN32
#error "ExtControlBar.h is for the Windows builds"
#endif

#include "BarNcRules.h"
#include "ExtMouseCaptureSink.h"
#include "ExtPmBridge.h"
#include "ExtPmPaintData.h"
#include "ExtTearOffBar.h"
#include "afxext.h"
#include "afxtempl.h"
#include "afxwin.h"

class CExtBarNcAreaButton;
class CExtPopupMenuWnd;
class CExtPopupMenuTipWnd;
class CExtPaintManager;
class CExtDockBar;

class CExtControlBar : public CControlBar,
                       public CExtMouseCaptureSink,
                       public CExtPmBridge,
                       public ExtPmControlBarFacts,
                       public ExtTearOffBar {
  DECLARE_DYNCREATE(CExtControlBar)

 public:
  // barFlags.
  enum : BYTE {
    kBarCaptionOnTop = 0x01,        // caption across the top; a horizontal minimum of 10
    kBarEraseAroundChildren = 0x02,  // WM_ERASEBKGND erases around the child windows
    kBarDialogHosted = 0x04,        // the parent is neither a frame nor a control bar
    kBarFrameLayout = 0x08,         // takes part in the frame's layout (WM_SIZEPARENT, idle re-layout)
    kBarIdleBlocked = 0x10,         // idle update blocked (re-entry, or the window is going)
    kBarInBarsMenu = 0x20,          // listed in the bars menu
    kBarNcLayoutPending = 0x40,     // the caption buttons are laid out before the next non-client paint
    kBarFixedSize = 0x80,           // a fixed-size bar (toolbars)
    kBarFlagsDefault = kBarCaptionOnTop | kBarFrameLayout | kBarInBarsMenu,
  };
  // trackFlags.
  enum : BYTE {
    kTrackRowResizing = 0x01,
    kTrackBarResizing = 0x02,
    kTrackDragging = 0x04,
    kTrackDragPending = 0x08,  // the drag threshold is not yet passed
    kTrackFitChild = 0x10,     // the first child window fills the client area
    kTrackLayoutFrozen = 0x20,  // the bar re-lays out its frame: WM_SIZE does nothing
    kTrackFitPending = 0x40,   // a WM_SIZE came while frozen: the child is fitted when the freeze ends
    kTrackAny = kTrackRowResizing | kTrackBarResizing | kTrackDragging,
  };
  // ncStateFlags.
  enum : BYTE { kNcFocusInside = 0x01, kNcLeadingResize = 0x02, kNcButtonHover = 0x04 };
  // lifeFlags.
  enum : BYTE { kLifeOwnerManaged = 0x01 };

  // The record offered to the frame before a docking-layer context menu is
  // shown (WPARAM of g_nMsgConstructPopupMenu; sent only to a window of this
  // thread, which checks the send with ExtIsOwnPointerMessage).
  class POPUP_MENU_EVENT_DATA {
   public:
    enum : BYTE { kAfter = 0x01 };
    // A negative coordinate takes the cursor position ((0, 0) when it
    // cannot be read).
    POPUP_MENU_EVENT_DATA(WORD nEventType, CExtPopupMenuWnd* pPopup, CWnd* pSource, POINT ptScreen, UINT nMsgId,
                          LPARAM lExtra);
    virtual ~POPUP_MENU_EVENT_DATA();
    // Types 0-6, 11 and 14 list the frame's bars by default.
    virtual bool IsBarsMenuEvent() const;
    // Offers the record to the target frame (chosen here); true when it
    // answered non-zero (it took the event over).
    virtual bool NotifyTarget(bool bAfter);

    WORD m_nEventType;
    CExtPopupMenuWnd* m_pPopup;
    CWnd* m_pSource;
    UINT m_nMsgId;
    LPARAM m_lExtra;
    CWnd* m_pTargetFrame;
    BYTE m_nFlags;
    POINT m_ptScreen;
    // The source's window when the record was made: once it is gone (an
    // offer may destroy the source) the source is no longer read.
    HWND m_hWndSource;
  };

  // The record of g_nMsgCustomNcAreaQuery (WPARAM).
  struct NcAreaMetricsQuery {
    enum : BYTE { kHandled = 0x01 };
    BYTE nFlags = 0;
    HDC hDC = NULL;
    CExtControlBar* pBar = nullptr;
    // Refreshes the bar's frame widths and caption thickness; true when a
    // receiver of the custom query set them itself.
    bool Query(CExtControlBar* pBar, HDC hDC);
  };

  // The record of g_nMsgQueryFocusChangingEnabled (WPARAM).
  struct FocusQueryRecord {
    LONG nAnswer = 1;  // 0 keeps the focus where it is
    CExtControlBar* pBar = nullptr;
    HWND hWndNewFocus = NULL;
  };

  // The record of g_nMsgQueryRepositionCalcEffect (WPARAM).
  struct RepositionCalcEffectQuery {
    enum : BYTE { kStretch = 0x01, kSkip = 0x10 };
    WORD nMode = 0;
    CWnd* pWnd = nullptr;
    UINT nIdFirst = 0, nIdLast = 0, nIdLeftOver = 0;
    LPRECT pRectParam = nullptr;
    LPCRECT pRectClient = nullptr;
    BYTE nFlags = 0;
  };

  // Registered messages of the docking layer.
  static const UINT& g_nMsgQueryFocusChangingEnabled;
  static const UINT& g_nMsgQueryRepositionCalcEffect;
  static const UINT& g_nMsgQueryIcon;
  static const UINT& g_nMsgPutToPopupMenu;
  static const UINT& g_nMsgConstructPopupMenu;
  static const UINT& g_nMsgDrawTrackedArea;
  static const UINT& g_nMsgCustomNcAreaQuery;

  CExtControlBar();
  ~CExtControlBar() override;

  // Library-wide state ---------------------------------------------------------
  // Every bar of the process in construction order.
  static int GetAllBarsCount();
  static CExtControlBar* GetAllBarsAt(int nIndex);  // null out of range
  // -1: the installed paint manager decides (1: drag with dock markers).
  static int GetTrackingMode();
  static bool SetTrackingMode(int nMode);  // false off the GUI thread
  static bool IsLayoutLocked();
  static bool SetLayoutLock(bool bOn);
  static bool IsIdleDuringTracking();
  static bool SetIdleDuringTracking(bool bOn);
  static bool IsCustomNcQuerySwitchOn();
  static bool SetCustomNcQuerySwitch(bool bOn);
  // The thread the library's bars live on.
  static bool IsGuiThread();
  // The bar of the library's current drag, or null.
  static CExtControlBar* GetDraggedBar();
  // What a row or bar resize ends in the layers above this one as it
  // starts: the bars layer installs the function that ends every
  // toolbar's button tracking and takes the dock site's menu bars out of
  // keyboard mode (null: nothing to end). It is called with the resized
  // bar's dock site.
  typedef void (*ResizeStartCanceller)(CFrameWnd* pDockSite);
  static void SetResizeStartCanceller(ResizeStartCanceller pfnCancel);
  // The window class; false when it cannot be registered.
  static bool RegisterControlBarClass();
  static const char* ControlBarClassName() { return "Velmora-ControlBar"; }

  // Replaces the frame's four framework dock bars with the library's outer
  // dock bars (after the framework's EnableDocking); with
  // bReplaceFloatingClass the frame floats bars in the library's floating
  // frame class. False at the first side that cannot be replaced.
  static bool FrameEnableDocking(CFrameWnd* pFrame, DWORD dwDockStyle = CBRS_ALIGN_ANY,
                                 bool bReplaceFloatingClass = true);

  // The bars of this bar's docking frame that pass the mask (BarsMenuRules.h),
  // in the order of the list of all bars; ptScreen for the point tests.
  void CollectFrameBars(bool bExcludeThis, CArray<CExtControlBar*, CExtControlBar*>& arr, DWORD dwMask,
                        POINT ptScreen = POINT{0, 0});
  // The same for a frame.
  static void CollectFrameBarsOf(CFrameWnd* pFrame, const CExtControlBar* pExclude,
                                 CArray<CExtControlBar*, CExtControlBar*>& arr, DWORD dwMask, POINT ptScreen);

  // Fields -----------------------------------------------------------------------
  BYTE GetBarFlags() const { return m_nBarFlags; }
  void ModifyBarFlags(BYTE nRemove, BYTE nAdd) { m_nBarFlags = static_cast<BYTE>((m_nBarFlags & ~nRemove) | nAdd); }
  BYTE GetTrackFlags() const { return m_nTrackFlags; }
  void ModifyTrackFlags(BYTE nRemove, BYTE nAdd) {
    m_nTrackFlags = static_cast<BYTE>((m_nTrackFlags & ~nRemove) | nAdd);
  }
  BYTE GetNcStateFlags() const { return m_nNcStateFlags; }
  // The floating frame sets and clears the caption-button hover of the bar
  // whose buttons it shows.
  void ModifyNcStateFlags(BYTE nRemove, BYTE nAdd) {
    m_nNcStateFlags = static_cast<BYTE>((m_nNcStateFlags & ~nRemove) | nAdd);
  }
  BYTE GetLifeFlags() const { return m_nLifeFlags; }
  void SetOwnerManagedLifetime(bool bOn) {
    m_nLifeFlags = static_cast<BYTE>(bOn ? (m_nLifeFlags | kLifeOwnerManaged) : (m_nLifeFlags & ~kLifeOwnerManaged));
  }
  int GetNcExtentX() const { return m_nNcExtentX; }
  int GetNcExtentY() const { return m_nNcExtentY; }
  SIZE GetSizeHorzDocked() const { return m_sizes.horz; }
  SIZE GetSizeVertDocked() const { return m_sizes.vert; }
  SIZE GetSizeFloating() const { return m_sizes.floating; }
  void SetSizeHorzDocked(SIZE size) { m_sizes.horz = size; }
  void SetSizeVertDocked(SIZE size) { m_sizes.vert = size; }
  void SetSizeFloating(SIZE size) { m_sizes.floating = size; }
  bool AreTipsDisabled() const { return m_bTipsDisabled; }
  void DisableTips(bool bOn) { m_bTipsDisabled = bOn; }
  int GetCaptionButtonCount() const { return static_cast<int>(m_arrCaptionButtons.GetSize()); }
  // The button at nIndex; an index out of range throws the framework's
  // invalid-argument exception.
  CExtBarNcAreaButton* GetCaptionButton(int nIndex) const;
  // Appends a caption button (the bar owns it); null entries are kept and
  // skipped everywhere.
  void AddCaptionButton(CExtBarNcAreaButton* pButton) { m_arrCaptionButtons.Add(pButton); }
  // Releases every caption button; the tracked menu closes first when it
  // is drawn joined to one of them.
  void RemoveAllCaptionButtons();

  // Virtual operations, in slot order ----------------------------------------------
  virtual bool InsertIntoBarsMenu(CExtPopupMenuWnd* pPopup);
  virtual int GetSideCaptionWidth() const;
  virtual int SetSideCaptionWidth(int nValue);
  virtual int GetCaptionHeight() const;
  virtual int SetCaptionHeight(int nValue);
  virtual int GetFrameWidthX() const;
  virtual int SetFrameWidthX(int nValue);
  virtual int GetFrameWidthY() const;
  virtual int SetFrameWidthY(int nValue);
  virtual bool IsCustomNcQueryEnabled() const;
  virtual const RECT& GetCaptionRect() const;
  virtual void SetCaptionRect(const RECT& rc);
  virtual const RECT& GetRowSplitterRect() const;
  virtual void SetRowSplitterRect(const RECT& rc);
  virtual const RECT& GetTrailingSplitterRect() const;
  virtual void SetTrailingSplitterRect(const RECT& rc);
  virtual const RECT& GetLeadingSplitterRect() const;
  virtual void SetLeadingSplitterRect(const RECT& rc);
  // A notification that run-time bars override (their document mode);
  // nothing here.
  virtual void OnDynamicBarNotify(bool bFlag);
  // Makes the bar's window. False when it could not be made; an
  // auto-deleting bar (m_bAutoDelete, not owner-managed) is deleted by then,
  // whichever step failed, and must not be touched again.
  virtual bool CreateBar(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID = 0xE807,
                         DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                         CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  virtual bool IsInPrintPreview() const;
  virtual bool IsShown();
  virtual bool IsFixedMode() const;
  virtual bool IsFixedModeForLayout() const;
  virtual bool HasGripper(bool* pbCaptionOnTop = nullptr, bool* pbShown = nullptr) const;
  virtual void ShowBar(bool bShow, bool bDelay);
  virtual void PaintNcArea(CDC& dc);
  virtual void PaintClientBackground(CDC& dc);
  virtual CExtPopupMenuTipWnd* GetTipWindow() const;
  virtual void ShowCaptionButtonTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR lpszText);
  virtual bool OccupiesWholeRow() const;
  virtual int GetMinExtentHorz() const;
  virtual int GetMinExtentVert() const;
  virtual CSize GetDefaultSize() const;
  virtual CSize GetMinSize() const;
  // The row-position record of toolbars (null here).
  virtual void* GetRowPositionRecord();
  virtual void SetRowPositionRecord(const void* pRecord);
  virtual void SyncRowPosition();
  virtual void QueryRowPosition();
  virtual bool MatchesRowThickness() const;
  virtual void OnFrameIdleCheck();
  virtual void ApplyFrameChange();
  virtual bool IsDockingWithMarkers() const;
  virtual bool IsLiveRowResizing() const;
  virtual bool IsLiveBarResizing() const;
  virtual void AdjustChildToClient(int cx = -1, int cy = -1, bool bRepaint = true);
  virtual bool CanResizeRows() const;
  virtual bool IsRowResizing() const;
  virtual void RowResizingStart();
  virtual void RowResizingStop(bool bCancel);
  virtual void RowResizingUpdate();
  virtual bool CanResizeBars() const;
  virtual bool IsBarResizing() const;
  virtual void BarResizingStart();
  virtual void BarResizingStop(bool bCancel);
  virtual void BarResizingUpdate();
  virtual bool CanDragTrailingSplitter() const;
  virtual bool CanDragLeadingSplitter() const;
  virtual void DrawRowResizeTracker(bool bErase);
  virtual void DrawBarResizeTracker(bool bErase);
  virtual bool DockIntoNestedContainer(CExtControlBar* pOtherBar, UINT nSideId, int nPercent);
  // The drop-target record of a drag (defined by the drag-and-dock code).
  struct InternalDraggingState_t;
  virtual bool ApplyDropTarget(const InternalDraggingState_t& state, bool bFinal);
  virtual bool CanStartDragging() const;
  virtual void DragDockTrackingLoop(const POINT& ptScreen, const POINT& ptGrabOffset, int cxThreshold,
                                    int cyThreshold);
  virtual void EndDragTracking(bool bCancel);
  virtual void OnDragMove(const POINT& ptScreen, bool bCtrl);
  virtual void ShowDragStatusText();
  virtual bool ShowIdleStatusText();
  virtual void UpdateCursor(POINT ptScreen);
  virtual void AfterPositionChange();
  virtual void RestoreRowLength();
  virtual void ActivateBar();
  virtual bool IsCaptionHoverTracked() const;
  virtual bool CanDockBesideBars() const;
  virtual bool AcceptsInnerMarkersWith(CExtControlBar* pOtherBar) const;
  virtual bool IsDockableWith(CExtControlBar* pBar) const;
  virtual void ToggleVisibility(bool bToggle);
  virtual void UpdateShowHideCmd(CCmdUI* pCmdUI, bool bCheckAlways);
  virtual CFrameWnd* CreateFloatingFrame(DWORD dwStyle);
  virtual LONG GetAppData() const;
  virtual LONG SetAppData(LONG nValue);
  virtual bool ToggleFloating();
  virtual bool FloatBar(POINT ptScreen, DWORD dwAlign = CBRS_ALIGN_TOP);
  // The frame (null: the dock site) docks the bar at a side: in ring 1, or
  // with bInner in the side's innermost ring.
  virtual bool DockAtFrameSide(UINT nDockBarId, bool bInner = false, CFrameWnd* pFrame = nullptr,
                               bool bRecalc = true);
  // Docks this bar beside pTarget: both share a new nested container in
  // pTarget's place, this bar taking nPercent of it at the side.
  virtual bool DockBesideBar(int nPercent, CExtControlBar* pTarget, UINT nSideId);
  // Called on the bar that stays: docks pBar next to it.
  virtual bool DockNextToBar(CExtControlBar* pBar, bool bSideways, bool bAfter, CFrameWnd* pFrame = nullptr,
                             bool bRecalc = true);
  // Docks the bar into the side's dock bar of a ring (0: the side dock bar
  // itself), made when missing.
  virtual bool DockIntoRing(UINT nDockBarId, UINT nRingNo, CFrameWnd* pFrame = nullptr, bool bRecalc = true);
  // A docking query that run-time bars may answer; false here.
  virtual bool ReservedDockQuery(CExtControlBar* pBar, UINT nValue, LPARAM lParamA, LPARAM lParamB);
  virtual bool CanToggleFloat() const;
  virtual bool IsOptionsButtonAllowed() const;
  virtual bool IsCloseButtonAllowed() const;
  virtual void GetBarCaption(CString& strCaption) const;
  virtual void LayoutCaptionText(CDC& dc, RECT& rcText) const;
  virtual void CreateCaptionButtons();
  virtual void LayoutCaptionButtons();
  virtual int HitTestForHelp(int x, int y) const;
  virtual bool OnMouseMoveTracking(UINT nFlags, CPoint point);

  // Queries and metrics (not virtual) -------------------------------------------------
  UINT GetDockBarId() const;
  bool IsDockedAtTop() const;
  bool IsDockedAtBottom() const;
  bool IsDockedAtLeft() const;
  bool IsDockedAtRight() const;
  bool IsDockedHorizontally() const;
  bool BarIsDockedVertically() const;
  bool IsDocked() const;
  bool BarIsFloating() const;
  bool IsSingleBarInFloatingFrame() const;
  bool IsDialogHosted() const { return (m_nBarFlags & kBarDialogHosted) != 0; }
  CSize GetBarSizeForState(bool bHorizontal, bool bStretch = false);
  bool IsAtMinimumLength() const;
  // No visible bar precedes the bar in its row; with bResizableOnly, no
  // fixed-size bar (a toolbar) or bar of another class precedes it anywhere
  // in its dock bar either.
  bool IsFirstInRow(bool bResizableOnly) const;
  // The bar ends its row (with bResizableOnly: among the row's resizable
  // library bars).
  bool IsLastInRow(bool bResizableOnly) const;
  // The previous or next visible bar of the bar's row (optionally only
  // library bars, optionally only resizable ones); null at the row's end.
  CControlBar* GetRowNeighbour(bool bNext, bool bLibraryOnly, bool bResizableOnly) const;
  CControlBar* GetRowFirstBar() const;
  CControlBar* GetRowLastBar() const;
  int GetRowIndex() const;
  CFrameWnd* FindDockingFrame() const;

  // What a drag remembers: where the bar was taken (relative to its window,
  // one offset per layout), where it floats, and the last drag point
  // ((-1, -1) when no step ran yet). The offsets and the floating position
  // are kept in dockMemory, the last point in dockIndexes.
  enum GrabLayout { kGrabFloating = 0, kGrabHorzDocked = 1, kGrabVertDocked = 2 };
  POINT GetGrabOffset(GrabLayout nLayout) const;
  void SetGrabOffset(GrabLayout nLayout, POINT pt);
  POINT GetFloatingPos() const;
  void SetFloatingPos(POINT pt);
  POINT GetLastDragPoint() const;
  void SetLastDragPoint(POINT pt);
  // Floats the bar at its stored floating position.
  bool FloatAtStoredPosition(DWORD dwStyle);
  // What the last drag step of a toolbar or the menu bar did to its row: 0
  // moved or floated it, 1 compressed a horizontal row, 2 a vertical one.
  static int GetFixedModeMoveResult();
  static void SetFixedModeMoveResult(int nResult);
  bool IsOleInPlaceActive() const;
  bool QueryFocusChangingEnabledForBar(HWND hWndNewFocus);
  static bool ToggleBarById(CFrameWnd* pFrame, UINT nBarId, bool bShow);
  // The caption buttons' answer for a screen point: a hit code (1 = none)
  // and, with ppButton, the button hit.
  int HitTestNcButtons(POINT ptScreen, CExtBarNcAreaButton** ppButton = nullptr);
  void PaintNcButtons(CDC& dc);
  // The paint manager the bar paints with.
  CExtPaintManager* PaintManager() const;
  // Whether the caption shows as active (focus inside, or the floating
  // frame's focus).
  bool IsCaptionActive() const;

  // The bar's row in its dock bar ------------------------------------------------
  typedef CArray<CControlBar*, CControlBar*> RowBarArray;
  void CollectRowBars(RowBarArray& arr, RECT* prcUnion = nullptr, int* pnOwnIndex = nullptr,
                      bool* pbHaveResizable = nullptr, bool* pbRowFull = nullptr) const;
  void CollectRowResizableBars(bool bResizableOnly, RowBarArray& arr, RECT* prcUnion = nullptr,
                               int* pnOwnIndex = nullptr, bool* pbHaveResizable = nullptr,
                               bool* pbRowFull = nullptr) const;
  void CollectAdjacentRowBars(bool bNext, RowBarArray& arr, RECT* prcUnion = nullptr, int* pnOwnIndex = nullptr,
                              bool* pbHaveResizable = nullptr, bool* pbRowFull = nullptr) const;
  bool IsOnlyBarInRow(bool bFixedOnly, bool bResizableOnly) const;
  CSize DistributeRowLength(bool bHorz);
  void ExpandOnFocus();
  void MoveToOwnRow();
  void MoveRowNextToRow(CControlBar* pOtherBar);

  // CExtPmBridge.
  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override { return m_hWnd; }
  CExtPaintManager* GetBridgePaintManager() const override;
  void NotifyManagerReplaced(CExtPaintManager* pNewManager) override;
  // CExtMouseCaptureSink.
  void OnMouseCaptureLost() override;
  // What the painters ask of the bar (ExtPmControlBarFacts): a fixed-size
  // bar shows a toolbar-like gripper rather than a caption; where it lies
  // is what the bar's own queries say.
  bool IsBarGripperLike() const override { return IsFixedMode(); }
  bool IsBarDocked() const override { return IsDocked(); }
  bool IsBarDockedVertically() const override { return BarIsDockedVertically(); }
  bool IsBarFloating() const override { return BarIsFloating(); }
  // What a menu's tear-off does with the bar (ExtTearOffBar): shown and
  // hidden through the dock site, floated top-aligned.
  bool TearOffBarReady() const override { return m_pDockSite != nullptr && m_hWnd != NULL; }
  bool TearOffBarVisible() const override { return m_hWnd != NULL && IsVisible() != FALSE; }
  void TearOffBarShow(bool bShow) override;
  void TearOffBarFloatAt(POINT ptScreen) override { FloatBar(ptScreen, CBRS_ALIGN_TOP); }
  bool TearOffBarFloating() const override { return BarIsFloating(); }
  HWND TearOffBarFrame() const override;

  // Framework overrides.
  void PreSubclassWindow() override;
  BOOL DestroyWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;
  void DelayShow(BOOL bShow) override;

 protected:
  // The paint-manager notice (a new manager, or a system change the
  // manager heard of): metrics again; a new manager re-frames the bar.
  virtual void OnPaintManagerChanged(bool bNewManager);

  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnCancelMode();
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysColorChange();
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  afx_msg LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  // The bars context menu of a right click (event 1 or 2).
  void TrackBarsContextMenu(UINT nEventType, bool bFromNonClient);
  // Refreshes the non-client metrics; true when a custom receiver set them.
  bool RunNcMetricsQuery(HDC hDC);
  // The non-client layout's input for a window rectangle at the bar's
  // present place (docked side, row, gripper, metrics).
  barnc::NcLayoutIn NcLayoutInput(const RECT& rcWindow);
  // The widths of the frame the bar has at its present place, left, top,
  // right and bottom: what its window will have once laid out there (a bar
  // just made has no size yet, so its window cannot tell).
  RECT NcInsetsForPlace();
  // The facts of this bar in its dock bar's rows.
  struct RowPlace;
  bool GetRowPlace(RowPlace& place) const;
  barnc::EdgeFacts GetEdgeFacts() const;
  // The splitters' answer for a screen point, past the caption buttons and
  // a running drag: a press on a splitter that answers HTNOWHERE starts
  // no resize either.
  LRESULT SplitterHitCode(POINT ptScreen);
  // WindowProc's own cases; true when the message was handled there.
  bool HandleOwnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  LRESULT OnPrint(HDC hDC, LPARAM lFlags);
  void OnNcMouseMoveTip();
  void RelaySystemNotice(UINT nMsg, WPARAM wParam, LPARAM lParam);
  // The splitter loops: the bar holds the capture and pumps the thread's
  // messages until the end button goes up or a cancelling message comes.
  void RunResizeLoop(BYTE nTrackBit, UINT nEndButton);
  // The tracking loops' idle work, when IdleDuringTracking is on: the
  // thread's OnIdle with counts 0, 1, 2 ... while it asks for more. False
  // when the bar's window went meanwhile.
  bool RunIdleDuringTracking();
  int CurrentRowThickness() const;
  bool IsLeadingResize() const;
  // Before a drop at the left or right frame edge: a new ring 1 on the
  // frame when that side's ring 1 holds other bars (ExtDropTarget.cpp).
  void PrepareRingsForVerticalDocking(CFrameWnd* pSite, UINT nDockBarId);
  // Sets the dragged bar (the drag-and-dock code; null ends it).
  static void SetDraggedBar(CExtControlBar* pBar);
  // The drag loop: the threshold phase, then a step at every pointer move
  // until the button goes up or the drag is cancelled.
  void RunDragLoop(const POINT& ptScreen, const POINT& ptGrabOffset, int cxThreshold, int cyThreshold);
  // A resizable bar's step after its target was found: the outline, the
  // markers, the target applied live in the marker look.
  void StepShowTarget(bool bCtrl);
  // The threshold phase of a drag: true when the pointer moved far enough;
  // false for a click (the bar's content took the focus) or a cancel.
  bool WaitForDragThreshold(int cxThreshold, int cyThreshold);
  // The drag phase: pumps the thread's messages while the drag lasts.
  void PumpDragMessages();
  // FloatBar's two ways: a bar alone in its floating frame moves the frame;
  // any other is docked into a new floating frame at the point.
  bool MoveLoneFloatingFrame(POINT ptScreen);
  bool FloatIntoNewFrame(POINT ptScreen, DWORD dwAlign);

  // Fields, in the order the bar keeps them.
  BYTE m_nBarFlags;
  int m_nCaptionHeight;
  int m_nSideCaptionWidth;
  int m_nFrameWidthY;
  int m_nFrameWidthX;
  int m_nNcExtentX;
  int m_nNcExtentY;
  int m_nTrackPos;
  int m_nTrackValue;
  barnc::SizeState m_sizes;  // horizontal docking, vertical docking, floating
  RECT m_rcCaption;
  RECT m_rcRowSplitter;
  RECT m_rcTrailingSplitter;
  RECT m_rcLeadingSplitter;
  BYTE m_nTrackFlags;
  bool m_bTipsDisabled;
  int m_nHiddenLength;
  int m_nDockMemory[8];
  BYTE m_nNcStateFlags;
  int m_nDockIndexes[2];
  BYTE m_nLifeFlags;
  LONG m_nAppData;
  CArray<CExtBarNcAreaButton*, CExtBarNcAreaButton*> m_arrCaptionButtons;

 private:
  // The framework moves a bar into its new dock bar before it tells the bar
  // (m_pDockBar), so the non-client layout made during the move still
  // describes the old place; the next layout pass re-frames the bar when
  // the dock bar changed since.
  void SyncNcLayoutWithDockBar();

  bool m_bListed;  // entered in the list of all bars (made on the GUI thread)
  UINT m_nNcDockBarId = 0;  // the dock bar id the non-client layout was made for
  bool m_bBridged;
  friend class CExtBarNcAreaButton;
  friend class CExtDynamicBarNcAreaButtonMenu;
};

// Fills the popup with the list of the frame's bars (each a command that
// shows or hides its bar, fixed-size and resizable bars apart), after and
// before offering the event to the frame; true also when the frame took the
// event over or no bar was listed.
bool BuildBarsPopupMenu(CFrameWnd* pFrame, CExtPopupMenuWnd* pPopup, WORD nEventType, CWnd* pSource, UINT nMsgId,
                        LPARAM lExtra);
// Puts the prompt of a command on the status line of the window's frame
// (57345, the idle message, restores the idle text).
void SetBarStatusMessage(CWnd* pWnd, UINT nCmdId);
// The window, or the first frame up its parents that is not a small frame,
// is in context-help mode.
bool IsFrameInHelpMode(CWnd* pWnd);
// An in-place active OLE item in the frame (the application's main frame
// for null); never in this framework, which has no documents.
bool IsOleInPlaceActive(CFrameWnd* pFrame);
// The frame is in the library's map of frames whose docking is locked.
bool IsFrameDockingLocked(CFrameWnd* pFrame, bool* pbLocked = nullptr);
// The first window up from hWnd without WS_CHILD.
HWND GetTopLevelAncestor(HWND hWnd);
// Keeps the framework's routing of messages to OLE controls right after
// bars moved between frames: the window's WF_OLECTLCONTAINER flag is set
// when a window below it holds OLE controls, else cleared; a frame also
// visits the library's floating frames of its bars. True when any OLE
// control was found.
bool UpdateOleControlContainerFlags(CWnd* pWnd);
// The frame layout of the window's children, as CWnd::RepositionBars, with
// the reposition-effect query: nMode 0 default, 1 query, 2 extra.
void RepositionBarsEx(CWnd* pWnd, UINT nIdFirst, UINT nIdLast, UINT nIdLeftOver, UINT nMode = 0,
                      LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, bool bStretch = true);

#endif  // ORVO_GUI_EXTCONTROLBAR_H
