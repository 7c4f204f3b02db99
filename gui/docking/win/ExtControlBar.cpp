// The control bar: construction and destruction, the list of all bars and
// the library-wide switches, the window class, creation, the frame's
// docking set-up, the collection of a frame's bars and the fields.
#include "ExtControlBar.h"

#include <algorithm>

#include "BarsMenuRules.h"
#include "ExtBarKinds.h"
#include "ExtBarLayerState.h"
#include "ExtBarNcAreaButton.h"
#include "ExtCmdManager.h"
#include "ExtDockBar.h"
#include "ExtMiniDockFrameWnd.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "MenuTrackingState.h"

// Every bar built on the GUI thread enters a process-wide list and joins the paint-manager bridge
// in its constructor, and leaves both in its destructor. Creation depends on that membership, and
// the search for a frame's bars is a walk over the same list. Docking is set up per frame by
// swapping the framework's dock bars for the library's while the docked bars stay in place. A
// change of paint manager reaches a bar through the bridge, which makes it measure its frame again
// and repaint. The library-wide switches live in the bar layer's state and can be changed from the
// GUI thread only.
IMPLEMENT_DYNCREATE(CExtControlBar, CControlBar)

const UINT& CExtControlBar::g_nMsgQueryFocusChangingEnabled = g_nExtMsgIds[kExtMsgQueryFocusChangingEnabled];
// These are references into the table of message ids, not copies, so they show the registered ids
// whatever the order in which static objects are built.
const UINT& CExtControlBar::g_nMsgQueryRepositionCalcEffect = g_nExtMsgIds[kExtMsgQueryRepositionCalcEffect];
const UINT& CExtControlBar::g_nMsgQueryIcon = g_nExtMsgIds[kExtMsgQueryIcon];
const UINT& CExtControlBar::g_nMsgPutToPopupMenu = g_nExtMsgIds[kExtMsgPutToPopupMenu];
const UINT& CExtControlBar::g_nMsgConstructPopupMenu = g_nExtMsgIds[kExtMsgConstructPopupMenu];
const UINT& CExtControlBar::g_nMsgDrawTrackedArea = g_nExtMsgIds[kExtMsgDrawTrackedArea];
const UINT& CExtControlBar::g_nMsgCustomNcAreaQuery = g_nExtMsgIds[kExtMsgCustomNcAreaQuery];

