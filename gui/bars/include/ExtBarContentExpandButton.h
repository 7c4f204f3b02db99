// The chevron at the end of a toolbar row: the toolbar's layout puts into
// its list every button that does not fit, and a click opens a popup menu
// of those buttons (each adds itself through PutToPopupMenu) and, when the
// toolbar offers it, the frame's bars in a "&Show/hide panels" sub-menu.
// The frame is offered the menu first (events 12, 13 and 14 of the bars
// menu, each naming this chevron in its extra field) and may fill it
// itself. Its tip is "Where are buttons?".
//
// Classes in this file: CExtBarContentExpandButton.
#ifndef ORVO_GUI_EXTBARCONTENTEXPANDBUTTON_H
#define ORVO_GUI_EXTBARCONTENTEXPANDBUTTON_H

#include <vector>

#include "ExtBarButton.h"

class CExtBarContentExpandButton : public CExtBarButton {
  DECLARE_DYNCREATE(CExtBarContentExpandButton)

 public:
  // The chevron's command id (it never delivers one).
  enum : UINT { kCmdId = UINT(-66) };
  // The bars-menu events offered to the frame: the whole menu, the
  // "&Show/hide panels" sub-menu, and the bars listed in it.
  enum : WORD { kEventChevronMenu = 12, kEventBarsSubMenu = 13, kEventBarsList = 14 };

  explicit CExtBarContentExpandButton(CExtBarButtonHost* pBar = nullptr);

  // The buttons that did not fit, in bar order (owned by the bar).
  std::vector<CExtBarButton*>& HiddenButtons() { return m_hidden; }
  const std::vector<CExtBarButton*>& HiddenButtons() const { return m_hidden; }
  // The layout's "shown" mark.
  void SetShown(bool bOn) { m_bShown = bOn; }
  bool IsShown() const { return m_bShown; }

  CSize MeasureSize(CDC& dc, CSize sizePreCalc, bool bHorizontal) override;
  bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
  void PaintButton(CDC& dc, bool bHorizontal) override;
  UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
  void OnHover(CPoint point, bool bEntering, bool& bSuppressTip) override;
  void OnClick(CPoint point, bool bDown) override;
  INT_PTR HitTestToolTip(CPoint point, TOOLINFO* pTI) override;
  bool IsCommandButton() const override { return false; }
  bool IsAbleToTrackMenu(bool bCustomizeMode = false) const override;
  // The bar's alignment, with the palette arrangement the bar asks for and
  // the joining the look asks for.
  int GetTrackAlignment() const override;

 private:
  bool OffersBarsMenu() const;
  // The extra field of the bars-menu events: this button.
  LPARAM EventExtra();
  // The hidden buttons (a leading separator left out) and the bars'
  // sub-menu.
  void FillMenu(CExtPopupMenuWnd* pPopup);
  // Lays the items out as tool buttons in rows.
  static void ArrangeAsPalette(CExtPopupMenuWnd* pPopup);

  std::vector<CExtBarButton*> m_hidden;
  bool m_bShown = false;
};

#endif  // ORVO_GUI_EXTBARCONTENTEXPANDBUTTON_H
