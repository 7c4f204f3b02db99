// Mouse button rules of a tracked popup menu.
#include "MenuMouseRules.h"

namespace menumouse {

namespace {

ButtonDecision Do(ButtonAction eAction) {
  ButtonDecision d;
  d.eAction = eAction;
  return d;
}

// A left release outside the menu: the top level closes (unless it lands
// on the bar button that opened it, which closed it already on the
// press); a sub-menu asks its parent.
ButtonDecision OutsideRelease(const ButtonEvent& e) {
  if (e.bOnItemTip) return Do(ButtonAction::kNothing);
  if (!e.bTopLevel) return Do(ButtonAction::kToParent);
  if (e.bClient && e.bBarTracking && e.bOnOpeningBarButton) return Do(ButtonAction::kNothing);
  return Do(ButtonAction::kDestroy);
}

ButtonDecision PseudoItem(const ButtonEvent& e) {
  if (!e.bUp) return Do(e.bTopLevel && e.bJoinedInExclude ? ButtonAction::kDestroy : ButtonAction::kNothing);
  switch (e.nHit) {
    case kHitScrollUp:
    case kHitScrollDown: return Do(ButtonAction::kScroll);
    case kHitExpand: return Do(e.bHiddenUnexpanded ? ButtonAction::kExpand : ButtonAction::kNothing);
    default: return Do(e.bClient && (e.bLeft || e.bRight) ? ButtonAction::kNothing : ButtonAction::kDestroy);
  }
}

ButtonDecision Item(const ButtonEvent& e) {
  if (!e.bUp) return Do(ButtonAction::kNothing);
  if (!e.bSelectable) return Do(ButtonAction::kDeselect);
  switch (e.eItem) {
    case menukeys::kItemInplaceEdit: {
      // A click on the field of a hidden edit is a click beside the edit:
      // it opens the edit there (only a shown edit takes clicks itself).
      if ((e.bClickOnEdit && e.bEditVisible) || e.bHelpMode) return Do(ButtonAction::kNothing);
      ButtonDecision d = Do(ButtonAction::kShowEdit);
      d.bShowEdit = e.bEditEnabled && !e.bEditVisible;
      return d;
    }
    case menukeys::kItemSubMenu: {
      if (e.bSubMenuOpen) return Do(ButtonAction::kNothing);
      ButtonDecision d = Do(ButtonAction::kOpenSubMenu);
      d.bDropCurrent = e.bCurrentHasEdit;
      return d;
    }
    case menukeys::kItemActionCallback: return Do(e.bHelpMode ? ButtonAction::kCommand : ButtonAction::kRunAction);
    case menukeys::kItemCommand: return Do(ButtonAction::kCommand);
    default: return Do(ButtonAction::kNothing);
  }
}

}  // namespace

ButtonDecision DecideButton(const ButtonEvent& e) {
  if (e.bOverOwnEdit) return Do(ButtonAction::kEditLetThrough);
  if (e.bUp && e.bLeft && !e.bInMenu) return OutsideRelease(e);
  if (e.bTearOffEnabled && e.nHit == kHitTearOff && !e.bUp) return Do(ButtonAction::kTearOff);
  // Outside (any message but a left release): a press on the opening
  // button of a joined top-level menu closes it, other releases close it
  // unless they are plain client left or right ones.
  if (!e.bInMenu) {
    ButtonEvent outside = e;
    outside.nHit = kHitNone;
    return PseudoItem(outside);
  }
  if (e.nHit < 0) return PseudoItem(e);
  return Item(e);
}

MoveDecision DecideMove(const MoveEvent& e) {
  MoveDecision d;
  if (e.bOverOwnEdit) {
    d.eAction = MoveAction::kEditLetThrough;
    return d;
  }
  if (e.bEditHasFocus) return d;  // typing goes on undisturbed
  if (!e.bInMenu) {
    if (!e.bTopLevel && !e.bParentTook) {
      d.eAction = MoveAction::kOfferToParent;
      return d;
    }
    if (!e.bTopLevel && e.bParentTook) {
      d.eAction = MoveAction::kLeaveToParent;
      d.bDestroy = !e.bParentLetThrough;
      return d;
    }
    d.eAction = MoveAction::kLeave;
    // The current item stays while its open sub-menu has a current item
    // (the cursor is on its way there).
    d.bDeselect = e.bFocusMenu && e.nCurrent >= 0 && e.nHover >= 0 && !e.bCurrentChildHasCurrent;
    return d;
  }
  switch (e.nHit) {
    case kHitExpand:
      d.eAction = MoveAction::kExpandRow;
      d.bFocus = e.bHoverTakesFocus;
      d.bArmExpand = e.bHoverTakesFocus && !e.bExpandHoverArmed;
      return d;
    case kHitTearOff:
      if (!e.bTearOffEnabled) break;
      d.eAction = MoveAction::kTearOffBar;
      d.bFocus = true;
      d.bShowTip = e.bTipsOn && e.bFocusMenu;
      return d;
    case kHitScrollUp:
    case kHitScrollDown: d.eAction = MoveAction::kScroll; return d;
    default: break;
  }
  if (e.nHit < 0 || !e.bSelectable) {
    d.eAction = MoveAction::kDeselect;
    d.bFocus = true;
    return d;
  }
  if (e.nHit == e.nCurrent) return d;
  d.eAction = MoveAction::kSelect;
  d.bFocus = true;
  if (e.eItem == menukeys::kItemSubMenu) {
    d.bHideTip = true;
    d.bArmPending = !e.bSubMenuOpen;
  } else {
    d.bShowTip = e.bTipsOn && !e.bReceiverCoversTip && e.bFocusMenu;
  }
  return d;
}

UINT PromptIdForCommand(UINT nCmdId, bool bCommandItem) {
  if (!bCommandItem || nCmdId == 0 || static_cast<int>(nCmdId) < 0) return kIdlePromptId;
  // The framework's prompts of the system commands.
  static const struct {
    UINT nSysCmd, nPrompt;
  } kSystem[] = {{0xF000, 0xEF00}, {0xF010, 0xEF01}, {0xF020, 0xEF02}, {0xF030, 0xEF03}, {0xF040, 0xEF04},
                 {0xF050, 0xEF05}, {0xF060, 0xEF06}, {0xF120, 0xEF12}, {0xF130, 0xEF13}};
  if (nCmdId >= 0xF000) {
    for (const auto& entry : kSystem)
      if (entry.nSysCmd == nCmdId) return entry.nPrompt;
    return kIdlePromptId;
  }
  return nCmdId;
}

}  // namespace menumouse