namespace {

int SmallCaption() { return ::GetSystemMetrics(SM_CYSMCAPTION); }
// The border is capped at 4 pixels: a system value of 8 gives 4, a value of 3 stays 3.
int FrameX() { return std::min(::GetSystemMetrics(SM_CXFRAME), 4); }
int FrameY() { return std::min(::GetSystemMetrics(SM_CYFRAME), 4); }

// The window's text with every "&" removed and cut at the first line feed.
CString CaptionFromCommand(HWND hWndParent, UINT nID) {
  CString strText;
  CExtCmdManager* pManager = CmdManagerFromHolder();
  CExtCmdItem* pCmd =
      pManager != nullptr ? pManager->GetCommand(CmdProfileNameForWindow(hWndParent), nID) : nullptr;
  // The command's menu text wins over the string table. Only this branch removes the ampersands,
  // so "&Output" gives "Output"; a string from the resources is returned as loaded, and CreateBar
  // does the cut at the line feed.
  if (pCmd != nullptr) {
    strText = pCmd->m_sMenuText;
    strText.Remove('&');
    return strText;
  }
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  if (pResources == nullptr || !pResources->LoadString(strText, nID)) strText.Empty();
  return strText;
}

// Moves the bars of a framework dock bar into its replacement, so that
// replacing the dock bars keeps every bar docked where it was (destroying
// the old dock bar's window would destroy theirs).
void MoveDockedBars(CDockBar* pOld, CDockBar* pNew) {
  // A dock bar's array starts with one null entry, the first row break, so a size of 1 means that
  // nothing is docked.
  if (pOld->m_arrBars.GetSize() <= 1) return;
  // The new bar's own first null goes, because the loop copies the old one. Keeping both would put
  // an empty row in front.
  pNew->m_arrBars.RemoveAll();
  for (int i = 0; i < pOld->m_arrBars.GetSize(); ++i) {
    void* p = pOld->m_arrBars.GetAt(i);
    // Every entry is copied in order, row breaks and placeholders included, since the positions
    // carry the layout: {null, A, B, null, C, null} is two rows, A with B and then C.
    pNew->m_arrBars.Add(p);
    CControlBar* pBar = pOld->GetDockedControlBar(i);
    // Row breaks and placeholders have no bar object, so their entries are copied but there is no
    // window to move.
    if (pBar == nullptr || pBar->m_hWnd == nullptr) continue;
    ::SetParent(pBar->m_hWnd, pNew->m_hWnd);
    // The bar's back pointer has to follow its window, or a later undocking would look for the bar
    // in the array of the destroyed dock bar.
    pBar->m_pDockBar = pNew;
  }
  // The old dock bar is left in its empty form, a single null, so its destruction finds no bars to
  // act on.
  pOld->m_arrBars.RemoveAll();
  pOld->m_arrBars.Add(nullptr);
}

// Swaps one side's dock bar for the library's and returns true if the library's is in place at the
// end. The frame holds the old bar or the new one afterwards, also when the creation fails.
bool ReplaceDockBar(CFrameWnd* pFrame, UINT nId, DWORD dwSideStyle) {
  CControlBar* pOld = pFrame->GetControlBar(nId);
  // A side that was replaced earlier is left alone, so docking can be enabled on the same frame
  // again.
  if (pOld != nullptr && pOld->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar))) return true;
  CExtDockOuterBar* pNew = new CExtDockOuterBar;
  // The old bar leaves the frame's list before the new one is created with the same id; otherwise
  // a search by id could still find the old one. A failed creation puts it back.
  if (pOld != nullptr) pFrame->RemoveControlBar(pOld);
  if (!pNew->Create(pFrame, dwSideStyle | 0x56000000, nId)) {
    // The new dock bar deletes itself (it is auto-deleting): a failed
    // creation has already run its PostNcDestroy.
    if (pOld != nullptr) pFrame->AddControlBar(pOld);
    return false;
  }
  if (pOld != nullptr) {
    if (pOld->IsDockBar()) MoveDockedBars(static_cast<CDockBar*>(pOld), pNew);
    // The old bar is out of the frame's list already. With the dock site still set, its
    // destruction would try to remove it a second time.
    pOld->m_pDockSite = nullptr;
    const BOOL bAutoDelete = pOld->m_bAutoDelete;  // read before the window goes
    pOld->DestroyWindow();
    // An auto-deleting bar is freed by the destruction of its window, so a delete here would free
    // it twice.
    if (!bAutoDelete) delete pOld;
  }
  return true;
}

}  // namespace

// Construction -----------------------------------------------------------------------------

CExtControlBar::CExtControlBar()
    : m_nBarFlags(kBarFlagsDefault),
      m_nCaptionHeight(SmallCaption() + 1),
      m_nSideCaptionWidth(SmallCaption() + 1),
      m_nFrameWidthY(FrameY()),
      m_nFrameWidthX(FrameX()),
      m_nNcExtentX(0),
      m_nNcExtentY(0),
      m_nTrackPos(0),
      m_nTrackValue(0),
      m_rcCaption{0, 0, 0, 0},
      m_rcRowSplitter{0, 0, 0, 0},
      m_rcTrailingSplitter{0, 0, 0, 0},
      m_rcLeadingSplitter{0, 0, 0, 0},
      m_nTrackFlags(kTrackFitChild),
      m_bTipsDisabled(false),
      m_nHiddenLength(0),
      m_nDockMemory{0, 0, 0, 0, 0, 0, 0, 0},
      m_nNcStateFlags(0),
      m_nDockIndexes{-1, -1},
      m_nLifeFlags(0),
      m_nAppData(0),
      m_bListed(false),
      m_bBridged(false) {
  // The class is registered before any window can exist. A failure is not fatal here: CreateBar
  // and PreCreateWindow try again and report it.
  RegisterControlBarClass();
  // With a small caption of 23 and a border of 4 the extent is 28.
  m_nNcExtentX = SmallCaption() + m_nFrameWidthX + 1;
  m_nNcExtentY = SmallCaption() + m_nFrameWidthY + 1;
  // A bar made on another thread stays out of the list (and cannot be
  // created): the list and the holder belong to the GUI thread.
  if (IsGuiThread()) {
    ExtBarLayer().arrAllBars.Add(this);
    m_bListed = true;
  }
  // Like the list, the bridge takes the bar on the GUI thread only.
  RegisterBridge();
}

