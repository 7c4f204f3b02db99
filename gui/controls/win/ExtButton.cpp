/*
 * Turns a framework button into one that tracks mouse and keyboard and paints through the paint
 * manager, with an optional drop-down menu. PreSubclassWindow takes the type, alignment and check
 * from the standard control and makes it owner-drawn; from then on WindowProc and
 * PreTranslateMessage feed the input methods, which change bits in m_nState and repaint.
 * PaintButton passes those bits through ExtButtonLogic and hands the result to the current look. A
 * completed press ends in OnClick, which flips the check, opens the menu or sends BN_CLICKED to
 * the parent. The parent's handlers and a modal menu may destroy the button, so code after such
 * calls tests a saved window handle before it touches a member.
 */
#include "ExtButton.h"

#include <new>

#include "ExtCmdManager.h"
#include "ExtControlBackground.h"
#include "ExtControlOnToolBar.h"
#include "ExtDcKeeper.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "MenuTrackingState.h"

IMPLEMENT_DYNCREATE(CExtButton, CButton)

ExtButtonTextFont::ExtButtonTextFont(CExtPaintManager* pPM, CWnd* pButton, HFONT hFont, bool bBold,
                                     bool bUnderline) {
  // The look's own font comes first and is used as it is, without the bold and underline steps. It
  // is kept apart in m_hLook because the destructor must delete only a font made here.
  HFONT hLook = hFont;
  if (pPM != nullptr && pPM->QueryControlFont(hLook, pButton, 0) && hLook != NULL) {
    m_hLook = hLook;
    return;
  }
  LOGFONTA lf;
  // GetObject answers 0 for a handle that is no font, so a stale font falls back to the stock one
  // instead of leaving lf unset.
  if (hFont == NULL || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  // The weight is only ever raised: a font of weight 900 stays as it is.
  if (bBold && lf.lfWeight < FW_BOLD) lf.lfWeight = FW_BOLD;
  if (bUnderline) lf.lfUnderline = TRUE;
  m_hCopy = ::CreateFontIndirectA(&lf);
}

ExtButtonTextFont::~ExtButtonTextFont() {
  if (m_hCopy != NULL) ::DeleteObject(m_hCopy);
}

HFONT ExtButtonTextFont::Get() const {
  if (m_hLook != NULL) return m_hLook;
  // CreateFontIndirect may fail, and the stock font then stands in, so callers get a usable
  // handle.
  return m_hCopy != NULL ? m_hCopy : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

namespace {

// The popup menus' notices a button passes on to its parent.
const ExtMsg kMenuNotices[] = {
    kExtMsgPrepareMenu,       kExtMsgNotifyMenuExpanded, kExtMsgNotifyMenuClosed, kExtMsgPopupNext,
    kExtMsgPopupPrev,         kExtMsgPopupDrawItem,      kExtMsgPopupDrawLeftArea,
};

bool IsMenuNotice(UINT message) {
  for (ExtMsg nIndex : kMenuNotices)
    if (ExtIsMessage(message, nIndex)) return true;
  return false;
}

// The window of the paint callback's button while it paints into a popup;
// set and reset by one scope on every path.
class PopupPaintScope {
 public:
  // The previous value is kept so that a button painted within another button's paint gives the
  // outer one its place back.
  explicit PopupPaintScope(CWnd* pButton) : m_pOld(CExtPaintManager::g_pButtonPaintingOwnDc) {
    CExtPaintManager::g_pButtonPaintingOwnDc = pButton;
  }
  ~PopupPaintScope() { CExtPaintManager::g_pButtonPaintingOwnDc = m_pOld; }
  // A copy would put the old value back a second time, at the wrong moment.
  PopupPaintScope(const PopupPaintScope&) = delete;
  PopupPaintScope& operator=(const PopupPaintScope&) = delete;

 private:
  CWnd* m_pOld;
};

// Answers false for null, so the result of GetParent can be passed in unchecked.
bool IsControlBar(CWnd* pWnd) { return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CControlBar)); }

// The dock side code of a dock bar id for the drop-down's alignment.
UINT AlignOfDockBar(UINT nDockBarId) {
  // The menu opens away from the edge the bar is docked to: a bar at the bottom drops its menu
  // upwards. A floating bar behaves like one at the top.
  switch (nDockBarId) {
    case AFX_IDW_DOCKBAR_TOP:
    case AFX_IDW_DOCKBAR_FLOAT: return kExtTrackAlignBelow;
    case AFX_IDW_DOCKBAR_LEFT: return kExtTrackAlignRightOf;
    case AFX_IDW_DOCKBAR_RIGHT: return kExtTrackAlignLeftOf;
    case AFX_IDW_DOCKBAR_BOTTOM: return kExtTrackAlignAbove;
  }
  return kExtTrackAlignAtPoint;
}

}  // namespace

CExtButton::CExtButton() {
  // A real RGB value has a zero top byte, so all bits set cannot be mistaken for a colour that
  // somebody chose.
  for (COLORREF& clr : m_clrWords) clr = COLORREF(-1);
  EnableToolTips(TRUE);
  // Registration spans the object's life, not the window's, so the bridge may be asked while there
  // is no window yet; GetBridgeWindow then answers null.
  RegisterBridge();
}

CExtButton::~CExtButton() {
  // The bridge goes first, so that no look change reaches an object whose parts are being taken
  // down.
  UnregisterBridge();
  if (m_wndToolTip.GetSafeHwnd() != NULL) m_wndToolTip.DestroyWindow();
  ReplaceCursor(NULL, false);
  m_menu.DestroyMenu();
}

// Bridge -----------------------------------------------------------------------

void CExtButton::RegisterBridge() { g_PaintManager.InstallBridge(this); }
void CExtButton::UnregisterBridge() { g_PaintManager.UninstallBridge(this); }
HWND CExtButton::GetBridgeWindow() const { return m_hWnd; }
CExtPaintManager* CExtButton::GetBridgePaintManager() const { return CurrentPaintManager(); }

// Simple virtual operations ---------------------------------------------------

bool CExtButton::IsButtonEnabled() const {
  if (m_hWnd == NULL) return false;
  return ::IsWindowEnabled(m_hWnd) != FALSE;
}

