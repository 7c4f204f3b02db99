// The main window's control of the resident service: one hub with its
// calls, started (logged in) and stopped (logged out) on the GUI thread,
// given the settings file's folders and switches; the attempts of a start,
// paused on a timer so that the window, its tray icon and its prompts keep
// answering; the login prompt after the last failed attempt; sign-up and
// login as another user; restarts when the push channel is lost or the
// machine resumes from standby; the Hosted Folder upload on a worker thread
// of the window's.
#include "QJHostDlg.h"

#include "AccountUrls.h"
#include "AppMessages.h"
#include "AppTexts.h"
#include "BuiltInWebServer.h"
#include "ControlPanelRows.h"
#include "FolderListing.h"
#include "HostConfig.h"
#include "HostedFolderSync.h"
#include "InstalledDeployment.h"
#include "LoginPromptDialog.h"
#include "ServiceDeployment.h"
#include "SignUpDialog.h"

#include <optional>

using namespace orvo::app;
using orvo::media::CallingHub;

namespace {

template <class Hub>
void GiveFolders(Hub& hub, const HostConfig& config) {
  hub.SetHostedFolderPath(config.hfPath);
  hub.SetPublicFolderPath(config.psfPath);
  hub.SetProtectedFolderPath(config.prsfPath);
  hub.SetProtectedFolderUser(config.prsfUsername);
  hub.SetProtectedFolderPassword(config.prsfPassword);
  hub.SetIncomingFolderPath(config.ifPath);
  hub.SetIncomingFolderUser(config.ifUsername);
  hub.SetIncomingFolderPassword(config.ifPassword);
}

// A switch of the Control Panel into the settings file; false when the
// file could not be written.
bool SaveSwitch(Feature feature, bool on) {
  HostConfig config;
  config.Load();
  FeatureSwitch(config, feature) = on;
  return config.Save();
}

bool SaveAccount(const CString& userName, const CString& password) {
  HostConfig config;
  config.Load();
  config.username = userName;
  config.password = password;
  return config.Save();
}

// Clears a flag when the scope ends, on every way out.
class FlagUp {
 public:
  explicit FlagUp(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagUp() { flag_ = false; }
  FlagUp(const FlagUp&) = delete;
  FlagUp& operator=(const FlagUp&) = delete;

 private:
  bool& flag_;
};

}  // namespace

LRESULT CQJHostDlg::OnStartService(WPARAM, LPARAM) {
  StartService(1);
  return 0;
}

void CQJHostDlg::SetHomeState(ServiceState state) {
  if (home_.GetSafeHwnd() != nullptr) home_.SetServiceState(state);
}

void CQJHostDlg::StartService(int attempts) {
  // The account dialog that is up starts the service with its answer.
  if (accountDialogOpen_) return;
  if (hub_ != nullptr || loginPlan_.Active()) {
    StopService();
    SetHomeState(ServiceState::kNotRunning);
  }
  SetHomeState(ServiceState::kLoggingIn);
  HostConfig config;
  config.Load();
  if (config.username.IsEmpty()) {
    SignUp();
    return;
  }
  auto hub = std::make_shared<CallingHub>();
  hub->SetOwnerWindow(m_hWnd);
  hub->SetUserName(config.username);
  hub->SetPassword(config.password);
  hub->SetHostName(config.hostname);
  GiveFolders(*hub, config);
  orvo::net::ServerSettings settings;
  FillServiceDefaults(settings, InstalledDeployment());
  CopyServerSettings(settings, *hub);
  hub->SetWebServerFactory(webServerFactory_ ? webServerFactory_ : orvo::net::MakeBuiltInWebServerFactory());
  hub->SetMessageWorkers(messageWorkers_);
  hub->SetServiceAnswerWait(serviceAnswerWaitMs_);
  hub_ = hub;
  calls_.UseHub(hub);
  EnableSharedFolders(config.enableSharedFolders, false);
  EnableIncomingFolder(config.enableIncomingFolder, false);
  EnableVoiceCall(config.enableAudioCall, false);
  EnableVideoCall(config.enableVideoCall, false);
  loginPlan_.Begin(attempts);
  TryLogin();
}

void CQJHostDlg::TryLogin() {
  std::shared_ptr<CallingHub> hub = hub_;
  if (hub == nullptr || !loginPlan_.Active()) return;
  if (hub->Start()) {
    loginPlan_.Succeeded();
    SetHomeState(ServiceState::kRunning);
    // The announcement of the web port went unanswered: the service runs,
    // but friends may not reach the built-in web server. Nothing is left
    // to try again: the box says what happened, not "try again later".
    if (hub->TakeServiceSilence()) MessageBox(kWebPortUnconfirmedText, kAppCaption, MB_OK);
    if (firstStart_) {
      firstStart_ = false;
      const ServiceDeployment deployment = InstalledDeployment();
      const CString url = UserSiteUrl(
          orvo::app::ServiceAuthority(deployment.webServiceHost, deployment.webServicePort), hub->GetUserName());
      MessageBox(kFriendsCanAccessText + url, kAppCaption, MB_ICONINFORMATION);
    }
    return;
  }
  const bool silent = hub->TakeServiceSilence();
  // The window keeps answering during the pause: the next attempt comes
  // with the timer, unless the service is stopped (Exit, Logout, another
  // start) meanwhile.
  if (loginPlan_.AttemptFailed()) {
    SetTimer(kLoginRetryTimer, orvo::net::kLoginRetryIntervalMs, nullptr);
    return;
  }
  LoginFailed(silent);
}

void CQJHostDlg::OnTimer(UINT_PTR id) {
  if (id != kLoginRetryTimer) {
    CExtNCW<CExtResizableDialog>::OnTimer(id);
    return;
  }
  KillTimer(kLoginRetryTimer);
  if (loginPlan_.PauseEnded()) TryLogin();
}

void CQJHostDlg::LoginFailed(bool serviceSilent) {
  SetHomeState(ServiceState::kNotRunning);
  StopService();
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
  if (serviceSilent) {
    // Home's Login tries again.
    TellServiceSilent();
    return;
  }
  HostConfig config;
  config.Load();
  CLoginPromptDialog prompt(this);
  prompt.SetUserName(config.username);
  prompt.SetPassword(config.password);
  if (RunAccountDialog(prompt) != IDOK) return;
  if (!StoreAccount(prompt.GetUserName(), prompt.GetPassword())) return;
  // Not from here: every failed login would nest one more prompt.
  PostMessage(kStartServiceMessage);
}

bool CQJHostDlg::StoreAccount(const CString& userName, const CString& password) {
  if (SaveAccount(userName, password)) return true;
  // The service starts with the stored account: started now, it would log
  // in as another user than the one just typed, or ask again for nothing.
  SetHomeState(ServiceState::kNotRunning);
  MessageBox(kAccountNotSavedText, kAppCaption, MB_OK);
  return false;
}

void CQJHostDlg::StoreSwitch(Feature feature, bool on) {
  if (!SaveSwitch(feature, on)) MessageBox(kSwitchNotSavedText, kAppCaption, MB_OK);
}

INT_PTR CQJHostDlg::RunAccountDialog(CDialog& dialog) {
  FlagUp up(accountDialogOpen_);
  return dialog.DoModal();
}

bool CQJHostDlg::StopService() { return StopServiceWithin(serviceAnswerWaitMs_); }

bool CQJHostDlg::StopServiceWithin(std::uint32_t logoutWaitMs) {
  KillTimer(kLoginRetryTimer);
  loginPlan_.Cancel();
  if (hub_ == nullptr) return true;
  std::shared_ptr<CallingHub> hub = std::move(hub_);
  hub_.reset();
  calls_.HubStopping();
  hub->SetServiceAnswerWait(logoutWaitMs);
  hub->Stop();
  // A hub whose threads are still finishing stays until the window goes.
  if (!hub->StoppedCleanly()) stoppedHubs_.push_back(hub);
  return !hub->TakeServiceSilence();
}

void CQJHostDlg::TellServiceSilent() { MessageBox(kServiceSilentText, kAppCaption, MB_OK); }

void CQJHostDlg::RestartService(int attempts) {
  if (accountDialogOpen_) return;
  StopService();
  SetHomeState(ServiceState::kNotRunning);
  StartService(attempts);
}

LRESULT CQJHostDlg::OnPushChannelFailed(WPARAM, LPARAM) {
  // Only the running hub's reader: a stopped hub's late word, or one from
  // anyone else, finds no running service.
  if (hub_ != nullptr && hub_->IsRunning()) RestartService(orvo::net::kRestartLoginAttempts);
  return 0;
}

void CQJHostDlg::SignUp() {
  if (accountDialogOpen_) return;
  Stop();
  const ServiceDeployment deployment = InstalledDeployment();
  for (;;) {
    CSignUpDialog dialog(this);
    if (RunAccountDialog(dialog) != IDOK) {
      SetHomeState(ServiceState::kNotRunning);
      return;
    }
    bool created = false;
    {
      FlagUp up(accountDialogOpen_);
      bool unanswered = false;
      created = orvo::net::Communicator::SignUp(deployment.webServiceHost, deployment.webServicePort,
                                                dialog.GetUserName(), dialog.GetPassword(), dialog.GetEmail(),
                                                serviceAnswerWaitMs_, &unanswered);
      if (unanswered)
        TellServiceSilent();
      else if (!created)
        MessageBox(kSignUpFailedText, kAppCaption, MB_OK);
    }
    if (created) {
      if (StoreAccount(dialog.GetUserName(), dialog.GetPassword())) Start();
      return;
    }
  }
}

void CQJHostDlg::OnSignUp() { SignUp(); }

void CQJHostDlg::OnLoginAsAnotherUser() {
  if (accountDialogOpen_) return;
  Stop();
  HostConfig config;
  config.Load();
  CLoginPromptDialog prompt(this);
  prompt.SetPrompt(kLoginAnotherUserPrompt);
  prompt.SetUserName(config.username);
  prompt.SetPassword(config.password);
  if (RunAccountDialog(prompt) != IDOK) return;
  if (StoreAccount(prompt.GetUserName(), prompt.GetPassword())) Start();
}

void CQJHostDlg::Start() { StartService(1); }

void CQJHostDlg::Stop() {
  const bool loggedOut = StopService();
  SetHomeState(ServiceState::kNotRunning);
  if (!loggedOut) TellServiceSilent();
}

void CQJHostDlg::ApplySettings() {
  if (hub_ == nullptr) return;
  HostConfig config;
  config.Load();
  GiveFolders(*hub_, config);
}

void CQJHostDlg::SyncHostedFolder() {
  const bool running = ServiceRunning();
  const CString path = running ? hub_->GetHostedFolderPath() : CString();
  const char* refusal = HostedFolderSyncRefusal(
      running, path, [](const CString& folder) { return orvo::net::GetFolderSizeRecursive(folder, "/"); });
  if (refusal != nullptr) {
    MessageBox(refusal, kAppCaption, MB_OK);
    return;
  }
  // One upload at a time: a click during one shows its notice again, which
  // Escape may have hidden, so the click is not met by nothing.
  if (upload_.Running()) {
    syncMessage_.ShowWindow(SW_SHOW);
    return;
  }
  // The upload holds the hub, so a Stop meanwhile cannot free it under the
  // upload; it only posts its end, which the window shows.
  std::shared_ptr<CallingHub> hub = hub_;
  const HWND window = m_hWnd;
  if (!upload_.Start([hub] { return hub->SyncHostedFolder(); },
                     [window] { ::PostMessage(window, kHostedFolderSyncedMessage, 0, 0); })) {
    MessageBox(kHostedFolderUploadFailedText, kAppCaption, MB_OK);
    return;
  }
  syncMessage_.ShowWindow(SW_SHOW);
}

LRESULT CQJHostDlg::OnHostedFolderSynced(WPARAM, LPARAM) {
  const std::optional<bool> succeeded = upload_.TakeResult();
  if (!succeeded) return 0;  // not ours
  syncMessage_.ShowWindow(SW_HIDE);
  if (*succeeded)
    MessageBox(kHostedFolderUploadedText, kAppCaption, MB_ICONINFORMATION);
  else
    MessageBox(kHostedFolderUploadFailedText, kAppCaption, MB_OK);
  return 0;
}

void CQJHostDlg::EnableSharedFolders(bool on, bool save) {
  if (save) StoreSwitch(Feature::kSharedFolders, on);
  if (hub_ != nullptr) hub_->EnableSharedFolders(on ? 1 : 0);
  controlPanel_.SetSharedFolders(on);
}

void CQJHostDlg::EnableIncomingFolder(bool on, bool save) {
  if (save) StoreSwitch(Feature::kIncomingFolder, on);
  if (hub_ != nullptr) hub_->EnableIncomingFolder(on ? 1 : 0);
  controlPanel_.SetIncomingFolder(on);
}

void CQJHostDlg::EnableVoiceCall(bool on, bool save) {
  if (save) StoreSwitch(Feature::kVoiceCalls, on);
  voiceCalls_ = on;
  if (hub_ != nullptr) hub_->VoiceCalls().SetAccept(on ? 1 : 0);
  controlPanel_.SetVoiceCalls(on);
}

void CQJHostDlg::EnableVideoCall(bool on, bool save) {
  if (save) StoreSwitch(Feature::kVideoCalls, on);
  videoCalls_ = on;
  if (hub_ != nullptr) hub_->VideoCalls().SetAccept(on ? 1 : 0);
  controlPanel_.SetVideoCalls(on);
}
