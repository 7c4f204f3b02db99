// Ids of the resizable-dialog test resources.
#pragma once

#define IDD_RESIZABLE 500
#define IDC_RZ_FIXED 5001
#define IDC_RZ_STRETCH 5002
#define IDC_RZ_CORNER 5003
#define IDC_RZ_RIGHT 5004
