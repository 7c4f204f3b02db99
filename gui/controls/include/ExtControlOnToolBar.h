// Buttons and edits placed on a toolbar. The toolbars (CExtToolControlBar,
// gui/bars) sit above the controls, so the bars install the question
// whether a window is one of theirs when they are built; without it no
// window is a toolbar.
//
// Functions: ExtSetToolBarQuery, ExtIsToolBar, ExtToolBarTipForControl,
// ExtTakeToolBarTip.
#ifndef ORVO_GUI_EXTCONTROLONTOOLBAR_H
#define ORVO_GUI_EXTCONTROLONTOOLBAR_H

#ifndef _WIN32
#error "ExtControlOnToolBar.h is for the Windows builds"
#endif

#include "afxwin.h"

using ExtIsToolBarFn = bool (*)(const CWnd* pWnd);
void ExtSetToolBarQuery(ExtIsToolBarFn pfnQuery);
bool ExtIsToolBar(const CWnd* pWnd);

// A control's tool hit test answered by the toolbar that holds it (its
// parent): the point, in the control's client coordinates, goes to the
// bar's own hit test in the bar's. False when the parent is no toolbar;
// otherwise true, with the tip text of the bar's hit (empty when it hit no
// tool or gave no text).
bool ExtToolBarTipForControl(const CWnd* pControl, CPoint point, CString& strTip);

// The tool hit test of a control on a toolbar: the bar's tip for the point
// becomes the control's own tip (its SetTooltipText), unless that tip
// (hOwnTip) is showing now. False when the parent is no toolbar, and the
// control answers as its base does.
template <class TControl>
bool ExtTakeToolBarTip(const TControl* pControl, HWND hOwnTip, CPoint point) {
  CString strTip;
  if (!ExtToolBarTipForControl(pControl, point, strTip)) return false;
  if (!strTip.IsEmpty() && (hOwnTip == NULL || !::IsWindowVisible(hOwnTip)))
    const_cast<TControl*>(pControl)->SetTooltipText(strTip, TRUE);
  return true;
}

#endif  // ORVO_GUI_EXTCONTROLONTOOLBAR_H
