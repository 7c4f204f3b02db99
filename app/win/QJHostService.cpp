// The main window's control of the resident service: one Communicator hub,
// started (logged in) and stopped (logged out) on the GUI thread, given the
// settings file's folders and switches, and the Hosted Folder upload on a
// worker thread of the window's.
#include "QJHostDlg.h"

#include "AccountUrls.h"
#include "AppMessages.h"
#include "AppTexts.h"
#include "Communicator.h"
#include "ControlPanelRows.h"
#include "FolderListing.h"
#include "HostConfig.h"
#include "HostedFolderSync.h"
#include "InstalledDeployment.h"
#include "ServiceDeployment.h"

using namespace orvo::app;
using orvo::net::Communicator;

namespace {

constexpr char kFriendsCanAccessText[] = "Your friends can access your Orvo5 service now.\r\n The url is ";

void GiveFolders(Communicator& hub, const HostConfig& config) {
  hub.SetHostedFolderPath(config.hfPath);
  hub.SetPublicFolderPath(config.psfPath);
  hub.SetProtectedFolderPath(config.prsfPath);
  hub.SetProtectedFolderUser(config.prsfUsername);
  hub.SetProtectedFolderPassword(config.prsfPassword);
  hub.SetIncomingFolderPath(config.ifPath);
  hub.SetIncomingFolderUser(config.ifUsername);
  hub.SetIncomingFolderPassword(config.ifPassword);
}

// A switch of the Control Panel into the settings file.
void SaveSwitch(Feature feature, bool on) {
  HostConfig config;
  config.Load();
  FeatureSwitch(config, feature) = on;
  config.Save();
}

}  // namespace

LRESULT CQJHostDlg::OnStartService(WPARAM, LPARAM) {
  StartService(1);
  return 0;
}

void CQJHostDlg::SetHomeState(ServiceState state) {
  if (home_.GetSafeHwnd() != nullptr) home_.SetServiceState(state);
}

void CQJHostDlg::StartService(int attempts) {
  if (hub_ != nullptr) {
    StopService();
    SetHomeState(ServiceState::kNotRunning);
  }
  SetHomeState(ServiceState::kLoggingIn);
  HostConfig config;
  config.Load();
  if (config.username.IsEmpty()) {
    // No account yet: the user signs up or logs in from the menu.
    SetHomeState(ServiceState::kNotRunning);
    return;
  }
  auto hub = std::make_shared<Communicator>();
  hub->SetOwnerWindow(m_hWnd);
  hub->SetUserName(config.username);
  hub->SetPassword(config.password);
  hub->SetHostName(config.hostname);
  GiveFolders(*hub, config);
  orvo::net::ServerSettings settings;
  const ServiceDeployment deployment = InstalledDeployment();
  FillServiceDefaults(settings, deployment);
  CopyServerSettings(settings, *hub);
  hub_ = hub;
  ApplyStoredSwitches();
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (hub->Start()) {
      SetHomeState(ServiceState::kRunning);
      if (firstStart_) {
        firstStart_ = false;
        const CString url =
            UserSiteUrl(orvo::app::ServiceAuthority(deployment.webServiceHost, deployment.webServicePort),
                        config.username);
        MessageBox(kFriendsCanAccessText + url, kAppCaption, MB_ICONINFORMATION);
      }
      return;
    }
  }
  SetHomeState(ServiceState::kNotRunning);
  StopService();
}

void CQJHostDlg::StopService() {
  if (hub_ == nullptr) return;
  std::shared_ptr<Communicator> hub = std::move(hub_);
  hub_.reset();
  hub->Stop();
  // A hub whose threads are still finishing stays until the window goes.
  if (!hub->StoppedCleanly()) stoppedHubs_.push_back(hub);
}

void CQJHostDlg::Start() { StartService(1); }

void CQJHostDlg::Stop() {
  StopService();
  SetHomeState(ServiceState::kNotRunning);
}

void CQJHostDlg::ApplySettings() {
  if (hub_ == nullptr) return;
  HostConfig config;
  config.Load();
  GiveFolders(*hub_, config);
}

void CQJHostDlg::SyncHostedFolder() {
  const CString path = hub_ != nullptr ? hub_->GetHostedFolderPath() : CString();
  const char* refusal = HostedFolderSyncRefusal(
      hub_ != nullptr, path, [](const CString& folder) { return orvo::net::GetFolderSizeRecursive(folder, "/"); });
  if (refusal != nullptr) {
    MessageBox(refusal, kAppCaption, MB_OK);
    return;
  }
  if (syncRunning_.load()) return;  // one upload at a time
  JoinSyncWorker();
  syncRunning_ = true;
  syncMessage_.ShowWindow(SW_SHOW);
  // The worker holds the hub, so a Stop meanwhile cannot free it under the
  // upload; it only posts its end, which the window shows.
  std::shared_ptr<Communicator> hub = hub_;
  const HWND window = m_hWnd;
  syncWorker_ = std::thread([this, hub, window] {
    syncSucceeded_ = hub->SyncHostedFolder();
    syncRunning_ = false;
    ::PostMessage(window, kHostedFolderSyncedMessage, 0, 0);
  });
}

LRESULT CQJHostDlg::OnHostedFolderSynced(WPARAM, LPARAM) {
  if (syncRunning_.load() || !syncWorker_.joinable()) return 0;  // not ours
  JoinSyncWorker();
  syncMessage_.ShowWindow(SW_HIDE);
  if (syncSucceeded_.load())
    MessageBox(kHostedFolderUploadedText, kAppCaption, MB_ICONINFORMATION);
  else
    MessageBox(kHostedFolderUploadFailedText, kAppCaption, MB_OK);
  return 0;
}

void CQJHostDlg::JoinSyncWorker() {
  if (syncWorker_.joinable()) syncWorker_.join();
}

void CQJHostDlg::EnableSharedFolders(bool on, bool save) {
  if (save) SaveSwitch(Feature::kSharedFolders, on);
  if (hub_ != nullptr) hub_->EnableSharedFolders(on ? 1 : 0);
  controlPanel_.SetSharedFolders(on);
}

void CQJHostDlg::EnableIncomingFolder(bool on, bool save) {
  if (save) SaveSwitch(Feature::kIncomingFolder, on);
  if (hub_ != nullptr) hub_->EnableIncomingFolder(on ? 1 : 0);
  controlPanel_.SetIncomingFolder(on);
}

void CQJHostDlg::EnableVoiceCall(bool on, bool save) {
  if (save) SaveSwitch(Feature::kVoiceCalls, on);
  voiceCalls_ = on;
  controlPanel_.SetVoiceCalls(on);
}

void CQJHostDlg::EnableVideoCall(bool on, bool save) {
  if (save) SaveSwitch(Feature::kVideoCalls, on);
  videoCalls_ = on;
  controlPanel_.SetVideoCalls(on);
}
