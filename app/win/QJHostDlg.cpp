#include "QJHostDlg.h"

#include "AccountUrls.h"
#include "AboutDlg.h"
#include "AppMessages.h"
#include "AppTexts.h"
#include "ExtButton.h"
#include "ExtCmdManager.h"
#include "HostConfig.h"
#include "InstalledDeployment.h"
#include "CallMessages.h"
#include "CallResources.h"
#include "PushChannel.h"
#include "resource.h"

#include <shellapi.h>

#include <cstring>

using namespace orvo::app;

namespace {

// The commands that the menu bar always shows, whatever the usage counts.
const UINT kAlwaysShownCommands[] = {ID_APP_EXIT_CMD, ID_FILE_CLOSE_WINDOW, ID_APP_ABOUT_CMD, 0};

struct PageEntry {
  const char* title;
  UINT iconId;
};
// The icon list's rows, top to bottom.
constexpr PageEntry kPageEntries[] = {
    {"Home", IDI_PAGE_HOME},
    {"Control Panel", IDI_PAGE_CONTROL_PANEL},
    {"Voice Call", IDI_VOICE_CALL},
    {"Video Call", IDI_VIDEO_CALL},
    {"Shared Folders", IDI_PAGE_SHARED_FOLDERS},
    {"Incoming Folder", IDI_PAGE_INCOMING_FOLDER},
};
constexpr int kPageIconSize = 32;

// The size in dialog units that a dialog template gives its client area
// (both DIALOG and DIALOGEX forms); empty when the template is not there.
CSize TemplateSizeInUnits(UINT templateId) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(templateId), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
  HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
  const BYTE* bytes = loaded != nullptr ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
  const DWORD size = found != nullptr ? ::SizeofResource(module, found) : 0;
  if (bytes == nullptr) return CSize(0, 0);
  // DLGTEMPLATEEX starts with version 1 and the signature 0xFFFF; its cx
  // and cy follow the version, signature, help id, extended style, style,
  // item count, x and y. DLGTEMPLATE has style, extended style, item count,
  // x and y before them.
  WORD head[2];
  if (size < sizeof head) return CSize(0, 0);
  memcpy(head, bytes, sizeof head);
  const size_t at = (head[0] == 1 && head[1] == 0xFFFF) ? 22 : 14;
  short units[2];
  if (size < at + sizeof units) return CSize(0, 0);
  memcpy(units, bytes + at, sizeof units);
  return CSize(units[0], units[1]);
}

// The keys of the dialog manager's focus moves: Tab (with or without
// Shift) and the arrows.
bool IsNavigationKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  switch (msg.wParam) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return true;
  }
  return false;
}