bool CExtButton::HasDropDownMenu() const { return m_menu.GetSafeHmenu() != NULL; }

bool CExtButton::OnMnemonicClick() {
  // The first argument selects the first menu item, as fits a keyboard click. The option matters
  // for a split button, whose menu stays shut on a click unless it is allowed here.
  OnClick(true, (m_nOptions & kOptionMnemonicOpensMenu) != 0);
  return true;
}

UINT CExtButton::OwnMnemonicKey() const {
  CString strText;
  if (m_hWnd != NULL) GetWindowText(strText);
  // Yields 0 when the text has no mnemonic. Going through unsigned char keeps a letter above 127
  // from turning into a huge key code.
  return static_cast<unsigned char>(ExtButtonLogic::MnemonicOf(std::string(LPCTSTR(strText))));
}

bool CExtButton::IsOwnDropDownTracked() const {
  const CExtPopupMenuWnd* pTracked = ExtMenuTrackingState().GetTrackedMenu();
  if (pTracked == nullptr || m_hWnd == NULL) return false;
  // The one tracked without waiting is known by its window; the one the
  // button waits for carries the button as the cookie it is painted with.
  const HWND hTracked = pTracked->GetSafeHwnd();
  return (m_hWndTrackedPopup != NULL && hTracked == m_hWndTrackedPopup) ||
         pTracked->GetCombinedCookie() == static_cast<const void*>(this);
}

bool CExtButton::IsMnemonicKey(UINT nVirtualKey) const {
  if (m_hWnd == NULL) return false;
  // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
  const bool bShiftOrCtrl = ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0;
  CString strText;
  GetWindowText(strText);
  return ExtButtonLogic::IsMnemonicKey(std::string(LPCTSTR(strText)), nVirtualKey, bShiftOrCtrl);
}

int CExtButton::GetMultiLineTipWidth() const { return 250; }

int CExtButton::GetButtonText(CString& strText) const {
  strText.Empty();
  if (m_hWnd != NULL) GetWindowText(strText);
  return strText.GetLength();
}

HFONT CExtButton::GetButtonFont() const {
  // WM_GETFONT answers null for a control that was never given a font; the look's normal font and
  // then the stock font follow.
  HFONT hFont = m_hWnd != NULL ? reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)) : NULL;
  if (hFont == NULL) hFont = static_cast<HFONT>(CurrentPaintManager()->Font(CExtPaintManager::kFontNormal).m_hObject);
  if (hFont == NULL) hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  return hFont;
}

// The tip window that menus, bars and buttons share: a menu that opens
// hides it, so a button's tip never stays up over the menu.
CExtPopupMenuTipWnd* CExtButton::GetAdvancedTipWnd() {
  return m_nTipStyle != 0 ? ExtMenuTrackingState().GetTipWnd() : nullptr;
}

void CExtButton::ShowAdvancedTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen) {
  if (pTip == nullptr || (m_nTipActive & 1) == 0 || m_strTooltip.IsEmpty()) return;
  // The tip window is shared, so text and style are set on every showing; it may still carry those
  // of its last user.
  pTip->SetText(m_strTooltip);
  pTip->SetTipStyle(static_cast<int>(m_nTipStyle));
  pTip->Show(m_hWnd, rcScreen);
}

// Tips, icon, cursor ------------------------------------------------------------

bool CExtButton::EnsureToolTipCtrl() {
  // The control is made on first need and starts inactive, so it shows nothing until
  // SetTooltipText or EnableTooltip turns it on.
  if (m_wndToolTip.GetSafeHwnd() != NULL) return true;
  if (m_hWnd == NULL || !m_wndToolTip.Create(this)) return false;
  m_wndToolTip.Activate(FALSE);
  return true;
}

void CExtButton::SetTooltipText(LPCTSTR lpszText, BOOL bActivate) {
  CancelToolTips(FALSE);
  m_strTooltip = lpszText != nullptr ? lpszText : "";
  // A tip style other than 0 uses the shared tip window, which is filled when shown; text and flag
  // are enough, and no tooltip control is made.
  if (m_nTipStyle != 0) {
    m_nTipActive = bActivate ? 1 : 0;
    return;
  }
  if (!EnsureToolTipCtrl()) return;
  // The button is added as a tool once only; later calls find the tool and just replace its text.
  if (m_wndToolTip.GetToolCount() == 0) {
    CRect rc;
    GetClientRect(&rc);
    m_wndToolTip.AddTool(this, m_strTooltip, &rc, static_cast<UINT_PTR>(GetDlgCtrlID()));
  }
  m_wndToolTip.UpdateTipText(m_strTooltip, this, static_cast<UINT_PTR>(GetDlgCtrlID()));
  // A tooltip control breaks lines only when it has a maximum width, and -1 means none. So a text
  // with a carriage return gets a width and a plain one stays on one line.
  m_wndToolTip.SetMaxTipWidth(m_strTooltip.Find('\r') >= 0 ? GetMultiLineTipWidth() : -1);
  m_wndToolTip.Activate(bActivate);
  m_nTipActive = bActivate ? 1 : 0;
}

void CExtButton::EnableTooltip(bool bEnable) {
  // The flag is kept even when there is no tooltip control to switch, because the shared tip reads
  // it in ShowAdvancedTip.
  m_nTipActive = bEnable ? 1 : 0;
  if (m_nTipStyle == 0 && m_wndToolTip.GetSafeHwnd() != NULL && m_wndToolTip.GetToolCount() > 0)
    m_wndToolTip.Activate(bEnable);
}

