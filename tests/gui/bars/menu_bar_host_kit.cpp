// The hosts of the menu bar tests.
#include "menu_bar_host_kit.h"

#include "ExtBarButton.h"
#include "ExtCmdManager.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "menu_bar_test_ids.h"

namespace menubarkit {

namespace {
// The commands of the test menus (32772-32791, 57602, 0xE131).
constexpr UINT kFirstTestCommand = ID_MB_ABOUT, kLastTestCommand = ID_MB_TILE;
}  // namespace

// Every host calls this once its window exists and before its bar gets a menu. The three menus go
// into one profile, so commands from any of them are known to any host. Without a command manager
// it returns quietly, leaving the window unbound.
void BindProfile(HWND hWnd) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (pManager == nullptr) return;
  pManager->SetupProfile(kProfile, hWnd);
  CmdManagerBindWindow(kProfile, hWnd);
  pManager->UpdateFromMenuResource(kProfile, IDR_MB_MENU);
  pManager->UpdateFromMenuResource(kProfile, IDR_MB_FRAME_MENU);
  pManager->UpdateFromMenuResource(kProfile, IDR_MB_CHILD_MENU);
}

// Frames ------------------------------------------------------------------------------------

namespace {
// The menu bar made at the top of a frame whose docking is on, the frame
// laid out and shown.
bool DockMenuBarAtTop(CFrameWnd& frame, CExtMenuControlBar& bar, bool bActivate) {
  if (!bar.CreateBar("Menu bar", &frame, AFX_IDW_TOOLBAR,
                     WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC))
    return false;
  // The frame's own docking must already be on, since DockControlBar looks up the top dock bar by
  // its id. The bar's docking is enabled before it is docked, and the layout runs before the frame
  // is shown.
  bar.EnableDocking(CBRS_ALIGN_ANY);
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  frame.RecalcLayout();
  frame.ShowWindow(bActivate ? SW_SHOW : SW_SHOWNA);
  return true;
}
}  // namespace

bool CBarFrame::CreateWithBar(const RECT& rc, bool bActivate, bool bLibraryDocking) {
  if (!Create(nullptr, "Menu bar frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rc, nullptr,
              MAKEINTRESOURCEA(IDR_MB_FRAME_MENU)))
    return false;
  BindProfile(m_hWnd);
  if (bLibraryDocking) {
    if (!CExtControlBar::FrameEnableDocking(this)) return false;
  } else {
    EnableDocking(CBRS_ALIGN_ANY);
  }
  if (!DockMenuBarAtTop(*this, m_bar, bActivate)) return false;
  UpdateWindow();
  return true;
}

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
  ON_COMMAND_RANGE(kFirstTestCommand, kLastTestCommand, CBarFrame::OnTestCommand)
END_MESSAGE_MAP()

void CBarFrame::OnTestCommand(UINT nId) { m_commands.push_back(nId); }

// The call in DockMenuBarAtTop lands here too, so the count is already above zero when
// CreateWithBar succeeds; compare differences, not totals.
void CBarFrame::RecalcLayout(BOOL bNotify) {
  ++m_nRecalcs;
  CFrameWnd::RecalcLayout(bNotify);
}

LRESULT CBarFrame::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == CExtMenuControlBar::g_nMsgPrepareSystemMenu) {
    // The popup pointer is kept only to be compared with later prepare requests; it is never
    // dereferenced.
    m_prepared.push_back(reinterpret_cast<HWND>(lParam));
    m_pSystemPopup = reinterpret_cast<void*>(wParam);
  }
  // While refusing, no prepare request reaches the base class, but only the one for the remembered
  // system popup is cancelled. Other menus still open.
  if (ExtIsMessage(nMessage, kExtMsgPrepareMenu) && m_bRefuseSystemMenus) {
    auto* pRequest = reinterpret_cast<CExtPopupMenuWnd::MenuPrepareRequest*>(wParam);
    if (pRequest != nullptr && pRequest->pPopup == m_pSystemPopup)
      pRequest->nFlags |= CExtPopupMenuWnd::MenuPrepareRequest::kCancel;
    return 0;
  }
  if (ExtIsMessage(nMessage, kExtMsgPopupNext) || ExtIsMessage(nMessage, kExtMsgPopupPrev)) ++m_nWalksPassedOn;
  return CFrameWnd::WindowProc(nMessage, wParam, lParam);
}

