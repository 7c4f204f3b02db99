// The colour roles a paint manager's GetColor answers beside the table
// positions (ids below 1000, the system colour indexes first): the classic
// roles 1000-1021, which the classic look maps to system colours, the XP
// roles 2000-2011, which the XP look computes, and the Office roles
// 3000-3035 of the Office 2003 and 2007 looks. Each look decides what a
// role looks like (ExtPmLookColors.h); painters name the role they need.
//
// The positions of the system colours the painters mix with roles are
// named here too (a conditional of a role and a plain number would mix an
// enumeration with an integer).
//
// The classic roles come in pairs: the first of a pair is the colour of an
// element at rest ("out"), the second the colour of a hot or pressed one
// ("in"), as the 3D frames show (a raised frame 1004/1006, a pressed one
// 1007/1005).
//
// Enums in this file: ExtPmColorRole.
#ifndef ORVO_GUI_EXTPMCOLORROLES_H
#define ORVO_GUI_EXTPMCOLORROLES_H

enum ExtPmColorRole : int {
  // Table positions that hold system colours (Win32 system colour indexes),
  // named for the painters that mix them with roles.
  kExtSysClrWindow = 5,          // COLOR_WINDOW
  kExtSysClrWindowText = 8,      // COLOR_WINDOWTEXT
  kExtSysClrHighlight = 13,      // COLOR_HIGHLIGHT
  kExtSysClrHighlightText = 14,  // COLOR_HIGHLIGHTTEXT
  kExtSysClr3dFace = 15,         // COLOR_3DFACE
  kExtSysClr3dShadow = 16,       // COLOR_3DSHADOW
  kExtSysClrBtnText = 18,        // COLOR_BTNTEXT
  kExtSysClr3dHilight = 20,      // COLOR_3DHIGHLIGHT
  kExtSysClr3dDkShadow = 21,     // COLOR_3DDKSHADOW
  kExtSysClr3dLight = 22,        // COLOR_3DLIGHT

  // Classic roles (the system colour of the classic look in brackets).
  kExtClr3dFaceOut = 1000,      // the face of bars, dialogs and dockers [3D face]
  kExtClr3dFaceIn = 1001,       // a hot or pressed face [3D face]
  kExtClr3dLightOut = 1002,     // [3D light]
  kExtClr3dLightIn = 1003,      // [3D light]
  kExtClr3dHilightOut = 1004,   // the light edge of a raised frame [3D highlight]
  kExtClr3dHilightIn = 1005,    // the light edge of a pressed frame; selected text [3D highlight]
  kExtClr3dShadowOut = 1006,    // the dark edge of a raised frame [3D shadow]
  kExtClr3dShadowIn = 1007,     // the dark edge of a pressed frame [3D shadow]
  kExtClr3dDkShadowOut = 1008,  // the outer dark edge of a raised frame [3D dark shadow]
  kExtClr3dDkShadowIn = 1009,   // [3D dark shadow]
  kExtClrTextOut = 1010,        // text, glyphs and outlines [window text]
  kExtClrTextIn = 1011,         // [window text]
  kExtClrWindowOut = 1012,      // [window]
  kExtClrWindowIn = 1013,       // [window]
  kExtClrWindowTextOut = 1014,  // [window text]
  kExtClrWindowTextIn = 1015,   // [window text]
  kExtClrSelTextOut = 1016,     // [highlight text]
  kExtClrSelTextIn = 1017,      // [highlight text]
  kExtClr3dFaceOut2 = 1018,     // [3D face]
  kExtClrSelectionOut = 1019,   // [highlight]
  kExtClr3dFaceIn2 = 1020,      // [3D face]
  kExtClrSelectionIn = 1021,    // [highlight]

  // XP roles.
  kExtXpClrBarFace = 2000,                // bars, menu windows and inactive captions at rest
  kExtXpClrLightFace = 2001,              // menu rows, the XP base face, the base of disabled icons
  kExtXpClrSeparator = 2002,              // one-pixel separator lines
  kExtXpClrHotPushedFace = 2003,          // the fill of a hot and pressed (or selected) element
  kExtXpClrHotBorder = 2004,              // the one-colour frame of a hot element
  kExtXpClrRarelyUsedFace = 2005,         // the icon gutter of rarely used menu items
  kExtXpClrPushedText = 2006,             // text and arrows on a pressed element
  kExtXpClrMenuBorder = 2007,             // the frame of menus and tips
  kExtXpClrFloatBorderA = 2008,           // a floating bar's border with the caption flag A
  kExtXpClrFloatBorderB = 2009,           // a floating bar's border without it
  kExtXpClrControlBorder = 2010,          // the frame of an enabled field
  kExtXpClrControlBorderDisabled = 2011,  // the frame of a disabled field

