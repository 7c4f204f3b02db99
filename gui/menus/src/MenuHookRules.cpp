#include "MenuHookRules.h"

namespace menuhooks {

namespace {

enum Phase { kPhaseNone, kPhaseDown, kPhaseUp, kPhaseDouble };
enum Button { kNoButton, kLeft, kRight, kMiddle };

// Message numbers of the mouse (the Windows values).
struct MouseEntry {
  unsigned nMessage;
  MouseKind nKind;
  bool bClientDown;
  Button eButton;
  Phase ePhase;
};

constexpr MouseEntry kMouseTable[] = {
    {0x0200, kMouseMove, false, kNoButton, kPhaseNone},  // WM_MOUSEMOVE
    {0x020A, kMouseWheel, false, kNoButton, kPhaseNone}, // WM_MOUSEWHEEL
    {0x0201, kMouseButton, true, kLeft, kPhaseDown},     // WM_LBUTTONDOWN
    {0x0202, kMouseButton, false, kLeft, kPhaseUp},      // WM_LBUTTONUP
    {0x0203, kMouseOther, false, kLeft, kPhaseDouble},   // WM_LBUTTONDBLCLK
    {0x0204, kMouseButton, true, kRight, kPhaseDown},    // WM_RBUTTONDOWN
    {0x0205, kMouseButton, false, kRight, kPhaseUp},     // WM_RBUTTONUP
    {0x0206, kMouseOther, false, kRight, kPhaseDouble},  // WM_RBUTTONDBLCLK
    {0x0207, kMouseButton, true, kMiddle, kPhaseDown},   // WM_MBUTTONDOWN
    {0x0208, kMouseButton, false, kMiddle, kPhaseUp},    // WM_MBUTTONUP
    {0x0209, kMouseOther, false, kMiddle, kPhaseDouble}, // WM_MBUTTONDBLCLK
    {0x00A1, kMouseButton, false, kLeft, kPhaseDown},    // WM_NCLBUTTONDOWN
    {0x00A2, kMouseButton, false, kLeft, kPhaseUp},      // WM_NCLBUTTONUP
    {0x00A3, kMouseOther, false, kLeft, kPhaseDouble},   // WM_NCLBUTTONDBLCLK
    {0x00A4, kMouseButton, false, kRight, kPhaseDown},   // WM_NCRBUTTONDOWN
    {0x00A5, kMouseButton, false, kRight, kPhaseUp},     // WM_NCRBUTTONUP
    {0x00A6, kMouseOther, false, kRight, kPhaseDouble},  // WM_NCRBUTTONDBLCLK
    {0x00A7, kMouseButton, false, kMiddle, kPhaseDown},  // WM_NCMBUTTONDOWN
    {0x00A8, kMouseButton, false, kMiddle, kPhaseUp},    // WM_NCMBUTTONUP
    {0x00A9, kMouseOther, false, kMiddle, kPhaseDouble}, // WM_NCMBUTTONDBLCLK
};

const MouseEntry* Find(unsigned nMessage) {
  for (const MouseEntry& entry : kMouseTable)
    if (entry.nMessage == nMessage) return &entry;
  return nullptr;
}

}  // namespace

MouseKind ClassifyMouse(unsigned nMessage) {
  const MouseEntry* p = Find(nMessage);
  return p != nullptr ? p->nKind : kMouseOther;
}

bool IsClientButtonDown(unsigned nMessage) {
  const MouseEntry* p = Find(nMessage);
  return p != nullptr && p->bClientDown;
}

ClosingClickAction DecideClosingClick(const ClosingClick& armed, unsigned nMessage, int x, int y,
                                      unsigned long nElapsedMs) {
  if (nElapsedMs > kClosingClickMs) return kClosingEnd;
  const MouseEntry* pEvent = Find(nMessage);
  const MouseEntry* pDown = Find(armed.nDown);
  if (pEvent == nullptr || pDown == nullptr || pEvent->ePhase == kPhaseNone) return kClosingPassOn;
  // The closing press itself, as it goes on past the hook that closed the
  // menu.
  if (nMessage == armed.nDown && x == armed.x && y == armed.y) return kClosingPassOn;
  if (pEvent->ePhase == kPhaseUp) return pEvent->eButton == pDown->eButton ? kClosingEat : kClosingPassOn;
  return kClosingEnd;  // another press (or double-click)
}

KeyAction DecideKey(const KeyFacts& facts) {
  if (facts.bMenuLive) {
    if (facts.bKeyUp) return kKeyEat;
    return facts.bAdmitted ? kKeyHandle : kKeyEat;
  }
  // Hooks still installed but no live menu: releasing a modifier cancels the
  // tracking; a menu bar's own tracking keeps its keys.
  if (!facts.bBarTracking && facts.bKeyUp && facts.bModifierOrAlt) return kKeyCancel;
  return kKeyEat;
}

}  // namespace menuhooks
