// The parameter records of the button-like painters: the caller builds one
// on its stack and passes it by pointer; the painter may clear some of its
// flags but owns nothing in it. Booleans are single bits, colours of -1
// mean "the look's own".
//
// The records are plain data and build natively too, so that the decisions
// the painters take from them (ExtPmButtonLogic.h) are tested without GDI.
//
// Classes in this file: PushButtonPaintData, CheckRadioPaintData,
// NcAreaButtonPaintData, ControlFramePaintData, ComboFramePaintData,
// ControlFieldPaintData, MenuItemPaintData, MenuIconFrameItem, DockingCaptionPaintData,
// ControlBarBordersPaintData, StatusPanePaintData, ExtPmBarButtonFacts,
// ExtPmCaptionFacts, ExtPmControlBarFacts, ExtPmMiniFrameFacts,
// ExtPmStatusBarFacts, ExtPmToolbarFacts, ExtPmPopupFacts.
#ifndef ORVO_GUI_EXTPMPAINTDATA_H
#define ORVO_GUI_EXTPMPAINTDATA_H

#include <initializer_list>

#include "ExtGdiTypes.h"
#include "afxobject.h"
#include "afxstr.h"

#ifndef _WIN32
#ifndef ORVO_NATIVE_HFONT_DECLARED
#define ORVO_NATIVE_HFONT_DECLARED
typedef struct HFONT__* HFONT;
#endif
#endif

class CExtCmdIcon;

// DrawText alignment bits that TextFormat carries (values of DT_CENTER,
// DT_RIGHT and DT_VCENTER) and the ContentAlign bits derived from them.
enum : UINT {
  kExtTextCenter = 0x01,
  kExtTextRight = 0x02,
  kExtTextVCenter = 0x08,
  kExtAlignCenterH = 0x01,
  kExtAlignRight = 0x02,
  kExtAlignCenterV = 0x04,
};

struct PushButtonPaintData {
  PushButtonPaintData();
  PushButtonPaintData(CObject* pSource, bool bHorizontal, const RECT& rc, const char* pszText, CExtCmdIcon* pIcon,
                      bool bFlat, bool bHover, bool bPushed, bool bExtraState, bool bEnabled, bool bDrawBorder,
                      bool bDrawFocusRect, bool bDefaultButton, UINT nTextFormat, HFONT hFont, bool bDropDown,
                      UINT nSysCmdId, bool bTransparentBackground);

  // 1 centred, 2 right (without 1), plus 4 when vertically centred.
  static UINT ContentAlignOf(UINT nTextFormat);
#ifdef _WIN32
  // The mirrored layout: forced, a popup menu's own layout, or a bar
  // button's bar in a right-to-left user interface or window.
  bool IsRightToLeft() const;
#endif

  CObject* Source = nullptr;
  LPARAM LParam = 0;
  RECT Rect{0, 0, 0, 0};
  const char* Text = "";
  CExtCmdIcon* Icon = nullptr;
  UINT TextFormat = 0;
  HFONT Font = nullptr;
  UINT SysCmdId = 0;
  // Flag byte 1.
  BYTE Horizontal : 1;
  BYTE Flat : 1;
  BYTE Hover : 1;
  BYTE Pushed : 1;
  BYTE Unused1 : 1;
  BYTE ExtraState : 1;
  BYTE Enabled : 1;
  BYTE DrawBorder : 1;
  // Flag byte 2.
  BYTE DrawFocusRect : 1;
  BYTE DefaultButton : 1;
  BYTE DropDown : 1;
  BYTE TransparentBackground : 1;
  BYTE SeparatedDropDown : 1;
  BYTE PushedDropDown : 1;
  BYTE Unused2 : 1;
  BYTE WordBreak : 1;
  COLORREF ClrDisabledText = COLORREF(-1);
  COLORREF ClrNormalText = COLORREF(-1);
  COLORREF ClrHoverText = COLORREF(-1);
  COLORREF ClrPushedText = COLORREF(-1);
  COLORREF ClrDisabledIcon = COLORREF(-1);
  COLORREF ClrBackground = COLORREF(-1);
  UINT ContentAlign = 0;
  // Flag byte 3.
  BYTE NoEmbossDisabledText : 1;
  BYTE ForceRightToLeft : 1;
  BYTE RtlReading : 1;
  BYTE Unused3 : 5;
};

// Check boxes and radio buttons: State is 0-11, three check states (off,
// on, indeterminate) times four interaction states (normal, pressed, hot,
// disabled).
struct CheckRadioPaintData {
  enum : UINT {
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
    kAlignHorizontalMask = 3,
    kAlignTop = 4,
    kAlignBottom = 16,
    kAlignVerticalMask = 0x1C,
  };

