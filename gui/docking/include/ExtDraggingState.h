// The state of a bar's drag: the drop target one step computed (kind,
// ring, outline in screen coordinates, the other bar of a docking beside
// it). Two states live for the library: the one shown and the candidate of
// the last step.
//
// Toolbars and the menu bar take a step of their own: the frame's outer
// dock bars catch the pointer along their sides and the bar moves live, in
// its row, to another row or side, or floats at the pointer; the outline
// stays empty (FixedModeDrop.h decides, ExtFixedModeDrag.cpp carries it out).
//
// Classes in this file: CExtControlBar::InternalDraggingState_t.
#ifndef ORVO_GUI_EXTDRAGGINGSTATE_H
#define ORVO_GUI_EXTDRAGGINGSTATE_H

#ifndef _WIN32
#error "ExtDraggingState.h is for the Windows builds"
#endif

#include "ExtControlBar.h"

struct CExtControlBar::InternalDraggingState_t : public CObject {
  enum : BYTE { kEmpty = 0x01, kSecondOrientation = 0x02 };

  InternalDraggingState_t();
  ~InternalDraggingState_t() override;
  // A full copy (the framework's objects themselves are not copyable).
  InternalDraggingState_t(const InternalDraggingState_t& other);
  InternalDraggingState_t& operator=(const InternalDraggingState_t& other);
  // The outer-bar value is not compared.
  bool operator==(const InternalDraggingState_t& other) const;
  bool operator!=(const InternalDraggingState_t& other) const { return !(*this == other); }

  // Stores a target and answers the previous one.
  CExtControlBar* SetTarget(CExtControlBar* pTarget);
  // Clears the outer-bar value; emptying also drops the target and the
  // outline.
  void SetEmpty(bool bEmpty);
  bool IsEmpty() const { return (m_nFlags & kEmpty) != 0; }

  // The step at a screen point: the drop target of a resizable bar; a
  // toolbar or the menu bar moves live instead (CalcFixedModeDrop).
  void CalcDropTarget(int x, int y, bool bCtrl);
  // The classic look's outline of the target (drawn again it is erased); in
  // the marker look the floating bar's frame shows instead.
  void DrawOutline(bool bErase);

  // The step of a dragged toolbar or menu bar at a screen point: moves it
  // live and leaves the outline empty.
  void CalcFixedModeDrop(int x, int y, bool bCtrl);
  // Whether the bar went into that dock bar: moved along its row, into its
  // own or another row, or docked there from elsewhere.
  bool TryOuterDockBar(int x, int y, CDockBar* pDockBar);
  // The bar floats with its gripper under the pointer (an already floating
  // bar's frame follows the pointer).
  void FloatFixedBarAtPoint(int x, int y);
  // Lays one dock bar out again after a bar moved in it; the whole frame
  // only when the dock bar's thickness changes or it is hidden.
  static void RelayoutDockBarOrFrame(CFrameWnd* pFrame, CDockBar* pDockBar);

  // The library's two states.
  static InternalDraggingState_t& Current();
  static InternalDraggingState_t& Candidate();

  BYTE m_nFlags;
  int m_nKind;
  int m_nOuterValue;
  UINT m_nRing;
  RECT m_rc;
  CExtControlBar* m_pBar;
  CExtControlBar* m_pTarget;

 private:
  // The live move along the bar's own row in an outer dock bar.
  bool MoveAlongOwnRow(int x, int y, CDockBar* pDockBar);
  // Off the row: a row of its own, the adjacent row, or the rows swapped.
  bool LeaveOwnRow(int x, int y, CDockBar* pDockBar, bool bAfter);
  // Docks the bar at the pointer in a dock bar it is not in.
  bool DockAtPointer(int x, int y, CDockBar* pDockBar);
  // The distance the bar moves along its row for the pointer.
  int LiveMoveDistance(int x, int y, CDockBar* pDockBar) const;
};

#endif  // ORVO_GUI_EXTDRAGGINGSTATE_H
