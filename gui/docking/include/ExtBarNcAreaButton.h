// The small buttons in a control bar's caption: Close hides the bar,
// Options opens the bar's options menu; the run-time bars' pair does the
// same through the run-time bar's state. A bar owns its buttons (in
// creation order); each keeps its rectangle in the window coordinates of the
// bar (of the floating frame while the bar floats) and a state byte.
// Layout, text and hover rules are pure (BarCaptionRules.h).
//
// A button is painted through the installed paint manager; a popup menu
// opened by a button paints the button over itself (PaintOverMenu) so that
// the button looks attached to the menu.
//
// Classes in this file: CExtBarNcAreaButton, CExtBarNcAreaButtonClose,
// CExtBarNcAreaButtonMenu, CExtDynamicBarNcAreaButtonClose,
// CExtDynamicBarNcAreaButtonMenu, ExtFloatingCaptionSource, ExtDynamicBarState.
#ifndef ORVO_GUI_EXTBARNCAREABUTTON_H
#define ORVO_GUI_EXTBARNCAREABUTTON_H

#ifndef _WIN32
#error "ExtBarNcAreaButton.h is for the Windows builds"
#endif

#include "BarCaptionRules.h"
#include "ExtPmGlyphTable.h"
#include "ExtPmPaintData.h"
#include "afxwin.h"

class CExtControlBar;
class CExtPopupMenuWnd;

// The caption of the library's floating frame, which the buttons of a
// floating bar are laid out in (the floating frame implements it).
class ExtFloatingCaptionSource {
 public:
  virtual ~ExtFloatingCaptionSource() = default;
  // The frame's caption rectangle in its window coordinates.
  virtual RECT GetFloatingCaptionRect() const = 0;
};

class CExtBarNcAreaButton : public CObject, public ExtPmCaptionFacts {
  DECLARE_DYNCREATE(CExtBarNcAreaButton)

 public:
  // Glyph kinds of the paint manager (indexes of its built-in glyphs).
  enum : int { kGlyphNone = 0, kGlyphClose = kExtGlyphClose, kGlyphOptions = kExtGlyphOptions };
  // Hit codes: inside a button, and none.
  enum : UINT { kHitButton = 8, kHitNone = 1 };
  // String ids and texts of the tips.
  enum : UINT { kIdsHide = 30048, kIdsOptions = 30049 };

  explicit CExtBarNcAreaButton(CExtControlBar* pBar = nullptr);
  ~CExtBarNcAreaButton() override;

  // Virtual operations, in slot order (after the run-time class, the
  // destructor and Serialize).
  virtual void Release();
  virtual void OnNcAreaReposition(CExtBarNcAreaButton* pPrevBtn);
  virtual bool IsVisible() const;
  virtual void OnPaint(CDC& dc);
  virtual UINT OnHitTest(const POINT& ptWnd);
  virtual HCURSOR OnQueryCursor(const POINT& ptWnd);
  virtual bool OnClick(const POINT& ptWnd);
  virtual INT_PTR OnToolHitTest(const POINT& ptWnd, TOOLINFO* pTI);

  // The caption the button sits in: its rectangle, the rectangle of the
  // window it is measured in, across the top; false without a caption.
  bool QueryCaptionRects(RECT& rcCaption, RECT& rcBarWnd, bool& bCaptionOnTop, bool& bSecondFlag) const;
  // Fills the tip of the button (the string resource, else the default
  // text; the text is a copy made with malloc, which the tool-tip filter
  // frees): the tool id, or -1 without a TOOLINFO.
  INT_PTR OnToolHitTestText(TOOLINFO* pTI, UINT nStringId, LPCTSTR lpszDefault);
  // The menu's painter of the area it is joined to: the button, plain,
  // at its screen place (the cookie is the button).
  static void PaintOverMenu(void* pCookie, CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen, int nSide);

  // ExtPmCaptionFacts.
  bool IsBarCaptionHighlighted() const override;

  CExtControlBar* GetBar() const { return m_pBar; }
  const RECT& GetRect() const { return m_rc; }
  BYTE GetState() const { return m_nState; }
  void SetState(BYTE nState) { m_nState = nState; }
  bool IsHover() const { return (m_nState & barcaption::kHover) != 0; }
  bool IsPressed() const { return (m_nState & barcaption::kPressed) != 0; }

 protected:
  // The painter's record for this button with a glyph kind.
  void PaintGlyphButton(CDC& dc, int nGlyph);
  // The rectangle on the screen.
  RECT ScreenRect() const;
  // The bar's popup-menu action of the options buttons (menu shown).
  bool TrackOptionsMenu();

  CExtControlBar* m_pBar;
  RECT m_rc;
  BYTE m_nState;

  friend class CExtControlBar;
};

class CExtBarNcAreaButtonClose : public CExtBarNcAreaButton {
  DECLARE_DYNCREATE(CExtBarNcAreaButtonClose)

 public:
  explicit CExtBarNcAreaButtonClose(CExtControlBar* pBar = nullptr);
  bool IsVisible() const override;
  void OnPaint(CDC& dc) override;
  UINT OnHitTest(const POINT& ptWnd) override;
  bool OnClick(const POINT& ptWnd) override;
  INT_PTR OnToolHitTest(const POINT& ptWnd, TOOLINFO* pTI) override;
};

class CExtBarNcAreaButtonMenu : public CExtBarNcAreaButton {
  DECLARE_DYNCREATE(CExtBarNcAreaButtonMenu)

 public:
  explicit CExtBarNcAreaButtonMenu(CExtControlBar* pBar = nullptr);
  bool IsVisible() const override;
  void OnPaint(CDC& dc) override;
  UINT OnHitTest(const POINT& ptWnd) override;
  bool OnClick(const POINT& ptWnd) override;
  INT_PTR OnToolHitTest(const POINT& ptWnd, TOOLINFO* pTI) override;
};

// The run-time bars' buttons: they reach the run-time bar through its
// state (the run-time bar implements ExtDynamicBarState); on any other
// bar they act as the plain Close and Options buttons.
class ExtDynamicBarState {
 public:
  virtual ~ExtDynamicBarState() = default;
  virtual int GetBarState(bool* pbVisible) const = 0;
  virtual bool SetBarState(int nState, bool bShow) = 0;
  // Fills the menu with the bar's state commands (false: none).
  virtual bool PopulateStateMenu(CExtPopupMenuWnd* pPopup, CWnd* pCmdWnd) = 0;
};

class CExtDynamicBarNcAreaButtonClose : public CExtBarNcAreaButtonClose {
  DECLARE_DYNCREATE(CExtDynamicBarNcAreaButtonClose)

 public:
  explicit CExtDynamicBarNcAreaButtonClose(CExtControlBar* pBar = nullptr);
  bool OnClick(const POINT& ptWnd) override;
};

class CExtDynamicBarNcAreaButtonMenu : public CExtBarNcAreaButtonMenu {
  DECLARE_DYNCREATE(CExtDynamicBarNcAreaButtonMenu)

 public:
  explicit CExtDynamicBarNcAreaButtonMenu(CExtControlBar* pBar = nullptr);
  bool IsVisible() const override;
  bool OnClick(const POINT& ptWnd) override;
  // A query run-time bars may answer; false here.
  virtual bool IsStateMenuReserved() const;
};

#endif  // ORVO_GUI_EXTBARNCAREABUTTON_H
