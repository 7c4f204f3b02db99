// The library's floating frame: the small tool frame that holds a floating
// bar. It keeps the framework's floating frame (its dock bar carries the
// bar) and replaces the system caption and border by its own non-client
// area: a border and a caption painted through the installed paint
// manager with the bar's caption text and caption buttons, a hit test with
// corner zones, its own modal border-resize loop, a fit into its monitor's
// work area, and the bar's drag from a caption press. A double click on
// the caption toggles the bar's docking, a right click opens the bars
// menu. The decisions are FloatingFrameRules.h's.
//
// A frame is made by CExtControlBar::CreateFloatingFrame through the dock
// site's floating-frame class, which FrameEnableDocking sets to this class
// (SetFloatingFrameClass), so the frames the framework makes itself for
// floating bars are of this class too.
//
// Timers on the frame window: 1 re-lays out the caption buttons and takes
// the floating size, 2 follows the caption hover without a bar, 4 follows
// the bar's caption-button hover, 5 fits the frame into its monitor; a
// timer with the bar's control id brings the frame to the top (nothing in
// the library starts it: a bar may).
//
// Lifetime: the resize loop pumps the thread's messages; it keeps the
// window handle and stops when the window is gone, never touching the
// object after that.
//
// Classes in this file: CExtMiniDockFrameWnd.
#ifndef ORVO_GUI_EXTMINIDOCKFRAMEWND_H
#define ORVO_GUI_EXTMINIDOCKFRAMEWND_H

#ifndef _WIN32
#error "ExtMiniDockFrameWnd.h is for the Windows builds"
#endif

#include "ExtBarNcAreaButton.h"
#include "ExtMouseCaptureSink.h"
#include "ExtPmBridge.h"
#include "ExtPmPaintData.h"
#include "FloatingFrameRules.h"
#include "afxcmn.h"
#include "afxext.h"
#include "afxwin.h"

class CExtControlBar;

class CExtMiniDockFrameWnd : public CMiniDockFrameWnd,
                             public CExtMouseCaptureSink,
                             public CExtPmBridge,
                             public ExtPmMiniFrameFacts,
                             public ExtFloatingCaptionSource {
  DECLARE_DYNCREATE(CExtMiniDockFrameWnd)

 public:
  enum : UINT_PTR { kTimerLayout = 1, kTimerCaptionHover = 2, kTimerButtonHover = 4, kTimerMonitorFit = 5 };
  enum : BYTE { kLayoutLocked = 0x01 };

  CExtMiniDockFrameWnd();
  ~CExtMiniDockFrameWnd() override;

  // Makes the frames of the frame's floating bars of this class; true.
  static bool SetFloatingFrameClass(CFrameWnd* pFrame);

  BOOL Create(CWnd* pParent, DWORD dwBarStyle) override;

  // The first bar of the frame's dock bar, or null; GetExtBar only when it
  // is a library bar.
  CControlBar* GetBar() const;
  CExtControlBar* GetExtBar() const;

  // A press on the caption (ptScreen): the frame comes forward and its bar
  // is dragged, held where the caption was taken. A press in the floating
  // bar's own window goes the same way.
  void TrackCaptionDrag(POINT ptScreen);
  // The border-resize loop: nHitTest is the edge or corner (10-17).
  void TrackFrameResize(UINT nHitTest, POINT ptScreen);
  void ResizeStep(POINT ptScreen);
  void EndFrameResize();
  // The edge or corner being dragged, 0 when no resize runs.
  UINT GetResizeMode() const { return m_nResizeMode; }

  // The caption's hover: the bar's buttons (with a tip when bShowTip), or
  // without a bar the close area's hover.
  void UpdateCaptionHover(POINT ptScreen, bool bShowTip);
  // The caption text of a frame holding a nested container: its first
  // visible resizable bar's.
  CString FloatingCaptionText() const;
  const RECT& GetCloseButtonRect() const { return m_rcCloseButton; }
  const RECT& GetCaptionRect() const { return m_rcCaption; }

  virtual void PaintFrameNc(CDC& dc, const RECT& rcWindow, const RECT& rcClient);

  // ExtFloatingCaptionSource, ExtPmMiniFrameFacts.
  RECT GetFloatingCaptionRect() const override { return m_rcCaption; }
  CObject* MiniFrameBar() const override;
  // CExtMouseCaptureSink: a resize in progress ends.
  void OnMouseCaptureLost() override;
  // CExtPmBridge.
  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override { return m_hWnd; }
  CExtPaintManager* GetBridgePaintManager() const override;
  void NotifyManagerReplaced(CExtPaintManager* pNewManager) override;

  // Framework overrides.
  void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

 protected:
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClose();
  afx_msg void OnNcPaint();
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
  afx_msg void OnWindowPosChanging(WINDOWPOS* pPos);
  afx_msg void OnWindowPosChanged(WINDOWPOS* pPos);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnCancelMode();
  afx_msg void OnPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnSysColorChange();
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  afx_msg void OnDisplayChange(UINT nBitsPerPixel, int cx, int cy);
  afx_msg LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The system metrics of the border and the small caption.
  static floatframe::Metrics FrameMetrics();
  // The caption and close-button rectangles for the frame's width.
  void UpdateCaptionRects();
  // Timer 1: the bar's caption buttons and floating size.
  void OnLayoutTimer();
  // Timer 5: the frame moved and shrunk into its monitor's work area.
  void FitIntoMonitor();
  // Timer 4: the bar's caption-button hover.
  void OnButtonHoverTimer();
  // The bar-id timer: to the top while the pointer is over the frame.
  void OnBarTimer();
  // WM_SETTINGCHANGE and WM_THEMECHANGED: the frame re-applied.
  void ReapplyFrame();
  // WM_PRINT, WM_PRINTCLIENT.
  LRESULT OnPrint(HDC hDC, LPARAM lFlags);
  // The resize loop's turns until the mode is cleared or the window goes.
  void RunResizeLoop();
  void ResizeResizableStep(const RECT& rcNew, SIZE sizeOverhead);
  void ResizeFixedModeStep(CControlBar* pBar, const RECT& rcNew, SIZE sizeOverhead);
  // The bars menu of a caption right click (event 5).
  void TrackCaptionMenu(CExtControlBar* pBar);
  // The frame moved by itself (monitor fit) with the layout lock held.
  void MoveLocked(const RECT& rc);

  BYTE m_nFrameFlags = 0;
  CToolTipCtrl m_wndToolTip;
  RECT m_rcCloseButton{0, 0, 0, 0};
  DWORD m_nCaptionHover = 0;
  RECT m_rcCaption{0, 0, 0, 0};
  POINT m_ptLastResize{-1, -1};
  UINT m_nResizeMode = 0;
  RECT m_rcResizeStart{0, 0, 0, 0};
  bool m_bBridged = false;
  bool m_bInPosChanged = false;
  bool m_bInResizeStep = false;
};

#endif  // ORVO_GUI_EXTMINIDOCKFRAMEWND_H
