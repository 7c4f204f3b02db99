// A toolbar button that stands for a colour: its face is a 16 x 16 glyph in
// the selected colour (a square, a framed square or the letter "A"), and
// pressing it opens the colour menu, which reports the user's choice to the
// button's command target window with the menu's own notifications
// (wParam the colour, lParam the button's cookie). Delivering the button's
// command sends the selected colour again as a final choice. In the
// chevron's menu the button is a colour sub-menu.
//
// Classes in this file: CExtBarColorButton.
#ifndef ORVO_GUI_EXTBARCOLORBUTTON_H
#define ORVO_GUI_EXTBARCOLORBUTTON_H

#ifndef _WIN32
#error "ExtBarColorButton.h is for the Windows builds"
#endif

#include "ExtBarButton.h"

class CExtCmdIcon;
class CExtPopupColorMenuWnd;

class CExtBarColorButton : public CExtBarButton {
  DECLARE_DYNCREATE(CExtBarColorButton)

 public:
  enum : UINT { kGlyphSolid = 0, kGlyphFramed = 1, kGlyphLetter = 2 };
  enum : BYTE { kOption0 = 0x01, kOption1 = 0x02 };

  explicit CExtBarColorButton(CExtBarButtonHost* pBar = nullptr, UINT nCmdId = 0, UINT nStyle = 0,
                              COLORREF clrSelected = 0, COLORREF clrDefault = 0, LPARAM lCookie = 0,
                              bool bOption0 = true, bool bOption1 = true, LPCTSTR lpszDefaultText = nullptr,
                              LPCTSTR lpszCustomText = nullptr, UINT nGlyphKind = kGlyphSolid);
  ~CExtBarColorButton() override;

  // Overrides ---------------------------------------------------------------------------
  bool CanTrackMenuWhenDisabled() const override { return false; }
  bool IsAbleToTrackMenu(bool bCustomizeMode = false) const override { return !bCustomizeMode; }
  bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
  UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
  void OnDeliverCommand() override;
  int CommandIdFromPoint(CPoint) override { return int(GetCmdID(true)); }
  bool IsCommandButton() const override { return true; }

  // Own virtual operations ---------------------------------------------------------------
  virtual void RefreshColorIcon();
  virtual COLORREF GetColor(bool bSelected = true) const;
  virtual void SetColor(COLORREF clr, bool bSelected = true);
  virtual LPARAM GetCookie() const { return m_lCookie; }
  virtual void SetCookie(LPARAM lCookie) { m_lCookie = lCookie; }
  virtual bool GetOption0() const { return (m_nOptions & kOption0) != 0; }
  virtual void SetOption0(bool bOn);
  virtual bool GetOption1() const { return (m_nOptions & kOption1) != 0; }
  virtual void SetOption1(bool bOn);
  virtual CString GetDefaultButtonText() const { return m_strDefault; }
  virtual void SetDefaultButtonText(LPCTSTR lpszText) { m_strDefault = lpszText != nullptr ? lpszText : ""; }
  virtual CString GetCustomButtonText() const { return m_strCustom; }
  virtual void SetCustomButtonText(LPCTSTR lpszText) { m_strCustom = lpszText != nullptr ? lpszText : ""; }
  virtual void BuildColorGlyph(CExtCmdIcon& icon);

  UINT GetGlyphKind() const { return m_nGlyphKind; }
  // How often the glyph was built (a colour set to its value again builds
  // nothing).
  int GetGlyphBuildCount() const { return m_nGlyphBuilds; }

 protected:
  // A colour menu for the command target window, set up from the button.
  CExtPopupColorMenuWnd* NewColorMenu(HWND hWndTarget) const;

  COLORREF m_clrSelected;
  COLORREF m_clrDefault;
  LPARAM m_lCookie;
  BYTE m_nOptions;
  CString m_strDefault;
  CString m_strCustom;
  UINT m_nGlyphKind;
  int m_nGlyphBuilds = 0;
};

#endif  // ORVO_GUI_EXTBARCOLORBUTTON_H
