// Extensions beside the window layer. Control bars, docking and MDI frames
// are added here with the docking layer; for now the header gives what the
// window layer has (frames are in afxwin.h).
#ifndef ORVO_AFXEXT_H
#define ORVO_AFXEXT_H

#include "afxwin.h"

#endif  // ORVO_AFXEXT_H
