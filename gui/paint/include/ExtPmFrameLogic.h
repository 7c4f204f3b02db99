// The decisions of the small painters, kept apart from GDI: caption
// buttons of docking bars, the rings round themed edits, the tear-off
// strip, the Marlett arrow glyphs, glyph buttons, combo-box frames and the
// resize gripper. Each function says which rectangles get which colour
// (a table position below 1000, a colour id from 1000, or a colour of the
// look given by the caller); the painters in win/ only carry it out.
//
// Classes in this file: ExtPmFrameChoice, ExtPmDot, ExtPmCaptionButtonLogic,
// ExtPmControlFrameLogic, ExtPmGripLogic, ExtPmArrowGlyphLogic,
// ExtPmGlyphButtonLogic, ExtPmComboFrameLogic, ExtPmBarServicesLogic.
#ifndef ORVO_GUI_EXTPMFRAMELOGIC_H
#define ORVO_GUI_EXTPMFRAMELOGIC_H

#include <vector>

#include "ExtPmButtonLogic.h"

// A frame whose top-left and bottom-right colours are choices.
struct ExtPmFrameChoice {
  RECT rc;
  ExtPmColorChoice topLeft;
  ExtPmColorChoice bottomRight;
};

// A filled square of a colour id.
struct ExtPmDot {
  RECT rc;
  int nColorId;
};

class ExtPmCaptionButtonLogic {
 public:
  // The classic body: the face fill, the glyph and its place, the frames
  // (colours are system colour indexes: 15 face, 16 shadow, 20 highlight,
  // 21 dark shadow).
  struct Classic {
    RECT rcFill;
    RECT rcGlyph;
    int nGlyph;
    bool bGlyphBlack;  // else the shadow colour
    std::vector<ExtPmFrame3d> frames;
  };
  static Classic PlanClassic(const NcAreaButtonPaintData& d);

  // The XP body (also the Office 2003 look's and the fallback of the
  // Office 2007 looks): an optional fill and frame, the glyph.
  struct Xp {
    bool bFill;
    RECT rcFill;
    int nFillId;
    RECT rcFrame;
    int nFrameId;
    RECT rcGlyph;
    int nGlyph;
    ExtPmColorChoice glyph;
  };
  static Xp PlanXp(const NcAreaButtonPaintData& d);

  // Office 2007: the index of the glyph colour among the look's eight
  // caption-button colours: disabled, pushed, hover, normal, each first
  // for a highlighted caption and then for a plain one.
  static int Office2007ColorIndex(const NcAreaButtonPaintData& d, bool bHighlightedCaption);

  // Left <= right and top <= bottom.
  static RECT Normalized(const RECT& rc);
};

class ExtPmControlFrameLogic {
 public:
  enum ELook : int { kClassic, kXp, kOffice2007 };
  // The three rings outside the client rectangle, in drawing order; in the
  // Office 2007 looks the second ring takes one of the four frame colours
  // (normal, hover, focused, disabled or read-only).
  static std::vector<ExtPmFrameChoice> Rings(const ControlFramePaintData& d, ELook eLook,
                                             const COLORREF* pclrFrames2007);
  // The index of that colour.
  static int Office2007ColorIndex(const ControlFramePaintData& d);
  // The rectangle an edit's background repaint leaves alone.
  static RECT KeptArea(const ControlFramePaintData& d);
};

class ExtPmGripLogic {
 public:
  // The tear-off strip of the Office 2003 and 2007 looks: the 2 x 2 dots
  // every 4 pixels along a strip 3 pixels high in the middle of rc (which
  // is already less its bottom row), each a kExt2003ClrGripperLight dot one pixel
  // right of and below the position under a kExt2003ClrGripperDark dot at
  // the position.
  static RECT OfficeStrip(const RECT& rc);
  static std::vector<ExtPmDot> OfficeStripDots(const RECT& rcStrip);
  // The XP strip: 33 pixels wide, centred; its lines every second row.
  static RECT XpStrip(const RECT& rc, bool bHot);
  static std::vector<RECT> XpStripLines(const RECT& rcStrip);