void CExtButton::SetIcon(HICON hIconHover, HICON hIconNormal, HICON hIconState1, HICON hIconState4) {
  m_icon.Empty();
  // When only the hover icon is given it serves as the normal image, and the first row of the
  // table below then passes null, so the same picture is not stored twice.
  HICON hNormal = hIconNormal != NULL ? hIconNormal : hIconHover;
  if (hNormal != NULL) m_icon.AssignFromHICON(hNormal, true);
  struct StateImage {
    HICON hIcon;
    CExtBitmap* pBitmap;
    DWORD dwFlag;
  } const states[] = {
      {hIconNormal != NULL ? hIconHover : NULL, &m_icon.m_bmpState2, CExtCmdIcon::kOwnState2},
      {hIconState1, &m_icon.m_bmpDisabled, CExtCmdIcon::kOwnDisabled},
      {hIconState4, &m_icon.m_bmpState3, CExtCmdIcon::kOwnState3},
  };
  // The flag is set only after the image was taken, so a failed conversion does not announce an
  // image that is not there.
  for (const StateImage& s : states)
    if (s.hIcon != NULL && s.pBitmap->AssignFromHICON(s.hIcon)) m_icon.m_dwFlags |= s.dwFlag;
  // Every handle given is the button's: each distinct one is destroyed once.
  HICON hGiven[] = {hIconHover, hIconNormal, hIconState1, hIconState4};
  for (size_t i = 0; i < sizeof(hGiven) / sizeof(hGiven[0]); ++i) {
    // Null counts as already seen. With (h, h, NULL, g) the second h is found at j = 0 and
    // skipped, so h and g are destroyed once each. Callers must not use the handles afterwards.
    bool bSeen = hGiven[i] == NULL;
    for (size_t j = 0; j < i && !bSeen; ++j) bSeen = hGiven[j] == hGiven[i];
    if (!bSeen) ::DestroyIcon(hGiven[i]);
  }
  if (m_hWnd != NULL) Repaint();
}

void CExtButton::ReplaceCursor(HCURSOR hCursor, bool bOwned) {
  // Setting the same handle again must not destroy it, since it is about to be stored once more.
  if (m_hCursor != NULL && m_bCursorOwned && m_hCursor != hCursor) ::DestroyCursor(m_hCursor);
  m_hCursor = hCursor;
  m_bCursorOwned = hCursor != NULL && bOwned;
}

bool CExtButton::SetBtnCursor(int nCursorId) {
  if (nCursorId == -1) {
    ReplaceCursor(NULL, false);
    return true;
  }
  LPCSTR pszName = MAKEINTRESOURCEA(nCursorId);
  HINSTANCE hInst = NULL;
  // The module that the resource manager names comes first, then the framework's resource module.
  if (CExtResourceManager* pRes = ResourceManagerFromHolder()) hInst = pRes->FindResource(RT_GROUP_CURSOR, pszName);
  if (hInst == NULL) hInst = AfxGetResourceHandle();
  // Without LR_SHARED, LoadImage makes a cursor that belongs to the caller, which is why it is
  // stored as owned.
  HCURSOR hCursor = static_cast<HCURSOR>(::LoadImageA(hInst, pszName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
  if (hCursor != NULL) {
    ReplaceCursor(hCursor, true);
    return true;
  }
  // A system cursor is shared: never destroyed.
  hCursor = ::LoadCursorA(NULL, pszName);
  if (hCursor == NULL) {
    // With no cursor found, the earlier one is dropped as well, and WM_SETCURSOR goes back to the
    // framework.
    ReplaceCursor(NULL, false);
    return false;
  }
  ReplaceCursor(hCursor, false);
  return true;
}

void CExtButton::SetBtnCursorShared(HCURSOR hCursor) { ReplaceCursor(hCursor, false); }

void CExtButton::SetSplitMode(bool bSplit) {
  ModifyStateBits(ExtButtonLogic::kStateSplit, bSplit ? BYTE(ExtButtonLogic::kStateSplit) : BYTE(0));
  if (m_hWnd != NULL) Repaint();
}

void CExtButton::SetAdoptCommand(bool bAdopt, bool bTextAndIcon) {
  ModifyStateBits(ExtButtonLogic::kStateAdoptCommand, bAdopt ? BYTE(ExtButtonLogic::kStateAdoptCommand) : BYTE(0));
  // AdoptCommand reads bit 0: whether the text and icon follow the chosen command, or just the id.
  m_nAdopt = bTextAndIcon ? 1 : 0;
}

// Subclassing and repainting ----------------------------------------------------------

void CExtButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  const DWORD dwStyle = GetStyle();
  // The type must be read before BS_OWNERDRAW is set below, which overwrites these low four bits
  // of the style.
  m_nButtonType = dwStyle & 15;
  m_nTextAlign = ExtButtonLogic::TextAlignFromStyle(dwStyle);
  // The standard control answers: subclassing has not begun yet, or the
  // framework's procedure already runs with the control's own behind it.
  const WNDPROC pfnSuper = *GetSuperWndProcAddr();
  auto standard = [&](UINT message, WPARAM wParam, LPARAM lParam) {
    return pfnSuper != nullptr ? ::CallWindowProcA(pfnSuper, m_hWnd, message, wParam, lParam)
                               : ::SendMessageA(m_hWnd, message, wParam, lParam);
  };
  m_nCheck = static_cast<int>(standard(BM_GETCHECK, 0, 0));
  // This must reach the standard control and not the BM_SETSTYLE case of WindowProc, which would
  // store owner-draw as m_nButtonType and lose the type just read.
  standard(BM_SETSTYLE, BS_OWNERDRAW, TRUE);
  // Posted, so it is handled once subclassing is complete; the WM_ENABLE step of WindowProc then
  // repaints the button.
  PostMessage(WM_ENABLE, IsButtonEnabled() ? TRUE : FALSE, 0);
}

void CExtButton::Repaint() {
  // Callers may come here while the window is going away. The paint happens at once and not with
  // the next queued WM_PAINT, so a pressed look is visible before a handler runs.
  if (m_hWnd == NULL || !::IsWindow(m_hWnd)) return;
  ::InvalidateRect(m_hWnd, NULL, FALSE);
  ::UpdateWindow(m_hWnd);
}

void CExtButton::PaintOffScreen(HDC hDC) {
  CRect rcClient;
  GetClientRect(&rcClient);
  CDC* pTarget = CDC::FromHandle(hDC);
  // The whole face is drawn into a buffer; with WM_ERASEBKGND answered and no erase asked for in
  // Repaint, the user sees no blank button in between.
  CExtMemoryDC dc(pTarget, &rcClient, CExtMemoryDC::kBuffer | CExtMemoryDC::kFillBackground);
  PaintButton(dc, false, false);
}

void CExtButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct != nullptr) PaintOffScreen(lpDrawItemStruct->hDC);
}

