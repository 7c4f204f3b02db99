// The panel bar: a dockable, fixed-size toolbar that hosts one window (a
// panel: any control or dialog placed as the bar's first child) instead
// of buttons. It measures itself as that window plus its margins
// (PanelBarLayout.h) and keeps the window at the margins' corner whenever
// the bar moves or changes size. It never rotates and has no chevron.
//
// Classes in this file: CExtPanelControlBar.
#ifndef ORVO_GUI_EXTPANELCONTROLBAR_H
#define ORVO_GUI_EXTPANELCONTROLBAR_H

#ifndef _WIN32
#error "ExtPanelControlBar.h is for the Windows builds"
#endif

#include "ExtToolControlBar.h"
#include "PanelBarLayout.h"

class CExtPanelControlBar : public CExtToolControlBar {
  DECLARE_DYNCREATE(CExtPanelControlBar)

 public:
  CExtPanelControlBar();

  // The margins around the panel, 5 pixels each at first.
  int m_nMarginLeft = 5, m_nMarginTop = 5, m_nMarginRight = 5, m_nMarginBottom = 5;

  // Own virtual operations ---------------------------------------------------------------
  // The panel's size plus the margins; nLayout as extpanel::ELayout.
  virtual CSize CalcPanelSize(int nLayout) const;
  virtual CRect GetPanelMargins() const;
  virtual CSize QueryPanelSize(int nLayout) const;
  // Moves the first child to the margins' corner (its size kept).
  virtual void RepositionChild(bool bRepaint);
  // The first child's window size; 0 x 0 without one.
  virtual CSize GetChildSize() const;

  // Overrides ---------------------------------------------------------------------------
  CSize ComputeLayout(DWORD dwMode, int nLength) override;
  int GetMinExtentHorz() const override;
  int GetMinExtentVert() const override;
  CSize GetDefaultSize() const override;
  CSize GetMinSize() const override;
  int HitTestForHelp(int x, int y) const override;
  bool IsMultiRowLayout() const override { return false; }
  void DoPaint(CDC* pDC) override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

 protected:
  CWnd* FirstChild() const;
};

#endif  // ORVO_GUI_EXTPANELCONTROLBAR_H