// Enter pressed on a push button that has the keyboard focus. The standard
// control tells the dialog manager so (DLGC_DEFPUSHBUTTON or
// DLGC_UNDEFPUSHBUTTON); a themed button draws itself and only remembers the
// kind of button it stands for.
bool IsEnterOnPushButton(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN || msg.hwnd != ::GetFocus()) return false;
  if (!::IsWindowEnabled(msg.hwnd) || !::IsWindowVisible(msg.hwnd)) return false;
  CWnd* pWnd = CWnd::FromHandlePermanent(msg.hwnd);
  if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtButton))) {
    const UINT nType = static_cast<CExtButton*>(pWnd)->GetButtonType();
    return nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON;
  }
  const LRESULT nCode = ::SendMessageA(msg.hwnd, WM_GETDLGCODE, 0, 0);
  return (nCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool IsEtchedLine(HWND child) {
  return (static_cast<DWORD>(::GetWindowLongPtrA(child, GWL_STYLE)) & SS_TYPEMASK) == SS_ETCHEDHORZ;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQJHostDlg, CExtNCW<CExtResizableDialog>)
ON_LBN_SELCHANGE(IDC_MAIN_PAGE_LIST, CQJHostDlg::OnPageSelected)
ON_WM_SIZE()
ON_MESSAGE(kStartServiceMessage, CQJHostDlg::OnStartService)
ON_COMMAND(ID_FILE_CLOSE_WINDOW, CQJHostDlg::OnCloseWindow)
ON_BN_CLICKED(IDC_MAIN_CLOSE_WINDOW, CQJHostDlg::OnCloseWindow)
ON_COMMAND(ID_APP_ABOUT_CMD, CQJHostDlg::OnAbout)
ON_WM_CLOSE()
ON_BN_CLICKED(IDC_MAIN_EXIT, CQJHostDlg::OnExit)
ON_COMMAND(ID_APP_EXIT_CMD, CQJHostDlg::OnExit)
ON_MESSAGE(kTrayNotifyMessage, CQJHostDlg::OnTrayNotify)
ON_WM_DESTROY()
ON_COMMAND(ID_ACCOUNT_MANAGE, CQJHostDlg::OnManageAccount)
ON_COMMAND(ID_ACCOUNT_FORGOT_PASSWORD, CQJHostDlg::OnForgotPassword)
ON_COMMAND(ID_ACCOUNT_VISIT_WEBSITE, CQJHostDlg::OnVisitWebsite)
ON_MESSAGE(kHostedFolderSyncedMessage, CQJHostDlg::OnHostedFolderSynced)
ON_MESSAGE(orvo::net::kPushChannelFailedMessage, CQJHostDlg::OnPushChannelFailed)
ON_WM_TIMER()
ON_COMMAND(ID_ACCOUNT_SIGN_UP, CQJHostDlg::OnSignUp)
ON_COMMAND(ID_ACCOUNT_LOGIN_OTHER, CQJHostDlg::OnLoginAsAnotherUser)
ON_MESSAGE(kVoiceCallRequestMessage, CQJHostDlg::OnVoiceCallRequest)
ON_MESSAGE(kVoiceCallEndedMessage, CQJHostDlg::OnVoiceCallEnded)
ON_MESSAGE(kVideoCallRequestMessage, CQJHostDlg::OnVideoCallRequest)
ON_MESSAGE(kVideoCallEndedMessage, CQJHostDlg::OnVideoCallEnded)
END_MESSAGE_MAP()

CQJHostDlg::CQJHostDlg(CWnd* parent) : CExtNCW<CExtResizableDialog>(IDD_QJHOST_DIALOG, parent) {
  home_.SetController(this);
  controlPanel_.SetController(this);
  sharedFolders_.SetController(this);
  incomingFolder_.SetController(this);
}

CQJHostDlg::~CQJHostDlg() {
  if (icon_ != nullptr) ::DestroyIcon(icon_);
}

void CQJHostDlg::DoDataExchange(CDataExchange* pDX) {
  CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAIN_TABS, tabs_);
  DDX_Control(pDX, IDC_MAIN_MENU_BAR, menuBar_);
  DDX_Control(pDX, IDC_MAIN_PAGE_LIST, pageList_);
  DDX_Control(pDX, IDC_MAIN_CLOSE_WINDOW, closeButton_);
  DDX_Control(pDX, IDC_MAIN_EXIT, exitButton_);
}

BOOL CQJHostDlg::OnInitDialog() {
  CExtNCW<CExtResizableDialog>::OnInitDialog();
  // The window has no sizing border: a size grip would only cover "Close
  // Window".
  SetGripperVisible(false);
  AddSystemMenuAbout();
  icon_ = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_MAIN), IMAGE_ICON,
                                          ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0));
  SetIcon(icon_, TRUE);
  FitClientToTemplate();
  if (!SetUpMenuBar()) return FALSE;
  AnchorFrameControls();
  CreatePages();
  CreateOwnedDialogs();
  CString tip;
  tip.LoadString(IDS_TRAY_TIP);
  tray_.Add(m_hWnd, kTrayNotifyMessage, IDI_TRAY, tip);
  RepositionBars(0, 0xFFFF, 0);
  ApplyStoredSwitches();
  // The service starts once the window is up.
  PostMessage(kStartServiceMessage);
  return TRUE;
}

void CQJHostDlg::AddSystemMenuAbout() {
  CString text;
  text.LoadString(IDS_ABOUTBOX);
  CMenu* menu = GetSystemMenu(FALSE);
  if (menu == nullptr || text.IsEmpty()) return;
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, text);
}

bool CQJHostDlg::SetUpMenuBar() {
  CExtCmdManager* commands = CmdManagerFromHolder();
  const char* profile = AfxGetAppName();
  if (commands == nullptr) return false;
  // No profile of the program's name is ever set up: binding the window,
  // filling the profile from the menu and exempting the three commands
  // each find none and change nothing (their failures are meant and
  // ignored). The window, its pages and the dialogs it owns use the
  // library's "default" profile, as every window of the library does, and
  // their edits keep the system's own context menu.
  CmdManagerBindWindow(profile, m_hWnd);
  commands->UpdateFromMenuResource(profile, IDR_MAIN_MENU);
  // The bar is the template's own control (bound in DoDataExchange); a
  // menu it cannot load ends the window's start-up. The popup menus'
  // rarely-used switches are off since the program's look was installed.
  if (menuBar_.GetSafeHwnd() == nullptr || !menuBar_.LoadMenuBar(IDR_MAIN_MENU)) return false;
  commands->MarkCommandList(profile, kAlwaysShownCommands, true);
  return true;
}