// Painting ------------------------------------------------------------------------------

bool CExtButton::IsCheckedForPaint() const { return m_nCheck != 0; }

void CExtButton::EnsureCheckGlyph(bool bChecked) {
  // A 24 x 16 image on the default key colour in the look's glyph colour:
  // a radio dot, a check mark, or nothing when unchecked.
  const int cx = 24, cy = 16;
  CExtPaintManager* pPM = CurrentPaintManager();
  if (!bChecked)
    m_icon.CreateTransparent(pPM, COLORREF(-1), cx, cy);
  else if (ExtButtonLogic::IsRadioType(m_nButtonType))
    m_icon.CreateRadioDot(pPM, COLORREF(-1), COLORREF(-1), cx, cy);
  else
    m_icon.CreateCheckMark(pPM, COLORREF(-1), COLORREF(-1), cx, cy);
}

// Takes all that PaintStateOf needs in one go, so the decision itself needs no window. Without a
// window the button counts as unfocused and disabled.
ExtButtonLogic::PaintFacts CExtButton::PaintFactsNow() const {
  ExtButtonLogic::PaintFacts f;
  f.nButtonType = m_nButtonType;
  f.dwStyle = GetStyle();
  f.nStateBits = m_nState;
  f.bHasFocus = m_hWnd != NULL && ::GetFocus() == m_hWnd;
  f.bEnabled = IsButtonEnabled();
  f.bChecked = IsCheckedForPaint();
  f.bHasIcon = !m_icon.IsEmpty();
  f.bMenuTracking = IsMenuTracking();
  f.bInControlBar = IsControlBar(GetParent());
  f.bSplit = IsSplitMode();
  f.nPressedPart = static_cast<ExtButtonLogic::EPart>(m_nPressedPart);
  return f;
}

// bBackgroundDone is true when the surface beneath is already painted, as in a popup; otherwise
// the background is filled first and the outcome passed on to the look.
void CExtButton::PaintButton(CDC& dc, bool bBackgroundDone, bool bRespectRtl) {
  CExtPaintManager* pPM = CurrentPaintManager();
  // A look may paint the whole button its own way.
  if (pPM->PaintButtonCustom(dc, this, 0)) return;
  CString strText;
  GetButtonText(strText);
  const ExtButtonLogic::PaintFacts facts = PaintFactsNow();
  const ExtButtonLogic::PaintState state = ExtButtonLogic::PaintStateOf(facts);
  // The glyph has to exist before the paint data is built, because the data takes the address of
  // m_icon.
  if (state.bCheckGlyph) EnsureCheckGlyph(facts.bChecked);
  CRect rcClient;
  GetClientRect(&rcClient);
  if (!bBackgroundDone)
    bBackgroundDone =
        ExtPaintControlBackground(dc, this, rcClient, m_clrWords[kColorBackground], !state.bHover && !state.bPushed);
  // The font object must live until PaintPushButton returns, since the data holds only its handle.
  // A default button asks for bold.
  ExtButtonTextFont font(pPM, this, GetButtonFont(), state.bDefault, false);
  PushButtonPaintData data(this, true, rcClient, strText, &m_icon, state.bFlat, state.bHover, state.bPushed, false,
                           state.bEnabled, state.bBorder, state.bFocus, state.bDefault, m_nTextAlign, font.Get(),
                           HasDropDownMenu(), 0, bBackgroundDone);
  data.SeparatedDropDown = facts.bSplit ? 1 : 0;
  data.PushedDropDown = state.bPushedDropDown ? 1 : 0;
  data.ClrBackground = m_clrWords[kColorBackground];
  data.ClrDisabledText = m_clrWords[kColorTextDisabled];
  data.ClrNormalText = m_clrWords[kColorText2];
  data.ClrHoverText = m_clrWords[kColorText3];
  data.ClrPushedText = m_clrWords[kColorText4];
  // Mirroring is asked for only by PaintIntoPopup, the one caller that passes bRespectRtl as true.
  data.ForceRightToLeft = bRespectRtl && (GetExStyle() & WS_EX_LAYOUTRTL) != 0 ? 1 : 0;
  data.WordBreak = (facts.dwStyle & BS_MULTILINE) != 0 ? 1 : 0;
  pPM->PaintPushButton(dc, data);
}

// The tracked menu calls this to draw the button as part of itself; the cookie is the button that
// TrackDropDownMenu passed along.
void CExtButton::PaintIntoPopup(void* pCookie, CDC& dc, const CWnd& wndPopup, const RECT&, int) {
  CExtButton* pButton = static_cast<CExtButton*>(pCookie);
  if (pButton == nullptr || pButton->GetSafeHwnd() == NULL || wndPopup.GetSafeHwnd() == NULL) return;
  // The DC's origin is the menu's client origin; the button is drawn at
  // the place of its window inside it.
  POINT ptPopup{0, 0};
  ::ClientToScreen(wndPopup.GetSafeHwnd(), &ptPopup);
  CRect rcButton;
  pButton->GetWindowRect(&rcButton);
  // With the menu's client origin at (200, 150) and the button at (180, 120) on the screen, the
  // viewport moves by (-20, -30), and PaintButton can go on drawing from (0, 0).
  ExtDcKeeper keep(dc.m_hDC);
  ::OffsetViewportOrgEx(dc.m_hDC, rcButton.left - ptPopup.x, rcButton.top - ptPopup.y, NULL);
  PopupPaintScope scope(pButton);
  pButton->PaintButton(dc, true, true);
}

// Mouse ------------------------------------------------------------------------------------

ExtButtonLogic::EPart CExtButton::HitTestCursor() const {
  POINT pt;
  if (m_hWnd == NULL || !::GetCursorPos(&pt)) return ExtButtonLogic::kPartNone;
  // WindowFromPoint needs screen coordinates, so it is asked before the point is converted. A
  // button covered by another window at that spot is not hit. The cursor's present place counts,
  // not the one in the message.
  const bool bOver = ::WindowFromPoint(pt) == m_hWnd;
  ::ScreenToClient(m_hWnd, &pt);
  CRect rcClient;
  GetClientRect(&rcClient);
  return ExtButtonLogic::HitPart(rcClient, pt.x, pt.y, bOver, IsSplitMode());
}