  CheckRadioPaintData();
  CheckRadioPaintData(CObject* pSource, int nState, const RECT& rc, const char* pszText, UINT nTextAlign,
                      HFONT hFont, bool bBoxOnRight, bool bMultiLine, bool bHover, bool bPushed, bool bEnabled,
                      bool bDrawFocusRect);

  int State = 0;
  CObject* Source = nullptr;
  LPARAM LParam = 0;
  RECT Rect{0, 0, 0, 0};
  const char* Text = nullptr;
  UINT TextAlign = 0;
  HFONT Font = nullptr;
  UINT BoxOnRight : 1;
  UINT MultiLine : 1;
  UINT Hover : 1;
  UINT Pushed : 1;
  UINT Enabled : 1;
  UINT DrawFocusRect : 1;
  UINT UnusedFlags : 26;
  COLORREF ClrDisabledText = COLORREF(-1);
  COLORREF ClrNormalText = COLORREF(-1);
  COLORREF ClrHoverText = COLORREF(-1);
  COLORREF ClrPushedText = COLORREF(-1);
  RECT BoxRect{0, 0, 0, 0};
};

// A small button in a docking bar's caption.
struct NcAreaButtonPaintData {
  NcAreaButtonPaintData(CObject* pSource, const RECT& rc, int nGlyphIndex, bool bHover, bool bPushed, bool bEnabled,
                        bool bLightCaption, bool bActiveCaption, bool bNoExpand);

  CObject* Source = nullptr;
  LPARAM LParam = 0;
  RECT Rect{0, 0, 0, 0};
  int GlyphIndex = 0;
  BYTE Hover : 1;
  BYTE Pushed : 1;
  BYTE Enabled : 1;
  BYTE LightCaption : 1;
  BYTE ActiveCaption : 1;
  BYTE NoExpand : 1;
  BYTE Unused : 2;
};

// The frame round a themed edit; Rect is its client area and the frame is
// drawn outside it.
struct ControlFramePaintData {
  ControlFramePaintData(CObject* pSource, const RECT& rc, bool bFirst, bool bHover, bool bEnabled, bool bFocused,
                        bool bReadOnly);

  CObject* Source = nullptr;
  LPARAM LParam = 0;
  RECT Rect{0, 0, 0, 0};
  BYTE First : 1;  // passed by callers; no painter reads it
  BYTE Hover : 1;
  BYTE Enabled : 1;
  BYTE Focused : 1;
  BYTE ReadOnly : 1;
  BYTE Unused : 3;
};

// A field with a drop-down button at its right end.
struct ComboFramePaintData {
  ComboFramePaintData(CObject* pSource, const RECT& rc, bool bHover, bool bPushed, bool bEnabled);

  // Hot when the field is hovered or its button is down.
  bool IsHot() const { return m_bHover || m_bPushed; }

  CObject* m_pSource = nullptr;
  LPARAM m_lParam = 0;
  RECT m_rcField{0, 0, 0, 0};
  BYTE m_bHover : 1;
  BYTE m_bPushed : 1;
  BYTE m_bEnabled : 1;
  BYTE m_nUnused : 5;
  COLORREF m_clrField = COLORREF(-1);
  COLORREF m_clrBorder = COLORREF(-1);
  COLORREF m_clrHotBorder = COLORREF(-1);
  // Set by callers that draw their own outer border (the field services).
  BYTE m_bNoOuterBorder : 1;
  BYTE m_nUnused2 : 7;
};

// A text field with an optional drop-down button at its right end.
struct ControlFieldPaintData {
  ControlFieldPaintData(CObject* pSource, UINT nTextFormat, const char* pszText, const RECT& rcField,
                        const RECT& rcText, bool bDropDown, bool bHover, bool bPushed, bool bEnabled);

  CObject* Source = nullptr;
  LPARAM LParam = 0;
  UINT TextFormat = 0;  // DrawText flags of the text
  CString Text;
  RECT FieldRect{0, 0, 0, 0};  // the whole field with its button
  RECT TextRect{0, 0, 0, 0};
  BYTE DropDown : 1;
  BYTE Hover : 1;
  BYTE Pushed : 1;
  BYTE Enabled : 1;
  BYTE Unused : 4;
};

// One menu row for CExtPaintManager::PaintMenuItem: the caller fills it,
// the painter only reads it. Null texts are empty strings.
struct MenuItemPaintData {
  MenuItemPaintData();
  MenuItemPaintData(CObject* pSource, const RECT& rcItem, const RECT& rcBackground, int nIconAreaWidth,
                    const char* pszText, const char* pszAccelText, CExtCmdIcon* pIcon, bool bPopup,
                    bool bSelected, bool bChecked, bool bRadio, bool bIndeterminate, bool bEnabled,
                    bool bRarelyUsed, bool bRarelyUsedPrev, bool bRarelyUsedNext, UINT nSysCmdId, HFONT hFont);

