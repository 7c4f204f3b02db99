/*
 * Builds a small real window pair for button tests: a popup owner that writes the commands and
 * prompts it receives to g_log, and a child bar that owns the buttons. Create has to succeed
 * before LayOutRow, which measures on the bar's own DC with the bar font. Buttons are reached by
 * their position in m_buttons, and m_nTracked is such a position, or -1 when no menu button is
 * open. Prompts travel from a button through SetStatusPrompt to the owner, while painting goes
 * from WM_PAINT, or straight from a test, into PaintButtons.
 */
#include "bar_button_kit.h"

#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"

namespace bartest {

std::vector<std::string> g_log;

namespace {

constexpr UINT kSetMessageString = 0x0362;  // WM_SETMESSAGESTRING: the status-line prompt
const char kProfile[] = "bartest";

// An empty pszButton leaves a button with its icon alone, as for Save. pszTip feeds both the tool
// tip and the status text, so Edit has neither.
struct Command {
  UINT nId;
  const char* pszMenu;
  const char* pszButton;
  const char* pszTip;
  const char* pszAccel;
  COLORREF clrIcon;
};
const Command kCommands[] = {
    {kIdOpen, "&Open...", "&Open", "Open a file", "Ctrl+O", RGB(40, 120, 200)},
    {kIdSave, "&Save", "", "Save the file", "Ctrl+S", RGB(40, 160, 60)},
    {kIdBold, "&Bold", "", "Bold", "", RGB(200, 60, 40)},
    {kIdFile, "&File", "&File", "File commands", "", RGB(160, 120, 40)},
    {kIdEdit, "&Edit", "", "", "", RGB(120, 40, 160)},
};

void SetUpProfile(HWND hWndOwner) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  // The window must end up tied to the profile either way: when SetupProfile answers false, it is
  // bound separately.
  if (!pManager->SetupProfile(kProfile, hWndOwner)) CmdManagerBindWindow(kProfile, hWndOwner);
  for (const Command& c : kCommands) {
    CExtCmdItem* pCmd = pManager->AllocateCommand(kProfile, c.nId);
    if (pCmd == nullptr) continue;
    pCmd->m_sMenuText = c.pszMenu;
    pCmd->m_sToolbarText = c.pszButton;
    pCmd->m_sTipTool = c.pszTip;
    pCmd->m_sTipStatus = c.pszTip;
    pCmd->m_sAccelText = c.pszAccel;
    CExtCmdIcon icon;
    HICON hIcon = CreateFramedIcon16(c.clrIcon);
    // Without an HICON the icon stays empty, yet it is still handed to the command below.
    if (hIcon != NULL) icon.AssignFromHICON(hIcon, false);
    pManager->SetCommandIcon(kProfile, c.nId, icon);
  }
}

}  // namespace

// Both logged messages end here with 0 and never reach CWnd. Only the low word of a WM_COMMAND's
// wParam is the command id; the high word carries the notification code.
LRESULT FakeOwner::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_COMMAND) {
    g_log.push_back("WM_COMMAND " + std::to_string(LOWORD(wParam)));
    return 0;
  }
  if (nMessage == kSetMessageString) {
    g_log.push_back("prompt " + std::to_string(wParam));
    return 0;
  }
  return CWnd::WindowProc(nMessage, wParam, lParam);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  // The separator depends on the text so far, not on the position: "a" and "b" give "a, b", but a
  // leading empty line adds no comma.
  for (const std::string& line : lines) s += (s.empty() ? "" : ", ") + line;
  return s;
}

// The two commands sit one level down, in the popup "Drop". For 41000 they are 41000 and 41001.
// Destroying the returned menu destroys the attached popup too.
HMENU MakeDropMenu(UINT nFirstId) {
  HMENU hMenu = ::CreateMenu();
  HMENU hPopup = ::CreatePopupMenu();
  ::AppendMenuA(hPopup, MF_STRING, nFirstId, "First\tF5");
  ::AppendMenuA(hPopup, MF_STRING, nFirstId + 1, "Second");
  ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "Drop");
  return hMenu;
}