void CExtButton::Press(bool bTakeFocus) {
  if (!IsWindowEnabled()) return;
  // Activating an MDI child and moving the focus run other windows' handlers, which may destroy
  // this button; the copy lets the test below work without reading a member.
  const HWND hWnd = m_hWnd;
  // True for a first press, false for a double-click, which leaves the focus alone.
  if (bTakeFocus) {
    CWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
      // The standard control never sees the press, so the child frame holding the button is
      // brought to the front here.
      CMDIFrameWnd* pMdiFrame = static_cast<CMDIChildWnd*>(pFrame)->GetMDIFrame();
      if (pMdiFrame != nullptr && pMdiFrame->MDIGetActive() != pFrame) static_cast<CMDIChildWnd*>(pFrame)->MDIActivate();
    }
    if (::IsWindow(hWnd) && ::GetFocus() != hWnd) ::SetFocus(hWnd);
  }
  if (!::IsWindow(hWnd)) return;
  // The part is kept for the whole press: OnMouseMove and OnLButtonUp compare the cursor with it.
  m_nPressedPart = HitTestCursor();
  if (m_nPressedPart == ExtButtonLogic::kPartNone) return;
  m_nState |= ExtButtonLogic::kStateHover | ExtButtonLogic::kStatePushed | ExtButtonLogic::kStateTracking;
  SetMouseCapture(hWnd);
  Repaint();
}

void CExtButton::OnMouseMove(UINT nFlags) {
  const bool bTracking = (m_nState & ExtButtonLogic::kStateTracking) != 0;
  const int nPart = HitTestCursor();
  // During a press only the part first pressed is hot. Pressing the arrow and sliding onto the
  // main part lets the button come up again.
  bool bHot = bTracking ? nPart == m_nPressedPart : nPart != ExtButtonLogic::kPartNone;
  // The active window may be a dialog that this button's window owns, or
  // the owner of the dialog that holds it: one tree either way.
  if (bHot) bHot = AreWindowsInOneTree(m_hWnd, ::GetActiveWindow(), true, true, true);
  if (bHot) {
    // The capture is taken for mere hovering too; without it no mouse move would tell the button
    // that the pointer has left.
    if (GetMouseCapture() != m_hWnd) SetMouseCapture(m_hWnd);
    // Nothing has changed, so a pointer moving inside the button causes no repaint and asks for no
    // second tip.
    if ((m_nState & ExtButtonLogic::kStateHover) != 0) return;
    m_nState |= ExtButtonLogic::kStateHover;
    if ((nFlags & MK_LBUTTON) != 0 && bTracking)
      m_nState |= ExtButtonLogic::kStatePushed;
    else
      m_nState &= ~ExtButtonLogic::kStatePushed;
  } else {
    // A pressed button keeps the capture while the pointer is outside, so that the release still
    // arrives here.
    if (!bTracking && GetMouseCapture() == m_hWnd) ReleaseMouseCapture();
    if ((m_nState & ExtButtonLogic::kStateHover) == 0) return;
    // The tracking bit stays, so coming back with the mouse button held shows the button pushed
    // again.
    m_nState &= ~(ExtButtonLogic::kStateHover | ExtButtonLogic::kStatePushed);
  }
  Repaint();
  // Reached only when hover was just gained or lost, and the last test rules out the loss.
  if (m_nTipStyle != 0 && (m_nTipActive & 1) != 0 && !m_strTooltip.IsEmpty() && !IsMenuTracking() &&
      (m_nState & ExtButtonLogic::kStateHover) != 0) {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    ShowAdvancedTip(GetAdvancedTipWnd(), rcWindow);
  }
}

void CExtButton::OnLButtonUp() {
  const int nPart = HitTestCursor();
  const int nPressed = m_nPressedPart;
  // Sliding off clears the pushed bit, so a release outside, or over the other part of a split
  // button, is no click.
  const bool bClick = (m_nState & (ExtButtonLogic::kStatePushed | ExtButtonLogic::kStateTracking)) ==
                          (ExtButtonLogic::kStatePushed | ExtButtonLogic::kStateTracking) &&
                      nPart == nPressed;
  // The state is cleared before the capture is let go, as losing the capture can send
  // WM_CANCELMODE back to this button. The click was decided above and survives that.
  m_nState &= ~(ExtButtonLogic::kStateHover | ExtButtonLogic::kStatePushed | ExtButtonLogic::kStateTracking);
  m_nPressedPart = ExtButtonLogic::kPartNone;
  if (GetMouseCapture() == m_hWnd) ReleaseMouseCapture();
  Repaint();
  if (bClick && IsButtonEnabled() && IsWindowVisible())
    OnClick(false, IsSplitMode() && nPressed == ExtButtonLogic::kPartArrow);
}

void CExtButton::OnMouseCaptureLost() {
  // Sent as a message so that the framework's own handling runs as well as OnCancelMode.
  if (m_hWnd != NULL) SendMessage(WM_CANCELMODE);
}

void CExtButton::OnCancelMode() {
  // Letting go can bring a nested WM_CANCELMODE through the capture notice; by then the capture is
  // no longer this window's, so the nesting ends there.
  if (GetMouseCapture() == m_hWnd) ReleaseMouseCapture();
  // The Space bit is cleared too: the key's later release finds no press and does not click.
  m_nState &= ~(ExtButtonLogic::kStateHover | ExtButtonLogic::kStatePushed | ExtButtonLogic::kStateTracking |
                ExtButtonLogic::kStateSpaceDown);
  Repaint();
}

// Keyboard ------------------------------------------------------------------------------