  // The resize gripper of the Office 2003 and 2007 looks: three, two and
  // one dots in the columns from the right, 4 pixels apart; each a
  // kExt2003ClrGripperLight square one pixel up and left of the position
  // under a kExt2003ClrGripperDark square.
  static std::vector<ExtPmDot> GripperDots(const RECT& rc);
  // The classic gripper's lines (from, to; the end point is not drawn),
  // shadow lines with bLight false.
  struct Line {
    POINT ptFrom, ptTo;
    bool bLight;
  };
  static std::vector<Line> GripperLines(const RECT& rc);
};

class ExtPmArrowGlyphLogic {
 public:
  // The Marlett character of an arrow: right "4", left "3", down "6", up "5".
  static char Character(bool bReverse, bool bHorizontal);
  // The glyph size: two thirds of the smaller side, at least 6 pixels.
  static int GlyphSize(const RECT& rc);
  // The font's size in tenths of a point at the device's dots per inch.
  static int PointSizeTenths(int nGlyphSize, int nDpi);
  // The measured character centred in rc (one pixel to the right when its
  // width is even).
  static RECT Place(const RECT& rc, const SIZE& sizeMeasured);
};

class ExtPmGlyphButtonLogic {
 public:
  enum ELook : int { kClassic, kXp, kOffice2003 };
  // What the face gets: a solid colour, or a gradient of two ids (first at
  // the top of a wide button, at the right of a tall one), or nothing.
  struct Face {
    bool bFill;
    bool bGradient;
    int nFillId;
    int nFirstId, nSecondId;
    bool bVerticalGradient;
  };
  // A disabled button counts as neither pushed nor hovered.
  static Face FaceOf(ELook eLook, const RECT& rc, bool bEnabled, bool bStyleA, bool bPushed, bool bHover);
  static std::vector<ExtPmFrame3d> Frames(ELook eLook, const RECT& rc, bool bEnabled, bool bGlyphOption,
                                          bool bStyleA, bool bStyleB, bool bPushed, bool bHover);
  // Taller than wide.
  static bool IsVertical(const RECT& rc);
};

class ExtPmComboFrameLogic {
 public:
  enum : int { kCellCount = 4 };
  // The skin cell of a state: 2 pushed, 1 hot, 0 at rest, 3 disabled.
  static int StateIndex(const ComboFramePaintData& d);
  // The source rectangle of cell nIndex in a strip of cells of sizeCell,
  // nStripHeight high in all; the index is clamped so that the cell lies
  // inside the strip; empty when not even one cell fits.
  static RECT CellRect(int nIndex, const SIZE& sizeCell, int nStripHeight);
  // The Office 2003 and 2007 own frames: the field less its border (not in
  // a menu), the button and the edit area.
  struct OwnFrame {
    RECT rcField;   // R
    RECT rcButton;  // B
    RECT rcEdit;
  };
  static OwnFrame PlanOwnFrame(const RECT& rcField, int nButtonWidth, bool bInMenu, bool bOffice2007);
  // The drop-down button of the classic, XP and Office 2003 forms.
  struct Button {
    bool bHover, bPushed, bEnabled, bTransparent;
  };
  enum ELook : int { kClassic, kXp, kOffice2003 };
  static Button ButtonOf(const ComboFramePaintData& d, ELook eLook);
};

class ExtPmBarServicesLogic {
 public:
  // Edge insets: (0, 3, 0, 3), with the right (bFirst) or left (bSecond)
  // inset 3 and the other one 2 or 0 by bThird.
  static RECT EdgeInsets(bool bFirst, bool bSecond, bool bThird);
};

#endif  // ORVO_GUI_EXTPMFRAMELOGIC_H