  CObject* Source = nullptr;
  LPARAM LParam = 0;
  RECT ItemRect{0, 0, 0, 0};
  RECT BackgroundRect{0, 0, 0, 0};
  int IconAreaWidth = 0;
  const char* Text = "";
  const char* AccelText = "";
  CExtCmdIcon* Icon = nullptr;
  // Flag byte 1.
  BYTE Popup : 1;
  BYTE Selected : 1;
  BYTE Checked : 1;
  BYTE Radio : 1;
  BYTE Indeterminate : 1;  // handed on by the menus; not read by the painters
  BYTE Enabled : 1;
  BYTE RarelyUsed : 1;
  BYTE RarelyUsedPrev : 1;
  // Flag byte 2.
  BYTE RarelyUsedNext : 1;
  BYTE NoIconArea : 1;
  BYTE ArrowGlyph : 1;
  BYTE SplitPopup : 1;
  BYTE IconAreaCheckBox : 1;
  BYTE IconAreaChecked : 1;
  BYTE Reserved : 2;
  UINT SysCmdId = 0;
  HFONT Font = nullptr;
  RECT FieldRect{0, 0, 0, 0};
  CString FieldText;
  BYTE FieldPressed : 1;
  BYTE FieldUnused : 7;
  COLORREF IconOption = COLORREF(-1);
  // Mirrors the row (else the source menu's own layout decides).
  bool ForceRightToLeft = false;
};

// The frame round a control bar's client area: Outer is the bar's window
// rectangle and Inner its client rectangle, both in window coordinates;
// Inner is left unpainted.
struct ControlBarBordersPaintData {
  ControlBarBordersPaintData(CObject* pSource, const RECT& rcOuter, const RECT& rcInner, bool bActive, bool bFloating,
                             bool bCaptionA, bool bCaptionB);

  CObject* Source = nullptr;
  LPARAM LParam = 0;
  RECT Outer{0, 0, 0, 0};
  RECT Inner{0, 0, 0, 0};
  BYTE Active : 1;
  BYTE Floating : 1;
  // Both set when the bar shows a caption rather than a toolbar-like gripper.
  BYTE CaptionA : 1;
  BYTE CaptionB : 1;
  BYTE Unused : 4;
};

// A bar's caption band (Outer) with its text rectangle (Inner), or the
// gripper of a toolbar-like bar (neither FloatingFrame nor TextCaption).
struct DockingCaptionPaintData {
  enum : BYTE { kBackgroundPainted = 0x02, kRightToLeft = 0x04 };

  DockingCaptionPaintData(CObject* pSource, const RECT& rcOuter, const RECT& rcInner, bool bActive,
                          bool bFloatingFrame, bool bVertical, bool bTextCaption, const char* pszText,
                          bool bRightToLeft);

  bool IsGripper() const { return !FloatingFrame && !TextCaption; }
  bool IsRightToLeft() const { return (Flags2 & kRightToLeft) != 0; }
  bool IsBackgroundPainted() const { return (Flags2 & kBackgroundPainted) != 0; }

  CObject* Source = nullptr;
  LPARAM LParam = 0;
  RECT Outer{0, 0, 0, 0};
  RECT Inner{0, 0, 0, 0};
  BYTE Active : 1;
  BYTE FloatingFrame : 1;  // the caption of a floating frame
  BYTE Vertical : 1;       // along the bar's left side, text bottom to top
  BYTE TextCaption : 1;
  BYTE Unused : 4;
  const char* Text = "";
  BYTE Flags2 = 0;
};

// A pane frame of a status bar (kind 2) or the bar's own border lines
// (any other kind); Style is the bar's control-bar style word.
struct StatusPanePaintData {
  enum : int { kPaneFrame = 2 };
  StatusPanePaintData(CObject* pSource, int nKind, DWORD dwStyle, const RECT& rc);

  CObject* Source = nullptr;
  LPARAM LParam = 0;
  int Kind = 0;
  DWORD Style = 0;
  RECT Rect{0, 0, 0, 0};
};

// The state of the menu item whose icon frame is painted: with kUpperFrame
// the frame skin's upper frame is used, else its lower one.
struct MenuIconFrameItem {
  enum : BYTE { kUpperFrame = 0x20 };
  BYTE State = 0;
  bool UsesUpperFrame() const { return (State & kUpperFrame) != 0; }
};