FakeBar::FakeBar() = default;

FakeBar::~FakeBar() {
  // Buttons go first, while the bar they were given and its window still exist. Left to member
  // destruction, m_owner, declared last, would go before them.
  m_buttons.clear();
  if (m_hWnd != NULL && ::IsWindow(m_hWnd)) DestroyWindow();
  if (m_owner.GetSafeHwnd() != NULL) m_owner.DestroyWindow();
}

bool FakeBar::Create(int cx, int cy) {
  const CString strClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
  // The owner is 40 pixels larger than the bar each way: a 320 x 30 bar gets a 360 x 70 owner.
  if (!m_owner.CreateEx(0, strClass, "bartest", WS_POPUP | WS_VISIBLE, CRect(100, 100, 140 + cx, 140 + cy), nullptr, 0))
    return false;
  // Needs the owner's handle, so it stands between the two window creations.
  SetUpProfile(m_owner.GetSafeHwnd());
  return CreateEx(0, strClass, "bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &m_owner, 1) != FALSE;
}

// The bar owns the button. The returned pointer survives later additions, since only the
// unique_ptr moves, but not a clear of Buttons().
CExtBarButton* FakeBar::Add(UINT nCmdId, UINT nStyle) {
  m_buttons.push_back(std::make_unique<CExtBarButton>(this, nCmdId, nStyle));
  return m_buttons.back().get();
}

void FakeBar::LayOutRow() {
  CClientDC dc(this);
  HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), GetBarFont(false));
  CRect rcClient;
  GetClientRect(&rcClient);
  int x = 0;
  for (auto& p : m_buttons) {
    const CSize size = p->MeasureSize(dc, ExtToolbarGlobals::g_sizeDefaultButton, true);
    // Centred down the bar: in a client height of 30, a button 22 high runs from 4 to 26. The next
    // button starts where this one ends.
    p->SetRect(CRect(x, (rcClient.Height() - size.cy) / 2, x + size.cx, (rcClient.Height() - size.cy) / 2 + size.cy));
    x += size.cx;
  }
  ::SelectObject(dc.GetSafeHdc(), hOld);
  Invalidate();
}

CExtBarButton* FakeBar::Adopt(CExtBarButton* pButton) {
  // Ownership passes to the bar here, so the caller must not delete the button.
  m_buttons.emplace_back(pButton);
  return pButton;
}

RECT FakeBar::ToolbarClientRect() const {
  RECT rc{0, 0, 0, 0};
  if (m_hWnd != NULL) ::GetClientRect(m_hWnd, &rc);
  return rc;
}

int FakeBar::ToolbarOpenButton() const {
  // Buttons() lets a test empty the vector without touching m_nTracked, hence the check against
  // the current size.
  return m_nTracked >= 0 && size_t(m_nTracked) < m_buttons.size() ? m_buttons[size_t(m_nTracked)]->OpenButtonKind()
                                                                   : kOpenNone;
}

int FakeBar::GetButtonIndex(const CExtBarButton* pButton) {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].get() == pButton) return int(i);
  return -1;
}

void FakeBar::InvalidateButton(int nIndex) {
  if (nIndex < 0 || size_t(nIndex) >= m_buttons.size() || m_hWnd == NULL) return;
  CRect rc = m_buttons[size_t(nIndex)]->GetRect();
  rc.InflateRect(1, 1);
  InvalidateRect(&rc, TRUE);
}

