// The control bar's small queries: metrics and sizes, the docking side and
// state, the rows of its dock bar, permissions, the frame-wide help, print
// preview and OLE states, the status line, the cursor, the registered query
// messages and the frame layout of a window's children.
#include <algorithm>

#include "BarCaptionRules.h"
#include "BarRowRules.h"
#include "ExtBarKinds.h"
#include "ExtBarLayerState.h"
#include "ExtBarNcAreaButton.h"
#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "ExtDockBar.h"
#include "ExtBarRowPlace.h"
#include "ExtLibraryStatics.h"
#include "ExtPaintManager.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"


namespace {

// Gathers the facts about a control bar from its frame, its dock bar and its own flags, and mostly
// hands them to the barnc, barrows and barcaption rules to decide. The docking side comes from the
// control ID of the dock bar's window, or from style bits when the bar has no dock site. Questions
// about a row take a fresh snapshot of the dock bar's slots through GetRowPlace, so no answer
// outlives a change of layout. Some functions also act: showing a bar, laying out children or
// updating commands runs handlers, which may destroy the bar.
bool IsVerticalSide(UINT nId) { return nId == AFX_IDW_DOCKBAR_LEFT || nId == AFX_IDW_DOCKBAR_RIGHT; }

}  // namespace

// Sizes ----------------------------------------------------------------------------------------

// The leading splitter was laid out for the dock bar the bar sat in then.
int CExtControlBar::GetMinExtentHorz() const {
  const SIZE lead = barnc::LeadingSplitterShare(m_rcLeadingSplitter, barnc::SideOfDockBarId(m_nNcDockBarId));
  return barnc::MinExtentHorz(m_nNcExtentX, lead.cx, (m_nBarFlags & kBarCaptionOnTop) != 0);
}

int CExtControlBar::GetMinExtentVert() const {
  const SIZE lead = barnc::LeadingSplitterShare(m_rcLeadingSplitter, barnc::SideOfDockBarId(m_nNcDockBarId));
  return barnc::MinExtentVert(m_nNcExtentY, lead.cy);
}

CSize CExtControlBar::GetDefaultSize() const { return CSize(80, 60); }

CSize CExtControlBar::GetMinSize() const { return CSize(GetMinExtentHorz(), GetMinExtentVert()); }

// Both minimum extents go in with the stored sizes and the floating state, so the rules can weigh
// them together. The sizes themselves stay unchanged.
CSize CExtControlBar::GetBarSizeForState(bool bHorizontal, bool bStretch) {
  const SIZE size = barnc::BarSizeForState(m_sizes, BarIsFloating(), bHorizontal, bStretch, GetMinExtentHorz(),
                                           GetMinExtentVert());
  return CSize(size.cx, size.cy);
}

// The side passed on stands for the direction only: left for either vertical side, top for either
// horizontal one. A floating bar passes kSideNone.
bool CExtControlBar::IsAtMinimumLength() const {
  barnc::Side side = barnc::kSideNone;
  if (BarIsDockedVertically()) side = barnc::kSideLeft;
  else if (IsDockedHorizontally()) side = barnc::kSideTop;
  return barnc::IsAtMinimumLength(m_sizes, side, GetMinExtentHorz(), GetMinExtentVert());
}

bool CExtControlBar::IsFixedMode() const { return (m_nBarFlags & kBarFixedSize) != 0; }
bool CExtControlBar::IsFixedModeForLayout() const { return IsFixedMode(); }
bool CExtControlBar::OccupiesWholeRow() const { return false; }
bool CExtControlBar::MatchesRowThickness() const { return false; }
// Returning null here keeps a bar out of the row placement: SyncRowPosition and QueryRowPosition
// then do nothing. An override must return a RowPositionRecord, because QueryRowPosition casts the
// untyped pointer to that type.
void* CExtControlBar::GetRowPositionRecord() { return nullptr; }
void CExtControlBar::SetRowPositionRecord(const void*) {}

// Only bars with a row-position record (toolbars) take part in the outer
// dock bar's row placement: syncing puts the bar first in its row's order,
// querying forgets where the user last put it.
void CExtControlBar::SyncRowPosition() {
  if (GetRowPositionRecord() == nullptr) return;
  if (CExtDockOuterBar* pOuter = DYNAMIC_DOWNCAST(CExtDockOuterBar, m_pDockBar)) pOuter->BringToFrontOfRowOrder(this);
}

