// The look the program sets once at start-up, before any window exists.
//
// Functions in this file: InstallProgramLook.
#ifndef ORVO_APP_PROGRAMLOOK_H
#define ORVO_APP_PROGRAMLOOK_H

// Installs the Office 2007 R1 paint manager and turns off the popup menus'
// hiding and highlighting of rarely used items, so that every menu opens
// with all its items shown.
void InstallProgramLook();

#endif  // ORVO_APP_PROGRAMLOOK_H
