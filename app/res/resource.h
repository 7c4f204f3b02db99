// Resource ids of the program Orvo5.
#ifndef ORVO_APP_RESOURCE_H
#define ORVO_APP_RESOURCE_H

// Dialog templates.
#define IDD_ABOUTBOX 100       // "About Orvo5 Communicator"
#define IDD_QJHOST_DIALOG 102  // the resident service's main window
#define IDD_SHARED_FOLDERS 131 // pages of the main window
#define IDD_VOICE_CALL_PAGE 156
#define IDD_VIDEO_CALL_PAGE 157
#define IDD_HOME 149
#define IDD_CONTROL_PANEL 160
#define IDD_INCOMING_FOLDER 203
#define IDD_DOWNLOAD 201       // download from a peer
#define IDD_SEND_FILES 202     // send files into a peer's incoming folder
#define IDD_SIGN_UP 136        // a new account
#define IDD_SYNC_MESSAGE 138   // the notice while the Hosted Folder is uploaded
#define IDD_LOGIN_PROMPT 162   // the account again when the service cannot log in

// Controls of the download dialog.
#define IDC_DOWNLOAD_PROGRESS 201
#define IDC_DOWNLOAD_STATUS 202
#define IDC_DOWNLOAD_COUNTER 203

// Controls of the send-files dialog.
#define IDC_SEND_CURRENT_PROGRESS 204
#define IDC_SEND_OVERALL_LABEL 205
#define IDC_SEND_CURRENT_COUNTER 206
#define IDC_SEND_OVERALL_PROGRESS 1022
#define IDC_SEND_CURRENT_NAME 1023
#define IDC_SEND_OVERALL_COUNTER 1024

// Controls of the login and sign-up dialogs.
#define IDC_ACCOUNT_USER_NAME 1007
#define IDC_ACCOUNT_PASSWORD 1008
#define IDC_ACCOUNT_RETYPED_PASSWORD 1020
#define IDC_ACCOUNT_EMAIL 1021
#define IDC_ACCOUNT_USER_NAME_LABEL 1039
#define IDC_ACCOUNT_PASSWORD_LABEL 1040
#define IDC_ACCOUNT_RETYPED_LABEL 1041
#define IDC_ACCOUNT_EMAIL_LABEL 1042
#define IDC_LOGIN_PROMPT_TEXT 1073

// The main window.
#define IDR_MAIN_MENU 133  // loaded by the menu bar, never the window's own menu
#define IDI_MAIN 128       // the window's and the About box's icon
#define IDI_TRAY 134
#define IDI_PAGE_HOME 165
#define IDI_PAGE_CONTROL_PANEL 169
#define IDI_PAGE_SHARED_FOLDERS 171
#define IDI_PAGE_INCOMING_FOLDER 164
#define IDC_MAIN_TABS 1000
#define IDC_MAIN_CLOSE_WINDOW 1001
#define IDC_MAIN_EXIT 1013
#define IDC_MAIN_MENU_BAR 1035
#define IDC_MAIN_PAGE_FRAME 1046
#define IDC_MAIN_PAGE_LIST 1048
// Menu commands (the framework's ID_FILE_CLOSE is Close Window).
#define ID_APP_ABOUT_CMD 32772
#define ID_APP_EXIT_CMD 32777
#define ID_ACCOUNT_MANAGE 32779
#define ID_ACCOUNT_SIGN_UP 32780
#define ID_ACCOUNT_FORGOT_PASSWORD 32781
#define ID_ACCOUNT_VISIT_WEBSITE 32782
#define ID_ACCOUNT_LOGIN_OTHER 32783
#define ID_FILE_CLOSE_WINDOW 57602
// The system menu's About item.
#define IDM_ABOUTBOX 0x0010

// The About box.
#define IDC_ABOUT_VERSION 1036
#define IDC_ABOUT_COPYRIGHT 1037
#define IDC_ABOUT_ICON 1038
#define IDC_ABOUT_LINK 1013

// The Home page.
#define IDC_HOME_STATUS 202
#define IDC_HOME_LINK 1013
#define IDC_HOME_FRAME 1044
#define IDC_HOME_BROWSER 1049
#define IDC_HOME_ADDRESS_LABEL 1062
#define IDC_HOME_LOGIN 1068
#define IDC_HOME_INFO_LABEL 1070

// The Control Panel: status labels, icons and buttons per row.
#define IDC_CP_SHARED_STATUS 1075
#define IDC_CP_INCOMING_STATUS 1076
#define IDC_CP_VOICE_STATUS 1077
#define IDC_CP_VIDEO_STATUS 1078
#define IDC_CP_SHARED_ICON 1088
#define IDC_CP_INCOMING_ICON 1089
#define IDC_CP_VIDEO_ICON 1086
#define IDC_CP_VOICE_ICON 1087
#define IDC_CP_SHARED_BUTTON 1079
#define IDC_CP_INCOMING_BUTTON 1014
#define IDC_CP_VOICE_BUTTON 1066
#define IDC_CP_VIDEO_BUTTON 1067
#define IDC_CP_FRAME 1080

// The Voice Call and Video Call pages.
#define IDC_VOICE_PAGE_TEXT 1084
#define IDC_VOICE_PAGE_FRAME 1083
#define IDC_VIDEO_PAGE_TEXT 1078
#define IDC_VIDEO_PAGE_FRAME 1085

// The Shared Folders page.
#define IDC_SF_PUBLIC_PATH 1007
#define IDC_SF_PROTECTED_PATH 1008
#define IDC_SF_PROTECTED_USER 1012
#define IDC_SF_PROTECTED_PASSWORD 1011
#define IDC_SF_HOSTED_PATH 1013
#define IDC_SF_PUBLIC_PATH_LABEL 1053
#define IDC_SF_PROTECTED_PATH_LABEL 1054
#define IDC_SF_PROTECTED_USER_LABEL 1056
#define IDC_SF_PROTECTED_PASSWORD_LABEL 1057
#define IDC_SF_HOSTED_PATH_LABEL 1055
#define IDC_SF_PUBLIC_FRAME 1052
#define IDC_SF_PROTECTED_FRAME 1051
#define IDC_SF_HOSTED_FRAME 1050
#define IDC_SF_PUBLIC_BROWSE 1009
#define IDC_SF_PROTECTED_BROWSE 1010
#define IDC_SF_HOSTED_BROWSE 1014
#define IDC_SF_SYNC 1021
#define IDC_PAGE_CANCEL 1016
#define IDC_PAGE_APPLY 1015

// The Incoming Folder page.
#define IDC_IF_PATH 1027
#define IDC_IF_USER 1025
#define IDC_IF_PASSWORD 1026
#define IDC_IF_PATH_LABEL 1054
#define IDC_IF_USER_LABEL 1051
#define IDC_IF_PASSWORD_LABEL 1052
#define IDC_IF_FRAME 1053
#define IDC_IF_BROWSE 1028

// Strings.
#define IDS_ABOUTBOX 101  // the system menu's About item
#define IDS_TRAY_TIP 102
#define IDS_SOCKETS_INIT_FAILED 103
#define IDS_APP_TITLE 0xE000  // the framework's application title

#endif  // ORVO_APP_RESOURCE_H
