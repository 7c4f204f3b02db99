// The themed non-client frame of a top-level window: while the installed
// paint manager draws frames (the Office 2007 looks), the system caption and
// borders give way to the manager's: the frame computes the non-client
// area, paints it, hit-tests it, runs the caption buttons (hover with a tip,
// press, release) and keeps the window's region. Under the other looks it
// does nothing and the window keeps its system frame.
//
// Classes in this file: CExtNcFrameImpl.
//
// The window's procedure calls FilterMessageBefore first, while
// IsThemedFrameOn answers true; when that does not handle the message, the
// window's own processing runs and then FilterMessageAfter. The decisions
// (hover, press, release, states, hit test, client rectangle) are
// ExtNcFrameLogic's; this class is the Win32 side.
//
// A caption command may end the window and the object holding this frame
// (SC_CLOSE of a dialog that deletes itself): every path that sends one
// keeps the window handle and a life token, and touches no member when
// either is gone afterwards.
#ifndef ORVO_GUI_EXTNCFRAMEIMPL_H
#define ORVO_GUI_EXTNCFRAMEIMPL_H

#ifndef _WIN32
#error "ExtNcFrameImpl.h is for the Windows builds"
#endif

#include <memory>
#include <string>

#include "ExtCmdIcon.h"
#include "ExtNcFrameLogic.h"
#include "ExtPmBridgeNC.h"
#include "ExtPopupMenuTipWnd.h"
#include "afxwin.h"

class CExtPaintManager;

class CExtNcFrameImpl {
 public:
  // Frame flags.
  enum : BYTE {
    kFlagActive = 0x01,             // the window is active
    kFlagRegionApplied = 0x02,      // the frame's window region is set
    kFlagBorderAfterMessage = 0x04, // WS_BORDER to be removed after the current message
    kFlagMovingNoFrame = 0x08,      // a move or size without frame change is running
    kFlagPlacementCommands = 0x10,  // caption commands go through the placement
  };
  // Enable flags.
  enum : BYTE { kEnableThemedFrame = 0x01 };
  // The "no point" value of the last cursor position and of UpdateHitCursor.
  enum : int { kNoPoint = -32767 };

  CExtNcFrameImpl();
  virtual ~CExtNcFrameImpl();
  CExtNcFrameImpl(const CExtNcFrameImpl&) = delete;
  CExtNcFrameImpl& operator=(const CExtNcFrameImpl&) = delete;

  // Overridables --------------------------------------------------------------
  virtual HWND GetFramedWindow() const = 0;
  // "Close", "Minimize", "Maximize" or "Restore" (maximized); empty otherwise.
  virtual std::string GetButtonTipText(UINT nSysCmd) const;
  virtual bool IsThemedFrameOn() const;
  virtual bool IsFrameSuspended() const;
  virtual void GetExtraMargins(RECT& rcMargins) const;
  virtual bool IsFrameActive() const;
  virtual bool FilterMessageBefore(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam);
  virtual void FilterMessageAfter(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam);
  virtual bool UsesPlacementCommands() const;
  virtual bool RecalcFrame();
  virtual void OnFrameSubclassed();
  virtual void OnFrameDestroyed();
  virtual bool IsButtonCommandEnabled(UINT nSysCmd) const;
  virtual LRESULT UpdateHitCursor(int x, int y, int nHitCode);

