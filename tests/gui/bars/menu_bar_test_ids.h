// Resources of the menu bar tests: a dialog like the main window's (the
// bar is its "Velmora-ControlBar" custom control) with an edit to hold the
// focus, its menu, and a frame menu with a window list.
#pragma once

#define IDD_MB_DIALOG 102
#define IDR_MB_MENU 133
#define IDR_MB_FRAME_MENU 134
#define IDR_MB_CHILD_MENU 135

#define IDC_MB_BAR 1035
#define IDC_MB_EDIT 1040
#define IDC_MB_EXIT 1013
#define IDC_MB_CLOSE 1001

#define ID_MB_CLOSE_WINDOW 57602
#define ID_MB_EXIT 32777
#define ID_MB_ACCOUNT_MANAGE 32779
#define ID_MB_ACCOUNT_FORGOT 32781
#define ID_MB_ACCOUNT_LOGIN 32783
#define ID_MB_ACCOUNT_SIGN_UP 32780
#define ID_MB_ACCOUNT_WEBSITE 32782
#define ID_MB_ABOUT 32772
#define ID_MB_NEW 32790
#define ID_MB_TILE 0xE131
#define ID_MB_CHILD_ONLY 32791
