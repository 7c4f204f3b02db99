#include "ExtControlOnToolBar.h"

#include <cstdlib>

namespace {

ExtIsToolBarFn g_pfnIsToolBar = nullptr;

}  // namespace

void ExtSetToolBarQuery(ExtIsToolBarFn pfnQuery) { g_pfnIsToolBar = pfnQuery; }

bool ExtIsToolBar(const CWnd* pWnd) {
  const ExtIsToolBarFn pfnQuery = g_pfnIsToolBar;
  return pWnd != nullptr && pWnd->GetSafeHwnd() != NULL && pfnQuery != nullptr && pfnQuery(pWnd);
}

bool ExtToolBarTipForControl(const CWnd* pControl, CPoint point, CString& strTip) {
  strTip.Empty();
  if (pControl == nullptr || pControl->GetSafeHwnd() == NULL) return false;
  const CWnd* pBar = pControl->GetParent();
  if (!ExtIsToolBar(pBar)) return false;
  ::MapWindowPoints(pControl->GetSafeHwnd(), pBar->GetSafeHwnd(), &point, 1);
  TOOLINFO ti;
  ZeroMemory(&ti, sizeof(ti));
  ti.cbSize = sizeof(ti);
  const INT_PTR nHit = pBar->OnToolHitTest(point, &ti);
  // The bar's text is a copy for the framework's tip code, which frees it
  // with free(): so does this.
  if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK) {
    if (nHit != -1) strTip = ti.lpszText;
    std::free(ti.lpszText);
  }
  return true;
}
