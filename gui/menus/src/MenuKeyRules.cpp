// Key rules of a tracked popup menu.
#include "MenuKeyRules.h"

#include "ExtPopupMenuCore.h"
#include "MenuNavigation.h"

#ifdef _WIN32
static_assert(menukeys::kKeyLeft == VK_LEFT && menukeys::kKeyF4 == VK_F4 && menukeys::kKeyAlt == VK_MENU &&
                  menukeys::kKeyInsert == VK_INSERT && menukeys::kKeyPageDown == VK_NEXT,
              "the key rules use Windows' virtual-key values");
#endif

namespace menukeys {

namespace {

KeyDecision Do(KeyAction eAction, int nCode = 0) { return KeyDecision{eAction, nCode}; }

// An in-place edit with the focus gets the editing keys as the edit's own
// commands (the hook sees them before the edit would); Alt leaves the menu.
KeyDecision EditKey(const KeyContext& ctx) {
  const int k = ctx.nKey;
  if (ctx.bAlt || k == kKeyAlt) return Do(KeyAction::kEditCancelMode);
  if (k == kKeyEscape) return Do(KeyAction::kEditFocusMenu);
  if (ctx.bCtrl && (k == kKeyInsert || k == kKeyC)) return Do(KeyAction::kEditCopy);
  if (ctx.bCtrl && k == kKeyX) return Do(KeyAction::kEditCut);
  if (k == kKeyDelete) return Do(ctx.bShift ? KeyAction::kEditCut : KeyAction::kEditDeleteSelection);
  if ((ctx.bCtrl && k == kKeyV) || (ctx.bShift && k == kKeyInsert)) return Do(KeyAction::kEditPaste);
  if (ctx.bCtrl && k == kKeyA) return Do(KeyAction::kEditSelectAll);
  return Do(KeyAction::kLetThrough);
}

// The previous or next drop-down of the bar, mirrored in a right-to-left
// layout (the bar's order is mirrored too).
KeyAction BarNeighbour(const KeyContext& ctx, bool bNext) {
  return bNext != ctx.bRightToLeft ? KeyAction::kPostNext : KeyAction::kPostPrev;
}

KeyDecision Left(const KeyContext& ctx) {
  if (ctx.bPalette && ctx.eCurrent != kItemNone) return Do(KeyAction::kNavigate, menunav::kCodePrev);
  if (!ctx.bTopLevel) return Do(KeyAction::kCloseLevel);
  if (ctx.bBarTracking) return Do(BarNeighbour(ctx, false));
  return Do(KeyAction::kConsume);
}

KeyDecision Right(const KeyContext& ctx) {
  const bool bSubMenu = ctx.eCurrent == kItemSubMenu;
  if (ctx.bPalette && ctx.eCurrent != kItemNone && !bSubMenu) return Do(KeyAction::kNavigate, menunav::kCodeNext);
  if (bSubMenu && !ctx.bCurrentSubMenuOpen) return Do(KeyAction::kOpenCurrent);
  if (ctx.bTopLevel && ctx.bBarTracking) return Do(BarNeighbour(ctx, true));
  return Do(KeyAction::kConsume);
}

// Up and Down: the row above or below in a palette when the current item
// is icon-only (or there is none), else the previous or next item.
KeyDecision UpDown(const KeyContext& ctx, bool bDown) {
  if (bDown && ctx.bCtrl && ctx.bExpandShown) return Do(KeyAction::kExpand);
  if (ctx.bPalette && (ctx.eCurrent == kItemNone || ctx.bCurrentIconOnly))
    return Do(KeyAction::kNavigate, bDown ? menunav::kCodeRowBelow : menunav::kCodeRowAbove);
  return Do(KeyAction::kNavigate, bDown ? menunav::kCodeNext : menunav::kCodePrev);
}

}  // namespace

KeyDecision DecideKey(const KeyContext& ctxIn) {
  KeyContext ctx = ctxIn;
  if (ctx.bEditHasFocus && !(ctx.nKey == kKeyEnter && ctx.eCurrent == kItemInplaceEdit)) return EditKey(ctx);
  if (ctx.bRightToLeft && ctx.nKey == kKeyLeft)
    ctx.nKey = kKeyRight;
  else if (ctx.bRightToLeft && ctx.nKey == kKeyRight)
    ctx.nKey = kKeyLeft;
  switch (ctx.nKey) {
    case kKeyEnter: return Do(KeyAction::kEnter);
    case kKeyAlt: return Do(KeyAction::kEndTracking);
    case kKeyEscape: return Do(ctx.bTopLevel ? KeyAction::kEndTracking : KeyAction::kCloseLevel);
    case kKeySpace: return Do(KeyAction::kConsume);
    case kKeyPageUp:
    case kKeyPageDown: return Do(KeyAction::kPassOn);
    case kKeyLeft: return Left(ctx);
    case kKeyRight: return Right(ctx);
    case kKeyUp: return UpDown(ctx, false);
    case kKeyDown: return UpDown(ctx, true);
    case kKeyF4:
      return Do(ctx.eCurrent == kItemInplaceEdit && ctx.bCurrentEditDropDown && !ctx.bCurrentSubMenuOpen
                    ? KeyAction::kOpenCurrent
                    : KeyAction::kPassOn);
    default:
      // Shift and Ctrl chords are the application's, not mnemonics.
      return Do(ctx.bShift || ctx.bCtrl ? KeyAction::kPassOn : KeyAction::kMnemonic);
  }
}

EnterAction DecideEnter(const EnterContext& ctx) {
  switch (ctx.eCurrent) {
    case kItemNone: return EnterAction::kSelectDefault;
    case kItemActionCallback: return ctx.bHelpMode ? EnterAction::kCommand : EnterAction::kRunAction;
    case kItemSubMenu: return EnterAction::kOpenSubMenu;
    case kItemCommand: return EnterAction::kCommand;
    case kItemInplaceEdit:
      if (!ctx.bEditExists || !ctx.bEditEnabled) return EnterAction::kNothing;
      return ctx.bEditVisible ? EnterAction::kEditLetThrough : EnterAction::kEditShow;
  }
  return EnterAction::kNothing;
}

MnemonicDecision DecideMnemonic(const ExtPopupMenuCore& menu, char ch, int nCurrent) {
  MnemonicDecision d;
  if (nCurrent < 0 || nCurrent >= menu.ItemGetCount()) nCurrent = -1;
  const int nFound = menu.ItemFindByAccessChar(ch, nCurrent);
  if (nFound >= 0 && nFound != nCurrent) {
    d.bPassOn = false;
    d.nSelect = nFound;
    // Activated only when no other item shares the key.
    if (menu.ItemFindByAccessChar(ch, nFound) < 0) d.nActivate = nFound;
    return d;
  }
  if (nCurrent >= 0 && menu.ItemFindByAccessChar(ch, -1) == nCurrent) {
    d.bPassOn = false;
    d.nActivate = nCurrent;
  }
  return d;
}

}  // namespace menukeys