void CQJHostDlg::FitClientToTemplate() {
  // The dialog manager sized the window for the system's caption and
  // borders; a themed frame (Office 2007) takes a taller caption, and the
  // template's bottom row (Exit, Close Window) fell below the window's
  // edge. The window grows until its client area is the template's again.
  const CSize units = TemplateSizeInUnits(IDD_QJHOST_DIALOG);
  if (units.cx <= 0 || units.cy <= 0 || IsIconic() || IsZoomed()) return;
  CRect wanted(0, 0, units.cx, units.cy);
  MapDialogRect(&wanted);
  CRect client, window;
  GetClientRect(&client);
  GetWindowRect(&window);
  const int dx = wanted.Width() - client.Width(), dy = wanted.Height() - client.Height();
  if (dx == 0 && dy == 0) return;
  SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CQJHostDlg::AnchorFrameControls() {
  // The list and the page frame follow the window's height, the lines its
  // width, and the bottom row its bottom-right corner: maximised, or under
  // a look whose frame leaves a smaller client area, "Exit" and "Close
  // Window" stay inside the window beneath the pages.
  CRect frame;
  GetDlgItem(IDC_MAIN_PAGE_FRAME)->GetWindowRect(&frame);
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!IsEtchedLine(child)) continue;
    CRect line;
    ::GetWindowRect(child, &line);
    if (line.top < frame.top)
      AnchorChild(child, SIZE{0, 0}, SIZE{100, 0});
    else
      AnchorChild(child, SIZE{0, 100}, SIZE{100, 100});
  }
  AnchorChild(GetDlgItem(IDC_MAIN_PAGE_LIST)->GetSafeHwnd(), SIZE{0, 0}, SIZE{0, 100});
  AnchorChild(GetDlgItem(IDC_MAIN_PAGE_FRAME)->GetSafeHwnd(), SIZE{0, 0}, SIZE{100, 100});
  AnchorChild(exitButton_.GetSafeHwnd(), SIZE{100, 100}, SIZE{100, 100});
  AnchorChild(closeButton_.GetSafeHwnd(), SIZE{100, 100}, SIZE{100, 100});
}

void CQJHostDlg::CreatePages() {
  CRect frame;
  GetDlgItem(IDC_MAIN_PAGE_FRAME)->GetWindowRect(&frame);
  ScreenToClient(&frame);
  home_.CreatePage(this);
  sharedFolders_.CreatePage(this);
  incomingFolder_.CreatePage(this);
  voiceCallPage_.CreatePage(this);
  videoCallPage_.CreatePage(this);
  controlPanel_.CreatePage(this);
  CPageBase* ordered[] = {&home_, &controlPanel_, &voiceCallPage_, &videoCallPage_, &sharedFolders_, &incomingFolder_};
  // The pages follow the list in the z-order, which is the tab order: Tab
  // goes from the list into the page shown and on to "Exit" and "Close
  // Window" (made last, they came after the bottom row).
  HWND after = pageList_.GetSafeHwnd();
  for (int i = 0; i < 6; ++i) {
    CPageBase* page = ordered[i];
    ::SetWindowPos(page->GetSafeHwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = page->GetSafeHwnd();
    page->MoveWindow(&frame);
    AnchorChild(page->GetSafeHwnd(), SIZE{0, 0}, SIZE{100, 100});
    HICON icon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kPageEntries[i].iconId),
                                                 IMAGE_ICON, kPageIconSize, kPageIconSize, 0));
    CExtCmdIcon cmdIcon;
    if (icon != nullptr) cmdIcon.AssignFromHICON(icon, false);
    pageList_.AddItem(cmdIcon, kPageEntries[i].title, page->GetSafeHwnd());
  }
  // The page frame only marks the pages' place: under them, and clipped by
  // them, it never draws its lines across a page.
  CWnd* pageFrame = GetDlgItem(IDC_MAIN_PAGE_FRAME);
  pageFrame->ModifyStyle(0, WS_CLIPSIBLINGS);
  pageFrame->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  home_.ShowWindow(SW_SHOW);
  pageList_.SetCurSel(0);
}

void CQJHostDlg::CreateOwnedDialogs() {
  syncMessage_.CreateModeless();
  calls_.Create();
}

void CQJHostDlg::ApplyStoredSwitches() {
  HostConfig config;
  config.Load();
  EnableSharedFolders(config.enableSharedFolders, false);
  EnableIncomingFolder(config.enableIncomingFolder, false);
  EnableVoiceCall(config.enableAudioCall, false);
  EnableVideoCall(config.enableVideoCall, false);
}

