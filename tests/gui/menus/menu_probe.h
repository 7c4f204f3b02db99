// What the menu test programs ask of a menu without a test framework: the
// short name of a registered menu message and where an item lies on the
// screen. Shared by the menuhost fixture and the real-input menu host.
#pragma once

#include <windows.h>

#include <string>

class CExtPopupMenuWnd;

namespace menuhost {

// The short name of a registered library message ("g_nMsgTearOff"),
// empty for any other message.
std::string NameOf(UINT nMessage);
// The centre of an item (or pseudo item) of a level, in screen coordinates.
POINT ItemCentre(CExtPopupMenuWnd* pMenu, int nIndex);

}  // namespace menuhost
