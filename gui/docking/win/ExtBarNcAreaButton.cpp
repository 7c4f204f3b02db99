// The caption buttons: layout in the caption, visibility, hit testing with
// the hover and pressed look, painting through the paint manager, clicks
// and tips.
#include "ExtBarNcAreaButton.h"

#include <cstdlib>
#include <cstring>

#include "ExtBarKinds.h"
#include "ExtControlBar.h"
#include "ExtLibraryStatics.h"
#include "ExtPaintManager.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "ExtWndChecks.h"

// Each button keeps a rectangle relative to the top-left corner of its bar's window, or of the
// floating frame when the bar floats, and a byte of look flags. Layout fills the rectangle from
// the caption found by QueryCaptionRects, hit testing and clicks compare window points with it,
// and painting and tips read it back, so layout has to run before the others mean anything. Hit
// testing updates the look flags, clicks clear hover and pressed, and PaintGlyphButton turns the
// flags into a request to the paint manager. The derived buttons narrow the visibility rule and
// supply a glyph, a tip text and a click action.
IMPLEMENT_DYNCREATE(CExtBarNcAreaButton, CObject)
IMPLEMENT_DYNCREATE(CExtBarNcAreaButtonClose, CExtBarNcAreaButton)
IMPLEMENT_DYNCREATE(CExtBarNcAreaButtonMenu, CExtBarNcAreaButton)
IMPLEMENT_DYNCREATE(CExtDynamicBarNcAreaButtonClose, CExtBarNcAreaButtonClose)
IMPLEMENT_DYNCREATE(CExtDynamicBarNcAreaButtonMenu, CExtBarNcAreaButtonMenu)

namespace {

using extchk::IsEmptyRc;
using extchk::RectHolds;

// The window the bar's caption buttons are measured in: the bar, or its
// floating frame.
HWND ReferenceWindow(const CExtControlBar* pBar) {
  // NULL tells the callers that there is nothing to measure against: ScreenRect then returns the
  // rectangle unshifted and OnToolHitTestText gives no tip.
  if (pBar == nullptr || pBar->m_hWnd == NULL) return NULL;
  if (pBar->BarIsFloating()) {
    CFrameWnd* pFrame = pBar->GetParentFrame();
    return pFrame != nullptr ? pFrame->m_hWnd : NULL;
  }
  return pBar->m_hWnd;
}

}  // namespace

// Base ---------------------------------------------------------------------------------------

CExtBarNcAreaButton::CExtBarNcAreaButton(CExtControlBar* pBar) : m_pBar(pBar), m_rc{0, 0, 0, 0}, m_nState(0) {}

CExtBarNcAreaButton::~CExtBarNcAreaButton() {}

// The button frees itself, so it has to come from new, and the caller's pointer is dead after the
// call. RemoveAllCaptionButtons of the bar ends its buttons this way.
void CExtBarNcAreaButton::Release() { delete this; }

// Finds the caption that holds the button and the window rectangle around it. False means there is
// no caption to use. The outputs are cleared first, so a caller never reads leftovers from an
// earlier call.
bool CExtBarNcAreaButton::QueryCaptionRects(RECT& rcCaption, RECT& rcBarWnd, bool& bCaptionOnTop,
                                            bool& bSecondFlag) const {
  rcCaption = rcBarWnd = RECT{0, 0, 0, 0};
  bCaptionOnTop = bSecondFlag = false;
  if (m_pBar == nullptr || m_pBar->m_hWnd == NULL) return false;
  CFrameWnd* pFrame = m_pBar->GetParentFrame();
  const bool bFloating = m_pBar->BarIsFloating();
  // The frame's caption is used for a floating bar, and also for a resizable bar that is the
  // single one in a library floating frame, although it does not count as floating itself.
  if (bFloating || (!m_pBar->IsFixedMode() && ExtIsLibraryMiniFrame(pFrame) && m_pBar->IsSingleBarInFloatingFrame())) {
    // The floating frame's caption, a little larger than its stored one.
    const ExtFloatingCaptionSource* pSource = dynamic_cast<const ExtFloatingCaptionSource*>(pFrame);
    // The cast of a null frame gives null, so this test also covers a bar without a parent frame
    // before the frame is used below.
    if (pSource == nullptr || !ExtIsLibraryMiniFrame(pFrame)) return false;
    pFrame->GetWindowRect(&rcBarWnd);
    rcCaption = pSource->GetFloatingCaptionRect();
    // For example, a stored caption of {4, 4, 100, 20} becomes {2, 2, 101, 22}.
    rcCaption.left -= 2;
    rcCaption.top -= 2;
    rcCaption.right += 1;
    rcCaption.bottom += 2;
    bCaptionOnTop = bSecondFlag = true;
    return true;
  }
  bool bShown = false;
  // A docked bar has a caption only while its gripper is shown. HasGripper also fills in whether
  // the caption lies on top; the second flag stays false on this path.
  if (!m_pBar->HasGripper(&bCaptionOnTop, &bShown) || !bShown) return false;
  rcCaption = m_pBar->GetCaptionRect();
  m_pBar->GetWindowRect(&rcBarWnd);
  return true;
}

