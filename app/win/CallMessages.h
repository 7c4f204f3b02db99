// Window messages of the calls, posted from the hub's threads to the call
// windows (and to the window that answers calls): the call-backs of the
// call managers never touch a window themselves.
#ifndef ORVO_APP_CALLMESSAGES_H
#define ORVO_APP_CALLMESSAGES_H

#include <windows.h>

// A voice call is asked for. The window that answers calls is told with a
// plain notice (nothing in wParam or lParam): the request waits for it in
// CallNotices' queue.
constexpr UINT kVoiceCallRequestMessage = WM_USER + 501;
// The caller's voice call: the peer answered, refused, is busy; the call
// ended.
constexpr UINT kVoiceCallAcceptedMessage = WM_USER + 502;
constexpr UINT kVoiceCallDeniedMessage = WM_USER + 503;
constexpr UINT kVoiceCallBusyMessage = WM_USER + 504;
constexpr UINT kVoiceCallEndedMessage = WM_USER + 505;
// The same for video calls.
constexpr UINT kVideoCallRequestMessage = WM_USER + 521;
constexpr UINT kVideoCallAcceptedMessage = WM_USER + 522;
constexpr UINT kVideoCallDeniedMessage = WM_USER + 523;
constexpr UINT kVideoCallBusyMessage = WM_USER + 524;
constexpr UINT kVideoCallEndedMessage = WM_USER + 525;

#endif  // ORVO_APP_CALLMESSAGES_H
