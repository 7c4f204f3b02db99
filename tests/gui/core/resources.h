// Ids of the resource-manager and resource-dialog test resources.
#pragma once

#define IDS_HELLO 1
#define IDS_EMPTY_NEIGHBOUR 16
#define IDS_SECOND 17
#define IDS_ENGLISH_ONLY 18
#define IDS_THIRD_BLOCK 33
#define IDR_TEST_MENU 200
#define IDR_TEST_ACCEL 201
#define IDB_TEST_BITMAP 202
#define IDD_RES_COMBO 300
#define IDC_RES_COMBO 3001
#define IDC_RES_LIST 3002
#define IDC_RES_OWNER 3003