// What the painters ask of a toolbar button that asks for its background:
// the toolbar classes implement it.
class ExtPmBarButtonFacts {
 public:
  virtual ~ExtPmBarButtonFacts() = default;
  virtual RECT BarButtonRect() const = 0;
  virtual bool IsBarButtonSeparator() const = 0;
  // The button's toolbar is docked at the left or right edge.
  virtual bool IsBarDockedVertically() const = 0;
  // The toolbar that holds the button (a CObject that answers
  // ExtPmControlBarFacts and ExtPmToolbarFacts), or null.
  virtual CObject* BarButtonToolbar() const { return nullptr; }
};

// What the painters of a toolbar's parts (its expand button, the menus
// joined to its buttons) ask of the toolbar.
class ExtPmToolbarFacts {
 public:
  // The button whose drop-down is open: none, the chevron, a button that
  // shows an icon, a button without one, or a top-level item of the menu bar.
  enum EOpenButton : int { kOpenNone, kOpenChevron, kOpenIconButton, kOpenPlainButton, kOpenMenuBarItem };
  virtual ~ExtPmToolbarFacts() = default;
  virtual int ToolbarOpenButton() const { return kOpenNone; }
  virtual bool IsToolbarFloating() const = 0;
  // The toolbar sits in a dock bar (a frame's, or a floating frame's).
  virtual bool ToolbarHasDockBar() const = 0;
  virtual bool IsToolbarMenuBar() const = 0;
  virtual bool IsToolbarPanelBar() const = 0;
  // The toolbar has a dock site and is not hidden for the moment.
  virtual bool ToolbarHasLiveDockSite() const = 0;
  // The docked toolbar's leading end keeps square corners in the Office
  // looks' rounded background (where its gripper continues the gradient).
  virtual bool ToolbarKeepsSquareLeadingEnd() const = 0;
  virtual bool IsToolbarDockedVertically() const = 0;
  virtual RECT ToolbarClientRect() const = 0;
};

// What the menu painters ask of a popup menu: the toolbar whose button
// opened it when the menu is drawn joined to that button (null otherwise;
// the bar is a CObject that answers ExtPmToolbarFacts and
// ExtPmControlBarFacts), and the menu's own layout direction, by which its
// rows, tool buttons and separators are mirrored.
class ExtPmPopupFacts {
 public:
  virtual ~ExtPmPopupFacts() = default;
  virtual CObject* PopupJoinedToolbar() const = 0;
  virtual bool IsPopupLayoutRightToLeft() const { return false; }
};

// What the caption buttons of docking bars ask of their bar: whether the
// bar's caption is highlighted (the first colour of each Office 2007 pair).
class ExtPmCaptionFacts {
 public:
  virtual ~ExtPmCaptionFacts() = default;
  virtual bool IsBarCaptionHighlighted() const = 0;
};

// What the caption and border painters ask of a control bar.
class ExtPmControlBarFacts {
 public:
  // Toolbar option bits the painters read.
  enum : DWORD { kToolbarPlainFace = 0x02, kToolbarOwnGradient = 0x04, kToolbarInheritBackground = 0x08 };
  virtual ~ExtPmControlBarFacts() = default;
  // The bar shows a toolbar-like gripper instead of a caption.
  virtual bool IsBarGripperLike() const = 0;
  // The bar's own answers of where it lies: docked (in one of its frame's
  // four dock bars, or with no dock site at all), docked at the left or
  // right side, floating (not docked and in a parent frame).
  virtual bool IsBarDocked() const = 0;
  virtual bool IsBarDockedVertically() const { return false; }
  virtual bool IsBarFloating() const { return false; }
  // The option bits of a toolbar; 0 for other bars.
  virtual DWORD BarToolbarOptions() const { return 0; }
};

// A floating frame: the control bar it holds, or null.
class ExtPmMiniFrameFacts {
 public:
  virtual ~ExtPmMiniFrameFacts() = default;
  virtual CObject* MiniFrameBar() const = 0;
};

// What the status-bar painters ask of a status bar.
class ExtPmStatusBarFacts {
 public:
  enum : DWORD { kPaneDisabled = 0x04000000 };
  enum : DWORD { kOptionHideDisabledText = 0x08 };
  virtual ~ExtPmStatusBarFacts() = default;
  virtual int PaneCount() const = 0;
  virtual RECT PaneRect(int nIndex) const = 0;
  // The pane's kind: panes of kind 1 get the skinned background redrawn over them.
  virtual int PaneKind(int nIndex) const = 0;
  virtual DWORD StatusBarOptions() const = 0;
  virtual RECT StatusBarClientRect() const = 0;
};

#endif  // ORVO_GUI_EXTPMPAINTDATA_H
