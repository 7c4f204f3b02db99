// The panel bar's sizes.
#include "PanelBarLayout.h"

namespace extpanel {

SIZE PanelSize(SIZE sizeChild, const RECT& rcMargins) {
  return SIZE{sizeChild.cx + rcMargins.left + rcMargins.right, sizeChild.cy + rcMargins.top + rcMargins.bottom};
}

// Adds up border, gripper, panel and dock allowance. Docked horizontally with a side caption 7
// wide and a panel of 100 by 30, the size is 2 + 7 + 100 = 109 by 32. Without a dock site the
// height grows by 4, to 36.
PanelResult ComputePanelLayout(const PanelFacts& f) {
  PanelResult r;
  SIZE& size = r.size;
  if (!f.bFloating) {
    size = SIZE{2, 2};
    if (f.bHasGripper) {
      if (f.bCaptionOnTop)
        size.cy += f.sizeCaption.cy;
      else
        size.cx += f.sizeCaption.cx;
    }
  }
  auto grow = [&size](SIZE by) {
    size.cx += by.cx;
    size.cy += by.cy;
  };
  if (f.bDockedHorz) {
    grow(f.sizePanel[kDockedHorz]);
    r.nStored = kDockedHorz;
  } else if (f.bDockedVert) {
    grow(f.sizePanel[kDockedVert]);
    r.nStored = kDockedVert;
  } else if (f.bFloating) {
    grow(f.sizePanel[kFloating]);
    r.nStored = kFloating;
  } else {
    // No stored panel size fits this state, so a fixed 20 by 20 is used and nStored keeps its
    // initial value.
    grow(SIZE{20, 20});
  }
  if (!f.bHasDockSite) {
    if (!f.bDockedHorz)
      size.cx += 4;
    else
      size.cy += 4;
  }
  return r;
}

}  // namespace extpanel
