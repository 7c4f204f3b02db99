// The library's process-wide objects, built in one fixed order before any
// static object of the program (and before main) and destroyed at exit in
// exactly the reverse order: the command-manager, resource-manager and
// paint-manager holders, the built-in glyphs, the registered messages
// (ExtRegisteredMessages.h), the sound player's holder and gate, the shared
// cursors, the hook-chain registry and the menu tracking state
// (closed at exit: a menu still tracked goes, and the shared tip window).
//
// With the environment variable ORVO_GUI_STATICS_TRACE set (to anything but
// empty) each step writes "statics: start <step>" and "statics: exit <step>"
// lines to the standard output.
//
// Each layer keeps the storage of its own objects and offers their build
// and exit steps (the paint-manager holder in ExtPmHolder.h, the menu
// tracking state in MenuTrackingState.h, the cursors in ExtSharedCursor.h);
// this file only orders them, so it sits above every layer it starts.
//
// Functions in this file: ExtLibraryStaticsBuilt.
#ifndef ORVO_GUI_EXTLIBRARYSTATICS_H
#define ORVO_GUI_EXTLIBRARYSTATICS_H

#ifndef _WIN32
#error "ExtLibraryStatics.h is for the Windows builds"
#endif

#include "ExtSharedCursor.h"
#include "afxwin.h"

// True once every start-up step ran (false again once exit began).
bool ExtLibraryStaticsBuilt();

#endif  // ORVO_GUI_EXTLIBRARYSTATICS_H
