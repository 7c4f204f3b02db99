// The panel bar's size, decided without windows: the hosted window's size
// plus the bar's margins, and the bar's whole size for its place (docked
// along a side, floating, or outside any dock site), with the 2-pixel
// frame and the gripper a docked bar adds.
//
// Functions: extpanel::PanelSize, extpanel::ComputePanelLayout.
#ifndef ORVO_GUI_PANELBARLAYOUT_H
#define ORVO_GUI_PANELBARLAYOUT_H

#include "afxwintypes.h"

namespace extpanel {

// Which of the bar's three sizes a query is about.
enum ELayout : int { kFloating = 0, kDockedHorz = 1, kDockedVert = 2 };

// The hosted window's size grown by the margins (left, top, right, bottom).
SIZE PanelSize(SIZE sizeChild, const RECT& rcMargins);

// Where the bar is and what it shows, for one layout pass.
struct PanelFacts {
  bool bFloating = false;
  bool bDockedHorz = false;  // docked at the top or bottom
  bool bDockedVert = false;  // docked at the left or right
  bool bHasDockSite = true;
  bool bHasGripper = false;
  bool bCaptionOnTop = true;  // the gripper lies across the top, else along the left
  SIZE sizeCaption{0, 0};     // the gripper's rectangle
  SIZE sizePanel[3] = {{0, 0}, {0, 0}, {0, 0}};  // PanelSize for each ELayout
};

struct PanelResult {
  SIZE size{0, 0};
  // The size record the pass writes: -1 none, else the ELayout whose
  // stored size (and extent, when docked) becomes `size`.
  int nStored = -1;
};

PanelResult ComputePanelLayout(const PanelFacts& facts);

}  // namespace extpanel

#endif  // ORVO_GUI_PANELBARLAYOUT_H