// Buttons are placed one after another: the rectangle of the previous button limits this one, so
// the previous button must have been placed already. Null marks the first button. Without a
// caption the old rectangle is kept.
void CExtBarNcAreaButton::OnNcAreaReposition(CExtBarNcAreaButton* pPrevBtn) {
  RECT rcCaption, rcBarWnd;
  bool bOnTop = false, bSecond = false;
  if (!QueryCaptionRects(rcCaption, rcBarWnd, bOnTop, bSecond)) return;
  const RECT* pPrev = pPrevBtn != nullptr ? &pPrevBtn->m_rc : nullptr;
  if (bOnTop) {
    RECT rc = rcCaption;
    CExtPaintManager* pPM = m_pBar->PaintManager();
    // The paint manager may place the button itself, but is asked only for a caption on top. It
    // works on a copy that starts as the whole caption, so a refusal leaves m_rc alone and the
    // common rule below decides.
    if (pPM != nullptr && pPM->RepositionNcAreaButton(rc, rcBarWnd, pPrevBtn, this, 0)) {
      m_rc = rc;
      return;
    }
  }
  m_rc = barcaption::ButtonRect(rcCaption, bOnTop, pPrev);
}

bool CExtBarNcAreaButton::IsVisible() const {
  if (m_pBar == nullptr || m_pBar->m_hWnd == NULL || !m_pBar->IsVisible()) return false;
  RECT rcCaption, rcBarWnd;
  bool bOnTop = false, bSecond = false;
  return QueryCaptionRects(rcCaption, rcBarWnd, bOnTop, bSecond) && !IsEmptyRc(rcCaption);
}

void CExtBarNcAreaButton::OnPaint(CDC&) {}

// The test has a side effect: it moves the hover and pressed flags on from their old value, the
// point and the mouse buttons held down. A point outside must therefore be passed in too, or the
// button would keep its hover look.
UINT CExtBarNcAreaButton::OnHitTest(const POINT& ptWnd) {
  const bool bInside = RectHolds(m_rc, ptWnd);
  m_nState = barcaption::ButtonStateAfterHit(m_nState, bInside, ::GetKeyState(VK_LBUTTON) < 0,
                                             ::GetKeyState(VK_RBUTTON) < 0, ::GetKeyState(VK_MBUTTON) < 0);
  // HTNOWHERE here means that the point is inside. The derived buttons look for exactly this value
  // and turn it into kHitButton.
  return bInside ? static_cast<UINT>(HTNOWHERE) : static_cast<UINT>(kHitNone);
}

HCURSOR CExtBarNcAreaButton::OnQueryCursor(const POINT& ptWnd) {
  return RectHolds(m_rc, ptWnd) ? ExtSharedCursor(kExtCursorArrow) : NULL;
}

bool CExtBarNcAreaButton::OnClick(const POINT& ptWnd) { return RectHolds(m_rc, ptWnd); }

// By the framework's convention -1 means that no tool is under the point.
INT_PTR CExtBarNcAreaButton::OnToolHitTest(const POINT&, TOOLINFO*) { return -1; }

bool CExtBarNcAreaButton::IsBarCaptionHighlighted() const {
  return m_pBar != nullptr && (m_pBar->GetNcStateFlags() & CExtControlBar::kNcFocusInside) != 0;
}

// With m_rc at {80, 3, 95, 18} and the reference window at (200, 100) the result is {280, 103,
// 295, 118}.
RECT CExtBarNcAreaButton::ScreenRect() const {
  RECT rc = m_rc;
  const HWND hWndRef = ReferenceWindow(m_pBar);
  if (hWndRef == NULL) return rc;
  RECT rcWnd;
  ::GetWindowRect(hWndRef, &rcWnd);
  ::OffsetRect(&rc, rcWnd.left, rcWnd.top);
  return rc;
}

