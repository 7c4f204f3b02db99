// The record through which the Office looks paint, behind a window placed
// on a floating toolbar (a combo box, an edit), the backgrounds of the
// toolbar's buttons, so that the window shows the same gradient as the
// buttons around it. The paint layer's docker-background painter asks for
// it through ExtPmToolbarButtonsPainter, which the toolbar installs.
//
// The walk from the painted window up its parents stops at the first
// toolbar; it finds nothing unless the first window with a library object
// on the way lies in a floating frame (a docked toolbar shows its own
// gradient through the docker fill).
//
// Classes in this file: BarButtonRectsQuery.
#ifndef ORVO_GUI_BARBUTTONRECTSQUERY_H
#define ORVO_GUI_BARBUTTONRECTSQUERY_H

#ifndef _WIN32
#error "BarButtonRectsQuery.h is for the Windows builds"
#endif

#include <vector>

#include "afxwin.h"

class CExtBarButton;
class CExtToolControlBar;

class BarButtonRectsQuery {
 public:
  BarButtonRectsQuery();
  ~BarButtonRectsQuery();
  BarButtonRectsQuery(const BarButtonRectsQuery&) = delete;
  BarButtonRectsQuery& operator=(const BarButtonRectsQuery&) = delete;

  // Empties the record and walks up from hWnd; true when the window lies
  // on a toolbar other than itself inside a floating frame and that
  // toolbar has button backgrounds to show (its look paints bar gradients
  // behind its shown buttons): the rectangles are then those buttons' in
  // the toolbar's client coordinates. The toolbar found is noted either way.
  bool ScanFromWindow(HWND hWnd);
  // The rectangles in the painted window's client coordinates, or relative
  // to its window rectangle; nothing when either window is gone.
  void RectsToClient();
  void RectsToWindow();
  // Each button background the DC's clipping can show, by the toolbar's
  // look; the number painted.
  int PaintVisibleButtons(CDC& dc);

  // Installed into the paint layer by the toolbar: the whole query for one
  // docker-background request; true only when a background was painted
  // (else the docker painter goes on with its own fill).
  static bool PaintBehindWindow(CDC& dc, CWnd* pWnd, bool bClientArea);
  // The toolbar's own painting, where its look paints bar gradients: the
  // gradient behind each of its shown buttons, in its client coordinates.
  static void PaintBehindButtons(CDC& dc, CExtToolControlBar* pToolbar);

  std::vector<CRect> m_arrRects;
  std::vector<CExtBarButton*> m_arrButtons;
  CExtToolControlBar* m_pToolbar = nullptr;
  CFrameWnd* m_pFloatingFrame = nullptr;
  HWND m_hWndPainted = NULL;

 private:
  void Empty();
  void CollectButtonRects();
  void AppendShownButtons();
  bool WindowsAlive() const;
};

#endif  // ORVO_GUI_BARBUTTONRECTSQUERY_H
