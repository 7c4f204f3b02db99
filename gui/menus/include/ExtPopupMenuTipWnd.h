// The small tip window shown over a part of a themed window (a caption
// button, a toolbar button): one line of text in a bordered box just below
// the part, shown without taking activation.
//
// Classes in this file: CExtPopupMenuTipWnd.
#ifndef ORVO_GUI_EXTPOPUPMENUTIPWND_H
#define ORVO_GUI_EXTPOPUPMENUTIPWND_H

#ifndef _WIN32
#error "ExtPopupMenuTipWnd.h is for the Windows builds"
#endif

#include <string>

#include "afxwin.h"

class CExtPopupMenuTipWnd {
 public:
  // Shapes of the tip (1 to 6); frames use 4, a plain box.
  enum : int { kStyleFirst = 1, kStyleBox = 4, kStyleLast = 6 };
  // The class name of the tip's window.
  static const char* const kClassName;

  CExtPopupMenuTipWnd();
  ~CExtPopupMenuTipWnd();
  CExtPopupMenuTipWnd(const CExtPopupMenuTipWnd&) = delete;
  CExtPopupMenuTipWnd& operator=(const CExtPopupMenuTipWnd&) = delete;

  // Styles outside 1-6 are ignored.
  void SetTipStyle(int nStyle);
  int GetTipStyle() const { return m_nStyle; }
  void SetText(LPCTSTR lpszText);
  const std::string& GetText() const { return m_strText; }
  // Shows the text below the screen rectangle of a part of hWndOwner,
  // owned by that window; nothing without text or owner.
  bool Show(HWND hWndOwner, const RECT& rcPartScreen);
  void Hide();
  bool IsShown() const;
  HWND GetSafeHwnd() const { return m_hWnd; }

 private:
  static LRESULT CALLBACK TipProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  static bool RegisterTipClass();
  void Paint(HWND hWnd) const;
  SIZE MeasureText() const;
  void Destroy();

  HWND m_hWnd = NULL;       // the tip's window, made on first show
  HWND m_hWndOwner = NULL;  // the window it was made for
  int m_nStyle = kStyleBox;
  std::string m_strText;
};

#endif  // ORVO_GUI_EXTPOPUPMENUTIPWND_H
