// The themed status bar: the framework's status bar whose background,
// panes, separators and size grip the installed look draws. A pane can
// carry a tip, shown in the popup menus' shared tip window while the mouse
// is over it; child windows ("pane controls") can stand over panes and
// follow them when the bar changes size; a right click offers the frame's
// bars menu. The grip and the last pane's end follow StatusBarRules.h.
//
// The grip shows only while the frame can be resized, which the bar asks
// the frame with WM_GETMINMAXINFO while it paints: the frame's answer may
// run code that paints the bar again, so a query never nests (the inner
// paint uses the answer of the last completed query).
//
// Classes in this file: CExtStatusControlBar.
#ifndef ORVO_GUI_EXTSTATUSCONTROLBAR_H
#define ORVO_GUI_EXTSTATUSCONTROLBAR_H

#ifndef _WIN32
#error "ExtStatusControlBar.h is for the Windows builds"
#endif

#include <map>
#include <vector>

#include "ExtPmBridge.h"
#include "ExtPmPaintData.h"
#include "StatusBarRules.h"
#include "afxext.h"

class CExtPaintManager;
class CExtPopupMenuTipWnd;

class CExtStatusControlBar : public CStatusBar, public CExtPmBridge, public ExtPmStatusBarFacts {
  DECLARE_DYNCREATE(CExtStatusControlBar)

 public:
  // Behaviour flags.
  enum : BYTE {
    kFrameFirstPane = 0x01,    // a frame around the first pane too
    kThemedPainting = 0x02,    // the look paints (no background erase)
    kSeparators = 0x04,        // separators between panes when the look does not skin the bar
    kHideDisabledText = 0x08,  // disabled panes show no text
    kNoPaneIcons = 0x10,       // panes are not asked for icons
  };
  enum : BYTE { kPaintNothing = 0x01 };  // paint flags
  enum : UINT { kDefaultTextFormat = DT_SINGLELINE | DT_VCENTER };

  // Extra data of a pane, by pane id.
  struct _ED_ {
    UINT nTextFormat = kDefaultTextFormat;
    CString strTip;
    int nMode = 0;
  };
  // A child window placed over a pane.
  struct _STATUSBAR_PANE_CTRL_ {
    HWND hWnd = NULL;
    UINT nPaneId = 0;
    bool bDestroyWithBar = false;
  };

  CExtStatusControlBar();
  ~CExtStatusControlBar() override;

  // [false] No status bar shows or answers a size grip (library-wide;
  // nothing in this system sets it).
  static bool g_bHideSizeGrip;

  BYTE m_nPaintFlags = 0;
  int m_nTipStyle = 4;
  BYTE m_nBehaviour = kThemedPainting | kHideDisabledText;
  UINT m_nDefaultTextFormat = kDefaultTextFormat;

  int GetPaneCount() const { return GetCount(); }
  UINT GetPaneId(int nIndex) const;
  UINT GetPaneTextFormat(int nIndex) const;
  CString GetPaneTip(int nIndex) const;
  // The extra data of a pane (made on first use), by index; null for none.
  _ED_* PaneExtraData(int nIndex, bool bCreate);
  bool SetPaneTip(int nIndex, LPCTSTR lpszTip);
  bool SetPaneTextFormat(int nIndex, UINT nFormat);

  // Pane controls: the window stands over the pane with that id from now on
  // (its earlier record, if any, is replaced; an earlier window leaves as
  // RemovePaneControl takes it away).
  bool AddPaneControl(HWND hWnd, UINT nPaneId, bool bDestroyWithBar);
  bool RemovePaneControl(UINT nPaneId);
  int GetPaneControlCount() const { return int(m_controls.size()); }
  void RepositionPaneControls(bool bRedraw = true);

  // Own virtual operations, in slot order ---------------------------------------------------
  virtual int GetPaneMode(int nIndex) const;
  virtual void RemoveAllPaneControls();
  virtual int HitTestPane(CPoint ptClient) const;
  virtual bool IsSeparatorDrawn() const;
  virtual CExtPopupMenuTipWnd* GetTipWindow() const;
  virtual void ShowPaneTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR lpszText);
  virtual void PaintBackground(CDC& dc, const RECT& rc);
  virtual void PaintPaneBackground(CDC& dc, int nIndex, const RECT& rc);
  virtual void PaintPane(CDC& dc, int nIndex, const RECT& rc, UINT nStyle, HICON hIcon, LPCTSTR lpszText,
                         UINT nTextFormat);
  virtual COLORREF GetPaneTextColor(int nIndex) const;
  virtual bool IsGripAllowed() const;
  virtual void PaintGrip(CDC& dc, const RECT& rc);
  virtual void PaintSeparator(CDC& dc, int nIndex, const RECT& rcBefore, const RECT& rcAfter);

  // The grip's place and whether it shows: empty when the frame is
  // maximised or cannot be resized.
  CRect GetGripRect();
  // The parent frame is not maximised and its minimum tracking size is
  // below its maximum (WM_GETMINMAXINFO, never nested).
  bool IsFrameResizable();
  // The pane's item rectangle, the last pane's end as the rules say.
  CRect PaneItemRect(int nIndex) const;

  // Framework overrides ----------------------------------------------------------------------
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  void PostNcDestroy() override;
  void DrawBorders(CDC* pDC, CRect& rect) override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

  // CExtPmBridge -----------------------------------------------------------------------------
  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override { return m_hWnd; }
  CExtPaintManager* GetBridgePaintManager() const override;

  // What the looks ask -------------------------------------------------------------------------
  int PaneCount() const override { return GetCount(); }
  RECT PaneRect(int nIndex) const override { return PaneItemRect(nIndex); }
  int PaneKind(int nIndex) const override { return GetPaneMode(nIndex); }
  DWORD StatusBarOptions() const override { return m_nBehaviour; }
  RECT StatusBarClientRect() const override;

  CExtPaintManager* PaintManager() const;
  // The colours the bar keeps from its look.
  COLORREF m_clrBackground = COLORREF(-1);
  COLORREF m_clrText1010 = COLORREF(-1);
  COLORREF m_clrBackground2 = COLORREF(-1);
  COLORREF m_clrText = COLORREF(-1);
  COLORREF m_clrShadow = COLORREF(-1);

 protected:
  void RefreshColours();
  extstatus::Metrics SystemMetrics() const;
  LRESULT OnPaintMessage();
  LRESULT OnNcPaintMessage();
  LRESULT OnNcHitTestMessage(LPARAM lParam);
  void OnMouseMoveTip(CPoint point);
  void OnContextMenuMessage(LPARAM lParam);
  void PaintPanes(CDC& dc);

  std::map<UINT, _ED_> m_extra;
  std::vector<_STATUSBAR_PANE_CTRL_*> m_controls;
  bool m_bBridged = false;
  bool m_bInMinMaxQuery = false;
  bool m_bLastResizable = false;
};

#endif  // ORVO_GUI_EXTSTATUSCONTROLBAR_H
