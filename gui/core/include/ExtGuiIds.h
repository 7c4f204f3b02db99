// Identifiers the GUI library's layers share: the looks' theme ids, the
// Windows XP colour schemes, the flags of a popup menu and the flags its
// track is started with. They live in the core so that every layer (the
// command icons, the paint managers, the menus, the controls that open
// menus) names them the same way.
//
// Enums in this file: ExtThemeId, ExtXpColorScheme, ExtMenuFlag,
// ExtMenuTrackFlag.
#ifndef ORVO_GUI_EXTGUIIDS_H
#define ORVO_GUI_EXTGUIIDS_H

// A paint manager's GetThemeId.
enum ExtThemeId : int {
  kExtThemeClassic = 29901,
  kExtThemeXp = 29902,
  // Office 2003, and the Office 2007 common part that inherits it.
  kExtThemeOffice2003 = 29903,
  // An Office look this library does not build; the caption rule of the
  // silver scheme names it beside Office 2003.
  kExtThemeOfficeAlt = 29905,
  kExtThemeOffice2007R1 = 29907,
  // A look this library does not build; tool buttons test for it (it adds
  // the extra width of a tool button instead of raising the width to it).
  kExtThemeToolbarAlt = 29910,
};

// The Windows XP colour scheme the paint-manager holder detected.
enum ExtXpColorScheme : int {
  kExtSchemeNone = 0,    // none, or not recognised
  kExtSchemeBlue = 1,    // Luna "normalcolor"
  kExtSchemeOlive = 2,   // Luna "homestead"
  kExtSchemeSilver = 3,  // Luna "metallic"
};

// The flags of a popup menu's content.
enum ExtMenuFlag : unsigned {
  kExtMenuTopLevel = 0x01,
  kExtMenuNeedsScrolling = 0x02,
  kExtMenuHasHidden = 0x04,
  kExtMenuShowAll = 0x08,
};

// The flags a popup menu's track is started with (TrackPopupMenu).
enum ExtMenuTrackFlag : unsigned {
  // Where the menu goes against the point or the opener's rectangle.
  kExtTrackAlignMask = 0x0F,
  kExtTrackAlignAtPoint = 0,
  kExtTrackAlignRightOf = 1,  // top edges level
  kExtTrackAlignCentreH = 2,
  kExtTrackAlignLeftOf = 3,  // top edges level
  kExtTrackAlignBelow = 4,   // left edges level
  kExtTrackAlignCentreV = 5,
  kExtTrackAlignAbove = 6,  // left edges level
  // Drawn joined to its opener always, or where the look joins menus.
  kExtTrackJoinAlways = 0x10,
  kExtTrackJoinByLook = 0x20,
  kExtTrackJoinMask = 0x30,
  kExtTrackSelectFirst = 0x40,
  // The track returns when the menu has closed (the object is deleted by
  // then).
  kExtTrackModal = 0x80,
  // Every item shown, the rarely used ones too.
  kExtTrackShowAll = 0x100,
  // The picked command is only stored at the caller's variable (which needs
  // kExtTrackModal: it is written only while the caller waits).
  kExtTrackReturnCommand = 0x200,
  kExtTrackNoCmdUI = 0x400,
  // The receiver is offered each item's drawing.
  kExtTrackCustomDraw = 0x800,
  kExtTrackNoShadow = 0x1000,
  kExtTrackHelpMode = 0x2000,
  // Shown without becoming the tracked menu (the caller keeps it).
  kExtTrackNoTrack = 0x4000,
  kExtTrackNoAnimation = 0x8000,
  // A palette of tool buttons in rows, navigated left and right.
  kExtTrackHorizontal = 0x10000,
  // The palette's background comes from the paint manager.
  kExtTrackPaletteBackground = 0x20000,
  kExtTrackTearOff = 0x40000,
};

#endif  // ORVO_GUI_EXTGUIIDS_H
