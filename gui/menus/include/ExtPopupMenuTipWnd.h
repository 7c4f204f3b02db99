// The small tip window of the library: item tips of popup menus and the
// tips of caption buttons, buttons and bars. It is a pop-up that never
// animates, shows one text with an optional icon as a balloon (a round
// rectangle with a tail pointing at the hot rectangle) or as a rectangle
// with a drop shadow, and appears after a delay: 500 ms, or 20 ms when a
// tip was shown or hidden less than 2 s ago (moving from item to item).
// Once shown it hides itself when the cursor leaves the hot rectangle, a
// mouse button or Alt goes down, or a menu is tracked that it does not
// belong to.
//
// Tip styles: 0 none (Show hides and fails), 1 balloon with the icon, 2
// balloon, 3 rectangle with the icon below the hot rectangle, 4 rectangle
// below it, 5 and 6 as 3 and 4 above it.
//
// Classes in this file: CExtPopupMenuTipWnd. Functions: AreWindowsInOneTree.
#ifndef ORVO_GUI_EXTPOPUPMENUTIPWND_H
#define ORVO_GUI_EXTPOPUPMENUTIPWND_H

#ifndef _WIN32
#error "ExtPopupMenuTipWnd.h is for the Windows builds"
#endif

#include <string>

#include "ExtCmdIcon.h"
#include "ExtPopupBaseWnd.h"
#include "MenuTipShape.h"
#include "afxwin.h"

class CExtPopupMenuTipWnd : public CExtPopupBaseWnd {
  DECLARE_DYNCREATE(CExtPopupMenuTipWnd)

 public:
  enum : int {
    kStyleNone = 0,
    kStyleBalloon = 1,
    kStyleBalloonNoIcon = 2,
    kStyleRect = 3,
    kStyleBox = 4,
    kStyleRectAbove = 5,
    kStyleBoxAbove = 6,
    kStyleLast = 6,
  };
  // Show delays and the period of the hide checks.
  static constexpr UINT kShowDelayMs = 500;
  static constexpr UINT kShowDelayImmediateMs = 20;
  static constexpr UINT kCheckPeriodMs = 200;
  // A tip shown within this time of the last one shows at once.
  static constexpr long long kImmediateWindowMs = 2000;

  CExtPopupMenuTipWnd();
  ~CExtPopupMenuTipWnd() override;

  // The tip hides while a bar is dragged. The bars live in a layer above
  // this one, which installs the question at its start-up (null: no bars).
  typedef bool (*BarDraggedQuery)();
  static void SetBarDraggedQuery(BarDraggedQuery pfnQuery);

  // Library option: the cursor's image counts with its whole size when a
  // rectangular tip follows the cursor (off: at most 16 by 16, the size of
  // the standard arrow's ink).
  static bool g_bLargeCursor;

  // Styles outside 0-6 are ignored.
  void SetTipStyle(int nStyle);
  int GetTipStyle() const { return m_nTipStyle; }
  // The text, white space trimmed at both ends (null: empty).
  void SetText(LPCTSTR lpszText);
  const std::string& GetText() const { return m_strText; }
  // The icon of styles 1, 3 and 5 (an empty icon lays out as 2, 4, 6).
  CExtCmdIcon& GetIcon() { return m_icon; }
  // -1: the look's menu shadow metric; 0: no shadow.
  void SetShadowSize(int nSize);
  int GetTipShadowSize() const;

  // Places the tip for hotRect (screen coordinates, swapped into order) of
  // hWndOwner, hidden, and arms the show delay. False for style 0, when the
  // window cannot be made or the style gives no shape.
  bool Show(HWND hWndOwner, const RECT& rcHotScreen);
  // Stops the timers and hides the tip; the hot rectangle is emptied.
  void Hide();
  // Placed and waiting for its show delay, or visible.
  bool IsShown() const;
  // Hides and destroys the window (timers first).
  void DestroyTip();
  // The flip flags of the last shape (menutip::Flip bits).
  int GetPlacementFlags() const { return m_nShapeFlags; }
  const RECT& GetHotRect() const { return m_rcExcludeArea; }

  void PaintContent(CDC& dc, bool bOffScreen) override;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadId);
  DECLARE_MESSAGE_MAP()

 private:
  SIZE MeasureText(SIZE& sizeIcon) const;
  // Computes the shape for the anchor and sets the window region; an empty
  // size when there is none.
  SIZE ApplyShape(POINT ptAnchor, const RECT& rcArea);
  bool Place(const RECT& rcArea);
  void PaintBalloon(CDC& dc);
  void PaintRectangle(CDC& dc);
  void DrawText(CDC& dc, RECT rcText, UINT nFormat);
  bool ShowsIcon() const;
  void OnShowDelay();
  void OnCursorCheck();
  void OnStateCheck();

  CExtCmdIcon m_icon;
  int m_nShadowSize = -1;
  std::string m_strText;
  int m_nShapeFlags = 0;  // menutip::Flip bits of the last shape
  int m_nTipStyle = kStyleBalloon;
  PopupShadow m_shadowTip;
  menutip::TipShape m_shape;  // the last shape, in window coordinates
  bool m_bShowPending = false;
};

// The hover test of tips and hot tracking: whether window A lies in the
// tree of window B (through A's visible or pop-up ancestors), with both
// windows enabled and/or visible when asked, and never while a menu is
// tracked when bFailWhileMenuTracked.
bool AreWindowsInOneTree(HWND hWndA, HWND hWndB, bool bCheckEnabled, bool bCheckVisible,
                         bool bFailWhileMenuTracked);

#endif  // ORVO_GUI_EXTPOPUPMENUTIPWND_H