void CExtControlBar::QueryRowPosition() {
  if (void* p = GetRowPositionRecord()) static_cast<extdock::RowPositionRecord*>(p)->Reset();
}

// Docking side and state ---------------------------------------------------------------------------

UINT CExtControlBar::GetDockBarId() const {
  // A dock bar that is absent or has lost its window counts as floating, so callers get a usable
  // ID without testing the pointer themselves.
  if (m_pDockBar == nullptr || m_pDockBar->m_hWnd == NULL) return AFX_IDW_DOCKBAR_FLOAT;
  return static_cast<UINT>(::GetDlgCtrlID(m_pDockBar->m_hWnd));
}

bool CExtControlBar::IsDockedAtTop() const {
  return m_pDockSite != nullptr ? GetDockBarId() == AFX_IDW_DOCKBAR_TOP : (m_dwStyle & 0x2200) != 0;
}
bool CExtControlBar::IsDockedAtBottom() const {
  return m_pDockSite != nullptr ? GetDockBarId() == AFX_IDW_DOCKBAR_BOTTOM : (m_dwStyle & 0x8200) != 0;
}
bool CExtControlBar::IsDockedAtLeft() const {
  return m_pDockSite != nullptr ? GetDockBarId() == AFX_IDW_DOCKBAR_LEFT : (m_dwStyle & 0x1400) != 0;
}
bool CExtControlBar::IsDockedAtRight() const {
  return m_pDockSite != nullptr ? GetDockBarId() == AFX_IDW_DOCKBAR_RIGHT : (m_dwStyle & 0x4100) != 0;
}
bool CExtControlBar::IsDockedHorizontally() const {
  if (m_pDockSite == nullptr) return (m_dwStyle & 0xAA00) != 0;
  const UINT nId = GetDockBarId();
  return nId == AFX_IDW_DOCKBAR_TOP || nId == AFX_IDW_DOCKBAR_BOTTOM;
}
bool CExtControlBar::BarIsDockedVertically() const {
  // Without a dock site the style word decides, and one bit of the mask is enough. 0x5500 joins
  // the masks of the left side (0x1400) and the right side (0x4100).
  if (m_pDockSite == nullptr) return (m_dwStyle & 0x5500) != 0;
  return IsVerticalSide(GetDockBarId());
}
// A bar without a dock site counts as docked, which is why BarIsFloating is false for it. With a
// site, the dock bar's ID must name one of the sides.
bool CExtControlBar::IsDocked() const {
  if (m_pDockSite == nullptr) return true;
  return barnc::SideOfDockBarId(GetDockBarId()) != barnc::kSideNone;
}

bool CExtControlBar::BarIsFloating() const { return !IsDocked() && GetParentFrame() != nullptr; }

// True when this visible, resizable bar shares its mini frame with no other bar that counts. Bars
// of another dock site or frame, fixed bars and nested containers are passed over, so they may be
// present without changing the answer.
bool CExtControlBar::IsSingleBarInFloatingFrame() const {
  if (m_pDockSite == nullptr || !IsVisible() || IsFixedMode()) return false;
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) return false;
  for (int i = 0; i < GetAllBarsCount(); ++i) {
    CExtControlBar* pOther = GetAllBarsAt(i);
    if (pOther == this || pOther == nullptr || pOther->m_hWnd == NULL || pOther->m_pDockSite != m_pDockSite) continue;
    if (pOther->m_pDockBar == nullptr || pOther->IsFixedMode() || ExtIsNestedContainer(pOther)) continue;
    if (pOther->GetParentFrame() != pFrame) continue;
    // Only a visible bar in a library dock bar with a live window makes the answer false; a hidden
    // one leaves the search going.
    const bool bLiveLibraryDockBar = pOther->m_pDockBar->m_hWnd != NULL &&
                                     pOther->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockBar));
    if (bLiveLibraryDockBar && pOther->IsVisible()) return false;
  }
  return true;
}

