/*
 * Starts the program, picks its mode and runs one dialog for it. InitInstance applies the
 * single-instance decision, sets up the libraries, then runs the main window or the dialog that
 * the command line asks for. Both ways end in RunDialogLoop, which pumps messages until WM_QUIT.
 * The result travels in exitCode_, which ExitInstance hands to the framework.
 */
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "QJHostApp.h"

#include "AppTexts.h"
#include "AudioChatDialog.h"
#include "DownloadDialog.h"
#include "ExtPmHolder.h"
#include "ProgramLook.h"
#include "QJHostDlg.h"
#include "SendFilesDialog.h"
#include "StartupGlobals.h"
#include "VideoCallDialog.h"
#include "resource.h"

#include <commctrl.h>
#include <objbase.h>

#include <memory>

using namespace orvo::app;

namespace {

constexpr WORD kWinsockVersion = 0x0101;
constexpr DWORD kCommonControlClasses = 0xFF;
// Names the registry branch of the framework's profile functions; with another name, values stored
// before would no longer be found.
constexpr char kProfileRegistryKey[] = "Local AppWizard-Generated Applications";

}  // namespace

BEGIN_MESSAGE_MAP(CQJHostApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CQJHostApp::CQJHostApp() = default;

// The mutex decision comes before any set-up, so a second start can leave without undoing
// anything.
BOOL CQJHostApp::InitInstance() {
  CString commandLine(m_lpCmdLine != nullptr ? m_lpCmdLine : "");
  CString firstToken = FirstToken(commandLine);
  StartDecision start = DecideStart(firstToken, g_instanceMutex.CreationError());
  // This drops just this process's handle; the mutex lives on while another process has it open.
  if (start.closeMutex) g_instanceMutex.Close();
  if (start.action == StartDecision::kAlreadyRunning) {
    ::MessageBoxA(nullptr, kAlreadyRunningText, kAppCaption, MB_OK);
    return FALSE;
  }

  INITCOMMONCONTROLSEX controls = {};
  controls.dwSize = sizeof controls;
  controls.dwICC = kCommonControlClasses;
  ::InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  WSADATA wsa;
  // WSAStartup returns its error directly, and a failed call needs no WSACleanup, so this path can
  // return at once.
  if (::WSAStartup(kWinsockVersion, &wsa) != 0) {
    AfxMessageBox(IDS_SOCKETS_INIT_FAILED, MB_OK);
    exitCode_ = kExitFailed;
    return FALSE;
  }
  AfxEnableControlContainer();
  SetRegistryKey(kProfileRegistryKey);
  InstallProgramLook();
  // A failure does not stop the start; the result is kept because only a successful call, S_FALSE
  // included, may be balanced by CoUninitialize.
  HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  switch (start.action) {
    case StartDecision::kAfterInstall:
      ::MessageBoxA(nullptr, kInstalledText, kAppCaption, MB_ICONINFORMATION);
      break;
    case StartDecision::kMainWindow:
      RunMainWindow();
      break;
    default:
      RunCommandLineMode();
      break;
  }

  // The dialogs and their windows are gone by now, so nothing of theirs still needs COM or
  // sockets.
  if (SUCCEEDED(com)) ::CoUninitialize();
  ::WSACleanup();
  // FALSE makes the framework skip its own loop and go straight to ExitInstance.
  return FALSE;
}

// The base class's return value is ignored; the paint manager is shut down after the last dialog
// has gone.
int CQJHostApp::ExitInstance() {
  CWinApp::ExitInstance();
  g_PaintManager.Shutdown();
  return exitCode_;
}

bool CQJHostApp::RunDialogLoop(CDialog& dialog, const std::function<BOOL()>& create,
                               const std::function<bool(MSG&)>& preTranslate) {
  // Set before creation, so that code running while the dialog is made already finds it as the
  // main window.
  m_pMainWnd = &dialog;
  if (!create()) {
    m_pMainWnd = nullptr;
    return false;
  }
  // A dialog that ended while it was being made (Save As cancelled) is
  // never shown.
  MSG msg;
  // PM_NOREMOVE leaves the WM_QUIT in the queue, so the loop below still ends on it and gets its
  // exit code.
  if (!::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) dialog.ShowWindow(SW_SHOW);
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // This loop calls neither the framework's PreTranslateMessage nor IsDialogMessage; whatever a
    // window needs before dispatch has to come in through this function.
    if (preTranslate && preTranslate(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  exitCode_ = static_cast<int>(msg.wParam);
  // The dialog goes before the framework's exit path runs, which must not
  // find it as the main window any more.
  if (::IsWindow(dialog.m_hWnd)) {
    dialog.ShowWindow(SW_HIDE);
    dialog.DestroyWindow();
  }
  m_pMainWnd = nullptr;
  return true;
}

// The window lives on the stack: RunDialogLoop destroys its window before returning, and the
// lambdas are not used after that.
void CQJHostApp::RunMainWindow() {
  CQJHostDlg window;
  if (!RunDialogLoop(
          window, [&] { return window.CreateFromTemplateId(IDD_QJHOST_DIALOG, nullptr); },
          [&](MSG& msg) { return window.PreTranslateLoopMessage(msg); }))
    exitCode_ = kExitFailed;
}

void CQJHostApp::RunCommandLineMode() {
  HandOver handOver = ParseHandOver(CString(m_lpCmdLine));
  // Missing fields count for sending files alone and are tested first, so a start that also has a
  // refused peer shows just this message.
  if (handOver.mode == HandOver::kSendFiles && handOver.missingFields) {
    AfxMessageBox(kFillAllFieldsText, MB_OK);
    exitCode_ = kExitFailed;
    return;
  }
  if (handOver.peerRefused) {
    AfxMessageBox(UnreachablePeerText(handOver.mode), MB_OK);
    exitCode_ = kExitFailed;
    return;
  }
  RunHandOver(handOver);
}

void CQJHostApp::RunHandOver(const HandOver& handOver) {
  switch (handOver.mode) {
    case HandOver::kDownload:
      RunDownload(handOver);
      return;
    case HandOver::kVoiceCall:
      RunVoiceCall(handOver);
      return;
    case HandOver::kVideoCall:
      RunVideoCall(handOver);
      return;
    case HandOver::kSendFiles:
      RunSendFiles(handOver);
      return;
  }
  // Reached by a mode that none of the cases above handles.
  AfxMessageBox(UnreachablePeerText(handOver.mode), MB_OK);
  exitCode_ = kExitFailed;
}

// Like the three functions below, fills the dialog before RunDialogLoop creates its window. The
// object is owned here, so it must not delete itself when the window goes. A failed creation sets
// kExitFailed; otherwise the WM_QUIT code stands.
void CQJHostApp::RunDownload(const HandOver& handOver) {
  auto dialog = std::make_unique<CDownloadDialog>();
  dialog->SetPeer(handOver.peer);
  dialog->SetPath(handOver.path);
  if (!RunDialogLoop(*dialog, [&] { return dialog->CreateModeless(); })) exitCode_ = kExitFailed;
}

void CQJHostApp::RunSendFiles(const HandOver& handOver) {
  auto dialog = std::make_unique<SendFilesDialog>();
  dialog->SetPeer(handOver.peer);
  // The hand-over's fields go by position: 0 and 1 are the account, 2 and 3 the upload account.
  dialog->SetAccount(handOver.fields[0], handOver.fields[1]);
  dialog->SetUploadAccount(handOver.fields[2], handOver.fields[3]);
  if (!RunDialogLoop(*dialog, [&] { return dialog->CreateModeless(); })) exitCode_ = kExitFailed;
}

void CQJHostApp::RunVoiceCall(const HandOver& handOver) {
  auto dialog = std::make_unique<CAudioChatDialog>();
  dialog->SetPeer(handOver.peer);
  dialog->SetCallText(handOver.callText);
  if (!RunDialogLoop(*dialog, [&] { return dialog->CreateModeless(); })) exitCode_ = kExitFailed;
}

void CQJHostApp::RunVideoCall(const HandOver& handOver) {
  auto dialog = std::make_unique<CVideoCallDialog>();
  dialog->SetPeer(handOver.peer);
  dialog->SetCallText(handOver.callText);
  dialog->SetQuality(handOver.quality);
  if (!RunDialogLoop(*dialog, [&] { return dialog->CreateModeless(); })) exitCode_ = kExitFailed;
}
