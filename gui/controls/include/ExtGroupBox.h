// The themed group box: a button of the group-box style painted entirely
// by itself, in five frame styles (themed, etched, rounded, single line,
// caption band), with its caption cut into the frame.
//
// Classes in this file: CExtGroupBox.
#ifndef ORVO_GUI_EXTGROUPBOX_H
#define ORVO_GUI_EXTGROUPBOX_H

#ifndef _WIN32
#error "ExtGroupBox.h is for the Windows builds"
#endif

#include "ExtControlLogic.h"
#include "ExtPmBridge.h"
#include "afxwin.h"

class CExtGroupBox : public CButton, public CExtPmBridge {
  DECLARE_DYNCREATE(CExtGroupBox)

 public:
  enum EStyle : int { kStyleThemed = 0, kStyleEtched, kStyleRounded, kStyleSingleLine, kStyleCaptionBand };

  CExtGroupBox();
  ~CExtGroupBox() override;

  virtual HFONT GetButtonFont() const;
  virtual void PaintCaption(CDC& dc, const RECT& rc, const CString& strText, UINT nFormat, bool bEnabled);
  virtual void PaintFrame(CDC& dc, const RECT& rc, bool bEnabled);
  virtual COLORREF GetCaptionTextColor(bool bEnabled);

  // The frame style (EStyle); the window's own style stays GetStyle's.
  void SetStyle(int nStyle);
  int GetFrameStyle() const { return m_nStyle; }

  int m_nCaptionAlign = ExtGroupBoxLogic::kAlignFromStyle;
  int m_nCaptionBandHeight = 18;
  COLORREF m_clrBackground = COLORREF(-1);
  COLORREF m_clrTextEnabled = COLORREF(-1);
  COLORREF m_clrTextDisabled = COLORREF(-1);

  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override;
  CExtPaintManager* GetBridgePaintManager() const override;

  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Draws the whole group box into a DC over its client rectangle.
  void PaintAll(CDC& dc);

 protected:
  void PaintCaptionBand(CDC& dc, const RECT& rcClient, bool bEnabled);
  void ExcludeSiblingsAbove(CDC& dc);

  int m_nStyle = kStyleThemed;
};

#endif  // ORVO_GUI_EXTGROUPBOX_H
