// Stand-ins for the bar and menu classes that the painters recognise by
// their run-time class name (toolbar buttons, colour buttons, popup menus,
// caption buttons of docking bars), with the facts the painters ask of
// them, for the paint tests and the gallery.
#pragma once

#include "ExtPaintManager.h"

class CExtBarButton : public CObject, public ExtPmBarButtonFacts {
  DECLARE_DYNAMIC(CExtBarButton)

 public:
  RECT BarButtonRect() const override { return m_rc; }
  bool IsBarButtonSeparator() const override { return m_bSeparator; }
  bool IsBarDockedVertically() const override { return m_bVerticalBar; }

  RECT m_rc{0, 0, 0, 0};
  bool m_bSeparator = false;
  bool m_bVerticalBar = false;
};

class CExtBarColorButton : public CExtBarButton {
  DECLARE_DYNAMIC(CExtBarColorButton)
};

// The popup menu (a menu without a window serves the painters).
#include "ExtPopupMenuWnd.h"

class CExtBarNcAreaButton : public CObject, public ExtPmCaptionFacts {
  DECLARE_DYNAMIC(CExtBarNcAreaButton)

 public:
  bool IsBarCaptionHighlighted() const override { return m_bHighlighted; }
  bool m_bHighlighted = false;
};
