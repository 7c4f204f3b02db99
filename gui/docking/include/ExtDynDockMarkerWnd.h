// The dock markers of a bar drag in the marker look, and the highlight
// that shows where a lit marker docks the bar.
//
// A marker is a small topmost popup window that is never activated by a
// click, shaped by the region of its image (the window owns the region it
// is given), showing its normal or hover image (inside its outer frame for
// the outer arrows of the framed styles) and the installed paint manager's
// hover outlines. It is made hidden; the drag code shows it. Every marker
// and highlight of a drag is owned by one hidden popup that the drag's end
// destroys; the markers go first, so a fade still running is cut short
// rather than left to a window that is already gone.
//
// Every 50 ms a visible marker tests whether the pointer is over it
// (timer 77) and lights or darkens itself and the centre of its cross. Where
// layered windows work and the screen has more than 8 bits per pixel, the
// inner markers fade in and out in steps of 25% (timer 88).
//
// The highlight copies the screen under it once and paints the paint
// manager's translucent drop area over the copy: reading the window's own
// DC before it is shown gives black under Wine, so the copy comes from the
// screen DC.
//
// Classes in this file: CExtDynDockMarkerWnd, CExtDynDockHighlightWnd,
// CExtDynDockMarkerWndArray, ExtDockMarkers (the drag's marker sets).
#ifndef ORVO_GUI_EXTDYNDOCKMARKERWND_H
#define ORVO_GUI_EXTDYNDOCKMARKERWND_H

#ifndef _WIN32
#error "ExtDynDockMarkerWnd.h is for the Windows builds"
#endif

#include <memory>
#include <vector>

#include "ExtBitmap.h"
#include "ExtPmDockMarkerWindows.h"
#include "afxwin.h"

class CExtControlBar;
class CExtPaintManager;
class CExtDynDockHighlightWnd;

class CExtDynDockMarkerWnd : public CWnd, public ExtPmDockMarkerFacts {
  DECLARE_DYNAMIC(CExtDynDockMarkerWnd)

 public:
  // The hover state: not yet tested, hovered, not hovered.
  enum : int { kHoverUnknown = 0, kHovered = 1, kNotHovered = 2 };
  // The window timers: the hover test and the fade.
  enum : UINT_PTR { kHoverTimer = 77, kFadeTimer = 88 };
  // Animation flags.
  enum : BYTE { kDestroyAtFadeEnd = 0x01, kFading = 0x02, kFadingIn = 0x04 };

  CExtDynDockMarkerWnd();
  ~CExtDynDockMarkerWnd() override;

  // Takes copies of the images; hRgn (null: none) becomes the window's own
  // on success and is deleted on failure. rcScreen is the window's place;
  // the arrow image sits at ptArrowOffset inside a non-empty outer frame.
  // hWndDock is the window the marker docks into (null for the outer set);
  // a marker with bNoCentreFeedback leaves the centre of its cross alone.
  bool Create(CWnd* pOwner, int nType, const CExtBitmap& bmpNormal, const CExtBitmap& bmpHover, HRGN hRgn,
              const RECT& rcScreen, const CExtBitmap& bmpOuter, POINT ptArrowOffset, bool bOuterArrow,
              HWND hWndDock = NULL, bool bNoCentreFeedback = false);

  int GetMarkerType() const { return m_nType; }
  bool IsOuterArrow() const { return m_bOuterArrow; }
  HWND GetDockWnd() const { return m_hWndDock; }
  // The drop-target kind of the marker (0: it never docks).
  int GetDropKind() const;
  // The hover state, and for the centre marker the window of its hot arm.
  int GetHoverState() const { return m_nHover; }
  bool IsHot() const { return m_nHover == kHovered; }
  void SetHoverState(int nState);
  HWND GetHotArrowWnd() const { return m_hWndHotArrow; }
  void SetHotArrowWnd(HWND hWnd);
  BYTE GetAnimationFlags() const { return m_nAnimation; }
  int GetAlpha() const { return m_nAlpha; }
  CExtDynDockHighlightWnd* GetHighlight() const { return m_pHighlight; }

  // Shows (without activation) or hides the window, fading when allowed.
  void ShowMarker(bool bShow, bool bAnimate);
  // Destroys the window at the end of a running fade, else at once; the
  // object deletes itself with its window. False when it was destroyed at
  // once.
  bool DestroyWhenFaded();
  // Ends a running fade at once (a marker marked for it is destroyed).
  void EndFade();
  // Lights the marker (a highlight window where the bar would dock) or
  // puts its highlight out; false when the highlight's window could not be
  // made.
  bool SetHighlight(bool bOn);

  // Paints the marker into a DC at the window's client origin.
  virtual void PaintMarker(CDC& dc);

  // What the paint manager's hover outlines read.
  int DockMarkerType() const override { return m_nType; }
  bool IsDockMarkerHot() const override { return IsHot(); }
  HWND DockMarkerHotArrow() const override { return m_hWndHotArrow; }

