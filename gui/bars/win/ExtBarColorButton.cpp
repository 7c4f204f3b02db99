/*
 * Implements a toolbar button that keeps a selected and a default colour, paints the selected one
 * into its icon and offers a colour menu. Construction and a real colour change both rebuild the
 * icon and store it with the command manager under the button's command id. The drop-down and the
 * entry in another popup menu get their colour menu from the same builder, which copies in the
 * button's colours, options, texts and cookie. Delivering the command sends the selected colour
 * and that cookie to the command target window.
 */
#include "ExtBarColorButton.h"

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupColorMenuWnd.h"
#include "ExtToolControlBar.h"

IMPLEMENT_DYNCREATE(CExtBarColorButton, CExtBarButton)

namespace {

// The letter glyph's font: the look's general font, one and a half times
// as high, in heavy Times New Roman.
HFONT CreateLetterFont() {
  LOGFONT lf;
  ::ZeroMemory(&lf, sizeof(lf));
  CFont& font = CurrentPaintManager()->Font(CExtPaintManager::kFontNormal);
  // Falls back to the stock GUI font when the look's font has no handle or cannot be read, so the
  // height below starts from a real font.
  if (font.GetSafeHandle() == NULL || ::GetObject(font.GetSafeHandle(), sizeof(lf), &lf) == 0)
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  // MulDiv keeps the sign, so a height of -12 becomes -18 and still means character height.
  lf.lfHeight = ::MulDiv(lf.lfHeight, 3, 2);
  // Zero lets the font mapper choose a width to suit the new height and face.
  lf.lfWidth = 0;
  lf.lfWeight = 900;
  ::lstrcpynA(lf.lfFaceName, "Times New Roman", LF_FACESIZE);
  // The caller owns the returned font and has to delete it.
  return ::CreateFontIndirect(&lf);
}

}  // namespace

CExtBarColorButton::CExtBarColorButton(CExtBarButtonHost* pBar, UINT nCmdId, UINT nStyle, COLORREF clrSelected,
                                       COLORREF clrDefault, LPARAM lCookie, bool bOption0, bool bOption1,
                                       LPCTSTR lpszDefaultText, LPCTSTR lpszCustomText, UINT nGlyphKind)
    : CExtBarButton(pBar, nCmdId, nStyle),
      m_clrSelected(clrSelected),
      m_clrDefault(clrDefault),
      m_lCookie(lCookie),
      m_nOptions(BYTE((bOption0 ? kOption0 : 0) | (bOption1 ? kOption1 : 0))),
      m_strDefault(lpszDefaultText != nullptr ? lpszDefaultText : ""),
      m_strCustom(lpszCustomText != nullptr ? lpszCustomText : ""),
      m_nGlyphKind(nGlyphKind) {
  // Runs after the members are set, because the glyph is drawn from the selected colour and the
  // glyph kind.
  RefreshColorIcon();
}

CExtBarColorButton::~CExtBarColorButton() = default;

// Changes one bit and keeps the other option; NewColorMenu reads it while building, so a menu
// already built keeps its old setting.
void CExtBarColorButton::SetOption0(bool bOn) {
  m_nOptions = BYTE(bOn ? (m_nOptions | kOption0) : (m_nOptions & ~kOption0));
}

void CExtBarColorButton::SetOption1(bool bOn) {
  m_nOptions = BYTE(bOn ? (m_nOptions | kOption1) : (m_nOptions & ~kOption1));
}

COLORREF CExtBarColorButton::GetColor(bool bSelected) const { return bSelected ? m_clrSelected : m_clrDefault; }

void CExtBarColorButton::SetColor(COLORREF clr, bool bSelected) {
  COLORREF& clrNow = bSelected ? m_clrSelected : m_clrDefault;
  // An unchanged colour skips the icon rebuild and the redraw.
  if (clrNow == clr) return;
  clrNow = clr;
  RefreshColorIcon();
}

void CExtBarColorButton::BuildColorGlyph(CExtCmdIcon& icon) {
  // Emptied first, so the icon stays empty if no glyph can be created.
  icon.Empty();
  HICON hIcon = NULL;
  switch (m_nGlyphKind) {
    case kGlyphFramed:
      hIcon = CreateFramedIcon16(m_clrSelected);
      break;
    case kGlyphLetter: {
      HFONT hFont = CreateLetterFont();
      hIcon = CreateTextIcon16(m_clrSelected, hFont, 'A');
      // The font must outlive the drawing call above, and is released here because the icon no
      // longer needs it.
      if (hFont != NULL) ::DeleteObject(hFont);
      break;
    }
    default:
      hIcon = CreateSolidIcon16(m_clrSelected);
      break;
  }
  if (hIcon != NULL) icon.AssignFromHICON(hIcon, false);
  // Counts attempts, including those that produced no icon.
  ++m_nGlyphBuilds;
}