  // Operations ---------------------------------------------------------------
  // Whether a manager draws this window's frame.
  bool IsThemedFrameOnFor(CExtPaintManager* pManager) const;
  // Sets the frame's window region (from the position record's size when
  // given); nothing while locked.
  void ApplyRegion(const WINDOWPOS* pPos);
  // Sends WM_NCPAINT to the window.
  void RepaintFrame() const;
  // A caption button's rectangle in window coordinates (recomputing all six
  // when the close button's is empty); empty for other commands.
  CRect GetButtonRect(UINT nSysCmd);
  void LockReframe() { ++m_nReframeLock; }
  void UnlockReframe() { --m_nReframeLock; }
  bool IsReframeLocked() const { return m_nReframeLock != 0; }
  BYTE GetFrameFlags() const { return m_nFrameFlags; }
  void ModifyFrameFlags(BYTE nRemove, BYTE nAdd) { m_nFrameFlags = static_cast<BYTE>((m_nFrameFlags & ~nRemove) | nAdd); }
  DWORD GetSavedStyle() const { return m_dwSavedStyle; }
  BYTE GetEnableFlags() const { return m_nEnableFlags; }
  void SetEnableFlags(BYTE nFlags) { m_nEnableFlags = nFlags; }
  UINT GetHoveredButton() const { return m_buttons.Hovered(); }
  UINT GetPressedButton() const { return m_buttons.Pressed(); }
  const CExtPopupMenuTipWnd& GetTipWnd() const { return m_wndTip; }
  const CExtCmdIcon& GetCaptionIcon() const { return m_icon; }
  // False once this frame is destroyed; kept by code that sends messages
  // which may end it.
  std::weak_ptr<const bool> GetLifeToken() const { return m_pAlive; }

 protected:
  CWnd* FramedCWnd() const;
  bool Handle(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam);
  bool OnNcCalcSize(LPARAM lParam);
  bool OnNcHitTest(LRESULT& lResult, LPARAM lParam);
  void OnNcPaint();
  bool OnMouseOver(UINT nCmd, bool bNonClient);
  void OnButtonDown(const POINT& ptWindow);
  void OnButtonUp(const POINT& ptWindow);
  bool OnNcDoubleClick(WPARAM nHitCode);
  bool OnSysCommand(LRESULT& lResult, WPARAM wParam);
  void OnCaptureLost();
  void ActivationChanged();
  // Sends a caption command with WS_BORDER put back for its time; false
  // when the window or this frame did not survive it.
  bool SendCaptionCommand(UINT nSysCmd);
  void RestoreBorderStyle() const;
  void RemoveBorderStyle() const;
  void TakeCaptionIcon();
  void SetCaptionIcon(HICON hIcon, bool bKeep);
  // The point in window coordinates: a screen point, the cursor, a client point.
  POINT ScreenToWindowPoint(POINT ptScreen) const;
  POINT CursorWindowPoint() const;
  POINT ClientToWindowPoint(LPARAM lParam) const;
  ExtNcFrame::CaptionRects CaptionButtonRects();
  // The caption's button rectangles are measured again at their next use.
  void ForgetCaptionRects();
  bool IsWindowZoomed() const;
  void HideTip();

  CExtPmBridgeNC m_bridge;
  BYTE m_nFrameFlags = 0;
  DWORD m_dwSavedStyle = 0;
  DWORD m_dwSavedExStyle = 0;
  int m_nReframeLock = 0;
  int m_nLastHitCode = kNoPoint;
  POINT m_ptLastCursor{kNoPoint, kNoPoint};
  CExtCmdIcon m_icon;
  BYTE m_nEnableFlags = kEnableThemedFrame;
  // While a WM_ACTIVATE tells the window it loses the activation, the
  // system still names it the active window: the window being activated
  // (possibly none) stands for the active window then.
  bool m_bDeactivating = false;
  HWND m_hWndBeingActivated = NULL;
  // The six caption rectangles: icon area and text area handed to painting,
  // then help, close, maximize/restore, minimize (window coordinates).
  CRect m_rcCaptionIcon, m_rcCaptionText, m_rcHelp, m_rcClose, m_rcMaximize, m_rcMinimize;
  ExtNcFrame::ExtNcCaptionButtons m_buttons;
  CExtPopupMenuTipWnd m_wndTip;
  std::shared_ptr<bool> m_pAlive;
};

#endif  // ORVO_GUI_EXTNCFRAMEIMPL_H
