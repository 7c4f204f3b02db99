// Ids of the window-layer test resources (dialogs.rc).
#pragma once

// Dialog ids stay in 100 to 103 and control ids in 1001 to 1012, so the two ranges share no value.
#define IDD_PLAIN 100
#define IDD_NOFONT 101
#define IDD_ALL 102
#define IDD_NOIDLE 103

#define IDC_EDIT 1001
#define IDC_LIST 1002
#define IDC_COMBO 1003
#define IDC_CHECK 1004
#define IDC_RADIO1 1005
#define IDC_RADIO2 1006
#define IDC_GROUP 1007
#define IDC_PROGRESS 1008
#define IDC_TAB 1009
#define IDC_LISTVIEW 1010
#define IDC_LABEL 1011
#define IDC_OWNERDRAW 1012
