// Themed edit controls. CExtEditBase is a standard edit with theme colours,
// a tool tip, and the standard edit commands (Undo, Cut, Copy, Paste,
// Clear, Select All) answered for command routing and offered in its own
// context menu. CExtEdit adds a hover-tracked frame painted in the
// non-client area through the paint manager, extended over an attached
// up-down buddy.
//
// Classes in this file: CExtEditBase, CExtEdit.
#ifndef ORVO_GUI_EXTEDIT_H
#define ORVO_GUI_EXTEDIT_H

#ifndef _WIN32
#error "ExtEdit.h is for the Windows builds"
#endif

#include "ExtControlLogic.h"
#include "ExtPmBridge.h"
#include "afxcmn.h"
#include "afxwin.h"

class CExtEditBase : public CEdit, public CExtPmBridge {
  DECLARE_DYNCREATE(CExtEditBase)

 public:
  // Option bits.
  enum : BYTE { kOptionEditCommands = 0x01 };

  CExtEditBase();
  ~CExtEditBase() override;

  virtual bool IsButtonEnabled() const;
  virtual int GetMultiLineTipWidth() const;

  void SetTooltipText(LPCTSTR lpszText, BOOL bActivate = TRUE);
  void EnableTooltip(bool bEnable);
  CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }

  // The facts the edit commands are decided by.
  ExtEditCommandLogic::Facts CommandFacts() const;

  BYTE m_nOptions = kOptionEditCommands;
  COLORREF m_clrBackground = COLORREF(-1);
  COLORREF m_clrText = COLORREF(-1);

  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override;
  CExtPaintManager* GetBridgePaintManager() const override;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // On a toolbar the bar's tip for the place becomes the edit's own tip.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  bool EnsureToolTipCtrl();
  bool ShowContextMenu(CPoint ptScreen);
  HBRUSH CtlColor(HDC hDC);
  // The edge rings' background: face for read-only or disabled edits.
  COLORREF BackgroundColor() const;

  CToolTipCtrl m_wndToolTip;
  COLORREF m_clrBrush = COLORREF(-1);
  CBrush m_brushBackground;
};

class CExtEdit : public CExtEditBase {
  DECLARE_DYNCREATE(CExtEdit)

 public:
  enum : UINT_PTR { kHoverTimer = 1 };

  virtual void RedrawFrame();
  // Draws the frame in rc of the DC (the window's DC when null).
  virtual void PaintFrame(const RECT& rc, CDC* pDC);

  bool IsHover() const { return (m_nHover & 1) != 0; }
  bool IsHoverTimerRunning() const { return m_bTimerRunning; }
  // The frame's rectangle in screen coordinates (the window less 3 pixels
  // on each side, widened over an up-down buddy) and that buddy, if any.
  bool CalcFrameRect(RECT& rcScreen, HWND* phBuddy) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void HoverStep();
  void StopHover();
  void OnNcPaint();
  void PaintBuddyFrame(HWND hBuddy, const RECT& rcFrameScreen);
  HWND FindUpDownBuddy(int* pnSide) const;

  BYTE m_nHover = 0;
  bool m_bTimerRunning = false;
};

#endif  // ORVO_GUI_EXTEDIT_H
