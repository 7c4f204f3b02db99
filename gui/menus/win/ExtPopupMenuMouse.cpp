// A tracked popup menu and the mouse: hit testing with the scroll areas,
// the expand row and the tear-off bar, the rectangles of those areas, the
// scroll limits, and the menu's own timers and window messages.
//
// Lifetime: selecting, notifying the receiver, destroying a sub-popup and
// starting an animation may destroy a level (or end the tracking and
// delete every level). Code here keeps the window handle of the level it
// works on and tests that after each such call, never the object.
#include <algorithm>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "MenuScroll.h"

namespace {

bool IsEmptyRc(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

}  // namespace

// Rectangles -------------------------------------------------------------------------------------------------

void CExtPopupMenuWnd::RecalcServiceRects() {
  m_rcScrollUp = m_rcScrollDown = RECT{0, 0, 0, 0};
  if ((m_dwMenuFlags & kMenuNeedsScrolling) == 0) return;
  const RECT m = Services().GetMenuBorderMargins();
  const RECT rc = GetContentRect();
  const int nArea = kExpandRowHeight;  // a scroll area is as high as the expand row
  const int nLeft = rc.left + m.left + m_nLeftAreaWidth + 1, nRight = rc.right - m.right - 1;
  const int nTop = rc.top + m.top + 1 + (m_bTearOff ? m_nTearOffHeight : 0);
  m_rcScrollUp = RECT{nLeft, nTop, nRight, nTop + nArea};
  RECT rcExpand;
  const int nBottom = rc.bottom - m.bottom - (GetExpandRect(rcExpand) ? rcExpand.bottom - rcExpand.top : 0) - 1;
  m_rcScrollDown = RECT{nLeft, nBottom - nArea, nRight, nBottom};
}

bool CExtPopupMenuWnd::GetItemRect(int nIndex, RECT& rcOut, bool bInner) const {
  rcOut = RECT{0, 0, 0, 0};
  switch (nIndex) {
    case kItemScrollUp:
    case kItemScrollDown:
      if ((m_dwMenuFlags & kMenuNeedsScrolling) == 0) return false;
      rcOut = nIndex == kItemScrollUp ? m_rcScrollUp : m_rcScrollDown;
      break;
    case kItemExpand:
    case kItemTearOff:
      if (nIndex == kItemExpand ? !GetExpandRect(rcOut) : !GetTearOffRect(rcOut)) return false;
      if (bInner) {
        rcOut.left += 1;
        rcOut.right -= 1;
      }
      break;
    default:
      return ExtPopupMenuCore::GetItemRect(nIndex, rcOut, bInner);
  }
  return !IsEmptyRc(rcOut);
}

int CExtPopupMenuWnd::GetMinScrollOffset() const {
  const RECT m = Services().GetMenuBorderMargins();
  const RECT rc = GetContentRect();
  RECT rcExpand;
  menuscroll::ScrollMetrics metrics;
  metrics.nContentHeight = m_nContentHeight;
  // The window's client height: the content rectangle and the shadow.
  metrics.nShadowSize = GetShadowSize();
  metrics.nContentRectHeight = rc.bottom - rc.top + metrics.nShadowSize;
  metrics.nMarginTop = m.top;
  metrics.nMarginBottom = m.bottom;
  metrics.nExpandHeight = GetExpandRect(rcExpand) ? rcExpand.bottom - rcExpand.top : 0;
  metrics.nTearOffHeight = m_bTearOff ? m_nTearOffHeight : 0;
  return menuscroll::MinScrollOffset(metrics);
}

int CExtPopupMenuWnd::HitTest(CPoint ptClient, bool& bOnItemArea, bool& bOnEdit) const {
  bOnItemArea = false;
  bOnEdit = false;
  if (!IsPointInMenu(ptClient)) return kItemNone;
  RECT rc;
  if (GetItemRect(kItemTearOff, rc, false) && ::PtInRect(&rc, ptClient)) return kItemTearOff;
  if ((m_dwMenuFlags & kMenuNeedsScrolling) != 0) {
    if (m_nScrollOffset != 0 && ::PtInRect(&m_rcScrollUp, ptClient)) return kItemScrollUp;
    if (m_nScrollOffset > GetMinScrollOffset() && ::PtInRect(&m_rcScrollDown, ptClient)) return kItemScrollDown;
  }
  if (GetExpandRect(rc) && ::PtInRect(&rc, ptClient)) return kItemExpand;
  for (int i = 0; i < ItemGetCount(); ++i) {
    if (!GetItemRect(i, rc, false) || !::PtInRect(&rc, ptClient)) continue;
    bOnItemArea = true;
    const ExtMenuItemData* pItem = ItemGetInfo(i);
    RECT rcInner, rcEdit;
    if (pItem->IsInplaceEdit() && GetItemRect(i, rcInner, true)) {
      pItem->CalcEditRect(rcEdit, rcInner, IsLayoutRightToLeft());
      bOnEdit = ::PtInRect(&rcEdit, ptClient) != FALSE;
    }
    return i;
  }
  return kItemNone;
}

// Resources and the item tip ---------------------------------------------------------------------------------

void CExtPopupMenuWnd::ReleaseResources() {
  // The region object stays: the window gets it back when it shows again.
  if (GetSafeHwnd() != NULL) ::SetWindowRgn(m_hWnd, NULL, FALSE);
  CExtPopupBaseWnd::DropCachedImages();
  if (GetSafeHwnd() != NULL) KillTimer(kTimerAnimation);
}

void CExtPopupMenuWnd::HideItemTip(bool) { m_wndItemTip.Hide(); }

bool CExtPopupMenuWnd::IsItemTipVisible() const {
  const HWND hTip = m_wndItemTip.GetSafeHwnd();
  return hTip != NULL && ::IsWindowVisible(hTip);
}
