#include "controls_test_kit.h"

#include <cstdio>

#include "MenuTrackingState.h"

#include "ExtCmdManager.h"
#include "ExtPopupMenuWnd.h"
#include "controls_dialog.h"
#include "test_support.h"

namespace orvo::test {

namespace {
constexpr UINT kMsgRunScript = WM_APP + 77;
// The library's command manager, as the application's start-up makes it:
// menus and the dialog's command profile live in it.
CommandManagerHolder g_commands;
}

namespace {

enum class Pumped { kNothing, kMessage, kQuit };

// One message of this thread, pre-translated as in the framework's loops;
// a WM_QUIT is put back for the loop that waits for it. The message is
// left in pLast when asked for.
Pumped PumpOne(MSG* pLast = nullptr) {
  MSG msg;
  if (!::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) return Pumped::kNothing;
  if (pLast != nullptr) *pLast = msg;
  if (msg.message == WM_QUIT) {
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return Pumped::kQuit;
  }
  if (!AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return Pumped::kMessage;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeoutMs) {
  const DWORD dwLimit = ScaledWaitMs(dwTimeoutMs);
  const DWORD dwStart = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - dwStart > dwLimit) return done();
    switch (PumpOne()) {
      case Pumped::kQuit: return done();
      case Pumped::kNothing: ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT); break;
      case Pumped::kMessage: break;
    }
  }
  return true;
}

bool PumpUntilQuiet() {
  // The system queues SendInput's events for this thread at once, so they
  // count as pending from the call on. The look at an empty queue just
  // before the verdict also puts what was painted on the screen (Wine
  // shows a window's painted pixels once its thread looks at its queue).
  const DWORD dwLimit = ScaledWaitMs(5000);
  const DWORD dwStart = ::GetTickCount();
  MSG last = {};
  for (;;) {
    if (::GetTickCount() - dwStart > dwLimit) {
      // Messages that keep coming (a window that never validates, one
      // that posts to itself): say which, for the failure that follows.
      char szClass[64] = "";
      if (last.hwnd != NULL) ::GetClassNameA(last.hwnd, szClass, sizeof(szClass));
      std::fprintf(stderr, "PumpUntilQuiet: still busy after %lu ms, last message 0x%04X to %s\n",
                   static_cast<unsigned long>(dwLimit), last.message, szClass);
      return false;
    }
    const Pumped eLast = PumpOne(&last);
    if (eLast == Pumped::kQuit) return false;
    if (eLast == Pumped::kMessage) continue;
    if (HIWORD(::GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT)) == 0) return true;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
}

namespace {
void SendMouse(DWORD dwFlags) {
  INPUT in;
  ZeroMemory(&in, sizeof(in));
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = dwFlags;
  ::SendInput(1, &in, sizeof(in));
}
void SendKey(WORD vk, bool bUp) {
  INPUT in;
  ZeroMemory(&in, sizeof(in));
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
  ::SendInput(1, &in, sizeof(in));
}
}  // namespace

void MoveMouseTo(POINT pt) {
  ::SetCursorPos(pt.x, pt.y);
  SendMouse(MOUSEEVENTF_MOVE);
  PumpUntilQuiet();
}