bool CExtButton::OnKey(const MSG* pMsg) {
  const bool bActive = IsButtonEnabled() && IsWindowVisible();
  const bool bDown = pMsg->message == WM_KEYDOWN;
  // A disabled or hidden button swallows the key, so it does not go on to the dialog.
  if (!bActive) return true;
  if (pMsg->wParam == VK_RETURN) {
    // Enter clicks as it goes down, and its release is merely swallowed.
    if (bDown) OnClick(true, false);
    return true;
  }
  if (bDown) {
    // A held key repeats WM_KEYDOWN; the tracking bit makes the repeats do nothing. It also keeps
    // Space out of a mouse press in progress.
    if ((m_nState & ExtButtonLogic::kStateTracking) == 0) {
      m_nState |= ExtButtonLogic::kStatePushed | ExtButtonLogic::kStateTracking | ExtButtonLogic::kStateSpaceDown;
      Repaint();
    }
    return true;
  }
  if ((m_nState & ExtButtonLogic::kStateSpaceDown) == 0) return true;  // a release without its press
  // The pushed look is taken away before the click, so the button does not stay down while the
  // parent handles it.
  m_nState &= ~(ExtButtonLogic::kStateHover | ExtButtonLogic::kStatePushed | ExtButtonLogic::kStateTracking |
                ExtButtonLogic::kStateSpaceDown);
  Repaint();
  OnClick(true, false);
  return true;
}

BOOL CExtButton::PreTranslateMessage(MSG* pMsg) {
  // The tooltip control times itself by the mouse messages relayed to it. While a menu is open it
  // gets none, so no tip starts beneath the menu.
  if (!IsMenuTracking() && m_nTipStyle == 0 && m_hWnd != NULL && EnsureToolTipCtrl()) m_wndToolTip.RelayEvent(pMsg);
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
      (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE) && pMsg->hwnd == m_hWnd)
    return OnKey(pMsg) ? TRUE : FALSE;
  if ((m_nOptions & kOptionMnemonicClick) != 0 && (pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP)) {
    const UINT nKey = static_cast<UINT>(pMsg->wParam);
    // The release of the letter that the dialog manager already clicked
    // with, whatever Shift did meanwhile (let go before the letter, it
    // would make this release a mnemonic of its own).
    if (m_bMnemonicClicked && nKey == OwnMnemonicKey())
      m_bMnemonicClicked = false;
    else if (IsMnemonicKey(nKey) && IsButtonEnabled() && IsWindowVisible())
      OnMnemonicClick();
  }
  return CButton::PreTranslateMessage(pMsg);
}

// Click and drop-down -------------------------------------------------------------------

BOOL CExtButton::OnClick(bool bSelectFirstItem, bool bAllowMenuInSplitMode) {
  CWnd* pParent = GetParent();
  if (pParent == nullptr || pParent->GetSafeHwnd() == NULL) return FALSE;
  // The handle is copied before the parent is told; the last test then compares this with the
  // framework's handle map and reads no member of an object that may be gone.
  const HWND hWnd = m_hWnd;
  const int nId = GetDlgCtrlID();
  if (ExtButtonLogic::IsCheckType(m_nButtonType)) {
    // Going through the messages lets WindowProc store the check and repaint. Any non-zero check,
    // the third state included, turns to unchecked. The new check is in place when the parent is
    // told.
    SendMessage(BM_SETCHECK, SendMessage(BM_GETCHECK) != 0 ? BST_UNCHECKED : BST_CHECKED);
    pParent->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
  } else if (ExtButtonLogic::IsPushType(m_nButtonType)) {
    const bool bMenuAllowed = !IsSplitMode() || bAllowMenuInSplitMode;
    if (bMenuAllowed && TrackDropDownMenu(bSelectFirstItem)) return TRUE;
    // A button whose menu may open never sends BN_CLICKED, even when the menu could not be shown.
    // A split button clicked on its main part does send it.
    if (!(HasDropDownMenu() && bMenuAllowed))
      pParent->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
  } else {
    return FALSE;
  }
  // The handle may be dead, or alive but attached to another object; either way nothing is
  // repainted.
  if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this) Repaint();
  return TRUE;
}

// Finds the window that gets the menu's commands and, on a docked bar, replaces the side part of
// nAlign. Climbing from the parent, it passes through nested control bars and stops at the first
// window that is none.
HWND CExtButton::FindCommandReceiver(UINT& nAlign) const {
  CWnd* pParent = GetParent();
  if (!IsControlBar(pParent)) return pParent != nullptr ? pParent->GetSafeHwnd() : NULL;
  bool bSideKnown = false;
  for (CWnd* pWnd = pParent; pWnd != nullptr; pWnd = pWnd->GetParent()) {
    // A floating bar sits in a mini frame; the commands go to the frame above it, or to the mini
    // frame itself when there is none.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
      CWnd* pFrame = pWnd->GetParentFrame();
      return pFrame != nullptr ? pFrame->GetSafeHwnd() : pWnd->GetSafeHwnd();
    }
    if (!IsControlBar(pWnd)) return pWnd->GetSafeHwnd();
    CControlBar* pBar = static_cast<CControlBar*>(pWnd);
    // The innermost docked bar decides the side; bars further out no longer change it.
    if (!bSideKnown && pBar->m_pDockBar != nullptr && pBar->m_pDockBar->GetSafeHwnd() != NULL) {
      nAlign =
          (nAlign & ~UINT(kExtTrackAlignMask)) | AlignOfDockBar(static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID()));
      bSideKnown = true;
    }
  }
  return pParent->GetSafeHwnd();
}

void CExtButton::FillPopupFromMenu(CExtPopupMenuWnd* pPopup, HWND hWndReceiver) {
  pPopup->UpdateFromMenu(hWndReceiver, &m_menu, true, true, false);
}