bool CBarMdiFrame::CreateWithBar(const RECT& rc) {
  if (!Create(nullptr, "Menu bar MDI frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rc, nullptr,
              MAKEINTRESOURCEA(IDR_MB_FRAME_MENU)))
    return false;
  BindProfile(m_hWnd);
  EnableDocking(CBRS_ALIGN_ANY);
  return DockMenuBarAtTop(*this, m_bar, false);
}

// The dialog ---------------------------------------------------------------------------------

CBarDialog::CBarDialog() : CExtNCW<CExtResizableDialog>(IDD_MB_DIALOG, nullptr) {}

bool CBarDialog::CreateAt(POINT ptAt, bool bActivate) {
  if (!Create(IDD_MB_DIALOG, nullptr)) return false;
  SetWindowPos(nullptr, ptAt.x, ptAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(bActivate ? SW_SHOW : SW_SHOWNA);
  if (bActivate) ::SetFocus(Edit());
  UpdateWindow();
  return true;
}

// Runs inside Create, so the bar already has its buttons when CreateAt moves and shows the dialog.
// The profile is filled from the same menu before LoadMenuBar reads it.
BOOL CBarDialog::OnInitDialog() {
  CExtNCW<CExtResizableDialog>::OnInitDialog();
  BindProfile(m_hWnd);
  if (!m_bar.SubclassDlgItem(IDC_MB_BAR, this)) return FALSE;
  if (!m_bar.LoadMenuBar(IDR_MB_MENU)) return FALSE;
  RepositionBars(0, 0xFFFF, 0);
  return TRUE;
}

BEGIN_MESSAGE_MAP(CBarDialog, CExtResizableDialog)
  ON_COMMAND_RANGE(kFirstTestCommand, kLastTestCommand, CBarDialog::OnTestCommand)
END_MESSAGE_MAP()

void CBarDialog::OnTestCommand(UINT nId) {
  // Recorded before the callback runs, because a callback that opens a modal box does not return
  // until the box closes.
  m_commands.push_back(nId);
  if (m_onCommand) m_onCommand(nId);
}

// Helpers -------------------------------------------------------------------------------------

std::vector<std::string> ButtonTexts(CExtMenuControlBar& bar) {
  std::vector<std::string> texts;
  for (int i = 0; i < bar.GetButtonsCount(); ++i) {
    CExtBarButton* pButton = bar.ToolbarGetButton(i);
    // A skipped null button leaves no placeholder, so positions in the result can then differ from
    // button indexes.
    if (pButton == nullptr) continue;
    texts.push_back(pButton->IsSeparator() ? std::string("-") : std::string(pButton->GetText()));
  }
  return texts;
}

// {"File", "-", "Help"} becomes "File|-|Help"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "|" : "") + v[i];
  return s;
}

void Drain() {
  MSG msg;
  // The cap ends the loop even if handlers keep posting new messages.
  for (int i = 0; i < 10000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    // PeekMessage has removed the quit message, so it is posted again with its exit code for the
    // outer loop to find.
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

void PostKey(HWND hWnd, UINT nMessage, WORD vk, bool bAltHeld) {
  const bool bUp = nMessage == WM_KEYUP || nMessage == WM_SYSKEYUP;
  // Repeat count 1 in the low word, scan code in bits 16-23. With scan code 0x21 and Alt held, a
  // press gives 0x20210001 and a release 0xE0210001. Posting does not change the thread's key
  // state, so GetKeyState will not report Alt as down.
  LPARAM lParam = 1 | (static_cast<LPARAM>(::MapVirtualKeyA(vk, 0) & 0xFF) << 16);
  if (bAltHeld) lParam |= static_cast<LPARAM>(KF_ALTDOWN) << 16;
  if (bUp) lParam |= static_cast<LPARAM>(KF_REPEAT | KF_UP) << 16;
  ::PostMessageA(hWnd, nMessage, vk, lParam);
}

}  // namespace menubarkit
