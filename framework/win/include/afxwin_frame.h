// Frame windows: the window that holds control bars around a pane, lays
// them out, updates their command UI at idle and shows command prompts on
// its status bar.
//
// Classes in this file: CFrameWnd.
#ifndef ORVO_AFXWIN_FRAME_H
#define ORVO_AFXWIN_FRAME_H

#include "afxwin_wnd.h"

class CControlBar;
class CDockBar;
class CMiniDockFrameWnd;

// CalcDynamicLayout modes of control bars.
#define LM_STRETCH 0x01   // same meaning as bStretch of CalcFixedLayout
#define LM_HORZ 0x02      // same as bHorz
#define LM_MRUWIDTH 0x04  // the most recently used dynamic width
#define LM_HORZDOCK 0x08  // the size when docked horizontally
#define LM_VERTDOCK 0x10  // the size when docked vertically
#define LM_LENGTHY 0x20   // nLength is the height, not the width
#define LM_COMMIT 0x40    // remember the result as the MRU width

#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  static const CRect rectDefault;
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCTSTR lpszMenuName = NULL,
              DWORD dwExStyle = 0, CCreateContext* pContext = NULL);

  // Bars registered with this frame (each bar adds itself when created and
  // leaves when destroyed); GetControlBar finds one by its control id.
  CPtrList m_listControlBars;
  CControlBar* GetControlBar(UINT nID);
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);
  // Shows or hides a bar now (and lays the frame out again) or, with
  // bDelay, at the frame's next idle layout.
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  // Docking: EnableDocking makes a dock bar for each side in dwDockStyle
  // (CBRS_ALIGN_) and sets the class of floating frames.
  void EnableDocking(DWORD dwDockStyle);
  // Docks pBar into the dock bar nDockBarID (0: the first one of a side
  // the bar may dock to), at lpRect (screen) when given.
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = NULL);
  void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = NULL);
  // Floats pBar in a frame of m_pFloatingFrameClass whose top-left corner
  // is at point (screen); dwStyle: CBRS_ALIGN_TOP lays it out
  // horizontally, CBRS_ALIGN_LEFT vertically.
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
  virtual CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
  // The alignment of a dock bar of a side in dwDockStyle whose window
  // meets rect (screen), with the dock bar in *ppDockBar; 0 when none.
  DWORD CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar = NULL);
  CRect m_rectBorder;  // space kept free around the pane (reposExtra)
  HMENU m_hMenuDefault;   // the frame's own menu (MDI frames show it when no child has one)
  UINT m_nIDTracking;     // prompt id being shown
  UINT m_nIDLastMessage;  // prompt id shown last
  BOOL m_bHelpMode;
  BOOL m_bAutoMenuEnable;
  BOOL m_bInRecalcLayout;
  UINT m_nIdleFlags;
  enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
  CRuntimeClass* m_pFloatingFrameClass;

  virtual void RecalcLayout(BOOL bNotify = TRUE);
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  // The frame's own title: the name it was created with, or SetTitle's.
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle != nullptr ? lpszTitle : ""; }
  // The title shown is rebuilt at the frame's next idle update.
  void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
  // A frame styled FWS_ADDTOTITLE shows its own title, with bAddToTitle
  // followed by its document's; other frames keep the text they have.
  // Frames here hold no documents: the text is the frame's own title.
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  // "<own title> - <document>" (FWS_PREFIXTITLE: "<document> - <own
  // title>"); without a document name (null or empty) the own title alone.
  void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
  virtual BOOL IsFrameWnd() const { return TRUE; }
  virtual CWnd* GetMessageBar();
  virtual void SetMessageText(LPCTSTR lpszText);
  void SetMessageText(UINT nID);
  // The prompt of a command: its string before "\n".
  virtual void GetMessageString(UINT nID, CString& rMessage) const;
  void* GetActiveView() const { return nullptr; }     // no views in this framework
  void* GetActiveDocument() { return nullptr; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;  // frames delete themselves

 protected:
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  void UpdateFloatingFrames(WPARAM wParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CString m_strTitle;
};

#endif  // ORVO_AFXWIN_FRAME_H
