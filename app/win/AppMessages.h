// Window messages the program's own windows post to themselves from the
// hub's threads (the hub's transfer notices are in TransferTiming.h).
#ifndef ORVO_APP_APPMESSAGES_H
#define ORVO_APP_APPMESSAGES_H

#include <windows.h>

// The main window: its tray icon's notices (lParam: the mouse message), the
// service start it posts to itself once it is up, and the end of a Hosted
// Folder upload (the result is kept by the window, not carried).
constexpr UINT kTrayNotifyMessage = WM_USER + 1;
constexpr UINT kStartServiceMessage = WM_USER + 2;
constexpr UINT kHostedFolderSyncedMessage = WM_USER + 3;
// The main window's timer that ends the pause between two login attempts.
constexpr UINT_PTR kLoginRetryTimer = 0x4C47;

// The rendezvous with the peer succeeded (the peer's address is known).
constexpr UINT kPeerReachedMessage = WM_USER + 511;
// The rendezvous failed.
constexpr UINT kRendezvousFailedMessage = WM_USER + 512;

// The peer answered the login to its incoming folder (wParam 1: accepted),
// or gave no answer in time (wParam 0).
constexpr UINT kFolderLoginAnsweredMessage = WM_USER + 513;

#endif  // ORVO_APP_APPMESSAGES_H
