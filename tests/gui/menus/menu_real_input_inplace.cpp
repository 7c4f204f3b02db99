// The in-place edit scenario of the real-input menu host: a menu of "Open",
// the edit row "Find:" (bound to a string that starts as "old") and the
// disabled "Gone". The item's text-changed callback logs "text T"; the
// script's command "edit?" is answered with the edit's state
// ("edit visible=0|1 focus=0|1 text=T") and "bound?" with the bound
// string ("bound T").
#include <string>

#include "ExtPopupBaseWnd.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "menu_real_input_host.h"

namespace realinput {

namespace {

const int kEditRow = 1;

CString g_strBound = "old";

void LogText(ExtMenuItemData*, const char* pszText, LPARAM) { Say(std::string("text ") + pszText); }

POINT ScreenCentre(HWND hWnd, RECT rc) {
  POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(hWnd, &pt);
  return pt;
}

HWND EditOfTrackedMenu() {
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  const ExtMenuItemData* pItem = pMenu != nullptr ? pMenu->ItemGetInfo(kEditRow) : nullptr;
  return pItem != nullptr && pItem->m_pInplaceEdit != nullptr ? pItem->m_pInplaceEdit->GetSafeHwnd() : HWND(NULL);
}

}  // namespace

bool TrackInplaceEdit() {
  CExtPopupBaseWnd::g_nDefaultAnimationKind = 0;
  g_strBound = "old";
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(HostWindow());
  pMenu->ItemInsertCommand(100, -1, "Open");
  pMenu->ItemInsertCommand(101, -1, "Find:");
  pMenu->ItemInsertCommand(102, -1, "Gone");
  pMenu->ItemEnable(2, false);
  ExtMenuItemData* pItem = pMenu->ItemGetInfo(kEditRow);
  pItem->m_pBoundText = &g_strBound;
  pItem->m_nEditWidth = 90;
  pItem->m_pfnTextChanged = LogText;
  pItem->MeasureItem();
  pMenu->SyncLayout();
  // The track owns the menu from here, whatever it answers.
  if (!pMenu->TrackPopupMenu(CExtPopupMenuWnd::kNoAnimation, kTrackAt.x, kTrackAt.y)) return false;
  CExtPopupMenuWnd* pTracked = ExtMenuTrackingState().GetTrackedMenu();
  if (pTracked == nullptr) return false;
  const HWND hMenu = pTracked->GetSafeHwnd();
  RECT rcItem, rcField;
  pTracked->GetItemRect(kEditRow, rcItem, true);
  pTracked->ItemGetInfo(kEditRow)->CalcEditRect(rcField, rcItem, false);
  SayPoint("field", ScreenCentre(hMenu, rcField));
  pTracked->GetItemRect(2, rcItem, true);
  SayPoint("gone", ScreenCentre(hMenu, rcItem));
  SayPoint("outside", kOutside);
  return true;
}

bool InplaceEditCommand(const std::string& strCommand) {
  if (strCommand == "bound?") {
    Say(std::string("bound ") + g_strBound.GetString());
    return true;
  }
  if (strCommand != "edit?") return false;
  const HWND hEdit = EditOfTrackedMenu();
  char szText[128] = "";
  if (hEdit != NULL) ::GetWindowTextA(hEdit, szText, sizeof(szText));
  Say(std::string("edit visible=") + (hEdit != NULL && ::IsWindowVisible(hEdit) ? "1" : "0") +
      " focus=" + (hEdit != NULL && ::GetFocus() == hEdit ? "1" : "0") + " text=" + szText);
  return true;
}

}  // namespace realinput
