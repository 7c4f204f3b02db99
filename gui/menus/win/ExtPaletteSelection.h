// The installed look's palette selected and realised on a palette device for
// the life of a scope; the previous palette goes back at its end. Devices
// without a palette, and looks without one, are left as they are.
#ifndef ORVO_GUI_MENUS_EXTPALETTESELECTION_H
#define ORVO_GUI_MENUS_EXTPALETTESELECTION_H

#include "ExtPaintManager.h"

class CExtPaletteSelection {
 public:
  CExtPaletteSelection(CExtPaintManager* pPM, HDC hDC) : m_hDC(hDC) {
    if (pPM == nullptr || hDC == NULL || (::GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE) == 0)
      return;
    const HPALETTE hPalette = static_cast<HPALETTE>(pPM->PaletteWide().GetSafeHandle());
    if (hPalette == NULL)
      return;
    m_hOld = ::SelectPalette(hDC, hPalette, FALSE);
    ::RealizePalette(hDC);
  }
  ~CExtPaletteSelection() {
    if (m_hOld != NULL)
      ::SelectPalette(m_hDC, m_hOld, FALSE);
  }
  CExtPaletteSelection(const CExtPaletteSelection&) = delete;
  CExtPaletteSelection& operator=(const CExtPaletteSelection&) = delete;

 private:
  HDC m_hDC;
  HPALETTE m_hOld = NULL;
};

#endif  // ORVO_GUI_MENUS_EXTPALETTESELECTION_H
