// Ids of the test menus.
#define IDR_TEST_MENU 100
#define IDR_TEST_MENU_EDIT 101
// Command ids run from 200 to 207 without a gap, clear of the menu ids.
#define ID_T_OPEN 200
#define ID_T_SAVE 201
#define ID_T_PDF 202
#define ID_T_EXIT 203
#define ID_T_CUT 204
#define ID_T_COPY 205
#define ID_T_PASTE 206
#define ID_T_WRAP 207
#define ID_T_MRU_FIRST 0xE110