// The bridge goes first, so that no change of paint manager can reach a bar that is being taken
// apart. The bar then leaves the list, and the caption buttons go last.
CExtControlBar::~CExtControlBar() {
  UnregisterBridge();
  // A bar that never entered the list leaves it alone, since the list belongs to the GUI thread.
  if (m_bListed) {
    CArray<CExtControlBar*, CExtControlBar*>& arr = ExtBarLayer().arrAllBars;
    for (int i = 0; i < arr.GetSize(); ++i) {
      if (arr[i] == this) {
        arr.RemoveAt(i);
        break;
      }
    }
  }
  RemoveAllCaptionButtons();
  m_arrCaptionButtons.FreeExtra();
}

// Library-wide state --------------------------------------------------------------------------

bool CExtControlBar::IsGuiThread() { return ::GetCurrentThreadId() == ExtBarLayer().dwGuiThreadId; }

int CExtControlBar::GetAllBarsCount() { return static_cast<int>(ExtBarLayer().arrAllBars.GetSize()); }

// An index out of range gives null instead of an error, which lets a walk go on when the list
// shrinks under it.
CExtControlBar* CExtControlBar::GetAllBarsAt(int nIndex) {
  CArray<CExtControlBar*, CExtControlBar*>& arr = ExtBarLayer().arrAllBars;
  return (nIndex >= 0 && nIndex < arr.GetSize()) ? arr[nIndex] : nullptr;
}

// The mode is -1 until SetTrackingMode changes it.
int CExtControlBar::GetTrackingMode() { return ExtBarLayer().nTrackingMode; }

// Like the other setters of library-wide state, this returns false and changes nothing when called
// from another thread. The getters do not check the thread.
bool CExtControlBar::SetTrackingMode(int nMode) {
  if (!IsGuiThread()) return false;
  ExtBarLayer().nTrackingMode = nMode;
  return true;
}

bool CExtControlBar::IsLayoutLocked() { return ExtBarLayer().bLayoutLock; }

// While the lock is on, InsertIntoBarsMenu refuses every bar, so the list of bars that the library
// builds for the bars menu stays empty.
bool CExtControlBar::SetLayoutLock(bool bOn) {
  if (!IsGuiThread()) return false;
  ExtBarLayer().bLayoutLock = bOn;
  return true;
}

bool CExtControlBar::IsIdleDuringTracking() { return ExtBarLayer().bIdleDuringTracking; }

bool CExtControlBar::SetIdleDuringTracking(bool bOn) {
  if (!IsGuiThread()) return false;
  ExtBarLayer().bIdleDuringTracking = bOn;
  return true;
}

bool CExtControlBar::IsCustomNcQuerySwitchOn() { return ExtBarLayer().bCustomNcQuery; }

bool CExtControlBar::SetCustomNcQuerySwitch(bool bOn) {
  if (!IsGuiThread()) return false;
  ExtBarLayer().bCustomNcQuery = bOn;
  return true;
}

CExtControlBar* CExtControlBar::GetDraggedBar() { return ExtBarLayer().pDraggedBar; }

// Null ends the drag. The menu tip asks whether this pointer is set. A call from another thread is
// ignored without any report.
void CExtControlBar::SetDraggedBar(CExtControlBar* pBar) {
  if (IsGuiThread()) ExtBarLayer().pDraggedBar = pBar;
}

