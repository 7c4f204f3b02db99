// Settings of the console host: a settings file of "key=value" lines and
// command-line switches "--key value" (the switches win).
#ifndef ORVO_CONSOLEHOST_HOSTOPTIONS_H
#define ORVO_CONSOLEHOST_HOSTOPTIONS_H

#include "VideoCallOptions.h"
#include "VoiceCallOptions.h"
#include "ServerSettings.h"

#include <afx.h>

#include <cstdint>
#include <string>

struct HostOptions {
  orvo::net::ServerSettings server;  // hosts, ports and the account
  CString hostName = "MyComputer";
  std::int32_t localWebPort = 90;
  CString publicFolder;
  CString protectedFolder;
  CString protectedUser;
  CString protectedPassword;
  CString incomingFolder;
  CString incomingUser;
  CString incomingPassword;
  CString hostedFolder;
  int sharedFolders = 1;
  int incomingFolderOn = 1;
  bool webServer = true;
  CString stopFile;
  int startAttempts = 1;
  std::uint32_t retryIntervalMs = 30000;
  std::uint32_t exitAfterMs = 0;  // 0 = run until stopped
  VideoCallOptions video;         // the video-* keys
  VoiceCallOptions voice;         // the voice-* keys
  // Peer actions (no login: the host reaches the peer through the
  // rendezvous server, does the one transfer and ends).
  CString fetchFrom;   // peer to fetch from
  CString fetchPath;   // path to ask for ("/_PUB_/...")
  CString fetchInto;   // local file to write
  CString sendTo;      // peer to send to
  CString sendFile;    // local file to send
  CString sendName;    // name in the peer's incoming folder (default: the file's own name)
  CString folderAccount;
  CString folderPassword;
  std::uint32_t connectTimeoutMs = 30000;  // rendezvous and first answer
};

// Applies one setting; false (with a message) for an unknown key or a bad
// number.
bool ApplyHostOption(HostOptions& options, const std::string& key, const std::string& value, std::string& error);
// Reads a settings file; false when it cannot be read or holds a bad line.
bool LoadHostSettingsFile(HostOptions& options, const std::string& path, std::string& error);
// The whole command line: "--settings FILE" first, then the switches.
bool ParseHostCommandLine(HostOptions& options, int argc, char** argv, std::string& error);

const char* HostUsage();

#endif  // ORVO_CONSOLEHOST_HOSTOPTIONS_H