void LeftButton(bool bDown) {
  SendMouse(bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  PumpUntilQuiet();
}

void ClickAt(POINT pt) {
  MoveMouseTo(pt);
  LeftButton(true);
  LeftButton(false);
}

void KeyDown(WORD vk) {
  SendKey(vk, false);
  PumpUntilQuiet();
}

void KeyUp(WORD vk) {
  SendKey(vk, true);
  PumpUntilQuiet();
}

void Keys(std::initializer_list<WORD> keys) {
  for (WORD vk : keys) {
    KeyDown(vk);
    KeyUp(vk);
  }
}

bool SendKeySpaced(WORD vk) {
  static DWORD s_dwQuietSince = 0;
  static bool s_bQuiet = false;
  const DWORD dwNow = ::GetTickCount();
  // A menu's opening animation holds every key back until it ends.
  if ((HIWORD(::GetQueueStatus(QS_KEY)) & QS_KEY) != 0 || ExtMenuTrackingState().GetInputLock() != nullptr) {
    s_bQuiet = false;
    return false;
  }
  if (!s_bQuiet) {
    s_bQuiet = true;
    s_dwQuietSince = dwNow;
  }
  if (dwNow - s_dwQuietSince < 50) return false;
  SendKey(vk, false);
  SendKey(vk, true);
  s_bQuiet = false;
  return true;
}

POINT CentreOf(HWND hWnd) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

POINT ClientPoint(HWND hWnd, int x, int y) {
  POINT pt{x, y};
  ::ClientToScreen(hWnd, &pt);
  return pt;
}

CControlsDialog::CControlsDialog() : CExtResizableDialog(IDD_CONTROLS) {}

CControlsDialog::~CControlsDialog() = default;

BOOL CControlsDialog::OnInitDialog() {
  CExtResizableDialog::OnInitDialog();
  if (CExtCmdManager* pManager = CmdManagerFromHolder())
    if (!pManager->SetupProfile("controls", m_hWnd)) CmdManagerBindWindow("controls", m_hWnd);
  struct {
    CExtButton* pButton;
    int nId;
  } const buttons[] = {
      {&m_btnPush, IDC_CT_PUSH},       {&m_btnDefault, IDC_CT_DEFAULT}, {&m_btnCheck, IDC_CT_CHECK},
      {&m_btnRadio1, IDC_CT_RADIO1},   {&m_btnRadio2, IDC_CT_RADIO2},   {&m_btnSplit, IDC_CT_SPLIT},
      {&m_btnAdopt, IDC_CT_ADOPT},     {&m_btnDisabled, IDC_CT_DISABLED}, {&m_btnHidden, IDC_CT_HIDDEN},
      {&m_btnTip, IDC_CT_TIP},         {&m_link, IDC_CT_LINK},
  };
  for (const auto& b : buttons) b.pButton->SubclassDlgItem(b.nId, this);
  struct {
    CExtLabel* pLabel;
    int nId;
  } const labels[] = {
      {&m_lblCenter, IDC_CT_LABEL_CENTER},
      {&m_lblRight, IDC_CT_LABEL_RIGHT},
      {&m_lblVCenter, IDC_CT_LABEL_VCENTER},
      {&m_lblBold, IDC_CT_LABEL_BOLD},
  };
  for (const auto& l : labels) l.pLabel->SubclassDlgItem(l.nId, this);
  m_lblBold.SetFontBold(true);
  for (auto e : {std::make_pair(&m_edit, IDC_CT_EDIT), std::make_pair(&m_editFlat, IDC_CT_EDIT_FLAT),
                 std::make_pair(&m_editReadOnly, IDC_CT_EDIT_READONLY)})
    e.first->SubclassDlgItem(e.second, this);
  struct {
    CExtGroupBox* pBox;
    int nId;
    int nStyle;
  } const boxes[] = {
      {&m_group0, IDC_CT_GROUP0, CExtGroupBox::kStyleThemed},
      {&m_group1, IDC_CT_GROUP1, CExtGroupBox::kStyleEtched},
      {&m_group2, IDC_CT_GROUP2, CExtGroupBox::kStyleRounded},
      {&m_group3, IDC_CT_GROUP3, CExtGroupBox::kStyleSingleLine},
      {&m_group4, IDC_CT_GROUP4, CExtGroupBox::kStyleCaptionBand},
      {&m_groupEmpty, IDC_CT_GROUP_EMPTY, CExtGroupBox::kStyleThemed},
      {&m_group4Empty, IDC_CT_GROUP4_EMPTY, CExtGroupBox::kStyleCaptionBand},
  };
  for (const auto& b : boxes) {
    b.pBox->SubclassDlgItem(b.nId, this);
    b.pBox->SetStyle(b.nStyle);
  }
  for (CExtButton* pMenuButton : {&m_btnSplit, &m_btnAdopt}) pMenuButton->m_menu.LoadMenu(IDM_CONTROLS_DROP);
  // As in the program: the drop-downs' commands have never been used, and
  // would otherwise wait behind the expand row as rarely used ones.
  CExtPopupMenuWnd::g_bMenuHideRarely = false;
  CExtPopupMenuWnd::g_bMenuHighlightRarely = false;
  m_btnSplit.SetSplitMode(true);
  m_btnAdopt.SetAdoptCommand(true, true);
  if (m_script) PostMessage(kMsgRunScript);
  return TRUE;
}

BOOL CControlsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  m_log.push_back(std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
  if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) return CExtResizableDialog::OnCommand(wParam, lParam);
  return TRUE;
}

BOOL CControlsDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The drop-down menu's commands are always available here.
  if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI && (nID == ID_CT_FIRST || nID == ID_CT_SECOND)) {
    if (pExtra != nullptr) static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
    return TRUE;
  }
  return CExtResizableDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CControlsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgRunScript) {
    auto script = m_script;
    m_script = nullptr;
    ShowWindow(SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
    UpdateWindow();
    PumpUntilQuiet();
    script(*this);
    if (::IsWindow(m_hWnd) && (m_nFlags & WF_MODALLOOP) != 0) EndDialog(IDOK);
    return 0;
  }
  return CExtResizableDialog::WindowProc(message, wParam, lParam);
}

std::string RunModalScript(const std::function<void(CControlsDialog&)>& script) {
  CControlsDialog dlg;
  dlg.m_script = script;
  const INT_PTR nResult = dlg.DoModal();
  return nResult == IDOK ? dlg.Log() : "DoModal answered " + std::to_string(nResult);
}

std::string CControlsDialog::Log() const {
  std::string s;
  for (const std::string& line : m_log) s += (s.empty() ? "" : ", ") + line;
  return s;
}

}  // namespace orvo::test