// Fills the record for a tip and returns the bar's control id as the hit code, or -1 when there is
// no tip. The default text stands in when the string resource is missing or empty.
INT_PTR CExtBarNcAreaButton::OnToolHitTestText(TOOLINFO* pTI, UINT nStringId, LPCTSTR lpszDefault) {
  if (pTI == nullptr || m_pBar == nullptr) return -1;
  const HWND hWndRef = ReferenceWindow(m_pBar);
  if (hWndRef == NULL) return -1;
  CString strText;
  if (!ExtLoadLibraryString(strText, nStringId) || strText.IsEmpty()) strText = lpszDefault;
  // The rectangle in the client coordinates of the bar (or its frame).
  RECT rc = ScreenRect();
  ::MapWindowPoints(NULL, hWndRef, reinterpret_cast<POINT*>(&rc), 2);
  pTI->hwnd = hWndRef;
  pTI->uId = static_cast<UINT_PTR>(::GetDlgCtrlID(m_pBar->m_hWnd));
  pTI->rect = rc;
  // The framework's tool-tip filter frees the text with free(), as the
  // tool-tip protocol of the framework asks.
  pTI->lpszText = ::_strdup(strText);
  return static_cast<INT_PTR>(pTI->uId);
}

void CExtBarNcAreaButton::PaintGlyphButton(CDC& dc, int nGlyph) {
  if (IsEmptyRc(m_rc) || m_pBar == nullptr) return;
  CExtPaintManager* pPM = m_pBar->PaintManager();
  if (pPM == nullptr) return;
  const bool bDisabled = (m_nState & barcaption::kDisabled) != 0;
  const bool bPlain = (m_nState & barcaption::kPlain) != 0;
  // Hover and pressed are dropped while a menu is tracked, so the buttons do not react to a mouse
  // that belongs to the menu. A disabled button and one painted into a menu drop them too.
  const bool bLive = !bDisabled && !IsMenuTracking() && !bPlain;
  NcAreaButtonPaintData data(this, m_rc, nGlyph, bLive && IsHover(), bLive && IsPressed(), !bDisabled,
                             !m_pBar->IsFixedMode() || bPlain, m_pBar->IsCaptionActive(), m_pBar->BarIsFloating());
  pPM->PaintNcAreaButton(dc, data);
}

// Called by a tracked menu with the button as the cookie, so the button must outlive that menu;
// RemoveAllCaptionButtons cancels the tracking first for this reason.
void CExtBarNcAreaButton::PaintOverMenu(void* pCookie, CDC& dc, const CWnd& wndPopup, const RECT&, int) {
  CExtBarNcAreaButton* pButton = static_cast<CExtBarNcAreaButton*>(pCookie);
  if (pButton == nullptr || IsEmptyRc(pButton->m_rc) || wndPopup.m_hWnd == NULL) return;
  // The button is drawn at its screen place in the menu's client
  // coordinates.
  const RECT rcScreen = pButton->ScreenRect();
  POINT ptPopup{0, 0};
  ::ClientToScreen(wndPopup.m_hWnd, &ptPopup);
  // The shift takes the button from its own coordinates to the menu's. With m_rc.left 80, a screen
  // left of 280 and the menu's client origin at 250, dx is -50, and the button is drawn at 30,
  // which is 280 - 250.
  const int dx = rcScreen.left - pButton->m_rc.left - ptPopup.x;
  const int dy = rcScreen.top - pButton->m_rc.top - ptPopup.y;
  POINT ptOld{0, 0};
  ::GetViewportOrgEx(dc.GetSafeHdc(), &ptOld);
  ::SetViewportOrgEx(dc.GetSafeHdc(), ptOld.x + dx, ptOld.y + dy, NULL);
  // The plain flag holds for this one painting only. Left set, it would keep the hover and pressed
  // looks off in the caption as well.
  const BYTE nOldState = pButton->m_nState;
  pButton->m_nState |= barcaption::kPlain;
  pButton->OnPaint(dc);
  pButton->m_nState = nOldState;
  ::SetViewportOrgEx(dc.GetSafeHdc(), ptOld.x, ptOld.y, NULL);
}

// Close --------------------------------------------------------------------------------------------

CExtBarNcAreaButtonClose::CExtBarNcAreaButtonClose(CExtControlBar* pBar) : CExtBarNcAreaButton(pBar) {}

bool CExtBarNcAreaButtonClose::IsVisible() const {
  // The base test comes first because it also proves that m_pBar is not null.
  if (!CExtBarNcAreaButton::IsVisible() || !m_pBar->IsCloseButtonAllowed()) return false;
  // A docked fixed bar shows neither Close nor Options, a floating fixed bar can show both, and a
  // bar that is not fixed shows Close only, docked or floating.
  return !m_pBar->IsFixedMode() || m_pBar->BarIsFloating();
}

