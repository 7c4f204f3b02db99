/*
 * Works out a toolbar button's state, size and texts as plain values. The state object holds two
 * command ids and a style word, and its setters keep the separator bit and the zero id in step.
 * The free functions take sizes, style words or strings and return new ones, so storing the result
 * is left to the caller.
 */
#include "ExtBarButtonRules.h"

#include <algorithm>

using namespace ExtTbbs;

// SetCmdID runs after the style is stored and has the last word on the separator bit: id 0 sets
// it, any other id clears it.
ExtBarButtonState::ExtBarButtonState(UINT nCmdId, DWORD dwStyle) : m_dwStyle(dwStyle) {
  SetCmdID(nCmdId, false);
}

// The result reports a change of the effective id only. With bEffectiveOnly the separator bit
// stays as it is, even for id 0.
bool ExtBarButtonState::SetCmdID(UINT nCmdId, bool bEffectiveOnly) {
  const bool bChanged = m_nEffectiveCmdId != nCmdId;
  m_nEffectiveCmdId = nCmdId;
  if (!bEffectiveOnly) {
    m_nCmdId = nCmdId;
    m_dwStyle = nCmdId == 0 ? (m_dwStyle | kSeparator) : (m_dwStyle & ~kSeparator);
  }
  return bChanged;
}

// A style without kPressed also releases the arrow, and a separator style zeroes both ids;
// clearing the separator bit later does not bring an id back.
void ExtBarButtonState::SetStyle(DWORD dwStyle) {
  m_dwStyle = dwStyle;
  if ((dwStyle & kPressed) == 0) SetBit2(kArrowPressed, false);
  if (dwStyle & kSeparator) m_nCmdId = m_nEffectiveCmdId = 0;
}

// Removal wins over adding: style 0x1 with add 0x6 and remove 0x3 gives 0x4.
DWORD ExtBarButtonState::ModifiedStyle(DWORD dwStyle, DWORD dwAdd, DWORD dwRemove) {
  return (dwStyle & ~dwRemove) | (dwAdd & ~dwRemove);
}

BYTE ExtBarButtonState::WrapBit(int nLayout) {
  switch (nLayout) {
    case kTbLayoutHorz:
      return kWrapHorz;
    case kTbLayoutVert:
      return kWrapVert;
    default:
      return kWrapFloat;
  }
}

// The pre-calculated size is a floor that content plus 6 pixels can only raise. On a horizontal
// bar, 23x22 with a 16x16 icon and 30x13 text has content 52x16 and so becomes 58x22; a 5-pixel
// arrow adds 11, giving 69x22.
CSize ExtBarMeasure(const ExtBarMeasureInput& in) {
  if (in.bCtrlShown) return CSize(in.sizeCtrl.cx, std::max(in.sizeCtrl.cy, in.sizePreCalc.cy));
  CSize size = in.sizePreCalc;
  if (in.bSeparator) {
    // A separator is a 6-pixel gap along the bar.
    (in.bHorizontal ? size.cx : size.cy) = 6;
    return size;
  }
  if (!in.bHasCmdItem) return size;
  CSize sizeIcon = in.sizeIcon;
  if (in.bLargeIcon) sizeIcon = CSize(sizeIcon.cx * 2, sizeIcon.cy * 2);
  CSize content = sizeIcon;
  if (in.sizeText.cx > 0 || in.sizeText.cy > 0) {
    if (in.bHorizontal)
      content = CSize(sizeIcon.cx + 6 + in.sizeText.cx, std::max(sizeIcon.cy, in.sizeText.cy));
    else  // rotated text runs down the button below the icon
      content = CSize(std::max(sizeIcon.cx, in.sizeText.cy), sizeIcon.cy + 3 + in.sizeText.cx);
  }
  size.cx = std::max<LONG>(size.cx, content.cx + 6);
  size.cy = std::max<LONG>(size.cy, content.cy + 6);
  if (in.bArrowRoom) {
    if (in.bHorizontal)
      size.cx += in.sizeArrowHorz.cx + 6;
    else
      size.cy += in.sizeArrowVert.cy + 6;
  }
  if (in.bHorizontal) {
    size.cx += in.sizeExtra.cx;
    size.cy = std::max<LONG>(size.cy, in.sizeExtra.cy);
  } else {
    size.cy += in.sizeExtra.cy;
    size.cx = std::max<LONG>(size.cx, in.sizeExtra.cx);
  }
  return size;
}

