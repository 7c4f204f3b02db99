/*
 * Packs the caption commands of the MDI child into one bar button that holds several glyphs. Each
 * operation asks the menu bar for a fresh record of flags and rectangles through QueryInfo;
 * painting, clicks and tips use the same rectangles and therefore agree on where a glyph lies. A
 * click becomes a command for the child window, and the chevron's menu offers the commands as text
 * entries chosen by the record's flags.
 */
#include "ExtBarMdiRightButton.h"

#include <algorithm>

#include "ExtMenuControlBar.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"

IMPLEMENT_DYNCREATE(CExtBarMdiRightButton, CExtBarMdiDocButton)

using mdibuttons::Glyph;
using mdibuttons::RightButtonInfo;

namespace {

// The result is in the bar's client coordinates, as the glyph rectangles are; without a window it
// stays in screen coordinates.
CPoint CursorInBar(HWND hWndBar) {
  POINT pt = {0, 0};
  ::GetCursorPos(&pt);
  if (hWndBar != NULL) ::ScreenToClient(hWndBar, &pt);
  return CPoint(pt);
}

// The glyphs in painting order with their rectangles in the record.
struct GlyphPlace {
  Glyph glyph;
  // A pointer to member lets the table stay constant while the rectangles change with each record.
  RECT RightButtonInfo::*pRect;
};
constexpr GlyphPlace kGlyphPlaces[] = {
    {Glyph::kContextHelp, &RightButtonInfo::rcHelp},   {Glyph::kMinimize, &RightButtonInfo::rcMinimize},
    {Glyph::kRestore, &RightButtonInfo::rcRestore},    {Glyph::kRestoreAlone, &RightButtonInfo::rcMaximize},
    {Glyph::kClose, &RightButtonInfo::rcClose},
};

// The popup entries of the chevron's menu, in order, with the flags that
// bring each.
struct PopupEntry {
  UINT nSysCmd;
  BYTE nNeed;    // all of these flags
  BYTE nRefuse;  // none of these
};
// Restore has two rows that exclude each other. With both the minimise and maximise flags set, the
// menu gets minimise, restore and maximise; with the maximise flag alone it gets the second
// restore row.
constexpr PopupEntry kPopupEntries[] = {
    {mdibuttons::kScContextHelp, mdibuttons::kContextHelp, 0},
    {mdibuttons::kScMinimize, mdibuttons::kHasMinimize, 0},
    {mdibuttons::kScRestore, mdibuttons::kHasMinimize, 0},
    {mdibuttons::kScMaximize, mdibuttons::kHasMaximize | mdibuttons::kHasMinimize, 0},
    {mdibuttons::kScRestore, mdibuttons::kHasMaximize, mdibuttons::kHasMinimize},
    {mdibuttons::kScClose, mdibuttons::kCloseEnabled, 0},
};

}  // namespace

CExtBarMdiRightButton::CExtBarMdiRightButton(CExtBarButtonHost* pBar, UINT nCmdId, UINT nStyle)
    : CExtBarMdiDocButton(pBar, nCmdId, nStyle) {}

CExtBarMdiRightButton::~CExtBarMdiRightButton() = default;

RightButtonInfo CExtBarMdiRightButton::QueryInfo() const {
  RightButtonInfo info;
  CExtMenuControlBar* pBar = MenuBar();
  // Without a menu bar the default record goes back, so callers test kValid or the glyph found
  // before relying on it.
  if (pBar == nullptr) return info;
  // The layout is vertical only when the bar is docked vertically and the button does not refuse
  // to rotate.
  const bool bHorizontal = !(m_pBar->IsDockedVertically() && !IsNoRotateVerticalLayout());
  pBar->QueryMdiRightButtonInfo(info, this, bHorizontal);
  return info;
}