void FakeBar::ToolbarTrackButton(int nIndex) {
  if (m_nTracked >= 0 && size_t(m_nTracked) < m_buttons.size()) {
    CExtBarButton* pOld = m_buttons[size_t(m_nTracked)].get();
    pOld->ModifyStyle(0, ExtTbbs::kChecked | ExtTbbs::kPressed | ExtTbbs::kIndeterminate);
    pOld->ClearHotKeyboard();
    pOld->RedrawButton();
  }
  // Reset before the new index is checked, so -1 or an index past the end leaves nothing tracked.
  m_nTracked = -1;
  if (nIndex >= 0 && size_t(nIndex) < m_buttons.size()) {
    m_nTracked = nIndex;
    CExtBarButton* pNew = m_buttons[size_t(nIndex)].get();
    pNew->ModifyStyle(ExtTbbs::kPressed, ExtTbbs::kChecked | ExtTbbs::kIndeterminate);
    pNew->SetHotKeyboard();
    pNew->RedrawButton();
  }
  // Paints what is invalid at once instead of waiting for the message loop.
  if (m_hWnd != NULL) UpdateWindow();
}

void FakeBar::CancelAllBarTracking() {
  ExtToolbarGlobals::g_bMenuTracking = false;
  // Released before the menu is cancelled, so GetTrackedIndex already answers -1 while the menu
  // goes away.
  ToolbarTrackButton(-1);
  if (IsMenuTracking()) CancelMenuTracking();
}

HFONT FakeBar::GetBarFont(bool bVertical) {
  CExtPaintManager* pPM = CurrentPaintManager();
  return HFONT(pPM->Font(bVertical ? CExtPaintManager::kFontBar270 : CExtPaintManager::kFontBar).GetSafeHandle());
}

void FakeBar::SetStatusPrompt(UINT nCmdId) {
  // Sent rather than posted: the owner has logged the prompt when this returns.
  if (m_owner.GetSafeHwnd() != NULL) m_owner.SendMessage(kSetMessageString, nCmdId, 0);
}

void FakeBar::PaintButtons(CDC& dc) {
  CRect rcClient;
  GetClientRect(&rcClient);
  CExtPaintManager* pPM = CurrentPaintManager();
  dc.FillSolidRect(&rcClient, pPM->GetColor(kExtClr3dFaceOut));
  HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), GetBarFont(false));
  ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
  for (auto& p : m_buttons) p->PaintButton(dc, true);
  ::SelectObject(dc.GetSafeHdc(), hOld);
}

void FakeBar::PaintTrackedButtonInto(CDC& dc, const CWnd& wndPopup, const RECT&) {
  if (m_nTracked < 0 || size_t(m_nTracked) >= m_buttons.size()) return;
  CExtBarButton* pButton = m_buttons[size_t(m_nTracked)].get();
  CRect rc = pButton->GetRect();
  ClientToScreen(&rc);
  ::ScreenToClient(wndPopup.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc.left));
  // The shift from bar to popup coordinates. With the bar at screen (100, 100), a button at (50,
  // 4) and a popup at (150, 126), the button lands at (0, -22), so dx is -50 and dy -26. Only left
  // and top of rc were converted to the popup; right and bottom are still screen values.
  const int dx = rc.left - pButton->GetRect().left, dy = rc.top - pButton->GetRect().top;
  const int nSaved = ::SaveDC(dc.GetSafeHdc());
  ::OffsetViewportOrgEx(dc.GetSafeHdc(), dx, dy, nullptr);
  pButton->PaintButton(dc, true);
  ::RestoreDC(dc.GetSafeHdc(), nSaved);
}

LRESULT FakeBar::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  switch (nMessage) {
    case WM_ERASEBKGND:
      // Claims the erase as done, because PaintButtons fills the whole client area; erasing here
      // would only add flicker.
      return 1;
    case WM_PAINT: {
      // Off-screen, as a toolbar paints.
      CPaintDC dcPaint(this);
      CRect rcClient;
      GetClientRect(&rcClient);
      CExtMemoryDC dc(&dcPaint, &rcClient);
      PaintButtons(dc);
      return 0;
    }
    default:
      return CWnd::WindowProc(nMessage, wParam, lParam);
  }
}

}  // namespace bartest
