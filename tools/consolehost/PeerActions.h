// The host's two peer actions, what the hand-over download and send-files
// windows do: reach a named peer through the rendezvous server, then fetch
// a path from it into a file, or log in to its incoming folder and send a
// file there. Progress goes to the standard output; the result is the exit
// status (0 when the file arrived whole).
#ifndef ORVO_CONSOLEHOST_PEERACTIONS_H
#define ORVO_CONSOLEHOST_PEERACTIONS_H

#include "HostOptions.h"

#include <functional>

bool WantsPeerAction(const HostOptions& options);
// `stopRequested` is asked while waiting (Ctrl+C, the stop file).
int RunPeerAction(const HostOptions& options, const std::function<bool()>& stopRequested);

#endif  // ORVO_CONSOLEHOST_PEERACTIONS_H
