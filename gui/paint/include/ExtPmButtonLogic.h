// The decisions of the push-button and check/radio painters, kept apart
// from GDI: which flags a state clears, where the drop-down part, the icon
// and the text go, which colour (explicit or by id) each part takes, and
// which skin frame or theme state a state shows. The painters in
// win/ExtPmPushButton.cpp and win/ExtPmCheckRadio.cpp only carry these out.
//
// Classes in this file: ExtPmColorChoice, ExtPmFrame3d, ExtPmPushButtonLogic,
// ExtPmCheckRadioLogic.
#ifndef ORVO_GUI_EXTPMBUTTONLOGIC_H
#define ORVO_GUI_EXTPMBUTTONLOGIC_H

#include <string>
#include <vector>

#include "ExtPmColorRoles.h"
#include "ExtPmPaintData.h"

// A colour: clr when it is set (not -1), else the look's colour nId (a
// table position below 1000, a colour id from 1000).
struct ExtPmColorChoice {
  COLORREF clr;
  int nId;
  static ExtPmColorChoice Id(int nId) { return {COLORREF(-1), nId}; }
  // The first set colour of the list, else the id.
  static ExtPmColorChoice FirstOf(std::initializer_list<COLORREF> colors, int nId);
  bool operator==(const ExtPmColorChoice& o) const { return clr == o.clr && nId == o.nId; }
};

// A 3D frame: top and left edges in one colour id, bottom and right in
// another (the same id for a one-colour frame).
struct ExtPmFrame3d {
  RECT rc;
  int nTopLeft;
  int nBottomRight;
};

class ExtPmPushButtonLogic {
 public:
  // The looks as far as push buttons differ: XP and Office 2003 share one
  // implementation.
  enum ELook : int { kClassic, kXp, kOffice2007, kOffice2007R1 };
  // The R1 look's disabled text when the caller gives none.
  static const COLORREF kR1DisabledText;  // RGB(140, 142, 140)

  // A disabled button loses its focus rectangle, hover and extra state; in
  // the classic look a separated drop-down that is pushed (either half)
  // loses hover too. The extra state is a check button's third state
  // (toolbar buttons pass it): an enabled one shows the pushed face, and
  // its icon is greyed (IsIconGreyed), so that it looks neither unchecked,
  // nor checked, nor disabled.
  static void NormalizeFlags(PushButtonPaintData& d, ELook eLook);
  // The icon is drawn in its disabled image: a disabled button, or one in
  // the third state.
  static bool IsIconGreyed(const PushButtonPaintData& d) { return !d.Enabled || d.ExtraState; }
  // The pressed look: the caption pushed (not a separated drop-down), or
  // the drop-down pushed.
  static bool IsPressedLook(const PushButtonPaintData& d);
  // The drop-down part (nExtent = arrow size + 6 across the text direction)
  // and what is left for the caption. Without DropDown the caption is the
  // whole button and the drop-down part empty.
  static void SplitDropDown(const PushButtonPaintData& d, bool bRightToLeft, int nExtent, RECT& rcDropDown,
                            RECT& rcCaption);

  // Classic look: background colour of a part, whether it takes the
  // manager's blended brush instead, and the frames.
  static ExtPmColorChoice ClassicBackground(const PushButtonPaintData& d);
  static bool ClassicUsesBlendBrush(const PushButtonPaintData& d, bool bDropDownPart);
  static std::vector<ExtPmFrame3d> ClassicFrames(const PushButtonPaintData& d, const RECT& rcFace,
                                                 const RECT& rcDropDown);

  // XP and later: the solid face colour of a part, the gradient pair of
  // its state out of the look's six ids (-1 when none), whether the part is
  // filled at all, and the one-colour frames.
  static ExtPmColorChoice XpBackground(const PushButtonPaintData& d, bool bDropDownPart);
  static bool XpGradientIds(const PushButtonPaintData& d, bool bDropDownPart, const int* pIds6, int& nFirst,
                            int& nSecond);
  static bool XpFillsPart(const PushButtonPaintData& d, bool bDropDownPart);
  static std::vector<ExtPmFrame3d> XpFrames(const PushButtonPaintData& d, const RECT& rcFace,
                                            const RECT& rcDropDown);