// Both outputs are optional and are cleared first, so they read false on each early return. A bar
// docked vertically reports its caption on top even when its own flag is not set.
bool CExtControlBar::HasGripper(bool* pbCaptionOnTop, bool* pbShown) const {
  if (pbCaptionOnTop != nullptr) *pbCaptionOnTop = false;
  if (pbShown != nullptr) *pbShown = false;
  if (m_hWnd == NULL || (m_dwStyle & CBRS_GRIPPER) == 0 || BarIsFloating()) return false;
  // The only resizable bar of a library floating frame: the frame's own
  // caption serves.
  if (ExtIsLibraryMiniFrame(GetParentFrame()) && IsSingleBarInFloatingFrame()) return false;
  if (pbShown != nullptr) *pbShown = true;
  if (pbCaptionOnTop != nullptr) *pbCaptionOnTop = (m_nBarFlags & kBarCaptionOnTop) != 0 || BarIsDockedVertically();
  return true;
}

// Rows ---------------------------------------------------------------------------------------------

bool CExtControlBar::GetRowPlace(RowPlace& place) const {
  // bars and entries grow together, one element for each slot of the dock bar, so one index serves
  // both arrays; GetRowNeighbour and the first and last bar searches rely on that. A null slot
  // ends a row, and a filled slot that yields no bar is a placeholder. With slots null, A, B, null
  // the entries are RowEnd, Bar, Bar, RowEnd, and nIndex is 2 when this bar is B.
  place = RowPlace{};
  if (m_pDockBar == nullptr) return false;
  const CPtrArray& arr = m_pDockBar->m_arrBars;
  for (int i = 0; i < arr.GetSize(); ++i) {
    void* p = arr.GetAt(i);
    CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
    place.bars.push_back(pBar);
    if (p == nullptr) {
      place.entries.push_back(barrows::Entry::RowEnd());
    } else if (pBar == nullptr) {
      place.entries.push_back(barrows::Entry::Placeholder());
    } else {
      const CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
      const bool bVisible = pBar->m_hWnd != NULL && pBar->IsVisible();
      place.entries.push_back(barrows::Entry::Bar(bVisible, pExt != nullptr, pExt != nullptr && !pExt->IsFixedMode()));
    }
    if (pBar == this) place.nIndex = i;
  }
  place.facts = barrows::Analyse(place.entries, place.nIndex);
  return place.facts.bFound;
}

// A bar that is not found in a dock bar counts as first, and IsLastInRow treats it as last. With
// bResizableOnly, a foreign bar earlier in the row turns the answer to false.
bool CExtControlBar::IsFirstInRow(bool bResizableOnly) const {
  RowPlace place;
  if (!GetRowPlace(place)) return true;
  return place.facts.bFirst && !(bResizableOnly && place.facts.bForeignEarlier);
}

bool CExtControlBar::IsLastInRow(bool bResizableOnly) const {
  RowPlace place;
  if (!GetRowPlace(place)) return true;
  return bResizableOnly ? place.facts.bLastResizable : place.facts.bLast;
}

// Walks outward from this bar's own slot and stops at the row's ends, so a bar of another row is
// never returned. In a row of slots 1 to 4 with this bar at 2, the next search tries 3 and 4, the
// previous one only 1. Hidden bars and placeholders are stepped over, and null means that no bar
// passed the filters.
CControlBar* CExtControlBar::GetRowNeighbour(bool bNext, bool bLibraryOnly, bool bResizableOnly) const {
  RowPlace place;
  if (!GetRowPlace(place)) return nullptr;
  const int nStep = bNext ? 1 : -1;
  for (int i = place.nIndex + nStep; i >= place.facts.nRowStart && i <= place.facts.nRowEnd; i += nStep) {
    const barrows::Entry& e = place.entries[static_cast<size_t>(i)];
    if (!e.IsVisibleBar()) continue;
    if (bLibraryOnly && !e.bLibraryBar) continue;
    if (bResizableOnly && !e.bResizable) continue;
    return place.bars[static_cast<size_t>(i)];
  }
  return nullptr;
}

// The result may be this bar itself or a bar of another class, since only visibility is tested.
// Null means that the bar has no row or that its row shows nothing.
CControlBar* CExtControlBar::GetRowFirstBar() const {
  RowPlace place;
  if (!GetRowPlace(place)) return nullptr;
  for (int i = place.facts.nRowStart; i <= place.facts.nRowEnd; ++i)
    if (place.entries[static_cast<size_t>(i)].IsVisibleBar()) return place.bars[static_cast<size_t>(i)];
  return nullptr;
}

CControlBar* CExtControlBar::GetRowLastBar() const {
  RowPlace place;
  if (!GetRowPlace(place)) return nullptr;
  for (int i = place.facts.nRowEnd; i >= place.facts.nRowStart; --i)
    if (place.entries[static_cast<size_t>(i)].IsVisibleBar()) return place.bars[static_cast<size_t>(i)];
  return nullptr;
}

