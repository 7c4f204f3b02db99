// Resource ids of the call windows (the caller's, the callee's question
// and the callee's call window, for voice and for video).
#ifndef ORVO_APP_CALLRESOURCES_H
#define ORVO_APP_CALLRESOURCES_H

// Dialog templates.
#define IDD_AUDIO_CHAT 139           // the caller's voice call
#define IDD_AUDIO_CHAT_REQUEST 140   // the callee is asked
#define IDD_AUDIO_CHAT_INCOMING 141  // the callee's voice call
#define IDD_VIDEO_CALL 204
#define IDD_VIDEO_CALL_REQUEST 205
#define IDD_VIDEO_CALL_INCOMING 206

// Icons.
#define IDI_VIDEO_CALL 163
#define IDI_VOICE_CALL 170

// Controls.
#define IDC_CALL_STATUS 202
#define IDC_CALL_HANG_UP 1013  // "Hang Up"; "Answer" in the question
#define IDC_CALL_ANSWER 1013
#define IDC_CALL_DENY 1014
#define IDC_CALL_TEXT 1029
#define IDC_CALL_PEER 1030
#define IDC_CALL_REMOTE_PICTURE 1032
#define IDC_CALL_LOCAL_PICTURE 1033
#define IDC_CALL_ICON 1038
#define IDC_CALL_STATUS_CAPTION 1059
#define IDC_CALL_REQUEST_LINE 1061
#define IDC_CALL_QUESTION_LINE 1062
#define IDC_CALL_MESSAGE_CAPTION 1063
#define IDC_CALL_PREVIEW_CAPTION 1064
#define IDC_CALL_TO_CAPTION 1065
#define IDC_CALL_CONFIRM 1090  // "Call" in the caller's question

#endif  // ORVO_APP_CALLRESOURCES_H
