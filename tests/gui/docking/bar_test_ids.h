// Control ids and strings of the bars of the docking tests and of LAB.
#pragma once

#define kIdBarProperties 0xE810
#define kIdBarOutput 0xE811
#define kIdBarTasks 0xE812
#define kIdBarFixed 0xE820
#define kIdPromptOnly 0xE830
#define kIdDlgBars 600
