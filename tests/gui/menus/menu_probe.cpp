/*
 * Finds a message's name by testing it against each entry of the library's message list, and an
 * item's centre by halving its rectangle before mapping it to the screen.
 */
#include "menu_probe.h"

#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"

namespace menuhost {

std::string NameOf(UINT nMessage) {
  for (int i = 0; i < kExtMsgCount; ++i)
    if (ExtIsMessage(nMessage, static_cast<ExtMsg>(i))) {
      const std::string strName = g_ExtMsgNames[i];
      // Without a colon, rfind gives npos, and npos + 1 wraps to 0, keeping the whole name.
      return strName.substr(strName.rfind(':') + 1);
    }
  return std::string();
}

POINT ItemCentre(CExtPopupMenuWnd* pMenu, int nIndex) {
  RECT rc{0, 0, 0, 0};
  pMenu->GetItemRect(nIndex, rc, false);
  POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(pMenu->GetSafeHwnd(), &pt);
  return pt;
}

}  // namespace menuhost