// The strip is the arrow plus 6 pixels, the room ExtBarMeasure adds for it. Rotation is tested
// first, so right-to-left has no effect on a rotated bar.
CRect ExtBarDropDownRect(const CRect& rc, bool bDockedVertRotating, bool bRightToLeft, CSize sizeArrowHorz,
                         CSize sizeArrowVert) {
  CRect r = rc;
  if (bDockedVertRotating) {
    r.top = r.bottom - sizeArrowVert.cy - 6;
  } else if (bRightToLeft) {
    r.right = r.left + sizeArrowHorz.cx + 6;
  } else {
    r.left = r.right - sizeArrowHorz.cx - 6;
  }
  return r;
}

int ExtBarTrackAlignment(bool bDocked, UINT nDockBarId, DWORD dwBarStyle) {
  if (bDocked) {
    switch (nDockBarId) {
      case 59420:  // left
        return 1;
      case 59421:  // right
        return 3;
      case 59422:  // bottom
        return 6;
      default:
        return 4;
    }
  }
  if (dwBarStyle & 0x4000) return 3;  // CBRS_ALIGN_RIGHT
  if (dwBarStyle & 0x1000) return 1;  // CBRS_ALIGN_LEFT
  if (dwBarStyle & 0x8000) return 6;  // CBRS_ALIGN_BOTTOM
  return 4;
}

// The 0x30 bits are cleared as one field before 0x20 is set, so 0x11 becomes 0x21 and not 0x31.
int ExtChevronTrackAlignment(int nBase, bool bPaletteMenu, bool bExpandMenuCombined) {
  int n = nBase;
  if (bPaletteMenu) n |= 0x10000;  // horizontal navigation: a palette of tool buttons
  if (bExpandMenuCombined) n = (n & ~0x30) | 0x20;
  return n;
}

// Indeterminate is dropped before the flip, so an unchecked indeterminate box becomes checked.
DWORD ExtBarReleaseStyle(DWORD dwStyle, bool bOverSameButton) {
  DWORD dw = dwStyle & ~kPressed;
  if (bOverSameButton && (dw & kCheckBox) && !(dw & kDisabled)) {
    dw &= ~kIndeterminate;
    dw ^= kChecked;
  }
  return dw;
}

DWORD ExtBarCmdUiEnable(DWORD dwStyle, bool bOn) {
  return bOn ? (dwStyle & ~kDisabled) : (dwStyle | kDisabled);
}

// kCheckBox is set even for nCheck 0, because ExtBarReleaseStyle toggles only buttons that have
// it.
DWORD ExtBarCmdUiCheck(DWORD dwStyle, int nCheck) {
  DWORD dw = dwStyle & ~(kChecked | kIndeterminate);
  if (nCheck == 1) dw |= kChecked;
  if (nCheck == 2) dw |= kIndeterminate;
  return dw | kCheckBox;
}

CString ExtBarTipText(const CString& strTip, const CString& strAccel, bool bShowShortcut) {
  if (strTip.IsEmpty()) return CString();
  CString s = strTip;
  if (bShowShortcut && !strAccel.IsEmpty()) {
    s += " (";
    s += strAccel;
    s += ")";
  }
  return s;
}

// A doubled ampersand yields one and a single one vanishes: "&Cut && Paste" becomes "Cut & Paste".
CString ExtBarStripMnemonics(const CString& strText) {
  CString s;
  const int n = strText.GetLength();
  for (int i = 0; i < n; ++i) {
    const char ch = strText.GetAt(i);
    if (ch != '&') {
      s += ch;
    } else if (i + 1 < n && strText.GetAt(i + 1) == '&') {
      s += '&';
      ++i;
    }
  }
  return s;
}

CString ExtBarButtonTextOf(const CString& strToolbarText) {
  const int nTab = strToolbarText.Find('\t');
  return nTab < 0 ? strToolbarText : strToolbarText.Left(nTab);
}

char ExtBarMnemonicOf(const CString& strText) {
  const int nAmp = strText.Find('&');
  if (nAmp < 0 || nAmp + 1 >= strText.GetLength()) return 0;
  return strText.GetAt(nAmp + 1);
}