// Safe to call repeatedly: the constructor, CreateBar and PreCreateWindow all call it, and after
// the first success on the GUI thread the flag answers at once.
bool CExtControlBar::RegisterControlBarClass() {
  ExtBarLayerState& state = ExtBarLayer();
  if (state.bClassRegistered) return true;
  const HINSTANCE hInstance = AfxGetInstanceHandle();
  WNDCLASS wc = {};
  // The class can exist while the flag is still off, for example when the first bar was built on
  // another thread, which registers the class but may not write the flag. Registering it again
  // would fail, so the system is asked first.
  bool bRegistered = ::GetClassInfo(hInstance, ControlBarClassName(), &wc) != FALSE;
  if (!bRegistered) {
    wc = WNDCLASS{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProc;  // the framework subclasses every window it creates
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = ControlBarClassName();
    bRegistered = AfxRegisterClass(&wc) != FALSE;
  }
  // The flag is part of the GUI thread's state, so another thread reports its success but leaves
  // the flag alone.
  if (bRegistered && IsGuiThread()) state.bClassRegistered = true;
  return bRegistered;
}

// Creation ------------------------------------------------------------------------------------

bool CExtControlBar::CreateBar(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  // A bar missing from the list was built on another thread and is refused here.
  if (!RegisterControlBarClass() || !m_bListed) {
    // As CWnd::CreateEx does on each of its failures: an auto-deleting bar
    // is gone once its creation failed, whichever way, so that a caller
    // never touches it again.
    PostNcDestroy();
    return false;
  }
  // The control-bar bits are kept in the object and the remaining bits go to the window below.
  // This has to happen before the window is created, because PreSubclassWindow runs during the
  // creation and reads the tool-tip bit from here.
  m_dwStyle = dwStyle & CBRS_ALL;
  CString strText = lpszWindowName != nullptr ? CString(lpszWindowName) : CString();
  // Only a null name asks for the command's text; an empty string stays an empty caption. The ids
  // 0 and -1 name no command.
  if (lpszWindowName == nullptr && nID != 0 && nID != static_cast<UINT>(-1))
    strText = CaptionFromCommand(pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : NULL, nID);
  // Command strings may hold a prompt and a tip separated by a line feed, and only the first part
  // becomes the caption: "Output\nShow output" gives "Output".
  const int nLineFeed = strText.Find('\n');
  if (nLineFeed >= 0) strText = strText.Left(nLineFeed);
  const DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | WS_CLIPCHILDREN;
  if (!CWnd::Create(ControlBarClassName(), strText, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return false;
  // A bar is never mirrored, whatever its parent's layout.
  if (GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0, SWP_FRAMECHANGED);
  return true;
}

BOOL CExtControlBar::PreCreateWindow(CREATESTRUCT& cs) {
  if (!RegisterControlBarClass()) return FALSE;
  // The base class runs first and the class name is set after it, so whatever class the base has
  // chosen does not last.
  if (!CControlBar::PreCreateWindow(cs)) return FALSE;
  cs.lpszClass = ControlBarClassName();
  return TRUE;
}

void CExtControlBar::PreSubclassWindow() {
  CControlBar::PreSubclassWindow();
  m_nBarFlags = static_cast<BYTE>(m_nBarFlags & ~kBarIdleBlocked);
  // The permanent map knows only windows that have a lasting object in this thread. A parent
  // without one gives null, and the bar then counts as hosted by a dialog.
  CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
  // A bar nested in another control bar is not hosted by a dialog, even when a dialog stands
  // further up.
  const bool bFrameOrBar = pParent != nullptr && (pParent->IsKindOf(RUNTIME_CLASS(CControlBar)) ||
                                                  pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  if (!bFrameOrBar) {
    m_nBarFlags |= kBarDialogHosted;
    // A bar subclassed from a dialog template carries its bar style in its
    // window style; a bar made by CreateBar keeps the style it was given.
    const DWORD dwFromWindow = GetStyle() & CBRS_ALL;
    if (dwFromWindow != 0) m_dwStyle = dwFromWindow;
  }
  // This is read after the block above, because a bar from a dialog template may have received its
  // style only there.
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips();
  if (GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING))
    ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0, SWP_FRAMECHANGED);
}

// Callers must treat the pointer as dead afterwards: with a window the object may be freed by the
// window's end, and without one an owner-managed bar is deleted here.
BOOL CExtControlBar::DestroyWindow() {
  if (m_hWnd != NULL) return CControlBar::DestroyWindow();  // the object may be gone on return
  // Without a window: an owner-managed bar goes now. Nothing of the object
  // is touched after the delete.
  if (m_nLifeFlags & kLifeOwnerManaged) delete this;
  return TRUE;
}

void CExtControlBar::PostNcDestroy() {
  // The base class deletes an auto-deleting object at this point. An owner-managed bar skips that
  // and outlives its window; it also survives a failed creation in CreateBar, which ends here too.
  // A later DestroyWindow without a window then deletes it.
  if (m_nLifeFlags & kLifeOwnerManaged) return;
  CControlBar::PostNcDestroy();
}

// The frame's docking set-up ----------------------------------------------------------------------

bool CExtControlBar::FrameEnableDocking(CFrameWnd* pFrame, DWORD dwDockStyle, bool bReplaceFloatingClass) {
  // Nothing is changed for a missing frame, a frame without a window or a call from another
  // thread.
  if (pFrame == nullptr || pFrame->GetSafeHwnd() == NULL || !IsGuiThread()) return false;
  // The framework creates its own dock bars first. They give the loop something to replace, and on
  // a frame that already has bars docked they hold the bars to be moved.
  pFrame->EnableDocking(dwDockStyle);
  static const UINT kOrder[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                AFX_IDW_DOCKBAR_RIGHT};
  for (UINT nId : kOrder) {
    const DWORD dwSideStyle = ExtDockSideStyle(nId);
    // A side passes only if its alignment bit was asked for, so true needs all four sides in
    // dwDockStyle. With the top alone, the top is replaced, the bottom then returns false, and the
    // replaced top stays.
    if ((dwSideStyle & dwDockStyle & CBRS_ALIGN_ANY) == 0) return false;
    if (!ReplaceDockBar(pFrame, nId, dwSideStyle)) return false;
  }
  // The framework's own floating (its dock context) makes the library's
  // frames too.
  if (bReplaceFloatingClass) return CExtMiniDockFrameWnd::SetFloatingFrameClass(pFrame);
  return true;
}

// Collection of a frame's bars ----------------------------------------------------------------------

void CExtControlBar::CollectFrameBars(bool bExcludeThis, CArray<CExtControlBar*, CExtControlBar*>& arr,
                                      DWORD dwMask, POINT ptScreen) {
  // The frame is looked up anew for each call. It may be null, in which case no bar counts as
  // belonging to the same frame.
  CollectFrameBarsOf(FindDockingFrame(), bExcludeThis ? this : nullptr, arr, dwMask, ptScreen);
}

// Gathers for each bar in the list the facts that MaskAccepts judges, and keeps the accepted ones
// in the order in which the bars were built. The array holds plain pointers; the bars stay with
// their owners.
void CExtControlBar::CollectFrameBarsOf(CFrameWnd* pFrame, const CExtControlBar* pExclude,
                                        CArray<CExtControlBar*, CExtControlBar*>& arr, DWORD dwMask,
                                        POINT ptScreen) {
  // The array is emptied first, so results of an earlier search never mix in.
  arr.RemoveAll();
  const int nCount = GetAllBarsCount();
  for (int i = 0; i < nCount; ++i) {
    CExtControlBar* pBar = GetAllBarsAt(i);
    // The count was read before the loop, and the hit-test message sent below can run code that
    // destroys bars. An index past the new end then gives null and is skipped.
    if (pBar == nullptr) continue;
    // The excluded bar takes all bars inside its window with it. If it has no window this test
    // does nothing, and the window test below drops the bar anyway.
    if (pExclude != nullptr && pExclude->m_hWnd != NULL &&
        (pBar == pExclude || (pBar->m_hWnd != NULL && ::IsChild(pExclude->m_hWnd, pBar->m_hWnd))))
      continue;
    barsmenu::BarFacts f;
    f.bHasWindow = pBar->m_hWnd != NULL && ::IsWindow(pBar->m_hWnd);
    // The facts below need a live window, so a bar that is built but not yet created, or already
    // destroyed, is passed over here.
    if (!f.bHasWindow) continue;
    f.bNestedContainer = ExtIsNestedContainer(pBar);
    f.bDialogHosted = pBar->IsDialogHosted();
    f.bSameFrame = pFrame != nullptr && pBar->FindDockingFrame() == pFrame;
    f.bFixed = pBar->IsFixedMode();
    // The minimum length is asked only of a bar that is not fixed; for a fixed one the fact stays
    // false.
    f.bAtMinimum = !f.bFixed && pBar->IsAtMinimumLength();
    f.bIsVisible = pBar->IsVisible() != FALSE;
    f.bWindowVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
    f.bFloating = pBar->BarIsFloating();
    f.nDockBarId = pBar->GetDockBarId();
    // The point tests are made against the bar's window, or its floating
    // frame's.
    HWND hWndRef = pBar->m_hWnd;
    // A floating bar is hit through its frame, whose caption and borders lie outside the bar's own
    // window. The client and caption tests below still use the bar itself.
    if (f.bFloating) {
      CFrameWnd* pMini = pBar->GetParentFrame();
      if (pMini != nullptr) hWndRef = pMini->m_hWnd;
    }
    RECT rcWnd, rcClient;
    ::GetWindowRect(hWndRef, &rcWnd);
    f.bPointInWindow = ::PtInRect(&rcWnd, ptScreen) != FALSE;
    ::GetClientRect(pBar->m_hWnd, &rcClient);
    ::MapWindowPoints(pBar->m_hWnd, NULL, reinterpret_cast<POINT*>(&rcClient), 2);
    f.bPointInClient = ::PtInRect(&rcClient, ptScreen) != FALSE;
    RECT rcBarWnd;
    ::GetWindowRect(pBar->m_hWnd, &rcBarWnd);
    // The stored caption is relative to the bar's window and the point is in screen coordinates. A
    // caption of {0, 0, 150, 20} in a bar at (300, 200) becomes {300, 200, 450, 220}; a point at x
    // 450 is already outside, as PtInRect leaves out the right and bottom edges.
    RECT rcCaption = pBar->GetCaptionRect();
    ::OffsetRect(&rcCaption, rcBarWnd.left, rcBarWnd.top);
    f.bPointInCaption = ::PtInRect(&rcCaption, ptScreen) != FALSE;
    // The window is asked only if MaskAccepts calls this, which spares the other searches a
    // message to every bar.
    auto hitCode = [hWndRef, ptScreen]() {
      // Each coordinate is packed into 16 bits, which keeps the sign for screens left of or above
      // the main one: -5 travels as 0xFFFB and is read back as -5.
      return static_cast<int>(::SendMessage(hWndRef, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y)));
    };
    if (!barsmenu::MaskAccepts(dwMask, f, hitCode)) continue;
    bool bListed = false;
    for (int j = 0; j < arr.GetSize() && !bListed; ++j) bListed = arr[j] == pBar;
    if (!bListed) arr.Add(pBar);
    // A search by point wants one bar, so the first accepted one ends it; among overlapping bars
    // the one built earliest wins.
    if (barsmenu::MaskIsPointSearch(dwMask)) break;
  }
}

// Caption buttons ---------------------------------------------------------------------------------------

CExtBarNcAreaButton* CExtControlBar::GetCaptionButton(int nIndex) const {
  // Unlike GetAllBarsAt, a wrong index throws here, so callers have to stay within the number of
  // buttons.
  if (nIndex < 0 || nIndex >= m_arrCaptionButtons.GetSize()) AfxThrowInvalidArgException();
  return m_arrCaptionButtons[nIndex];
}

void CExtControlBar::RemoveAllCaptionButtons() {
  // A menu tracked on without waiting (the Options button's) is drawn
  // joined to its button and paints through it: it closes before the
  // buttons go.
  const CExtPopupMenuWnd* pTracked = ExtMenuTrackingState().GetTrackedMenu();
  // The cookie is the button that TrackOptionsMenu handed over. It is only compared with this
  // bar's buttons and never followed, so a menu joined to something else stays open.
  const void* pCookie = pTracked != nullptr ? pTracked->GetCombinedCookie() : nullptr;
  for (int i = 0; pCookie != nullptr && i < m_arrCaptionButtons.GetSize(); ++i) {
    if (pCookie != static_cast<const void*>(m_arrCaptionButtons[i])) continue;
    CancelMenuTracking();
    break;
  }
  // Released from a copy: a button's release must not see the array change
  // under it.
  CArray<CExtBarNcAreaButton*, CExtBarNcAreaButton*> arr;
  arr.Copy(m_arrCaptionButtons);
  // The member array is empty before the first release, so a nested call finds no buttons and none
  // is released twice.
  m_arrCaptionButtons.RemoveAll();
  for (int i = 0; i < arr.GetSize(); ++i)
    if (arr[i] != nullptr) arr[i]->Release();
}

// The paint-manager bridge ---------------------------------------------------------------------------------

void CExtControlBar::RegisterBridge() {
  // A second call does nothing, so the bar is never installed twice.
  if (m_bBridged || !IsGuiThread()) return;
  g_PaintManager.InstallBridge(this);
  m_bBridged = true;
}

void CExtControlBar::UnregisterBridge() {
  // This runs only after a successful RegisterBridge, which makes it harmless for a bar built on
  // another thread.
  if (!m_bBridged) return;
  g_PaintManager.UninstallBridge(this);
  m_bBridged = false;
}

CExtPaintManager* CExtControlBar::GetBridgePaintManager() const { return CurrentPaintManager(); }

CExtPaintManager* CExtControlBar::PaintManager() const { return CurrentPaintManager(); }

void CExtControlBar::NotifyManagerReplaced(CExtPaintManager* pNewManager) {
  // A notice about a manager other than the one this bar uses is ignored.
  if (GetBridgePaintManager() != pNewManager) return;
  OnPaintManagerChanged(true);
}

void CExtControlBar::OnPaintManagerChanged(bool bNewManager) {
  // A bar without a window has nothing to measure or repaint.
  if (m_hWnd == NULL || !::IsWindow(m_hWnd)) return;
  // The metrics are queried before the frame change below, so that the new non-client size is
  // worked out from the new manager's values. Without a new manager the query is all that happens.
  RunNcMetricsQuery(NULL);
  if (!bNewManager) return;
  // Position, size, order and activation all stay; the call exists for SWP_FRAMECHANGED, which
  // makes the system calculate the non-client area again even though the size is the same.
  SetWindowPos(nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  // The children are included because they may draw with the replaced manager's look as well.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Field accessors ---------------------------------------------------------------------------------------------

int CExtControlBar::GetSideCaptionWidth() const { return m_nSideCaptionWidth; }
// The setters of this group return the new value, not the previous one, and they neither check it
// nor start a new layout.
int CExtControlBar::SetSideCaptionWidth(int nValue) { return m_nSideCaptionWidth = nValue; }
int CExtControlBar::GetCaptionHeight() const { return m_nCaptionHeight; }
int CExtControlBar::SetCaptionHeight(int nValue) { return m_nCaptionHeight = nValue; }
int CExtControlBar::GetFrameWidthX() const { return m_nFrameWidthX; }
int CExtControlBar::SetFrameWidthX(int nValue) { return m_nFrameWidthX = nValue; }
int CExtControlBar::GetFrameWidthY() const { return m_nFrameWidthY; }
int CExtControlBar::SetFrameWidthY(int nValue) { return m_nFrameWidthY = nValue; }
// There is no setting per bar: the answer is the library-wide switch.
bool CExtControlBar::IsCustomNcQueryEnabled() const { return IsCustomNcQuerySwitchOn(); }
// The caller gets a reference to the member, so its content changes with the next SetCaptionRect;
// copy it to keep it. The rectangle is relative to the bar's window, as the search by point relies
// on.
const RECT& CExtControlBar::GetCaptionRect() const { return m_rcCaption; }
void CExtControlBar::SetCaptionRect(const RECT& rc) { m_rcCaption = rc; }
const RECT& CExtControlBar::GetRowSplitterRect() const { return m_rcRowSplitter; }
void CExtControlBar::SetRowSplitterRect(const RECT& rc) { m_rcRowSplitter = rc; }
const RECT& CExtControlBar::GetTrailingSplitterRect() const { return m_rcTrailingSplitter; }
void CExtControlBar::SetTrailingSplitterRect(const RECT& rc) { m_rcTrailingSplitter = rc; }
const RECT& CExtControlBar::GetLeadingSplitterRect() const { return m_rcLeadingSplitter; }
void CExtControlBar::SetLeadingSplitterRect(const RECT& rc) { m_rcLeadingSplitter = rc; }
// An empty hook: a plain bar has nothing to do here, and a derived class may override it if the
// method is virtual in the class.
void CExtControlBar::OnDynamicBarNotify(bool) {}
LONG CExtControlBar::GetAppData() const { return m_nAppData; }
LONG CExtControlBar::SetAppData(LONG nValue) { return m_nAppData = nValue; }

