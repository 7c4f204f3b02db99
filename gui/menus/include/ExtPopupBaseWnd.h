// The common base of the library's own pop-up windows (the popup menu, the
// colour menu, the menu tip): a window that never takes the activation
// from a click, paints itself through PaintContent, and owns what every
// pop-up shares: the opening animation (its kind, step and 30 ms timer, and
// the sound due when it ends), the three cached images the animation
// composes, and two drop-shadow painters.
//
// The animation's decisions are pure (PopupAnimation.h); this is the
// window side. The background an animation mixes with is taken from the
// screen before the pop-up shows: a pop-up's own DC does not reliably read
// what lies beneath it (under Wine it reads black).
//
// Lifetime: the object is not deleted with its window (PostNcDestroy does
// nothing); DestroyWindow is safe on a pop-up whose window is already gone.
//
// Classes in this file: CExtPopupBaseWnd. Functions: GetParentWnd.
#ifndef ORVO_GUI_EXTPOPUPBASEWND_H
#define ORVO_GUI_EXTPOPUPBASEWND_H

#ifndef _WIN32
#error "ExtPopupBaseWnd.h is for the Windows builds"
#endif

#include <cstdint>

#include "ExtPmBridge.h"
#include "ExtPopupShadow.h"
#include "afxwin.h"

class CExtPopupBaseWnd : public CWnd, public CExtPmBridge {
  DECLARE_DYNCREATE(CExtPopupBaseWnd)

 public:
  // Timer ids of the pop-up family on their own windows.
  enum : UINT {
    kTimerAnimation = 0x29A,       // 30 ms animation tick
    kTimerTipShowDelay = 0x29D,    // show the tip window
    kTimerTipCursorCheck = 0x29F,  // the tip hides when the cursor leaves its hot rectangle
    kTimerDeferredRepaint = 0x2A0, // paint the content at once
    kTimerTipStateCheck = 0x2A1,   // the tip hides on a button, Alt or a bar drag
  };
  // Bits of m_nPlacementFlags.
  enum : BYTE { kPlacementJoined = 0x02 };  // the edge is joined to the exclude rectangle
  // Bits of m_nAnimationState.
  enum : BYTE { kAnimationEnded = 0x01 };

  // Draws the area a pop-up is joined to (an owner toolbar button): the
  // cookie, the DC, the pop-up, the exclude rectangle in screen coordinates
  // and the placement side (1 below, 2 above, 3 left, 4 right of it).
  typedef void (*PaintCombinedAreaFn)(void* pCookie, CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen,
                                      int nPlacementSide);

  // Library-wide settings, readable and writable by the application.
  static int g_nDefaultAnimationKind;    // 4, Fade
  static bool g_bMenuShadows;            // shadows enabled
  static bool g_bMenuExpandAnimation;    // the expand effect of menus showing hidden items
  // The C clock (milliseconds) of the last animation tick of this thread's
  // pop-ups.
  static long long g_nLastAnimationTick;
  // The toolbars' painter of the button a drop-down is joined to (set by
  // the toolbar layer, which sits above the menus): a pop-up drawn with it
  // is combined with a bar button.
  static PaintCombinedAreaFn g_pfnBarButtonPainter;

  CExtPopupBaseWnd();
  ~CExtPopupBaseWnd() override;

  // Operations of every pop-up ---------------------------------------------
  virtual bool IsLayoutRightToLeft() const;
  // The combined-area cookie when the pop-up is drawn joined to a button.
  virtual void* GetCombinedCookie() const;
  virtual bool IsCombinedWithBarButton() const;
  // No-track mode: a click brings the pop-up to the top without activating
  // it, and the end of the animation plays no sound.
  virtual bool QueryModeFlag() const;
  virtual void ResetAnimation();
  // Resets and, unless the kind is none, starts the 30 ms tick. A kind that
  // mixes images takes the screen beneath the window now, so call it while
  // the window is still hidden.
  virtual void StartAnimation();
  virtual void AdjustAnimationKind(int& nKind);
  virtual void DropCachedImages();
  virtual bool AreShadowsEnabled() const;
  // Paints a frame of the running animation; the base paints the content.
  virtual void PaintAnimated(CDC& dc);
  virtual int GetShadowSize() const;
  // Paints the pop-up; bOffScreen asks it to draw through a memory DC.
  virtual void PaintContent(CDC& dc, bool bOffScreen);
  // Paints the content at once from the message loop (timer 0x2A0).
  virtual void PostDeferredRepaint();
  virtual void GetContentRect(RECT& rc) const;
  virtual bool QueryArrowCursor() const;

  BOOL DestroyWindow() override;
  void PostNcDestroy() override;