LRESULT CQJHostDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TrayIcon::TaskbarCreatedMessage()) {
    // The shell restarted: its notification area forgot the icon.
    tray_.Restore();
    return 0;
  }
  switch (message) {
    case WM_SYSCOMMAND:
      // The system menu's About item; every other command is the frame's.
      if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
        OnAbout();
        return 0;
      }
      break;
    case WM_POWERBROADCAST:
      // Back from standby: the service's connections did not survive it.
      if (wParam == PBT_APMRESUMECRITICAL || wParam == PBT_APMRESUMESUSPEND) {
        RestartService(1);
      }
      return TRUE;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam != FALSE) EndSession();
      return 0;
  }
  return CExtNCW<CExtResizableDialog>::WindowProc(message, wParam, lParam);
}

bool CQJHostDlg::PreTranslateLoopMessage(MSG& msg) {
  if (m_hWnd == nullptr || msg.hwnd == nullptr) return false;
  if (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd)) return false;
  return PreTranslateMessage(&msg) != FALSE;
}

BOOL CQJHostDlg::PreTranslateMessage(MSG* pMsg) {
  // The whole dialog manager would also turn Enter into the default
  // button ("Close Window", which hides the window while the user types in
  // a page's edit) and Escape into Cancel, and take Alt+letter for the
  // controls' mnemonics: only its focus moves are wanted here, and Enter
  // on a focused push button, which presses that button.
  if (IsNavigationKey(*pMsg) && ::IsDialogMessageA(m_hWnd, pMsg)) return TRUE;
  if (IsEnterOnPushButton(*pMsg)) {
    ::SendMessageA(pMsg->hwnd, BM_CLICK, 0, 0);
    return TRUE;
  }
  return FALSE;
}

void CQJHostDlg::OnPageSelected() { pageList_.ShowSelectedPage(); }

void CQJHostDlg::OnSize(UINT nType, int cx, int cy) {
  CExtNCW<CExtResizableDialog>::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) RepositionBars(0, 0xFFFF, 0);
}

void CQJHostDlg::OnCloseWindow() { ShowWindow(SW_HIDE); }

void CQJHostDlg::OnCancel() { OnCloseWindow(); }

void CQJHostDlg::OnAbout() {
  CAboutDlg about(this);
  about.DoModal();
}

void CQJHostDlg::OnClose() { Exit(); }

void CQJHostDlg::OnExit() { Exit(); }

void CQJHostDlg::Exit() {
  if (MessageBox(kStopServiceQuestion, kAppCaption, MB_YESNO) != IDYES) return;
  tray_.Remove();
  ShowWindow(SW_HIDE);
  // The program ends after a short wait for the logout, answered or not: a
  // program that waited on would keep its next start out ("already
  // running").
  StopServiceWithin(orvo::net::kEndLogoutWaitMs);
  messageWorkers_->Cut();
  SetHomeState(ServiceState::kNotRunning);
  ::PostQuitMessage(kExitDone);
}

void CQJHostDlg::EndSession() {
  tray_.Remove();
  StopServiceWithin(orvo::net::kEndLogoutWaitMs);
  messageWorkers_->Cut();
}

LRESULT CQJHostDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
  switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ShowWindow(SW_SHOW);
      SetForegroundWindow();
      break;
  }
  return 0;
}

void CQJHostDlg::OnDestroy() {
  calls_.Destroy();
  KillTimer(kLoginRetryTimer);
  tray_.Remove();
  CExtNCW<CExtResizableDialog>::OnDestroy();
}

CString CQJHostDlg::ServiceAuthority() const {
  const ServiceDeployment deployment = InstalledDeployment();
  return orvo::app::ServiceAuthority(deployment.webServiceHost, deployment.webServicePort);
}

void CQJHostDlg::OpenAddress(const CString& url) {
  ::ShellExecuteA(::GetDesktopWindow(), "open", url, nullptr, "", SW_SHOWMAXIMIZED);
}

void CQJHostDlg::OnManageAccount() { OpenAddress(ManageAccountUrl(ServiceAuthority())); }

void CQJHostDlg::OnForgotPassword() { OpenAddress(ForgotPasswordUrl(ServiceAuthority())); }

void CQJHostDlg::OnVisitWebsite() {
  HostConfig config;
  config.Load();
  OpenAddress(UserSiteUrl(ServiceAuthority(), config.username));
}

LRESULT CQJHostDlg::OnVoiceCallRequest(WPARAM, LPARAM) {
  calls_.OnRequestNotice(CallKind::kVoice);
  return 0;
}

LRESULT CQJHostDlg::OnVoiceCallEnded(WPARAM, LPARAM) {
  calls_.OnEndedNotice(CallKind::kVoice);
  return 0;
}

LRESULT CQJHostDlg::OnVideoCallRequest(WPARAM, LPARAM) {
  calls_.OnRequestNotice(CallKind::kVideo);
  return 0;
}

LRESULT CQJHostDlg::OnVideoCallEnded(WPARAM, LPARAM) {
  calls_.OnEndedNotice(CallKind::kVideo);
  return 0;
}
