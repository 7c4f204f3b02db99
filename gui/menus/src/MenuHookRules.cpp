#include "MenuHookRules.h"

namespace menuhooks {

namespace {

// Message numbers of the mouse (the Windows values).
struct MouseEntry {
  unsigned nMessage;
  MouseKind nKind;
  bool bClientDown;
};

constexpr MouseEntry kMouseTable[] = {
    {0x0200, kMouseMove, false},    // WM_MOUSEMOVE
    {0x020A, kMouseWheel, false},   // WM_MOUSEWHEEL
    {0x0201, kMouseButton, true},   // WM_LBUTTONDOWN
    {0x0202, kMouseButton, false},  // WM_LBUTTONUP
    {0x0204, kMouseButton, true},   // WM_RBUTTONDOWN
    {0x0205, kMouseButton, false},  // WM_RBUTTONUP
    {0x0207, kMouseButton, true},   // WM_MBUTTONDOWN
    {0x0208, kMouseButton, false},  // WM_MBUTTONUP
    {0x00A1, kMouseButton, false},  // WM_NCLBUTTONDOWN
    {0x00A2, kMouseButton, false},  // WM_NCLBUTTONUP
    {0x00A4, kMouseButton, false},  // WM_NCRBUTTONDOWN
    {0x00A5, kMouseButton, false},  // WM_NCRBUTTONUP
    {0x00A7, kMouseButton, false},  // WM_NCMBUTTONDOWN
    {0x00A8, kMouseButton, false},  // WM_NCMBUTTONUP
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
