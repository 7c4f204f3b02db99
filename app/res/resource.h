// Resource ids of the program Orvo5.
#ifndef ORVO_APP_RESOURCE_H
#define ORVO_APP_RESOURCE_H

// Dialog templates.
#define IDD_QJHOST_DIALOG 102  // the resident service's main window
#define IDD_DOWNLOAD 201       // download from a peer
#define IDD_SEND_FILES 202     // send files into a peer's incoming folder
#define IDD_SIGN_UP 136        // a new account
#define IDD_SYNC_MESSAGE 138   // the notice while the Hosted Folder is uploaded
#define IDD_LOGIN_PROMPT 162   // the account again when the service cannot log in

// Controls of the download dialog.
#define IDC_DOWNLOAD_PROGRESS 201
#define IDC_DOWNLOAD_STATUS 202
#define IDC_DOWNLOAD_COUNTER 203
#define IDC_MAIN_NOTICE 1000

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

// Strings.
#define IDS_SOCKETS_INIT_FAILED 103
#define IDS_APP_TITLE 0xE000  // the framework's application title

#endif  // ORVO_APP_RESOURCE_H
