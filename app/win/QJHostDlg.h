// The resident program's main window: a themed dialog with the menu bar, an
// icon list on the left that selects one of six pages on the right, "Exit"
// and "Close Window", and a tray icon. Closing the window only hides it;
// the service (a Communicator hub) runs until the user exits.
//
// The window's structure, its start-up, the tray icon, the account pages,
// Exit and About are in QJHostDlg.cpp; the service control (start with its
// attempts and login prompt, stop, restart, sign-up) and MainControllerIF,
// through which the pages drive it, are in QJHostService.cpp. Incoming
// calls are IncomingCalls', which the window routes the call messages to.
//
// Classes in this file: CQJHostDlg.
#ifndef ORVO_APP_QJHOSTDLG_H
#define ORVO_APP_QJHOSTDLG_H

#include "CallingHub.h"  // first: Winsock 2 before <windows.h>

#include "CallInfoTabs.h"
#include "ControlTab.h"
#include "ExtButton.h"
#include "ExtMenuControlBar.h"
#include "ExtNCW.h"
#include "ExtResizableDialog.h"
#include "HomeTab.h"
#include "HostedFolderUpload.h"
#include "IconListBox.h"
#include "IncomingCalls.h"
#include "IncomingFoldersTab.h"
#include "LoginAttempts.h"
#include "MainControllerIF.h"
#include "PageTabCtrl.h"
#include "SharedFoldersTab.h"
#include "SyncMsgDlg.h"
#include "TrayIcon.h"

#include <memory>
#include <vector>

class CQJHostDlg : public CExtNCW<CExtResizableDialog>, public MainControllerIF {
 public:
  explicit CQJHostDlg(CWnd* parent = nullptr);
  ~CQJHostDlg() override;

  // The pages, in the icon list's order.
  CHomeTab& Home() { return home_; }
  ControlTab& ControlPanel() { return controlPanel_; }
  SharedFoldersTab& SharedFolders() { return sharedFolders_; }
  IncomingFoldersTab& IncomingFolder() { return incomingFolder_; }
  CIconListBox& PageList() { return pageList_; }
  CExtMenuControlBar& MenuBar() { return menuBar_; }
  bool TrayIconAdded() const { return tray_.IsAdded(); }
  bool ServiceRunning() const { return hub_ != nullptr && hub_->IsRunning(); }
  // The service's hub (null while stopped).
  std::shared_ptr<orvo::media::CallingHub> Hub() const { return hub_; }
  // A failed login waits for its next attempt.
  bool WaitingToRetry() const { return loginPlan_.Pausing(); }
  IncomingCalls& Calls() { return calls_; }
  // The web server each start of the service runs (the built-in one on the
  // settings' port unless a test gives another).
  void UseWebServerFactory(orvo::net::WebServerFactory factory) { webServerFactory_ = std::move(factory); }
  // How long a command to the service (login, logout, sign-up) holds the
  // window before it says that the service did not answer, and how long an
  // upload of the Hosted Folder waits for its answer (net::kServiceAnswerWaitMs
  // unless a test sets another; the running service's too).
  void UseServiceAnswerWait(std::uint32_t ms) {
    serviceAnswerWaitMs_ = ms;
    if (hub_ != nullptr) hub_->SetServiceAnswerWait(ms);
  }

  // The program's message loop offers each message here before it
  // translates and dispatches it: messages of this window and its
  // descendants go to PreTranslateMessage. True when the message was
  // handled.
  bool PreTranslateLoopMessage(MSG& msg);

  // MainControllerIF.
  void Start() override;
  void Stop() override;
  void ApplySettings() override;
  void SyncHostedFolder() override;
  void EnableSharedFolders(bool on, bool save) override;
  void EnableIncomingFolder(bool on, bool save) override;
  void EnableVoiceCall(bool on, bool save) override;
  void EnableVideoCall(bool on, bool save) override;

