#include "pm_stand_ins.h"

IMPLEMENT_DYNAMIC(CExtBarColorButton, CExtBarButton)
IMPLEMENT_DYNAMIC(CExtMiniDockFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CExtStatusControlBar, CObject)
