#include "pm_gallery_menus.h"

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "dib_canvas.h"
#include "menu_test.h"
#include "pm_gallery.h"

namespace pmtest {

namespace {

// Paints a menu with its top-left corner at (x, y).
void PaintMenuAt(CDC& dc, CExtPopupMenuWnd& popup, int x, int y) {
  const int nSaved = ::SaveDC(dc.GetSafeHdc());
  ::SetViewportOrgEx(dc.GetSafeHdc(), x, y, nullptr);
  popup.PaintContent(dc);
  ::RestoreDC(dc.GetSafeHdc(), nSaved);
}

CExtCmdIcon SolidIcon(COLORREF clr) {
  CExtCmdIcon icon;
  HICON hIcon = CreateFramedIcon16(clr);
  if (hIcon != NULL) icon.AssignFromHICON(hIcon, false);
  return icon;
}

}  // namespace

bool WriteMenusGallery(CExtPaintManager& pm, const std::string& base) {
  orvo::test::DibCanvas canvas(kMenusGalleryWidth, kMenusGalleryHeight);
  if (!canvas.ok()) return false;
  canvas.Fill(RGB(255, 255, 255), 255);
  CDC dc;
  dc.Attach(canvas.dc());
  CommandManagerHolder commands;
  CExtCmdManager& manager = *CmdManagerFromHolder();
  char szTitle[64];
  std::snprintf(szTitle, sizeof(szTitle), "Menus, %d", pm.GetThemeId());
  GalleryLabel(pm, dc, 8, 6, szTitle, CExtPaintManager::kFontBold);

  // The File menu of the test resource, its commands in the profile, the
  // second row selected.
  CExtPopupMenuWnd file;
  file.CreatePopupMenu(NULL);
  file.LoadMenu(NULL, IDR_TEST_MENU, true, false);
  for (int i = 0; i < file.ItemGetCount(); ++i)
    if (CExtCmdItem* pCmd = manager.GetCommand(nullptr, file.ItemGetCmdID(i))) pCmd->SetUsageExempt(true);
  manager.SetCommandIcon(nullptr, ID_T_OPEN, SolidIcon(RGB(40, 120, 200)));
  file.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  file.SyncLayout();
  file.ItemGetInfo(1)->m_nDisplayFlags |= ExtMenuItemData::kDisplaySelected;
  PaintMenuAt(dc, file, 8, 30);

  // The Edit menu with its own checked and grayed states.
  CExtPopupMenuWnd edit;
  edit.LoadMenu(NULL, IDR_TEST_MENU_EDIT, true, true);
  edit.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  edit.SyncLayout();
  PaintMenuAt(dc, edit, 200, 30);

  // Built item by item: radio, default, sub-menu, a field, an icon-area
  // check box, a rarely used group between separators.
  CExtPopupMenuWnd built;
  built.CreatePopupMenu(NULL);
  static CString strField("find me");
  built.ItemInsertCommand(400, -1, "&Radio choice", nullptr, nullptr, 3);
  built.ItemInsertCommand(401, -1, "&Default item", "F5");
  built.ItemSetDefault(1, true);
  built.ItemInsert(kMenuCmdSubPopup, -1, "&More");
  built.ItemGetPopup(2)->ItemInsertCommand(410, -1, "Inside");
  const CExtCmdIcon green = SolidIcon(RGB(30, 160, 60));
  built.ItemInsertCommand(402, -1, "With &icon", "Ctrl+I", &green);
  built.ItemInsertCommand(403, -1, "&Find:");
  built.ItemGetInfo(4)->m_pBoundText = &strField;
  built.ItemGetInfo(4)->m_nEditWidth = 80;
  built.ItemGetInfo(4)->MeasureItem();
  built.ItemInsertCommand(404, -1, "Check &box");
  built.ItemGetInfo(5)->m_dwIconAreaCheckBox = 1;
  built.ItemGetInfo(5)->m_nStateFlags |= ExtMenuItemData::kStateIconAreaChecked;
  built.ItemGetInfo(5)->MeasureItem();
  for (UINT id : {420u, 421u}) {
    CExtCmdItem cmd(id);
    cmd.m_sMenuText.Format("Rarely used %u", id - 419);
    manager.SetupCommand(nullptr, cmd);
  }
  built.ItemInsert(kMenuCmdSeparator);
  built.ItemInsert(420);
  built.ItemInsert(kMenuCmdSeparator);
  built.ItemInsert(421);
  built.ItemInsertCommand(405, -1, "&Disabled");
  built.ItemEnable(built.ItemGetCount() - 1, false);
  built.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  built.SyncLayout();
  PaintMenuAt(dc, built, 390, 30);

  // The same menu collapsed to its recently used items: the expand row.
  built.m_dwMenuFlags &= ~ExtPopupMenuCore::kMenuShowAll;
  built.SyncLayout();
  PaintMenuAt(dc, built, 200, 200);

  // A palette of tool buttons in rows, one checked, one hovered.
  CExtPopupMenuWnd palette;
  palette.CreatePopupMenu(NULL);
  palette.m_dwTrackFlags = ExtPopupMenuCore::kTrackPalette;
  const char* const kNames[] = {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "Black", "White"};
  for (int i = 0; i < 8; ++i) palette.ItemInsertCommand(600 + i, -1, kNames[i], nullptr, nullptr, i == 2 ? 1 : 0);
  palette.ItemInsertCommand(kMenuCmdSeparator, 4);
  palette.WrapToolButtons(true);
  palette.SyncLayout();
  palette.ItemGetInfo(1)->m_nDisplayFlags |= ExtMenuItemData::kDisplaySelected;
  PaintMenuAt(dc, palette, 8, 200);

  // The File menu and the palette in a right-to-left user interface: the
  // menus mirror their rows, tool buttons and separators by their own
  // layout (their windows never carry the mirrored style).
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  const int nOldLayout = pResources->SetLayoutSetting(1);
  CExtPopupMenuWnd fileRtl;
  fileRtl.CreatePopupMenu(NULL);
  fileRtl.LoadMenu(NULL, IDR_TEST_MENU, true, false);
  fileRtl.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  fileRtl.SyncLayout();
  fileRtl.ItemGetInfo(1)->m_nDisplayFlags |= ExtMenuItemData::kDisplaySelected;
  PaintMenuAt(dc, fileRtl, 600, 260);
  CExtPopupMenuWnd paletteRtl;
  paletteRtl.CreatePopupMenu(NULL);
  paletteRtl.m_dwTrackFlags = ExtPopupMenuCore::kTrackPalette;
  for (int i = 0; i < 8; ++i) paletteRtl.ItemInsertCommand(600 + i, -1, kNames[i], nullptr, nullptr, i == 2 ? 1 : 0);
  paletteRtl.ItemInsertCommand(kMenuCmdSeparator, 4);
  paletteRtl.WrapToolButtons(true);
  paletteRtl.SyncLayout();
  paletteRtl.ItemGetInfo(1)->m_nDisplayFlags |= ExtMenuItemData::kDisplaySelected;
  PaintMenuAt(dc, paletteRtl, 400, 260);
  pResources->SetLayoutSetting(nOldLayout);

  // The built-in tree boxes, minus and plus, 9 x 9 and 11 x 11, at their
  // size and four times as large beside them.
  GalleryLabel(pm, dc, 8, 290, "Tree boxes");
  int xBox = 8;
  for (bool bLarge : {false, true})
    for (bool bExpanded : {true, false}) {
      CExtCmdIcon box;
      if (!pm.LoadTreeBoxBitmap(box, bExpanded, bLarge)) continue;
      const int n = box.GetSize().cx;
      box.Paint(&pm, dc.GetSafeHdc(), xBox, 310, -1, -1);
      ::StretchBlt(dc.GetSafeHdc(), xBox, 326, n * 4, n * 4, dc.GetSafeHdc(), xBox, 310, n, n, SRCCOPY);
      xBox += n * 4 + 6;
    }

  dc.Detach();
  return canvas.SavePng(base + ".png");
}

}  // namespace pmtest