  // Whether markers fade here: the marker style is not the plain one,
  // layered windows are bound and the screen has more than 8 bits per pixel.
  static bool CanFade();

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  void OnPaint();
  void OnHoverTimer();
  void LightIfDropTarget(POINT pt);
  void OnFadeStep();
  void StartFade(bool bIn);
  void SetOpacity(int nAlpha);
  // The centre marker of this marker's cross (same dock window), or null.
  CExtDynDockMarkerWnd* FindCentre() const;

  int m_nType = -1;
  CExtBitmap m_bmpNormal, m_bmpHover, m_bmpOuter;
  POINT m_ptArrowOffset{0, 0};
  bool m_bOuterArrow = false;
  bool m_bNoCentreFeedback = false;
  HWND m_hWndDock = NULL;
  int m_nHover = kHoverUnknown;
  HWND m_hWndHotArrow = NULL;
  CExtDynDockHighlightWnd* m_pHighlight = nullptr;
  BYTE m_nAnimation = 0;
  int m_nAlpha = 100;
  bool m_bSelfDelete = false;  // released by its array: deleted with its window
};

// Where a lit marker docks the dragged bar: a translucent area over a copy
// of the screen.
class CExtDynDockHighlightWnd : public CWnd {
  DECLARE_DYNAMIC(CExtDynDockHighlightWnd)

 public:
  explicit CExtDynDockHighlightWnd(CExtDynDockMarkerWnd* pMarker);
  ~CExtDynDockHighlightWnd() override;
  // Makes and shows the window for its marker; false when there is no
  // rectangle for it or no window could be made.
  bool Create();
  CExtDynDockMarkerWnd* GetMarker() const { return m_pMarker; }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPaint();
  CExtDynDockMarkerWnd* m_pMarker;
  HBITMAP m_hCache = NULL;  // the screen under it with the drop area painted over it
};

// One marker set's windows, in the order the paint manager made them
// (DockMarker_Create); they are destroyed with the array. A vector the drag
// code walks, and the maker the paint manager asks. The drag code's sets
// dock into m_hWndDock and are owned by the drag's hidden owner.
class CExtDynDockMarkerWndArray : public std::vector<std::unique_ptr<CExtDynDockMarkerWnd>>,
                                  public ExtPmDockMarkerWindows {
 public:
  void RemoveAllMarkerWindows() override { clear(); }
  bool AppendMarkerWindow(CWnd* pOwner, const ExtPmDockMarkerWindowSpec& spec) override;

  HWND m_hWndDock = NULL;
  bool m_bDragOwner = false;  // owned by the drag's hidden owner
};

// The marker sets of the drag in progress.
namespace ExtDockMarkers {

// The registered classes of the windows.
extern const char* const kMarkerClass;     // "Velmora-DynDockMarker"
extern const char* const kHighlightClass;  // "Velmora-DynDockHighlightWnd"

CExtDynDockMarkerWndArray& Outer();
CExtDynDockMarkerWndArray& Inner();
// The window the inner cross stands over (null: none).
HWND CrossWnd();
// The hidden owner of every marker and highlight (made on first use).
CWnd* Owner(bool bCreate);

// The four outer markers round the dock site's central area.
void BuildOuter(CFrameWnd* pDockSite, bool bShow, CExtPaintManager* pPM = nullptr);
// The cross over the bar or area under the pointer (nothing changes while
// the pointer is over a marker or the same window).
void BuildInner(CFrameWnd* pDockSite, bool bShow, CExtPaintManager* pPM = nullptr);
void Show(CExtDynDockMarkerWndArray& markers, bool bShow, bool bAnimate);
// Hides the set (fading when allowed) and empties it; fading markers go
// when their fade ends.
void Destroy(CExtDynDockMarkerWndArray& markers, bool bAnimate);
// Lights one marker: the others' highlights go out first. Null puts every
// highlight out.
bool SetHighlight(CExtDynDockMarkerWnd* pMarker, bool bOn);
// The shown marker of the given drop kind (any kind: -1) whose shape holds
// a screen point (the smallest: an arm of the cross before its centre), or
// null. Found among the sets, not as the window under the point: the
// dragged bar's floating frame moves with the pointer and may stand above
// the markers in the window order.
CExtDynDockMarkerWnd* MarkerAt(POINT pt, int nKind = -1);
// The same at the pointer.
CExtDynDockMarkerWnd* MarkerAtPointer(int nKind = -1);
// Whether a marker's drop highlight is up.
bool HighlightShown();
// The end of a drag: every marker (fading ones too) and highlight is
// destroyed, then the hidden owner.
void DestroyAll();

}  // namespace ExtDockMarkers

#endif  // ORVO_GUI_EXTDYNDOCKMARKERWND_H