  // Whether the service accepts voice and video calls.
  bool VoiceCallsEnabled() const { return voiceCalls_; }
  bool VideoCallsEnabled() const { return videoCalls_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter does nothing; Escape hides the window like "Close Window".
  void OnOK() override {}
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Tab and Shift+Tab move the focus through the window's controls (the
  // page shown included), the arrow keys within a group of them; every
  // other message is left to the control that has the focus (Enter and
  // Escape end nothing here, Alt and F10 stay free for the menu bar).
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnPageSelected();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnStartService(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCloseWindow();
  afx_msg void OnAbout();
  afx_msg void OnClose();
  afx_msg void OnExit();
  afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  afx_msg void OnManageAccount();
  afx_msg void OnForgotPassword();
  afx_msg void OnVisitWebsite();
  afx_msg LRESULT OnHostedFolderSynced(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPushChannelFailed(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSignUp();
  afx_msg void OnLoginAsAnotherUser();
  afx_msg LRESULT OnVoiceCallRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnVoiceCallEnded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnVideoCallRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnVideoCallEnded(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Binds the command profile and creates the menu bar with menu 133;
  // false when the menu could not be loaded (the window then stays empty).
  bool SetUpMenuBar();
  void AddSystemMenuAbout();
  // Gives the client area the template's size under the frame of the look.
  void FitClientToTemplate();
  void AnchorFrameControls();
  void CreatePages();
  void CreateOwnedDialogs();
  void ApplyStoredSwitches();
  // Asks, then removes the tray icon, stops the service and ends the loop.
  void Exit();
  // The session ends (log off, shut down): the service logs out.
  void EndSession();
  // Opens an address with the shell (failures are ignored).
  void OpenAddress(const CString& url);
  CString ServiceAuthority() const;

  // Service control (QJHostService.cpp).
  void StartService(int attempts);
  // One login attempt of the plan; a failure pauses on the retry timer or,
  // after the last attempt, asks for the account (or says that the service
  // did not answer).
  void TryLogin();
  // After the last failed attempt: the login prompt, or a box when the
  // service did not answer (the account is not in question then).
  void LoginFailed(bool serviceSilent);
  // Stops the service; false when the service did not answer the logout
  // within `logoutWaitMs` (the service answer wait unless given).
  bool StopService();
  bool StopServiceWithin(std::uint32_t logoutWaitMs);
  // Says that the service did not answer in time.
  void TellServiceSilent();
  // Stop, Home "not running", start with `attempts` (push channel lost,
  // resume from standby); nothing while an account dialog is up, whose
  // answer starts the service.
  void RestartService(int attempts);
  void SignUp();
  // Writes the account into the settings file; false, with a box that
  // says so and the service stopped, when the file could not be written.
  bool StoreAccount(const CString& userName, const CString& password);
  // Writes a switch into the settings file; a box says when it could not
  // be (the switch then holds until the service starts again).
  void StoreSwitch(orvo::app::Feature feature, bool on);
  // Runs an account dialog (login prompt, sign-up) modally with the service
  // control's restarts held off meanwhile.
  INT_PTR RunAccountDialog(CDialog& dialog);
  void SetHomeState(orvo::app::ServiceState state);

  CExtButton exitButton_;
  CExtButton closeButton_;
  CIconListBox pageList_;
  // The menu bar: the template's custom control 1035, bound in
  // DoDataExchange; SetUpMenuBar loads its menu.
  CExtMenuControlBar menuBar_;
  CPageTabCtrl tabs_;
  SharedFoldersTab sharedFolders_;
  IncomingFoldersTab incomingFolder_;
  ControlTab controlPanel_;
  AudioCallTab voiceCallPage_;
  VideoCallTab videoCallPage_;
  CHomeTab home_;
  CSyncMsgDlg syncMessage_;
  HICON icon_ = nullptr;
  TrayIcon tray_;
  // The callee's side of calls; declared before the hubs, so that it goes
  // after them.
  IncomingCalls calls_{*this};

  // The service: null while stopped. A stopped hub whose threads did not
  // all end is kept until the window goes, so that none of them outlives
  // it.
  std::shared_ptr<orvo::media::CallingHub> hub_;
  std::vector<std::shared_ptr<orvo::media::CallingHub>> stoppedHubs_;
  // Relayed answers and the files the service pushes run here, beside the
  // hubs, a thread each: a restart of the service leaves them arriving;
  // Exit cuts them.
  std::shared_ptr<orvo::net::MessageWorkers> messageWorkers_ = std::make_shared<orvo::net::MessageWorkers>();
  orvo::net::WebServerFactory webServerFactory_;
  // The attempts of the current start; the pause between two is a timer.
  orvo::net::LoginAttemptPlan loginPlan_;
  // A login prompt or the sign-up dialog is up.
  bool accountDialogOpen_ = false;
  bool firstStart_ = true;
  std::uint32_t serviceAnswerWaitMs_ = orvo::net::kServiceAnswerWaitMs;
  bool voiceCalls_ = true;
  bool videoCalls_ = true;
  // The Hosted Folder upload: one at a time, on a thread of its own.
  orvo::app::HostedFolderUpload upload_;
};

#endif  // ORVO_APP_QJHOSTDLG_H
