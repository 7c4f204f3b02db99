#include "ProgramLook.h"

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"

void InstallProgramLook() {
  InstallPaintManager(new CExtPaintManagerOffice2007_R1);
  // The program's command profile starts with no usage counts, so every
  // command would count as rarely used: hidden behind the menus' expand
  // row and painted on the rarely-used background.
  CExtPopupMenuWnd::g_bMenuHideRarely = false;
  CExtPopupMenuWnd::g_bMenuHighlightRarely = false;
}
