// A system for the paint managers' colours without a screen: the classic
// Windows colours, a screen depth and an XP scheme that each test sets.
#pragma once

#include "ExtPmSystem.h"

class FakePmSystem : public ExtPmSystem {
 public:
  FakePmSystem();

  COLORREF SysColor(int nIndex) const override;
  int ScreenBitsPerPixel() const override { return m_nBitsPerPixel; }
  int XpColorScheme() const override { return m_bAppThemedApi ? m_nScheme : kExtSchemeNone; }
  bool IsAppThemedApi() const override { return m_bAppThemedApi; }
  bool IsAppThemedFlag() const override { return m_bAppThemedFlag; }
  void ClearAppThemedFlag() override { m_bAppThemedFlag = false; }
  void DetectXpColorScheme() override;
  COLORREF TaskBandColor(int nIndex) const override { return m_clrTaskBand[nIndex]; }

  // Visual styles on with a Luna scheme (1-3) and task-band colours, or off.
  void SetTheme(int nScheme);

  COLORREF m_clrSys[50];
  COLORREF m_clrTaskBand[kTaskBandColorCount];
  int m_nBitsPerPixel = 32;
  int m_nScheme = kExtSchemeNone;
  bool m_bAppThemedApi = false;
  bool m_bAppThemedFlag = false;
  int m_nDetections = 0;
};