  // Office 2003 / 2007 roles (in brackets the system colour the plain,
  // unthemed Office 2003 look takes).
  kExt2003ClrBackLight = 3000,              // docker and bar backgrounds, the light end
  kExt2003ClrBackDark = 3001,               // docker and bar backgrounds, the dark end
  kExt2003ClrGripperLight = 3002,           // gripper and tear-off dots, the light shadow
  kExt2003ClrGripperDark = 3003,            // gripper and tear-off dots
  kExt2003ClrExpandLight = 3004,            // the expand button at rest, the top or left end
  kExt2003ClrExpandDark = 3005,             // the expand button at rest, the bottom or right end
  kExt2003ClrHotLight = 3006,               // a hot expand button, the top or left end
  kExt2003ClrHotDark = 3007,                // a hot expand button, the bottom or right end
  kExt2003ClrPushedLight = 3008,            // a pressed expand button, the bottom or right end
  kExt2003ClrPushedDark = 3009,             // a pressed expand button, the top or left end
  kExt2003ClrLight = 3010,                  // the light line of separators; bar gradients' light end
  kExt2003ClrDark = 3011,                   // the dark line of separators
  kExt2003ClrWindow = 3012,                 // [window]
  kExt2003ClrText = 3013,                   // [button text]
  kExt2003ClrShadow = 3014,                 // [3D shadow]
  kExt2003ClrGradientLight = 3015,          // toolbar and menu gutter gradients, light
  kExt2003ClrGradientMid = 3016,            // toolbar and menu gutter gradients, middle
  kExt2003ClrGradientDark = 3017,           // toolbar and menu gutter gradients, dark
  kExt2003ClrRarelyUsedLight = 3018,        // the gutter gradient of rarely used items, light
  kExt2003ClrRarelyUsedMid = 3019,          // the gutter gradient of rarely used items, middle
  kExt2003ClrRarelyUsedDark = 3020,         // the gutter gradient of rarely used items, dark
  kExt2003ClrButtonHotFirst = 3021,         // a hot bar button's gradient
  kExt2003ClrButtonHotSecond = 3022,        // its other end
  kExt2003ClrButtonPushedFirst = 3023,      // a pressed bar button's gradient; a checked icon cell
  kExt2003ClrButtonPushedSecond = 3024,     // its other end
  kExt2003ClrButtonHotPushedFirst = 3025,   // a hot, pressed bar button's gradient; a selected checked icon cell
  kExt2003ClrButtonHotPushedSecond = 3026,  // its other end
  kExt2003ClrEdge1 = 3027,                  // edge shades [3D shadow]
  kExt2003ClrEdge2 = 3028,                  // [3D light]
  kExt2003ClrEdge3 = 3029,                  // [3D shadow]
  kExt2003ClrEdge4 = 3030,                  // [3D highlight]
  kExt2003ClrEdge5 = 3031,                  // [3D light]
  kExt2003ClrEdge6 = 3032,                  // [3D highlight]
  kExt2003ClrEdge7 = 3033,                  // [3D light]
  kExt2003ClrBadgeHigh = 3034,              // the menu expand row's badge, its highlight
  kExt2003ClrBadgeBase = 3035,              // the menu expand row's badge, its base

  kExtClrFirstRole = kExtClr3dFaceOut,
  kExtClrLastClassicRole = kExtClrSelectionIn,
  kExtXpClrFirstRole = kExtXpClrBarFace,
  kExtXpClrLastRole = kExtXpClrControlBorderDisabled,
  kExt2003ClrFirstRole = kExt2003ClrBackLight,
  kExt2003ClrLastRole = kExt2003ClrBadgeBase,
};

#endif  // ORVO_GUI_EXTPMCOLORROLES_H