CString CExtBarMdiRightButton::TipTextOf(UINT nTipId) {
  CString strText;
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  if (pResources != nullptr && pResources->LoadString(strText, nTipId) && !strText.IsEmpty()) {
    // A prompt string carries its tip after the line break.
    const int nBreak = strText.Find('\n');
    // "Close the window\nClose" yields "Close"; a string without a line break is used whole.
    return nBreak >= 0 ? strText.Mid(nBreak + 1) : strText;
  }
  const char* pszOwn = mdibuttons::BuiltInTipText(nTipId);
  return pszOwn != nullptr ? CString(pszOwn) : CString();
}

CSize CExtBarMdiRightButton::MeasureSize(CDC&, CSize sizePreCalc, bool bHorizontal) {
  const RightButtonInfo info = QueryInfo();
  if (!info.Has(mdibuttons::kValid)) {
    // A token size for as long as there is no valid record to measure.
    m_size = CSize(1, 1);
    return m_size;
  }
  // The length along the bar comes from the glyphs, and only the other side grows to fit the row:
  // a total of 60 by 18 in a horizontal row 22 high gives 60 by 22.
  CSize size(info.sizeTotal);
  if (bHorizontal) size.cy = std::max<LONG>(size.cy, sizePreCalc.cy);
  else size.cx = std::max<LONG>(size.cx, sizePreCalc.cx);
  m_size = size;
  return m_size;
}

void CExtBarMdiRightButton::PaintButton(CDC& dc, bool bHorizontal) {
  if (m_rc.IsRectEmpty() || !IsVisible() || m_state.IsHidden() || !dc.RectVisible(&m_rc)) return;
  const RightButtonInfo info = QueryInfo();
  if (!info.Has(mdibuttons::kValid)) return;
  // Hover and press are states of the whole button, so the cursor position decides which single
  // glyph shows them.
  const CPoint ptCursor = CursorInBar(BarHwnd());
  for (const GlyphPlace& place : kGlyphPlaces) {
    const RECT& rc = info.*place.pRect;
    // An empty rectangle means the glyph is not offered at present.
    if (::IsRectEmpty(&rc)) continue;
    const bool bUnder = ::PtInRect(&rc, ptCursor) != FALSE;
    PushButtonPaintData data(this, bHorizontal, rc, "", nullptr, true, bUnder && IsHover(), bUnder && IsPressed(),
                             false, !IsDisabled(), true, false, false, DT_SINGLELINE | DT_CENTER | DT_VCENTER, NULL,
                             false, mdibuttons::PaintCommandOf(place.glyph), false);
    CurrentPaintManager()->PaintPushButton(dc, data);
  }
}

void CExtBarMdiRightButton::OnClick(CPoint point, bool bDown) {
  // The command runs on release; the press is ignored here.
  if (bDown || m_pBar == nullptr) return;
  CExtMenuControlBar* pBar = MenuBar();
  if (pBar != nullptr && pBar->IsCaptionHoverTracked()) return;
  const RightButtonInfo info = QueryInfo();
  const Glyph glyph = mdibuttons::GlyphAt(info, point);
  const UINT nCommand = mdibuttons::ClickCommandOf(glyph);
  const HWND hChild = GetMdiChildHwnd();
  // A point outside the glyphs gives command 0 and ends the click.
  if (nCommand == 0 || hChild == NULL) return;
  // This glyph's command is not sent on as it stands: the child's parent, the MDI client, is asked
  // to restore the child, and the hiding further down is skipped.
  if (nCommand == mdibuttons::kScMaximize) {
    ::SendMessageA(::GetParent(hChild), WM_MDIRESTORE, reinterpret_cast<WPARAM>(hChild), 0);
    return;
  }
  POINT pt = point;
  if (const HWND hWndBar = BarHwnd()) ::ClientToScreen(hWndBar, &pt);
  ::PostMessageA(hChild, WM_SYSCOMMAND, nCommand, MAKELPARAM(pt.x, pt.y));
  // Close and context help leave the buttons in place, since a child may refuse to close.
  if (nCommand != mdibuttons::kScRestore && nCommand != mdibuttons::kScMinimize) return;
  // The child's caption comes back (or it shrinks to an icon): the row
  // drops both buttons at once; the next synchronisation removes them.
  SetVisible(false);
  if (CExtToolControlBar* pToolbar = m_pBar->HostToolBar()) {
    CExtBarButton* pFirst = pToolbar->ToolbarGetButton(0);
    // The right button derives from the document button and would pass the first test too; the
    // second makes sure that only a plain document button is hidden.
    if (pFirst != nullptr && pFirst->IsKindOf(RUNTIME_CLASS(CExtBarMdiDocButton)) &&
        !pFirst->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton)) && pFirst->IsVisible())
      pFirst->SetVisible(false);
    pToolbar->Invalidate();
  }
}