int CExtControlBar::GetRowIndex() const {
  RowPlace place;
  return GetRowPlace(place) ? place.facts.nRowIndex : -1;
}

barnc::EdgeFacts CExtControlBar::GetEdgeFacts() const {
  barnc::EdgeFacts f;
  f.bFixed = IsFixedMode();
  CExtDockBar* pDockBar = m_pDockBar != nullptr ? DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar) : nullptr;
  // Without a site or a library dock bar only bFixed is filled in; the other facts keep their
  // defaults.
  if (m_pDockSite == nullptr || pDockBar == nullptr) return f;
  if (ExtIsNestedDockBar(pDockBar)) f.eKind = barnc::EdgeFacts::kNestedDockBar;
  else f.eKind = pDockBar->GetRingNo() == 0 ? barnc::EdgeFacts::kOuterRing : barnc::EdgeFacts::kInnerRing;
  f.eSide = barnc::SideOfDockBarId(GetDockBarId());
  // A nested dock bar is laid out by its id (top or bottom: rows stacked
  // from the top), whatever side its style names.
  const UINT nDockId = GetDockBarId();
  f.bNestedHorizontal = nDockId == AFX_IDW_DOCKBAR_TOP || nDockId == AFX_IDW_DOCKBAR_BOTTOM;
  RowPlace place;
  // The order of the test matters: GetRowPlace fills place only when there is more than one slot,
  // and the row facts below are copied only after it has succeeded.
  f.bSingleEntryOrAbsent = pDockBar->m_arrBars.GetSize() <= 1 || !GetRowPlace(place);
  if (!f.bSingleEntryOrAbsent) {
    f.bFirst = place.facts.bFirst;
    f.bLast = place.facts.bLast;
    f.bRowsBefore = place.facts.bRowsBefore;
    f.bRowsAfter = place.facts.bRowsAfter;
  }
  return f;
}

// Permissions ---------------------------------------------------------------------------------------

bool CExtControlBar::CanResizeRows() const { return !IsLayoutLocked(); }
bool CExtControlBar::CanResizeBars() const { return !IsLayoutLocked(); }
bool CExtControlBar::CanStartDragging() const { return !IsLayoutLocked(); }
bool CExtControlBar::CanToggleFloat() const { return !IsLayoutLocked(); }
bool CExtControlBar::IsOptionsButtonAllowed() const { return !IsLayoutLocked(); }
// This also enables the show/hide command in UpdateShowHideCmd, so an override governs the menu
// item as well as the button.
bool CExtControlBar::IsCloseButtonAllowed() const { return !IsLayoutLocked(); }
bool CExtControlBar::IsDockableWith(CExtControlBar*) const { return true; }
bool CExtControlBar::AcceptsInnerMarkersWith(CExtControlBar*) const { return false; }
bool CExtControlBar::CanDockBesideBars() const { return true; }
bool CExtControlBar::IsCaptionHoverTracked() const { return false; }
// RowResizingStart sets this bit and RowResizingStop clears it. RunResizeLoop reads it again
// before each message, so clearing it is what ends the modal loop.
bool CExtControlBar::IsRowResizing() const { return (m_nTrackFlags & kTrackRowResizing) != 0; }
bool CExtControlBar::IsBarResizing() const { return (m_nTrackFlags & kTrackBarResizing) != 0; }
int CExtControlBar::HitTestForHelp(int, int) const { return -1; }

bool CExtControlBar::IsDockingWithMarkers() const {
  // A tracking mode of -1 leaves the choice to the paint manager. Without a manager the mode is 0,
  // which means no markers.
  int nMode = GetTrackingMode();
  if (nMode == -1) {
    CExtPaintManager* pPM = PaintManager();
    nMode = pPM != nullptr ? pPM->GetDefaultBarMode() : 0;
  }
  return nMode == 1;
}

// The splitters of this class draw an outline while they are dragged, in
// both tracking modes (a dock-marker look leaves the outline too); derived
// bars may resize live.
bool CExtControlBar::IsLiveRowResizing() const { return false; }
// A bar that returns true has each change applied by BarResizingUpdate, and BarResizingStop then
// returns before its commit, so a cancel keeps what was applied. The answer must not change during
// a drag, because it also decides whether an outline was drawn that needs erasing.
bool CExtControlBar::IsLiveBarResizing() const { return false; }