  // Office 2007: the skin frame of the caption and of the drop-down part,
  // clamped into a strip of nFrameCount frames.
  struct SkinFrames {
    int nCaption;
    int nDropDown;
  };
  static SkinFrames SkinFramesFor(const PushButtonPaintData& d, int nFrameCount);
  // Frame nFrame of a vertical strip of nFrameCount frames of cx x cy
  // pixels in all, clamped to the strip.
  static RECT StripFrameRect(int nFrame, int nFrameCount, int cx, int cy);

  // The text colour and whether disabled text is embossed.
  static ExtPmColorChoice TextColor(const PushButtonPaintData& d, ELook eLook);
  static bool IsEmbossed(const PushButtonPaintData& d, ELook eLook);

  // The measured text (sizeText) placed in the caption rectangle by
  // ContentAlign: moved right by half the spare width when centred, down
  // by half the spare height when vertically centred.
  static RECT PlaceText(const RECT& rcCaption, const SIZE& sizeText, UINT nContentAlign);

  // Where the icon goes and what is left for the text.
  struct IconPlace {
    POINT ptIcon;
    RECT rcText;
  };
  static IconPlace PlaceIcon(bool bHorizontal, bool bHasText, const RECT& rcArea, const SIZE& sizeIcon,
                             UINT nTextFormat, bool bRightToLeft);

  // A copy of the text for drawing without prefix processing: the first
  // single '&' is removed and *pnMarked is the index (in the copy) of the
  // character it marked, -1 when none. "&&" stands for one '&', as DrawText
  // reads it; a '&' at the very end marks nothing. Never reads past the end.
  static std::string StripPrefix(const char* pszText, int* pnMarked);

  // The six state frames of a push-button face (normal, hot, pushed,
  // default, disabled, the idle half of a split button) made from one
  // frame of cx x cy pixels, top row first; alpha is kept.
  static std::vector<RGBQUAD> StateStrip(const std::vector<RGBQUAD>& frame);
};

class ExtPmCheckRadioLogic {
 public:
  enum : int { kStateCount = 12, kCheckSkinFrames = 12, kRadioSkinFrames = 8 };
  // Theme parts of the "BUTTON" class.
  enum : int { kPartRadio = 2, kPartCheck = 3, kPartGroupBox = 4 };

  struct StateRow {
    int nCheckThemeState;
    int nRadioThemeState;  // 0 = none (indeterminate radio)
    UINT nCheckFrameFlags;  // DrawFrameControl state flags
    UINT nRadioFrameFlags;  // without DFCS_BUTTONRADIO
    int nCheckSkinFrame;
    int nRadioSkinFrame;
  };
  // The row of a state; a state outside 0-11 reads as 0.
  static const StateRow& Row(int nState);
  // Skin frame of a state for a strip of nFrameCount frames: the
  // indeterminate radio shows the unchecked frame; always inside the strip.
  static int SkinFrame(int nState, bool bRadio, int nFrameCount);

  // Box and text area of the control, and the drawn text rectangle and
  // DrawText flags once the text is measured.
  struct Layout {
    RECT rcBox;
    RECT rcTextArea;
    RECT rcText;
    UINT nDrawFlags;
  };
  static Layout Place(const CheckRadioPaintData& d, const SIZE& sizeBox, const SIZE& sizeText);
  // The text area before measuring (for the measuring rectangle).
  static RECT TextArea(const CheckRadioPaintData& d, const SIZE& sizeBox);
  // The focus rectangle round the drawn text.
  static RECT FocusRect(const CheckRadioPaintData& d, const Layout& layout);
  // The caption colour when the look gives no custom colour.
  static ExtPmColorChoice TextColor(const CheckRadioPaintData& d);
};

#endif  // ORVO_GUI_EXTPMBUTTONLOGIC_H
