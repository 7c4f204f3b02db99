// The library's dock bar: a child window of a frame, one per frame side and
// per ring, holding docked bars in rows and laying them out whenever the
// frame recalculates its layout.
//
// Classes in this file: CExtDockBar, CExtDockOuterBar.
//
// The rows are the framework dock bar's entry list (m_arrBars: entry 0 null,
// a null ends a row, an entry below 0x10000 the control id of a hidden or
// floated-away bar; see DockEntryList.h). The dock bar changes the layout
// pass (rows wrap, resizable bars share their rows: DockBarLayout.h,
// RowDistribution.h), the window class ("Velmora-DockBar"), painting
// (through the installed paint manager) and the tear-down: before its
// window goes, every bar it holds is given back to the frame, so that no
// bar keeps a pointer to a destroyed dock bar.
//
// Rings (DockRings.h). On each side of a frame the dock bars form a chain
// from the frame's edge inward: ring 0 is the outer dock bar (toolbars and
// the menu bar), rings 1, 2, ... hold resizable bars, each dock bar linked
// to its outer and inner neighbour. Rings are added when a bar docks into a
// ring that does not exist yet and removed by the clean-up once all four of
// their dock bars are empty, so that the numbers always count from 0 at the
// edge without gaps.
#ifndef ORVO_GUI_EXTDOCKBAR_H
#define ORVO_GUI_EXTDOCKBAR_H

#ifndef _WIN32
#error "ExtDockBar.h is for the Windows builds"
#endif

#include <vector>

#include "ExtPmBridge.h"
#include "OuterRowLayout.h"
#include "afxext.h"
#include "afxwin.h"

class CExtControlBar;

class CExtDockBar : public CDockBar, public CExtPmBridge {
  DECLARE_DYNAMIC(CExtDockBar)

 public:
  explicit CExtDockBar(UINT nRingNo = 0);
  ~CExtDockBar() override;

  enum : BYTE { kLocked = 0x01 };           // m_nDockFlags
  enum : BYTE { kRelayoutRunning = 0x01 };  // m_nRelayoutFlags

  UINT GetRingNo() const { return m_nRingNo; }
  bool IsLocked() const { return (m_nDockFlags & kLocked) != 0; }

  // Fields, in the order the dock bar keeps them.
  BYTE m_nDockFlags;                // kLocked: releasing its bars, or SetLocked: WM_SIZEPARENT and the nested passes do nothing
  UINT m_nRingNo;                   // 0 at the frame's edge, growing inward
  CExtDockBar* m_pOuterNeighbour;   // same side, one ring further out (null at ring 0)
  CExtDockBar* m_pInnerNeighbour;   // same side, one ring further in (null when innermost)
  RECT m_rcSideEdge;                // last layout rectangle collapsed onto its side (screen)
  BYTE m_nRelayoutFlags;            // kRelayoutRunning: re-entry guard of RelayoutNestedBars

  // The window class, registered once per process.
  static const char* const kClassName;  // "Velmora-DockBar"
  static bool RegisterDockBarClass();

  // The library-wide row re-merge option (off; nothing in this system
  // turns it on): a row end goes when a docked bar before it would still fit
  // the row.
  static bool IsRowRemergeEnabled();
  static void EnableRowRemerge(bool bEnable);

  // Operations ---------------------------------------------------------------
  // The platform creation, then the window collapsed onto its side's edge
  // of the parent's client area (zero thick), without the extended styles
  // 0x00402000.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL DestroyWindow() override;

  // True when the value changed.
  virtual bool SetLocked(bool bLock);
  // Re-lays out the dock bars nested in this one's containers; run at the
  // end of every layout pass that moves windows.
  virtual void RelayoutNestedBars();
  // Lets this one's containers collapse their emptied nested dock bars.
  virtual void CollapseNestedContainers();

  // A row break (one null entry) at index.
  void InsertRowBreak(int index);
  // Takes pBar's entry out (by pointer, else its placeholder), skipping
  // nSkipPos. nPlaceholderMode 1 leaves the bar's id in its place (never for
  // a resizable library bar); other values remove it and collapse an emptied
  // row, and unless -1 the bar also leaves any other dock bar of the frame.
  // Then a floating dock bar with nothing visible hides its frame (or
  // destroys it when it holds no bar at all); another dock bar marks the
  // frame for a delayed layout when bDelayRecalc. Answers 1, or 0 when the
  // bar has no dock context.
  int RemoveBarEntry(CControlBar* pBar, int nSkipPos = -1, int nPlaceholderMode = 0, bool bDelayRecalc = true);
  // Removes pBar's entry here, or with bSearchFrame from the first dock bar
  // of the frame (or nested dock bar of a container) that holds it.
  void RemoveBarFromAnyDockBar(CControlBar* pBar, bool bSearchFrame, bool* pbFound = nullptr);
  // Every entry null (a placeholder keeps it non-empty).
  bool IsEmptyDockBar() const;
  // Gives every docked bar back to the frame (parent, no dock bar); the
  // entry list keeps only its two nulls. Never throws.
  void ReleaseAllBars();
  // Leaves its ring chain (the neighbours are linked to each other) and the
  // frame's list of bars, destroys its window and deletes itself.
  void DetachAndDestroy();