bool CExtButton::TrackDropDownMenu(bool bSelectFirstItem) {
  // False means that there is no menu to show. Every later way out answers true, even when the
  // popup could not be made, so OnClick does not go on to treat the press as a plain click.
  if (!HasDropDownMenu() || m_hWnd == NULL) return false;
  const HWND hWnd = m_hWnd;
  // The command manager takes in the menu's commands before the popup is filled from the same
  // menu.
  if (CExtCmdManager* pManager = CmdManagerFromHolder())
    pManager->UpdateFromMenu(CmdProfileNameForWindow(hWnd), m_menu.GetSafeHmenu(), false, true, true);
  CExtPopupMenuWnd* pPopup = new (std::nothrow) CExtPopupMenuWnd();
  if (pPopup == nullptr) return true;
  pPopup->SetIconBandWidth(m_nMenuLeftAreaWidth);
  UINT nAlign = m_nMenuAlign;
  const HWND hReceiver = FindCommandReceiver(nAlign);
  // Until TrackPopupMenu is called the popup belongs to this method and must be deleted on
  // failure.
  if (!pPopup->CreatePopupMenu(hReceiver) || !pPopup->UpdateFromMenu(hReceiver, &m_menu, true, true, false)) {
    delete pPopup;
    return true;
  }
  ::SetFocus(hWnd);
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  UINT nFlags = nAlign | kExtTrackJoinByLook | (bSelectFirstItem ? UINT(kExtTrackSelectFirst) : 0u);
  const bool bAdopt = (m_nState & ExtButtonLogic::kStateAdoptCommand) != 0;
  // The popup writes its result into this local, so its address is passed only along with the
  // modal flag set below, when the call lasts as long as the menu.
  UINT nChosen = 0;
  if (bAdopt) nFlags |= kExtTrackReturnCommand | kExtTrackModal;
  // The window of an earlier drop-down is forgotten first, so a failed or modal track leaves no
  // old handle to compare with.
  m_hWndTrackedPopup = NULL;
  const bool bTracked =
      pPopup->TrackPopupMenu(nFlags, rcWindow.CenterPoint().x, rcWindow.CenterPoint().y, &rcWindow, this,
                             &CExtButton::PaintIntoPopup, bAdopt ? &nChosen : nullptr, true);
  // The track owns the menu from here on, shown or not; a modal track may
  // outlive the button (its dialog closed meanwhile).
  if (!bTracked || !::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this) return true;
  if (!bAdopt) {
    // The drop-down shown now, which a mouse move over the button while a
    // toolbar's menu is open does not open again.
    const CExtPopupMenuWnd* pShown = ExtMenuTrackingState().GetTrackedMenu();
    m_hWndTrackedPopup = pShown != nullptr ? pShown->GetSafeHwnd() : NULL;
    return true;
  }
  // Zero means the menu was closed without a choice; the button then keeps its command.
  if (nChosen != 0) AdoptCommand(nChosen);
  return true;
}

void CExtButton::AdoptCommand(UINT nCmdId) {
  const HWND hWnd = m_hWnd;
  // The new id comes first, so anything that asks for the button's id while the text, icon and
  // WM_COMMAND follow already gets the chosen command.
  SetDlgCtrlID(static_cast<int>(nCmdId));
  if ((m_nAdopt & 1) != 0) {
    if (CExtCmdManager* pManager = CmdManagerFromHolder()) {
      LPCTSTR lpszProfile = CmdProfileNameForWindow(hWnd);
      if (CExtCmdItem* pItem = pManager->GetCommand(lpszProfile, nCmdId)) {
        // The toolbar text is preferred and the menu text fills in when it is empty.
        const CString& strText = !pItem->m_sToolbarText.IsEmpty() ? pItem->m_sToolbarText : pItem->m_sMenuText;
        SetWindowText(strText);
      }
      // The button now shows this command: a command without an icon
      // leaves it without one, never with the icon of the one before.
      CExtCmdIcon* pIcon = pManager->GetCommandIconPtr(lpszProfile, nCmdId);
      // SetIcon destroys the handle it is given, so the icon created here needs no cleanup.
      SetIcon(pIcon != nullptr && !pIcon->IsEmpty() ? pIcon->CreateHICON() : NULL, NULL, NULL, NULL);
    }
  }
  // Changing the text and icon sends messages and repaints, so the window is tested again before
  // the parent is looked up.
  if (!::IsWindow(hWnd)) return;
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_COMMAND, MAKEWPARAM(nCmdId, BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
  if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this) Repaint();
}

bool CExtButton::OnPutToPopupMenu(CExtPopupMenuWnd* pPopup) {
  if (!HasDropDownMenu() || pPopup == nullptr) return false;
  CExtPopupMenuWnd* pSub = new (std::nothrow) CExtPopupMenuWnd();
  if (pSub == nullptr) return false;
  // The submenu sends its commands to the same window as the popup it is put into.
  const HWND hReceiver = pPopup->GetCmdReceiverHWND();
  if (!pSub->CreatePopupMenu(hReceiver) || !pSub->UpdateFromMenu(hReceiver, &m_menu, true, true, false)) {
    // The submenu is this method's to delete on each failure, up to the moment InsertSubMenu takes
    // it.
    delete pSub;
    return false;
  }
  CString strTitle;
  if (CExtCmdManager* pManager = CmdManagerFromHolder())
    if (CExtCmdItem* pItem = pManager->GetCommand(CmdProfileNameForWindow(m_hWnd), GetDlgCtrlID()))
      strTitle = pItem->m_sMenuText;
  // A command unknown to the manager, or one without menu text, shows the button's own text.
  if (strTitle.IsEmpty()) GetWindowText(strTitle);
  // The row shows the button's own icon beside its title.
  if (!pPopup->InsertSubMenu(pSub, -1, strTitle, m_icon.IsEmpty() ? nullptr : &m_icon)) {
    delete pSub;
    return false;
  }
  return true;
}

INT_PTR CExtButton::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  // On a toolbar the bar's tip for this place becomes the button's own.
  if (!ExtTakeToolBarTip(this, m_wndToolTip.GetSafeHwnd(), point)) return CButton::OnToolHitTest(point, pTI);
  // The framework reads -1 as no tool here, so it shows no tip of its own beside the one just
  // taken over.
  return -1;
}

bool CExtButton::OnMouseMoveOverToolBar() {
  // While a toolbar's drop-down is open, moving onto a button of a toolbar
  // opens the button's own drop-down, as moving onto the bar's buttons
  // does; the one it shows already stays.
  if (!g_bExtMenuBarTracking || !ExtIsToolBar(GetParent())) return false;
  const CExtPopupMenuWnd* pTracked = ExtMenuTrackingState().GetTrackedMenu();
  // The remembered handle alone is not enough: that drop-down may have closed and another menu be
  // open now, so it has to be the one tracked at present.
  const bool bOwnShown = m_hWndTrackedPopup != NULL && pTracked != nullptr &&
                         pTracked->GetSafeHwnd() == m_hWndTrackedPopup && ::IsWindow(m_hWndTrackedPopup);
  if (!bOwnShown) TrackDropDownMenu(false);
  // True even when the drop-down was already showing; WindowProc then skips the hover handling for
  // this move.
  return true;
}