void CExtBarColorButton::RefreshColorIcon() {
  CExtCmdIcon icon;
  BuildColorGlyph(icon);
  HWND hWndBar = BarHwnd();
  CExtCmdManager* pManager = CmdManagerFromHolder();
  // The profile name comes from the bar's window, so without a window or a manager the freshly
  // built icon is simply dropped.
  if (hWndBar == NULL || pManager == nullptr) return;
  pManager->SetCommandIcon(CmdProfileNameForWindow(hWndBar), GetCmdID(true), icon);
  RedrawButton(false);
}

// Returns null if the menu cannot be created; otherwise the caller must hand the menu on or delete
// it.
CExtPopupColorMenuWnd* CExtBarColorButton::NewColorMenu(HWND hWndTarget) const {
  CExtPopupColorMenuWnd* pPopup = new CExtPopupColorMenuWnd;
  if (!pPopup->CreatePopupMenu(hWndTarget)) {
    delete pPopup;
    return nullptr;
  }
  pPopup->m_lParamCookie = m_lCookie;
  pPopup->m_bEnableBtnColorDefault = GetOption0();
  pPopup->m_bEnableBtnColorCustom = GetOption1();
  pPopup->m_clrDefault = GetColor(false);
  pPopup->m_clrInitial = GetColor(true);
  pPopup->SetButtonTexts(m_strDefault, m_strCustom);
  return pPopup;
}

// Returns UINT(-1) on every path, so the result does not tell whether a menu was opened.
UINT CExtBarColorButton::OnTrackPopup(CPoint, bool bSelectAny, bool bNoAnimation) {
  const UINT nResult = UINT(-1);
  TrackPlace place;
  if (IsDisabled() || !PrepareTrackPopup(true, place)) return nResult;
  ExtToolbarGlobals::g_bMenuTracking = place.bWasTracking;
  CWnd* pTarget = GetCommandTargetWindow();
  CExtPopupColorMenuWnd* pPopup = NewColorMenu(pTarget != nullptr ? pTarget->GetSafeHwnd() : NULL);
  if (pPopup == nullptr) return nResult;
  const UINT nFlags =
      TrackPopupFlags(CExtPopupMenuWnd::kCustomDraw | CExtPopupMenuWnd::kJoinByLook, bSelectAny, bNoAnimation);
  m_pBar->ToolbarTrackButton(place.nIndex);
  // The menu is anchored at the button's lower left corner: a button with left 100 and bottom 40
  // on screen gives the point (100, 40).
  TrackButtonPopup(pPopup, nFlags, POINT{place.rcScreen.left, place.rcScreen.bottom}, place.rcScreen, place.nIndex,
                   place.hWndBar);
  return nResult;
}

void CExtBarColorButton::OnDeliverCommand() {
  CWnd* pTarget = GetCommandTargetWindow();
  if (pTarget == nullptr || pTarget->GetSafeHwnd() == NULL) return;
  // SendMessage returns only after the target has handled the colour, so its handler runs inside
  // this call.
  pTarget->SendMessage(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, WPARAM(m_clrSelected), m_lCookie);
}

// Returns false only for a null menu; a colour menu that cannot be built or inserted still yields
// true, with no entry added.
bool CExtBarColorButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup) {
  if (pPopup == nullptr) return false;
  CWnd* pTarget = GetCommandTargetWindow();
  const CExtCmdItem* pItem = GetCmdItem();
  CString strText;
  if (pItem != nullptr) strText = pItem->m_sMenuText;
  CExtPopupColorMenuWnd* pSub = NewColorMenu(pTarget != nullptr ? pTarget->GetSafeHwnd() : NULL);
  if (pSub == nullptr) return true;
  // Taken before the insert, the count is the index of the appended entry: with five entries at 0
  // to 4, the new one is 5.
  const int nPos = pPopup->ItemGetCount();
  CExtCmdIcon* pIcon = GetButtonIcon();
  if (!pPopup->ItemInsertSpecPopup(pSub, -1, strText, pIcon != nullptr && !pIcon->IsEmpty() ? pIcon : nullptr)) {
    // After a failed insert the sub-menu still belongs to this method.
    delete pSub;
    return true;
  }
  pPopup->ItemEnable(nPos, !IsDisabled());
  // The menus tell a disabled sub-menu entry by its display flag, not by
  // the command state that ItemEnable sets.
  ExtMenuItemData* pEntry = pPopup->ItemGetInfo(nPos);
  if (pEntry != nullptr && IsDisabled()) pEntry->m_nDisplayFlags |= ExtMenuItemData::kDisplayPopupDisabled;
  MarkFromToolbarInPalette(pPopup, nPos);
  return true;
}