  // Docking bars into this dock bar --------------------------------------------
  // Puts pBar here: at lpRect (screen) where the entry rules place it, else
  // as a new last row; with bMoveToRect the bar ends at lpRect.
  void DockControlBar(CControlBar* pBar, LPCRECT lpRect = NULL, bool bMoveToRect = false);
  // pBar in a row of its own just before or after pRefBar's row (pBar
  // itself: the row it shares now).
  void InsertBarAsRow(CControlBar* pRefBar, CControlBar* pBar, bool bBefore);
  // pBar in a row of its own: the first row when bFar and this is the right
  // or bottom dock bar, else the last row.
  void InsertBarAsEdgeRow(CControlBar* pBar, bool bFar);
  // A toolbar dragged off its row into another row of this dock bar
  // (rowBars, in row order), its near edge moved by nDelta: false when that
  // row has no room for its minimal length; else it lands in front of the
  // bar it covers up to that bar's middle, or after it, and the bars keep
  // their order. An emptied row goes.
  bool MoveBarToAdjacentRow(CControlBar* pBar, const CArray<CControlBar*, CControlBar*>& rowBars, int nDelta);

  // Rings -------------------------------------------------------------------
  static UINT AddInnermostRing(CFrameWnd* pFrame);
  static CExtDockBar* FindRingDockBar(CFrameWnd* pFrame, UINT nRing, UINT nDockBarId, bool bCreate);
  static void InsertRing(CFrameWnd* pFrame, UINT nRing);
  static void RemoveEmptyRings(CFrameWnd* pFrame);
  UINT GetNextInnerRingNo();
  CExtDockBar* GetRingDockBar(UINT nRing);
  CExtDockBar* GetInnermostDockBar();
  CExtDockBar* GetSideDockBar(UINT nDockBarId, bool bCreate);
  void InsertRingAt(UINT nRing);
  void InsertRingInside();
  void RemoveEmptyRings();  // nothing while locked

  // Layout and painting ----------------------------------------------------------
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void DoPaint(CDC* pDC) override;
  void DrawBorders(CDC* pDC, CRect& rect) override;
  void DrawGripper(CDC* pDC, const CRect& rect) override;

  // CExtPmBridge.
  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override { return m_hWnd; }
  CExtPaintManager* GetBridgePaintManager() const override;

 protected:
  CSize LayoutAvailableSize() const;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnCancelMode();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bBridged;
  void UnlinkNeighbours();
  bool IsHorizontalSide() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
  CControlBar* RowCompanion(int n) const;
  // The bar leaving the dock bar it sits in before it comes here.
  void TakeFromOldDockBar(CControlBar* pBar, CDockBar* pOld, bool bPlaceholder, bool bDelayRecalc);
};

// The ring-0 dock bar of each side, which the control bar's docking set-up
// (CExtControlBar::FrameEnableDocking) puts in place of the framework's
// dock bars: toolbars and the menu bar dock here.
class CExtDockOuterBar : public CExtDockBar {
  DECLARE_DYNCREATE(CExtDockOuterBar)

 public:
  CExtDockOuterBar();
  ~CExtDockOuterBar() override;

  BYTE m_nOuterFlags;

  // Rows packed, then compressed, then wrapped onto further lines of the
  // same entry row.
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  // pBar gets priority 1 in its row's order.
  void BringToFrontOfRowOrder(CExtControlBar* pBar);
  // The live move of a toolbar along its row by nDelta pixels (negative:
  // toward the row start) while it is dragged: its preferred place moves,
  // and where the row is packed it may swap with the neighbour it passes
  // or, on a compressed line, change its preferred length instead.
  void MoveBarInRow(CControlBar* pBar, int nDelta, bool* pbCompressed);

  enum : BYTE { kDeferredLayoutRunning = 0x01, kDeferredLayoutPending = 0x02 };  // m_nOuterFlags
  enum : UINT_PTR { kDeferredLayoutTimer = 901 };

 protected:
  // The deferred frame layout (timer 901: kept for whoever sets it; nothing
  // in the library starts it).
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  // Swallowed while the frame asks for context help.
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  // The system's notices: the top outer dock bar is the window of a frame
  // (without the library's status bar) that tells the paint manager and
  // the command manager's icons once for the whole frame.
  afx_msg void OnSysColorChange();
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  afx_msg LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void LayoutEntryRow(const std::vector<CControlBar*>& rowBars, const extdock::OuterRowInput& in,
                      orvo_afx::LaySize* pSize, orvo_afx::LayRect* pPt, AFX_SIZEPARENTPARAMS* pLayout, int* pnLines,
                      bool* pbCompressed);
  // The visible bars of pBar's entry row as layout items, in row order.
  std::vector<extdock::OuterLayoutItem> RowItems(CControlBar* pBar, const extdock::OuterRowInput& in);
  extdock::OuterRowInput LiveInput() const;
};

#endif  // ORVO_GUI_EXTDOCKBAR_H