// Window procedure ------------------------------------------------------------------------

LRESULT CExtButton::OnSystemNotice(UINT message, WPARAM wParam, LPARAM lParam) {
  // The control settles first, then the managers hear of the change; the control's result is what
  // the sender gets.
  const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
  RelaySystemNoticeToManagers(this, CurrentPaintManager(), message, wParam, lParam);
  return lResult;
}

LRESULT CExtButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // No exception may leave the window procedure; out-of-memory ends the
  // message with its neutral answer.
  try {
    // While Space holds the button down, the mouse cases below do nothing, so a mouse release
    // cannot finish the key's press.
    const bool bSpaceHeld = (m_nState & ExtButtonLogic::kStateSpaceDown) != 0;
    switch (message) {
      case BM_GETCHECK:
        // The standard control is owner-drawn and keeps no check any more, so m_nCheck is the one
        // record of it.
        return m_nCheck;
      case BM_SETCHECK:
        m_nCheck = static_cast<int>(wParam);
        Repaint();
        return 0;
      case BM_SETSTYLE:
        // Not passed on: the standard control has to stay owner-drawn, and just the remembered
        // type changes.
        m_nButtonType = static_cast<UINT>(wParam) & 15;
        Repaint();
        return 0;
      case BM_CLICK:
        // The dialog manager's mnemonic and a program's click. The dialog
        // manager clicks as the mnemonic's key goes down (with Alt or,
        // on a focused button, without): the key's release, which then
        // reaches this button only when it has the focus, is no second
        // click.
        if (IsButtonEnabled() && IsWindowVisible()) {
          const UINT nKey = OwnMnemonicKey();
          m_bMnemonicClicked = ::GetFocus() == m_hWnd && nKey != 0 && ::GetKeyState(static_cast<int>(nKey)) < 0;
          OnClick(true, (m_nOptions & kOptionMnemonicOpensMenu) != 0);
        }
        return 0;
      // Swallowed, because the standard control would otherwise redraw its own face when the
      // keyboard cues change.
      case WM_UPDATEUISTATE:
        return 0;
      case WM_ERASEBKGND:
        // Claims the background as erased; PaintOffScreen covers the whole client area itself.
        return TRUE;
      case WM_PAINT:
        // These two types go to the standard control, which asks its parent to draw; the framework
        // reflects that request into DrawItem.
        if (m_nButtonType == BS_USERBUTTON || m_nButtonType == BS_OWNERDRAW) break;
        {
          CPaintDC dc(this);
          PaintOffScreen(dc.m_hDC);
        }
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (bSpaceHeld) return 0;
        // The standard control's own press (and its double-click notice)
        // never runs: the button tracks the mouse itself.
        Press(message == WM_LBUTTONDOWN);
        if (message == WM_LBUTTONDBLCLK) Repaint();
        return 0;
      case WM_MOUSEMOVE:
        if (bSpaceHeld) return 0;
        if (OnMouseMoveOverToolBar()) return 0;
        OnMouseMove(static_cast<UINT>(wParam));
        return 0;
      case WM_LBUTTONUP:
        if (bSpaceHeld) return 0;
        OnLButtonUp();
        return 0;
      case WM_CANCELMODE:
        CButton::WindowProc(message, wParam, lParam);
        OnCancelMode();
        return 0;
      case WM_KILLFOCUS: {
        m_bMnemonicClicked = false;  // the key's release goes elsewhere now
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        // Losing the focus ends a press in progress, by mouse or by Space, without a click.
        SendMessage(WM_CANCELMODE);
        return lResult;
      }
      case WM_ACTIVATEAPP:
        // A wParam of zero means that the application is being deactivated.
        if (!wParam) SendMessage(WM_CANCELMODE);
        break;
      case WM_CAPTURECHANGED:
        // lParam names the window gaining the capture; taking it again for this window is no loss.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) OnMouseCaptureLost();
        break;
      case WM_SETCURSOR:
        if (m_hCursor != NULL) {
          ::SetCursor(m_hCursor);
          return TRUE;
        }
        break;
      case WM_DESTROY:
        // A drop-down still open for this button goes with it; any other
        // window's menu stays.
        if (IsOwnDropDownTracked()) CancelMenuTracking();
        break;
      case WM_SYSCOLORCHANGE:
      case WM_SETTINGCHANGE:
      case WM_DISPLAYCHANGE:
      case WM_THEMECHANGED:
        return OnSystemNotice(message, wParam, lParam);
      case WM_NOTIFY: {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        // Raises the tooltip above the other windows as it appears, without moving, sizing or
        // activating it.
        if (m_nTipStyle == 0 && pHdr != nullptr && pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd() &&
            pHdr->code == TTN_SHOW)
          ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        break;
      }
      default:
        if (ExtIsMessage(message, kExtMsgContinueTrackMenu)) {
          // A non-zero lParam asks for the first item to be selected.
          TrackDropDownMenu(lParam != 0);
          return 1;
        }
        if (ExtIsMessage(message, kExtMsgPutToPopupMenu)) {
          // The popup travels as a pointer: only the library's own send.
          if (!ExtIsOwnPointerMessage(message, wParam, lParam)) return 0;
          return OnPutToPopupMenu(reinterpret_cast<CExtPopupMenuWnd*>(wParam)) ? 1 : 0;
        }
        if (IsMenuNotice(message)) {
          CWnd* pParent = GetParent();
          return pParent != nullptr ? pParent->SendMessage(message, wParam, lParam) : 0;
        }
        break;
    }
    // The framework's handling may destroy the window, so the handle is kept for the test below.
    const HWND hWnd = m_hWnd;
    const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
    // After these messages the face is out of date, or the standard control may have drawn over
    // it, so the button repaints once the control has finished.
    switch (message) {
      case WM_ENABLE:
      case WM_SETTEXT:
      case WM_SIZE:
      case WM_WINDOWPOSCHANGED:
      case BM_SETSTATE:
      case BM_SETIMAGE:
        if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this) Repaint();
        break;
    }
    return lResult;
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (CException* pException) {
    // Framework exceptions are caught by pointer and must be released through Delete.
    pException->Delete();
    return 0;
  }
}
