// Ids of the command-profile test resources.
#pragma once

#define IDR_CMD_MENU 400
#define IDR_CMD_TOOLBAR 401
#define IDR_CMD_TOOLBAR_SHORT 402
#define ID_CMD_OPEN 40001
#define ID_CMD_SAVE 40002
#define ID_CMD_EXIT 40003
#define ID_CMD_ZOOM_IN 40004
#define ID_CMD_ZOOM_OUT 40005
#define ID_CMD_ABOUT 40006
