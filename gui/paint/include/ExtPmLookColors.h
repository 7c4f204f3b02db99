// The colours of each look, as pure code over a colour table.
//
// Each paint manager owns one of these objects; its InitTranslatedColors
// runs the look's InitTranslatedColors here. The five classes follow the
// managers' chain (classic -> XP -> Office 2003 -> Office 2007 common part ->
// Office 2007 R1), each running its base first, so that the colours of every
// look are computed and tested without a screen: the system colours, the
// screen depth and the XP scheme come through ExtPmSystem.
//
// Classes in this file: ExtPmLookColors, ExtPmLookColorsXP,
// ExtPmLookColorsOffice2003, ExtPmLookColorsOffice2007,
// ExtPmLookColorsOffice2007R1.
#ifndef ORVO_GUI_EXTPMLOOKCOLORS_H
#define ORVO_GUI_EXTPMLOOKCOLORS_H

#include "ExtGdiTypes.h"
#include "ExtPmColorTable.h"

class ExtPmSystem;

// The classic look: every role a system colour.
class ExtPmLookColors {
 public:
  enum : int {
    kLookClassic = 32,  // the look value after construction
    kLookXp = 128,      // set by the XP look's colours
  };

  explicit ExtPmLookColors(ExtPmSystem& system);
  virtual ~ExtPmLookColors() = default;
  ExtPmLookColors(const ExtPmLookColors&) = delete;
  ExtPmLookColors& operator=(const ExtPmLookColors&) = delete;

  // Empties the id map and the appended colours, then maps the roles; each
  // look adds or replaces entries after its base.
  virtual void InitTranslatedColors();
  virtual bool IsThemedScheme() const { return false; }
  // The two base colours of the themed Office path (base, shadow); false
  // when the look has none. Either output may be null.
  virtual bool GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) const;
  int GetXpColorScheme() const;

  ExtPmColorTable& Table() { return m_table; }
  const ExtPmColorTable& Table() const { return m_table; }
  COLORREF GetColor(int nColorId) const { return m_table.GetColor(nColorId); }
  int GetLookValue() const { return m_nLookValue; }

 protected:
  ExtPmSystem& m_system;
  ExtPmColorTable m_table;
  int m_nLookValue = kLookClassic;
};

// The XP look: shades computed from the system colours.
class ExtPmLookColorsXP : public ExtPmLookColors {
 public:
  enum : int { kColorIdCount = 6 };

  explicit ExtPmLookColorsXP(ExtPmSystem& system);
  void InitTranslatedColors() override;
  bool IsThemedScheme() const override;

  // Colour ids read by the painting operations (-1 = none): the first six
  // (toolbar gradient roles set by the Office 2003 look), the second six
  // (menu-selection roles of the themed Office path) and two values.
  int m_arrClrIds[kColorIdCount];
  int m_arrClrIds2[kColorIdCount];
  int m_nValueA = -1;
  int m_nValueB = -1;
};

// The Office 2003 look: follows the Windows XP colour scheme, or blends the
// system colours without one.
class ExtPmLookColorsOffice2003 : public ExtPmLookColorsXP {
 public:
  explicit ExtPmLookColorsOffice2003(ExtPmSystem& system);
  void InitTranslatedColors() override;
  bool IsThemedScheme() const override;
  bool GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) const override;

  int m_nOffice2003Value = -1;

 protected:
  void MapPlainColors();
  void MapThemedColors(COLORREF clrB0, COLORREF clrB1);
};

// The Office 2007 common part: the themed path always, over two stored
// base colours, with fixed colours of its own.
class ExtPmLookColorsOffice2007 : public ExtPmLookColorsOffice2003 {
 public:
  explicit ExtPmLookColorsOffice2007(ExtPmSystem& system);
  void InitTranslatedColors() override;
  bool IsThemedScheme() const override { return true; }
  bool GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) const override;

  // Stores the two base colours and, once the table holds the system
  // colours, recomputes the look's colours (the caller then rebuilds the
  // brushes). Before the first set-up there is nothing to recompute: the
  // install runs it.
  bool SetThemedToolbarColors(COLORREF clrBase, COLORREF clrShadow);

  COLORREF m_clrThemedBase = COLORREF(-1);
  COLORREF m_clrThemedShadow = COLORREF(-1);
  // Colour of the one-pixel frames.
  COLORREF m_clrThinFrame = COLORREF(-1);
  // Colours the R1 look fills: the rarely used gutter's ends (one colour
  // for both), its middle, and the enabled and disabled field borders.
  COLORREF m_clrToolbarLight = COLORREF(-1);
  COLORREF m_clrToolbarMid = COLORREF(-1);
  COLORREF m_clrSeparatorA = COLORREF(-1);
  COLORREF m_clrSeparatorB = COLORREF(-1);
  // Backgrounds: the bar gradient pair and the docker fill (-1 = none).
  COLORREF m_clrBarGradientFirst = COLORREF(-1);
  COLORREF m_clrBarGradientSecond = COLORREF(-1);
  COLORREF m_clrDockerFill = COLORREF(-1);
};

// The Office 2007 look the program installs.
class ExtPmLookColorsOffice2007R1 : public ExtPmLookColorsOffice2007 {
 public:
  explicit ExtPmLookColorsOffice2007R1(ExtPmSystem& system);
  void InitTranslatedColors() override;
};

#endif  // ORVO_GUI_EXTPMLOOKCOLORS_H
