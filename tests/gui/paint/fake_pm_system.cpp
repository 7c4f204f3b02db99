/*
 * Answers colour and theme questions from plain members, so a test can change one value and see
 * what the code under test chooses. The constructor fills the system colours and blacks the task
 * band; SetTheme then sets the scheme, both themed flags and the task-band colours together. The
 * themed flag can be cleared apart from the API's answer, and DetectXpColorScheme derives it again
 * and counts the call.
 */
#include "fake_pm_system.h"

namespace {

// The "Windows Standard" colours of Windows 2000, indexes 0-30; the rest
// repeat the face colour.
const COLORREF kClassic[] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
    RGB(236, 233, 216),
};

}  // namespace

FakePmSystem::FakePmSystem() {
  for (int i = 0; i < 50; ++i) m_clrSys[i] = i < int(sizeof(kClassic) / sizeof(kClassic[0])) ? kClassic[i] : kClassic[15];
  for (COLORREF& c : m_clrTaskBand) c = RGB(0, 0, 0);
}

COLORREF FakePmSystem::SysColor(int nIndex) const {
  return (nIndex >= 0 && nIndex < 50) ? m_clrSys[nIndex] : RGB(0, 0, 0);
}

void FakePmSystem::DetectXpColorScheme() {
  ++m_nDetections;
  // Needs both: with the API on but the scheme left at none, the flag comes out false.
  m_bAppThemedFlag = m_bAppThemedApi && m_nScheme != kExtSchemeNone;
}

void FakePmSystem::SetTheme(int nScheme) {
  m_nScheme = nScheme;
  m_bAppThemedApi = nScheme != kExtSchemeNone;
  m_bAppThemedFlag = m_bAppThemedApi;
  // Task-band colours of the Luna olive theme as XP reports them.
  const COLORREF kOlive[kTaskBandColorCount] = {RGB(255, 255, 255), RGB(241, 239, 226), RGB(172, 168, 153),
                                                 RGB(113, 111, 100), RGB(236, 233, 216), RGB(176, 194, 140),
                                                 RGB(94, 117, 56)};
  // The olive values go in whatever nScheme is, kExtSchemeNone included.
  for (int i = 0; i < kTaskBandColorCount; ++i) m_clrTaskBand[i] = kOlive[i];
}
