/*
 * Defines the floating frame's run-time class, so IsKindOf can recognise it.
 */
#include "pm_stand_ins.h"

IMPLEMENT_DYNAMIC(CExtMiniDockFrameWnd, CWnd)
