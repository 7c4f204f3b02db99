// The maximised MDI child's icon at the start of the menu bar's row: a
// maximised child has no caption of its own, so the menu bar shows its
// icon, which opens the child's system menu (as a themed popup) when
// clicked and closes the child when double-clicked, as the icon at the
// start of a native menu bar does.
//
// The button stands for the child it was told (SetMdiChildHwnd) while that
// window lives, else for the MDI client's active child when that one is
// maximised. It is never disabled: the command update of the bar has no
// handler for it.
//
// Classes in this file: CExtBarMdiDocButton.
#ifndef ORVO_GUI_EXTBARMDIDOCBUTTON_H
#define ORVO_GUI_EXTBARMDIDOCBUTTON_H

#ifndef _WIN32
#error "ExtBarMdiDocButton.h is for the Windows builds"
#endif

#include "ExtBarButton.h"
#include "ExtCmdIcon.h"

class CExtMenuControlBar;

class CExtBarMdiDocButton : public CExtBarButton {
  DECLARE_DYNCREATE(CExtBarMdiDocButton)

 public:
  // Option bits.
  enum : BYTE { kDoubleClickCloses = 0x01 };

  explicit CExtBarMdiDocButton(CExtBarButtonHost* pBar = nullptr, UINT nCmdId = 0, UINT nStyle = 0);
  ~CExtBarMdiDocButton() override;

  void SetMdiChildHwnd(HWND hWnd) { m_hWndChild = hWnd; }
  // The child the button stands for: the one it was told while that is a
  // window, else the MDI client's active child when that is maximised;
  // null for none.
  HWND GetMdiChildHwnd() const;
  BYTE GetOptions() const { return m_nOptions; }
  void SetDoubleClickCloses(bool bOn) {
    m_nOptions = static_cast<BYTE>(bOn ? (m_nOptions | kDoubleClickCloses) : (m_nOptions & ~kDoubleClickCloses));
  }

  // Overrides ----------------------------------------------------------------------------
  UINT GetStyle() const override;
  void SetStyle(UINT nStyle) override;
  void ModifyStyle(UINT nAdd, UINT nRemove = 0) override;
  // The child's system menu is the button's menu: it opens while there is
  // a child (the button holds no menu of its own).
  bool IsAbleToTrackMenu(bool bCustomizeMode = false) const override;
  CSize MeasureSize(CDC& dc, CSize sizePreCalc, bool bHorizontal) override;
  bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
  CExtCmdIcon* GetButtonIcon() const override;
  CWnd* GetCommandTargetWindow() const override;
  UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
  bool OnDoubleClick(CPoint point) override;
  bool IsCommandButton() const override { return false; }

 protected:
  // The menu bar that holds the button, or null on another bar.
  CExtMenuControlBar* MenuBar() const;
  // SC_CLOSE of the child's system menu is there, enabled and not grey.
  static bool IsCloseEnabled(HWND hWndChild);

  mutable CExtCmdIcon m_icon;
  mutable HWND m_hWndChild = NULL;
  BYTE m_nOptions = kDoubleClickCloses;
};

#endif  // ORVO_GUI_EXTBARMDIDOCBUTTON_H