  // Window ----------------------------------------------------------------
  // Creates the pop-up's window hidden, owned by hWndOwner, at rcScreen
  // (WS_POPUP, WS_EX_TOPMOST plus dwExStyle). False when it exists already
  // or cannot be made.
  bool CreatePopup(HWND hWndOwner, const RECT& rcScreen, DWORD dwExStyle = 0);
  // Takes the screen under the client area (CaptureScreenBeneath) unless
  // it was taken, then shows the window where it is without activating it.
  void ShowPopupNoActivate();
  // Hides the window without activating another one; the screen taken
  // beneath it is dropped.
  void HidePopup();
  // Takes the screen under the client area now, for the animation's
  // background and the shadows; call it while the window is hidden. False
  // when there is no window or the screen cannot be read.
  bool CaptureScreenBeneath();
  bool HasScreenBeneath() const { return m_bmpScreenBeneath.GetSafeHandle() != NULL; }
  void DropScreenBeneath();
  // Paints a shadow (darkest and lightest in percent, the strips kept and
  // tinted) over the screen taken beneath the pop-up when there is one.
  // rcWnd in client coordinates, the join rectangles in screen ones.
  bool PaintShadow(PopupShadow& shadow, CDC& dc, const RECT& rcWnd, const RECT& rcJoinA, const RECT& rcJoinB,
                   int nSize, int nDarkest, int nLightest, CWnd* pWndCaptured = nullptr,
                   const RECT* pRcCaptured = nullptr);

  // Animation state -------------------------------------------------------
  int GetAnimationKind() const { return m_nAnimationKind; }
  void SetAnimationKind(int nKind) { m_nAnimationKind = nKind; }
  int GetAnimationStep() const { return m_nAnimationStep; }
  int GetAnimationPrevStep() const { return m_nAnimationStepPrev; }
  bool IsAnimationEnded() const { return (m_nAnimationState & kAnimationEnded) != 0; }
  // The sound played when the animation ends (0 none; CExtSoundPlayer ids).
  void SetSoundAtAnimationEnd(UINT nSoundId) { m_nSoundIdAtEnd = nSoundId; }
  UINT GetSoundAtAnimationEnd() const { return m_nSoundIdAtEnd; }
  // Whether the cached images are there (background, look, frame).
  bool HasCachedImages() const { return m_pBitsBackground != nullptr; }

  // CExtPmBridge.
  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override { return m_hWnd; }
  CExtPaintManager* GetBridgePaintManager() const override;

 protected:
  // Composes and paints the frame of the current step for every kind but
  // the expand effect (-2), which the menu draws itself; nPlacementSide as
  // for PaintCombinedAreaFn, 0 when the pop-up is not joined. False when
  // nothing was drawn.
  bool PaintAnimationFrame(CDC& dc, int nPlacementSide);
  // The stretch mode of the animations that scale the look: HALFTONE where
  // the system scales smoothly (the NT family), else COLORONCOLOR.
  static int AnimationStretchMode();
  // Creates the three images for the client size when they are missing.
  // The background is the screen taken before the window showed, or, when
  // none was taken, what the window's DC gives.
  bool EnsureCachedImages(CDC& dc);
  // Runs one tick of timer 0x29A.
  void OnAnimationTick();
  // Hooks of the derived pop-ups: the animation has ended (the menu frees
  // its input lock); a click in no-track mode (the base brings the window
  // to the top without activating it).
  virtual void OnAnimationEnded() {}
  virtual void OnNoTrackMouseActivate();

  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMessage);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnCancelMode();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMessage);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

  RECT m_rcExcludeArea{};              // the tip's hot rectangle; the menu's owner-button area
  POINT m_ptTrack{};                   // the tip's anchor point; the menu's track point
  BYTE m_nPlacementFlags = 0;          // kPlacementJoined
  void* m_pCombinedCookie = nullptr;   // given to m_pfnCombinedPainter
  PaintCombinedAreaFn m_pfnCombinedPainter = nullptr;
  bool m_bCombine = false;             // drawn joined to a toolbar button
  int m_nAnimationKind;                // popupanim::Kind
  UINT m_nSoundIdAtEnd = 0;
  std::uint32_t* m_pBitsBackground = nullptr;  // bits of the three images below, or null
  std::uint32_t* m_pBitsLook = nullptr;
  std::uint32_t* m_pBitsFrame = nullptr;
  int m_nAnimationStep = 0;            // 0 .. 101
  int m_nAnimationStepPrev = 0;
  BYTE m_nAnimationState = 0;          // kAnimationEnded
  SIZE m_sizeContent{1, 1};            // computed by the menu classes
  PopupShadow m_shadowMain;            // shades the window rectangle
  PopupShadow m_shadowCombined;        // shades the owner button's rectangle when joined
  CBitmap m_bmpBackground;             // the screen under the pop-up before it appeared
  CBitmap m_bmpLook;                   // the pop-up's finished look
  CBitmap m_bmpFrame;                  // the frame composed for the current step
  SIZE m_sizeImages{};                 // the client size the images were made for
  CBitmap m_bmpScreenBeneath;          // the screen under the client area before the window showed
  SIZE m_sizeScreenBeneath{};
  bool m_bBridgeRegistered = false;
};

// The window object of hWnd's parent (a temporary object when it has no
// permanent one), or null.
CWnd* GetParentWnd(HWND hWnd);

#endif  // ORVO_GUI_EXTPOPUPBASEWND_H
