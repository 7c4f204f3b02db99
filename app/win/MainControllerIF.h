// How the main window's pages drive the resident service: the main window
// implements it, and the Home, Control Panel and folder pages keep a
// pointer to it. Every operation runs on the GUI thread.
//
// Classes in this file: MainControllerIF.
#ifndef ORVO_APP_MAINCONTROLLERIF_H
#define ORVO_APP_MAINCONTROLLERIF_H

class MainControllerIF {
 public:
  virtual ~MainControllerIF() = default;

  // Logs in and starts the service (one attempt).
  virtual void Start() = 0;
  // Stops the service and logs out.
  virtual void Stop() = 0;
  // The running service takes the folder values of the settings file.
  virtual void ApplySettings() = 0;
  // Uploads the Hosted Folder to the web service.
  virtual void SyncHostedFolder() = 0;
  // Each switch: with `save` it goes into the settings file; the running
  // service takes it; the Control Panel shows it.
  virtual void EnableSharedFolders(bool on, bool save) = 0;
  virtual void EnableIncomingFolder(bool on, bool save) = 0;
  virtual void EnableVoiceCall(bool on, bool save) = 0;
  virtual void EnableVideoCall(bool on, bool save) = 0;
};

#endif  // ORVO_APP_MAINCONTROLLERIF_H