void CExtBarNcAreaButtonClose::OnPaint(CDC& dc) { PaintGlyphButton(dc, kGlyphClose); }

UINT CExtBarNcAreaButtonClose::OnHitTest(const POINT& ptWnd) {
  return CExtBarNcAreaButton::OnHitTest(ptWnd) == HTNOWHERE ? kHitButton : kHitNone;
}

bool CExtBarNcAreaButtonClose::OnClick(const POINT& ptWnd) {
  if (!RectHolds(m_rc, ptWnd)) return false;
  // The look is reset before the bar is hidden, so nothing of the button is touched after ShowBar.
  m_nState = static_cast<BYTE>(m_nState & ~(barcaption::kHover | barcaption::kPressed));
  m_pBar->ShowBar(false, false);
  return true;
}

INT_PTR CExtBarNcAreaButtonClose::OnToolHitTest(const POINT&, TOOLINFO* pTI) {
  return OnToolHitTestText(pTI, kIdsHide, "Hide");
}

// Options ------------------------------------------------------------------------------------------

CExtBarNcAreaButtonMenu::CExtBarNcAreaButtonMenu(CExtControlBar* pBar) : CExtBarNcAreaButton(pBar) {}

bool CExtBarNcAreaButtonMenu::IsVisible() const {
  if (!CExtBarNcAreaButton::IsVisible() || !m_pBar->IsOptionsButtonAllowed()) return false;
  return m_pBar->IsFixedMode() && m_pBar->BarIsFloating();
}

void CExtBarNcAreaButtonMenu::OnPaint(CDC& dc) { PaintGlyphButton(dc, kGlyphOptions); }

UINT CExtBarNcAreaButtonMenu::OnHitTest(const POINT& ptWnd) {
  return CExtBarNcAreaButton::OnHitTest(ptWnd) == HTNOWHERE ? kHitButton : kHitNone;
}

bool CExtBarNcAreaButtonMenu::OnClick(const POINT& ptWnd) {
  m_nState = static_cast<BYTE>(m_nState & ~(barcaption::kHover | barcaption::kPressed));
  // In help mode the click counts as handled and opens no menu. This is tested before the
  // position, so the answer is true wherever the point lies.
  if (IsFrameInHelpMode(m_pBar)) return true;
  if (!RectHolds(m_rc, ptWnd)) return false;
  return TrackOptionsMenu();
}

INT_PTR CExtBarNcAreaButtonMenu::OnToolHitTest(const POINT&, TOOLINFO* pTI) {
  return OnToolHitTestText(pTI, kIdsOptions, "Options");
}

// Run-time bars ---------------------------------------------------------------------------------------

CExtDynamicBarNcAreaButtonClose::CExtDynamicBarNcAreaButtonClose(CExtControlBar* pBar)
    : CExtBarNcAreaButtonClose(pBar) {}

bool CExtDynamicBarNcAreaButtonClose::OnClick(const POINT& ptWnd) {
  ExtDynamicBarState* pState = dynamic_cast<ExtDynamicBarState*>(m_pBar);
  // A bar without the run-time state, or one not marked as a run-time bar, closes like an ordinary
  // bar.
  if (pState == nullptr || !ExtIsRunTimeBar(m_pBar)) return CExtBarNcAreaButtonClose::OnClick(ptWnd);
  if (!RectHolds(m_rc, ptWnd)) return false;
  m_nState = static_cast<BYTE>(m_nState & ~(barcaption::kHover | barcaption::kPressed));
  // The bar's present state is handed back with false, so the closing goes through the state
  // object and not through ShowBar.
  pState->SetBarState(pState->GetBarState(nullptr), false);
  return true;
}

CExtDynamicBarNcAreaButtonMenu::CExtDynamicBarNcAreaButtonMenu(CExtControlBar* pBar)
    : CExtBarNcAreaButtonMenu(pBar) {}

bool CExtDynamicBarNcAreaButtonMenu::IsVisible() const {
  if (m_pBar == nullptr || !ExtIsRunTimeBar(m_pBar)) return false;
  // The test for a fixed bar is the reverse of the ordinary Options button's: here the menu
  // belongs to bars that are not fixed, and they need not float.
  return m_pBar->IsOptionsButtonAllowed() && !m_pBar->IsFixedMode();
}

bool CExtDynamicBarNcAreaButtonMenu::IsStateMenuReserved() const { return false; }
