// Resource ids of the program Orvo5.
#ifndef ORVO_APP_RESOURCE_H
#define ORVO_APP_RESOURCE_H

// Dialog templates.
#define IDD_QJHOST_DIALOG 102  // the resident service's main window
#define IDD_DOWNLOAD 201       // download from a peer

// Controls of the download dialog.
#define IDC_DOWNLOAD_PROGRESS 201
#define IDC_DOWNLOAD_STATUS 202
#define IDC_DOWNLOAD_COUNTER 203
#define IDC_MAIN_NOTICE 1000

// Strings.
#define IDS_SOCKETS_INIT_FAILED 103
#define IDS_APP_TITLE 0xE000  // the framework's application title

#endif  // ORVO_APP_RESOURCE_H
