// The application object of Orvo5: InitInstance does all the work (the
// single-instance rule, the framework and library set-up, the command
// line's mode) and answers FALSE on every path, so the framework's own
// message loop never runs.
//
// Classes in this file: CQJHostApp.
#ifndef ORVO_APP_QJHOSTAPP_H
#define ORVO_APP_QJHOSTAPP_H

#include "CommandLine.h"

#include <afxwin.h>

#include <functional>

class CQJHostApp : public CWinApp {
 public:
  CQJHostApp();

  BOOL InitInstance() override;
  // The exit code of the process: the WM_QUIT code of the dialog that ran,
  // or of a failure shown before any dialog.
  int ExitInstance() override;

  void RunMainWindow();
  void RunCommandLineMode();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // Creates the dialog modeless (the creator's call), makes it the main
  // window, shows it and pumps until WM_QUIT; then hides and destroys it.
  // Each message goes to `preTranslate` first when given, and is neither
  // translated nor dispatched when that answers true. False when the
  // dialog could not be created.
  bool RunDialogLoop(CDialog& dialog, const std::function<BOOL()>& create,
                     const std::function<bool(MSG&)>& preTranslate = nullptr);
  void RunHandOver(const orvo::app::HandOver& handOver);
  void RunDownload(const orvo::app::HandOver& handOver);
  void RunSendFiles(const orvo::app::HandOver& handOver);
  void RunVoiceCall(const orvo::app::HandOver& handOver);
  void RunVideoCall(const orvo::app::HandOver& handOver);

  int exitCode_ = 0;
};

#endif  // ORVO_APP_QJHOSTAPP_H
