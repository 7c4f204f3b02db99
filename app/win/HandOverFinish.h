// Ends the window of a hand-over process: shows the end's box (the
// window's own or the application's) and posts WM_QUIT with its exit code.
//
// Functions in this file: FinishHandOver.
#ifndef ORVO_APP_HANDOVERFINISH_H
#define ORVO_APP_HANDOVERFINISH_H

#include "HandOverEnd.h"

#include <afxwin.h>

#include <optional>

void FinishHandOver(CWnd& window, const orvo::app::HandOverEnd& end);
// Nothing for no end (the window had ended already).
void FinishHandOver(CWnd& window, const std::optional<orvo::app::HandOverEnd>& end);

#endif  // ORVO_APP_HANDOVERFINISH_H
