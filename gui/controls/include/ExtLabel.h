// The themed label: a static control that paints its background through
// the paint manager and draws its text or icon itself, optionally bold,
// italic, underlined or struck out, in its own colours.
//
// Classes in this file: CExtLabel.
#ifndef ORVO_GUI_EXTLABEL_H
#define ORVO_GUI_EXTLABEL_H

#ifndef _WIN32
#error "ExtLabel.h is for the Windows builds"
#endif

#include "ExtPmBridge.h"
#include "afxwin.h"

class CExtLabel : public CStatic, public CExtPmBridge {
  DECLARE_DYNCREATE(CExtLabel)

 public:
  // Font option bits.
  enum : BYTE { kFontBold = 0x01, kFontItalic = 0x02, kFontUnderline = 0x04, kFontStrikeOut = 0x08 };

  CExtLabel();
  ~CExtLabel() override;

  virtual void DrawLabelText(CDC& dc, const RECT& rc, const CString& strText, UINT nFormat, bool bEnabled);
  virtual COLORREF GetLabelTextColor(bool bEnabled);

  void SetFontBold(bool bBold);
  BYTE GetFontOptions() const { return m_nFontOptions; }

  COLORREF m_clrTextEnabled = COLORREF(-1);
  COLORREF m_clrTextDisabled = COLORREF(-1);
  COLORREF m_clrBackground = COLORREF(-1);

  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override;
  CExtPaintManager* GetBridgePaintManager() const override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void Paint(CDC& dcTarget);
  void PaintIcon(CDC& dc, const RECT& rcClient);

  BYTE m_nFontOptions = 0;
};

#endif  // ORVO_GUI_EXTLABEL_H