INT_PTR CExtBarMdiRightButton::HitTestToolTip(CPoint point, TOOLINFO* pTI) {
  const RightButtonInfo info = QueryInfo();
  const Glyph glyph = mdibuttons::GlyphAt(info, point);
  const UINT nId = mdibuttons::TipIdOf(glyph);
  // No glyph under the point means no tip. A null pTI is allowed and still gets the id.
  if (nId == 0) return -1;
  if (pTI != nullptr) {
    for (const GlyphPlace& place : kGlyphPlaces)
      if (place.glyph == glyph) pTI->rect = info.*place.pRect;
    pTI->uId = nId;
    pTI->hwnd = BarHwnd();
    const CString strText = TipTextOf(nId);
    // With no text at hand, the tip control is told to ask its owner window for it.
    pTI->lpszText = strText.IsEmpty() ? LPSTR_TEXTCALLBACKA : ExtTipTextCopy(strText);
  }
  return INT_PTR(nId);
}

bool CExtBarMdiRightButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup) {
  const RightButtonInfo info = QueryInfo();
  const HWND hChild = GetMdiChildHwnd();
  if (pPopup == nullptr || !info.Has(mdibuttons::kValid) || hChild == NULL) return false;
  const int nCount = pPopup->ItemGetCount();
  // The group is set off by an entry with command 0, unless the menu is empty or already ends with
  // one.
  if (nCount > 0 && pPopup->ItemGetCmdID(nCount - 1) != 0 && !pPopup->ItemInsert(0)) return false;
  const HMENU hSysMenu = ::GetSystemMenu(hChild, FALSE);
  for (const PopupEntry& entry : kPopupEntries) {
    // All the needed flags must be present and none of the refused ones.
    if ((info.nFlags & entry.nNeed) != entry.nNeed || (info.nFlags & entry.nRefuse) != 0) continue;
    // The child's own system menu names the command; our text where it
    // has none.
    char szText[256] = {0};
    // A missing system menu, a missing item and an item with empty text all lead to the tip text
    // instead.
    if (hSysMenu == NULL || ::GetMenuStringA(hSysMenu, entry.nSysCmd, szText, sizeof(szText), MF_BYCOMMAND) <= 0) {
      const Glyph glyph = entry.nSysCmd == mdibuttons::kScClose      ? Glyph::kClose
                          : entry.nSysCmd == mdibuttons::kScMinimize ? Glyph::kMinimize
                          : entry.nSysCmd == mdibuttons::kScMaximize ? Glyph::kRestoreAlone
                          : entry.nSysCmd == mdibuttons::kScRestore  ? Glyph::kRestore
                                                                     : Glyph::kContextHelp;
      ::lstrcpynA(szText, TipTextOf(mdibuttons::TipIdOf(glyph)), sizeof(szText));
    }
    // The entry carries its own text: no command profile holds the
    // caption commands, and an entry taken from a profile would not come.
    if (!pPopup->ItemInsertCommand(entry.nSysCmd, -1, szText, nullptr, nullptr, 0, hChild)) return false;
  }
  return true;
}