// The splitter is stuck only when this bar and its next resizable neighbour are both at their
// minimum, for then neither has length to give. Without such a neighbour it can be dragged.
bool CExtControlBar::CanDragTrailingSplitter() const {
  const CExtControlBar* pNext = DYNAMIC_DOWNCAST(CExtControlBar, GetRowNeighbour(true, true, true));
  return !(IsAtMinimumLength() && pNext != nullptr && pNext->IsAtMinimumLength());
}

bool CExtControlBar::CanDragLeadingSplitter() const {
  const CExtControlBar* pPrev = DYNAMIC_DOWNCAST(CExtControlBar, GetRowNeighbour(false, true, true));
  return !(IsAtMinimumLength() && pPrev != nullptr && pPrev->IsAtMinimumLength());
}

// Frames, help, print preview, OLE -------------------------------------------------------------------

CFrameWnd* CExtControlBar::FindDockingFrame() const {
  if (m_pDockSite != nullptr) return m_pDockSite;
  CFrameWnd* pFrame = GetParentFrame();
  // A floating dock frame stands for the frame above it, so the caller gets the frame that manages
  // the bars. The result may be null.
  if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) pFrame = pFrame->GetParentFrame();
  return pFrame;
}

bool CExtControlBar::IsInPrintPreview() const {
  // A print preview is an active view of the frame; this framework has no
  // views, so no frame ever shows one.
  return m_pDockSite != nullptr && !IsDialogHosted() && m_pDockSite->GetActiveView() != nullptr;
}

// The leading colons are needed: inside the class the plain name means this member, which would
// call itself instead of the free function.
bool CExtControlBar::IsOleInPlaceActive() const { return ::IsOleInPlaceActive(FindDockingFrame()); }

bool IsOleInPlaceActive(CFrameWnd* pFrame) {
  if (pFrame == nullptr) pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
  if (pFrame == nullptr || pFrame->GetActiveView() != nullptr) return false;  // no frame, or a print preview
  if (pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) pFrame = pFrame->GetParentFrame();
  if (pFrame == nullptr) return false;
  // An in-place item lives in the active view's document; this framework
  // has neither, so nothing is ever active in place.
  return pFrame->GetActiveDocument() != nullptr;
}

bool IsFrameInHelpMode(CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->m_hWnd == NULL) return false;
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
  // The window's own frame can only answer yes here. When its help mode is off, the frames above
  // are still asked.
  if (pFrame != nullptr && pFrame->m_bHelpMode) return true;
  for (pFrame = pWnd->GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame()) {
    // Mini frames are passed over, and the first other frame settles the answer, whatever the
    // frames above it say.
    if (pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) continue;
    return pFrame->m_bHelpMode != FALSE;
  }
  return false;
}

// Locks are kept by window handle. A frame with no entry and one with a stored 0 are both
// unlocked, and the optional output always equals the return value.
bool IsFrameDockingLocked(CFrameWnd* pFrame, bool* pbLocked) {
  if (pbLocked != nullptr) *pbLocked = false;
  WORD nValue = 0;
  if (pFrame == nullptr || pFrame->m_hWnd == NULL || !ExtBarLayer().mapLockedFrames.Lookup(pFrame->m_hWnd, nValue))
    return false;
  if (pbLocked != nullptr) *pbLocked = nValue != 0;
  return nValue != 0;
}

HWND GetTopLevelAncestor(HWND hWnd) {
  while (hWnd != NULL && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) != 0) hWnd = ::GetParent(hWnd);
  return hWnd;
}

// Focus query -----------------------------------------------------------------------------------------------

bool CExtControlBar::QueryFocusChangingEnabledForBar(HWND hWndNewFocus) {
  FocusQueryRecord record;
  record.pBar = this;
  record.hWndNewFocus = hWndNewFocus;
  // The dock site is asked first, else the parent of the bar's window. With neither, nobody is
  // asked and the record's initial answer stands.
  HWND hWndTarget = m_pDockSite != nullptr ? m_pDockSite->m_hWnd : (m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL);
  // The record's address travels in WPARAM: only a window of this thread
  // is asked.
  if (hWndTarget != NULL)
    ExtSendPointerMessage(hWndTarget, kExtMsgQueryFocusChangingEnabled, reinterpret_cast<WPARAM>(&record), 0);
  // Only the low byte of the answer counts: 0x100 reads as no, 0x101 as yes.
  return static_cast<BYTE>(record.nAnswer) != 0;
}

