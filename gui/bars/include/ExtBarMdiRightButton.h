// The maximised MDI child's caption buttons at the far end of the menu
// bar's row (context help, minimise, restore, close): one bar button that
// paints each glyph through the paint manager and gives each its own
// click and tip. A click posts the glyph's system command to the child;
// the restore glyph of a child without a minimise box restores it through
// the MDI client. Which glyphs there are and where comes from the menu
// bar (QueryMdiRightButtonInfo) and MdiButtonRules.h.
//
// Classes in this file: CExtBarMdiRightButton.
#ifndef ORVO_GUI_EXTBARMDIRIGHTBUTTON_H
#define ORVO_GUI_EXTBARMDIRIGHTBUTTON_H

#ifndef _WIN32
#error "ExtBarMdiRightButton.h is for the Windows builds"
#endif

#include "ExtBarMdiDocButton.h"
#include "MdiButtonRules.h"

class CExtBarMdiRightButton : public CExtBarMdiDocButton {
  DECLARE_DYNCREATE(CExtBarMdiRightButton)

 public:
  explicit CExtBarMdiRightButton(CExtBarButtonHost* pBar = nullptr, UINT nCmdId = 0, UINT nStyle = 0);
  ~CExtBarMdiRightButton() override;

  // The glyphs as they are laid out in the button's rectangle now (an
  // invalid record without a maximised child or a menu bar).
  mdibuttons::RightButtonInfo QueryInfo() const;
  // The tip text of a caption command's string id: the program's string,
  // else our own.
  static CString TipTextOf(UINT nTipId);

  // Overrides ----------------------------------------------------------------------------
  bool IsAbleToTrackMenu(bool = false) const override { return false; }
  CSize MeasureSize(CDC& dc, CSize sizePreCalc, bool bHorizontal) override;
  bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
  CExtCmdIcon* GetButtonIcon() const override { return nullptr; }
  void PaintButton(CDC& dc, bool bHorizontal) override;
  UINT OnTrackPopup(CPoint, bool, bool) override { return UINT(-1); }
  void OnClick(CPoint point, bool bDown) override;
  // A double click on the glyphs is no double click on the icon: each
  // glyph takes its own clicks, and one beside them closes nothing.
  bool OnDoubleClick(CPoint) override { return false; }
  INT_PTR HitTestToolTip(CPoint point, TOOLINFO* pTI) override;
  int CommandIdFromPoint(CPoint point) override { return int(HitTestToolTip(point, nullptr)); }
};

#endif  // ORVO_GUI_EXTBARMDIRIGHTBUTTON_H