// Showing and hiding ------------------------------------------------------------------------------------------

void CExtControlBar::ShowBar(bool bShow, bool bDelay) {
  CFrameWnd* pFrame = FindDockingFrame();
  if (pFrame != nullptr) {
    pFrame->ShowControlBar(this, bShow, bDelay);
  } else if (m_hWnd != NULL) {
    // Without a frame there is no layout to postpone, so bDelay has no effect here.
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  }
}

// The result says that the bar was found, not that it is now visible. bShow reaches library bars
// only; for other bars the current visibility is reversed.
bool CExtControlBar::ToggleBarById(CFrameWnd* pFrame, UINT nBarId, bool bShow) {
  if (pFrame == nullptr) return false;
  CControlBar* pBar = pFrame->GetControlBar(nBarId);
  if (pBar == nullptr) return false;
  CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
  if (pExt != nullptr) {
    pExt->ToggleVisibility(bShow);
  } else {
    pFrame->ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
  }
  return true;
}

void CExtControlBar::UpdateShowHideCmd(CCmdUI* pCmdUI, bool bCheckAlways) {
  if (pCmdUI == nullptr) return;
  pCmdUI->Enable(IsCloseButtonAllowed());
  // Otherwise the check mark is left as it was. When it is set, it follows the bar's own visible
  // style, so a hidden parent does not clear it.
  if (bCheckAlways || IsFixedModeForLayout())
    pCmdUI->SetCheck(m_hWnd != NULL && (GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
}

bool CExtControlBar::IsShown() {
  if (IsDialogHosted()) return m_hWnd != NULL && (GetStyle() & WS_VISIBLE) != 0;
  // IsVisible also counts a bar whose showing is still delayed, so the delay flag is tested apart.
  if (IsVisible() && (m_nStateFlags & delayShow) == 0) return true;
  if (m_nStateFlags & tempHide) return false;
  if ((m_dwStyle & CBRS_HIDE_INPLACE) && IsOleInPlaceActive()) return false;
  // More than a query from here on: the bar is toggled and waiting messages run, either of which
  // may destroy it. The handle is copied first because afterwards only the copy may be tested
  // until the window is known to exist.
  const HWND hWnd = m_hWnd;
  ToggleBarById(FindDockingFrame(), static_cast<UINT>(GetDlgCtrlID()), false);
  CExtPopupMenuWnd::PumpWaitingMessages();
  if (!::IsWindow(hWnd)) return false;
  return IsVisible() != FALSE;
}

// Status line ---------------------------------------------------------------------------------------------------

void CExtControlBar::ShowDragStatusText() {
  CWnd::CancelToolTips();
  CancelMenuTracking();
  const HWND hWndTarget = m_hWndOwner != NULL ? m_hWndOwner : ::GetParent(m_hWnd);
  if (hWndTarget != NULL) ::SendMessage(hWndTarget, WM_SETMESSAGESTRING, 30057, 0);
}

bool CExtControlBar::ShowIdleStatusText() {
  const HWND hWndTarget = m_hWndOwner != NULL ? m_hWndOwner : ::GetParent(m_hWnd);
  if (hWndTarget != NULL) ::SendMessage(hWndTarget, WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
  // The result does not tell whether a text was sent; it reports the fixed mode only.
  return IsFixedMode();
}

void SetBarStatusMessage(CWnd* pWnd, UINT nCmdId) {
  if (pWnd == nullptr || pWnd->m_hWnd == NULL || !::IsWindow(pWnd->m_hWnd)) return;
  // The frame: the window itself when it is a frame or a top-level window,
  // else its parent frame; a library floating frame stands for its own.
  CWnd* pFrame = pWnd;
  if (!pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && (pWnd->GetStyle() & WS_CHILD) != 0) {
    CFrameWnd* pParentFrame = pWnd->GetParentFrame();
    if (pParentFrame != nullptr) pFrame = pParentFrame;
  }
  if (ExtIsLibraryMiniFrame(pFrame)) {
    CFrameWnd* pAbove = pFrame->GetParentFrame();
    if (pAbove != nullptr) pFrame = pAbove;
  }
  // The idle message takes the ordinary route below even when the command manager supplies the
  // tips.
  if (ExtBarLayer().bCmdManagerStatusTips && nCmdId != AFX_IDS_IDLEMESSAGE) {
    CExtCmdManager* pManager = CmdManagerFromHolder();
    CExtCmdItem* pCmd = pManager != nullptr ? pManager->GetCommand(CmdProfileNameForWindow(pWnd->m_hWnd), nCmdId)
                                            : nullptr;
    CStatusBar* pStatus =
        DYNAMIC_DOWNCAST(CStatusBar, CWnd::FromHandlePermanent(::GetDlgItem(pFrame->m_hWnd, AFX_IDW_STATUS_BAR)));
    // Needs both a known command and a wrapped status bar; if either is missing, the frame gets
    // the message instead.
    if (pCmd != nullptr && pStatus != nullptr) {
      const int nPane = pStatus->CommandToIndex(0);
      // A status bar without a pane of ID 0 shows nothing, and the message is not sent either.
      if (nPane < 0) return;
      pStatus->SetPaneText(nPane, pCmd->m_sTipStatus, TRUE);
      return;
    }
  }
  ::SendMessage(pFrame->m_hWnd, WM_SETMESSAGESTRING, nCmdId, 0);
}

// Cursor ------------------------------------------------------------------------------------------------------------

void CExtControlBar::UpdateCursor(POINT ptScreen) {
  barcaption::CursorFacts f;
  f.bHelpMode = IsFrameInHelpMode(this);
  f.bDialogHosted = IsDialogHosted();
  f.bRowResizing = IsRowResizing();
  f.bBarResizing = IsBarResizing();
  // A drag that is only pending already counts, so the cursor is chosen as for a running one.
  f.bDragging = (m_nTrackFlags & (kTrackDragging | kTrackDragPending)) != 0;
  f.bDocked = !BarIsFloating();
  f.bFixed = IsFixedMode();
  f.bCanStartDragging = CanStartDragging();
  f.nFixedMoveResult = GetFixedModeMoveResult();
  f.eSide = barnc::SideOfDockBarId(GetDockBarId());
  RECT rcWnd{0, 0, 0, 0};
  GetWindowRect(&rcWnd);
  // The caption rectangle and the buttons work in window coordinates. With the window at 300, 200
  // a cursor at 310, 205 becomes 10, 5.
  const POINT ptWnd{ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top};
  f.bInCaption = ::PtInRect(&m_rcCaption, ptWnd) != FALSE;
  barcaption::Cursor eCursor = barcaption::ChooseCursor(f);
  // Visible caption buttons are asked in array order, and the first that names a cursor wins.
  if (eCursor == barcaption::kCursorButtons) {
    for (int i = 0; i < m_arrCaptionButtons.GetSize(); ++i) {
      CExtBarNcAreaButton* pButton = m_arrCaptionButtons[i];
      if (pButton == nullptr || !pButton->IsVisible()) continue;
      const HCURSOR hButton = pButton->OnQueryCursor(ptWnd);
      if (hButton == NULL) continue;
      if (hButton != ::GetCursor()) ::SetCursor(hButton);
      return;
    }
    // No button wanted the cursor, so the choice is made again as if the point lay outside the
    // caption.
    f.bInCaption = false;
    eCursor = barcaption::ChooseCursor(f);
  }
  ExtCursor nShared = kExtCursorArrow;
  switch (eCursor) {
    case barcaption::kCursorUnchanged: return;
    case barcaption::kCursorSizeAll: nShared = kExtCursorSizeAll; break;
    case barcaption::kCursorSizeNS: nShared = kExtCursorSizeNS; break;
    case barcaption::kCursorSizeWE: nShared = kExtCursorSizeWE; break;
    default: break;
  }
  const HCURSOR hCursor = ExtSharedCursor(nShared);
  if (hCursor != NULL && hCursor != ::GetCursor()) ::SetCursor(hCursor);
}

// Layout of a window's children with the reposition-effect query ---------------------------------------------

void RepositionBarsEx(CWnd* pWnd, UINT nIdFirst, UINT nIdLast, UINT nIdLeftOver, UINT nMode, LPRECT lpRectParam,
                      LPCRECT lpRectClient, bool bStretch) {
  if (pWnd == nullptr || pWnd->m_hWnd == NULL) return;
  // In query mode the bars only report their sizes. hDWP stays NULL, which tells a WM_SIZEPARENT
  // handler to compute without moving anything.
  const bool bQuery = nMode == reposQuery;
  AFX_SIZEPARENTPARAMS layout = {};
  layout.bStretch = bStretch;
  if (lpRectClient != nullptr) layout.rect = *lpRectClient;
  else ::GetClientRect(pWnd->m_hWnd, &layout.rect);
  // The 8 is only a starting size; the system enlarges the structure when more windows are added.
  layout.hDWP = bQuery ? NULL : ::BeginDeferWindowPos(8);
  HWND hWndLeftOver = NULL;
  for (HWND hChild = ::GetTopWindow(pWnd->m_hWnd); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    const UINT nId = static_cast<UINT>(::GetDlgCtrlID(hChild)) & 0xFFFF;
    // The left-over window is set aside until the bars have taken their share, since its place is
    // what remains. This test comes before the wrapper test, so it needs no CWnd object.
    if (nId == nIdLeftOver) {
      hWndLeftOver = hChild;
      continue;
    }
    if (CWnd::FromHandlePermanent(hChild) == nullptr) continue;
    CExtControlBar::RepositionCalcEffectQuery query;
    query.nMode = static_cast<WORD>(nMode);
    query.pWnd = pWnd;
    query.nIdFirst = nIdFirst;
    query.nIdLast = nIdLast;
    query.nIdLeftOver = nIdLeftOver;
    query.pRectParam = lpRectParam;
    query.pRectClient = lpRectClient;
    query.nFlags = bStretch ? CExtControlBar::RepositionCalcEffectQuery::kStretch : 0;
    // Wrapped children outside the ID range are asked too; the range limits only WM_SIZEPARENT.
    // The query lives on the stack, so the receiver must not keep its address.
    ExtSendPointerMessage(hChild, kExtMsgQueryRepositionCalcEffect, reinterpret_cast<WPARAM>(&query), 0);
    // A request to be skipped counts only while measuring; in a real layout the bar still takes
    // its place.
    if (bQuery && (query.nFlags & CExtControlBar::RepositionCalcEffectQuery::kSkip) != 0) continue;
    // Each bar cuts its share from layout.rect, so the children's Z order decides which bar gets
    // the outer edge.
    if (nId >= nIdFirst && nId <= nIdLast) ::SendMessage(hChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (bQuery) {
    if (lpRectParam != nullptr) {
      // With stretch the caller gets the rectangle left by the bars, otherwise the total size they
      // need, placed at 0, 0.
      if (bStretch) *lpRectParam = layout.rect;
      else *lpRectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
    }
    return;
  }
  if (hWndLeftOver != NULL) {
    RECT rc = layout.rect;
    // Here lpRectParam holds four margins, not a rectangle. Margins 10, 20, 10, 0 turn 0, 0, 400,
    // 300 into 10, 20, 390, 300.
    if (nMode == reposExtra && lpRectParam != nullptr) {
      rc.left += lpRectParam->left;
      rc.top += lpRectParam->top;
      rc.right -= lpRectParam->right;
      rc.bottom -= lpRectParam->bottom;
    }
    AfxRepositionWindow(&layout, hWndLeftOver, &rc);
  }
  // The handle is tested again because deferring a window can fail and leave NULL in it.
  if (layout.hDWP != NULL) ::EndDeferWindowPos(layout.hDWP);
}

// Bars among a window's children -------------------------------------------------------------------------------

// A bar whose update runs (a handler it calls may come back here) or that
// is going away is skipped; a dialog's bar is updated without a frame.
bool ExtUpdateChildBarIdle(CWnd* pWnd, bool bDisableIfNoHandler) {
  CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, pWnd);
  // False means that the window is no library bar. A library bar gives true even when its update
  // is skipped, so the caller can tell the two cases apart.
  if (pBar == nullptr) return false;
  if (pBar->m_hWnd == NULL || (pBar->GetBarFlags() & CExtControlBar::kBarIdleBlocked)) return true;
  pBar->ModifyBarFlags(0, CExtControlBar::kBarIdleBlocked);
  // The update handlers may destroy the bar, so the handle is kept and tested before the blocking
  // flag is cleared on the object.
  const HWND hWndBar = pBar->m_hWnd;
  pBar->OnUpdateCmdUI(pBar->IsDialogHosted() ? nullptr : pBar->FindDockingFrame(), bDisableIfNoHandler ? TRUE : FALSE);
  if (::IsWindow(hWndBar)) pBar->ModifyBarFlags(CExtControlBar::kBarIdleBlocked, 0);
  return true;
}
